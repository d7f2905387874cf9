#pragma once
// Saves of rows that two users can edit at once. Such rows carry Seq; a save
// writes only while the row's Seq is still the one its editor read, checked and
// written in one statement (UPDATE ... WHERE key=? AND Seq=?), so a save never
// lands on top of another user's change.

#include "data/Records.h"

#include <QString>

#include <functional>

namespace Data {

class RowSet;

enum class GuardedWrite {
    Written,           // the row took the values; its Seq is now seq + 1
    ChangedMeanwhile,  // another user saved the row first, or removed it: nothing written
    Failed,            // the statement failed; the failure has been reported
};

// Writes values into the row of table whose keyColumn is key, only while its
// Seq is still seq; Seq moves on by one and the row is stamped with the
// current user and the time. Table and column names are the program's own,
// never input. ChangedMeanwhile leaves a surrounding transaction usable: the
// caller rolls it back and tells the user once it has ended.
GuardedWrite UpdateIfUnchanged(const QString& table, const QString& keyColumn, qint64 key, qint64 seq,
                               const ColumnValues& values);

// The same for the edited current row of a row set read from one keyed table:
// its changed columns are written (Seq, UpdateBy and UpdateDate are set here).
// After Written the row holds the values as saved, Seq included.
GuardedWrite SaveRecordIfUnchanged(RowSet& rows, qint64 seq);

// The user who saved the row last (its UpdateBy), 0 when it is gone, for the
// message about another user's change.
qint64 RowUpdatedBy(const QString& table, const QString& keyColumn, qint64 key);

// Test seam: called right before every guarded write with the table and key,
// so that a test can change the row from a second connection in between the
// read and the write. An empty function removes it.
using GuardedWriteHook = std::function<void(const QString& table, qint64 key)>;
void SetBeforeGuardedWriteHook(GuardedWriteHook hook);
// Calls the hook, if any: a write checked otherwise than by
// UpdateIfUnchanged (a deletion guarded by Seq) calls it right before its
// statement.
void BeforeGuardedWrite(const QString& table, qint64 key);

}  // namespace Data
