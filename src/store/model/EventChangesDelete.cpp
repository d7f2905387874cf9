// Deleting an event with everything that hangs on it, duplicating an event with
// its tickets, and removing a sign-up unit.
//
// A deletion and a duplication each run in one transaction with all their
// journal rows: a failure anywhere leaves the database as it was.

#include "model/EventChanges.h"
#include "model/EventsInternal.h"

#include "app/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/EventChains.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/People.h"
#include "session/Debug.h"
#include "session/Globals.h"
#include "session/WaitCursor.h"
#include "session/Journal.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace Events {

using Internal::FailCallersTransaction;
using Internal::Id;
using Internal::InTransaction;
using Internal::MayWrite;

namespace {

// Runs the select and hands each row's key to remove, in the order the rows
// come. False when the select failed, a removal reported false or the
// transaction failed on the way.
bool ForEachKey(const QString& sql, qint64 eventId, const QString& keyColumn, const std::function<bool(qint64)>& remove)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(eventId)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        if (!remove(rows.Column(keyColumn).IntegerValue())) return false;
        if (Data::DB && Data::DB->TransactionFailed()) return false;
    }
    rows.Close();
    return true;
}

enum class DeletionGate { Allowed, Refused, Failed };

// A user restricted to a department may delete an event only when its staff all
// belong to that department and it holds no bunk and no camper. A staff ticket
// whose person no longer exists counts as outside. Decides only: the refusal is
// told by the caller once the transaction has ended.
DeletionGate DepartmentAllowsDeletion(qint64 eventId)
{
    if (Data::UserDeptID == 0) return DeletionGate::Allowed;
    const QVariant dept = Id(Data::UserDeptID);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT (SELECT COUNT(*) FROM stkt LEFT JOIN staff ON stkt.StaffID=staff.StaffID "
                                        "WHERE stkt.EventID=? AND IFNULL(staff.Dept1ID,0)<>? AND IFNULL(staff.Dept2ID,0)<>? "
                                        "AND IFNULL(staff.Dept3ID,0)<>?) + "
                                        "(SELECT COUNT(*) FROM btkt WHERE btkt.EventID=?) + "
                                        "(SELECT COUNT(*) FROM ctkt WHERE ctkt.EventID=?) AS Blocking"),
                         {Id(eventId), dept, dept, dept, Id(eventId), Id(eventId)}))
        return DeletionGate::Failed;
    const qint64 blocking = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("Blocking")).IntegerValue();
    rows.Close();
    return blocking == 0 ? DeletionGate::Allowed : DeletionGate::Refused;
}

// True when nothing names the event any more. A removal routine that declined
// quietly (or whose read failed) leaves its row behind; the event must not go
// then, or the row would point at nothing.
bool NothingAttached(qint64 eventId)
{
    static const char* const kTables[] = {"gowith", "request", "missingperson", "btkt", "stkt", "ctkt", "signupunit"};
    QStringList counts;
    QVariantList params;
    for (const char* table : kTables) {
        counts << QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE EventID=?)").arg(QLatin1String(table));
        params << Id(eventId);
    }
    counts << QStringLiteral("(SELECT COUNT(*) FROM event WHERE ChainEventID=?)");
    params << Id(eventId);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ") + counts.join(QStringLiteral(" + ")) + QStringLiteral(" AS Remaining"),
                         params))
        return false;
    const qint64 left = rows.AfterLastRow() ? -1 : rows.Column(QStringLiteral("Remaining")).IntegerValue();
    rows.Close();
    if (left != 0 && Data::DebugInfo)
        Debug::Print(QStringLiteral("DeleteEvent: ") + QString::number(left) + QStringLiteral(" rows still name event ") +
                     QString::number(eventId) + QStringLiteral("; nothing deleted"));
    return left == 0;
}

enum class Removal { Removed, Gone, Failed };

Removal RemoveSignupUnitSteps(qint64 signupUnitId)
{
    Data::RowSet rows;
    // A sign-up unit whose unit is gone is removed all the same, with an empty name.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT signupunit.EventID, unit.Name AS UnitName FROM signupunit LEFT JOIN unit "
                                        "ON signupunit.UnitID = unit.UnitID WHERE SignupUnitID=?"),
                         {Id(signupUnitId)}))
        return Removal::Failed;
    if (rows.AfterLastRow()) return Removal::Gone;
    const QString text = QStringLiteral("Removed Signup ") + Data::UnitWord + QLatin1Char(' ') +
                         rows.Column(QStringLiteral("UnitName")).StringValue() + QStringLiteral(" from Event ") +
                         EventDescription(rows.Column(QStringLiteral("EventID")).IntegerValue(), 1, false, true);
    rows.Close();
    WriteLog(11, ItemType::SignupUnit, QStringLiteral("D"), signupUnitId, text);

    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT * FROM signupunit WHERE `SignupUnitID`=?"), {Id(signupUnitId)}))
        return Removal::Failed;
    if (row.AfterLastRow()) return Removal::Failed;  // journalled above: the entry must not stay
    const bool deleted = Data::DeleteRecord(row);
    row.Close();
    return deleted ? Removal::Removed : Removal::Failed;
}

// A removal routine of a ticket that declined or failed leaves its row
// behind; NothingAttached then keeps the event.
bool Removed(Outcome outcome) { return outcome != Outcome::Failed; }

// The deletion in its transaction, decided and written; nothing is shown.
Outcome DeleteEventSteps(qint64 eventId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    switch (DepartmentAllowsDeletion(eventId)) {
    case DeletionGate::Failed: return Outcome::Failed;
    case DeletionGate::Refused: transaction.NothingToDo(); return Outcome::OutsideDept;
    case DeletionGate::Allowed: break;
    }
    Data::RowSet event;
    if (!Data::SQLSelect(event, QStringLiteral("SELECT * FROM event WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;
    if (event.AfterLastRow()) {
        transaction.NothingToDo();  // gone already
        return Outcome::NothingToDo;
    }
    if (!ClearEventQuality(ItemType::Event, eventId)) return Outcome::Failed;

    if (!ForEachKey(QStringLiteral("SELECT `GoWithID` FROM gowith WHERE `EventID`=?"), eventId,
                    QStringLiteral("GoWithID"), [](qint64 id) { return People::DeleteGoWith(id); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `RequestID` FROM request WHERE `EventID`=?"), eventId,
                    QStringLiteral("RequestID"), [](qint64 id) { return People::DeleteRequest(id); }))
        return Outcome::Failed;

    // Missing-person reports: journalled one by one, deleted together.
    if (!ForEachKey(QStringLiteral("SELECT * FROM missingperson WHERE `EventID`=?"), eventId, QStringLiteral("MPID"),
                    [](qint64 id) {
                        WriteLog(11, ItemType::MissingPerson, QStringLiteral("D"), id,
                                 QStringLiteral("Missing Person Record"));
                        return true;
                    }))
        return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM missingperson WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;

    if (!ForEachKey(QStringLiteral("SELECT `BtktID` FROM btkt WHERE `EventID`=?"), eventId, QStringLiteral("BtktID"),
                    [](qint64 id) { return Removed(RemoveBunkTicket(id)); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `StktID` FROM stkt WHERE `EventID`=?"), eventId, QStringLiteral("StktID"),
                    [](qint64 id) { return Removed(DeleteStaffTicket(id)); }))
        return Outcome::Failed;
    // Only the ticket on this event goes; the camper keeps the tickets on the
    // events this one continues into.
    if (!ForEachKey(QStringLiteral("SELECT `CtktID` FROM ctkt WHERE `EventID`=?"), eventId, QStringLiteral("CtktID"),
                    [](qint64 id) { return Removed(RemoveCamperTicket(id, false)); }))
        return Outcome::Failed;
    if (!ForEachKey(QStringLiteral("SELECT `SignupUnitID` FROM signupunit WHERE `EventID`=?"), eventId,
                    QStringLiteral("SignupUnitID"),
                    [](qint64 id) { return RemoveSignupUnitSteps(id) != Removal::Failed; }))
        return Outcome::Failed;
    // Events that continued into this one keep their rows and lose the link.
    if (!ForEachKey(QStringLiteral("SELECT `EventID` FROM event WHERE `ChainEventID`=?"), eventId,
                    QStringLiteral("EventID"), [](qint64 id) {
                        EndChain(id);
                        return true;
                    }))
        return Outcome::Failed;

    if (!Data::SQLExecute(QStringLiteral("DELETE FROM medprep WHERE `EventID`=?"), {Id(eventId)})) return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM livecheck WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;
    if (!NothingAttached(eventId)) return Outcome::Failed;

    // Journalled while the row still exists, so the deletion can be undone.
    WriteLog(11, ItemType::Event, QStringLiteral("D"), eventId,
             QStringLiteral("Deleted Event ") + EventDescription(eventId, 1, true, true));
    if (!Data::DeleteRecord(event)) return Outcome::Failed;
    event.Close();
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

// Copies the tickets of one kind from the event onto the copy, in key order, as
// row-by-row copies would: every column in use but the key, the copy's EventID,
// the current user, today's date and Seq 0. One statement.
bool CopyTickets(qint64 itemType, qint64 fromEventId, qint64 toEventId)
{
    const QString table = Data::GetTableName(itemType);
    const QString key = Data::GetKeyField(itemType);
    QStringList names, values;
    QVariantList params;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const BackupRestore::FieldInfo& column = App().Fields.Entry(itemType - 10000, field);
        if (!column.InUse || column.IsKey) continue;
        const QString name = Data::BackQuoted(column.Name);
        names << name;
        if (column.Name.compare(QLatin1String("EventID"), Qt::CaseInsensitive) == 0) {
            values << QStringLiteral("?");
            params << Id(toEventId);
        } else {
            values << name;
        }
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    values << QStringLiteral("?") << QStringLiteral("DATE(?)") << QStringLiteral("0");
    params << Id(Data::CurrentUserID) << Data::SQLNow();
    params << Id(fromEventId);
    return Data::SQLExecute(QStringLiteral("INSERT INTO `") + table + QStringLiteral("` (") + names.join(QLatin1Char(',')) +
                                QStringLiteral(") SELECT ") + values.join(QLatin1Char(',')) + QStringLiteral(" FROM `") +
                                table + QStringLiteral("` WHERE `EventID`=? ORDER BY ") + Data::BackQuoted(key),
                            params);
}

}  // namespace

void TellEventNotDeleted()
{
    MessageBox(kIconStop,
               QStringLiteral("Event cannot be deleted because it contains staff outside your department, or contains ") +
                   Data::BunkWordPlural + QStringLiteral(" or campers."),
               QString(), QString(), QString(), QString(), 1);
}

Outcome DeleteEvent(qint64 eventId)
{
    if (!MayWrite(QStringLiteral("DeleteEvent(") + QString::number(eventId) + QLatin1Char(')'))) {
        FailCallersTransaction();
        return Outcome::Refused;
    }
    // Inside a caller's transaction the caller tells the refusal, after it.
    const bool tellHere = !InTransaction();
    const Outcome outcome = DeleteEventSteps(eventId);
    if (outcome == Outcome::OutsideDept && tellHere) TellEventNotDeleted();
    return outcome;
}

qint64 DuplicateEvent(qint64 eventId)
{
    if (!MayWrite(QStringLiteral("DuplicateEvent(") + QString::number(eventId) + QLatin1Char(')'))) return 0;
    const Globals::WaitCursor waiting;

    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    // Every column but the key: place, activity, type, limits, hidden state, group and link.
    const qint64 copyId = Data::DuplicateRecord(ItemType::Event, eventId);
    if (copyId == 0) return 0;  // no copy, so no tickets to put on it
    // The copy continues into nothing (journalled when the source had a link).
    SetEventContinues(copyId, false);
    if (transaction.Failed()) return 0;
    for (qint64 itemType : {ItemType::Btkt, ItemType::Stkt, ItemType::Ctkt})
        if (!CopyTickets(itemType, eventId, copyId)) return 0;
    return transaction.Commit() ? copyId : 0;
}

void RemoveSignupUnit(qint64 signupUnitId)
{
    if (!MayWrite(QStringLiteral("RemoveSignupUnit(") + QString::number(signupUnitId) + QLatin1Char(')'))) return;
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    switch (RemoveSignupUnitSteps(signupUnitId)) {
    case Removal::Removed: transaction.Commit(); break;
    case Removal::Gone: transaction.NothingToDo(); break;
    case Removal::Failed: break;
    }
}

}  // namespace Events
