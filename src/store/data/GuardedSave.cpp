/*
 * Runs one guarded save inside a transaction: optional locks, a fresh read of the row, the Seq
 * check, the caller's Build, journal and update, then the caller's Within and the commit. Each
 * step can end the save early, and only the path that reaches the end commits. Refusals are handed
 * back in the caller's object and not shown here.
 */
#include "data/GuardedSave.h"

#include "data/Connection.h"
#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "data/SQL.h"

namespace Data {

GuardedSaveResult SaveGuarded(const GuardedSave& save, SaveRefusal& refusal)
{
    Transaction transaction;
    if (transaction.Failed()) return GuardedSaveResult::Failed;
    // A callback returns plain false for both outcomes; whether it set the refusal tells them
    // apart.
    const auto refused = [&refusal] {
        return refusal.IsSet() ? GuardedSaveResult::Refused : GuardedSaveResult::Failed;
    };

    if (save.LockFirst && !save.LockFirst()) return GuardedSaveResult::Failed;
    RowSet stored;
    if (!SQLSelect(stored,
                   QStringLiteral("SELECT * FROM ") + BackQuoted(save.Table) + QStringLiteral(" WHERE ") +
                       BackQuoted(save.KeyColumn) + QStringLiteral("=?"),
                   {Id(save.Key)}))
        return GuardedSaveResult::Failed;
    if (stored.AfterLastRow()) {
        transaction.NothingToDo();
        refusal.Set(save.Gone);
        return GuardedSaveResult::Refused;
    }
    // With Seq 4 read by the editor and 5 stored now, the save ends here, before Build runs.
    if (stored.Column(QStringLiteral("Seq")).IntegerValue() != save.Seq) {
        transaction.NothingToDo();
        refusal.SetChangedRow(save.Table, save.KeyColumn, save.Key, save.ChangedBy, save.Gone);
        return GuardedSaveResult::Refused;
    }

    GuardedRowChange change;
    if (save.Build && !save.Build(stored, change, refusal)) return refused();
    stored.Close();
    if (change.WriteRow) {
        // Journalled before the update, while the table still has the old values. Its failure is
        // read from the transaction.
        WriteLog(1, save.ItemType, QStringLiteral("U"), save.Key, change.Text);
        if (transaction.Failed()) return GuardedSaveResult::Failed;
        // Another user can still save between the read above and this statement.
        switch (UpdateIfUnchanged(save.Table, save.KeyColumn, save.Key, save.Seq, change.Values)) {
        case GuardedWrite::Written: break;
        case GuardedWrite::ChangedMeanwhile:
            refusal.SetChangedRow(save.Table, save.KeyColumn, save.Key, save.ChangedBy, save.Gone);
            return GuardedSaveResult::Refused;
        case GuardedWrite::Failed: return GuardedSaveResult::Failed;
        }
    }
    if (save.Within && !save.Within(refusal)) return refused();
    if (transaction.Failed() || !transaction.Commit()) return GuardedSaveResult::Failed;
    return GuardedSaveResult::Saved;
}

}  // namespace Data
