/*
 * Builds the hover text of one grid cell, choosing among three forms by the sign of the cell's
 * value. A positive value is an event described directly, zero leads to the events of a person's
 * bunk, and a negative value makes RecordEvents query the shown record's events again. The queries
 * only collect EventIDs; the wording comes from Events::EventDescription, with less detail the
 * more events may be listed. The caller's text is assigned once the queries for the EventIDs and
 * the bunk have succeeded.
 */
#include "grid/HoverDetails.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "grid/GridQuery.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QList>

#include <optional>

namespace HoverDetails {

namespace {

const QString kLineEnd = QStringLiteral("\n");

// The EventIDs of the statement's rows. False after a reported failure.
bool EventIDs(const QString& sql, const QVariantList& params, QList<qint64>& ids)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    return true;
}

// The events of a bunk in the cell, hidden ones included.
bool BunkEvents(qint64 bunkId, const CellInput& in, QList<qint64>& ids)
{
    // The inner join on act leaves out events without an activity, while an event without an event
    // type still counts.
    return EventIDs(QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                   "INNER JOIN btkt ON event.EventID=btkt.EventID LEFT JOIN etype ON "
                                   "event.ETypeID = etype.ETypeID WHERE DayOfCamp=? AND PeriodID=? AND "
                                   "BunkID=?"),
                    {in.DayOfCamp, in.PeriodID, bunkId}, ids);
}

// The shown record's own events in the cell; nothing for an item type
// without a grid.
std::optional<bool> RecordEvents(const CellInput& in, QList<qint64>& ids)
{
    // Each begin stops right after WHERE or AND and each end opens with a condition, so the hidden
    // filter fits between them. Each end has its three markers in the same order: day, period,
    // record.
    QString begin, end;
    if (in.ItemType == GridQuery::kBunk) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN btkt ON event.EventID = btkt.EventID WHERE ");
        end = QStringLiteral(" DayofCamp=? AND PeriodID=? AND BunkID=?");
    } else if (in.ItemType == GridQuery::kPerson && in.StaffShown) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN stkt ON event.EventID = stkt.EventID WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND StaffID=?");
    } else if (in.ItemType == GridQuery::kPerson) {
        // ctkt.Hidden belongs to the camper's ticket, not to the event. It is tested even with
        // ShowHidden on, which lifts only the HiddenEvent condition.
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN ctkt ON event.EventID = ctkt.EventID WHERE "
                               "ctkt.Hidden=0 AND ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND CamperStaffID=?");
    } else if (in.ItemType == GridQuery::kActLoc && in.AllEvents) {
        // Tested before AllDept, so AllEvents wins when both are set.
        begin = QStringLiteral("SELECT event.EventID FROM event LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID "
                               "WHERE ");
        // The subquery turns the shown activity-location into its location. If activity-locations
        // 12 and 15 both have LocID 4, showing 12 lists the events of both.
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND actloc.LocID=(SELECT LocID FROM actloc WHERE ActLocID=?)");
    } else if (in.ItemType == GridQuery::kActLoc && in.AllDept) {
        begin = QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID LEFT JOIN actloc "
                               "ON event.ActLocID = actloc.ActLocID WHERE ");
        // Goes from the activity-location to its activity and on to the department, so an event
        // counts wherever it takes place if its activity is in that department.
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND act.DeptID=(SELECT DeptID FROM act INNER JOIN actloc ON "
                             "act.ActID=actloc.ActID WHERE actloc.ActLocID=?)");
    } else if (in.ItemType == GridQuery::kActLoc) {
        begin = QStringLiteral("SELECT event.EventID FROM event WHERE ");
        end = QStringLiteral("DayOfCamp=? AND PeriodID=? AND ActLocID=?");
    } else {
        return std::nullopt;
    }
    // With hidden events off, the middle of the statement reads "WHERE HiddenEvent=0 AND
    // DayOfCamp=?"; with them on, the filter is empty and the two parts join directly.
    const QString hiddenFilter = in.ShowHidden ? QString() : QStringLiteral("HiddenEvent=0 AND ");
    return EventIDs(begin + hiddenFilter + end, {in.DayOfCamp, in.PeriodID, in.RecordID}, ids);
}

}  // namespace

bool CellDetails(const CellInput& in, QString& text)
{
    const QString heading =
        GridQuery::ColumnHeading(in.DayOfCamp) + QLatin1Char(' ') + Events::GetPeriodName(in.PeriodID);

    if (in.Cell > 0) {
        const qint64 campers = Events::CamperCount(in.Cell);
        text = heading + kLineEnd + Events::EventDescription(in.Cell, 4, false, true) + kLineEnd +
               QString::number(campers) + QLatin1Char(' ') + Plural(QStringLiteral("Camper"), campers);
        return true;
    }

    if (in.Cell == 0) {
        // Collected in a local string, because the bunk queries below can still fail and text must
        // then stay as it was.
        QString details = heading + QStringLiteral(": no events");
        if (in.ItemType == GridQuery::kPerson) {
            // Asked for staff and campers alike. No value means that the lookup failed, while 0
            // means a person without a bunk, who gets the plain "no events" line.
            const std::optional<qint64> bunkId = People::PersonBunkID(in.RecordID);
            if (!bunkId) return false;
            if (*bunkId != 0) {
                QList<qint64> events;
                if (!BunkEvents(*bunkId, in, events)) return false;
                if (!events.isEmpty()) {
                    details += kLineEnd + Data::BunkWord + QLatin1Char(' ') + Events::GetBunkName(*bunkId) +
                               QLatin1Char(':');
                    for (const qint64 eventId : std::as_const(events))
                        details += kLineEnd + Events::EventDescription(eventId, 3, false, true);
                }
            }
        }
        text = details;
        return true;
    }

    // The cell holds only a count here, such as -3 for three events, and names none of them. The
    // lines therefore follow what the query finds now, not that count.
    QList<qint64> events;
    const std::optional<bool> read = RecordEvents(in, events);
    // An item type without a grid and a failed query both end here, before text is touched.
    if (!read || !*read) return false;
    // Each line of this form ends with a line end, the last one included; the two forms above have
    // none at the end.
    text = heading + kLineEnd;
    for (const qint64 eventId : std::as_const(events))
        text += Events::EventDescription(eventId, 2, false, true) + kLineEnd;
    return true;
}

}  // namespace HoverDetails
