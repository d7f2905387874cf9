// The camper schedule viewer's bunk and camper lists.

#include "people/CamperViewLists.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/SQL.h"

namespace People {

std::optional<std::vector<ViewerListEntry>> BunksOfDayRange(qint64 dayBegin, qint64 dayEnd)
{
    // Two ranges overlap when each begins no later than the other ends. For days 8 to 14 a session
    // of days 1 to 8 counts (1<=14, 8>=8) and one of days 15 to 21 does not (15>14). DISTINCT is
    // needed because a bunk with two such sessions comes out of the join twice.
    static const QString sql = QStringLiteral(
        "SELECT DISTINCT bunk.BunkID, bunk.Name AS BunkName, bunk.DisplayOrder "
        "FROM (bunk INNER JOIN bunksession ON bunk.BunkID = bunksession.BunkID) "
        "INNER JOIN session ON bunksession.SessionID = session.SessionID "
        "WHERE session.DayBegin<=? AND session.DayEnd>=? ORDER BY bunk.DisplayOrder");
    Data::RowSet rows;
    // The end of the range goes to the first mark and its beginning to the second, as the query
    // compares them crosswise.
    if (!Data::SQLSelect(rows, sql, {dayEnd, dayBegin})) return std::nullopt;
    std::vector<ViewerListEntry> bunks;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        bunks.push_back({rows.Column(QStringLiteral("BunkName")).StringValue(),
                         rows.Column(QStringLiteral("BunkID")).IntegerValue()});
    rows.Close();
    return bunks;
}

std::optional<std::vector<ViewerListEntry>> CampersOfBunk(qint64 bunkId, qint64 dayBegin, qint64 dayEnd)
{
    static const QString sql = QStringLiteral(
        "SELECT staff.StaffID, staff.Lastname, staff.Firstname FROM staff "
        "WHERE staff.Active<>0 AND staff.StaffType>=10 AND staff.BunkID=? "
        "AND staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) "
        "ORDER BY StaffType, Lastname, Firstname");
    // Stays are compared as dates, so the camp days are turned into ISO dates, whose form does not
    // depend on the workstation's locale.
    const QString first = Data::DateOfDayOfCamp(0, dayBegin).date().toString(Qt::ISODate);
    const QString last = Data::DateOfDayOfCamp(0, dayEnd).date().toString(Qt::ISODate);
    Data::RowSet rows;
    // last comes before first for the same crosswise test.
    if (!Data::SQLSelect(rows, sql, {bunkId, last, first})) return std::nullopt;
    std::vector<ViewerListEntry> campers;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        campers.push_back({rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                               rows.Column(QStringLiteral("Lastname")).StringValue(),
                           rows.Column(QStringLiteral("StaffID")).IntegerValue()});
    rows.Close();
    return campers;
}

}  // namespace People
