// The better-locations list: one query for the whole day range.

#include "scheduling/BetterLocations.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventChanges.h"

namespace Scheduling {

using Data::Id;

// Pairs events of the active day range with better-rated locations of the same activity that are
// free at the event's time, and moves an event to one of them. An event with several such
// locations gives one row for each. A row's EventID and MoveToActLocID are the two arguments of
// MoveToBetterLocation, which does not repeat the list's conditions: it tests the ids and the
// update right, then leaves the move to SetEventActLoc.
std::optional<std::vector<BetterLocation>> ListBetterLocations(bool sameArea)
{
    QString sql = QStringLiteral(
        "SELECT firstevents.EventID, act.`Name` AS ActName, etype.`Name` AS EventTypeName, actloc.`Name` AS "
        "ActLocName, firstevents.DayOfCamp, period.`Name` AS PeriodName, GetBunkList(firstevents.EventID) AS "
        "BunkList, actloc_1.ActLocID AS MoveToActLocID, actloc_1.`Name` AS MoveToActLocName ");
    // Both branches join the event's present place, actloc, to the candidates, actloc_1, through
    // the activity. The first also joins loc twice to compare the areas. Each must end ready for a
    // further condition, since the shared part is appended straight after.
    if (sameArea)
        sql += QStringLiteral(
            "FROM ((((((firstevents INNER JOIN actloc ON firstevents.ActLocID = actloc.ActLocID) INNER JOIN act ON "
            "firstevents.ActID = act.ActID) INNER JOIN period ON firstevents.PeriodID = period.PeriodID) LEFT JOIN "
            "etype ON firstevents.ETypeID = etype.ETypeID) INNER JOIN actloc AS actloc_1 ON actloc.ActID = "
            "actloc_1.ActID) INNER JOIN loc ON actloc.LocID=loc.LocID) INNER JOIN loc AS loc_1 ON "
            "actloc_1.LocID=loc_1.LocID WHERE loc.AreaID=loc_1.AreaID AND ");
    else
        sql += QStringLiteral(
            "FROM ((((firstevents INNER JOIN actloc ON firstevents.ActLocID = actloc.ActLocID) INNER JOIN act ON "
            "firstevents.ActID = act.ActID) INNER JOIN period ON firstevents.PeriodID = period.PeriodID) LEFT JOIN "
            "etype ON firstevents.ETypeID = etype.ETypeID) INNER JOIN actloc AS actloc_1 ON actloc.ActID = "
            "actloc_1.ActID WHERE ");
    // The strict comparison rules out the present place and its equals: from quality 2, a place of
    // quality 3 is listed and another 2 is not. Occupancy goes by LocID, so a location that
    // another activity uses in that period counts as taken.
    sql += QStringLiteral(
        "firstevents.HiddenEvent=0 AND firstevents.DayOfCamp>=? AND firstevents.DayOfCamp<=? AND "
        "actloc_1.LocationQuality>actloc.LocationQuality AND actloc_1.LocID NOT IN (SELECT LocID FROM actloc INNER "
        "JOIN event ON actloc.ActLocID=event.ActLocID WHERE DayOfCamp=firstevents.DayOfCamp AND "
        "PeriodID=firstevents.PeriodID) ORDER BY act.`Name`, etype.`Name`, firstevents.DayOfCamp, "
        "period.DisplayOrder, firstevents.EventID, actloc_1.ActLocID");
    Data::RowSet rows;
    // Both forms of the query have the same two placeholders, first day and last day.
    if (!Data::SQLSelect(rows, sql, {Id(Data::DayBegin), Id(Data::DayEnd)})) return std::nullopt;
    std::vector<BetterLocation> result;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        BetterLocation row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        row.MoveToActLocID = rows.Column(QStringLiteral("MoveToActLocID")).IntegerValue();
        row.Text = rows.Column(QStringLiteral("ActName")).StringValue() +
                   rows.Column(QStringLiteral("EventTypeName")).StringValue() + QLatin1Char(' ') +
                   rows.Column(QStringLiteral("ActLocName")).StringValue() + QStringLiteral("   ") +
                   Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0,
                                 rows.Column(QStringLiteral("PeriodName")).StringValue()) +
                   QStringLiteral("   ") + rows.Column(QStringLiteral("BunkList")).StringValue() +
                   QStringLiteral("  --> ") + rows.Column(QStringLiteral("MoveToActLocName")).StringValue();
        result.push_back(row);
    }
    return result;
}

Events::Outcome MoveToBetterLocation(qint64 eventId, qint64 actLocId)
{
    // Tested before the right, so a call without an event or a location is NothingToDo for any
    // user.
    if (eventId == 0 || actLocId == 0) return Events::Outcome::NothingToDo;
    // Moving is the update right's: the administrator right alone moves nothing.
    if (!Data::UpdatePriv) return Events::Outcome::Refused;
    return Events::SetEventActLoc(eventId, actLocId);
}

}  // namespace Scheduling
