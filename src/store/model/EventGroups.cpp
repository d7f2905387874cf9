// Event groups: opening the group window, moving one event in or out of a
// group, and grouping automatically (one group around an event, or all events).

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/Records.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <memory>
#include <utility>

namespace Events {

qint64 AutoGroupProgress = 0;

using Internal::Id;
using Internal::MayWrite;

namespace {

// The fixed minimum bunk-list score of grouping all events.
constexpr qint64 kAutoGroupAllMinimum = 75;

void TraceGrouping(const QString& text)
{
    if (Data::DebugInfo) Debug::Print(text);
}

// How events are named in journal texts and trace lines.
QString Description(qint64 eventId) { return EventDescription(eventId, 1, true, true); }

// Ungroup and regroup differ only in the group written and the journal's word.
// The row is written only while its Seq is still the one read just before, so
// another user's change in between is never overwritten.
Outcome ChangeGroupSteps(qint64 eventId, qint64 groupId, const QString& word)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Seq` FROM event WHERE `EventID`=?"), {Id(eventId)}))
        return Outcome::Failed;
    if (rows.AfterLastRow()) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    const qint64 seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
    rows.Close();
    const QString text = word + QStringLiteral(" Event ") + Description(eventId);
    // Journalled before the write, so the entry holds the row as it was.
    WriteLog(1, ItemType::Event, QStringLiteral("U"), eventId, text);
    if (Internal::TransactionBroken()) return Outcome::Failed;
    switch (Data::UpdateIfUnchanged(QStringLiteral("event"), QStringLiteral("EventID"), eventId, seq,
                                    {{QStringLiteral("GroupID"), Id(groupId)}})) {
    case Data::GuardedWrite::Written: break;
    // Left unended, the scope takes the journal row back with it.
    case Data::GuardedWrite::ChangedMeanwhile: return Outcome::ChangedMeanwhile;
    case Data::GuardedWrite::Failed: return Outcome::Failed;
    }
    WriteLog(2, ItemType::Event, QStringLiteral("U"), eventId, text);
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome ChangeGroup(const char* routine, qint64 eventId, qint64 groupId, const QString& word)
{
    if (!MayWrite(routine, eventId)) {
        Internal::FailCallersTransaction();
        return Outcome::Refused;
    }
    const bool tellHere = !Internal::InTransaction();
    const Outcome outcome = ChangeGroupSteps(eventId, groupId, word);
    if (outcome == Outcome::ChangedMeanwhile && tellHere) TellEventChangedMeanwhile(eventId);
    return outcome;
}

// The BunkIDs of the events the query lists (columns EventID and BunkID).
bool ReadBunkLists(const QString& sql, const QVariantList& params, QHash<qint64, QList<qint64>>& lists)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        lists[rows.Column(QStringLiteral("EventID")).IntegerValue()] << rows.Column(QStringLiteral("BunkID")).IntegerValue();
    rows.Close();
    return true;
}

// Writes only GroupID, as automatic grouping without the journal does.
bool WriteGroupID(qint64 eventId, qint64 groupId)
{
    return Data::SQLExecute(QStringLiteral("UPDATE event SET GroupID=?, Seq=Seq+1 WHERE EventID=?"),
                            {Id(groupId), Id(eventId)});
}

Outcome AutoGroupSteps(qint64 eventId, qint64 groupId, qint64 minimum, bool journal, qint64& changedMeanwhile)
{
    TraceGrouping(QStringLiteral("AutoGroupEvent: EventID=") + QString::number(eventId) + QStringLiteral(", GroupID=") +
          QString::number(groupId));

    const QString columns = QStringLiteral(
        "SELECT event.EventID, event.GroupID, egroup.Locked, event.ActID, event.ETypeID, loc.AreaID FROM ((event LEFT "
        "JOIN egroup ON event.GroupID = egroup.GroupID) INNER JOIN actloc ON event.ActLocID = actloc.ActLocID) INNER "
        "JOIN loc ON actloc.LocID = loc.LocID WHERE ");
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, columns + QStringLiteral("event.EventID=?"), {Id(eventId)})) return Outcome::Failed;
    if (rows.AfterLastRow()) {
        rows.Close();
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    const qint64 actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
    const qint64 eTypeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
    const qint64 areaId = rows.Column(QStringLiteral("AreaID")).IntegerValue();
    rows.Close();

    // Only events of the event's activity and type are ever scored against it:
    // their bunks are read once instead of two queries per comparison.
    QHash<qint64, QList<qint64>> bunks;
    if (!ReadBunkLists(QStringLiteral("SELECT btkt.EventID, btkt.BunkID FROM btkt INNER JOIN event ON btkt.EventID = "
                                      "event.EventID WHERE event.ActID=? AND event.ETypeID=? ORDER BY btkt.BunkID"),
                       {Id(actId), Id(eTypeId)}, bunks))
        return Outcome::Failed;
    auto score = [&](qint64 other) { return BunkListScore(bunks.value(eventId), bunks.value(other)); };

    // With the journal each move is a guarded change of its own; the first
    // that does not go through ends the run (and the transaction rolls back).
    Outcome stopped = Outcome::Failed;
    auto moved = [&](qint64 id, Outcome outcome) {
        if (Succeeded(outcome) && !transaction.Failed()) return true;
        stopped = outcome == Outcome::ChangedMeanwhile ? outcome : Outcome::Failed;
        if (outcome == Outcome::ChangedMeanwhile) changedMeanwhile = id;
        return false;
    };
    auto takeOut = [&](qint64 member) {
        if (journal) return moved(member, ChangeGroupSteps(member, 0, QStringLiteral("Ungroup")));
        return WriteGroupID(member, 0);
    };
    auto putIn = [&](qint64 candidate) {
        if (journal) return moved(candidate, ChangeGroupSteps(candidate, groupId, QStringLiteral("Regroup")));
        return WriteGroupID(candidate, groupId);
    };

    // Members that no longer fit leave the group.
    if (!Data::SQLSelect(rows, columns + QStringLiteral("egroup.GroupID=?"), {Id(groupId)})) return Outcome::Failed;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 member = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const bool fits = rows.Column(QStringLiteral("ActID")).IntegerValue() == actId &&
                          rows.Column(QStringLiteral("ETypeID")).IntegerValue() == eTypeId &&
                          rows.Column(QStringLiteral("AreaID")).IntegerValue() == areaId && score(member) >= minimum;
        if (fits) {
            if (Data::DebugInfo) TraceGrouping(QStringLiteral("AutoGroupEvent: Already in group: ") + Description(member));
            continue;
        }
        if (Data::DebugInfo) TraceGrouping(QStringLiteral("AutoGroupEvent: Removing from group: ") + Description(member));
        if (!takeOut(member)) return stopped;
    }
    rows.Close();

    // Events of the same activity and type outside locked groups join or leave by their score.
    if (!Data::SQLSelect(rows,
                         columns + QStringLiteral("(Locked Is Null OR Locked<>1) AND event.ActID=? AND event.ETypeID=?"),
                         {Id(actId), Id(eTypeId)}))
        return Outcome::Failed;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 candidate = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 value = score(candidate);
        if (rows.Column(QStringLiteral("GroupID")).IntegerValue() == groupId) {
            if (value < minimum) {
                if (Data::DebugInfo)
                    TraceGrouping(QStringLiteral("AutoGroupEvent: Removing EventID ") + QString::number(candidate) +
                          QStringLiteral(" from group: ") + Description(candidate));
                if (!takeOut(candidate)) return stopped;
            } else if (Data::DebugInfo) {
                TraceGrouping(QStringLiteral("AutoGroupEvent: Event ID ") + QString::number(candidate) +
                      QStringLiteral(" already in group: ") + Description(candidate));
            }
        } else if (value >= minimum) {
            if (Data::DebugInfo)
                TraceGrouping(QStringLiteral("AutoGroupEvent: Adding EventID ") + QString::number(candidate) +
                      QLatin1Char(' ') + Description(candidate));
            if (!putIn(candidate)) return stopped;
        }
    }
    rows.Close();
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

// Makes one new unlocked group for each list of members, in their order, and
// puts the members in it: the groups in one multi-row insert (their keys the
// server's, in its step), the events in one statement. False after a
// reported failure.
bool WriteNewGroups(const std::vector<QList<qint64>>& formed)
{
    if (formed.empty()) return true;
    QList<qint64> groups;
    if (!Batch::InsertRowsWithKeys(ItemType::EGroup, {}, std::vector<QVariantList>(formed.size()), groups)) return false;
    std::vector<std::pair<qint64, qint64>> placed;  // EventID, GroupID
    for (size_t i = 0; i < formed.size(); ++i)
        for (qint64 member : formed[i]) placed.push_back({member, groups[qsizetype(i)]});
    return Data::SQLExecute(QStringLiteral("UPDATE ") + QLatin1String(Batch::kPairArrayTable) +
                                QStringLiteral(" AS placed INNER JOIN event ON event.EventID = placed.PairKey SET "
                                               "event.GroupID = placed.PairValue, event.Seq = event.Seq + 1"),
                            {Batch::PairArray(placed)});
}

}  // namespace

void EditEventGroup(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT GroupID FROM event WHERE EventID=?"), {Id(eventId)})) return;
    if (rows.AfterLastRow()) {
        rows.Close();
        return;
    }
    const qint64 groupId = rows.Column(QStringLiteral("GroupID")).IntegerValue();
    rows.Close();
    if (groupId != 0) {
        OpenEventGroupWindow(groupId);
    } else {
        MessageBox(kIconStop, QStringLiteral("This event is not in a group."), QString(), QString(), QString(), QString(),
                   1);
    }
}

void TellEventChangedMeanwhile(qint64 eventId)
{
    MessageBox(kIconStop,
               QStringLiteral("Cannot save this record because it has been changed by ") +
                   UserFullName(Data::RowUpdatedBy(QStringLiteral("event"), QStringLiteral("EventID"), eventId)),
               QStringLiteral("Event ") + Description(eventId) + QStringLiteral(" was left as the other user saved it."),
               QString(), QString(), QString(), 1);
}

Outcome UngroupEvent(qint64 eventId) { return ChangeGroup("UngroupEvent", eventId, 0, QStringLiteral("Ungroup")); }

Outcome RegroupEvent(qint64 eventId, qint64 groupId)
{
    return ChangeGroup("RegroupEvent", eventId, groupId, QStringLiteral("Regroup"));
}

Outcome AutoGroupEvent(qint64 eventId, qint64 groupId, qint64 minimum, bool journal)
{
    if (!MayWrite("AutoGroupEvent", eventId)) {
        Internal::FailCallersTransaction();
        return Outcome::Refused;
    }
    const bool tellHere = !Internal::InTransaction();
    qint64 changedMeanwhile = 0;  // the event another user saved first
    const Outcome outcome = AutoGroupSteps(eventId, groupId, minimum, journal, changedMeanwhile);
    if (outcome == Outcome::ChangedMeanwhile && tellHere) TellEventChangedMeanwhile(changedMeanwhile);
    return outcome;
}

bool AutoGroupAll(const std::function<bool()>& alsoWrite)
{
    if (!MayWrite("AutoGroupAll", 0)) return false;
    // One run at a time, here and on every workstation; a refusal is told
    // before anything is read or written.
    const Data::JobLock lock(kAutoGroupJob);
    if (!lock.Held()) {
        MessageBox(kIconStop, lock.Refusal(), QString(), QString(), QString(), QString(), 1);
        return false;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return false;

    // Dissolve the unlocked groups, then drop every group no event uses.
    if (!Data::SQLExecute(QStringLiteral("UPDATE event INNER JOIN egroup ON event.GroupID = egroup.GroupID SET "
                                         "event.GroupID = 0, event.Seq = event.Seq + 1 WHERE egroup.Locked=0")))
        return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM egroup WHERE `GroupID` NOT IN (SELECT `GroupID` FROM event)")))
        return false;

    // The events now in no group, in the order they are visited, with what a
    // seed needs: its activity and type, and whether its activity-location and
    // location exist (a seed without them forms no group).
    struct Seed {
        qint64 EventID = 0;
        qint64 ActID = 0;
        qint64 ETypeID = 0;
        bool Placed = false;
    };
    std::vector<Seed> visiting;
    QHash<qint64, int> state;  // 0 free, -1 taken
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT event.EventID, event.ActID, event.ETypeID, loc.LocID IS NOT NULL "
                                              "AS Placed FROM (event LEFT JOIN actloc ON event.ActLocID = "
                                              "actloc.ActLocID) LEFT JOIN loc ON actloc.LocID = loc.LocID WHERE "
                                              "event.GroupID=0 ORDER BY event.EventID")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const Seed seed{rows.Column(QStringLiteral("EventID")).IntegerValue(),
                        rows.Column(QStringLiteral("ActID")).IntegerValue(),
                        rows.Column(QStringLiteral("ETypeID")).IntegerValue(),
                        rows.Column(QStringLiteral("Placed")).IntegerValue() != 0};
        state.insert(seed.EventID, 0);
        visiting.push_back(seed);
    }
    rows.Close();

    // The candidates of every activity and type, and every event's bunks. The
    // run changes neither: new groups are unlocked, and locked groups keep
    // their events; so reading them once gives what a query per seed would.
    QHash<std::pair<qint64, qint64>, QList<qint64>> candidates;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT event.EventID, event.ActID, event.ETypeID FROM ((event LEFT JOIN "
                                              "egroup ON event.GroupID = egroup.GroupID) INNER JOIN actloc ON "
                                              "event.ActLocID = actloc.ActLocID) INNER JOIN loc ON actloc.LocID = "
                                              "loc.LocID WHERE (Locked Is Null OR Locked<>1) ORDER BY event.EventID")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        candidates[{rows.Column(QStringLiteral("ActID")).IntegerValue(),
                    rows.Column(QStringLiteral("ETypeID")).IntegerValue()}]
            << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    QHash<qint64, QList<qint64>> bunks;
    if (!ReadBunkLists(QStringLiteral("SELECT EventID, BunkID FROM btkt ORDER BY EventID, BunkID"), {}, bunks))
        return false;

    // The members of each new group, in the order the groups are formed; they
    // are written once the run has decided them all.
    std::vector<QList<qint64>> formed;

    const std::unique_ptr<ProgressRun> progress =
        BeginProgress(QStringLiteral("Auto Group"), QStringLiteral("Grouping events..."));
    const qsizetype lastIndex = static_cast<qsizetype>(visiting.size()) - 1;
    qint64 reported = -1;
    for (qsizetype j = 0; j <= lastIndex; ++j) {
        const qint64 percent = lastIndex > 0 ? static_cast<qint64>(j * 100 / lastIndex) : 0;
        AutoGroupProgress = percent;
        if (percent != reported) {
            reported = percent;
            if (!progress->Report(percent, 100)) {
                TraceGrouping(QStringLiteral("AutoGroupAll: cancelled"));
                AutoGroupProgress = -1;
                return false;  // the transaction rolls everything back
            }
        }
        const Seed& seed = visiting[static_cast<size_t>(j)];
        if (state.value(seed.EventID) != 0 || !seed.Placed) continue;

        const QList<qint64> seedBunks = bunks.value(seed.EventID);
        QList<qint64> members;
        for (qint64 candidate : std::as_const(candidates[{seed.ActID, seed.ETypeID}])) {
            if (BunkListScore(seedBunks, bunks.value(candidate)) < kAutoGroupAllMinimum) continue;
            auto it = state.find(candidate);
            if (it == state.end() || *it != 0) continue;
            if (Data::DebugInfo)
                TraceGrouping(QStringLiteral("AutoGroupAll: Add Event ID ") + QString::number(candidate) + QStringLiteral("  ") +
                      Description(candidate));
            *it = -1;
            members << candidate;
        }
        if (members.size() < 2) continue;
        formed.push_back(members);
    }
    if (!WriteNewGroups(formed)) return false;  // reported; the transaction is lost
    if (alsoWrite && !alsoWrite()) return false;
    if (!transaction.Commit()) return false;
    AutoGroupProgress = -1;
    return true;
}

}  // namespace Events
