#pragma once
// The store half of every list-and-form record editor (periods, sessions,
// sign-up descriptions, and later units, bunks, activities, event types ...).
// An editor describes its table once (RecordTable): the list query, one Field
// row per form field, the rights, and hooks for what is its own. The
// operations below then load, compare, journal, save and delete:
//
//   LoadList / LoadRecord      the list (key, name) and one row
//   ChangeText                 "Updated <stored name>; <label><value>; ..." (no trailing "; ")
//   Save                       checks (the table's own, then that the values fit
//                              their columns), then one transaction: re-read, Seq check, journal "U",
//                              UPDATE ... Seq=Seq+1 WHERE key=? AND Seq=?, child rows, further
//                              writes; refusals and warnings are told after it has ended
//   Add                        a new row with the table's defaults (no journal row)
//   Delete                     guards, the question, then one transaction: guards again, child
//                              removals, journal "D", DELETE ... WHERE key=?
//
// Every writing operation checks the rights itself. No message is shown while
// a transaction is open. The journal reports the change feed, so open windows
// hear of a save or deletion after its commit; Add reports the new row itself.
//
// The editor's state (EditorState) is plain data that the window keeps: which
// record is loaded, its Seq, and whether the form holds unsaved edits.

#include "data/Records.h"
#include "data/SaveRefusal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace Data {
class RowSet;
}

namespace RecordEditor {

// How a form value is compared with the stored column for the change text.
enum class Compare {
    Text,      // texts, without regard to letter case
    Digits,    // the typed text against the stored number's decimal digits ("07" differs from 7)
    Leading,   // the number the typed text begins with against the stored number (2.0 equals 2)
    Boolean,   // the form's true/false against the stored flag; shown as Field::TrueText/FalseText
    Key,       // whole numbers (a popup row, a person, a day); shown by the value's text
    Custom,    // Field::Differs decides
    Never,     // never compared: no fragment (the column is still written)
};

// When a field's column is written.
enum class Write {
    Always,
    WhenSet,   // only when the form's value is set (a popup with a row selected, a radio button on)
    Never,     // compared only; the column is left to a hook or to nobody
};

// One field of the form as the window reads it.
struct FieldValue {
    QVariant Value;   // what the column takes (and what Key, Boolean and Custom compare)
    QString Text;     // as the form shows it: compared for Text/Digits/Leading, and the fragment's value
    bool Set = true;  // false: nothing chosen (for Write::WhenSet)

    // A typed text, written as it is.
    static FieldValue OfText(const QString& text);
    // A typed number: written as the whole number the text begins with.
    static FieldValue OfNumber(const QString& text);
    // A typed decimal number: written as the number the text begins with.
    static FieldValue OfDecimal(const QString& text);
    // A key or code shown by its text (a popup row's caption, a date ...).
    static FieldValue OfKey(qint64 key, const QString& shown);
    static FieldValue OfBoolean(bool value);
    // Nothing chosen.
    static FieldValue Unset();
};

// The form's values by column.
using Values = std::vector<std::pair<QString, FieldValue>>;
const FieldValue* Find(const Values& values, const QString& column);

struct Field {
    QString Column;
    // The fragment's label ("Name: "); a function so that it can follow the
    // camp's words for bunks and units.
    std::function<QString()> Label;
    Compare Kind = Compare::Text;
    Write Writes = Write::Always;
    bool Refills = false;   // a change of it refills the list (name, order)
    // Compare::Custom: whether the form's value differs from the stored one.
    std::function<bool(const QVariant& stored, const FieldValue& form)> Differs = {};
    // Compare::Boolean: the words of the fragment.
    QString TrueText = QStringLiteral("Yes");
    QString FalseText = QStringLiteral("No");
    // When set and false, the column is neither compared nor written (the
    // stored value stays: a value the user may not see, such as a medical one).
    std::function<bool()> MayWrite = {};
    // Follows the shown value in the fragment ("%" for a percentage).
    QString Unit = {};
    // The field's name as the form shows it, for the messages about it; unset:
    // the label without its colon.
    QString Caption = {};
};

// The name a message gives the field: its caption, else its label without
// the trailing colon.
QString FieldCaption(const Field& field);

// A label that never changes.
std::function<QString()> Label(const QString& text);

// One row of the list: the hidden key and the text shown.
struct ListRow {
    qint64 Key = 0;
    QString Name;
    QStringList Extra;   // the texts of RecordTable::ListExtraColumns
};

// The editor's own state, kept by the window.
struct EditorState {
    qint64 Key = 0;         // the record in the form; 0 for none
    qint64 Seq = 0;         // its Seq as loaded (or as last saved from here)
    bool Loaded = false;    // a record is in the form
    bool Modified = false;  // the form holds edits not saved yet
    // The record's child rows (a list beside the fields) were edited and are
    // not saved yet. A save of child edits alone writes no row unless the
    // fields were edited too (Modified).
    bool ChildrenModified = false;
    // The session the record was loaded in (Data::SessionSerial); 0 for a
    // state not tied to one. Saves and deletions of a record whose session
    // has ended are refused.
    quint64 Session = 0;

    // An edit of the form: counts only while a record is loaded.
    void MarkModified() { Modified = Loaded; }
    void MarkChildrenModified() { ChildrenModified = Loaded; }
    // Nothing loaded (after opening, after a deletion).
    void Clear() { *this = EditorState(); }
};

// The row as loaded for the form.
struct LoadedRecord {
    qint64 Key = 0;
    qint64 Seq = 0;
    QString UpdatedBy;   // the updated-by stamp (UpdatedByText)
    std::vector<std::pair<QString, QVariant>> Columns;
    QVariant Column(const QString& name) const;
};

// A save or deletion refused before anything was written, with its message.
struct Refusal {
    QString Message;
    QString Explanation;
};

struct SaveContext;
struct DeleteGuard;

struct RecordTable {
    qint64 ItemType = 0;
    QString Table;        // "period"
    QString KeyColumn;    // "PeriodID"
    QString NameColumn = QStringLiteral("Name");
    QString ListSql;      // selects the key column and the name column, in the list's order
    QStringList ListExtraColumns = {};  // further columns of ListSql the list shows after the name
    std::vector<Field> Fields;  // in the order of the change text
    // What the change text names after "Updated " when it is more than the
    // name column ("First Last", "name (description)"); unset: the name column.
    std::function<QString(const Data::RowSet& stored)> ChangeHeading = {};

    // ---- rights: the right gating Save, Add and Delete (Data::UpdatePriv
    // when unset), and a rule per record (nullptr: none)
    std::function<bool()> Right = {};
    std::function<bool(qint64 key)> RecordRight = {};
    QString RightRefusal = QStringLiteral("You are not allowed to change this record.");

    // ---- save hooks
    // Checks before the transaction, on the form's values (weeks, names in
    // use ...). False refuses the save, after the check has told the user
    // why; nothing is written. Values their columns cannot hold are refused
    // after it (CheckFits), so it asks no question.
    std::function<bool(const EditorState& state, const Values& form)> Check = {};
    // Child rows, in the save's transaction after the row: true when they
    // changed (so a save with no field changed still writes them). False from
    // the writer ends the save unwritten.
    std::function<bool()> ChildrenChanged = {};
    bool ChildOnlyWritesRow = true;  // a change of child rows alone journals and writes the row too
    std::function<bool(SaveContext& context)> WriteChildren = {};
    // Further writes in the transaction (parameters, queues); false ends the
    // save unwritten.
    std::function<bool(SaveContext& context)> Within = {};
    // First in the save's transaction, before the row is read again: locks
    // the rows a rule of Within counts (Data::GuardedSave::LockFirst), with
    // the record's key. False ends the save unwritten.
    std::function<bool(qint64 key)> LockFirst = {};
    // As soon as the save's transaction has ended, however it ended, before
    // any refusal is told: gives back what the hooks took (a named lock), so
    // that no lock is held while a message waits.
    std::function<void()> Ended = {};
    // After the commit: caches, globals, warnings (messages may be shown).
    std::function<void(qint64 key)> AfterSave = {};

    // ---- add
    // After the new row is inserted (with the table's defaults), inside the
    // same transaction: columns it takes from the user (a restricted user's
    // department). False: a failure, and the new row is rolled back.
    std::function<bool(qint64 key)> Added = {};

    // ---- delete
    // The refusal of a deletion with no record loaded; unset: "Select a
    // record to delete first."
    std::function<QString()> SelectFirst = {};
    QString RecordWord;   // "Period": "Really delete Period <name>?"
    std::vector<DeleteGuard> Guards;
    // Questions before the transaction; may read first. False: not deleted,
    // nothing more asked. Unset: "Really delete <RecordWord> <name>?" with
    // "Delete" and "Cancel".
    std::function<bool(qint64 key, const QString& name)> Confirm = {};
    // Child removals, in the deletion's transaction before the row goes.
    std::function<bool(qint64 key)> RemoveChildren = {};
    std::function<void(qint64 key)> AfterDelete = {};
};

// A row that blocks a deletion: Sql (its "?" all bound to the key) finds the
// rows that use the record; the deletion is refused with Refusal, followed,
// when NamesColumn is set, by the names found joined with ", " and cut at
// NamesCut characters (0: not cut), CutMark following a cut list.
struct DeleteGuard {
    QString Sql;
    std::function<QString()> Refusal;
    QString NamesColumn = {};
    qsizetype NamesCut = 0;
    QString CutMark = {};
    // In place of NamesColumn: the names made from the rows found.
    std::function<QStringList(Data::RowSet& rows)> Names = {};
    // The names go to the refusal's explanation rather than after its message.
    bool NamesInExplanation = false;
};

// What a save's hooks work with inside its transaction.
struct SaveContext {
    const RecordTable& Table;
    qint64 Key = 0;
    const Values& Form;
    Data::SaveRefusal& Refusal;   // set it to refuse; nothing is written
};

// ---- reading

bool LoadList(const RecordTable& table, std::vector<ListRow>& rows);
// Loads one row. False when the query failed (reported); true with
// record.Key 0 when the row is gone.
bool LoadRecord(const RecordTable& table, qint64 key, LoadedRecord& record);

// ---- the change text

struct ChangeTextResult {
    QString Text;
    bool Refill = false;   // a field that refills the list differs
    bool Changed = false;  // some field differs
};
ChangeTextResult ChangeText(const RecordTable& table, const Data::RowSet& stored, const Values& form);
// The columns the save writes from the form, in field order.
Data::ColumnValues ColumnsToWrite(const RecordTable& table, const Values& form);

// ---- writing

bool MayChange(const RecordTable& table, qint64 key);

enum class Outcome {
    Done,       // saved, added or deleted
    Nothing,    // nothing to save (no edits); the question was answered "Cancel"
    Refused,    // told why; nothing written
    Failed,     // a database failure (reported); nothing written
};

struct SaveResult {
    Outcome Result = Outcome::Nothing;
    bool Refill = false;       // the list should be refilled
    QString UpdatedBy;         // the new updated-by stamp after a save
};
// Whether every value the save would write fits its column (data/ColumnFit.h):
// Done when all fit, Refused after telling the first that does not (by the
// field's caption), Failed after a reported failure. Save checks it after
// the table's Check and before its transaction; an editor whose checks ask
// a question calls it before the question.
Outcome CheckFits(const RecordTable& table, const Values& form);

// Saves the form into the record of state. A save that is done sets
// state.Seq one higher (when the row was written) and clears Modified and
// ChildrenModified; a refused or failed one keeps them and writes nothing. Refusals are shown here, after the transaction.
SaveResult Save(const RecordTable& table, EditorState& state, const Values& form);
// True (after telling the user that nothing was written) when the session
// `session` was loaded in has ended: a log-out or another database since.
// A session of 0 is not tied to one and never ends.
bool SessionEnded(quint64 session);

// Inserts a new record with the table's defaults, and the table's Added
// columns, in one transaction; its key, 0 after a failure (nothing left) or a
// refusal (told).
qint64 Add(const RecordTable& table);

// Takes back a record that Add made and that was never saved since (its Seq
// is still seq and nothing refers to it), as if the Add had not happened: no
// question, no journal entry, since Add wrote none. False when the record was
// kept (saved or used meanwhile, by anyone) or the statement failed.
bool WithdrawAdded(const RecordTable& table, qint64 key, qint64 seq);

// Deletes the record of state; name is the name as the form shows it (for
// the question and the journal). Done clears the state.
Outcome Delete(const RecordTable& table, EditorState& state, const QString& name);

}  // namespace RecordEditor
