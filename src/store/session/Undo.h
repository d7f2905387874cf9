#pragma once
// The undo of chosen journal entries in two steps, so that no later change is
// lost without a question: a check outside any transaction finds, entry by
// entry, whether the row still holds what the entry wrote (the caller asks
// over a later change), and the write inside the caller's transaction locks
// the entries and their rows, checks again and puts the old values back.
//
// What an entry wrote is the next state of its row that carries the Seq the
// entry left (its image's Seq one on, as every write moves it): the next
// journal entry's image, or the row as it is when no later entry exists. A
// next state with a higher Seq means a change that no journal entry shows came
// first (a barcode drawn, say): the entry's own change cannot be told from it,
// so the user is asked as over a later change. A Seq that went back, or a
// deletion since that was not undone, means another record holds the key now:
// the entry is told as gone. Only the columns the entry changed are compared,
// and only those are written back (with the image's UpdateBy and UpdateDate),
// so a later change of other columns stays.
//
// An update entry whose image is the record as an Add made it (Seq 0, every
// column at its default) gave the new record its first values. Its undo is
// refused, and told: it would leave an empty record behind (an event of no
// activity on no day), and insertions leave no journal entry that could
// remove the record; the user deletes the record instead.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <stdexcept>
#include <vector>

class ProgressRun;

// An entry that cannot be undone as it stands: its record image is not a JSON
// object, names a column that its table does not have, or belongs to no
// known item type. Nothing was changed; the entry stays undoable.
class UndoError : public std::runtime_error {
public:
    explicit UndoError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

// Puts the record of a journal entry of kind 105 or 106 back (the old values
// of the columns it changed over the row, or the deleted row under its old
// key) and marks the entry as undone by the current user, in one transaction
// (the two steps of namespace Undo below). Seq moves forward (an updated row: its present
// Seq + 1; a re-inserted row: the Seq of its image + 1), so that a save from
// an editor that read the row earlier finds another Seq and is refused.
// Where a later change wrote other values into a column the entry changed,
// the user is asked first whether to overwrite it (inside a caller's
// transaction nobody is asked and the entry is left); an update whose row is
// gone is told and left.
// True: the entry was undone, or there was nothing to undo (no such entry, a
// login or bulk entry, an entry already undone). False: the entry was left
// not undone (the user declined, or has been told why) or could not be read
// or saved (reported); nothing changed.
// Throws UndoError for an image it refuses and Data::DatabaseError when the
// server refuses the restoring statement; nothing is changed then either.
bool UndoLogEntry(qint64 logId);

namespace Undo {

enum class Finding {
    Clear,         // the row holds what the entry wrote, or the entry is a deletion
    ChangedSince,  // a later change wrote other values into a column the entry changed
    Gone,          // the entry is an update and its row no longer exists (or now holds another record)
    FirstValues,   // the entry is the update that gave a new record its first values: refused
    NothingToDo,   // no such entry, a login or bulk entry, or undone already
};

struct Check {
    qint64 LogID = 0;
    Finding Is = Finding::NothingToDo;
    QString Record;     // the record as the user knows it ("Area 5")
    QString Change;     // the entry's first item ("Updated Lake")
    QString ChangedBy;  // ChangedSince: the full name of who changed it later
    bool Unlogged = false;  // ChangedSince: by a change no journal entry shows (ChangedBy empty)
    QString Present;    // ChangedSince: the compared columns as the row holds them
    bool Agreed = false;  // the undo of this entry goes ahead
};

// Asked once for each entry that has something to undo, newest first; true
// lets its undo go ahead. Never called while a transaction of the undo is open.
using Decide = std::function<bool(const Check&)>;

// Checks the entries newest LogID first (repeats dropped); an older entry is
// checked against the rows as the undos agreed before it leave them. Fills
// checks in that order, Agreed from decide (never asked for NothingToDo).
// False after a failed query (reported). Throws UndoError for an entry it
// cannot undo as it stands (its image, kind or item type).
bool CheckEntries(const std::vector<qint64>& logIds, const Decide& decide, std::vector<Check>& checks);

enum class WriteResult {
    Written,    // the agreed entries are undone and marked (or had nothing left to do)
    Differs,    // a row no longer holds what the check found: nothing written, check anew
    Failed,     // a query failed (reported); the caller rolls back
    Cancelled,  // the user stopped it at a progress report; the caller rolls back
};

// Inside the caller's transaction: locks the agreed entries and their rows,
// checks them again and writes their old values back and marks them undone,
// in statements whose count does not grow with each entry. An entry agreed
// over a later change goes ahead only while the row still holds the values
// the question showed. progress (may be null) hears of each step.
// Throws UndoError and Data::DatabaseError (the server refused a restore).
WriteResult WriteEntries(const std::vector<Check>& checks, ProgressRun* progress);

// The usual decision: a Clear entry goes ahead; a Gone or FirstValues one is noted; over a
// later change the user is asked (Overwrite, with skip also Skip, and
// Cancel) when ask is set, else it is noted. notes gets one line for each
// entry left not undone; a Cancel sets cancelled and leaves every later entry.
Decide AskOverLaterChanges(bool ask, bool skip, QStringList& notes, bool& cancelled);

// The question over a later change, and the notes of entries left not undone.
QString ChangedSinceQuestion(const Check& check);
QString GoneNote(const Check& check);
QString FirstValuesNote(const Check& check);
QString SkippedNote(const Check& check);

}  // namespace Undo
