/*
 * Lists the events of one grid cell and carries out what is chosen for one of them. Rows picks a
 * query by the cell's kind, and the EventID of a listed row is what the other functions take. The
 * functions that change an event do not ask for permission themselves, so MayChangeEvent has to be
 * called first and answer Allowed.
 */
#include "grid/CellEventList.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "grid/ListedEvents.h"
#include "model/Departments.h"
#include "model/Events.h"

namespace CellEventList {

using Data::Id;

bool ListsEvents(qint64 itemType)
{
    return itemType == ItemType::Bunk || itemType == ItemType::Staff || itemType == ItemType::Camper ||
           itemType == ItemType::ActActLoc;
}

std::optional<std::vector<Row>> Rows(const Cell& cell)
{
    const QString head = QStringLiteral("SELECT event.EventID, event.HiddenEvent FROM event ");
    // The day and period placeholders come before the record's in each variant below, so one
    // parameter list serves them all. A new variant must keep its record placeholder last.
    const QString when = QStringLiteral("WHERE event.DayOfCamp=? AND event.PeriodID=? ");
    QString sql;
    switch (cell.ItemType) {
    case ItemType::Bunk:
        sql = head + QStringLiteral("INNER JOIN btkt ON event.EventID = btkt.EventID ") + when +
              QStringLiteral("AND btkt.BunkID=?");
        break;
    case ItemType::Staff:
        sql = head + QStringLiteral("INNER JOIN stkt ON event.EventID = stkt.EventID ") + when +
              QStringLiteral("AND stkt.StaffID=?");
        break;
    case ItemType::Camper:
        sql = head + QStringLiteral("INNER JOIN ctkt ON event.EventID = ctkt.EventID ") + when +
              QStringLiteral("AND ctkt.Hidden=0 AND ctkt.CamperStaffID=?");
        break;
    case ItemType::ActActLoc:
        // RecordID is an ActLocID either way, and the subquery widens it. If activity-location 12
        // lies in location 3, the plain list holds the events of each activity-location in
        // location 3, not just those of 12. With AllInDept the event's own activity must belong to
        // the department of 12's activity. The WHERE test on the joined table drops events the
        // LEFT JOIN found no match for.
        sql = cell.AllInDept
                  ? head + QStringLiteral("LEFT JOIN act ON event.ActID = act.ActID ") + when +
                        QStringLiteral("AND act.DeptID=(SELECT DeptID FROM act INNER JOIN actloc ON "
                                       "act.ActID=actloc.ActID WHERE actloc.ActLocID=?)")
                  : head + QStringLiteral("LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID ") + when +
                        QStringLiteral("AND actloc.LocID=(SELECT LocID FROM actloc WHERE ActLocID=?)");
        break;
    // Leaves before any query runs. The result looks the same as a failed query, so a caller that
    // must tell them apart asks ListsEvents first.
    default: return std::nullopt;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(cell.DayOfCamp), Id(cell.PeriodID), Id(cell.RecordID)})) return std::nullopt;
    return GridLists::ListedRows<Row>(rows, false);
}

QString EventInfo(qint64 eventId)
{
    const qint64 campers = Events::CamperCount(eventId);
    return Events::EventDescription(eventId, 4, false, true) + Events::PlatformLineEnd() + QString::number(campers) +
           QLatin1Char(' ') + Plural(QStringLiteral("Camper"), campers);
}

Permission MayChangeEvent(qint64 eventId)
{
    // Tested before the department, so a user without the right gets NoUpdateRight for an event
    // outside the department too.
    if (!Data::UpdatePriv) return Permission::NoUpdateRight;
    switch (Departments::EventGate(eventId)) {
    case Departments::Gate::Inside: return Permission::Allowed;
    case Departments::Gate::Outside: return Permission::OutsideDept;
    case Departments::Gate::Failed: return Permission::Failed;
    }
    // Reached only by a gate value outside the three cases; it counts as a failure, so nothing is
    // allowed by default.
    return Permission::Failed;
}

Events::Outcome SetHidden(qint64 eventId, bool hidden)
{
    Events::SetEventHidden(eventId, hidden);
    return Events::Outcome::Done;
}

Events::Outcome Delete(qint64 eventId) { return Events::DeleteEvent(eventId); }

Events::Outcome Unschedule(const Cell& cell, qint64 eventId)
{
    switch (cell.ItemType) {
    case ItemType::Bunk: return Events::Unschedule(eventId, Events::TicketHolder::Bunk, cell.RecordID);
    case ItemType::Staff: return Events::Unschedule(eventId, Events::TicketHolder::Staff, cell.RecordID);
    case ItemType::Camper: return Events::Unschedule(eventId, Events::TicketHolder::Camper, cell.RecordID, true);
    default: return Events::Outcome::NothingToDo;
    }
}

std::optional<qint64> ActLocOf(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActLocID FROM event WHERE EventID=?"), {Id(eventId)}))
        return std::nullopt;
    // An event that no longer exists gives 0, the same as one without an activity-location;
    // nullopt is kept for a failed query.
    return rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("ActLocID")).IntegerValue();
}

}  // namespace CellEventList
