// The sociogram sheets: one grid per bunk.

#include "camplife/Sociograms.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QColor>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>
#include <vector>

namespace CampLife {

// Works out the sheet's geometry without drawing anything, so PrintSociogramSheet can measure
// first and draw afterwards. The early return leaves Drawn false and the sizes 0, while People and
// TooMany are already set, so a caller can tell an empty bunk from an overfull one.
SociogramGrid SociogramLayout(qint64 people, qint64 pageWidth, qint64 pageHeight, qint64 widestName,
                              qint64 textHeight, qint64 lineHeight, qint64 bandTop)
{
    SociogramGrid grid;
    grid.People = people;
    grid.TooMany = people > kSociogramMaxPeople;
    if (people <= 0 || grid.TooMany) return grid;
    grid.Drawn = true;
    grid.NameWidth = widestName + 5;
    // The fraction is cut off, so the columns never pass the right margin. With a width of 1000, a
    // widest name of 95 and 7 people, NameWidth is 100 and Cell is 128, which leaves 4 units over
    // at the right.
    grid.Cell = static_cast<qint64>(static_cast<double>(pageWidth - grid.NameWidth) / static_cast<double>(people));
    grid.Row = static_cast<qint64>(2.5 * static_cast<double>(textHeight));
    grid.BandTop = bandTop;
    grid.GridTop = bandTop + static_cast<qint64>(2.25 * static_cast<double>(lineHeight));
    // Rows shrink only when the preferred height would overrun the page. With GridTop 200, a page
    // height of 800 and 20 rows of 37, the end would be 940, so Row becomes 600 / 20 = 30. The
    // lower bound of 1 keeps the height positive.
    if (pageHeight > 0 && grid.GridTop + people * grid.Row > pageHeight)
        grid.Row = std::max<qint64>(1, (pageHeight - grid.GridTop) / people);
    return grid;
}

namespace {

struct SociogramPerson {
    QString Lastname;
    QString Firstname;
};

// The people of the bunks' sheets (their campers in the range and, with
// counselors, their counselors), bunk by bunk in the order of a sheet; the
// bunks' ids in the marks "%1" (twice with counselors).
QString SociogramSelect(bool counselors)
{
    // The two date marks take the last day first and then the first day: a stay counts when it
    // starts by the end of the range and ends no earlier than its beginning, so a partial overlap
    // is enough.
    QString sql = QStringLiteral(
        "SELECT bunk.BunkID, staff.StaffID, staff.StaffType, staff.Lastname, staff.Firstname, bunk.`Name` AS BunkName "
        "FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID WHERE staff.Active<>0 AND staff.StaffType>=10 "
        "AND bunk.BunkID IN (%1) AND staff.StartDate<=? AND staff.EndDate>=?");
    // This half has no date marks, so counselors are listed whatever the range, and its ids are
    // bound after the two dates.
    if (counselors)
        sql += QStringLiteral(
            " UNION ALL SELECT bunk.BunkID, staff.StaffID, staff.StaffType, staff.Lastname, staff.Firstname, "
            "bunk.`Name` AS BunkName FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID WHERE staff.Active<>0 AND "
            "staff.StaffType=1 AND bunk.BunkID IN (%1)");
    // The sort covers both halves of the union. BunkID comes first because PrintSociograms records
    // each bunk as one unbroken run of rows; StaffType descending puts campers (10 and up) ahead
    // of counselors (1), and StaffID settles equal names.
    return sql + QStringLiteral(" ORDER BY BunkID, StaffType DESC, Lastname, Firstname, StaffID");
}

// One bunk's sheet from the rows [begin, end) of the people's result; nothing
// when it has nobody or too many.
void PrintSociogramSheet(orvo::Graphics& g, Data::RowSet& rows, qsizetype begin, qsizetype end, qint64 dayBegin,
                         qint64 dayEnd)
{
    std::vector<SociogramPerson> people;
    QString bunkName;
    qint64 widest = 0;
    const QString indent = QStringLiteral("   ");
    for (rows.MoveTo(begin); rows.CurrentRow() < end; rows.MoveNext()) {
        if (people.empty()) bunkName = rows.Column(QStringLiteral("BunkName")).StringValue();
        // Tested before the row is added, so 20 people still fit and the 21st row brings the
        // message.
        if (static_cast<qint64>(people.size()) == kSociogramMaxPeople) {
            MessageBox(kIconStop,
                       QStringLiteral("Too many campers in ") + Data::BunkWord + QLatin1Char(' ') + bunkName +
                           QLatin1Char(' ') + Data::CountedDaysText(dayBegin, dayEnd) +
                           QStringLiteral(" to print Sociogram"),
                       QString(), QString(), QString(), QString(), 1);
            return;
        }
        SociogramPerson person{rows.Column(QStringLiteral("Lastname")).StringValue(),
                               rows.Column(QStringLiteral("Firstname")).StringValue()};
        // Measures the two lines of the row label as they are printed later, the first name with
        // its indent, so the name column fits the wider of them.
        widest = std::max({widest, orvo::StringWidth(g, person.Lastname), orvo::StringWidth(g, indent + person.Firstname)});
        people.push_back(person);
    }
    if (people.empty()) return;  // nobody in the range: no sheet

    // Both heights are taken before the font size changes for the heading.
    const qint64 textHeight = orvo::StringHeight(g, QStringLiteral("A"), 0);
    const qint64 lineHeight = orvo::StringHeight(g, QStringLiteral("A"), 100);

    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 2);
    orvo::Center(g,
                 QStringLiteral("Sociogram for ") + Data::BunkWord + QLatin1Char(' ') + bunkName +
                     QStringLiteral("     Date: ______________   Counselor: ______________________________"),
                 false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 1);
    orvo::CursorY += 2 * lineHeight;

    const qint64 n = static_cast<qint64>(people.size());
    const qint64 width = orvo::PageWidth(g);
    // The count is between 1 and 20 here, so the layout always returns a drawn grid. The current
    // CursorY becomes the top of the heading band, which ties the grid to whatever was printed
    // above it.
    const SociogramGrid grid =
        SociogramLayout(n, width, orvo::PageHeight(g), widest, textHeight, lineHeight, orvo::CursorY);

    // The column headings, each breaking inside its cell.
    for (qint64 k = 1; k <= n; ++k) {
        orvo::DrawLine(g, grid.ColumnLeft(k), grid.BandTop, grid.ColumnLeft(k), grid.GridTop);
        orvo::CursorX = grid.ColumnLeft(k) + 1;
        orvo::CursorY = grid.BandTop;
        const SociogramPerson& person = people[static_cast<size_t>(k - 1)];
        orvo::Print(g, person.Lastname + QLatin1Char(' ') + person.Firstname, static_cast<double>(grid.Cell), false);
    }
    orvo::DrawLine(g, 0, grid.BandTop, width, grid.BandTop);
    orvo::DrawLine(g, 0, grid.GridTop, width, grid.GridTop);

    // The rows: the name, the shaded cells from the diagonal on, the lines.
    for (qint64 j = 1; j <= n; ++j) {
        const qint64 top = grid.RowTop(j);
        const SociogramPerson& person = people[static_cast<size_t>(j - 1)];
        orvo::CursorX = 0;
        orvo::CursorY = top;
        orvo::Print(g, person.Lastname + QLatin1Char('\n') + indent + person.Firstname, 0, false);
        // Row j is shaded from its own column to the last, n - j + 1 cells: with 5 people, row 2
        // gets 4 cells. The lines come after the fill so that it doesn't cover them.
        orvo::FillRect(g, QColor(0xBB, 0xBB, 0xBB), grid.ColumnLeft(j), top + 1, grid.Cell * (n - j + 1), grid.Row);
        // Stops at the right edge of the diagonal cell, so no horizontal lines cross the shaded
        // part.
        orvo::DrawLine(g, 0, top + grid.Row, grid.NameWidth + j * grid.Cell, top + grid.Row);
        for (qint64 k = 1; k <= n; ++k) orvo::DrawLine(g, grid.ColumnLeft(k), top, grid.ColumnLeft(k), top + grid.Row);
        // Printing the name moved the cursor; after the last row this places the footer below the
        // grid.
        orvo::CursorY = top + grid.Row;
    }
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
}

}  // namespace

bool PrintSociograms(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const bool counselors = params.Value(QStringLiteral("Counselors")).toBool();
    const qint64 dayBegin = params.Value(QStringLiteral("DayBegin")).toLongLong();
    const qint64 dayEnd = params.Value(QStringLiteral("DayEnd")).toLongLong();
    QList<qint64> bunks;
    // Parts that are not positive whole numbers are dropped: "3,x,0,7" gives 3 and 7. Repeats stay
    // in the list, and the list's order is the order of the sheets.
    for (const QString& part : params.Value(QStringLiteral("BunkList")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 bunkId = part.trimmed().toLongLong(&ok);
        if (ok && bunkId > 0) bunks << bunkId;
    }
    // Every bunk's people read first, for all of them at once; a failed
    // query has been reported and leaves the sheets out.
    const QString first = Data::DateOfDayOfCamp(0, dayBegin).date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = Data::DateOfDayOfCamp(0, dayEnd).date().toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<Data::RowSet> results;
    QHash<qint64, std::tuple<size_t, qsizetype, qsizetype>> rowsOf;  // bunk: its result and rows [begin, end)
    // With counselors each id is bound twice beside the two dates, hence half the limit less 2.
    // Were the limit 1000, a piece would hold 498 ids and bind at most 998 values. Distinct also
    // keeps a bunk from turning up in two results.
    for (const QList<qint64>& piece : Batch::Chunks(Batch::Distinct(bunks), Batch::kMaxBoundValues / 2 - 2)) {
        QVariantList values = Batch::IdParams(piece);
        values << last << first;
        if (counselors) values << Batch::IdParams(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, SociogramSelect(counselors).arg(Batch::Marks(piece.size())), values)) return true;
        for (qsizetype row = 0; row < rows.RowCount(); ++row) {
            rows.MoveTo(row);
            auto& [result, begin, end] = rowsOf[rows.Column(QStringLiteral("BunkID")).IntegerValue()];
            // A new hash entry starts as zeros, and end is at least 1 once a row is counted, so 0
            // marks the bunk's first row. The index stored is the place this result takes when it
            // is pushed after the loop.
            if (end == 0) {
                result = results.size();
                begin = row;
            }
            end = row + 1;
        }
        results.push_back(std::move(rows));
    }
    for (const qint64 bunkId : bunks) {
        orvo::NewPage(g);
        const auto found = rowsOf.constFind(bunkId);
        if (found == rowsOf.constEnd()) continue;  // nobody in the range: no sheet
        const auto& [result, begin, end] = *found;
        PrintSociogramSheet(g, results[result], begin, end, dayBegin, dayEnd);
    }
    return true;
}

}  // namespace CampLife
