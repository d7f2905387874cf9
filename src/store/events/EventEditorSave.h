#pragma once
// Saving the event editor's work, apart from its window: the event row, the
// bunk, staff and camper tickets, the sign-up units, their journal entries and
// the group's lock, all in one transaction.
//
// The save is partial: of the event's own elements only those whose change
// mark is set are compared with the row as stored at the time of saving, and
// only those that differ are written, each with its phrase in the change text
// "Updated Event <description>; Week: 3; Period: Lunch". The sign-up
// description (SignupDescTouched) and the camper gender (the gender mark) have
// their marks too; the sign-up units are always written. The tickets of a pane
// are written only while the pane's mark is set.
//
// Two users: the event row is written only over the Seq the editor loaded
// (model.Seq). The save compares it as soon as it has read the row again, so
// a stale editor does no work, and the write itself checks it once more in the
// same statement (UPDATE ... WHERE EventID=? AND Seq=?, Seq moving on by one).
// A save over another user's change is refused with "Cannot save this event
// because it has been changed by " and that user's full name.
//
// Nothing is half-written: when any step fails or is refused (another user's
// change, the access rule, the group lock), the whole save is rolled back,
// journal entries included, and only then is the user told (no message waits
// while the transaction is open); the model is exactly as it was before the
// save, so the editor keeps every edit and a later save starts over. After a
// save that went through, the rows written carry their new keys in the model
// (tickets through TicketRows::Saved, sign-up units in SignupUnitID), Seq is
// the row's new Seq and O_Locked the lock as stored, so saving again writes
// nothing twice.
//
// Tickets and sign-up units are written by the event operations where they
// exist (removals, a new camper with its overlay and continuation rules) and
// here otherwise, each journalled before its row is written. A changed ticket
// that another user removed meanwhile is stored again as the editor has it.
// A ticket whose bunk or person another user deleted meanwhile is left out
// (its row dropped from the pane), the rest saved, and that is told after the
// commit.

#include <QString>
#include <QtGlobal>

namespace Events {

class EventEditorModel;

// Saves the edited event model.EventID from the model: asks to confirm the
// preparation warning (WarningMsg), checks the custom description, the
// required selections and that the typed values fit the event's columns
// (these before any transaction, each told by the field's name), then in one transaction
// reads the event again, compares its Seq, checks the access rule on the stored
// event (and on the activity it is given), and writes. True when everything was
// saved. False when the user did not confirm, a check refused the input,
// another user had changed the event, or a step failed; the user has been told
// why, and that nothing was saved, after the transaction ended.
bool SaveEditedEvent(EventEditorModel& model);

}  // namespace Events
