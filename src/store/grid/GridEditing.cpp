// The grid's writes on a cell, each in the transaction its parts share.

#include "grid/GridEditing.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "grid/CellEvents.h"
#include "model/Departments.h"
#include "model/Events.h"

#include <QVariant>

namespace GridEditing {

// Turns edits of a grid cell into event and ticket writes made through Events, after lookups
// through CellEvents and, where activity-locations are given, a department check. Functions that
// combine several writes open a Data::Transaction and commit last; an early return leaves it
// unended, which undoes what was written. ScheduleWithBunk, ScheduleAtActLoc, ContinueIntoPasted
// and ContinueAll open none themselves. ScheduleWithBunk needs the person's bunk before it can
// look up the cell's events, and treats every ticket outcome except Failed as Done.
WithBunk ScheduleWithBunk(qint64 staffId, qint64 dayOfCamp, qint64 periodId, qint64 level)
{
    const std::optional<qint64> bunk = CellEvents::BunkOfPerson(staffId);
    if (!bunk) return WithBunk::Failed;
    if (*bunk == 0) return WithBunk::NoBunk;
    const std::optional<QList<qint64>> events = CellEvents::BunkEventsOfCell(*bunk, dayOfCamp, periodId);
    if (!events) return WithBunk::Failed;
    if (Events::AddStaffTicketToEvents(*events, staffId, level, false, false) == Events::Outcome::Failed)
        return WithBunk::Failed;
    return WithBunk::Done;
}

AtActLoc ScheduleAtActLoc(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, qint64 level)
{
    if (!Departments::ActLocInUserDept(actLocId)) return AtActLoc::OutsideDept;
    const std::optional<QList<qint64>> events = CellEvents::VisibleEventsAt(actLocId, dayOfCamp, periodId);
    if (!events) return AtActLoc::Failed;
    // With no visible event a new one is made, with one the ticket joins it, and with two or more
    // nothing is written because the target is ambiguous. Hidden events are not in the list, so a
    // cell holding only a hidden event gets a new one.
    if (events->size() > 1) return AtActLoc::SeveralEvents;
    const Events::Outcome outcome =
        events->isEmpty()
            ? Events::NewEventWithStaffTicket(actLocId, dayOfCamp, periodId, staffId, level, false, false)
            : Events::AddStaffTicket(events->first(), staffId, level, false, false);
    return outcome == Events::Outcome::Failed ? AtActLoc::Failed : AtActLoc::Done;
}

// CreateEvents calls this once per row inside its own transaction, so a commit here is not the
// last word: a later failing row takes this event back too.
BunkEvent NewEventWithBunk(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 bunkId)
{
    if (!Departments::ActLocInUserDept(actLocId)) return BunkEvent::OutsideDept;
    Data::Transaction transaction;
    if (transaction.Failed()) return BunkEvent::Failed;
    const qint64 eventId = Events::NewEventAt(actLocId, dayOfCamp, periodId);
    if (eventId == 0) return BunkEvent::Failed;
    // Stricter than the staff ticket functions: any outcome but Done abandons the new event, so no
    // event is left without its bunk.
    if (Events::AddBunkTicket(eventId, bunkId) != Events::Outcome::Done) return BunkEvent::Failed;
    return transaction.Commit() ? BunkEvent::Done : BunkEvent::Failed;
}

bool MoveCutEvent(qint64 eventId, qint64 dayOfCamp, qint64 periodId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    Data::RowSet rows;
    // Finds the other events whose ChainEventID names this one. The event itself is excluded
    // because its own link is handled separately below.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM event WHERE ChainEventID=? AND EventID<>?"),
                         {QVariant::fromValue<qlonglong>(eventId), QVariant::fromValue<qlonglong>(eventId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) Events::EndChain(rows.Column(QStringLiteral("EventID")).IntegerValue());
    rows.Close();
    if (Events::GetChainEventID(eventId) != 0) Events::EndChain(eventId);
    Events::MoveEvent(eventId, dayOfCamp, periodId);
    return transaction.Commit();
}

// Duplicating and moving share one transaction, so a failed commit leaves no stray copy in the
// source cell. The return value is the copy's EventID, or 0 on failure.
qint64 PlaceCopy(qint64 eventId, qint64 dayOfCamp, qint64 periodId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    const qint64 copy = Events::DuplicateEvent(eventId);
    if (copy == 0) return 0;
    Events::MoveEvent(copy, dayOfCamp, periodId);
    return transaction.Commit() ? copy : 0;
}

bool ContinueIntoPasted(qint64 pastedEventId, qint64 dayOfCamp)
{
    const qint64 previous = Events::FindAdjacentPeriodEvent(pastedEventId, true);
    if (previous == 0) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"),
                         {QVariant::fromValue<qlonglong>(previous)}))
        return false;
    // The adjacent event may lie on another day. With a paste on day 5 and a previous event on day
    // 4 nothing is linked, and the function still returns true, as false is kept for a failed
    // query.
    const bool sameDay = !rows.AfterLastRow() && rows.Column(QStringLiteral("DayOfCamp")).IntegerValue() == dayOfCamp;
    rows.Close();
    if (sameDay) Events::SetEventContinues(previous, true);
    return true;
}

// Activity-locations outside the department are skipped and counted, not treated as failures:
// three given with one outside end as Created 2, Outside 1. An empty list still commits and
// reports Saved.
TypedEvents NewEventsOfType(const QList<qint64>& actLocIds, qint64 dayOfCamp, qint64 periodId, qint64 eTypeId)
{
    TypedEvents result;
    Data::Transaction transaction;
    if (transaction.Failed()) return result;
    for (const qint64 actLoc : actLocIds) {
        if (!Departments::ActLocInUserDept(actLoc)) {
            ++result.Outside;
            continue;
        }
        const qint64 eventId = Events::NewEventAt(actLoc, dayOfCamp, periodId);
        // Returns a fresh result, not the running one, so the counts never include events that are
        // rolled back.
        if (eventId == 0) return TypedEvents();
        Events::SetEventType(eventId, eTypeId);
        ++result.Created;
    }
    if (!transaction.Commit()) return TypedEvents();
    result.Saved = true;
    return result;
}

void ContinueAll(qint64 eventId)
{
    // Each call returns the next event to mark, and 0 ends the walk; an eventId of 0 does nothing.
    for (qint64 id = eventId; id != 0;) id = Events::SetEventContinues(id, true);
}

}  // namespace GridEditing
