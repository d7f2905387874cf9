// The campers qualified for one activity: the list the qualifications window
// shows and the one transaction that writes its edits back.

#include "people/CamperQualifications.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/PeopleInternal.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace People {

namespace {

using Data::Id;

// The list's columns of a camper, as the load and the candidate check read them.
const QString kQualifiedCamperColumns = QStringLiteral(
    "SELECT staff.StaffID, FirstName, LastName, UseNickname, Nickname, bunk.Name AS BunkName");

QualifiedCamper QualifiedCamperOf(const Data::RowSet& rows)
{
    // Builds an entry from the row the set stands on, without moving it. SkillID stays 0 and
    // Marked false, as an unsaved addition needs; LoadQualifiedCampers fills in SkillID itself
    // because only its select has that column.
    QualifiedCamper camper;
    camper.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    camper.Name = QualifiedCamperName(rows.Column(QStringLiteral("LastName")).StringValue(),
                                      rows.Column(QStringLiteral("FirstName")).StringValue(),
                                      rows.Column(QStringLiteral("Nickname")).StringValue());
    camper.Bunk = rows.Column(QStringLiteral("BunkName")).StringValue();
    return camper;
}

// A skill row as the save read it, inside its transaction.
struct QualificationSkillRow {
    qint64 StaffID = 0;
    qint64 ActID = 0;
    bool Qualifies = false;  // Permission other than 0
    QString Image;
};

}  // namespace

QString QualifiedCamperName(const QString& lastname, const QString& firstname, const QString& nickname)
{
    QString name = lastname + QStringLiteral(", ") + firstname;
    // No blank goes before the bracket: "Smith", "Ann" and "Annie" give "Smith, Ann(Annie)", and
    // without a nickname "Smith, Ann".
    if (!nickname.isEmpty()) name += QLatin1Char('(') + nickname + QLatin1Char(')');
    return name;
}

std::optional<std::vector<QualifiedCamper>> LoadQualifiedCampers(qint64 actId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         kQualifiedCamperColumns +
                             QStringLiteral(", skill.SkillID FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID "
                                            "INNER JOIN skill on staff.StaffID=skill.StaffID WHERE skill.Permission<>0 "
                                            "AND skill.ActID=? AND staff.StaffType > ?"),
                         {Id(actId), Id(10)}))
        return std::nullopt;
    std::vector<QualifiedCamper> campers;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QualifiedCamper camper = QualifiedCamperOf(rows);
        camper.SkillID = rows.Column(QStringLiteral("SkillID")).IntegerValue();
        campers.push_back(std::move(camper));
    }
    rows.Close();
    // Name is put together here and not in the query, so the order has to be made here too. The
    // comparison is QString's plain one by character code, so capitals come before small letters;
    // entries with equal names keep the order the select gave them.
    std::stable_sort(campers.begin(), campers.end(),
                     [](const QualifiedCamper& a, const QualifiedCamper& b) { return a.Name < b.Name; });
    return campers;
}

std::optional<QualifiedCamper> QualificationCandidate(qint64 actId, qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         kQualifiedCamperColumns +
                             QStringLiteral(" FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID WHERE "
                                            "staff.StaffID=? AND staff.StaffID NOT IN (SELECT StaffID FROM skill "
                                            "WHERE Permission<>0 AND ActID=?)"),
                         {Id(staffId), Id(actId)}))
        return std::nullopt;
    // No row means either that the person does not exist or that a qualifying skill row is already
    // there; the query does not tell the two apart.
    if (rows.AfterLastRow()) return std::nullopt;
    QualifiedCamper camper = QualifiedCamperOf(rows);
    rows.Close();
    return camper;
}

bool MayEditQualifications()
{
    return Data::PermissionPriv && Data::UpdatePriv;
}

QualificationSave SaveQualifiedCampers(qint64 actId, const std::vector<QualifiedCamper>& rows)
{
    // The rights are checked first, so a refused save never opens a transaction.
    if (!Detail::MayWriteQualification(QStringLiteral("SaveQualifiedCampers(%1)").arg(actId)))
        return QualificationSave::Refused;

    // What the list asks for; an added row marked again asks for nothing.
    QList<qint64> marked, kept, added;
    // The camper the list showed for each skill row. stillListed compares it with the stored row,
    // and the journal texts take their names through it.
    QHash<qint64, qint64> camperOfRow;
    for (const QualifiedCamper& row : rows) {
        // With rows {SkillID 7, marked}, {SkillID 8, unmarked}, {SkillID 0, unmarked} and {SkillID
        // 0, marked}, 7 goes to marked, 8 to kept, the third row's StaffID to added, and the
        // fourth is dropped.
        if (row.SkillID != 0) {
            (row.Marked ? marked : kept) << row.SkillID;
            camperOfRow.insert(row.SkillID, row.StaffID);
        } else if (!row.Marked) {
            added << row.StaffID;
        }
    }
    if (marked.isEmpty() && kept.isEmpty() && added.isEmpty()) return QualificationSave::Saved;

    Data::Transaction transaction;
    // From here on every error returns without reaching the Commit at the end. The promise that a
    // failed save writes nothing rests on that, so a new step must return Failed as well and not
    // carry on.
    if (transaction.Failed()) return QualificationSave::Failed;

    // The listed skill rows as they are now, held until the commit.
    QHash<qint64, QualificationSkillRow> stored;
    // FOR UPDATE locks the rows, so what stillListed decides from them still holds when they are
    // deleted or updated below. A row that no longer exists is just not in stored.
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT * FROM skill WHERE SkillID IN (%IN%) FOR UPDATE"),
                                 Batch::Distinct(marked + kept), [&](Data::RowSet& found) {
                                     for (; !found.AfterLastRow(); found.MoveNext())
                                         stored.insert(found.Column(QStringLiteral("SkillID")).IntegerValue(),
                                                       {found.Column(QStringLiteral("StaffID")).IntegerValue(),
                                                        found.Column(QStringLiteral("ActID")).IntegerValue(),
                                                        found.Column(QStringLiteral("Permission")).IntegerValue() != 0,
                                                        JournalRecord(found)});
                                 }))
        return QualificationSave::Failed;
    // Still the camper's qualification for this activity: a row moved,
    // removed or set to no permission meanwhile is not the one the list showed
    // (one left without permission keeps the skill level another user kept).
    const auto stillListed = [&](qint64 skillId) {
        const auto it = stored.constFind(skillId);
        return it != stored.cend() && it->ActID == actId && it->StaffID == camperOfRow.value(skillId) && it->Qualifies;
    };

    QList<qint64> deletions, updates;
    // Skill rows this save has already dealt with. No row may be handled twice: one that is both
    // marked and kept is only deleted, and a row being deleted is not picked up again for a
    // newcomer.
    QSet<qint64> touched;
    for (qint64 skillId : Batch::Distinct(marked))
        if (stillListed(skillId)) {
            deletions << skillId;
            touched.insert(skillId);
        }
    for (qint64 skillId : Batch::Distinct(kept)) {
        if (touched.contains(skillId)) continue;
        // A row removed, moved to another camper or set to no permission
        // meanwhile stays so: that was another user's later decision, not one
        // made in this list.
        if (stillListed(skillId)) {
            updates << skillId;
            touched.insert(skillId);
        }
    }

    // Campers without a listed row: their own row of the activity (qualifying
    // first, else the one without permission) is set to qualify; the others get
    // a new row. People removed meanwhile get nothing.
    QList<qint64> inserts;
    // A camper added twice in the list must not get two rows.
    const QList<qint64> newcomers = Batch::Distinct(added);
    // present holds the newcomers still found in staff, placed those for whom an existing skill
    // row was taken up. Whoever is in the first and not in the second gets a new row.
    QSet<qint64> present, placed;
    for (const QList<qint64>& chunk : Batch::Chunks(newcomers)) {
        Data::RowSet people;
        if (!Data::SQLSelect(people,
                             QStringLiteral("SELECT StaffID FROM staff WHERE StaffID IN (") + Batch::Marks(chunk.size()) +
                                 QLatin1Char(')'),
                             Batch::IdParams(chunk)))
            return QualificationSave::Failed;
        for (; !people.AfterLastRow(); people.MoveNext())
            present.insert(people.Column(QStringLiteral("StaffID")).IntegerValue());
        people.Close();

        Data::RowSet own;
        QVariantList params{Id(actId)};
        params += Batch::IdParams(chunk);
        // The comparison in ORDER BY yields 1 or 0, so descending order puts qualifying rows
        // first, and SkillID settles ties. As the loop takes only the first free row per camper, a
        // camper with row 5 (Permission 0) and row 9 (Permission 1) gets 9 updated and 5 left
        // alone.
        if (!Data::SQLSelect(own,
                             QStringLiteral("SELECT * FROM skill WHERE ActID=? AND StaffID IN (") +
                                 Batch::Marks(chunk.size()) +
                                 QStringLiteral(") ORDER BY Permission<>0 DESC, SkillID FOR UPDATE"),
                             params))
            return QualificationSave::Failed;
        for (; !own.AfterLastRow(); own.MoveNext()) {
            const qint64 skillId = own.Column(QStringLiteral("SkillID")).IntegerValue();
            const qint64 staffId = own.Column(QStringLiteral("StaffID")).IntegerValue();
            // A row this save deletes is passed over without marking the camper as placed. If row
            // 7 is marked and its camper is also added afresh, 7 goes and the camper gets another
            // row of the activity or, without one, a new one.
            if (placed.contains(staffId) || touched.contains(skillId)) continue;
            placed.insert(staffId);
            touched.insert(skillId);
            updates << skillId;
            // The row did not come from the list, so without these two entries the journal would
            // find neither its camper nor its old content.
            camperOfRow.insert(skillId, staffId);
            stored.insert(skillId, {staffId, actId, own.Column(QStringLiteral("Permission")).IntegerValue() != 0,
                                    JournalRecord(own)});
        }
        own.Close();
    }
    for (qint64 staffId : newcomers)
        if (present.contains(staffId) && !placed.contains(staffId)) inserts << staffId;

    // Reached when the listed rows were all changed or removed by others and no newcomer is left
    // to place. The transaction is told so instead of being committed, and the caller sees
    // success.
    if (deletions.isEmpty() && updates.isEmpty() && inserts.isEmpty()) {
        transaction.NothingToDo();
        return QualificationSave::Saved;
    }

    const QString actName = Events::GetActName(actId);
    QList<qint64> named = inserts;
    // Deleted and updated rows have to go through camperOfRow, whereas inserts already holds
    // StaffIDs; one lookup then serves all journal texts.
    for (qint64 skillId : deletions + updates) named << camperOfRow.value(skillId);
    const QHash<qint64, QString> names = PersonNames(Batch::Distinct(named));
    const auto updateText = [&](qint64 staffId) {
        return QStringLiteral("Updated Skill ") + actName + QStringLiteral(" for ") + names.value(staffId) +
               QStringLiteral("; Qualification: ") + InterestMark(0, 1);
    };

    // The journal keeps every row as it was before it is written.
    std::vector<Batch::LogEntry> before;
    // The old content comes from the locked read and is journalled before the DELETE and UPDATE
    // run, since afterwards the rows no longer hold it.
    for (qint64 skillId : deletions)
        before.push_back({kLogDelete, ItemType::Skill, skillId,
                          names.value(camperOfRow.value(skillId)) + QStringLiteral(" Deleted Skill/Qualification ") +
                              actName,
                          stored.value(skillId).Image});
    for (qint64 skillId : updates)
        before.push_back({kLogUpdate, ItemType::Skill, skillId, updateText(camperOfRow.value(skillId)),
                          stored.value(skillId).Image});
    if (!Batch::WriteLogEntries(before)) return QualificationSave::Failed;

    for (const QList<qint64>& chunk : Batch::Chunks(deletions))
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM skill WHERE SkillID IN (") + Batch::Marks(chunk.size()) +
                                  QLatin1Char(')'),
                              Batch::IdParams(chunk)))
            return QualificationSave::Failed;
    // Taken once, so that rows in different chunks carry the same time.
    const QVariant now = QDateTime::currentDateTime();
    for (const QList<qint64>& chunk : Batch::Chunks(updates)) {
        QVariantList params{Id(actId), Id(Data::CurrentUserID), now};
        params += Batch::IdParams(chunk);
        // Only these columns are set, so the row keeps its skill level and interest. Any other
        // Permission value becomes 1 too.
        if (!Data::SQLExecute(QStringLiteral("UPDATE skill SET ActID=?, Permission=1, UpdateBy=?, UpdateDate=?, "
                                             "Seq=Seq+1 WHERE SkillID IN (") +
                                  Batch::Marks(chunk.size()) + QLatin1Char(')'),
                              params))
            return QualificationSave::Failed;
    }

    if (!inserts.isEmpty()) {
        std::vector<QVariantList> values;
        for (qint64 staffId : inserts) values.push_back({Id(staffId), Id(actId), Id(1)});
        QList<qint64> keys;
        if (!Batch::InsertRowsWithKeys(ItemType::Skill,
                                       {QStringLiteral("StaffID"), QStringLiteral("ActID"), QStringLiteral("Permission")},
                                       values, keys))
            return QualificationSave::Failed;
        std::vector<Batch::LogEntry> made;
        // The new rows are read back by their keys because the journal needs their full content,
        // including the SkillID and the columns the insert did not name.
        if (!Data::SQLSelectInChunks(QStringLiteral("SELECT * FROM skill WHERE SkillID IN (%IN%) ORDER BY SkillID"), keys,
                                     [&](Data::RowSet& found) {
                                         for (; !found.AfterLastRow(); found.MoveNext())
                                             made.push_back(
                                                 {kLogUpdate, ItemType::Skill,
                                                  found.Column(QStringLiteral("SkillID")).IntegerValue(),
                                                  updateText(found.Column(QStringLiteral("StaffID")).IntegerValue()),
                                                  JournalRecord(found)});
                                     }))
            return QualificationSave::Failed;
        if (!Batch::WriteLogEntries(made)) return QualificationSave::Failed;
    }

    // Saved is reported only once the commit itself has succeeded.
    return transaction.Commit() ? QualificationSave::Saved : QualificationSave::Failed;
}

}  // namespace People
