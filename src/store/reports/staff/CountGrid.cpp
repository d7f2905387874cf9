// The count grid of the time-off reports: the staff counts by unit, department
// and camp, and the grid's title block, heading row, rows and footer.

#include "reports/staff/CountGrid.h"

#include "data/Data.h"
#include "data/SQL.h"

#include <cmath>
#include <cstdlib>

namespace Reports {

namespace {

// Staff kinds are below this type; campers and trainees are at or above it.
constexpr qint64 kGridFirstNonStaffType = 10;
// How far a text keeps from a column's lines: 2 points, nothing on an
// output that counts characters.
qint64 GridInset() { return 2 * orvo::HorizontalResolution / 72; }
// What a row holds below its line of text: 5 points, nothing on an output
// that counts lines.
qint64 RowPadding() { return 5 * orvo::VerticalResolution / 72; }

// "staff.A, staff.B" for the key columns.
QString GridKeyColumns(const QStringList& keys)
{
    QStringList qualified;
    for (const QString& key : keys) qualified << QStringLiteral("staff.") + Data::BackQuoted(key);
    return qualified.join(QStringLiteral(", "));
}

// Adds the current row's count to the tallies, under the row's value of each key column.
void AddToTallies(const Data::RowSet& rows, const QStringList& keys, qint64 count, std::vector<GridTally>& tallies)
{
    tallies.resize(size_t(keys.size()));
    for (qsizetype k = 0; k < keys.size(); ++k) tallies[size_t(k)][rows.Column(keys[k]).IntegerValue()] += count;
}

// The id and label of every row of a list query.
bool GridListRows(const QString& sql, const QString& idColumn, const QString& prefix, const QString& nameColumn,
              std::vector<std::pair<qint64, QString>>& list)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        list.emplace_back(rows.Column(idColumn).IntegerValue(), prefix + rows.Column(nameColumn).StringValue());
    rows.Close();
    return true;
}

qint64 TruncatedToUnits(double value) { return qint64(std::trunc(value)); }

}  // namespace

bool CountStaff(const QStringList& keyColumns, bool adjustShares, std::vector<CountRow>& rows)
{
    rows.clear();
    std::vector<std::pair<qint64, QString>> units, depts;
    if (!GridListRows(QStringLiteral("SELECT UnitID, `Name` FROM unit ORDER BY DisplayOrder, UnitID"),
                  QStringLiteral("UnitID"), Data::UnitWord + QLatin1Char(' '), QStringLiteral("Name"), units) ||
        !GridListRows(QStringLiteral("SELECT DeptID, `Description` FROM dept ORDER BY `Description`, DeptID"),
                  QStringLiteral("DeptID"), QString(), QStringLiteral("Description"), depts))
        return false;

    const QString keys = GridKeyColumns(keyColumns);
    const QVariantList staffKinds{Data::Id(kGridFirstNonStaffType)};

    // Every person counts in the row of the unit the person names; the camp
    // row is all of them, with a unit or without.
    QHash<qint64, std::vector<GridTally>> byUnit;
    std::vector<GridTally> camp(size_t(keyColumns.size()));
    {
        Data::RowSet counted;
        if (!Data::SQLSelect(counted,
                             QStringLiteral("SELECT staff.UnitID, ") + keys +
                                 QStringLiteral(", Count(*) AS Heads FROM staff WHERE staff.Active<>0 AND "
                                                "staff.StaffType<? GROUP BY staff.UnitID, ") +
                                 keys,
                             staffKinds))
            return false;
        for (; !counted.AfterLastRow(); counted.MoveNext()) {
            const qint64 heads = 100 * counted.Column(QStringLiteral("Heads")).IntegerValue();
            AddToTallies(counted, keyColumns, heads, byUnit[counted.Column(QStringLiteral("UnitID")).IntegerValue()]);
            AddToTallies(counted, keyColumns, heads, camp);
        }
        counted.Close();
    }

    // A person holding a department in several slots is one head of it, and
    // brings the targets of all those slots.
    QHash<qint64, std::vector<GridTally>> byDept;
    {
        Data::RowSet counted;
        if (!Data::SQLSelect(
                counted,
                QStringLiteral("SELECT dept.DeptID, ") + keys +
                    QStringLiteral(
                        ", Count(*) AS Heads, Sum(IF(staff.Dept1ID=dept.DeptID, staff.Dept1Target, 0) + "
                        "IF(staff.Dept2ID=dept.DeptID, staff.Dept2Target, 0) + IF(staff.Dept3ID=dept.DeptID, "
                        "staff.Dept3Target, 0)) AS Shares FROM dept INNER JOIN staff ON (staff.Dept1ID=dept.DeptID "
                        "OR staff.Dept2ID=dept.DeptID OR staff.Dept3ID=dept.DeptID) WHERE staff.Active<>0 AND "
                        "staff.StaffType<? GROUP BY dept.DeptID, ") +
                    keys,
                staffKinds))
            return false;
        for (; !counted.AfterLastRow(); counted.MoveNext()) {
            const qint64 count = adjustShares ? counted.Column(QStringLiteral("Shares")).IntegerValue()
                                              : 100 * counted.Column(QStringLiteral("Heads")).IntegerValue();
            AddToTallies(counted, keyColumns, count, byDept[counted.Column(QStringLiteral("DeptID")).IntegerValue()]);
        }
        counted.Close();
    }

    const std::vector<GridTally> none(size_t(keyColumns.size()));
    for (const auto& [id, label] : units) rows.push_back({label, false, byUnit.value(id, none)});
    for (const auto& [id, label] : depts) rows.push_back({label, adjustShares, byDept.value(id, none)});
    rows.push_back({QStringLiteral("Camp"), false, camp});
    return true;
}

QString PlainCount(qint64 hundredths)
{
    const qint64 whole = hundredths / 100, part = std::abs(hundredths % 100);
    if (part == 0) return QString::number(whole);
    QString decimals = QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
    if (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    return (hundredths < 0 && whole == 0 ? QStringLiteral("-0") : QString::number(whole)) + QLatin1Char('.') + decimals;
}

QString FixedCount(qint64 hundredths)
{
    const qint64 whole = hundredths / 100, part = std::abs(hundredths % 100);
    const QString decimals = QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
    if (whole != 0) return QString::number(whole) + QLatin1Char('.') + decimals;
    return (hundredths < 0 ? QStringLiteral("-.") : QStringLiteral(".")) + decimals;
}

// ---- The grid ----

void CountGrid::PrintTitle(orvo::Graphics& g, const QString& title, bool adjusted)
{
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 0);
    orvo::Center(g, title, false);
    if (adjusted) {
        orvo::NewLine(g, 0);
        orvo::Center(g, QStringLiteral("Adjusted for Part Time Departments"), false);
    }
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
}

CountGrid::CountGrid(orvo::Graphics& g, qint64 columns)
    : labelWidth_(TruncatedToUnits(double(orvo::PageWidth(g)) * 0.25)),
      columnWidth_(columns > 0 ? TruncatedToUnits(double(orvo::PageWidth(g)) * 0.75 / double(columns)) : 0),
      rowHeight_(orvo::StringHeight(g, QStringLiteral("0"), 0) + RowPadding()), columns_(columns),
      rowTop_(orvo::CursorY)
{
}

void CountGrid::PrintCentred(orvo::Graphics& g, qint64 i, const QString& text, qint64 y)
{
    const double middle = double(ColumnLeft(i)) + double(columnWidth_) / 2.0;
    // Each cell at its own place: a text file keeps its columns apart
    // itself, breaking a cell that does not fit within its column.
    orvo::MoveTo(g, TruncatedToUnits(middle - double(orvo::StringWidth(g, text)) / 2.0), y);
    orvo::PrintCentred(g, text, ColumnLeft(i), columnWidth_);
}

void CountGrid::EndRow(orvo::Graphics& g, qint64 height)
{
    rowTop_ += height;
    if (orvo::PageHeight(g) < rowTop_ + rowHeight_) {
        orvo::NewPage(g);
        rowTop_ = 0;
    } else {
        orvo::NewLine(g, 1);
    }
    orvo::MoveTo(g, 0, rowTop_);
}

void CountGrid::PrintHeading(orvo::Graphics& g, const QStringList& heads, bool fitWide)
{
    rowTop_ = orvo::CursorY;
    // The label column's head is empty, a cell all the same (a field on a CSV file).
    orvo::MoveTo(g, 0, rowTop_);
    orvo::Print(g, QString(), 0, false);
    for (qint64 i = 1; i <= columns_; ++i) {
        const QString head = i <= heads.size() ? heads[i - 1] : QString();
        if (fitWide && orvo::StringWidth(g, head) >= columnWidth_) {
            // Cut to the column as drawn, so the cursor ends where the head does.
            orvo::MoveTo(g, ColumnLeft(i) + GridInset(), rowTop_);
            orvo::Print(g, orvo::FitText(g, head, columnWidth_ - GridInset()), 0, false);
        } else {
            // Held to the column, 2 units inside each of its lines.
            PrintCentred(g, i, orvo::FitText(g, head, columnWidth_ - 2 * GridInset()), rowTop_);
        }
        orvo::DrawLine(g, ColumnLeft(i), rowTop_, ColumnLeft(i), rowTop_ + rowHeight_);
    }
    EndRow(g, rowHeight_);
}

void CountGrid::PrintRow(orvo::Graphics& g, const QString& label, const QStringList& cells)
{
    // The label wrapped within its column (2 units short of the first
    // column's line), each cell within its own (2 units inside its lines);
    // the row is as deep as its deepest text.
    const QStringList labelLines = orvo::WrapLines(g, label, labelWidth_ - GridInset());
    std::vector<QStringList> cellLines;
    qsizetype lines = labelLines.size();
    for (qint64 i = 1; i <= columns_; ++i) {
        cellLines.push_back(orvo::WrapLines(g, i <= cells.size() ? cells[i - 1] : QString(), columnWidth_ - 2 * GridInset()));
        lines = std::max(lines, cellLines.back().size());
    }
    const qint64 step = rowHeight_ - RowPadding();
    const qint64 height = rowHeight_ + qint64(lines - 1) * step;
    // A deeper row that would pass the page's foot starts the next page.
    if (height > rowHeight_ && rowTop_ > 0 && orvo::PageHeight(g) < rowTop_ + height) {
        orvo::NewPage(g);
        rowTop_ = 0;
    }

    for (qsizetype line = 0; line < lines; ++line) {
        const qint64 y = rowTop_ + qint64(line) * step;
        orvo::MoveTo(g, 0, y);
        if (line < labelLines.size()) orvo::Print(g, labelLines[line], 0, false);
        for (qint64 i = 1; i <= columns_; ++i) {
            if (line == 0) orvo::DrawLine(g, ColumnLeft(i), rowTop_, ColumnLeft(i), rowTop_ + height + 3);
            const QStringList& cell = cellLines[size_t(i - 1)];
            if (line < cell.size()) PrintCentred(g, i, cell[line], y);
        }
    }
    orvo::DrawLine(g, 0, rowTop_, orvo::PageWidth(g), rowTop_);
    EndRow(g, height);
}

void CountGrid::PrintFooter(orvo::Graphics& g)
{
    orvo::NewLine(g, 0);
    orvo::Print(g, orvo::ReportFooter, 0, false);
}

}  // namespace Reports
