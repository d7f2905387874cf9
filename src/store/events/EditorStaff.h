#pragma once
// The bunk and staff panes of the event editor, apart from the window: what
// each button does to the editor's ticket rows, what the lists and their
// captions show, and the questions asked on the way. The window reads its
// controls into the arguments, calls these and redraws.
//
// Nothing here writes a ticket: the rows change in memory and the event's save
// stores them. Only the missing and extra reports go to the database at once.

#include "events/EventEditorModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Events {

// ---- bunk pane --------------------------------------------------------------------

// Appends a row for each bunk, in the order given, that the event does not hold
// yet (a row marked for removal counts as held); ids of 0 or less are passed
// over. BtktIndex becomes the last row appended, -1 when the last bunk given
// appended nothing. Ticks the bunk mark when a row was appended. The number of
// rows appended.
qint64 AddEditorBunks(EventEditorModel& editor, const QList<qint64>& bunkIds);

// Marks the rows for removal and ticks the bunk mark. With no row given it says
// "Select a <bunk>" and changes nothing (false).
bool RemoveEditorBunks(EventEditorModel& editor, const QList<qint64>& rows);

// The text of each bunk row (the name, " (Delete)" after a marked one) and the
// number of rows not marked.
QStringList BunkListTexts(const EventEditorModel& editor, qint64* count = nullptr);
// "<n> <bunk word>", the plural word for any count but 1.
QString BunkCaption(qint64 count);

// ---- staff pane: lists ------------------------------------------------------------

// The list text of a staff row: name, type mark, level mark, skill (for staff
// types below 10) and " (Delete)" for a marked row.
QString StaffRowText(const StktRecord& row);
// "<n> Staff", then the senior and junior trainees when there are any; rows
// marked for removal are not counted, campers on staff tickets never.
QString StaffCaption(const EventEditorModel& editor);

// ---- staff pane: edits --------------------------------------------------------------

// What the pane's edit controls hold.
struct StaffPaneChoice {
    qint64 Level = 0;          // the selected level button 1..3; 0 when none is
    bool Flagged = false;      // the flag box
    bool FlagTouched = false;  // the user changed the flag box since the pane showed its row(s)
};

// Writes the choice into the rows (the Update button, and the save of a pending
// edit), passing over rows outside the user's departments. Only what the user
// chose changes: the level when a level button is selected, the flag when the
// box was touched; a row that would not change is left alone (not marked, not
// stamped). Ticks the staff mark when a row was written. StktIndex becomes the
// last row written. The last row written; -1 when none.
qint64 UpdateEditorStaff(EventEditorModel& editor, const QList<qint64>& rows, const StaffPaneChoice& choice);

// The pending edit of the pane (StktModified) when the list's selection moves:
// for the row at StktIndex, unless it is not in use or outside the user's
// departments, asks "Do you want to save changes to <name>?" (Save / Cancel).
// Clears StktModified in any case.
enum class PendingStaffEdit {
    None,     // nothing was pending
    Saved,    // the user chose Save: written into the row at StktIndex
    Dropped,  // dropped, with or without the question
};
PendingStaffEdit SettleStaffEdit(EventEditorModel& editor, const StaffPaneChoice& choice);

struct StaffAddResult {
    qint64 Appended = 0;  // rows appended
    qint64 Declined = 0;  // ineligible people the user did not add
    qint64 Refused = 0;   // people outside the user's departments, or every one when the editor may not edit
};

// Adds the picked people in order. A person who already has a row is passed
// over. Under a department restriction a person of none of the user's
// departments is refused with a message (the save could not store the
// ticket). A person who fails Events::CanScheduleStaff is named with the
// reasons and added only on "Add Staff". A new row takes the choice's level
// (1 when none) and flag. StktIndex becomes the row appended for the last
// person, -1 when that person appended nothing. The staff mark is ticked,
// StktModified cleared. When the editor may not edit the event (EditorMayEdit:
// another department's event, or no update right) everyone is refused with one
// message and nothing changes.
StaffAddResult AddEditorStaff(EventEditorModel& editor, const QList<qint64>& staffIds, const StaffPaneChoice& choice);

// Marks the rows for removal with the current user and time, passing over rows
// outside the user's departments; ticks the staff mark when a row was marked.
// Nothing (with the message) when EditorMayEdit refuses. The number of rows marked.
qint64 RemoveEditorStaff(EventEditorModel& editor, const QList<qint64>& rows);

// Brings the rows back to their stored state (a row added in the editor is
// marked for removal instead). Clears StktModified. False after a failed query
// (reported); the rows are then as they were.
bool RestoreEditorStaff(EventEditorModel& editor, const QList<qint64>& rows);

// ---- reports ----------------------------------------------------------------------

// After "Report selected staff as missing?" (Yes / No): a missing report for
// each row's person. The number of reports stored; -1 when the user said no.
qint64 ReportMissingStaff(const EventEditorModel& editor, const QList<qint64>& rows);
// An extra report for each person (no ticket needed). The number stored.
qint64 ReportExtraStaff(qint64 eventId, const QList<qint64>& staffIds);
// Opens the missing-persons window, or says that it is not available yet.
void ShowMissingPersonsWindow();

}  // namespace Events
