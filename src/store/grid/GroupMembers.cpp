/*
 * Reads an event group with its member events, saves the group's lock, and moves events out of
 * their group or into a new one. A save depends on an earlier read: ReadGroup gives the Seq that
 * must be handed back to SaveLock, and a different Seq in the row means that someone saved in
 * between. The two moves share their checks and the loop over the events and differ in the target
 * group. Each change runs in one transaction, and a return before Commit gives up what was done so
 * far.
 */
#include "grid/GroupMembers.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "grid/ListedEvents.h"
#include "model/Events.h"
#include "session/Globals.h"

namespace GroupMembers {

using Data::Id;

namespace {

bool MayChange() { return Data::UpdatePriv; }

// Shows a failure inside the open transaction after a call whose result is not looked at, such as
// WriteLog in SaveLock. Without a connection it answers false.
bool TransactionBroken() { return Data::DB && Data::DB->TransactionFailed(); }

}  // namespace

std::optional<GroupRead> ReadGroup(qint64 groupId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT `Locked`, `UpdateBy`, `UpdateDate`, `Seq` FROM egroup WHERE `GroupID`=?"),
                         {Id(groupId)}))
        return std::nullopt;
    GroupRead read;
    if (rows.AfterLastRow()) return read;
    read.Found = true;
    read.Row.Locked = rows.Column(QStringLiteral("Locked")).BooleanValue();
    read.Row.UpdateBy = rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
    read.Row.UpdateDate = rows.Column(QStringLiteral("UpdateDate")).DateTimeValue();
    read.Row.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
    return read;
}

std::optional<std::vector<Member>> Members(qint64 groupId)
{
    std::vector<Member> members;
    // An ID of 0 or below is no group: the answer is an empty list without a query, not a failure.
    if (groupId <= 0) return members;
    Data::RowSet rows;
    // The LEFT JOIN keeps an event without an event type in the list, while the inner joins need
    // its activity and period.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.HiddenEvent FROM event INNER JOIN act ON "
                                        "event.ActID = act.ActID LEFT JOIN etype ON event.ETypeID = etype.ETypeID "
                                        "INNER JOIN period ON event.PeriodID = period.PeriodID WHERE event.GroupID=? "
                                        "ORDER BY act.Name, etype.Name, event.DayOfCamp, period.DisplayOrder"),
                         {Id(groupId)}))
        return std::nullopt;
    return GridLists::ListedRows<Member>(rows, true);
}

Saved SaveLock(qint64 groupId, qint64 seq, bool locked)
{
    // Result starts as Failed, so the bare returns below report a failure without setting it.
    Saved saved;
    if (!MayChange()) {
        saved.Result = SaveResult::Refused;
        return saved;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return saved;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Locked`, `Seq` FROM egroup WHERE `GroupID`=?"), {Id(groupId)}))
        return saved;
    if (rows.AfterLastRow()) {
        // Nothing has been written yet, so the transaction is ended here as an empty one and not
        // left to the scope as a failed one.
        transaction.NothingToDo();
        saved.Result = SaveResult::Gone;
        return saved;
    }
    // This comparison keeps an outdated save out of the journal. UpdateIfUnchanged compares again,
    // for a save that lands between this read and the write.
    if (rows.Column(QStringLiteral("Seq")).IntegerValue() != seq) {
        transaction.NothingToDo();
        saved.Result = SaveResult::ChangedMeanwhile;
        return saved;
    }
    QString text = QStringLiteral("Updated Event Group; ");
    if (rows.Column(QStringLiteral("Locked")).BooleanValue() != locked)
        text += QStringLiteral("Locked: ") + Globals::YesNo(locked) + QStringLiteral("; ");
    // Cuts the trailing "; ". Locking an unlocked group gives "Updated Event Group; Locked: Yes",
    // an unchanged lock just "Updated Event Group".
    text.chop(2);
    rows.Close();
    // Journalled before the write, so the entry holds the row as it was.
    WriteLog(1, ItemType::EGroup, QStringLiteral("U"), groupId, text);
    if (TransactionBroken()) return saved;
    switch (Data::UpdateIfUnchanged(QStringLiteral("egroup"), QStringLiteral("GroupID"), groupId, seq,
                                    {{QStringLiteral("Locked"), locked ? 1 : 0}})) {
    case Data::GuardedWrite::Written: break;
    // Left unended, the scope takes the journal row back with it.
    case Data::GuardedWrite::ChangedMeanwhile: saved.Result = SaveResult::ChangedMeanwhile; return saved;
    case Data::GuardedWrite::Failed: return saved;
    }
    // The second entry carries the same text but follows the write. It comes before Commit so that
    // both entries stand or fall with the row.
    WriteLog(2, ItemType::EGroup, QStringLiteral("U"), groupId, text);
    if (!transaction.Commit()) return saved;
    saved.Result = SaveResult::Saved;
    // Counts on the guarded write raising Seq by one: a row saved with 7 now holds 8, and the
    // caller can save again without another ReadGroup.
    saved.NewSeq = seq + 1;
    return saved;
}

QString ChangedMeanwhileText(qint64 groupId)
{
    return QStringLiteral("Cannot save this record because it has been changed by ") +
           UserFullName(Data::RowUpdatedBy(QStringLiteral("egroup"), QStringLiteral("GroupID"), groupId));
}

namespace {

// Moves each event into the group (0: out of its group) in the open transaction.
bool MoveEach(const QList<qint64>& eventIds, qint64 groupId, Moved& moved)
{
    // Stops at the first event that does not succeed, and the callers then return without Commit.
    // With three events and a failure at the second, the first one's move is undone and the third
    // is not tried.
    for (const qint64 eventId : eventIds) {
        const Events::Outcome outcome =
            groupId == 0 ? Events::UngroupEvent(eventId) : Events::RegroupEvent(eventId, groupId);
        if (Events::Succeeded(outcome)) continue;
        moved.Result = outcome;
        if (outcome == Events::Outcome::ChangedMeanwhile) moved.ChangedEventID = eventId;
        return false;
    }
    return true;
}

// False when there is nothing to move, or (the result says Refused) no right to.
bool MayMove(const QList<qint64>& eventIds, Moved& moved)
{
    // Tested before the right, so an empty list gives NothingToDo, the starting value of Result,
    // even to a user who may not update.
    if (eventIds.isEmpty()) return false;
    if (MayChange()) return true;
    moved.Result = Events::Outcome::Refused;
    return false;
}

// The transaction could not start (reported): nothing is moved.
Moved NotStarted(Moved& moved)
{
    moved.Result = Events::Outcome::Failed;
    return moved;
}

}  // namespace

Moved UngroupEvents(const QList<qint64>& eventIds)
{
    Moved moved;
    if (!MayMove(eventIds, moved)) return moved;
    Data::Transaction transaction;
    if (transaction.Failed()) return NotStarted(moved);
    if (!MoveEach(eventIds, 0, moved)) return moved;
    moved.Result = transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
    return moved;
}

Moved RegroupEvents(const QList<qint64>& eventIds)
{
    Moved moved;
    if (!MayMove(eventIds, moved)) return moved;
    Data::Transaction transaction;
    if (transaction.Failed()) return NotStarted(moved);
    // Made inside the transaction, so that a failed move of an event takes the new group away with
    // it.
    const qint64 group = Data::NewRecord(ItemType::EGroup);
    if (group == 0) {
        moved.Result = Events::Outcome::Failed;
        return moved;
    }
    if (!MoveEach(eventIds, group, moved)) return moved;
    if (!transaction.Commit()) {
        moved.Result = Events::Outcome::Failed;
        return moved;
    }
    moved.Result = Events::Outcome::Done;
    // Set only after the commit, so the caller never gets the ID of a group that was rolled back.
    moved.NewGroupID = group;
    return moved;
}

}  // namespace GroupMembers
