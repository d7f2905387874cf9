#pragma once
// Notices that another window changed the staff or camper tickets of an event
// in the database (the staff finder, the per-event camper scheduler). Each
// notice names its event, so an open editor reloads a pane only for its own
// event, and several editors open at once each get the notice meant for them.
//
// The module flags Data::StktChanged and Data::CtktChanged are set too, for
// code that only knows the flags. A flag set without any event noted (an older
// caller) still reaches the next editor that asks, as it always did.

#include <QtGlobal>

namespace Events {

// The staff tickets of the event were changed outside its editor.
void NoteStaffChanged(qint64 eventId);
// The camper tickets of the event were changed outside its editor.
void NoteCampersChanged(qint64 eventId);

// For an editor of the event: true when a staff (camper) notice is waiting for
// it, which is then cleared. The module flag is cleared once no notice is left.
bool TakeStaffNotice(qint64 eventId);
bool TakeCamperNotice(qint64 eventId);

// Whether a notice is waiting for the event, without taking it.
bool StaffNoticeWaiting(qint64 eventId);
bool CamperNoticeWaiting(qint64 eventId);

// ---- an editor taking a notice ----------------------------------------------------

class EventEditorModel;

struct ReloadOutcome {
    bool Loaded = false;  // false: the query failed (reported) and the rows are as they were
    qint64 Kept = 0;      // unsaved row edits of the editor carried into the reloaded rows
    qint64 Lost = 0;      // unsaved edits of tickets that are gone from the database meanwhile
};

// Reloads the editor's staff (camper) rows from the database and carries the
// rows this editor had changed and not yet saved into them: a removal stays a
// removal, a person added here stays added (taking the stored ticket's row when
// another window added the same person), and a changed level and flag (choice,
// hidden and no-show) are written again into the stored ticket's row. Edits of
// a ticket deleted meanwhile can not be kept; they are counted as lost. The
// pane's mark is ticked when an edit was kept. Edits still in the pane's
// controls (StktModified, CtktModified) are the window's to settle first.
ReloadOutcome ReloadStaffKeepingEdits(EventEditorModel& editor);
ReloadOutcome ReloadCampersKeepingEdits(EventEditorModel& editor);

// Forgets every notice and clears both flags (start of a test, a new login).
void ResetEditorNotices();

}  // namespace Events
