#pragma once
// The sign-up units of the edited event, apart from the window: the rows of
// table signupunit as the editor's list holds them (EventEditorModel::
// SignupUnits). The list is loaded with the event, changed only in memory and
// written by the event's save (events/EventEditorSave.h).

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Events {

class EventEditorModel;

// Reads the event's sign-up units whose unit exists, in the units' display
// order, into model.SignupUnits (replacing what it held). False after a failed
// query (reported); the rows are then empty.
bool LoadSignupUnits(EventEditorModel& model);

// Appends a row for a unit the list does not hold yet (rows marked for removal
// do not count): key 0, the unit's name as its text. The new row's index; -1
// for unit 0 or a unit listed already.
qint64 AddSignupUnitRow(EventEditorModel& model, qint64 unitId, const QString& name);

// Marks the rows for removal: UnitID -1 and " (Remove)" added to the text
// (once more for a row marked already). Indexes not in use are passed over.
// The number of rows marked.
qint64 MarkSignupUnitsForRemoval(EventEditorModel& model, const QList<qint64>& indexes);

}  // namespace Events
