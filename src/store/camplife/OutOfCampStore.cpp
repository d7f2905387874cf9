/*
 * Lists the people still out of camp, loads one of their records for editing, and writes the edit
 * back with a journal entry. LoadOutRecord hands out the row's Seq, which has to come back
 * unchanged in the edit, because Save passes it on to detect another user's save in between. Save
 * checks the login and the notes' fit first, then leaves the rest to Data::SaveGuarded, whose
 * callback decides on the check-in and has ChangeText word the journal entry. Nothing is kept
 * between calls.
 */
#include "camplife/OutOfCampStore.h"

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/GuardedSave.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/SQL.h"
#include "model/People.h"

namespace OutOfCampStore {

namespace {

const QString kOutOfCampTable = QStringLiteral("outofcamp");
const QString kOutOfCampKey = QStringLiteral("ID");

}  // namespace

bool LoadOutList(std::vector<OutRow>& rows)
{
    rows.clear();
    Data::RowSet found;
    // InByUserID 0 marks the open rows. InCamp plays no part here: a row saved with InCamp set but
    // without a check-in stays on the list.
    if (!Data::SQLSelect(found,
                         QStringLiteral("SELECT outofcamp.ID, outofcamp.StaffID, staffnames2.DisplayName, OutDate "
                                        "FROM outofcamp INNER JOIN staffnames2 ON outofcamp.StaffID=staffnames2.StaffID "
                                        "WHERE InByUserID=? ORDER BY staffnames2.DisplayName"),
                         {Data::Id(0)}))
        return false;
    for (; !found.AfterLastRow(); found.MoveNext())
        rows.push_back({found.Column(QStringLiteral("ID")).IntegerValue(),
                        found.Column(QStringLiteral("StaffID")).IntegerValue(),
                        found.Column(QStringLiteral("DisplayName")).StringValue(),
                        found.Column(QStringLiteral("OutDate")).DateTimeValue()});
    return true;
}

bool LoadOutRecord(qint64 id, OutRecord& record)
{
    // Reset first, so neither a failed query nor a missing row leaves values of the record loaded
    // before.
    record = OutRecord();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM outofcamp WHERE ID=?"), {Data::Id(id)})) return false;
    if (rows.AfterLastRow()) return true;
    record.Id = id;
    record.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
    record.StaffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    record.OutDate = rows.Column(QStringLiteral("OutDate")).DateTimeValue();
    record.OutByUserId = rows.Column(QStringLiteral("OutByUserID")).IntegerValue();
    record.Notes = rows.Column(QStringLiteral("Notes")).StringValue();
    record.InCamp = rows.Column(QStringLiteral("InCamp")).BooleanValue();
    record.InDate = rows.Column(QStringLiteral("InDate")).DateTimeValue();
    record.InByUserId = rows.Column(QStringLiteral("InByUserID")).IntegerValue();
    record.UpdatedBy = UpdatedByText(rows.Column(QStringLiteral("UpdateBy")).IntegerValue(),
                                     rows.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    return true;
}

QString ChangeText(const QString& personName, bool storedInCamp, const QString& storedNotes, const OutEdit& edit,
                   const QDateTime& now)
{
    // An edit that ticks InCamp and changes the notes gives "Updated Out of Camp record for Ann
    // Lee; InCamp: True; Notes". With nothing changed, only the first part remains.
    QStringList parts{QStringLiteral("Updated Out of Camp record for ") + personName};
    if (edit.InCamp != storedInCamp)
        parts << QStringLiteral("InCamp: ") + (edit.InCamp ? QStringLiteral("True") : QStringLiteral("False"));
    // Governs the journal text alone: Save writes the notes whatever this finds, so a change of
    // letter case is stored without being named.
    if (edit.Notes.compare(storedNotes, Qt::CaseInsensitive) != 0) parts << QStringLiteral("Notes");
    if (edit.CheckIn) {
        parts << QStringLiteral("In Date/Time: ") + DateTimeText(now);
        parts << QStringLiteral("Checked in by: ") + UserFullName(Data::CurrentUserID);
    }
    return parts.join(QStringLiteral("; "));
}

SaveResult Save(const OutEdit& edit)
{
    Data::SaveRefusal refusal;
    if (Data::CurrentUserID <= 0) {
        refusal.Set(QStringLiteral("You must be logged in to save this record."));
        refusal.Show();
        return SaveResult::Refused;
    }
    // Told before the transaction, naming the field, not the column.
    switch (Data::CheckValuesFit(kOutOfCampTable, {{QStringLiteral("Notes"), edit.Notes, QStringLiteral("Notes")}})) {
    case Data::FitResult::Fits: break;
    case Data::FitResult::Refused: return SaveResult::Unfit;
    case Data::FitResult::Failed: return SaveResult::Failed;
    }
    // Read before the transaction: the person's name for the journal text.
    const QString personName = People::PersonName(edit.StaffId, false, false);

    Data::GuardedSave save;
    save.ItemType = ItemType::OutOfCamp;
    save.Table = kOutOfCampTable;
    save.KeyColumn = kOutOfCampKey;
    save.Key = edit.Id;
    save.Seq = edit.Seq;
    // The captures are references to locals of Save, so the callback must not outlive this call.
    save.Build = [&](const Data::RowSet& stored, Data::GuardedRowChange& change, Data::SaveRefusal& refused) {
        // One moment for both the journal text and InDate, so the two agree.
        const QDateTime now = QDateTime::currentDateTime();
        // Tested against the reread row, not the edit, so a check-in made since loading is seen.
        // Returning false gives up the save with the refusal text set here.
        if (edit.CheckIn && stored.Column(QStringLiteral("InByUserID")).IntegerValue() != 0) {
            refused.Set(QStringLiteral("This person has already been checked in."));
            return false;
        }
        change.Text = ChangeText(personName, stored.Column(QStringLiteral("InCamp")).BooleanValue(),
                                 stored.Column(QStringLiteral("Notes")).StringValue(), edit, now);
        // StaffID is written along with the rest, so the edit must carry the record's own person
        // or the row moves to another one.
        change.Values = {{QStringLiteral("StaffID"), Data::Id(edit.StaffId)},
                         {QStringLiteral("InCamp"), Data::Id(edit.InCamp ? 1 : 0)},
                         {QStringLiteral("Notes"), edit.Notes}};
        if (edit.CheckIn) {
            change.Values.emplace_back(QStringLiteral("InDate"), now);
            change.Values.emplace_back(QStringLiteral("InByUserID"), Data::Id(Data::CurrentUserID));
        }
        return true;
    };
    const Data::GuardedSaveResult result = Data::SaveGuarded(save, refusal);
    switch (result) {
    case Data::GuardedSaveResult::Saved: return SaveResult::Saved;
    case Data::GuardedSaveResult::Refused: refusal.Show(); return SaveResult::Refused;
    case Data::GuardedSaveResult::Failed: break;
    }
    return SaveResult::Failed;
}

}  // namespace OutOfCampStore
