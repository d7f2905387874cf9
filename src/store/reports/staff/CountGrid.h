#pragma once
// The count grid of the time-off reports: a label column a quarter of the page
// wide and the counted columns (weekdays, time-off plans) sharing the rest, a
// row per unit, per department and for the whole camp, with the counts of the
// camp's active staff members (StaffType below 10) taken in a few grouped
// queries.
//
// On paper, PDF and the preview the rows stand at fixed heights (the height of
// "0" and 5 units), cells centred in their columns, a vertical line left of
// each column and a line along the top of each row; a row that would not fit
// starts a new page (no heading row there). A label or cell too wide for its
// column is wrapped within it, 2 units inside its lines, and its row grows
// by a line for each further line; a head too wide is cut to its column
// (orvo::FitText). On text and CSV files each row is
// one line or record: the label, then the cells as fields (blanks up to the
// column on text), the heading row once.

#include "orvo/Orvo.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace Reports {

// Counts of one grid row by column key (a weekday, a plan's key), in
// hundredths of a person so that department shares stay exact.
using GridTally = QHash<qint64, qint64>;

// One row of the grid: its label and one tally per counted staff column.
struct CountRow {
    QString Label;
    // The counts are department shares (the part-time adjustment), not heads.
    bool Shares = false;
    std::vector<GridTally> Tallies;
};

// Counts the active staff members by the values of keyColumns (staff columns
// the program names): a row per unit in display order (Data::UnitWord, a blank
// and the name), a row per department in description order (its
// description) and the row "Camp" (everyone, with a unit or without). A
// department row counts each person holding the department in any slot once,
// or with adjustShares the sum of the person's targets of the slots that hold
// it (percent, so 50 counts half a head). False after a failed query
// (reported); rows are then undefined.
bool CountStaff(const QStringList& keyColumns, bool adjustShares, std::vector<CountRow>& rows);

// A count as text: whole numbers plain (3), fractions with their decimals
// (1.5, 0.75).
QString PlainCount(qint64 hundredths);
// A count with two decimals and no leading zero: 1.50, .75, .00.
QString FixedCount(qint64 hundredths);

class CountGrid {
public:
    // The title block: the report heading and the title centred 2 points
    // larger, with adjusted the line "Adjusted for Part Time Departments",
    // then two lines down at the base size.
    static void PrintTitle(orvo::Graphics& g, const QString& title, bool adjusted);

    // The geometry for the given number of columns, measured on g as it stands.
    CountGrid(orvo::Graphics& g, qint64 columns);

    // The heading row at the cursor, no text over the label column: each head
    // centred in its column; with fitWide a head at least as wide as its
    // column is fitted into it from 2 units inside its left line instead.
    void PrintHeading(orvo::Graphics& g, const QStringList& heads, bool fitWide);
    // A row under the one before: the label from the left edge, wrapped
    // within the label column, then the cells centred in their columns
    // (wrapped within them); a row deeper than one line that would pass the
    // page's foot starts the next page.
    void PrintRow(orvo::Graphics& g, const QString& label, const QStringList& cells);
    // One line under the last row, the report footer.
    void PrintFooter(orvo::Graphics& g);

    // Left edge of column i (1 = first).
    qint64 ColumnLeft(qint64 i) const { return labelWidth_ + (i - 1) * columnWidth_; }
    qint64 ColumnWidth() const { return columnWidth_; }
    qint64 RowHeight() const { return rowHeight_; }
    // Top of the next row.
    qint64 RowTop() const { return rowTop_; }

private:
    // The text centred in column i at y.
    void PrintCentred(orvo::Graphics& g, qint64 i, const QString& text, qint64 y);
    // After a row of the height: the next row's top, on a new page when a
    // row of one line after it would not fit; the line or record ends.
    void EndRow(orvo::Graphics& g, qint64 height);

    qint64 labelWidth_ = 0, columnWidth_ = 0, rowHeight_ = 0;
    qint64 columns_ = 0;
    qint64 rowTop_ = 0;
};

}  // namespace Reports
