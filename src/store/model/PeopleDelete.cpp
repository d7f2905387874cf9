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

#include "model/People.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/Departments.h"
#include "model/EventTexts.h"
#include "model/PeopleInternal.h"
#include "session/Debug.h"
#include "session/Journal.h"

#include <QSet>
#include <QStringList>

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
    QString Condition;  // with one "?" for the person
};

// The kinds in the order of their journal rows.
const Dependent kKinds[] = {
    {ItemType::Medication, QStringLiteral("medication"), QStringLiteral("MedID"), QStringLiteral("`StaffID`=?")},
    {ItemType::MissingPerson, QStringLiteral("missingperson"), QStringLiteral("MPID"), QStringLiteral("`StaffID`=?")},
    {ItemType::OutOfCamp, QStringLiteral("outofcamp"), QStringLiteral("ID"), QStringLiteral("`StaffID`=?")},
    {ItemType::GoWith, QStringLiteral("gowith"), QStringLiteral("GoWithID"), QStringLiteral("`CamperStaffID`=?")},
    // The go-with rows of the person's own requests go with the requests.
    {ItemType::GoWith, QStringLiteral("gowith"), QStringLiteral("GoWithID"),
     QStringLiteral("`RequestID` IN (SELECT `RequestID` FROM request WHERE `CamperStaffID`=?)")},
    {ItemType::Request, QStringLiteral("request"), QStringLiteral("RequestID"), QStringLiteral("`CamperStaffID`=?")},
    {ItemType::SlackMsg, QStringLiteral("slackmsg"), QStringLiteral("MessageID"), QStringLiteral("`SentToStaffID`=?")},
    {ItemType::Ctkt, QStringLiteral("ctkt"), QStringLiteral("CtktID"), QStringLiteral("`CamperStaffID`=?")},
    {ItemType::Stkt, QStringLiteral("stkt"), QStringLiteral("StktID"), QStringLiteral("`StaffID`=?")},
    {ItemType::Skill, QStringLiteral("skill"), QStringLiteral("SkillID"), QStringLiteral("`StaffID`=?")},
};
constexpr size_t kMedications = 0, kGoWithOwn = 3, kGoWithOthers = 4, kCamperTickets = 7, kStaffTickets = 8;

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
                           QStringLiteral("SELECT * FROM ") + kind.Table + QStringLiteral(" WHERE ") + kind.Condition +
                               QStringLiteral(" ORDER BY `") + kind.Key + QStringLiteral("` FOR UPDATE"),
                           {Id(staffId)});
}

QList<qint64> ColumnValues(Data::RowSet& rows, const QString& column)
{
    QList<qint64> values;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) values << rows.Column(column).IntegerValue();
    rows.MoveFirst();
    return values;
}

bool InDepartment(const Data::RowSet& person) { return Departments::PersonRowInUserDept(person); }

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

    // The texts need names of events, partners and activities, looked up for
    // all rows at once.
    QList<qint64> eventIds, partnerIds, actIds;
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        Data::RowSet& rows = selected[k];
        if (kKinds[k].ItemType == ItemType::Skill)
            actIds << ColumnValues(rows, QStringLiteral("ActID"));
        else if (rows.HasColumn(QStringLiteral("EventID")))
            eventIds << ColumnValues(rows, QStringLiteral("EventID"));
        if (k == kGoWithOthers) partnerIds << ColumnValues(rows, QStringLiteral("CamperStaffID"));
    }
    const QHash<qint64, QString> events = Events::EventDescriptions(eventIds, false);
    const QHash<qint64, QString> partners = PersonNames(partnerIds);
    const QHash<qint64, QString> acts = Events::GetActNames(actIds);

    std::vector<LogEntry> entries;
    QSet<qint64> goWithsSeen;
    for (size_t k = 0; k < std::size(kKinds); ++k) {
        Data::RowSet& rows = selected[k];
        for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 key = rows.Column(kKinds[k].Key).IntegerValue();
            auto event = [&] { return events.value(rows.Column(QStringLiteral("EventID")).IntegerValue()); };
            QString text;
            switch (kKinds[k].ItemType) {
            case ItemType::Medication: text = QStringLiteral("Medication Deleted"); break;
            case ItemType::MissingPerson: text = QStringLiteral("Missing Person Record"); break;
            case ItemType::OutOfCamp: text = QStringLiteral("Out of Camp Record"); break;
            case ItemType::GoWith:
                // A person going with the own request is journalled once.
                if (goWithsSeen.contains(key)) continue;
                goWithsSeen.insert(key);
                text = k == kGoWithOwn ? name + QStringLiteral(" Deleted GoWith for ") + event()
                                       : QStringLiteral(" Deleted GoWith ") +
                                             partners.value(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue());
                break;
            case ItemType::Request: text = name + QStringLiteral(" Removed request for ") + event(); break;
            case ItemType::SlackMsg: text = QStringLiteral("Removed slack message for ") + name; break;
            case ItemType::Ctkt:
                text = QStringLiteral("Removed Camper ") + shortName + QStringLiteral(" from Event ") + event();
                break;
            case ItemType::Stkt:
                text = QStringLiteral("Removed Staff ") + shortName + QStringLiteral(" from Event ") + event();
                break;
            case ItemType::Skill:
                text = name + QStringLiteral(" Deleted Skill/Qualification ") +
                       acts.value(rows.Column(QStringLiteral("ActID")).IntegerValue());
                break;
            }
            entries.push_back({kLogDelete, kKinds[k].ItemType, key, text, JournalRecord(rows)});
        }
        rows.Close();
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
                               QStringLiteral("Updated ") + Data::GetRecordName(pointer.ItemType) + QLatin1Char(' ') +
                                   rows.Column(QStringLiteral("Name")).StringValue() + QStringLiteral("; ") + name +
                                   QStringLiteral(" Deleted, no longer ") + pointer.Role + QStringLiteral("; "),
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
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM ") + kind.Table + QStringLiteral(" WHERE ") + kind.Condition,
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
    qsizetype deleted = 0;
    const qint64 total = allowed.size();
    for (qint64 done = 0; done < total; ++done) {
        const qint64 staffId = allowed[done];
        if (!progress->Report(done, total, names.value(staffId))) return -1;  // rolled back
        QString refusal;
        switch (DeleteInTransaction(staffId, names.value(staffId), refusal)) {
        case Outcome::Deleted: ++deleted; break;
        case Outcome::Gone: break;
        case Outcome::Refused:
            // Changed since the checks: left as it is.
            Debug::Print(QStringLiteral("DeletePeople: skipped ") + QString::number(staffId) + QStringLiteral(": ") +
                         refusal);
            break;
        case Outcome::Failed: return -1;
        }
    }
    if (!progress->Report(total, total)) return -1;
    if (!transaction.Commit()) return -1;
    return deleted;
}

}  // namespace People
