#pragma once
// What the schedule printouts share: the list-option reader, the wrapping of
// comma-separated lists to a width, and the day table (a label column and a
// column per day, its heading repeated on every page).

#include "orvo/Orvo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace Reports {

// The pieces of a list option ("12,5,12") that are whole numbers, in order,
// repeats kept; other pieces are skipped.
QList<qint64> ListIds(const orvo::ReportParams& params, const QString& key);

// The list broken after commas into lines of at most width (measured on the
// output; a line's first item is never measured, so an item wider than the
// width stands alone). Blank gives empty; a list that fits comes back whole;
// one comma at the very end is dropped. A width of 0 or less (a column
// without width, as on a CSV file) breaks nothing.
QString WrapText(orvo::Graphics& g, const QString& text, qint64 width);

// The lines of a report text (split at line ends); an empty text has none.
QStringList TextLines(const QString& text);
// Appends a line end and the line (just the line to an empty text when first).
void AddLine(QString& text, const QString& line);

// Day cells of a table or grid row: one text per day of camp, 0 .. MaxWeek x 7.
std::vector<QString> DayCells();

// A day table: its title and the top of its next row, the geometry fixed for
// the whole table (label column 10 % of the page, the days sharing 90 %).
class DayTable {
public:
    DayTable(orvo::Graphics& g, qint64 firstDay, qint64 lastDay, QString title);

    // The report heading, the title and the day labels, from a new page when
    // the page holds something; RowTop then stands under it.
    void Heading(orvo::Graphics& g);
    // Prints the row (the label and the range's cells, which are emptied) and
    // moves RowTop under it; a row that does not fit goes to a new page under
    // the heading repeated. Returns the row's height.
    qint64 Row(orvo::Graphics& g, QString& label, std::vector<QString>& cells);
    // After the last row: the footer one line under it.
    void Footer(orvo::Graphics& g);

    qint64 LabelWidth() const { return labelWidth_; }
    qint64 ColumnWidth() const { return columnWidth_; }
    qint64 RowTop() const { return rowTop_; }
    const QString& Title() const { return title_; }

private:
    qint64 firstDay_, lastDay_;
    QString title_;
    qint64 labelWidth_ = 0, columnWidth_ = 0;
    qint64 rowTop_ = 0;
};

// Label width and day-column width of a table or grid over the days.
qint64 LabelColumnWidth(orvo::Graphics& g);
qint64 DayColumnWidth(orvo::Graphics& g, qint64 firstDay, qint64 lastDay);

}  // namespace Reports
