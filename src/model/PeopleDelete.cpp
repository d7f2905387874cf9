// Deleting a person with every row that belongs to the person.
//
// Every row removed leaves one journal row holding the row, so that the
// deletion can be undone row by row. The journal rows and the deletions run in
// one transaction: either the person is gone with everything, or nothing changed.
// The person's camper and staff tickets go through the ticket routines of the
// event operations, which clear the events' cached quality and journal each
// ticket themselves; they join the transaction.

#include "model/People.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "model/PeopleInternal.h"
#include "session/Journal.h"

#include <QSet>

namespace People {

using Detail::Id;
using Detail::LogEntry;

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

}  // namespace

bool DeletePerson(qint64 staffId)
{
    const QString name = PersonName(staffId);

    // The checks come first, so that a refusal leaves everything as it was.
    if (!Data::UpdatePriv && !Data::AdminPriv) {
        Refuse(QStringLiteral("You cannot delete ") + name + QStringLiteral(" because you are not authorized to make changes."));
        return false;
    }
    Data::RowSet person;
    if (!Data::SQLSelect(person, QStringLiteral("SELECT Dept1ID, Dept2ID, Dept3ID FROM staff WHERE `StaffID`=?"),
                         {Id(staffId)}))
        return false;
    if (person.AfterLastRow()) return false;  // gone already: nothing to delete
    const bool inUserDept = Data::UserDeptID == 0 ||
                            person.Column(QStringLiteral("Dept1ID")).IntegerValue() == Data::UserDeptID ||
                            person.Column(QStringLiteral("Dept2ID")).IntegerValue() == Data::UserDeptID ||
                            person.Column(QStringLiteral("Dept3ID")).IntegerValue() == Data::UserDeptID;
    person.Close();

    Data::RowSet count;
    if (!Data::SQLSelect(count,
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM medication WHERE `StaffID`=?) AS Meds, "
                                        "(SELECT COUNT(*) FROM stkt WHERE `StaffID`=?) AS Tickets"),
                         {Id(staffId), Id(staffId)}))
        return false;
    const qint64 medications = count.Column(QStringLiteral("Meds")).IntegerValue();
    const qint64 staffTickets = count.Column(QStringLiteral("Tickets")).IntegerValue();
    count.Close();
    if (medications > 0 && !Data::MedicalPriv) {
        Refuse(QStringLiteral("You cannot delete ") + name +
               QStringLiteral(" because there are medications and you are not authorized to change medications."));
        return false;
    }
    const QString notInDept = QStringLiteral("You cannot delete ") + name +
                              QStringLiteral(" because the person is scheduled and is not in your department.");
    if (staffTickets > 0 && !inUserDept) {
        Refuse(notInDept);
        return false;
    }

    // The kinds before kFirstTicketKind are journalled and deleted here, then the
    // tickets go through their routines, then the kinds from kFirstOwnKindAfter.
    const Dependent kinds[] = {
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
    constexpr size_t kCamperTickets = 7, kStaffTickets = 8, kFirstTicketKind = 7, kFirstOwnKindAfter = 9;
    // Departments and units that name the person as head, leader or default.
    const struct Pointer {
        qint64 ItemType;
        QString Table;
        QString Key;
        QString Column;
        QString Role;
    } pointers[] = {
        {ItemType::Dept, QStringLiteral("dept"), QStringLiteral("DeptID"), QStringLiteral("HeadStaffID"), QStringLiteral("head")},
        {ItemType::Dept, QStringLiteral("dept"), QStringLiteral("DeptID"), QStringLiteral("AsstHeadStaffID"),
         QStringLiteral("assistant head")},
        {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("LeaderStaffID"), QStringLiteral("leader")},
        {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("AsstLeaderStaffID"),
         QStringLiteral("assistant leader")},
        {ItemType::Unit, QStringLiteral("unit"), QStringLiteral("UnitID"), QStringLiteral("DefaultStaffID"),
         QStringLiteral("default staff member")},
    };

    Data::Transaction transaction;
    if (transaction.Failed()) return false;

    // Read and lock every row first; the texts need names of events, partners
    // and activities, looked up for all rows at once.
    std::vector<Data::RowSet> selected(std::size(kinds));
    QList<qint64> eventIds, partnerIds, actIds;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        if (!SelectRows(kinds[k], staffId, selected[k])) return false;
        Data::RowSet& rows = selected[k];
        if (k < kFirstTicketKind && rows.HasColumn(QStringLiteral("EventID")))
            eventIds << ColumnValues(rows, QStringLiteral("EventID"));
        if (k == 4) partnerIds << ColumnValues(rows, QStringLiteral("CamperStaffID"));
        if (kinds[k].ItemType == ItemType::Skill) actIds << ColumnValues(rows, QStringLiteral("ActID"));
    }
    const QHash<qint64, QString> events = Detail::EventDescriptions(eventIds, false);
    const QHash<qint64, QString> partners = PersonNames(partnerIds);
    QHash<qint64, QString> acts;
    for (qint64 actId : Detail::Distinct(actIds)) acts.insert(actId, Detail::ActName(actId));

    std::vector<LogEntry> entries;       // before the tickets
    std::vector<LogEntry> entriesAfter;  // after them
    QSet<qint64> goWithsSeen;
    for (size_t k = 0; k < std::size(kinds); ++k) {
        if (k >= kFirstTicketKind && k < kFirstOwnKindAfter) continue;
        Data::RowSet& rows = selected[k];
        for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 key = rows.Column(kinds[k].Key).IntegerValue();
            auto event = [&] { return events.value(rows.Column(QStringLiteral("EventID")).IntegerValue()); };
            QString text;
            switch (kinds[k].ItemType) {
            case ItemType::Medication: text = QStringLiteral("Medication Deleted"); break;
            case ItemType::MissingPerson: text = QStringLiteral("Missing Person Record"); break;
            case ItemType::OutOfCamp: text = QStringLiteral("Out of Camp Record"); break;
            case ItemType::GoWith:
                // A person going with the own request is journalled once.
                if (goWithsSeen.contains(key)) continue;
                goWithsSeen.insert(key);
                text = k == 3 ? name + QStringLiteral(" Deleted GoWith for ") + event()
                              : QStringLiteral(" Deleted GoWith ") +
                                    partners.value(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue());
                break;
            case ItemType::Request: text = name + QStringLiteral(" Removed request for ") + event(); break;
            case ItemType::SlackMsg: text = QStringLiteral("Removed slack message for ") + name; break;
            case ItemType::Skill:
                text = name + QStringLiteral(" Deleted Skill/Qualification ") +
                       acts.value(rows.Column(QStringLiteral("ActID")).IntegerValue());
                break;
            }
            (k < kFirstTicketKind ? entries : entriesAfter)
                .push_back({kLogDelete, kinds[k].ItemType, key, text, JournalRecord(rows)});
        }
    }

    // Departments and units keep their row; the reference to the person is cleared.
    for (const Pointer& pointer : pointers) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT * FROM ") + pointer.Table + QStringLiteral(" WHERE `") +
                                 pointer.Column + QStringLiteral("`=? ORDER BY `") + pointer.Key +
                                 QStringLiteral("` FOR UPDATE"),
                             {Id(staffId)}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            entriesAfter.push_back({kLogUpdate, pointer.ItemType, rows.Column(pointer.Key).IntegerValue(),
                               QStringLiteral("Updated ") + Data::GetRecordName(pointer.ItemType) + QLatin1Char(' ') +
                                   rows.Column(QStringLiteral("Name")).StringValue() + QStringLiteral("; ") + name +
                                   QStringLiteral(" Deleted, no longer ") + pointer.Role + QStringLiteral("; "),
                               JournalRecord(rows)});
    }

    Data::RowSet self;
    if (!Data::SQLSelect(self, QStringLiteral("SELECT * FROM staff WHERE `StaffID`=? FOR UPDATE"), {Id(staffId)}))
        return false;
    if (self.AfterLastRow()) return false;
    entriesAfter.push_back({kLogDelete, ItemType::Staff, staffId, name + QStringLiteral(" Deleted"), JournalRecord(self)});
    self.Close();

    auto deleteKind = [&](const Dependent& kind) {
        return Data::SQLExecute(QStringLiteral("DELETE FROM ") + kind.Table + QStringLiteral(" WHERE ") + kind.Condition,
                                {Id(staffId)});
    };
    if (!Detail::WriteLogEntries(entries)) return false;
    for (size_t k = 0; k < kFirstTicketKind; ++k)
        if (!deleteKind(kinds[k])) return false;

    // The tickets, one at a time, each journalled by its routine; a camper
    // ticket alone, without the events that continue its event.
    for (Data::RowSet& rows = selected[kCamperTickets]; !rows.AfterLastRow(); rows.MoveNext()) {
        Events::RemoveCamperTicket(rows.Column(QStringLiteral("CtktID")).IntegerValue(), false);
        if (transaction.Failed()) return false;
    }
    for (Data::RowSet& rows = selected[kStaffTickets]; !rows.AfterLastRow(); rows.MoveNext()) {
        Events::DeleteStaffTicket(rows.Column(QStringLiteral("StktID")).IntegerValue());
        if (transaction.Failed()) return false;
    }
    // A staff ticket the department restriction kept (the person's departments
    // changed since the check above) must not outlive the person.
    Data::RowSet left;
    if (!Data::SQLSelect(left,
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM ctkt WHERE `CamperStaffID`=?) + "
                                        "(SELECT COUNT(*) FROM stkt WHERE `StaffID`=?) AS Tickets"),
                         {Id(staffId), Id(staffId)}))
        return false;
    const qint64 ticketsLeft = left.AfterLastRow() ? 0 : left.Column(QStringLiteral("Tickets")).IntegerValue();
    left.Close();
    if (ticketsLeft > 0) {
        Refuse(notInDept);
        return false;
    }

    if (!Detail::WriteLogEntries(entriesAfter)) return false;
    for (size_t k = kFirstOwnKindAfter; k < std::size(kinds); ++k)
        if (!deleteKind(kinds[k])) return false;
    for (const Pointer& pointer : pointers)
        if (!Data::SQLExecute(QStringLiteral("UPDATE ") + pointer.Table + QStringLiteral(" SET `") + pointer.Column +
                                  QStringLiteral("`=0, UpdateBy=?, UpdateDate=? WHERE `") + pointer.Column +
                                  QStringLiteral("`=?"),
                              {Id(Data::CurrentUserID), Detail::NowText(), Id(staffId)}))
            return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM staff WHERE `StaffID`=?"), {Id(staffId)})) return false;
    return transaction.Commit();
}

}  // namespace People
