#pragma once
// Reading an event into the editor's model: every database read the editor
// makes when it loads or reloads an event, without a window. The window then
// fills its controls from the model (frmEvent::UpdateForm).
//
// The load is all or nothing: the model is changed only when every read went
// through. After a failed query (already shown to the user by the SQL
// routines) or for an event that no longer exists, the model keeps what it
// held before.

#include "events/EventEditorModel.h"

#include <QString>
#include <QtGlobal>

namespace Events {

enum class EditorLoadResult {
    Loaded,        // the model holds the event as stored
    EventMissing,  // no such event (or it lost its quality row meanwhile)
    QueryFailed,   // a read failed; its message has been shown
};

enum class EditorLoadParts {
    Everything,     // the event, its bunk tickets and its staff and camper tickets
    EventAndBunks,  // the staff and camper rows are left to the panes (the window reloads them itself)
};

// Loads the event model.EventID into the model: the stored fields into the O_
// values and into Shown (the selectors' choices), DayOfCamp, ChainEventID (the
// stored continuation, else the event of the next period it could continue
// into), GroupID, the activity's default camper numbers, Seq, the quality, the
// attendance line, the preparation warnings, the tickets and the loading
// outputs of the model. Clears every change mark except the gender mark, and
// the sign-up description's mark (SignupDescTouched).
// Does not touch Freeze, ActID, the group lock or the sign-up unit rows.
//
// Under a department restriction that closes the event to the user
// (ClosedByDept), the attendance line and the warnings are left empty.
// The warning texts are read from the database parameters MedPrepWarning and
// MealPrepWarning the first time they are needed and kept for the rest of the
// run (Data::MedPrepWarning, Data::MealPrepWarning).
EditorLoadResult LoadEditedEvent(EventEditorModel& model, EditorLoadParts parts = EditorLoadParts::Everything);

// The text of the warning label for the preparation marks of an event.
QString PreparedWarningLabel(bool medications, bool meals);

}  // namespace Events
