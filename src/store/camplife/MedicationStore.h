#pragma once
// The medication records of one person (table medication): listing them,
// loading one into the form, saving, adding and deleting. The medication
// name, dose, PRN information and notes are stored enciphered under the key
// of the row's own person (People::BuildCipherKey of its StaffID): every
// operation builds that key from the row it reads, never from what a window
// holds. Every operation, reading included, needs the medical right and
// checks it itself.
//
// Saving goes through the record-editor base (RecordEditor::Save over
// Data::SaveGuarded: one transaction that re-reads the row, refuses another
// user's change by Seq, journals the row as it was and writes it). A text is
// never cut: a changed text whose stored form could outgrow its column is
// refused, naming the field, beside the other problems of the form. A text
// the user left as it was loaded goes back exactly as it is stored, so fresh
// filler never pushes a fitting name over, a name that does not decipher is
// never overwritten by the asterisks it shows as, and the hidden PRN
// information passes through unchanged.

#include "recordeditor/RecordEditor.h"

#include <QString>

#include <vector>

namespace MedicationStore {

// The table of the editor: the fields in the order of the change text
// ("Updated Medication; Medication name; End Date: 7/4/2026; Lunch: True"),
// the medical right, "Select a medication" for a deletion without a record.
const RecordEditor::RecordTable& Table();

// The columns of the form, as the window hands them to Save:
//   Medication, Dose, PRNInfo, Notes     FieldValue::OfText of the plain text
//   StartDate, EndDate                   FieldValue::OfText of the typed date
//   Breakfast, Lunch, Dinner, BedTime, PRN  FieldValue::OfBoolean
// LoadRecord gives the same columns (the texts deciphered, the dates as
// QDateTime) with the rest of the row.

// The person's rows in MedID order: the key, the name (deciphered padded) and
// the dose, the start and end date as "M/d/yyyy" and "*" when the notes are
// not empty. No rows for a person without any (the window shows its own
// placeholder). False when refused for want of the medical right (told) or
// after a failed query (reported).
bool LoadList(qint64 staffId, std::vector<RecordEditor::ListRow>& rows);

// One row with its four texts deciphered (a name that does not decipher shows
// as Data::kUndecipherable). False when refused (told) or after a failed
// query; true with record.Key 0 when the row is gone.
bool LoadRecord(qint64 medId, RecordEditor::LoadedRecord& record);

// Saves the form into the record of state: nothing without edits; refused
// (told) without the medical right, when the row is gone, when another user
// saved the row since it was loaded, or for the form's problems, all in one
// message ("Medication record cannot be saved:"): the limits of the texts
// (254, 20, 20, 255 characters), a changed text whose stored form could
// outgrow its column, an empty or unreadable date, equal days, an end before
// the start, no time ticked. Otherwise written with its journal row in one
// transaction. A save that is done asks for a refill.
RecordEditor::SaveResult Save(RecordEditor::EditorState& state, const RecordEditor::Values& form);

// A new row of the person with the table's defaults (no journal row); its
// key, 0 when refused (told), for no person, or after a failure.
qint64 Add(qint64 staffId);

// Deletes the record of state after asking "Really delete <shown>?": the row
// is read, journalled ("Medication Deleted", the stored row as it was) and
// deleted in one transaction. "Select a medication" with no record.
RecordEditor::Outcome Delete(RecordEditor::EditorState& state, const QString& shown);

// The person's first (StartDate) or last (EndDate) day as "M/d/yyyy"; empty
// when the person is not found or the date is not valid (or the query failed,
// reported).
QString PersonDay(qint64 staffId, bool lastDay);

}  // namespace MedicationStore
