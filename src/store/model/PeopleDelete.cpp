// Deleting a person with every row that belongs to the person.
//
// Every row removed leaves one journal row holding the row, so that the
// deletion can be undone row by row. The person and every dependent row are
// read and locked first, the checks are made on them, and then the journal rows
// and the changes are written table by table in one transaction: either the
// person is gone with everything, or nothing changed. A refusal ends the
// transaction before the user is told.
//
// The person's camper and staff tickets are removed here, per table, with the
// same journal rows and cache clears as the ticket routines of the event
// operations write for one ticket at a time: a camper ticket alone, without the
// events that continue its event.
//
// Many people are deleted together with one statement per table for all of
// them, their journal rows written person after person as the deletion of
// each in turn would write them.

#include "model/People.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/Departments.h"
#include "model/EventTexts.h"
#include "model/PeopleInternal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace People {

using Detail::Id;
using Batch::LogEntry;

namespace {

void Refuse(const QString& message) { MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1); }

// One kind of dependent row: the rows are selected and locked, journalled with
// a text per row, and deleted with one statement of the same condition.
struct Dependent {
    qint64 ItemType;
    QString Table;
    QString Key;
    QString Condition;  // "%1" stands for the marks of the people ("?" for one)
    QString Owner;      // the column naming the person; empty: by the person's requests
};

// The kinds in the order of their journal rows.
const Dependent kKinds[] = {
    {ItemType::Medication, QStringLiteral("medication"), QStringLiteral("MedID"), QStringLiteral("`StaffID` IN (%1)"),
     QStringLiteral("StaffID")},
    {ItemType::MissingPerson, QStringLiteral("missingperson"), QStringLiteral("MPID"),
     QStringLiteral("`StaffID` IN (%1)"), QStringLiteral("StaffID")},
    {ItemType::OutOfCamp, QStringLiteral("outofcamp"), QStringLiteral("ID"), QStringLiteral("`StaffID` IN (%1)"),
     QStringLiteral("StaffID")},
    {ItemType::GoWith, QStringLiteral("gowith"), QStringLiteral("GoWithID"), QStringLiteral("`CamperStaffID` IN (%1)"),
     QStringLiteral("CamperStaffID")},
    // The go-with rows of the person's own requests go with the requests.
    {ItemType::GoWith, QStringLiteral("gowith"), QStringLiteral("GoWithID"),
     QStringLiteral("`RequestID` IN (SELECT `RequestID` FROM request WHERE `CamperStaffID` IN (%1))"), QString()},
    {ItemType::Request, QStringLiteral("request"), QStringLiteral("RequestID"),
     QStringLiteral("`CamperStaffID` IN (%1)"), QStringLiteral("CamperStaffID")},
    {ItemType::SlackMsg, QStringLiteral("slackmsg"), QStringLiteral("MessageID"),
     QStringLiteral("`SentToStaffID` IN (%1)"), QStringLiteral("SentToStaffID")},
    {ItemType::Ctkt, QStringLiteral("ctkt"), QStringLiteral("CtktID"), QStringLiteral("`CamperStaffID` IN (%1)"),
     QStringLiteral("CamperStaffID")},
    {ItemType::Stkt, QStringLiteral("stkt"), QStringLiteral("StktID"), QStringLiteral("`StaffID` IN (%1)"),
     QStringLiteral("StaffID")},
    {ItemType::Skill, QStringLiteral("skill"), QStringLiteral("SkillID"), QStringLiteral("`StaffID` IN (%1)"),
     QStringLiteral("StaffID")},
};
constexpr size_t kMedications = 0, kGoWithOwn = 3, kGoWithOthers = 4, kRequests = 5, kStaffTickets = 8;

// Departments and units that name the person as head, leader or default: they
// keep their row, the reference to the person is cleared.
struct Pointer {
    qint64 ItemType;
    QString Table;
    QString Key;
    QString Column;
    QString Role;
};
const Pointer kPointers[] = {
    {ItemType::Dept, QStringLiteral("dept"), QStringLiteral("DeptID"), QStringLiteral("HeadStaffID"), QStringLiteral("head")},
    {ItemType::Dept, QStringLiteral("dept"), QStringLiteral("DeptID"), QStringLiteral("AsstHeadStaffID"),
     QStringLiteral("assistant head")},
    {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("LeaderStaffID"), QStringLiteral("leader")},
    {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("AsstLeaderStaffID"),
     QStringLiteral("assistant leader")},
    {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("DefaultStaffID"),
     QStringLiteral("default staff member")},
};

// The rows of a dependent kind, read and locked. False after a reported failure.
bool SelectRows(const Dependent& kind, qint64 staffId, Data::RowSet& rows)
{
    return Data::SQLSelect(rows,
                           QStringLiteral("SELECT * FROM ") + kind.Table + QStringLiteral(" WHERE ") +
                               kind.Condition.arg(QStringLiteral("?")) +
                               QStringLiteral(" ORDER BY `") + kind.Key + QStringLiteral("` FOR UPDATE"),
                           {Id(staffId)});
}

bool InDepartment(const Data::RowSet& person) { return Departments::PersonRowInUserDept(person); }

// One dependent row as its journal row needs it, read while it still exists.
struct TakenRow {
    qint64 Key = 0;
    qint64 Owner = 0;          // the person it belongs to (0 until known)
    qint64 EventID = 0;
    qint64 ActID = 0;
    qint64 CamperStaffID = 0;  // go-with rows: the partner
    qint64 RequestID = 0;      // go-with rows
    QString Image;
};

TakenRow Take(const Dependent& kind, const Data::RowSet& rows)
{
    TakenRow row;
    row.Key = rows.Column(kind.Key).IntegerValue();
    if (!kind.Owner.isEmpty()) row.Owner = rows.Column(kind.Owner).IntegerValue();
    if (rows.HasColumn(QStringLiteral("EventID"))) row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
    if (kind.ItemType == ItemType::Skill) row.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
    if (kind.ItemType == ItemType::GoWith) {
        row.CamperStaffID = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        row.RequestID = rows.Column(QStringLiteral("RequestID")).IntegerValue();
    }
    row.Image = JournalRecord(rows);
    return row;
}

// The names the journal texts use, looked up for all rows at once.
struct TextNames {
    QHash<qint64, QString> Events, Partners, Acts;
};

TextNames LookUpNames(const std::vector<std::vector<TakenRow>>& taken)
{
    QList<qint64> eventIds, partnerIds, actIds;
    for (size_t k = 0; k < taken.size(); ++k)
        for (const TakenRow& row : taken[k]) {
            if (kKinds[k].ItemType == ItemType::Skill)
                actIds << row.ActID;
            else if (row.EventID != 0)
                eventIds << row.EventID;
            if (k == kGoWithOthers) partnerIds << row.CamperStaffID;
        }
    return {Events::EventDescriptions(eventIds, false), PersonNames(partnerIds), Events::GetActNames(actIds)};
}

// The journal text of a dependent row of the person (name, short name).
QString DependentText(size_t k, const TakenRow& row, const QString& name, const QString& shortName,
                      const TextNames& names)
{
    const QString event = names.Events.value(row.EventID);
    switch (kKinds[k].ItemType) {
    case ItemType::Medication: return QStringLiteral("Medication Deleted");
    case ItemType::MissingPerson: return QStringLiteral("Missing Person Record");
    case ItemType::OutOfCamp: return QStringLiteral("Out of Camp Record");
    case ItemType::GoWith:
        return k == kGoWithOwn ? name + QStringLiteral(" Deleted GoWith for ") + event
                               : QStringLiteral(" Deleted GoWith ") + names.Partners.value(row.CamperStaffID);
    case ItemType::Request: return name + QStringLiteral(" Removed request for ") + event;
    case ItemType::SlackMsg: return QStringLiteral("Removed slack message for ") + name;
    case ItemType::Ctkt: return QStringLiteral("Removed Camper ") + shortName + QStringLiteral(" from Event ") + event;
    case ItemType::Stkt: return QStringLiteral("Removed Staff ") + shortName + QStringLiteral(" from Event ") + event;
    case ItemType::Skill:
        return name + QStringLiteral(" Deleted Skill/Qualification ") + names.Acts.value(row.ActID);
    }
    return QString();
}

QString PointerText(const Pointer& pointer, const QString& recordName, const QString& name)
{
    return QStringLiteral("Updated ") + Data::GetRecordName(pointer.ItemType) + QLatin1Char(' ') + recordName +
           QStringLiteral("; ") + name + QStringLiteral(" Deleted, no longer ") + pointer.Role + QStringLiteral("; ");
}

enum class Outcome { Deleted, Refused, Gone, Failed };

// The deletion in its own transaction scope. A refusal leaves its message in
// refusal and ends the scope as having written nothing.
Outcome DeleteInTransaction(qint64 staffId, const QString& name, QString& refusal)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;

    // The person first, locked: the department test holds until the end.
    Data::RowSet self;
    if (!Data::SQLSelect(self, QStringLiteral("SELECT * FROM staff WHERE `StaffID`=? FOR UPDATE"), {Id(staffId)}))
        return Outcome::Failed;
    if (self.AfterLastRow()) {
        transaction.NothingToDo();
        return Outcome::Gone;
    }
    const bool inUserDept = InDepartment(self);
    const QString shortName = self.Column(QStringLiteral("Pname")).StringValue();
    const LogEntry selfEntry{kLogDelete, ItemType::Staff, staffId, name + QStringLiteral(" Deleted"), JournalRecord(self)};
    self.Close();

    // Every dependent row, read and locked.
    std::vector<Data::RowSet> selected(std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k)
        if (!SelectRows(kKinds[k], staffId, selected[k])) return Outcome::Failed;

    // The checks, on the rows that are about to go.
    if (selected[kMedications].RowCount() > 0 && !Data::MedicalPriv) {
        refusal = QStringLiteral("You cannot delete ") + name +
                  QStringLiteral(" because there are medications and you are not authorized to change medications.");
        transaction.NothingToDo();
        return Outcome::Refused;
    }
    if (selected[kStaffTickets].RowCount() > 0 && !inUserDept) {
        refusal = QStringLiteral("You cannot delete ") + name +
                  QStringLiteral(" because the person is scheduled and is not in your department.");
        transaction.NothingToDo();
        return Outcome::Refused;
    }

    std::vector<std::vector<TakenRow>> taken(std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        for (Data::RowSet& rows = selected[k]; !rows.AfterLastRow(); rows.MoveNext())
            taken[k].push_back(Take(kKinds[k], rows));
        selected[k].Close();
    }
    const TextNames names = LookUpNames(taken);

    std::vector<LogEntry> entries;
    QSet<qint64> goWithsSeen;
    for (size_t k = 0; k < std::size(kKinds); ++k)
        for (const TakenRow& row : taken[k]) {
            // A person going with the own request is journalled once.
            if (kKinds[k].ItemType == ItemType::GoWith) {
                if (goWithsSeen.contains(row.Key)) continue;
                goWithsSeen.insert(row.Key);
            }
            entries.push_back(
                {kLogDelete, kKinds[k].ItemType, row.Key, DependentText(k, row, name, shortName, names), row.Image});
        }

    for (const Pointer& pointer : kPointers) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT * FROM ") + pointer.Table + QStringLiteral(" WHERE `") +
                                 pointer.Column + QStringLiteral("`=? ORDER BY `") + pointer.Key +
                                 QStringLiteral("` FOR UPDATE"),
                             {Id(staffId)}))
            return Outcome::Failed;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            entries.push_back({kLogUpdate, pointer.ItemType, rows.Column(pointer.Key).IntegerValue(),
                               PointerText(pointer, rows.Column(QStringLiteral("Name")).StringValue(), name),
                               JournalRecord(rows)});
        rows.Close();
    }
    entries.push_back(selfEntry);

    // Everything is read: the journal, then the changes, a statement per table.
    if (!Batch::WriteLogEntries(entries)) return Outcome::Failed;
    // The cached quality of every event that loses a ticket goes first.
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM ctkt WHERE "
                                         "`CamperStaffID`=?) OR EventID IN (SELECT EventID FROM stkt WHERE `StaffID`=?)"),
                          {Id(staffId), Id(staffId)}))
        return Outcome::Failed;
    for (const Dependent& kind : kKinds)
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM ") + kind.Table + QStringLiteral(" WHERE ") +
                                  kind.Condition.arg(QStringLiteral("?")),
                              {Id(staffId)}))
            return Outcome::Failed;
    for (const Pointer& pointer : kPointers)
        if (!Data::SQLExecute(QStringLiteral("UPDATE ") + pointer.Table + QStringLiteral(" SET `") + pointer.Column +
                                  QStringLiteral("`=0, UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE `") + pointer.Column +
                                  QStringLiteral("`=?"),
                              {Id(Data::CurrentUserID), Data::SQLNow(), Id(staffId)}))
            return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM staff WHERE `StaffID`=?"), {Id(staffId)})) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Deleted : Outcome::Failed;
}

}  // namespace

bool MayChangePeople() { return Data::UpdatePriv; }

bool CheckDeleteRight(qint64 staffId)
{
    if (MayChangePeople()) return true;
    Refuse(QStringLiteral("You cannot delete ") + PersonName(staffId) +
           QStringLiteral(" because you are not authorized to make changes."));
    return false;
}

bool DeletePerson(qint64 staffId)
{
    if (!CheckDeleteRight(staffId)) return false;
    const QString name = PersonName(staffId);
    QString refusal;
    const Outcome outcome = DeleteInTransaction(staffId, name, refusal);
    // Told only now that the transaction has ended and its locks are free.
    if (outcome == Outcome::Refused) Refuse(refusal);
    return outcome == Outcome::Deleted;
}

namespace {

// The refusals DeletePerson would give each of the people, read for all of
// them at once, in the people's order; the others are left in allowed.
bool RefusalsForPeople(const QList<qint64>& staffIds, const QHash<qint64, QString>& names, QStringList& refusals,
                       QList<qint64>& allowed)
{
    QSet<qint64> withMedications, scheduledOutside;
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT DISTINCT StaffID FROM medication WHERE StaffID IN (%IN%)"),
                                 staffIds, [&](Data::RowSet& rows) {
                                     for (; !rows.AfterLastRow(); rows.MoveNext())
                                         withMedications.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue());
                                 }))
        return false;
    if (Departments::Restricted() &&
        !Data::SQLSelectInChunks(QStringLiteral("SELECT StaffID, Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID IN "
                                                "(%IN%) AND StaffID IN (SELECT StaffID FROM stkt)"),
                                 staffIds, [&](Data::RowSet& rows) {
                                     for (; !rows.AfterLastRow(); rows.MoveNext())
                                         if (!InDepartment(rows))
                                             scheduledOutside.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue());
                                 }))
        return false;
    for (const qint64 staffId : staffIds) {
        const QString name = names.value(staffId);
        if (withMedications.contains(staffId) && !Data::MedicalPriv)
            refusals << QStringLiteral("You cannot delete ") + name +
                            QStringLiteral(" because there are medications and you are not authorized to change "
                                           "medications.");
        else if (scheduledOutside.contains(staffId))
            refusals << QStringLiteral("You cannot delete ") + name +
                            QStringLiteral(" because the person is scheduled and is not in your department.");
        else
            allowed << staffId;
    }
    return true;
}

// Runs the statement once for each piece of the ids; "%1" in it stands for
// the piece's marks, which it binds `times` times over.
bool ForPieces(const QList<qint64>& ids, int times, const std::function<bool(const QString&, const QVariantList&)>& run)
{
    for (const QList<qint64>& piece : Batch::Chunks(ids, Batch::kMaxBoundValues / times)) {
        QVariantList params;
        for (int i = 0; i < times; ++i) params << Batch::IdParams(piece);
        if (!run(Batch::Marks(piece.size()), params)) return false;
    }
    return true;
}

bool SelectPieces(const QString& sql, const QList<qint64>& ids, const std::function<void(Data::RowSet&)>& take)
{
    return ForPieces(ids, 1, [&](const QString& marks, const QVariantList& params) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql.arg(marks), params)) return false;
        take(rows);
        return true;
    });
}

bool ExecutePieces(const QString& sql, const QList<qint64>& ids, int times = 1, const QVariantList& before = {})
{
    return ForPieces(ids, times, [&](const QString& marks, const QVariantList& params) {
        return Data::SQLExecute(sql.arg(marks), before + params);
    });
}

// The deletion of many people inside the caller's transaction, with a fixed
// number of statements whatever their number: the same rows read, locked,
// journalled (in the same order, person after person) and removed as
// DeleteInTransaction gives for each of them in turn. People gone meanwhile
// are skipped; people refused on the locked rows are skipped and traced.
// The number deleted, -1 after a failure or a Cancel.
qsizetype DeleteSetInTransaction(const QList<qint64>& people, const QHash<qint64, QString>& names,
                                 ProgressRun& progress)
{
    const qint64 steps = 4;
    if (!progress.Report(0, steps)) return -1;

    // The people, locked.
    struct Person {
        bool InUserDept = false;
        QString ShortName;
        QString Image;
    };
    QHash<qint64, Person> present;
    if (!SelectPieces(QStringLiteral("SELECT * FROM staff WHERE `StaffID` IN (%1) FOR UPDATE"), people,
                      [&](Data::RowSet& rows) {
                          for (; !rows.AfterLastRow(); rows.MoveNext())
                              present.insert(rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                             {InDepartment(rows), rows.Column(QStringLiteral("Pname")).StringValue(),
                                              JournalRecord(rows)});
                      }))
        return -1;
    QList<qint64> found;
    for (const qint64 staffId : people)
        if (present.contains(staffId)) found << staffId;

    // Every dependent row, read and locked; the go-with rows of the people's
    // requests belong to the request's person.
    std::vector<std::vector<TakenRow>> taken(std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k)
        if (!SelectPieces(QStringLiteral("SELECT * FROM ") + kKinds[k].Table + QStringLiteral(" WHERE ") +
                              kKinds[k].Condition + QStringLiteral(" ORDER BY `") + kKinds[k].Key +
                              QStringLiteral("` FOR UPDATE"),
                          found, [&](Data::RowSet& rows) {
                              for (; !rows.AfterLastRow(); rows.MoveNext()) taken[k].push_back(Take(kKinds[k], rows));
                          }))
            return -1;
    QHash<qint64, qint64> requestOwner;
    for (const TakenRow& request : taken[kRequests]) requestOwner.insert(request.Key, request.Owner);
    for (TakenRow& row : taken[kGoWithOthers]) row.Owner = requestOwner.value(row.RequestID);
    if (!progress.Report(1, steps)) return -1;

    // The rows of each person, in their order.
    std::vector<QHash<qint64, std::vector<const TakenRow*>>> byPerson(std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k)
        for (const TakenRow& row : taken[k]) byPerson[k][row.Owner].push_back(&row);

    // The checks, on the rows that are about to go.
    QList<qint64> doomed;
    QSet<qint64> doomedSet;
    for (const qint64 staffId : found) {
        const QString name = names.value(staffId);
        QString refusal;
        if (byPerson[kMedications].contains(staffId) && !Data::MedicalPriv)
            refusal = QStringLiteral("You cannot delete ") + name +
                      QStringLiteral(" because there are medications and you are not authorized to change "
                                     "medications.");
        else if (byPerson[kStaffTickets].contains(staffId) && !present.value(staffId).InUserDept)
            refusal = QStringLiteral("You cannot delete ") + name +
                      QStringLiteral(" because the person is scheduled and is not in your department.");
        if (refusal.isEmpty()) {
            doomed << staffId;
            doomedSet.insert(staffId);
        } else {
            // Changed since the checks: left as it is.
            Debug::Print(QStringLiteral("DeletePeople: skipped ") + QString::number(staffId) + QStringLiteral(": ") +
                         refusal);
        }
    }
    if (doomed.isEmpty()) return 0;

    // The departments and units that name one of them.
    QHash<QString, QJsonObject> images;  // table/key: the row's image as it is now
    std::vector<QHash<qint64, std::vector<qint64>>> pointerOwners(std::size(kPointers));
    std::vector<QHash<qint64, QString>> pointerNames(std::size(kPointers));
    for (size_t p = 0; p < std::size(kPointers); ++p) {
        const Pointer& pointer = kPointers[p];
        if (!SelectPieces(QStringLiteral("SELECT * FROM ") + pointer.Table + QStringLiteral(" WHERE `") +
                              pointer.Column + QStringLiteral("` IN (%1) ORDER BY `") + pointer.Key +
                              QStringLiteral("` FOR UPDATE"),
                          doomed, [&](Data::RowSet& rows) {
                              for (; !rows.AfterLastRow(); rows.MoveNext()) {
                                  const qint64 key = rows.Column(pointer.Key).IntegerValue();
                                  pointerOwners[p][rows.Column(pointer.Column).IntegerValue()].push_back(key);
                                  pointerNames[p].insert(key, rows.Column(QStringLiteral("Name")).StringValue());
                                  const QString id = pointer.Table + QLatin1Char('/') + QString::number(key);
                                  if (!images.contains(id))
                                      images.insert(id, QJsonDocument::fromJson(JournalRecord(rows).toUtf8()).object());
                              }
                          }))
            return -1;
    }
    if (!progress.Report(2, steps)) return -1;

    std::vector<std::vector<TakenRow>> chosenRows(std::size(kKinds));
    for (size_t k = 0; k < std::size(kKinds); ++k)
        for (const TakenRow& row : taken[k])
            if (doomedSet.contains(row.Owner)) chosenRows[k].push_back(row);
    const TextNames textNames = LookUpNames(chosenRows);

    // The journal, person after person as each deletion in turn writes it: a
    // department or unit that names an earlier person is journalled as that
    // person's deletion left it.
    const QString now = Data::SQLNow();
    std::vector<LogEntry> entries;
    QSet<qint64> goWithsSeen;
    for (const qint64 staffId : doomed) {
        const QString name = names.value(staffId);
        const Person& person = present[staffId];
        for (size_t k = 0; k < std::size(kKinds); ++k)
            for (const TakenRow* row : byPerson[k].value(staffId)) {
                if (kKinds[k].ItemType == ItemType::GoWith) {
                    if (goWithsSeen.contains(row->Key)) continue;
                    goWithsSeen.insert(row->Key);
                }
                entries.push_back({kLogDelete, kKinds[k].ItemType, row->Key,
                                   DependentText(k, *row, name, person.ShortName, textNames), row->Image});
            }
        std::vector<std::pair<QString, QString>> cleared;  // row, column
        for (size_t p = 0; p < std::size(kPointers); ++p) {
            const Pointer& pointer = kPointers[p];
            for (const qint64 key : pointerOwners[p].value(staffId)) {
                const QString id = pointer.Table + QLatin1Char('/') + QString::number(key);
                entries.push_back({kLogUpdate, pointer.ItemType, key, PointerText(pointer, pointerNames[p].value(key), name),
                                   QString::fromUtf8(QJsonDocument(images.value(id)).toJson(QJsonDocument::Compact))});
                cleared.emplace_back(id, pointer.Column);
            }
        }
        for (const auto& [id, column] : cleared) {
            QJsonObject& image = images[id];
            image.insert(column, 0);
            image.insert(QStringLiteral("Seq"), image.value(QStringLiteral("Seq")).toInteger() + 1);
            image.insert(QStringLiteral("UpdateBy"), Data::CurrentUserID);
            image.insert(QStringLiteral("UpdateDate"), now);
        }
        entries.push_back({kLogDelete, ItemType::Staff, staffId, name + QStringLiteral(" Deleted"), person.Image});
    }
    if (!Batch::WriteLogEntries(entries)) return -1;
    if (!progress.Report(3, steps)) return -1;

    // The changes, a statement per table.
    if (!ExecutePieces(QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM ctkt WHERE "
                                      "`CamperStaffID` IN (%1)) OR EventID IN (SELECT EventID FROM stkt WHERE "
                                      "`StaffID` IN (%1))"),
                       doomed, 2))
        return -1;
    for (const Dependent& kind : kKinds)
        if (!ExecutePieces(QStringLiteral("DELETE FROM ") + kind.Table + QStringLiteral(" WHERE ") + kind.Condition,
                           doomed))
            return -1;
    for (const Pointer& pointer : kPointers)
        if (!ExecutePieces(QStringLiteral("UPDATE ") + pointer.Table + QStringLiteral(" SET `") + pointer.Column +
                               QStringLiteral("`=0, UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE `") + pointer.Column +
                               QStringLiteral("` IN (%1)"),
                           doomed, 1, {Id(Data::CurrentUserID), now}))
            return -1;
    if (!ExecutePieces(QStringLiteral("DELETE FROM staff WHERE `StaffID` IN (%1)"), doomed)) return -1;
    if (!progress.Report(steps, steps)) return -1;
    return doomed.size();
}

}  // namespace

qsizetype DeletePeople(const QList<qint64>& staffIds, const QString& title, const QString& caption)
{
    const QList<qint64> chosen = Batch::Distinct(staffIds);
    if (chosen.isEmpty()) return 0;
    if (!MayChangePeople()) {
        for (const qint64 staffId : chosen) CheckDeleteRight(staffId);
        return 0;
    }
    // Everyone's checks and refusals first, before anything is locked.
    const QHash<qint64, QString> names = PersonNames(chosen);
    QStringList refusals;
    QList<qint64> allowed;
    if (!RefusalsForPeople(chosen, names, refusals, allowed)) return -1;
    for (const QString& refusal : std::as_const(refusals)) Refuse(refusal);
    if (allowed.isEmpty()) return 0;

    // Then one transaction for all the others, where the checks are made again.
    Data::BeforeDecidedWrite(title);
    const std::unique_ptr<ProgressRun> progress = BeginProgress(title, caption);
    Data::Transaction transaction;
    if (transaction.Failed()) return -1;
    const qsizetype deleted = DeleteSetInTransaction(allowed, names, *progress);
    if (deleted < 0) return -1;  // rolled back
    if (!transaction.Commit()) return -1;
    return deleted;
}

}  // namespace People
