#pragma once
// Bunk, staff and camper tickets of events.
//
// Every routine here that writes checks the logged-in user's update right
// (Data::UpdatePriv or Data::AdminPriv) first and otherwise changes nothing
// (a trace line only, while Data::DebugInfo is on). Each one runs in one
// Data::Transaction together with its journal row and the cache clear of the
// event concerned, so a failure part-way leaves nothing half-written; called
// inside a caller's transaction it joins it, and a failure then fails the
// caller's transaction too. None returns a result: a failure has been shown
// by the SQL routines, and a caller that needs to know asks its own
// transaction (Data::Transaction::Failed).
//
// The staff-ticket routines apply the department restriction of the user
// (Data::UserDeptID, 0 for none): a person is inside it when one of the three
// department slots of the person equals it. Outside it they change nothing and
// show nothing.

#include <QString>
#include <QtGlobal>

namespace Events {

// ---- Bunk tickets ----------------------------------------------------------------

// Puts the bunk on the event (no department restriction).
void AddBunkTicket(qint64 eventId, qint64 bunkId);
// Takes the bunk ticket away, journalled first. A ticket that does not exist is
// left alone without a journal row.
void RemoveBunkTicket(qint64 btktId);

// ---- Staff tickets ---------------------------------------------------------------

// The entry for scheduling a staff member: the department restriction, then the
// staff eligibility check; an ineligible person is skipped when quiet, and
// otherwise the user is asked "Do you want to schedule anyway?" (Schedule/Skip).
void AddStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged, bool quiet);
// Adds the staff ticket without the eligibility check (under the department
// restriction all the same).
void InsertStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged);
// Changes the level and the flag of a staff ticket; the event's cached quality
// is cleared after the change. Seq is not touched.
void ModifyStaffTicket(qint64 stktId, qint64 level, bool flagged);
// Takes the staff ticket away, journalled first.
void DeleteStaffTicket(qint64 stktId);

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
// at that time keeps the camper off. All of it is one transaction.
void AddCamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched);
// AddCamperTicket on every event of the event's group that lies in the active
// day range (Data::DayBegin..Data::DayEnd): the first with the caller's code,
// the others with 60; on the event alone when it is in no group or none of its
// group lies in the range. One transaction.
void AddCamperToGroupEvents(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched);
// Takes the camper ticket away, journalled first; with followChain also the
// camper's visible tickets on the events that continue its event (forward only).
void RemoveCamperTicket(qint64 ctktId, bool followChain);

}  // namespace Events
