// The SELECT statements of the report buttons: fixed text with a "?" for every
// day, date, id and number, and the values in the order of their marks.

#include "reports/launchers/Statements.h"

#include "data/Calendar.h"
#include "data/SQL.h"

#include <QDate>
#include <QStringList>

namespace Reports {

namespace {

// People of this StaffType and above are campers (and trainees), below it staff.
constexpr qint64 kStatementsFirstCamperType = 10;

// The calendar date of a day of camp, bound as a date.
QVariant DateOfDay(qint64 dayOfCamp)
{
    return Data::DateOfDayOfCamp(0, dayOfCamp).date();
}

// The marks of an IN list, each id appended to values. An empty list gives
// NULL, which no value equals: the statement then selects nothing.
QString InMarks(const QList<qint64>& ids, QVariantList& values)
{
    if (ids.isEmpty()) return QStringLiteral("NULL");
    QStringList marks;
    for (const qint64 id : ids) {
        marks << QStringLiteral("?");
        values << Data::Id(id);
    }
    return marks.join(QLatin1Char(','));
}

}  // namespace

void StoreStatement(orvo::ReportParams& params, const BoundStatement& statement, const QString& key)
{
    params.Insert(key, statement.Sql);
    params.Insert(key + QStringLiteral("values"), statement.Values);
}

BoundStatement StoredStatement(const orvo::ReportParams& params, const QString& key)
{
    BoundStatement statement;
    statement.Sql = params.Value(key).toString();
    statement.Values = params.Value(key + QStringLiteral("values"), QVariantList()).toList();
    return statement;
}

BoundStatement CamperSchedulesByBunk(const QList<qint64>& bunkIds, qint64 dayBegin, qint64 dayEnd)
{
    BoundStatement statement;
    statement.Values = {Data::Id(kStatementsFirstCamperType), DateOfDay(dayBegin), DateOfDay(dayEnd)};
    statement.Sql = QStringLiteral(
                        "SELECT staff.StaffID, bunk.`Name` AS BunkName, bunk.DisplayOrder "
                        "FROM (staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID) "
                        "WHERE Active<>0 AND StaffType>=? AND StartDate<=DATE(?) AND EndDate>=DATE(?) "
                        "AND bunk.BunkID IN (") +
                    InMarks(bunkIds, statement.Values) +
                    QStringLiteral(") ORDER BY bunk.DisplayOrder, LastName, FirstName");
    return statement;
}

BoundStatement CamperList(qint64 dayBegin, qint64 dayEnd, bool incompleteOnly)
{
    BoundStatement statement;
    statement.Values = {Data::Id(kStatementsFirstCamperType), DateOfDay(dayEnd), DateOfDay(dayBegin)};
    statement.Sql = QStringLiteral(
        "SELECT staff.*, bunk.`Name` AS BunkName FROM bunk RIGHT JOIN staff ON bunk.BunkID = staff.BunkID "
        "WHERE staff.Active<>0 AND staff.StaffType>=? AND staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) ");
    statement.Sql += incompleteOnly
                         ? QStringLiteral("AND staff.SignupComplete=0 "
                                          "ORDER BY bunk.DisplayOrder, staff.Lastname, staff.Firstname")
                         : QStringLiteral("ORDER BY staff.Lastname, staff.Firstname");
    return statement;
}

BoundStatement FirstChoiceShortfall(qint64 dayBegin, qint64 dayEnd)
{
    // One group per activity and person: two campers with the same name stay
    // two rows, in the order they were entered. A ticket on any event of the
    // activity, whatever its day, counts as the choice met.
    return {QStringLiteral(
                "SELECT act.`Name` AS ActName, staff.StaffID, staff.FirstName, staff.Lastname, staff.Nickname, "
                "staff.UseNickname, bunk.`Name` AS BunkName, COUNT(request.RequestID) AS RequestCount "
                "FROM staff INNER JOIN request ON staff.StaffID=request.CamperStaffID "
                "INNER JOIN event EvReq ON request.EventID=EvReq.EventID "
                "INNER JOIN act ON EvReq.ActID=act.ActID LEFT JOIN bunk ON staff.BunkID=bunk.BunkID "
                "WHERE EvReq.DayOfCamp>=? AND EvReq.DayOfCamp<=? AND request.Choice=1 "
                "AND staff.StaffID NOT IN (SELECT ctkt.CamperStaffID FROM ctkt INNER JOIN event "
                "ON ctkt.EventID=event.EventID WHERE event.ActID=EvReq.ActID) "
                "GROUP BY act.ActID, staff.StaffID "
                "ORDER BY act.`Name`, bunk.DisplayOrder, staff.Lastname, staff.Firstname, staff.StaffID"),
            {Data::Id(dayBegin), Data::Id(dayEnd)}};
}

BoundStatement ActiveStaffList()
{
    return {QStringLiteral(
                "SELECT staff.*, timeoffplan.`Name` AS TimeOffPlanName, bunk.`Name` AS BunkName, "
                "unit.`Name` AS UnitName, d1.`Name` AS Dept1Name, d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name "
                "FROM (((((bunk RIGHT JOIN staff ON bunk.BunkID = staff.BunkID) "
                "LEFT JOIN unit ON staff.UnitID = unit.UnitID) LEFT JOIN dept AS d1 ON staff.Dept1ID = d1.DeptID) "
                "LEFT JOIN dept AS d2 ON staff.Dept2ID = d2.DeptID) LEFT JOIN dept AS d3 ON staff.Dept3ID = d3.DeptID) "
                "LEFT JOIN timeoffplan ON staff.TimeOffPlanID = timeoffplan.TimeOffPlanID "
                "WHERE staff.Active<>0 AND staff.StaffType<? ORDER BY staff.Lastname, staff.Firstname"),
            {Data::Id(kStatementsFirstCamperType)}};
}

BoundStatement EventList(qint64 dayOfCamp, const QList<qint64>& periodIds, bool withCampers, bool rainyDay,
                         bool hotDay)
{
    // Every join is to one row per event, so each event comes once.
    BoundStatement statement;
    statement.Sql = QStringLiteral(
        "SELECT event.EventID, HiddenEvent FROM event INNER JOIN period ON event.PeriodID=period.PeriodID ");
    QString condition;
    if (withCampers)
        condition += QStringLiteral(
            "event.EventID IN (SELECT EventID FROM ctkt WHERE Hidden=0 UNION ALL SELECT EventID FROM btkt) AND ");
    condition += QStringLiteral("DayOfCamp=? AND event.PeriodID IN (");
    statement.Values << Data::Id(dayOfCamp);
    condition += InMarks(periodIds, statement.Values) + QStringLiteral(")");
    if (rainyDay || hotDay) {
        statement.Sql += QStringLiteral("LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID ");
        condition += rainyDay ? QStringLiteral(" AND actloc.RainyDay<>0") : QStringLiteral(" AND actloc.HotDay<>0");
    }
    // Events of one period in the order they were made, the same at every run.
    statement.Sql += QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY period.DisplayOrder, event.EventID");
    return statement;
}

BoundStatement AvailableFacilities(qint64 dayOfCamp, qint64 periodId, bool findableOnly)
{
    return {QStringLiteral("SELECT act.`Name` AS ActName, actloc.`Name` AS ActLocName "
                           "FROM actloc INNER JOIN act ON actloc.ActID=act.ActID "
                           "INNER JOIN loc ON actloc.LocID=loc.LocID WHERE ") +
                (findableOnly ? QStringLiteral("actloc.Findable<>0 AND ") : QString()) +
                QStringLiteral("(loc.MultipleEvents<>0 OR loc.LocID NOT IN "
                               "(SELECT held.LocID FROM event INNER JOIN actloc AS heldat "
                               "ON event.ActLocID=heldat.ActLocID INNER JOIN loc AS held ON heldat.LocID=held.LocID "
                               "WHERE event.HiddenEvent=0 AND event.DayOfCamp=? AND event.PeriodID=?)) "
                               "ORDER BY act.`Name`, actloc.`Name`"),
            {Data::Id(dayOfCamp), Data::Id(periodId)}};
}

BoundStatement EventStaffIssues(qint64 dayBegin, qint64 dayEnd)
{
    // The levels and reasons are read from the cache as GetEventQuality and
    // GetEventQualityInfo read them for an event it holds, without a call of
    // either per event; an event it holds no level for (none, or one below
    // 0, which GetEventQuality works out again) comes with both NULL, for
    // the routine to rate. The staff are counted as GetStaffCount counts them,
    // for all the range's events in one pass over the staff tickets, each
    // looked up in small keyed tables of the range's events and of the staff
    // (the LIMIT, which limits nothing, keeps such a table apart): a count
    // for each event took longer than the rest of the statement.
    return {QStringLiteral(
                "SELECT event.EventID, "
                "CASE WHEN cached.EvQuality >= 0 THEN cached.EvQuality END AS EventQuality, "
                "CASE WHEN cached.EvQuality >= 0 THEN cached.Info END AS EventQualityInfo, event.MinStaff, "
                "COALESCE(staffed.StaffCount, 0) AS StaffCount "
                "FROM ((event INNER JOIN period ON event.PeriodID = period.PeriodID) "
                "LEFT JOIN etype ON event.ETypeID = etype.ETypeID) "
                "LEFT JOIN evq AS cached ON cached.EventID = event.EventID "
                "LEFT JOIN (SELECT stkt.EventID + 0 AS EventID, COUNT(stkt.StktID) AS StaffCount FROM stkt "
                "STRAIGHT_JOIN (SELECT ranged.EventID + 0 AS EventID FROM event AS ranged "
                "WHERE ranged.DayOfCamp>=? AND ranged.DayOfCamp<=? LIMIT 18446744073709551615) AS ranged "
                "ON ranged.EventID=stkt.EventID STRAIGHT_JOIN (SELECT staff.StaffID + 0 AS StaffID FROM staff "
                "WHERE staff.StaffType<? LIMIT 18446744073709551615) AS staff ON staff.StaffID=stkt.StaffID "
                "GROUP BY stkt.EventID) AS staffed ON staffed.EventID = event.EventID "
                "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? "
                "AND (etype.NoStaffRequired=0 OR etype.NoStaffRequired IS NULL) AND event.HiddenEvent=0 "
                "AND (cached.EvQuality IS NULL OR cached.EvQuality < 2) "
                "ORDER BY event.DayOfCamp, period.DisplayOrder, event.EventID"),
            {Data::Id(dayBegin), Data::Id(dayEnd), Data::Id(kStatementsFirstCamperType), Data::Id(dayBegin),
             Data::Id(dayEnd)}};
}

void StoreEventStaffIssues(orvo::ReportParams& params, qint64 dayBegin, qint64 dayEnd)
{
    StoreStatement(params, EventStaffIssues(dayBegin, dayEnd));
    params.Insert(kRatedDayBeginKey, dayBegin);
    params.Insert(kRatedDayEndKey, dayEnd);
}

BoundStatement RateUnratedEvents(const QList<qint64>& eventIds)
{
    // The quality in a derived table that is read only outside it, so that
    // GetEventQuality runs once per event (see the events with staff issues).
    BoundStatement statement;
    statement.Sql = QStringLiteral(
                        "SELECT rated.EventID, rated.EventQuality, GetEventQualityInfo(rated.EventID) AS "
                        "EventQualityInfo FROM (SELECT event.EventID, GetEventQuality(event.EventID) AS EventQuality "
                        "FROM event WHERE event.EventID IN (") +
                    InMarks(eventIds, statement.Values) +
                    QStringLiteral(") LIMIT 18446744073709551615) AS rated");
    return statement;
}

}  // namespace Reports
