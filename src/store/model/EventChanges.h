#pragma once
// Changing, placing, deleting and duplicating events.
//
// Every routine that writes needs the update right (Data::UpdatePriv; the
// administrator right alone does not do); without it nothing is written and
// nothing is shown (a
// trace line goes to the Debug window while Data::DebugInfo is on). Each
// operation runs in one Data::Transaction together with its journal rows:
// it is saved whole, or, after a failure the SQL routines have reported,
// not at all. The cached quality of a changed event is cleared first; when
// that fails the operation changes nothing.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Events {

// ---- Changing and placing ------------------------------------------------------

// A routine that finds nothing to change (the event already so, or gone) ends
// its transaction scope as "nothing to do": a caller's transaction can still
// commit. A failure leaves a caller's transaction failed.

// Hides or shows the event. Nothing is written when it already is so.
void SetEventHidden(qint64 eventId, bool hidden);
// Gives the event the activity-location, its activity and that activity's
// camper limits (replacing limits set on the event by hand). Done;
// NothingToDo when the event, the activity-location or its activity is gone
// (nothing written); Refused without the right; Failed after a reported
// failure (nothing written).
Outcome SetEventActLoc(qint64 eventId, qint64 actLocId);
// Gives the event the event type (saved and journalled even when unchanged).
void SetEventType(qint64 eventId, qint64 eTypeId);
// Puts the event on the day of camp and period, with Week and Day to match.
void MoveEvent(qint64 eventId, qint64 dayOfCamp, qint64 periodId);
// Sets the event's day of camp from its Week and Day (week 0 gives day 0).
// False when a query or the update failed, or the user may not change events.
bool UpdateEventDayOfCamp(qint64 eventId);
// The event of the activity-location at that day and period (hidden or not,
// of any type); when there is none, a new one made by NewEventAt. 0 when the
// query failed or no event could be made.
qint64 FindEventAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId);
// Makes a new event of the table's defaults and gives it its first values,
// the day and period and then the activity-location, in one save journalled
// as one entry ("Updated Event ...; Week: ...; Activity/Location: ..."),
// within one transaction. Its id, or 0 when any step failed (nothing is left
// behind then).
qint64 NewEventAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId);

// Sets the event's minimum, target and maximum campers back to its activity's,
// journalled ("Reset Min, Target, Max") with the row as it was. Seq moves on.
void ResetCamperLimits(qint64 eventId);
// The journal text of that reset.
const QString& ResetCamperLimitsText();

// ---- Deleting and duplicating --------------------------------------------------

// Deletes the event with everything that hangs on it (go-withs, requests,
// missing-person reports, bunk, staff and camper tickets, sign-up units,
// medication-preparation and attendance marks, cached quality); events that
// continue into it lose their link. Every row is journalled before it goes.
// A user restricted to a department is refused (OutsideDept, nothing deleted)
// for an event that holds staff of other departments, any bunk or any camper;
// the refusal is told to the user after the transaction has ended: by
// DeleteEvent when it ran on its own, by the caller (TellEventNotDeleted) when
// it ran inside the caller's transaction, which can still commit then.
// Done, NothingToDo (no such event), OutsideDept, Refused (no update right)
// or Failed (nothing deleted).
Outcome DeleteEvent(qint64 eventId);
// Deletes the events as DeleteEvent would delete each in the list's order, in
// one transaction: the same rows removed and the same journal rows written,
// the links of events that continue into them ended as each in turn would end
// them. All together in a few statements, however many there are; for a user
// restricted to a department each goes through DeleteEvent's steps, decided
// on its own. deleted counts the events removed. Done, NothingToDo (none
// of them exists), OutsideDept (some were kept under the restriction, the rest
// deleted), Refused or Failed (nothing deleted).
Outcome DeleteEventsTogether(const QList<qint64>& eventIds, qint64* deleted = nullptr);
// The stop message of a deletion refused under the department restriction.
// Never call it while a transaction is open.
void TellEventNotDeleted();
// Copies the event with its bunk, staff and camper tickets; the copy continues
// into nothing. Its id, or 0 when nothing was copied.
qint64 DuplicateEvent(qint64 eventId);
// Copies the events, each once in the list's order, as DuplicateEvent copies
// each in turn (the same rows, their keys in the same order, the same journal
// rows), in a few statements however many there are. copies receives the
// copies' ids in the sources' order. False, with nothing copied, without the
// right, when a source no longer exists, when the new keys of a statement
// were not consecutive, or after a failure.
bool DuplicateEvents(const QList<qint64>& eventIds, QList<qint64>& copies);
// Takes one unit off the units that may sign up for an event, journalled.
void RemoveSignupUnit(qint64 signupUnitId);

}  // namespace Events
