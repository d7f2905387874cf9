#pragma once
// Bunk, staff and camper tickets of events.
//
// Every routine here that writes checks the logged-in user's update right
// (Data::UpdatePriv; the administrator right alone does not do) first and
// otherwise changes nothing
// (a trace line only, while Data::DebugInfo is on). Each one runs in one
// Data::Transaction together with its journal row and the cache clear of the
// event concerned, so a failure part-way leaves nothing half-written; called
// inside a caller's transaction it joins it. Each tells its caller what it did
// (Events::Outcome, which also says what the result does to a caller's
// transaction); a failure has been shown by the SQL routines.
//
// The staff-ticket routines apply the department restriction of the user
// (Data::UserDeptID, 0 for none): a person is inside it when one of the three
// department slots of the person equals it. Outside it they change nothing and
// show nothing (OutsideDept).
//
// Every write that adds a ticket locks, inside its transaction, the event and
// then the bunk or person the ticket is for: when another user deleted one of
// them meanwhile nothing is written, the outcome is Gone (a caller's
// transaction may still commit the rest) and the user is told once no
// transaction is open.
//
// Questions come before any transaction: the only question here, whether to
// schedule an ineligible staff member anyway, is asked by the Decide routines
// (and by AddStaffTicket, which starts with one). Inside an open transaction
// nothing is ever asked: an ineligible person is then skipped as if quiet.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Events {

// ---- Bunk tickets ----------------------------------------------------------------

// Puts the bunk on the event (no department restriction): Done, Gone, Refused or Failed.
Outcome AddBunkTicket(qint64 eventId, qint64 bunkId);
// Takes the bunk ticket away, journalled first. A ticket that does not exist is
// left alone without a journal row (NothingToDo).
Outcome RemoveBunkTicket(qint64 btktId);
// Takes the bunk tickets away as RemoveBunkTicket takes each, in one
// transaction with the same journal rows (in the list's order) and the same
// cached qualities forgotten, in a few statements whatever their number.
// Tickets that do not exist are left out; removed (when given) counts those
// taken away. Done when one was, NothingToDo when none existed, else Refused
// or Failed (nothing written then).
Outcome RemoveBunkTickets(const QList<qint64>& btktIds, qint64* removed = nullptr);

// ---- Staff tickets ---------------------------------------------------------------

// What asking about one staff ticket decided, before anything is written.
enum class StaffDecision {
    Schedule,     // eligible, or the user answered "Schedule"
    Skip,         // not eligible, and quiet or the user answered "Skip"
    OutsideDept,  // the person is outside the user's department
    Refused,      // the user has no update right
    Failed,       // a query failed (reported)
};

// The checks of scheduling the person on the event, in this order: the update
// right, the department restriction, the staff eligibility check; an
// ineligible person is skipped when quiet, and otherwise the user is asked
// "Do you want to schedule anyway?" (Schedule/Skip). Writes nothing: call it
// before the transaction that writes the ticket (InsertStaffTicket).
StaffDecision DecideStaffTicket(qint64 eventId, qint64 staffId, bool quiet);
// The same for an event not made yet at the activity-location, day of camp and
// period (the eligibility of that day; the question names the event to be).
StaffDecision DecideStaffTicketAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, bool quiet);

// DecideStaffTicket, then the ticket in a transaction of its own: Done,
// Skipped, OutsideDept, Refused, ChangedMeanwhile, Gone or Failed. The person's
// tickets at the event's time (on the event itself, and on the visible events
// of its day and period) are read before the question; inside the write's
// transaction the event row is locked and they are read again. When the event
// has gone or the person holds a ticket there now that was not held before
// (another user scheduled the person meanwhile), nothing is written and the
// outcome is ChangedMeanwhile, told to the user after the rollback (by the
// caller when the call joined a caller's transaction).
Outcome AddStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged, bool quiet);
// The person on each of the events: every question first, then all the tickets
// in one transaction (all or none written), checked again as AddStaffTicket
// does. Done when at least one ticket was written; otherwise Skipped,
// OutsideDept or NothingToDo (no event given); Refused, ChangedMeanwhile or
// Failed with nothing written.
Outcome AddStaffTicketToEvents(const QList<qint64>& eventIds, qint64 staffId, qint64 level, bool flagged,
                               bool quiet);
// A new event at the activity-location, day and period (NewEventAt) with the
// person on it, decided first (DecideStaffTicketAt), then both in one
// transaction. A person who is skipped or outside the department leaves no
// event behind; so does one another user scheduled on a visible event at that
// day and period after the decision was read (ChangedMeanwhile, told after
// the rollback). The new EventID goes to eventId (0 when none was made).
Outcome NewEventWithStaffTicket(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, qint64 level,
                                bool flagged, bool quiet, qint64* eventId = nullptr);
// Adds the staff ticket without the eligibility check (under the department
// restriction all the same): Done, OutsideDept, Gone, Refused or Failed.
Outcome InsertStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged);
// Changes the level and the flag of a staff ticket; the event's cached quality
// is cleared after the change. Seq is not touched. NothingToDo for a ticket
// that does not exist.
Outcome ModifyStaffTicket(qint64 stktId, qint64 level, bool flagged);
// Takes the staff ticket away, journalled first. NothingToDo when it is gone.
Outcome DeleteStaffTicket(qint64 stktId);

// ---- Camper tickets --------------------------------------------------------------

// AutoSched codes of camper tickets (table autosched).
constexpr qint64 kAutoSchedByHand = 0;
constexpr qint64 kAutoSchedEventGroup = 60;
constexpr qint64 kAutoSchedEventContinues = 70;
constexpr qint64 kAutoSchedScanned = 80;
constexpr qint64 kAutoSchedReplicate = 90;

// The CtktID of the camper's visible ticket on the event; 0 for none.
qint64 FindCamperTicket(qint64 eventId, qint64 camperStaffId);
// Adds a ticket for the camper on the event and on each event that continues
// it (those with the code 70), stopping at an event where the camper already
// holds a visible ticket. On an overlay event the camper's visible tickets on
// visible ordinary events of that day and period go first, each with its
// continuation; on an ordinary event a visible ticket on a visible overlay event
// at that time keeps the camper off. All of it is one transaction. NothingToDo
// when no ticket was added (the camper holds one there already, or the overlay
// rule keeps the camper off); Gone when the camper or the event was deleted.
Outcome AddCamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched);
// AddCamperTicket on every event of the event's group that lies in the active
// day range (Data::DayBegin..Data::DayEnd): the first with the caller's code,
// the others with 60; on the event alone when it is in no group or none of its
// group lies in the range. One transaction.
// NothingToDo when no ticket was added anywhere.
Outcome AddCamperToGroupEvents(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched);
// Takes the camper ticket away, journalled first; with followChain also the
// camper's visible tickets on the events that continue its event (forward only).
// NothingToDo when the ticket is gone already.
Outcome RemoveCamperTicket(qint64 ctktId, bool followChain);

// ---- Unscheduling ----------------------------------------------------------------

// Whose ticket Unschedule takes off an event.
enum class TicketHolder { Bunk, Staff, Camper };
// Takes the holder's ticket off the event: the bunk's (RemoveBunkTicket), the
// staff member's (DeleteStaffTicket, under the department restriction) or the
// camper's visible one (RemoveCamperTicket, with followChain also along the
// events that continue it). The ticket is found and removed in one
// transaction; when the holder has several there, the first is taken.
// NothingToDo when the holder has no such ticket on the event; otherwise what
// the removal gave (Done, OutsideDept, Refused, Failed). Asks nothing.
Outcome Unschedule(qint64 eventId, TicketHolder holder, qint64 holderId, bool followChain = false);

}  // namespace Events
