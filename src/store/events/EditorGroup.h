#pragma once
// The event editor's work on the event's group and on copies of the event,
// apart from the window: the group lock, the group tab's list, carrying the
// edited event over to the other events of its group ("OK Events"), copying
// it into other weeks, and deleting the group's events in the active days.
//
// Every function takes the editor's model; the window reads its controls into
// the model first. Each event written (a target of the group, or a copy in
// another week) is written in one transaction: its fields, then its tickets,
// with its journal entry; a target that fails is rolled back alone and named
// in the run's result. A person who does not qualify for an event (checked
// against the event as it will be, its new day and period included) is asked
// about once per run, and the answer counts for the rest of the run. The
// question never waits inside a transaction: the event that meets it is rolled
// back whole, the question asked, and that event written again with the answer
// (so "Skip All" leaves nothing of it half-written).

#include "events/EditorRefusal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Events {

class EventEditorModel;

// ---------------------------------------------------------------- the group lock

// Writes the group's lock when the event is in a group, the lock's mark is set
// and the switch (Shown.Locked) differs from the lock as loaded (O_Locked);
// otherwise there is nothing to do and the result is true. Runs in a
// transaction scope of its own, which joins the caller's when one is open. The
// group row is written only while its Seq is still the one loaded (SeqGroup):
// compared as soon as the row is read, and again in the write itself (one
// statement), with the journal entry before it. Another user's change is
// refused with "Cannot save Group record because it has been changed by " and
// that user's name. A refusal is not shown here but put into refusal, for the
// caller to show once its transaction has ended. On success SeqGroup is the
// new Seq. False when refused (access rule, another user, group gone) or
// failed (reported).
bool WriteGroupLock(EventEditorModel& editor, SaveRefusal& refusal);

// WriteGroupLock on its own, outside any transaction: a refusal is shown once
// its transaction is over.
bool SaveGroupLock(EventEditorModel& editor);

// ---------------------------------------------------------------- the group tab

struct GroupListRow {
    qint64 EventID = 0;
    QString Text;  // short description with day and period; " (Hidden)" for hidden events
};

struct GroupListing {
    bool Found = false;  // the group row and at least one listed event exist
    bool Locked = false;
    qint64 Seq = 0;
    QList<GroupListRow> Rows;  // by activity, event type, day of camp, period order
};

// The events of the group on all days. False after a failed query (reported).
bool LoadGroupListing(qint64 groupId, GroupListing& listing);

// The event's group as stored (after a grouping that may have failed). False
// after a failed query or for an event that is gone; groupId is then unchanged.
bool StoredGroupID(qint64 eventId, qint64& groupId);

// Makes a new, unlocked group row. Its key; 0 after a failure, which has been
// reported ("The new event group could not be made").
qint64 NewEventGroup();

// The editor holds work that a reload would lose: a change mark (the sign-up
// description's included), a ticket row to write, or a pane edit not yet
// applied.
bool HasUnsavedEdits(const EventEditorModel& editor);

// Asks whether to drop the editor's unsaved work (when there is any) before a
// command that reloads the event. True: go on.
bool ConfirmDiscardEdits(const EventEditorModel& editor, const QString& command);

// ---------------------------------------------------------------- membership by hand

// Each runs in one transaction and tells the user what was refused once it has
// ended: another user's save of one of the events (the whole change is rolled
// back then) or, for the deletion, events kept under the department
// restriction. True when the change was written.

// Takes the events out of their group.
bool UngroupEvents(const QList<qint64>& events);
// Puts the events into a new group of their own.
bool RegroupEvents(const QList<qint64>& events);
// Makes the editor's event, alone, a new group.
bool NewGroupForEvent(qint64 eventId);
// Brings the event's group (a new one when it has none) in line with the event.
bool AutoGroupWithEvent(qint64 eventId, qint64 groupId, qint64 bunkMatch);
// Deletes the events; those kept under the department restriction stay.
bool DeleteGroupEvents(const QList<qint64>& events);

// ---------------------------------------------------------------- one run over several events

// Asked once per run for a person who does not qualify for an event.
enum class EligibilityAnswer { Unasked, Schedule, Skip };

struct GroupRunResult {
    bool Started = false;    // false: refused or the selection failed before any event
    QList<qint64> Done;      // events written (targets, or the copies made)
    QStringList Failures;    // one line per event left unchanged, with the reason
    QStringList Refused;     // one line per camper left off the group's events, with the reason
    bool AllDone() const { return Started && Failures.isEmpty() && Refused.isEmpty(); }
};

// Shows the failures of a run in one message, and the campers it left off the
// group in another (nothing when there are none). title: what the run did,
// e.g. "Applying the edit to the group".
void ShowRunFailures(const GroupRunResult& result, const QString& title);

// ---------------------------------------------------------------- "OK Events"

// The other events of the editor's group whose day lies in the active days,
// in the order the database gives them. False after a failed query.
bool GroupTargets(const EventEditorModel& editor, QList<qint64>& targets);

// Applies the marked elements of the edited event, which its own save has just
// stored, to one other event, in one transaction: the fields whose mark is set
// and that differ (custom description or activity-location by IsCustom; the
// regular branch clears a custom text), then the marked ticket sets (bunks,
// staff with level and flag, campers with code 60) made equal to the edited
// event's stored ones, the eligibility of added people checked against the
// event as it now is; with the journal entry "Updated Event ..." holding the
// row as it was. The row is written only while its Seq is still the one read
// (checked in the write itself): another user's save in between leaves the
// target unchanged. Camper limits compare as the whole numbers stored, the
// gender only when it differs. The run's question, when not asked yet, is asked
// after rolling the target back (answer then holds it). Empty when done;
// otherwise why nothing was changed.
//
// When the edited event's type (as its save leaves it) schedules campers for
// whole groups (etype.SchedCampersForGroup), a camper is added only while free
// at the day and period of every visible event of the group in the active
// days, as the run leaves them, and while the group holds no two visible
// events at one day and period; otherwise the camper is left off, not asked
// about, and named in refused with the reason ("Camper is already scheduled at
// this time").
QString ApplyEditToEvent(EventEditorModel& editor, qint64 targetId, EligibilityAnswer& answer,
                         QStringList* refused = nullptr);

// Before "OK Events" saves anything: on a whole-group type with the campers
// marked, the campers the editor holds for the edited event (rows not marked
// for removal) that the run would add to at least one other event of the group
// and that cannot take the whole group as the run leaves it (the rule above).
// One line per camper: the name and the reason. Empty when every camper fits,
// and for an event in no group, campers not marked or another type. False
// after a failed query (reported).
bool GroupSpreadRefusals(const EventEditorModel& editor, QStringList& refusals);

// ApplyEditToEvent for every target of GroupTargets, under the access rule. On
// a whole-group type, a camper of the edited event who cannot take the whole
// group is left off every target before the first is written (Refused names
// each); one refused inside a target's write (another user scheduled the
// camper meanwhile) is left off that target and the ones after it.
GroupRunResult ApplyEditToGroup(EventEditorModel& editor);

// ---------------------------------------------------------------- replication

// The weeks first, first + step, ... up to maxWeek, leaving out the skipped
// weeks (the week the event is in and the week the editor puts it in).
QList<qint64> ReplicationWeeks(qint64 first, qint64 step, qint64 maxWeek, const QList<qint64>& skipped);

// The selections a copy needs and the editor lacks ("Activity and Location,
// Event Type, Day, Period" as applicable); empty when a copy can be made.
QString ReplicationMissing(const EventEditorModel& editor);

// Makes one copy of the event as the editor holds it (saved or not) in the
// week, in one transaction: the row with its fields, then the tickets of the
// rows not marked for removal (campers with code 90), with its journal entry.
// The copy's id; 0 with the reason in failure.
qint64 ReplicateToWeek(EventEditorModel& editor, qint64 week, EligibilityAnswer& answer, QString& failure);

// ReplicateToWeek for each week, under the access rule.
GroupRunResult ReplicateEvent(EventEditorModel& editor, const QList<qint64>& weeks);

// ---------------------------------------------------------------- "Delete Events"

struct GroupDeletion {
    QList<qint64> Events;  // the group's events in the active days
    QList<qint64> Days;    // their days of camp, ascending, each once
};

// The group's events whose day lies in the active days. False after a failed query.
bool GroupEventsInRange(qint64 groupId, GroupDeletion& deletion);

// "Delete 3 events of this group, on Tue 7/2, Tue 7/9 and Tue 7/16?"
QString DeleteGroupQuestion(const GroupDeletion& deletion);

}  // namespace Events
