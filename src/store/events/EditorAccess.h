#pragma once
// Whether the user may change an event in the event editor. One rule, used by
// the loading (which enables the commands), by the window when it becomes
// active again, by the commands' handlers and by every save: the user holds
// the update right (the administrator right alone does not do), and either has
// no department restriction or the event's activity belongs to the user's
// department.

#include <QtGlobal>

namespace Events {

// The rule for an event whose activity is of department eventDeptId (0 when
// the event has no activity or the activity no department).
bool EditorMayChange(qint64 eventDeptId);

// Only the department half of the rule: the event is closed to the user.
bool ClosedByDepartment(qint64 eventDeptId);

// The department of the event's activity; 0 when it has none; -1 when the
// event does not exist or the query failed (reported).
qint64 EventDepartment(qint64 eventId);

// The rule for a stored event; False for an event that is gone.
bool EditorMayChangeEvent(qint64 eventId);

class EventEditorModel;

// The rule for the editor's own commands that change its event (the staff
// pane's additions and removals, scanning and importing campers, the group
// commands), on the event as the editor loaded it (ClosedByDept). The window
// enables those commands by it and their handlers check it; the writes check
// the rule again on the stored event.
bool EditorMayEdit(const EventEditorModel& editor);

// Tells the user why EditorMayEdit refused: the event belongs to another
// department, or the user lacks the update right.
void SayEditorMayNotEdit(const EventEditorModel& editor);

}  // namespace Events
