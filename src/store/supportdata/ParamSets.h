#pragma once
// The weight sets of the staff scheduling assistant (table param): a name and
// twelve weights, kept with the record-editor base.

#include "recordeditor/RecordEditor.h"

namespace ParamSets {

// The most characters of a set's name (the width of param.Name); the window's
// name field takes no more, and a save refuses a longer one.
inline constexpr int kNameMaxLength = 45;

// The twelve weight columns, in the order of the form and the change text.
const QStringList& WeightColumns();

// Name and the twelve weights. Every field is compared with the stored value
// as text, without regard to letter case, and journaled as typed ("05" where
// 5 is stored is listed); the weights are written as the number their text
// begins with (0 for none). A rename refills the list. Deleting asks "Really
// delete Scheduling Parameter <name>?"; no row uses a set.
const RecordEditor::RecordTable& Table();

// The form as the editor saves it: the name, then the weights' texts in the
// order of WeightColumns.
RecordEditor::Values FormValues(const QString& name, const QStringList& weights);

}  // namespace ParamSets
