// Request sheets: one block of text per camper under the camper's code.

#include "reports/signup/RequestSheets.h"

#include "reports/signup/SignupCodes.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <QSet>

#include <algorithm>

namespace Reports {

namespace {

// The camper's code heads the block; the name line starts this many points
// (at 72 to the inch) below the code's top: the symbol's height and a gap.
constexpr double kRequestNameDrop = 15 + 3;

// Prints the block's lines from the cursor, going on at the top of the next
// page where a page ends; a single line taller than a page is printed
// anyway. Returns the height of the part on the last page.
qint64 PrintRequestLines(orvo::Graphics& g, QStringList lines)
{
    // Without this flag a line taller than a page would begin new pages forever: it allows one
    // fresh page, after which the line is printed whether it fits or not.
    bool fresh = false;  // a page was just begun for these lines
    for (;;) {
        const qint64 room = orvo::PageHeight(g) - orvo::CursorY;
        // Most blocks fit whole: one measure, one print.
        qsizetype fit = orvo::StringHeight(g, lines.join(Events::PlatformLineEnd()), 0) <= room ? lines.size() : 0;
        // When the whole does not fit, this finds the longest run of leading lines that does,
        // measuring them joined, just as they will be printed.
        while (fit < lines.size() &&
               orvo::StringHeight(g, lines.mid(0, fit + 1).join(Events::PlatformLineEnd()), 0) <= room)
            ++fit;
        if (fit == 0 && !fresh && orvo::CursorY > 0) {
            orvo::NewPage(g);
            fresh = true;
            continue;
        }
        // At least one line goes out on each pass that prints, so the list shrinks and the loop
        // ends.
        fit = std::max<qsizetype>(fit, 1);
        const QString part = lines.mid(0, fit).join(Events::PlatformLineEnd());
        const qint64 x = orvo::CursorX;
        orvo::Print(g, part);
        // Only this part's height is returned when it is the last, because the caller moves down
        // from the cursor on the page where the block ended.
        const qint64 height = orvo::StringHeight(g, part, 0);
        lines = lines.mid(fit);
        if (lines.isEmpty()) return height;
        orvo::MoveTo(g, x, orvo::CursorY + height);
        orvo::NewPage(g);
        fresh = true;
    }
}

// Code and text are placed from the same y, so the page is chosen before either is drawn; a break
// between them would part the code from its name. A block taller than a page also starts on a new
// one and is then split by PrintRequestLines.
void PrintRequestBlock(orvo::Graphics& g, const QString& block, qint64 barcode, bool last)
{
    // At 100 units to the inch, for example, the drop is 18 * 100 / 72 = 25 units.
    const qint64 drop = qint64(kRequestNameDrop * double(orvo::VerticalResolution) / 72);
    if (orvo::PageHeight(g) < orvo::CursorY + drop + orvo::StringHeight(g, block, 0)) orvo::NewPage(g);
    const qint64 y = orvo::CursorY;
    orvo::MoveTo(g, qint64(double(orvo::HorizontalResolution) * 0.5), y);
    Codes::DrawCode(g, Codes::CamperCode(barcode));
    orvo::MoveTo(g, 0, y + drop);
    const qint64 height = PrintRequestLines(g, block.split(Events::PlatformLineEnd()));
    // After the last block the cursor stays put, as no other block needs the gap.
    if (last) return;
    orvo::MoveTo(g, orvo::CursorX, orvo::CursorY + height);
    orvo::NewLine(g, 5);
}

}  // namespace

// Gathers one camper's text in block while StaffID stays the same and prints it when the ID
// changes, so the rows have to come sorted by camper and, within a camper, by type description.
// The last camper has no following row to set off the printing and is printed after the loop.
// Without rows nothing is printed and the result is still true.
bool PrintRequestSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;

    const QString end = Events::PlatformLineEnd();
    QString block;
    qint64 staffId = 0, barcode = 0;
    QString eTypeDesc, eventTime;
    bool inSection = false;  // the camper's block has begun a type's section
    QSet<qint64> listedGroups;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        auto column = [&rows](const char* name) { return rows.Column(QLatin1String(name)); };
        if (column("StaffID").IntegerValue() != staffId) {
            // Has to come before the assignments below: block and barcode still belong to the
            // camper before. On the first row block is empty and nothing is printed.
            if (!block.isEmpty()) PrintRequestBlock(g, block, barcode, false);
            staffId = column("StaffID").IntegerValue();
            barcode = column("Barcode").IntegerValue();
            block = column("FirstName").StringValue() + QStringLiteral(" ") + column("LastName").StringValue();
            const QString nickname = column("Nickname").StringValue();
            if (!nickname.isEmpty()) block += QStringLiteral(" (") + nickname + QStringLiteral(")");
            block += QStringLiteral("   ") + Data::BunkWord + QStringLiteral(" ") + column("BunkName").StringValue();
            // Forces a new section even when this camper's first type is the one the camper before
            // ended with.
            inSection = false;
        }
        const QString desc = column("ETypeDesc").StringValue();
        // Sections go by description, ignoring case, so two types with the same description share
        // one.
        if (!inSection || desc.compare(eTypeDesc, Qt::CaseInsensitive) != 0) {
            inSection = true;
            // An empty time makes the section's first event write its day and period, even if the
            // section before ended at the same time.
            eventTime.clear();
            eTypeDesc = desc;
            listedGroups.clear();
            // The 13 blanks indent the entries of a type scheduled by groups, which follow on this
            // line. For other types the day and period text starts a line of its own, and this one
            // stays blank.
            block += end + end + desc + end + QString(13, QLatin1Char(' '));
        }
        const QString entry = QString::number(column("Choice").IntegerValue()) + QStringLiteral(" ") +
                              column("ActName").StringValue() + QString(7, QLatin1Char(' '));
        if (column("SchedCampersForGroup").IntegerValue() != 0) {
            // Group 0 is no group: each such event is an entry of its own.
            const qint64 groupId = column("GroupID").IntegerValue();
            // The first row of a group is the one listed. Rows come by day, period and choice, so
            // the choice shown is that of the group's earliest requested event.
            if (groupId == 0 || !listedGroups.contains(groupId)) {
                block += entry;
                if (groupId != 0) listedGroups.insert(groupId);
            }
        } else {
            const QString time = column("EventTime").StringValue();
            // Events at the same time share a line: with week 1, day 3 and period 7 the text is
            // "W1D3P7", and a new line begins once it changes.
            if (time.compare(eventTime, Qt::CaseInsensitive) != 0) {
                block += end + Data::DayPeriodText(column("DayOfCamp").IntegerValue(), 0, column("PeriodName").StringValue()) +
                         QString(5, QLatin1Char(' '));
                eventTime = time;
            }
            block += entry;
        }
    }
    rows.Close();
    if (!block.isEmpty()) PrintRequestBlock(g, block, barcode, true);
    return true;
}

// The marks and values have to agree in number and order: three types give IN (?,?,?) and five
// values, the type IDs first and then the two days. The left join keeps campers without a bunk.
BoundStatement RequestSheetRows(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd)
{
    BoundStatement statement;
    QStringList marks;
    for (const qint64 id : eTypeIds) {
        marks << QStringLiteral("?");
        statement.Values << Data::Id(id);
    }
    statement.Values << Data::Id(dayBegin) << Data::Id(dayEnd);
    // With no types the list reads IN (NULL), which matches no row, where empty brackets would be
    // a syntax error.
    statement.Sql =
        QStringLiteral(
            "SELECT staff.StaffID, staff.Barcode, staff.FirstName, staff.LastName, staff.Nickname, "
            "bunk.`Name` AS BunkName, etype.Description AS ETypeDesc, etype.SchedCampersForGroup, "
            "CONCAT('W', event.Week, 'D', event.Day, 'P', event.PeriodID) AS EventTime, event.GroupID, "
            "event.DayOfCamp, event.Week, event.Day, period.`Name` AS PeriodName, request.Choice, act.`Name` AS ActName "
            "FROM request INNER JOIN event ON request.EventID=event.EventID "
            "INNER JOIN etype ON event.ETypeID=etype.ETypeID INNER JOIN period ON event.PeriodID=period.PeriodID "
            "INNER JOIN act ON event.ActID=act.ActID INNER JOIN staff ON request.CamperStaffID=staff.StaffID "
            "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE etype.ETypeID IN (") +
        (marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(','))) +
        QStringLiteral(") AND event.DayOfCamp>=? AND event.DayOfCamp<=? AND request.Choice>0 "
                       "ORDER BY request.CamperStaffID, etype.Description, event.DayOfCamp, period.DisplayOrder, "
                       "request.Choice, event.EventID");
    return statement;
}

// The statement travels in the parameters: StoreStatement puts it there and PrintRequestSheets,
// run as the callback, takes it out with StoredStatement.
bool PrintCamperRequests(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.SetCallback(PrintRequestSheets);
    StoreStatement(params, RequestSheetRows(eTypeIds, dayBegin, dayEnd));
    return orvo::RunReport(QStringLiteral("Requests"), orvo::kOrientationPortrait, false, params, true);
}

}  // namespace Reports
