#pragma once
// Continuation chains and event groups.
//
// An event names the event that continues it in the next period
// (event.ChainEventID, 0 for none); linked events form a chain. Events can also
// be bound into groups (event.GroupID, table egroup), by hand or automatically
// by activity, event type, area and how far their bunks agree.
//
// Every routine that writes needs the user's update right (the administrator
// right alone does not do) and otherwise ends without a change. Each change runs in one
// transaction together with its journal rows, so a failed step leaves nothing
// half-written; a routine called inside a caller's transaction joins it.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace Events {

// ---------------------------------------------------------------- chains

// The event of the same day, hidden state, activity-location and event type in
// the period before (previous) or after it whose bunks are the same (score
// 100); from the first or last period of the day the last or first period of
// the adjacent day is searched, but only when the adjacent period of the same
// day holds no candidate at all. 0 when there is none.
qint64 FindAdjacentPeriodEvent(qint64 eventId, bool previous);

// How far the bunks of two events agree, 0 to 100: 100 for the same bunks (also
// for two events without bunks), 0 when only one has bunks, otherwise shared
// bunks times 100 over all bunks of either, rounded down. 0 on a failed query.
qint64 CompareBunkLists(qint64 eventId, qint64 otherEventId);
// The same score for two lists of BunkIDs (a bunk may appear more than once,
// as rows of btkt can).
qint64 BunkListScore(const QList<qint64>& first, const QList<qint64>& other);

// Links the event to the event that continues it (continues true: the one
// FindAdjacentPeriodEvent finds for the next period, which may clear the link)
// or clears the link. Journals the change. Returns the EventID written into the
// link; 0 when it cleared the link, changed nothing, was refused or failed.
qint64 SetEventContinues(qint64 eventId, bool continues);

// Clears the event's link, journalled, even when it has none.
void EndChain(qint64 eventId);

// The event's ChainEventID; 0 when it has none or the query failed.
qint64 GetChainEventID(qint64 eventId);
// An event that continues into this one (the first the database yields); 0 for none.
qint64 PreviousInChain(qint64 eventId);
// The last event of the chain from this event on (the stored function of the
// same name); 0 when the query failed.
qint64 EventChainLast(qint64 eventId);
// The EventIDs of the whole chain, comma-separated: the event, its successors
// in order, then its predecessors from the nearest back. Each event appears
// once, also when the links run in a circle.
QString ChainEventIDList(qint64 eventId);

// ---------------------------------------------------------------- groups

// Opens the group window on the event's group (OpenEventGroupWindow), or tells
// the user that the event is in no group. Nothing for an event that does not exist.
void EditEventGroup(qint64 eventId);

// Takes the event out of its group / puts it into the group: writes GroupID,
// advances Seq, stamps the row and journals it. The row is read and written in
// one transaction, and written only while its Seq is still the one read
// (another user's change in between: ChangedMeanwhile, nothing written, the
// other user's values stay). Done, NothingToDo (no such event), Refused,
// ChangedMeanwhile or Failed. ChangedMeanwhile is told to the user after the
// transaction: by the routine when it ran on its own, by the caller
// (TellEventChangedMeanwhile, once its transaction has ended) otherwise.
Outcome UngroupEvent(qint64 eventId);
Outcome RegroupEvent(qint64 eventId, qint64 groupId);
// The stop message naming the user who saved the event last. Never call it
// while a transaction is open (it reads the row as it now stands).
void TellEventChangedMeanwhile(qint64 eventId);

// Brings the group in line with the event: members whose activity, event type
// or area differ from the event's, or whose bunk-list score against the event
// is below minimum, leave it; events of the event's activity and type that are
// in no group or in an unlocked group and reach the minimum join it. With
// journal every change goes through UngroupEvent / RegroupEvent; without it
// only GroupID is written. One transaction: a failure, or an event another
// user changed meanwhile (told as by RegroupEvent), leaves all as it was.
// Done, NothingToDo (no such event), Refused, ChangedMeanwhile or Failed.
Outcome AutoGroupEvent(qint64 eventId, qint64 groupId, qint64 minimum, bool journal);

// The percentage of the seeds an automatic grouping run has gone through;
// -1 when the run ended (0 before the first run).
extern qint64 AutoGroupProgress;

// Dissolves every unlocked group, deletes the groups no event uses, and groups
// all events that are then in no group around seeds (score 75 or more against
// the seed, same activity and event type). Reports progress in
// AutoGroupProgress and through the progress seam (data/Progress.h),
// whose cancel stops the run. One transaction: a
// cancel or a failure leaves every group as it was. The run holds the job lock
// "Auto Group" (Data::JobLock): while another run holds it, here or on another
// workstation, nothing is done and the refusal is told. True when it ran to
// the end; false when refused, cancelled or failed. alsoWrite, when given,
// runs inside the run's transaction after the grouping (a caller's journal
// line); its false rolls the whole run back.
inline const QString kAutoGroupJob = QStringLiteral("Auto Group");
bool AutoGroupAll(const std::function<bool()>& alsoWrite = {});

}  // namespace Events
