// The campers' next-period printout: for one event, each of its campers with
// the bunk and what the camper has in the period after the event's chain.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/SQL.h"
#include "orvo/Orvo.h"

namespace Events {

using Internal::Id;

namespace {

// The event's campers, read as rows: the holders of visible tickets on it, then
// the active campers of its bunks who are in camp that day and hold no visible
// ticket in that day and period. False when the query failed (reported).
bool ReadCamperIDs(qint64 eventId, QList<qint64>& ids)
{
    Data::RowSet rows;
    // The event ID is bound three times, in the order of the marks: the ticket holders, the event
    // whose day is tested, the bunks. A day of camp counts from OpenDate, so DayOfCamp 0 is
    // OpenDate itself and 3 is three days later; both StartDate and EndDate count as days in camp.
    // A visible ticket on this event also shuts its holder out of the second part, so UNION ALL
    // does not list such a bunk member twice.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT CamperStaffID AS StaffID FROM ctkt WHERE ctkt.Hidden=0 AND ctkt.EventID=? "
                "UNION ALL "
                "SELECT staff.StaffID FROM (staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID) "
                "INNER JOIN event ON event.EventID=? "
                "WHERE staff.StartDate <= DATE_ADD((SELECT ParamValue FROM db WHERE ParamName='OpenDate' LIMIT 1), "
                "INTERVAL event.DayOfCamp DAY) "
                "AND staff.EndDate >= DATE_ADD((SELECT ParamValue FROM db WHERE ParamName='OpenDate' LIMIT 1), "
                "INTERVAL event.DayOfCamp DAY) "
                "AND staff.Active<>0 AND staff.StaffType>=10 "
                "AND bunk.BunkID IN (SELECT BunkID FROM btkt WHERE btkt.EventID=?) "
                "AND staff.StaffID NOT IN (SELECT CamperStaffID FROM ctkt INNER JOIN event AS other ON "
                "ctkt.EventID=other.EventID WHERE ctkt.Hidden=0 AND other.DayOfCamp=event.DayOfCamp AND "
                "other.PeriodID=event.PeriodID)"),
            {Id(eventId), Id(eventId), Id(eventId)}))
        return false;
    // IDs are appended without clearing the list. A repeated ID does no harm, as the caller uses
    // them only in an IN list.
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Close();
    return true;
}

}  // namespace

// Finds the campers first, then the next period, then what each camper has there. The heading goes
// out before the last query, so a result of false can leave a heading already printed.
bool PrintCampersNextPeriod(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 eventId = params.Value(QStringLiteral("EventID")).toLongLong();

    QList<qint64> camperIds;
    if (!ReadCamperIDs(eventId, camperIds)) return false;

    // Taken from the chain's last event: for an event running on through the second and third
    // periods, the printout is about the fourth.
    const qint64 lastPeriodId = GetEventPeriodID(eventId);
    Data::RowSet next;
    // Next means the next higher DisplayOrder, not the next ID: with periods 7, 2 and 5 at orders
    // 1, 2 and 3, period 2 is followed by 5. If the period is not found, the inner SELECT gives
    // NULL, the comparison matches nothing and the branch below is taken.
    if (!Data::SQLSelect(next,
                         QStringLiteral("SELECT PeriodID FROM period WHERE DisplayOrder>(SELECT DisplayOrder FROM period "
                                        "WHERE PeriodID=?) ORDER BY DisplayOrder LIMIT 1"),
                         {Id(lastPeriodId)}))
        return false;
    // The last period of the day ends here; the search does not go on to the following day. The
    // note is a complete report, hence true.
    if (next.AfterLastRow()) {
        orvo::Print(g,
                    QStringLiteral("No periods exist after ") + EventDescription(eventId, 2, false, false) +
                        QStringLiteral("  ") + EventTimeText(eventId, false),
                    0, false);
        orvo::NewLine(g, 0);
        orvo::Print(g, orvo::ReportFooter, 0, false);
        return true;
    }
    const qint64 nextPeriodId = next.Column(QStringLiteral("PeriodID")).IntegerValue();
    next.Close();

    Data::RowSet event;
    if (!Data::SQLSelect(event, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?;"), {Id(eventId)})) return false;
    const qint64 dayOfCamp = event.AfterLastRow() ? 0 : event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    event.Close();

    orvo::Print(g,
                QStringLiteral("Campers' Schedule for ") + GetEventDate(eventId) + QStringLiteral(" Period ") +
                    GetPeriodName(nextPeriodId),
                0, false);
    orvo::NewLine(g, 0);
    // With fromEvent false the time covers the chain from its first event, even when the option
    // names a later one.
    orvo::Print(g,
                QStringLiteral("(After ") + EventDescription(eventId, 1, false, false) + QStringLiteral("  ") +
                    EventTimeText(eventId, false) + QLatin1Char(')'),
                0, false);

    Data::RowSet rows;
    // An empty IN () is not valid SQL, so without campers the query is left out and rows is never
    // opened.
    if (!camperIds.isEmpty()) {
        QStringList marks;
        // The values follow the marks: day and period for each of the two layers, then the IDs.
        // Three campers make "?,?,?" and seven values.
        QVariantList params{Id(dayOfCamp), Id(nextPeriodId), Id(dayOfCamp), Id(nextPeriodId)};
        for (const qint64 id : camperIds) {
            marks << QStringLiteral("?");
            params << Id(id);
        }
        // Layer 1 is a camper's own visible ticket, layer 2 an event of the bunk; hidden events
        // drop out of both. The LEFT JOINs keep campers who have nothing in that period. CONCAT
        // gives NULL when one part is NULL, hence the IFNULL for an event without a type.
        if (!Data::SQLSelect(
                rows,
                QStringLiteral(
                    "SELECT L.Layer, staff.StaffID, CONCAT(staff.Lastname, ', ', staff.Firstname, "
                    "IF(staff.Nickname='','',CONCAT(' (',staff.Nickname,')'))) AS Camper, bunk.`Name` AS BunkName, "
                    "CONCAT(E.ActName, ' ', IFNULL(E.ETypeDesc, ''), ' ', E.ActLocName) AS EventInfo "
                    "FROM (staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) "
                    "LEFT JOIN (SELECT '1' AS Layer, ctkt.CamperStaffID AS StaffID, ctkt.EventID FROM ctkt INNER JOIN "
                    "event ON ctkt.EventID=event.EventID WHERE ctkt.Hidden=0 AND event.HiddenEvent=0 AND "
                    "event.DayOfCamp=? AND event.PeriodID=? "
                    "UNION ALL SELECT '2' AS Layer, member.StaffID, btkt.EventID FROM (staff AS member INNER JOIN btkt "
                    "ON btkt.BunkID=member.BunkID) INNER JOIN event ON btkt.EventID=event.EventID WHERE "
                    "event.HiddenEvent=0 AND event.DayOfCamp=? AND event.PeriodID=?) AS L ON L.StaffID=staff.StaffID "
                    "LEFT JOIN (SELECT event.EventID, act.`Name` AS ActName, etype.Description AS ETypeDesc, "
                    "actloc.`Name` AS ActLocName FROM ((event LEFT JOIN act ON event.ActID=act.ActID) LEFT JOIN etype "
                    "ON event.ETypeID=etype.ETypeID) LEFT JOIN actloc ON event.ActLocID=actloc.ActLocID) AS E ON "
                    "E.EventID=L.EventID "
                    "WHERE staff.StaffID IN (") +
                    marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY staff.Lastname, staff.Firstname, Layer"),
                params))
            return false;
    }
    orvo::NewLine(g, 2);

    qint64 previous = -1;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 person = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        // Only the first of a person's successive rows is printed. A camper with a ticket of their
        // own and a bunk event gets layers 1 and 2 in that order, so the ticket is shown and the
        // bunk event passed over. This depends on Layer in the ORDER BY.
        if (person == previous) continue;
        previous = person;
        orvo::Print(g, rows.Column(QStringLiteral("Camper")).StringValue(), 0, false);
        orvo::Tab(g, 25);
        orvo::Print(g, rows.Column(QStringLiteral("BunkName")).StringValue(), 0, false);
        orvo::Tab(g, 35);
        orvo::Print(g, rows.Column(QStringLiteral("EventInfo")).StringValue(), 0, false);
        orvo::NewLine(g, 0);
    }
    // Not open when there were no campers to query.
    if (rows.IsOpen()) rows.Close();
    orvo::NewLine(g, 0);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace Events
