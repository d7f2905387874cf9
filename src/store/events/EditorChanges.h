#pragma once
// An open event editor and the changes made to its event elsewhere: what it
// hears from the change feed (data/ChangeFeed.h) about the staff and camper
// tickets of its event, and reloading those rows without losing its own edits.
// Each editor listens for its own event, so several editors open at once each
// hear what concerns them.

#include "data/ChangeFeed.h"

#include <QtGlobal>

#include <functional>

namespace Events {

class EventEditorModel;

// Listens to the change feed for the editor: a change of the staff (camper)
// tickets of the editor's event (editor.EventID when the change is delivered,
// after its commit) made under any source but self waits until taken. Changes
// made under Data::ChangeSource(self) are the editor's own and are not heard.
class EditorChangeWatch {
public:
    // heard, when set, runs after a change was noted (the window takes it at once when it is active).
    EditorChangeWatch(const EventEditorModel& editor, const void* self, std::function<void()> heard = {});
    EditorChangeWatch(const EditorChangeWatch&) = delete;
    EditorChangeWatch& operator=(const EditorChangeWatch&) = delete;

    // True when a change of the staff (camper) tickets waits; it is then taken.
    bool TakeStaff();
    bool TakeCampers();
    bool StaffWaiting() const { return staff_; }
    bool CampersWaiting() const { return campers_; }
    // Forgets what waits (the editor has loaded its event afresh).
    void Forget();

private:
    void Heard(const Data::RecordChange& change);

    const EventEditorModel& editor_;
    const void* self_;
    std::function<void()> heard_;
    bool staff_ = false;
    bool campers_ = false;
    Data::ChangeSubscription subscription_;
};

// ---- reloading, keeping the edits ------------------------------------------------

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

}  // namespace Events
