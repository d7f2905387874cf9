// The activity summaries by bunk, by unit and by sign-up event type, their
// ruled cross table, and the main window's live bunk summary.

#include "reports/analysis/ActivitySummaries.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace Reports {

namespace {

// The height of a table row in points; on outputs that count lines, one line.
constexpr qint64 kSummaryRowPoints = 16;
// How far a flat head keeps from its column's rules, in units.
constexpr qint64 kSummaryHeadInset = 2;

// Where the table stands on the output at hand.
class SummaryGrid {
public:
    SummaryGrid(orvo::Graphics& g, const SummaryTable& table) : g_(g), table_(table)
    {
        columns_ = qint64(table.Columns.size());
        for (const SummaryRow& row : table.Rows) labelWidth_ = std::max(labelWidth_, orvo::StringWidth(g, row.Label));
        if (columns_ > 0)
            columnWidth_ = std::max<qint64>(
                0, qint64(std::trunc(double(orvo::PageWidth(g) - labelWidth_) / double(columns_))));
        for (const SummaryColumn& column : table.Columns)
            headHeight_ = std::max(headHeight_, orvo::StringWidth(g, column.Name) + 2);
        rowHeight_ = std::max(orvo::StringHeight(g, QStringLiteral("X"), 0),
                              kSummaryRowPoints * orvo::VerticalResolution / 72);
        // Flat heads are wrapped within their columns, 2 units inside the
        // rules; their band grows by a line for each further line.
        lineStep_ = orvo::StringHeight(g, QStringLiteral("X"), 0);
        qsizetype lines = 1;
        if (!table.TurnedHeads)
            for (const SummaryColumn& column : table.Columns) {
                headLines_.push_back(orvo::WrapLines(g, column.Name, columnWidth_ - 2 * kSummaryHeadInset));
                lines = std::max(lines, headLines_.back().size());
            }
        flatHeadHeight_ = rowHeight_ + qint64(lines - 1) * lineStep_;
    }

    void PrintRow(const SummaryRow& row, const QHash<qint64, qint64>& columnOf)
    {
        // The cells in column order, whatever order the counts came in.
        std::vector<std::pair<qint64, QString>> cells;
        for (const SummaryCount& count : row.Counts)
            if (const auto at = columnOf.constFind(count.ColumnKey); at != columnOf.constEnd())
                cells.emplace_back(*at, count.Count);
        std::stable_sort(cells.begin(), cells.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        BeginRow(row.Label);
        qint64 next = 1;
        for (const auto& [column, text] : cells) {
            // Two counts for one cell (a column listed twice) stand side by side.
            if (column < next) {
                orvo::Print(g_, text, 0, false);
                continue;
            }
            SkipColumns(next, column);
            Rules(column, column, top_, top_ + rowHeight_);
            PrintCentred(column, text, top_);
            next = column + 1;
        }
        SkipColumns(next, columns_ + 1);
        Rules(columns_ + 1, columns_ + 1, top_, top_ + rowHeight_);
        EndLine(top_);
    }

    void PrintTitleAlone()
    {
        if (table_.Title.isEmpty()) return;
        orvo::MoveTo(g_, 0, 0);
        Title();
    }

private:
    // Left edge of column k (1 to N + 1).
    qint64 Left(qint64 k) const { return labelWidth_ + (k - 1) * columnWidth_; }
    bool GroupStart(qint64 k) const { return k <= columns_ && table_.Columns[size_t(k - 1)].GroupStart; }

    void Title()
    {
        orvo::ChangeFontSize(g_, 2);
        orvo::Center(g_, orvo::ReportHeading, false);
        orvo::NewLine(g_, 0);
        orvo::Center(g_, table_.Title, false);
        orvo::NewLine(g_, 2);
        orvo::RestoreFontSize(g_);
    }

    // The rules left of columns first to last, from y1 to y2.
    void Rules(qint64 first, qint64 last, qint64 y1, qint64 y2)
    {
        for (qint64 k = first; k <= last; ++k) {
            orvo::DrawLine(g_, Left(k), y1, Left(k), y2);
            if (GroupStart(k)) orvo::DrawLine(g_, Left(k) + 1, y1, Left(k) + 1, y2);
        }
    }

    // Columns first to last - 1 hold nothing in this row: their rules, and
    // an empty field each on a CSV file.
    void SkipColumns(qint64 first, qint64 last)
    {
        for (qint64 k = first; k < last; ++k) {
            Rules(k, k, top_, top_ + rowHeight_);
            orvo::Print(g_, QString(), 0, false);
        }
    }

    // Moves to x on the line at y, never onto the text before it (a blank apart).
    void PlaceAt(qint64 x, qint64 y)
    {
        const qint64 blank = std::max<qint64>(1, orvo::StringWidth(g_, QStringLiteral(" ")));
        const qint64 at = orvo::CursorX > 0 ? std::max(x, orvo::CursorX + blank) : std::max<qint64>(x, 0);
        orvo::MoveTo(g_, at, y);
    }

    void PrintCentred(qint64 k, const QString& text, qint64 y)
    {
        const qint64 x0 = Left(k) + (GroupStart(k) ? 1 : 0);
        PlaceAt(qint64(std::trunc(double(columnWidth_ - orvo::StringWidth(g_, text)) / 2.0 + double(x0))), y);
        orvo::PrintCentred(g_, text, Left(k), columnWidth_);
    }

    // Ends the line or record and puts the cursor at the left edge of y. The
    // table places its own rows, so the line end starts from the page's top
    // and never breaks a page itself (an output without pages would take any
    // other place for one past its foot).
    void EndLine(qint64 y)
    {
        orvo::MoveTo(g_, orvo::CursorX, 0);
        orvo::NewLine(g_, 1);
        orvo::MoveTo(g_, 0, y);
    }

    void BeginRow(const QString& label)
    {
        // A page is broken only where a row would pass its foot; an output
        // without pages never is.
        const qint64 height = orvo::PageHeight(g_);
        if (pages_ == 0 || (height > 0 && height < orvo::CursorY + 2 * rowHeight_)) BeginPage();
        top_ = orvo::CursorY + rowHeight_;
        orvo::MoveTo(g_, 0, top_);
        orvo::DrawLine(g_, 0, top_, orvo::PageWidth(g_), top_);
        orvo::Print(g_, label, 0, false);
    }

    void BeginPage()
    {
        if (pages_ > 0) {
            orvo::NewPage(g_);
        } else {
            orvo::MoveTo(g_, 0, 0);
            if (!table_.Title.isEmpty()) Title();
        }
        ++pages_;
        const qint64 top = orvo::CursorY;
        // The label column has no head: an empty first cell on the heads' line.
        orvo::MoveTo(g_, 0, table_.TurnedHeads ? top + headHeight_ - 2 : top);
        orvo::Print(g_, QString(), 0, false);
        orvo::MoveTo(g_, 0, top);
        if (table_.TurnedHeads) {
            Rules(1, columns_ + 1, top, top + headHeight_);
            // Each head centred over its column's counts, as far across as
            // it reaches (a line on paper, its characters on a text file,
            // where it lies flat and the page keeps the columns apart).
            for (qint64 k = 1; k <= columns_; ++k) {
                const QString& name = table_.Columns[size_t(k - 1)].Name;
                const qint64 inset = std::max<qint64>(2, (columnWidth_ - orvo::TurnedWidth(g_, name)) / 2);
                orvo::MoveTo(g_, Left(k) + inset, top + headHeight_ - 2);
                orvo::Print90Centred(g_, name, Left(k), columnWidth_, 4);
            }
            EndLine(top + headHeight_ - rowHeight_);
        } else {
            Rules(1, columns_ + 1, top, top + flatHeadHeight_);
            // Line by line across the heads: each line centred in its column.
            for (qsizetype line = 0;; ++line) {
                bool any = false;
                for (qint64 k = 1; k <= columns_; ++k) {
                    const QStringList& lines = headLines_[size_t(k - 1)];
                    if (line >= lines.size()) continue;
                    if (line > 0 && !any) orvo::MoveTo(g_, 0, top + line * lineStep_);
                    any = true;
                    PrintCentred(k, lines[line], top + line * lineStep_);
                }
                if (!any) break;
            }
            EndLine(top + flatHeadHeight_ - rowHeight_);
        }
    }

    orvo::Graphics& g_;
    const SummaryTable& table_;
    qint64 columns_ = 0;
    qint64 labelWidth_ = 0, columnWidth_ = 0, headHeight_ = 0, rowHeight_ = 0;
    qint64 lineStep_ = 0, flatHeadHeight_ = 0;
    std::vector<QStringList> headLines_;  // of flat heads, by column
    qint64 pages_ = 0;
    qint64 top_ = 0;
};

// ---- Reading the tables ----

// One counted group of a summary's query: the row it belongs to (activity,
// event type) and the column it counts in.
struct SummaryTally {
    qint64 ActID = 0, ETypeID = 0;
    QString Label;
    qint64 ColumnKey = 0;
    QString Count;
};

// Rows from tallies in the query's order, one per activity and event type
// (consecutive or not), in order of their first tally.
std::vector<SummaryRow> SummaryRowsOf(const std::vector<SummaryTally>& tallies)
{
    std::vector<SummaryRow> rows;
    QHash<QPair<qint64, qint64>, size_t> rowOf;
    for (const SummaryTally& tally : tallies) {
        const QPair<qint64, qint64> key{tally.ActID, tally.ETypeID};
        auto at = rowOf.constFind(key);
        if (at == rowOf.constEnd()) {
            at = rowOf.insert(key, rows.size());
            rows.push_back({tally.Label, {}});
        }
        rows[*at].Counts.push_back({tally.ColumnKey, tally.Count});
    }
    return rows;
}

// The counts query's rows: Cnt, ColumnKey, ActID, ActName and, when byType,
// ETypeID and ETypeName (null for an event without a type).
bool ReadSummaryTallies(const QString& sql, const QVariantList& values, bool byType,
                        std::vector<SummaryTally>& tallies)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        SummaryTally tally;
        tally.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
        tally.Label = rows.Column(QStringLiteral("ActName")).StringValue();
        if (byType) {
            tally.ETypeID = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
            tally.Label += rows.Column(QStringLiteral("ETypeName")).StringValue();
        }
        tally.ColumnKey = rows.Column(QStringLiteral("ColumnKey")).IntegerValue();
        tally.Count = rows.Column(QStringLiteral("Cnt")).StringValue();
        tallies.push_back(tally);
    }
    rows.Close();
    return true;
}

// The columns query's rows: ColumnKey, Name and, when unitStarts, UnitID
// (a column starts a unit when its UnitID differs from the one before it;
// the first compares with 0).
bool ReadSummaryColumns(const QString& sql, const QVariantList& values, bool unitStarts,
                        std::vector<SummaryColumn>& columns)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;
    qint64 unitBefore = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        SummaryColumn column;
        column.Key = rows.Column(QStringLiteral("ColumnKey")).IntegerValue();
        column.Name = rows.Column(QStringLiteral("Name")).StringValue();
        if (unitStarts) {
            const qint64 unit = rows.Column(QStringLiteral("UnitID")).IntegerValue();
            column.GroupStart = unit != unitBefore;
            unitBefore = unit;
        }
        columns.push_back(column);
    }
    rows.Close();
    return true;
}

QVariantList SummaryDays(qint64 first, qint64 last) { return {Data::Id(first), Data::Id(last)}; }

}  // namespace

void PrintSummaryTable(orvo::Graphics& g, const SummaryTable& table)
{
    QHash<qint64, qint64> columnOf;
    for (size_t i = 0; i < table.Columns.size(); ++i)
        if (!columnOf.contains(table.Columns[i].Key)) columnOf.insert(table.Columns[i].Key, qint64(i) + 1);

    // Only rows with a count in a listed column are printed.
    SummaryTable shown{table.Title, table.TurnedHeads, table.Columns, {}};
    for (const SummaryRow& row : table.Rows) {
        SummaryRow kept{row.Label, {}};
        for (const SummaryCount& count : row.Counts)
            if (columnOf.contains(count.ColumnKey)) kept.Counts.push_back(count);
        if (!kept.Counts.isEmpty()) shown.Rows.push_back(kept);
    }

    SummaryGrid grid(g, shown);
    if (shown.Rows.empty()) grid.PrintTitleAlone();
    for (const SummaryRow& row : shown.Rows) grid.PrintRow(row, columnOf);
    // An output without pages has no place for the table's rows: its footer
    // follows the line ends alone.
    if (orvo::PageHeight(g) <= 0) orvo::MoveTo(g, 0, 0);
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

bool PrintBunkActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();
    const qint64 actId = params.Value(QStringLiteral("ActID")).toLongLong();

    SummaryTable table;
    table.TurnedHeads = true;
    if (actId == 0)
        table.Title = Data::BunkWord + QStringLiteral(" Activity Summary ") + Data::CountedDaysText(first, last);
    // Every bunk with a ticket in the range is a column, whatever the activity.
    if (!ReadSummaryColumns(QStringLiteral("SELECT bunk.BunkID AS ColumnKey, bunk.`Name`, bunk.UnitID FROM bunk "
                                           "WHERE bunk.BunkID IN (SELECT btkt.BunkID FROM btkt INNER JOIN event ON "
                                           "btkt.EventID=event.EventID WHERE event.DayOfCamp>=? AND "
                                           "event.DayOfCamp<=?) ORDER BY bunk.DisplayOrder, bunk.BunkID"),
                            SummaryDays(first, last), true, table.Columns))
        return false;

    QVariantList values;
    QString activity;
    if (actId != 0) {
        activity = QStringLiteral("event.ActID=? AND ");
        values << Data::Id(actId);
    }
    values << SummaryDays(first, last);
    std::vector<SummaryTally> tallies;
    if (!ReadSummaryTallies(
            QStringLiteral("SELECT Count(*) AS Cnt, btkt.BunkID AS ColumnKey, act.ActID, act.`Name` AS ActName, "
                           "etype.ETypeID, etype.`Name` AS ETypeName FROM event INNER JOIN act ON "
                           "event.ActID=act.ActID LEFT JOIN etype ON event.ETypeID=etype.ETypeID INNER JOIN btkt ON "
                           "event.EventID=btkt.EventID WHERE ") +
                activity +
                QStringLiteral("event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 GROUP BY "
                               "act.ActID, act.`Name`, etype.ETypeID, etype.`Name`, btkt.BunkID ORDER BY "
                               "act.`Name`, act.ActID, etype.`Name`, etype.ETypeID"),
            values, true, tallies))
        return false;
    table.Rows = SummaryRowsOf(tallies);
    PrintSummaryTable(g, table);
    return true;
}

bool PrintUnitActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();

    SummaryTable table;
    table.Title = Data::UnitWord + QStringLiteral(" Activity Summary ") + Data::CountedDaysText(first, last);
    if (!ReadSummaryColumns(
            QStringLiteral("SELECT UnitID AS ColumnKey, `Name` FROM unit ORDER BY DisplayOrder, UnitID"), {}, false,
            table.Columns))
        return false;
    std::vector<SummaryTally> tallies;
    if (!ReadSummaryTallies(
            QStringLiteral("SELECT Count(*) AS Cnt, unit.UnitID AS ColumnKey, act.ActID, act.`Name` AS ActName, "
                           "etype.ETypeID, etype.`Name` AS ETypeName FROM event INNER JOIN act ON "
                           "event.ActID=act.ActID LEFT JOIN etype ON event.ETypeID=etype.ETypeID INNER JOIN stkt ON "
                           "event.EventID=stkt.EventID INNER JOIN unit ON stkt.StaffID=unit.DefaultStaffID WHERE "
                           "event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.HiddenEvent=0 GROUP BY act.ActID, "
                           "act.`Name`, etype.ETypeID, etype.`Name`, unit.UnitID ORDER BY act.`Name`, act.ActID, "
                           "etype.`Name`, etype.ETypeID"),
            SummaryDays(first, last), true, tallies))
        return false;
    table.Rows = SummaryRowsOf(tallies);
    PrintSummaryTable(g, table);
    return true;
}

bool PrintETypeActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();

    SummaryTable table;
    table.TurnedHeads = true;
    table.Title = QStringLiteral("Signup Event Type Activity Summary ") + Data::CountedDaysText(first, last);
    // A sign-up type with only hidden events in the range still has its column.
    if (!ReadSummaryColumns(QStringLiteral("SELECT etype.ETypeID AS ColumnKey, etype.`Name` FROM etype WHERE "
                                           "etype.CamperSignup=1 AND etype.ETypeID IN (SELECT event.ETypeID FROM "
                                           "event WHERE event.DayOfCamp>=? AND event.DayOfCamp<=?) ORDER BY "
                                           "etype.`Name`, etype.ETypeID"),
                            SummaryDays(first, last), false, table.Columns))
        return false;
    std::vector<SummaryTally> tallies;
    if (!ReadSummaryTallies(
            QStringLiteral("SELECT Count(*) AS Cnt, etype.ETypeID AS ColumnKey, act.ActID, act.`Name` AS ActName "
                           "FROM event INNER JOIN act ON event.ActID=act.ActID INNER JOIN etype ON "
                           "event.ETypeID=etype.ETypeID WHERE etype.CamperSignup=1 AND event.DayOfCamp>=? AND "
                           "event.DayOfCamp<=? AND event.HiddenEvent=0 GROUP BY act.ActID, act.`Name`, "
                           "etype.ETypeID ORDER BY act.`Name`, act.ActID"),
            SummaryDays(first, last), false, tallies))
        return false;
    table.Rows = SummaryRowsOf(tallies);
    PrintSummaryTable(g, table);
    return true;
}

SummaryLaunch LiveBunkActivitySummary(qint64 actId)
{
    SummaryLaunch launch;
    launch.Title = Data::BunkWord + QStringLiteral(" Activity Summary");
    launch.Orientation = orvo::kOrientationLandscape;
    launch.Force = true;
    launch.Params.SetCallback(PrintBunkActivitySummary);
    launch.Params.Insert(orvo::kDayBeginKey, Data::DayBegin);
    launch.Params.Insert(orvo::kDayEndKey, Data::DayEnd);
    launch.Params.Insert(QStringLiteral("ActID"), actId);
    return launch;
}

bool RunLiveBunkActivitySummary(qint64 actId)
{
    const SummaryLaunch launch = LiveBunkActivitySummary(actId);
    return orvo::RunReport(launch.Title, launch.Orientation, launch.Force, launch.Params, true);
}

}  // namespace Reports
