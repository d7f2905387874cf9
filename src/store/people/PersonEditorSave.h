#pragma once
// Saving a person from the person editor: the person's fields as a table of
// the record-editor base (label, column, how each compares and is written),
// the checks before anything is written, and the save itself. The save asks
// its question first, then writes in one transaction the row (Seq-guarded,
// with its journal entry), every changed skill with its own journal entry and
// the event-quality cache clear; refusals and failures write nothing and
// leave the form, its skills in memory and its Seq as they were.

#include "recordeditor/RecordEditor.h"

namespace People {

class PersonEditorModel;

// The person table: staff, its 37 written fields in the order of the change text.
const RecordEditor::RecordTable& PersonTable();

// The form's values by column, as the table compares and writes them.
RecordEditor::Values PersonValues(const PersonEditorModel& model);

// The checks before a save, in their order, each telling the user why it
// refuses; the values must fit their columns before the percentages ask.
// True when the save may go on.
bool CheckPerson(const PersonEditorModel& model);

// SaveRecord: true when there was nothing to save or the person was saved.
bool SavePerson(PersonEditorModel& model);

}  // namespace People
