// Bunk and staff tickets: adding, changing and removing the rows of btkt and
// stkt, with the department restriction, the staff eligibility prompt, the
// cache clear of the event and the journal.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/People.h"
#include "session/Debug.h"
#include "session/Journal.h"

#include <QDateTime>

namespace Events {

using Internal::Id;
using Internal::MayWrite;

namespace {

// A statement of the running transaction failed: the rest is refused anyway.
bool TransactionBroken() { return Data::DB && Data::DB->TransactionFailed(); }

// A step that stopped short outside a transaction of its own: a caller's
// transaction, when there is one, must not be committed half-done.
void FailCallersTransaction()
{
    // AddStaffTicket runs its checks before it opens a Transaction of its own, so a plain return
    // there would go unnoticed by a surrounding one. Marking the connection's transaction as
    // failed carries the news to that caller.
    if (Data::DB) Data::DB->MarkTransactionFailed();
}

// Three outcomes are kept apart because callers end differently: Inside goes on, Outside is a
// quiet refusal that leaves a surrounding transaction usable, and Failed means the query itself
// did not run, so the work must not be committed.
enum class Gate { Inside, Outside, Failed };

// The department restriction: whether the person the query counts is inside
// the user's department (the query takes the id and the department three times).
Gate DepartmentGate(const QString& countSql, qint64 id, const QString& call)
{
    // Department 0 means no restriction. No query runs, so Inside says nothing here about whether
    // the person or ticket exists; callers have to cope with a missing row themselves.
    if (Data::UserDeptID == 0) return Gate::Inside;
    Data::RowSet rows;
    // The bound values follow the order of the question marks: the id first, then the department
    // once for each of the three slots. A query passed in here must keep that order.
    const QVariant dept = Id(Data::UserDeptID);
    if (!Data::SQLSelect(rows, countSql, {Id(id), dept, dept, dept})) return Gate::Failed;
    // With user department 4, a person holding slots 2, 4, 0 counts 1 and is Inside; slots 2, 5, 0
    // count 0 and are Outside. An id that matches no row also counts 0, so a restricted user gets
    // Outside for it.
    const qint64 count = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("RCount")).IntegerValue();
    rows.Close();
    if (count > 0) return Gate::Inside;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Silent fail due to department restriction: ") + call);
    return Gate::Outside;
}

Gate PersonGate(qint64 eventId, qint64 staffId, const QString& routine)
{
    // The routine name and both ids serve only the trace line; the event plays no part in the
    // decision.
    return DepartmentGate(QStringLiteral("SELECT COUNT(*) AS RCount FROM staff WHERE StaffID=? AND "
                                         "(Dept1ID=? OR Dept2ID=? OR Dept3ID=?);"),
                          staffId,
                          routine + QLatin1Char('(') + QString::number(eventId) + QLatin1Char(',') +
                              QString::number(staffId) + QLatin1Char(')'));
}

Gate TicketGate(qint64 stktId, const QString& routine)
{
    // The inner join needs the staff row, so a ticket whose person no longer exists counts 0 and
    // is Outside for a restricted user. Only with department 0 does such a ticket get past this
    // gate.
    return DepartmentGate(QStringLiteral("SELECT COUNT(*) AS RCount FROM stkt INNER JOIN staff ON stkt.StaffID = "
                                         "staff.StaffID WHERE StktID=? AND (Dept1ID=? OR Dept2ID=? OR Dept3ID=?);"),
                          stktId, routine + QLatin1Char('(') + QString::number(stktId) + QLatin1Char(')'));
}

// Inserts the staff ticket, filled and journalled; no restriction and no check.
// False after a failure (the caller's transaction then rolls back).
bool InsertStaffRow(qint64 eventId, qint64 staffId, qint64 level, bool flagged)
{
    // Must run inside a transaction opened by the caller: the cache clear, the new row and its
    // journal entry are separate writes, and a false return relies on that transaction to undo
    // those already made.
    if (!ClearEventQuality(ItemType::Event, eventId)) return false;
    // The row is created first and filled afterwards: the new key is used to read the row back,
    // and the columns are then set and saved through the row set. Key 0 means no row was made.
    const qint64 stktId = Data::NewRecord(ItemType::Stkt);
    if (stktId == 0) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM stkt WHERE `StktID`=?"), {Id(stktId)})) return false;
    if (rows.AfterLastRow()) return false;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(eventId));
    rows.SetColumn(QStringLiteral("StaffID"), Id(staffId));
    rows.SetColumn(QStringLiteral("Level"), Id(level));
    rows.SetColumn(QStringLiteral("Flagged"), Id(NormalizeBoolean(flagged)));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return false;
    // The journal text names the event as it stands in the saved row, not as it was passed in.
    const qint64 savedEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    WriteLog(2, ItemType::Stkt, QStringLiteral("I"), stktId,
             QStringLiteral("Add Staff ") + People::PersonName(staffId, false, false) + QStringLiteral(" to Event ") +
                 EventDescription(savedEvent, 1, true, true));
    rows.Close();
    // WriteLog's outcome is not looked at where it is called, so a failed journal statement shows
    // up here, through the state of the transaction.
    return !TransactionBroken();
}

}  // namespace

// ---------------------------------------------------------------- bunk tickets

void AddBunkTicket(qint64 eventId, qint64 bunkId)
{
    // Opened before the right check, so each early return below leaves without Commit and counts
    // as a failure, also for a caller's transaction that this one has joined.
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!MayWrite(QStringLiteral("AddBunkTicket(%1,%2)").arg(eventId).arg(bunkId))) return;

    // Cleared before the ticket is created; if this fails, no row has been made yet.
    if (!ClearEventQuality(ItemType::Event, eventId)) return;
    const qint64 btktId = Data::NewRecord(ItemType::Btkt);
    if (btktId == 0) return;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM btkt WHERE `BtktID`=?"), {Id(btktId)})) return;
    if (rows.AfterLastRow()) return;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(eventId));
    rows.SetColumn(QStringLiteral("BunkID"), Id(bunkId));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return;
    const qint64 savedEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    WriteLog(2, ItemType::Btkt, QStringLiteral("I"), btktId,
             QStringLiteral("Add ") + Data::BunkWord + QLatin1Char(' ') + GetBunkName(bunkId) +
                 QStringLiteral(" to Event ") + EventDescription(savedEvent, 1, true, true));
    rows.Close();
    transaction.Commit();
}

void RemoveBunkTicket(qint64 btktId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!MayWrite(QStringLiteral("RemoveBunkTicket(%1)").arg(btktId))) return;

    // Given the ticket's key rather than an event's, so it has to run while the ticket row still
    // exists to lead to its event.
    if (!ClearEventQuality(ItemType::Btkt, btktId)) return;
    // A ticket whose bunk has gone is removed all the same, with an empty name.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT btkt.BtktID, btkt.EventID, bunk.Name FROM btkt LEFT JOIN bunk ON "
                                        "btkt.BunkID = bunk.BunkID WHERE BtktID=?"),
                         {Id(btktId)}))
        return;
    if (rows.AfterLastRow()) {
        // Gone already: nothing to journal or delete.
        transaction.Commit();
        return;
    }
    // Event and bunk name are copied out before the row set is closed, because the journal text
    // below still needs them.
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QString bunkName = rows.Column(QStringLiteral("Name")).StringValue();
    rows.Close();
    WriteLog(11, ItemType::Btkt, QStringLiteral("D"), btktId,
             QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + bunkName + QStringLiteral(" from Event ") +
                 EventDescription(eventId, 1, false, true));
    // The ticket is deleted only once its journal row is in; after a failed journal statement the
    // routine leaves without Commit and the ticket stays.
    if (TransactionBroken()) return;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE `BtktID`=?"), {Id(btktId)})) return;
    transaction.Commit();
}

// ---------------------------------------------------------------- staff tickets

void AddStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged, bool quiet)
{
    // No transaction of this routine is open yet, so a refusal has to be passed on by hand. In
    // InsertStaffTicket the same refusal needs no such call, because leaving without Commit does
    // it.
    if (!MayWrite(QStringLiteral("AddStaffTicket(%1,%2)").arg(eventId).arg(staffId))) {
        FailCallersTransaction();
        return;
    }
    // Only a failed query spoils the caller's transaction. A person outside the department is
    // passed over, and a caller adding several people can carry on with the next.
    switch (PersonGate(eventId, staffId, QStringLiteral("AddStaffTicket"))) {
    case Gate::Failed: FailCallersTransaction(); return;
    case Gate::Outside: return;
    case Gate::Inside: break;
    }

    // Eligibility is a warning, not a bar: a false answer leads to a skip or to a question, and
    // the user may still schedule the person. InsertStaffTicket leaves this step out.
    if (!CanScheduleStaff(staffId, eventId)) {
        // A quiet skip is not marked as a failure, so whatever a surrounding transaction has
        // already done can still be committed.
        if (quiet) return;
        const QString message = EventDescription(eventId, 1, true, true) + QStringLiteral("   ") +
                                People::PersonName(staffId, false, false) + QStringLiteral(": ") + CheckMessage;
        // The question comes before this routine opens its own transaction, so none of its own
        // stays open while the user thinks. Answer 1 is the first button, Schedule; any other
        // answer leaves without adding a ticket.
        const int answer = MessageBox(kIconQuestion, message, QStringLiteral("Do you want to schedule anyway?"),
                                      QStringLiteral("Schedule"), QString(), QStringLiteral("Skip"), 1);
        if (answer != 1) return;
    }

    // The restriction has been applied above; the row goes in on its own.
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    // When InsertStaffRow returns false, Commit is skipped and the partly filled row goes with the
    // rollback.
    if (InsertStaffRow(eventId, staffId, level, flagged)) transaction.Commit();
}

void InsertStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged)
{
    // The transaction surrounds the right check and the gate as well, so every way out must
    // choose: Commit for an outcome that is no failure, a plain return for one that is.
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!MayWrite(QStringLiteral("InsertStaffTicket(%1,%2)").arg(eventId).arg(staffId))) return;
    switch (PersonGate(eventId, staffId, QStringLiteral("InsertStaffTicket"))) {
    case Gate::Failed: return;
    case Gate::Outside: transaction.Commit(); return;  // a silent refusal, not a failure
    case Gate::Inside: break;
    }
    if (InsertStaffRow(eventId, staffId, level, flagged)) transaction.Commit();
}

void ModifyStaffTicket(qint64 stktId, qint64 level, bool flagged)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!MayWrite(QStringLiteral("ModifyStaffTicket(%1)").arg(stktId))) return;
    switch (TicketGate(stktId, QStringLiteral("ModifyStaffTicket"))) {
    case Gate::Failed: return;
    case Gate::Outside: transaction.Commit(); return;
    case Gate::Inside: break;
    }

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM stkt WHERE `StktID`=?"), {Id(stktId)})) return;
    // With department 0 the gate ran no query, so a missing ticket first shows here; for a
    // restricted user it has already ended as Outside.
    if (rows.AfterLastRow()) {
        transaction.Commit();  // no such ticket: nothing saved, journalled or cleared
        return;
    }
    // Event and person are read for the journal text and the cache clear; neither is changed, so a
    // ticket cannot be moved to another event or person this way.
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Edit();
    rows.SetColumn(QStringLiteral("Level"), Id(level));
    rows.SetColumn(QStringLiteral("Flagged"), Id(NormalizeBoolean(flagged)));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return;
    WriteLog(2, ItemType::Stkt, QStringLiteral("I"), stktId,
             QStringLiteral("Modify Staff Level and/or Flagged ") + People::PersonName(staffId, false, false) +
                 QStringLiteral(" to Event ") + EventDescription(eventId, 1, true, true));
    rows.Close();
    // The one change whose cache clear comes after it.
    if (!ClearEventQuality(ItemType::Event, eventId)) return;
    // Reached only when the cache clear has worked as well; otherwise the level and flag saved
    // above are rolled back together with their journal row.
    transaction.Commit();
}

void DeleteStaffTicket(qint64 stktId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!MayWrite(QStringLiteral("DeleteStaffTicket(%1)").arg(stktId))) return;
    // The gate stands before the cache clear, so a refused ticket leaves the event's cached
    // quality alone.
    switch (TicketGate(stktId, QStringLiteral("DeleteStaffTicket"))) {
    case Gate::Failed: return;
    // Committing keeps a joined transaction good, so the caller is not told that the ticket is
    // still there. DeletePerson therefore counts the remaining tickets after its loop and refuses
    // if one is left.
    case Gate::Outside: transaction.Commit(); return;
    case Gate::Inside: break;
    }

    // As with bunk tickets, the clear goes by the ticket's key and must come before the DELETE.
    if (!ClearEventQuality(ItemType::Stkt, stktId)) return;
    // A ticket whose person has gone is removed all the same, with an empty name.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT stkt.StktID, stkt.EventID, staff.PName FROM stkt LEFT JOIN staff ON "
                                        "stkt.StaffID = staff.StaffID WHERE StktID=?"),
                         {Id(stktId)}))
        return;
    if (rows.AfterLastRow()) {
        transaction.Commit();
        return;
    }
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QString shortName = rows.Column(QStringLiteral("PName")).StringValue();
    rows.Close();
    WriteLog(11, ItemType::Stkt, QStringLiteral("D"), stktId,
             QStringLiteral("Removed Staff ") + shortName + QStringLiteral(" from Event ") +
                 EventDescription(eventId, 1, false, true));
    // Keeps the order journal first, then delete: without a journal row DeletePerson's promise
    // that a deletion can be undone row by row would not hold for this ticket.
    if (TransactionBroken()) return;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE `StktID`=?"), {Id(stktId)})) return;
    transaction.Commit();
}

}  // namespace Events
