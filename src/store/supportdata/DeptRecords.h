#pragma once
// The departments (table dept): name, description, head and assistant head,
// the event roster spacing and the two roster options, as the department
// editor loads, compares, saves and deletes them.

#include "recordeditor/RecordEditor.h"

namespace DeptRecords {

// The list shows "<name> - <description>" by name; the change text begins
// "Updated <name> (<description>)" and shows the options as True/False; a
// save checks the roster spacing again; a department that activities, people
// or user accounts use cannot be deleted (the refusal names them).
const RecordEditor::RecordTable& Table();

// True when the spacing text is a whole number from 0 to 5 (a text that is
// no number reads as 0); otherwise the user has been told.
bool CheckSpacing(const QString& text);

// "<name> (<description>)": the department as the delete question and its
// journal entry name it.
QString ShownName(const QString& name, const QString& description);

}  // namespace DeptRecords
