#pragma once
// The writes the main window's grid makes on a cell: scheduling a staff member
// with the bunk or into an activity-location (quick mode), a new event with a
// bunk on it, pasting a cut or copied event, new events of a type, and
// continuing a chain to its end. (Unscheduling is Events::Unschedule.)
//
// Every write goes through the event operations (model/Events.h), which check
// the update right and journal; what belongs together is written in one
// transaction. The only questions, whether to schedule an ineligible staff
// member anyway, are asked by those operations before their transaction;
// nothing here shows a message: each function tells its caller what happened,
// and the caller tells the user once everything has ended.

#include <QList>
#include <QtGlobal>

namespace GridEditing {

// What scheduling with the bunk did.
enum class WithBunk {
    Done,    // the tickets the answers allowed were written (maybe none)
    NoBunk,  // the person lives in no bunk: nothing written
    Failed,  // a query or write failed (reported): nothing written
};
// Puts the staff member on every bunk event of the cell (CellEvents::
// BunkEventsOfCell of the person's bunk) at the level: every question first,
// then all the tickets in one transaction (Events::AddStaffTicketToEvents).
WithBunk ScheduleWithBunk(qint64 staffId, qint64 dayOfCamp, qint64 periodId, qint64 level);

// What quick mode did with an activity-location.
enum class AtActLoc {
    Done,           // the person was scheduled, skipped on the question, or left alone
    OutsideDept,    // the activity-location is outside the user's department: nothing written
    SeveralEvents,  // the activity-location has several visible events there: the user must choose
    Failed,         // a query or write failed (reported): nothing written
};
// Quick mode: the staff member into the activity-location's visible event of
// the cell, at the level. The activity-location must be inside the user's
// department (Departments). Without a visible event there a new event is made
// with the person on it (Events::NewEventWithStaffTicket: a skipped person
// leaves no event behind); with one, the person joins it (Events::
// AddStaffTicket); with several, nothing is written.
AtActLoc ScheduleAtActLoc(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, qint64 level);

// What a new event for a bunk did.
enum class BunkEvent {
    Done,         // the event and the bunk's ticket were written
    OutsideDept,  // the activity-location is outside the user's department: nothing written
    Failed,       // refused or failed (reported): nothing written
};
// A new event at the activity-location, day of camp and period (Events::
// NewEventAt) with the bunk's ticket, both in one transaction, when the
// activity-location is inside the user's department.
BunkEvent NewEventWithBunk(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 bunkId);

// Pastes a cut event: it moves to the day of camp and period, and keeps no
// continuation links (the events it joined are in the cell it left): the
// events that continue into it and its own link are ended first. One
// transaction; false when nothing was moved.
bool MoveCutEvent(qint64 eventId, qint64 dayOfCamp, qint64 periodId);
// Pastes a copy of the event (Events::DuplicateEvent) at the day of camp and
// period, in one transaction: the copy's EventID, or 0 when nothing was made.
qint64 PlaceCopy(qint64 eventId, qint64 dayOfCamp, qint64 periodId);
// "Paste & Continue": the event of the period before the pasted one
// (Events::FindAdjacentPeriodEvent) continues into it, when it lies on the
// same day of camp. False when the query failed.
bool ContinueIntoPasted(qint64 pastedEventId, qint64 dayOfCamp);

// What making events of a type did.
struct TypedEvents {
    bool Saved = false;  // false: failed (reported), nothing written
    qint64 Created = 0;
    qint64 Outside = 0;  // activity-locations left out: outside the user's department
};
// A new event of the type at each activity-location inside the user's
// department, on the day of camp and period; all in one transaction.
TypedEvents NewEventsOfType(const QList<qint64>& actLocIds, qint64 dayOfCamp, qint64 periodId, qint64 eTypeId);

// "Continue All": the event continues into the next one, that one into its
// next, and so on until no event follows (Events::SetEventContinues, each
// link saved on its own).
void ContinueAll(qint64 eventId);

}  // namespace GridEditing
