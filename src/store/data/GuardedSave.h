#pragma once
// One save of a row that two users can edit at once, as one transaction: the
// row is read again, refused when it is gone or when another user
// saved it since the editor read it, journalled ("U", keeping the row as it
// was), written with Seq one higher by a statement that checks Seq once more,
// and followed by the caller's further writes. Either all of it is written or
// nothing: a refusal or a failure leaves no journal row and no child row.

#include "data/Records.h"
#include "data/SaveRefusal.h"

#include <QString>

#include <functional>

namespace Data {

class RowSet;

// What a save writes, decided from the row as it is stored now.
struct GuardedRowChange {
    QString Text;          // the journal's information text
    ColumnValues Values;   // the columns to write (Seq, UpdateBy, UpdateDate are set by the write)
    bool WriteRow = true;  // false: the row is neither journalled nor written (only the further writes run)
};

struct GuardedSave {
    qint64 ItemType = 0;
    QString Table;         // the program's own names, never input
    QString KeyColumn;
    qint64 Key = 0;
    qint64 Seq = 0;        // the row's Seq as the editor read it
    QString ChangedBy = QStringLiteral("Cannot save this record because it has been changed by ");
    QString Gone = QStringLiteral("Cannot save this record because it no longer exists");
    // Fills the change from the stored row (the current row of stored). False
    // ends the save unwritten (a failure it has reported, or a refusal it set).
    std::function<bool(const RowSet& stored, GuardedRowChange& change, SaveRefusal& refusal)> Build;
    // Runs first in the transaction, before the row is read again: locks the
    // rows that Within counts (FOR UPDATE, in key order), so that two saves
    // at once wait for each other instead of each counting what the other is
    // about to change. False ends the save unwritten (a failure it reported).
    std::function<bool()> LockFirst;
    // Further writes in the same transaction after the row (child rows with
    // their journal rows, parameters). False ends the save unwritten.
    std::function<bool(SaveRefusal& refusal)> Within;
};

enum class GuardedSaveResult {
    Saved,    // committed; the row's Seq is now Seq + 1 when the row was written
    Refused,  // refusal is set; nothing was written
    Failed,   // a database failure (reported); nothing was written
};

// Runs the save. Called outside any transaction, the transaction has ended when
// it returns, so the caller may show the refusal (refusal.Show()) at once.
GuardedSaveResult SaveGuarded(const GuardedSave& save, SaveRefusal& refusal);

}  // namespace Data
