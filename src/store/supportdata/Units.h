#pragma once
// The units that group bunks (table unit): their record-editor table with the
// leader, assistant leader, default staff member and display order, and the
// deletion that takes the unit's sign-up units with it.

#include "recordeditor/RecordEditor.h"

namespace Units {

// Name, the three people (shown by name; 0 for nobody) and Display Order.
// Save checks the display order (0 to 99) again, since Enter presses OK
// without leaving the field. A rename or a new order refills the list.
//
// Delete is refused while bunks or people belong to the unit; it asks "Really
// delete <unit> <name>?" and, when events let the unit sign up, whether to
// remove it from them; then, in the deletion's transaction, journals every
// sign-up unit as Events::RemoveSignupUnit does and removes them all before
// the unit's own journal row and removal.
const RecordEditor::RecordTable& Table();

// The form as the editor saves it; the people as keys with their shown names.
RecordEditor::Values FormValues(const QString& name, qint64 leaderId, const QString& leaderName, qint64 asstId,
                                const QString& asstName, qint64 defaultId, const QString& defaultName,
                                const QString& displayOrder);

// True when the display order is a whole number from 0 to 99 (an empty text
// reads as 0); otherwise the user has been told.
bool CheckDisplayOrder(const QString& text);

// Journals and removes every sign-up unit of the unit: one query for the rows,
// one for their events' descriptions, the journal rows in a few statements,
// one DELETE. Run it inside the deletion's transaction, while the unit row
// still exists (its name is in the journal texts). False after a failure
// (reported).
bool RemoveSignupUnits(qint64 unitId);

}  // namespace Units
