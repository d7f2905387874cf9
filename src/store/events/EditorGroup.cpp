// The event editor's group work and replication, apart from the window.

#include "events/EditorGroup.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/GuardedSave.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "events/EditorAccess.h"
#include "events/EditorRefusal.h"
#include "events/EventEditorModel.h"
#include "model/Events.h"
#include "model/People.h"
#include "model/Quality.h"
#include "session/Globals.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QVariant>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Events {

namespace {

using Data::Id;

// The check sits here, but the callers build their text first, so the name lookups inside a Trace
// argument run even while DebugInfo is off.
void Trace(const QString& text)
{
    if (Data::DebugInfo) Debug::Print(text);
}

// Column assignments of one UPDATE; the names are fixed in this file.
using Assignments = Data::ColumnValues;

// Writes the assignments into the event row, only while its Seq is still
// expectedSeq (Seq moves on by one, the row takes the save stamp). False after
// a failure (reported) or when another user's save came first (otherUser set).
bool UpdateEventRow(qint64 eventId, const Assignments& set, qint64 expectedSeq, bool& otherUser)
{
    // Cleared first, so that after a false result the flag alone tells a competing save (true)
    // from a failed write (false). WriteEditToEvent picks its message by it.
    otherUser = false;
    switch (Data::UpdateIfUnchanged(QStringLiteral("event"), QStringLiteral("EventID"), eventId, expectedSeq, set)) {
    case Data::GuardedWrite::Written: return true;
    case Data::GuardedWrite::ChangedMeanwhile: otherUser = true; return false;
    case Data::GuardedWrite::Failed: return false;
    }
    return false;
}

// The leading number of a typed camper limit, cut toward zero.
qint64 WholeNumber(double typed) { return qint64(std::trunc(typed)); }

// Whether a person is added to an event of the run.
enum class Admit {
    Yes,
    No,
    AskFirst,  // the run's question is not answered yet: the event is written again after it
};

// The run's answer for a person who does not qualify. Before the first such
// person the question is not asked here, inside the event's transaction: its
// text (describing the event as it is being written) goes into question, and
// the caller rolls the event back, asks, and writes it again with the answer.
Admit MayAdd(bool qualifies, EligibilityAnswer answer, qint64 eventId, qint64 personId, QString& question)
{
    // A person who qualifies never touches the answer, so a run in which everyone qualifies ends
    // with the question still unasked.
    if (qualifies) return Admit::Yes;
    switch (answer) {
    case EligibilityAnswer::Schedule: return Admit::Yes;
    case EligibilityAnswer::Skip: return Admit::No;
    case EligibilityAnswer::Unasked: break;
    }
    // A non-empty question is the signal the callers act on: ApplyTickets and WriteCopy stop at
    // once, and ApplyEditSpreading and ReplicateToWeek see the text and ask. The description is
    // read before the rollback, while the row still has its new day and period.
    question = EventDescription(eventId, 1, true, true) + QStringLiteral("   ") +
               People::PersonName(personId, false, false) + QStringLiteral(": ") + CheckMessage.trimmed();
    return Admit::AskFirst;
}

// Asks the run's question; no transaction is open.
EligibilityAnswer AskEligibility(const QString& question)
{
    const int pressed = MessageBox(kIconQuestion, question,
                                   QStringLiteral("Do you want to schedule anyway? The answer counts for "
                                                  "everyone in this run who does not qualify."),
                                   QStringLiteral("Schedule All"), QString(), QStringLiteral("Skip All"), 1);
    // Whatever is not the first button counts as Skip, so the answer is never Unasked after this.
    // The second attempt of an event can therefore not raise the question again, and one repeat is
    // enough.
    return pressed == 1 ? EligibilityAnswer::Schedule : EligibilityAnswer::Skip;
}

// The activity of the activity-location, looked up once and kept in the editor.
// False after a failed query or for an activity-location without activity.
bool EditorActivity(EventEditorModel& editor, qint64 actLocId)
{
    // An ActID already in the editor is taken as it is and not compared with actLocId. Code that
    // changes the editor's location must bring ActID along, as ApplyActLocChoice does; otherwise
    // the new location would be stored with the old activity.
    if (editor.ActID != 0) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `ActID` FROM actloc WHERE `ActLocID`=?"), {Id(actLocId)}))
        return false;
    if (rows.AfterLastRow()) return false;
    // An actloc row with ActID 0 leaves the editor at 0 and gives false, so the next call queries
    // again instead of using a zero activity.
    editor.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
    return editor.ActID != 0;
}

// Takes off the last two characters, which must be the "; " that each journal phrase ends with:
// "Updated Event Group; " becomes "Updated Event Group". A phrase added without that ending would
// lose two letters of its own.
QString CutSeparator(QString text)
{
    text.chop(2);
    return text;
}

const QString kTicketFailed = QStringLiteral("a ticket could not be changed");

// Where an event of the group stands once the run has written it.
struct EventTime {
    // PlanGroup compares only the day of camp, the period and the hidden mark. Week and Day are
    // carried because TargetTimeAfter needs them to work out the day of camp.
    qint64 Week = 0;
    qint64 Day = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    bool Hidden = false;
};

// A target's week, day of the week, day of camp, period and hidden mark after
// the marked elements are applied to it. Week, day of the week and day of camp
// stay in agreement: a copied date brings its week and day, a copied week or
// day moves the day of camp.
EventTime TargetTimeAfter(const EventEditorModel& editor, const EventTime& stored)
{
    // Example: a target stored at week 2, day 3, with only the week marked and shown as 4, comes
    // out at week 4, day 3, and its day of camp is worked out anew from those two. Applying the
    // same marks to a row already written changes nothing, so PlanGroup can be run again midway
    // through a run.
    const EventEditorFields& shown = editor.Shown;
    EventTime after = stored;
    if (editor.Marked(EditorMark::Week) && shown.Week > 0) after.Week = shown.Week;
    if (editor.Marked(EditorMark::Day) && shown.Day > 0) after.Day = shown.Day;
    // A marked day of camp wins over marked week and day: both are derived from it here and
    // replace what the two lines above chose. The weekday comes from the calendar date that lies
    // DayOfCamp days after OpenDate.
    if (editor.Marked(EditorMark::DayOfCamp)) {
        after.DayOfCamp = editor.DayOfCamp;
        after.Week = Data::WeekOfDay(after.DayOfCamp);
        after.Day = Data::WeekdayOf(Data::OpenDate.date().addDays(after.DayOfCamp));
    } else if (after.Week != stored.Week || after.Day != stored.Day) {
        // With a week or weekday of 0 there is nothing to compute from, and the stored day of camp
        // stays.
        if (after.Week > 0 && after.Day > 0) after.DayOfCamp = Data::DayOfCampFromWeekDay(after.Week, after.Day);
    }
    if (editor.Marked(EditorMark::Period) && shown.PeriodID != 0) after.PeriodID = shown.PeriodID;
    if (editor.Marked(EditorMark::Hidden)) after.Hidden = shown.HiddenEvent;
    return after;
}

// The edited event's day of camp, period and hidden mark once the editor's own
// save has written it (that save copies each marked element as it is).
EventTime EditedTimeAfter(const EventEditorModel& editor, const EventTime& stored)
{
    // Week and Day stay as stored even when they are marked, because PlanGroup, the only caller,
    // does not read them for the edited event. Do not use this result where the week matters.
    EventTime after = stored;
    if (editor.Marked(EditorMark::DayOfCamp)) after.DayOfCamp = editor.DayOfCamp;
    if (editor.Marked(EditorMark::Period) && editor.Shown.PeriodID != 0) after.PeriodID = editor.Shown.PeriodID;
    if (editor.Marked(EditorMark::Hidden)) after.Hidden = editor.Shown.HiddenEvent;
    return after;
}

// Both ends belong to the range, as in the SQL conditions of GroupTargets and GroupEventsInRange.
// The three must agree, or the plan would cover other events than the run writes.
bool InDayRange(qint64 dayOfCamp) { return dayOfCamp >= Data::DayBegin && dayOfCamp <= Data::DayEnd; }

// The group as "OK Events" leaves it: whether its campers go onto the whole
// group (the edited event's type as its save leaves it schedules campers for
// whole groups) and the times of its visible events in the active days.
struct GroupPlan {
    bool WholeGroup = false;
    // Duplicates are kept on purpose of the check: two events at day 10, period 2 give two equal
    // entries, and CamperFitsGroupTimes receives both.
    QList<QPair<qint64, qint64>> Times;  // day of camp, period
};

// False after a failed query (reported).
bool PlanGroup(const EventEditorModel& editor, GroupPlan& plan)
{
    plan = GroupPlan();
    // An event without a group has nothing to plan; the empty plan with WholeGroup false is a
    // success, not a failure.
    if (editor.GroupID == 0) return true;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, ETypeID, Week, Day, DayOfCamp, PeriodID, HiddenEvent FROM "
                                        "event WHERE GroupID=?"),
                         {Id(editor.GroupID)}))
        return false;
    // A starting value only. Unless the type is marked and chosen, the stored type of the edited
    // event replaces it in the loop below, so O_ETypeID counts only when the edited event's row is
    // not found in the group.
    qint64 typeId = editor.Marked(EditorMark::EType) && editor.ETypeChosen ? editor.Shown.ETypeID : editor.O_ETypeID;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const EventTime stored{rows.Column(QStringLiteral("Week")).IntegerValue(),
                               rows.Column(QStringLiteral("Day")).IntegerValue(),
                               rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                               rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                               rows.Column(QStringLiteral("HiddenEvent")).BooleanValue()};
        EventTime after;
        if (rows.Column(QStringLiteral("EventID")).IntegerValue() == editor.EventID) {
            // The edited event is planned whatever its stored day is, because its own save writes
            // it in any case. Whether it takes up a time is settled below by its day after the
            // save.
            after = EditedTimeAfter(editor, stored);
            if (!(editor.Marked(EditorMark::EType) && editor.ETypeChosen))
                typeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
        } else if (InDayRange(stored.DayOfCamp)) {
            after = TargetTimeAfter(editor, stored);  // a target of the run
        } else {
            // The stored day decides here, as it does in GroupTargets. A target that the run has
            // already moved out of the range is skipped here, and gives the same result as the
            // check below would.
            continue;  // outside the active days the run leaves it alone
        }
        // Hidden events and those that end up outside the active days take up no time. With only
        // the period marked and shown as 5, a visible target at day 10, period 2 is planned as
        // (10, 5).
        if (!after.Hidden && InDayRange(after.DayOfCamp)) plan.Times << qMakePair(after.DayOfCamp, after.PeriodID);
    }
    rows.Close();
    // Without a type there is no whole-group rule to look up; the times are filled in but
    // WholeGroup stays false, and callers then make no group check.
    if (typeId == 0) return true;
    Data::RowSet type;
    if (!Data::SQLSelect(type, QStringLiteral("SELECT SchedCampersForGroup FROM etype WHERE ETypeID=?"), {Id(typeId)}))
        return false;
    // A type whose row is gone counts as one that does not schedule whole groups.
    plan.WholeGroup = !type.AfterLastRow() && type.Column(QStringLiteral("SchedCampersForGroup")).BooleanValue();
    return true;
}

const QString kCamperBusy = QStringLiteral("Camper is already scheduled at this time");

// The reason a camper cannot take the whole group; empty when the camper can.
QString SpreadReason(GroupFit fit)
{
    switch (fit) {
    case GroupFit::Free: return QString();
    case GroupFit::CamperBusy: return kCamperBusy;
    case GroupFit::GroupClash:
        return kCamperBusy + QStringLiteral(": the group holds two events at one day and period");
    }
    return QString();
}

// The campers of a run on a whole-group type: those left off every event of
// the group, each refused once with its reason.
struct Spread {
    // One Spread lives for a whole run and is not part of any transaction. A camper refused while
    // one target is written stays refused after that target is rolled back, and is skipped on the
    // targets that follow.
    QSet<qint64> LeftOut;
    QStringList Refused;
    void Refuse(qint64 camperId, const QString& reason)
    {
        // The set guards the list, so a camper met again on later targets is named once, with the
        // first reason found.
        if (LeftOut.contains(camperId)) return;
        LeftOut.insert(camperId);
        Refused << People::PersonName(camperId, false, false) + QStringLiteral(": ") + reason;
    }
};

// Refuses, into spread, those of the campers that the run would add to at
// least one target and that cannot take the whole group as planned. False
// after a failed query (reported).
bool RefuseCampersOffGroup(const EventEditorModel& editor, const GroupPlan& plan, const QList<qint64>& targets,
                           const QList<qint64>& campers, Spread& spread)
{
    if (!plan.WholeGroup || campers.isEmpty() || targets.isEmpty()) return true;
    // How many of the targets each camper holds a ticket on already.
    Data::RowSet rows;
    // The conditions are those of GroupTargets, so the count for each camper can be set against
    // the number of targets. If one query changes, the other must follow.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ctkt.CamperStaffID, COUNT(DISTINCT ctkt.EventID) AS Held FROM ctkt "
                                        "INNER JOIN event ON ctkt.EventID=event.EventID WHERE event.EventID<>? AND "
                                        "event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.GroupID=? "
                                        "GROUP BY ctkt.CamperStaffID"),
                         {Id(editor.EventID), Id(Data::DayBegin), Id(Data::DayEnd), Id(editor.GroupID)}))
        return false;
    QHash<qint64, qint64> held;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        held.insert(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue(),
                    rows.Column(QStringLiteral("Held")).IntegerValue());
    rows.Close();
    for (qint64 camperId : campers) {
        // A camper who holds a ticket on each target gets nothing added and needs no check. With 4
        // targets, a camper on 4 is passed over and one on 3 is checked; a camper missing from the
        // hash counts as 0.
        if (spread.LeftOut.contains(camperId) || held.value(camperId) >= targets.size()) continue;
        GroupFit fit = GroupFit::Free;
        if (!CamperFitsGroupTimes(camperId, editor.GroupID, plan.Times, fit)) return false;
        // A busy camper is no failure of this function: the refusal goes into spread and the loop
        // goes on. Only a failed query ends it with false.
        if (fit != GroupFit::Free) spread.Refuse(camperId, SpreadReason(fit));
    }
    return true;
}

// Makes the target's bunks, staff and campers equal to the edited event's
// stored ones, as far as their marks say. False when the transaction failed,
// or when a person who does not qualify met a run not asked yet (question set).
bool ApplyTickets(EventEditorModel& editor, qint64 target, EligibilityAnswer answer, QString& question, Spread& spread)
{
    // Works from the edited event's rows in the database, not from those in the editor, so the
    // editor's own save must come first. It must also run inside the caller's open transaction,
    // which undoes the tickets already changed when this returns false.
    const QVariant edited = Id(editor.EventID);
    const QVariant other = Id(target);
    const QString id = QString::number(target);
    // The ticket functions are called without looking at a result; their failure shows in the
    // state of the transaction. That is why this is asked after each of them, before the next one
    // runs.
    auto failed = [] { return Data::DB->TransactionFailed(); };
    Data::RowSet rows;

    // Two set differences, so shared bunks keep their tickets. If the edited event has bunks 3 and
    // 5 and the target 5 and 8, then 8 is removed, 3 is added and 5 is not touched.
    if (editor.Marked(EditorMark::Bunks)) {
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT BtktID,BunkID FROM btkt WHERE EventID=? AND BunkID NOT IN "
                                                  "(SELECT BunkID FROM btkt WHERE EventID=?)"),
                             {other, edited}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Trace(QStringLiteral("Removing Bunk ") + GetBunkName(rows.Column(QStringLiteral("BunkID")).IntegerValue()) +
                  QStringLiteral(" from EventID ") + id);
            RemoveBunkTicket(rows.Column(QStringLiteral("BtktID")).IntegerValue());
            if (failed()) return false;
        }
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM btkt WHERE EventID=? AND BunkID NOT IN "
                                                  "(SELECT BunkID FROM btkt WHERE EventID=?)"),
                             {edited, other}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 bunkId = rows.Column(QStringLiteral("BunkID")).IntegerValue();
            Trace(QStringLiteral("Adding Bunk ") + GetBunkName(bunkId) + QStringLiteral(" to EventID ") + id);
            AddBunkTicket(target, bunkId);
            if (failed()) return false;
        }
    }

    // Three passes: staff only on the target are removed, those on both are brought to the edited
    // event's level and flag, and those only on the edited event are added. The change pass comes
    // before the adding, so it meets only tickets the target had already.
    if (editor.Marked(EditorMark::Staff)) {
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT StktID,StaffID FROM stkt WHERE EventID=? AND StaffID NOT IN "
                                                  "(SELECT StaffID FROM stkt WHERE EventID=?)"),
                             {other, edited}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Trace(QStringLiteral("Removing Staff ") +
                  People::PersonName(rows.Column(QStringLiteral("StaffID")).IntegerValue(), false, false) +
                  QStringLiteral(" from EventID ") + id);
            DeleteStaffTicket(rows.Column(QStringLiteral("StktID")).IntegerValue());
            if (failed()) return false;
        }
        // S1 is the edited event's ticket and S2 the target's for the same person. Pairs that
        // agree in level and flag are filtered out, so unchanged tickets are not written again.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT S1.StktID, S1.Level, S1.Flagged, S2.StktID AS StktID2, "
                                                  "S2.Level AS Level2, S2.Flagged AS Flagged2 FROM stkt S1 INNER JOIN "
                                                  "stkt S2 ON S1.StaffID=S2.StaffID WHERE S1.EventID=? AND "
                                                  "S2.EventID=? AND (S1.Level<>S2.Level OR S1.Flagged<>S2.Flagged)"),
                             {edited, other}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            ModifyStaffTicket(rows.Column(QStringLiteral("StktID2")).IntegerValue(),
                              rows.Column(QStringLiteral("Level")).IntegerValue(),
                              rows.Column(QStringLiteral("Flagged")).IntegerValue() != 0);
            if (failed()) return false;
        }
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID, Level, Flagged FROM stkt WHERE EventID=? AND "
                                                  "StaffID NOT IN (SELECT StaffID FROM stkt WHERE EventID=?)"),
                             {edited, other}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
            const bool qualifies = CanScheduleStaff(staffId, target);
            // Asked before qualifies is used: after a failed query its value says nothing about
            // the person, and could raise the question or skip someone wrongly.
            if (failed()) return false;
            const Admit admit = MayAdd(qualifies, answer, target, staffId, question);
            // False here with question filled means "ask and start over", while false with
            // question empty means a failure. WriteEditToEvent tells the two apart by the text
            // alone.
            if (admit == Admit::AskFirst) return false;
            if (admit == Admit::No) continue;
            Trace(QStringLiteral("Adding Staff ") + People::PersonName(staffId, false, false) +
                  QStringLiteral(" to EventID ") + id);
            InsertStaffTicket(target, staffId, rows.Column(QStringLiteral("Level")).IntegerValue(),
                              rows.Column(QStringLiteral("Flagged")).IntegerValue() != 0);
            if (failed()) return false;
        }
    }

    // Campers are removed and added but, unlike staff, have no pass for tickets both events share:
    // a camper already on the target keeps the choice and hidden mark stored there.
    if (editor.Marked(EditorMark::Campers)) {
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT CtktID,CamperStaffID FROM ctkt WHERE EventID=? AND "
                                                  "CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt WHERE EventID=?)"),
                             {other, edited}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Trace(QStringLiteral("Removing Camper ") +
                  People::PersonName(rows.Column(QStringLiteral("CamperStaffID")).IntegerValue(), false, false) +
                  QStringLiteral(" from EventID ") + id);
            RemoveCamperTicket(rows.Column(QStringLiteral("CtktID")).IntegerValue(), false);
            if (failed()) return false;
        }
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT CamperStaffID, Choice, Hidden FROM ctkt WHERE EventID=? AND "
                                                  "CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt WHERE EventID=?)"),
                             {edited, other}))
            return false;
        // On a whole-group type a camper goes onto every event of the group or
        // onto none: checked again here, with the target as now written, since
        // another user may have scheduled the camper since the run began.
        std::optional<GroupPlan> plan;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 camperId = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
            // Campers refused before the run or on an earlier target are passed over without any
            // query.
            if (spread.LeftOut.contains(camperId)) continue;
            // The plan is read at most once per target, and only when some camper is really to be
            // added. It is read after the target's row was updated, in the same transaction, so it
            // contains the new time.
            if (!plan) {
                plan.emplace();
                if (!PlanGroup(editor, *plan)) return false;
            }
            if (plan->WholeGroup) {
                GroupFit fit = GroupFit::Free;
                if (!CamperFitsGroupTimes(camperId, editor.GroupID, plan->Times, fit)) return false;
                if (fit != GroupFit::Free) {
                    // The refusal does not fail the target; its other campers are still added.
                    // Through spread it also keeps this camper off the targets still to come.
                    spread.Refuse(camperId, SpreadReason(fit));
                    continue;
                }
            }
            // Comes on top of the group check and answers another question: whether the camper
            // qualifies for this one event. The run's answer can override a no here, but it cannot
            // override a refusal above.
            const bool qualifies = CanScheduleCamper(camperId, target, false);
            if (failed()) return false;
            const Admit admit = MayAdd(qualifies, answer, target, camperId, question);
            if (admit == Admit::AskFirst) return false;
            if (admit == Admit::No) continue;
            Trace(QStringLiteral("Adding Camper ") + People::PersonName(camperId, false, false) +
                  QStringLiteral(" to EventID ") + id);
            AddCamperTicket(target, camperId, rows.Column(QStringLiteral("Hidden")).BooleanValue(),
                            quint8(rows.Column(QStringLiteral("Choice")).IntegerValue()), kAutoSchedEventGroup);
            if (failed()) return false;
        }
    }
    return !failed();
}

const QString kGroupChangedBy = QStringLiteral("Cannot save Group record because it has been changed by ");
const QString kGroupGone = QStringLiteral("Cannot save Group record because it no longer exists");

}  // namespace

// ---------------------------------------------------------------- the group lock

bool WriteGroupLock(EventEditorModel& editor, SaveRefusal& refusal)
{
    // Nothing to write counts as success: no group, the lock not marked, or the shown lock equal
    // to the loaded one. A caller can go on with its save in each of these cases.
    if (editor.GroupID == 0 || !editor.Marked(EditorMark::Locked) || editor.Shown.Locked == editor.O_Locked)
        return true;
    const bool locked = editor.Shown.Locked;
    {
        // This transaction only covers reading the right and writes nothing, hence NothingToDo on
        // both ways out. The block closes it before SaveGuarded is called. A failed transaction
        // gives false without filling refusal.
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        const bool mayChange = EditorMayChangeEvent(editor.EventID);
        if (transaction.Failed()) return false;
        if (!mayChange) {
            transaction.NothingToDo();
            refusal.Set(QStringLiteral("You may not change this event's group"),
                        QStringLiteral("Changing it needs the update right and an activity of your department."));
            return false;
        }
        transaction.NothingToDo();
    }
    // A lock loaded before another user's save is refused before any work,
    // and checked again by the write itself.
    Data::GuardedSave save;
    // Seq is the counter the editor loaded with the group. The save goes through only while the
    // stored row still has it, so a lock based on an outdated view is not written over a newer
    // one.
    save.ItemType = ItemType::EGroup;
    save.Table = QStringLiteral("egroup");
    save.KeyColumn = QStringLiteral("GroupID");
    save.Key = editor.GroupID;
    save.Seq = editor.SeqGroup;
    save.ChangedBy = kGroupChangedBy;
    save.Gone = kGroupGone;
    save.Build = [locked](const Data::RowSet& stored, Data::GuardedRowChange& change, Data::SaveRefusal&) {
        QString text = QStringLiteral("Updated Event Group; ");
        // The journal compares with the stored row, not with O_Locked: it names the lock only if
        // this save really changes it.
        if (stored.Column(QStringLiteral("Locked")).BooleanValue() != locked)
            text += QStringLiteral("Locked: ") + Globals::YesNo(locked) + QStringLiteral("; ");
        change.Text = CutSeparator(text);
        change.Values = {{QStringLiteral("Locked"), Id(NormalizeBoolean(locked))}};
        return true;
    };
    if (Data::SaveGuarded(save, refusal) != Data::GuardedSaveResult::Saved) return false;
    // The save moved the stored counter on by one, so the editor follows: loaded at 7, it now
    // holds 8. Without this the editor's next save of the lock would be refused as changed by
    // someone else.
    editor.SeqGroup = save.Seq + 1;
    return true;
}

// WriteGroupLock hands its refusal back unshown; this wrapper is for a caller that has no message
// handling of its own.
bool SaveGroupLock(EventEditorModel& editor)
{
    SaveRefusal refusal;
    const bool saved = WriteGroupLock(editor, refusal);
    refusal.Show();  // its transaction is over
    return saved;
}

// ---------------------------------------------------------------- the group tab

bool LoadGroupListing(qint64 groupId, GroupListing& listing)
{
    listing = GroupListing();
    Data::RowSet rows;
    // The inner joins leave out events without an activity or period, while the left join keeps
    // those without a type. The lock and counter come along in each row, so the first row is
    // enough for them.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.GroupID, event.HiddenEvent, egroup.Locked, "
                                        "egroup.Seq AS SeqGroup FROM ((event INNER JOIN act ON event.ActID = act.ActID) "
                                        "LEFT JOIN etype ON event.ETypeID = etype.ETypeID) INNER JOIN period ON "
                                        "event.PeriodID = period.PeriodID INNER JOIN egroup ON event.GroupID = "
                                        "egroup.GroupID WHERE event.GroupID=? ORDER BY act.Name, etype.Name, "
                                        "event.DayOfCamp, period.DisplayOrder"),
                         {Id(groupId)}))
        return false;
    if (!rows.AfterLastRow()) {
        // Found means that at least one event can be listed. In the other branch it stays false
        // even when the group row exists and supplies the lock and counter.
        listing.Found = true;
        listing.Locked = rows.Column(QStringLiteral("Locked")).BooleanValue();
        listing.Seq = rows.Column(QStringLiteral("SeqGroup")).IntegerValue();
    } else {
        // Every event of the group lacks its activity or period: the group row
        // alone still carries the lock and the counter.
        Data::RowSet group;
        if (!Data::SQLSelect(group, QStringLiteral("SELECT Locked, Seq FROM egroup WHERE `GroupID`=?"), {Id(groupId)}))
            return false;
        if (!group.AfterLastRow()) {
            listing.Locked = group.Column(QStringLiteral("Locked")).BooleanValue();
            listing.Seq = group.Column(QStringLiteral("Seq")).IntegerValue();
        }
    }
    QList<qint64> events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        GroupListRow row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        // Text holds only the ending for now; the description is put in front of it after the
        // loop, once all ids are collected for a single lookup.
        if (rows.Column(QStringLiteral("HiddenEvent")).BooleanValue()) row.Text = QStringLiteral(" (Hidden)");
        listing.Rows << row;
        events << row.EventID;
    }
    // Every event's description (as EventDescription gives it at level 1 with
    // its day and period) read at once.
    bool read = true;
    const QHash<qint64, QString> descriptions = EventDescriptions(events, true, &read);
    // Rows are already in the listing at this point but have no descriptions, so after false the
    // listing must not be shown.
    if (!read) return false;
    for (GroupListRow& row : listing.Rows) row.Text.prepend(descriptions.value(row.EventID));
    return true;
}

bool StoredGroupID(qint64 eventId, qint64& groupId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT GroupID FROM event WHERE `EventID`=?"), {Id(eventId)}))
        return false;
    // A missing event and a failed query both give false and leave groupId as the caller set it.
    // An event that exists without a group is a success with 0, so test the result before the id.
    if (rows.AfterLastRow()) return false;
    groupId = rows.Column(QStringLiteral("GroupID")).IntegerValue();
    return true;
}

qint64 NewEventGroup()
{
    // Returns 0 after telling the user. Callers must stop on 0, since it is the value for "no
    // group".
    const qint64 groupId = Data::NewRecord(ItemType::EGroup);
    if (groupId == 0)
        MessageBox(kIconStop, QStringLiteral("The new event group could not be made"),
                   QStringLiteral("No event was moved."), QString(), QString(), QString(), 1);
    return groupId;
}

bool HasUnsavedEdits(const EventEditorModel& editor)
{
    // Edits wait in three places: the marks and the signup description, the ticket rows with save
    // steps pending, and the pane controls whose values have not reached a row yet (StktModified,
    // CtktModified). A new kind of edit has to be added here, or ConfirmDiscardEdits would let it
    // be lost without asking.
    return !editor.MarkedList().isEmpty() || editor.SignupDescTouched || !editor.Btkt.SaveSteps().isEmpty() ||
           !editor.Stkt.SaveSteps().isEmpty() || !editor.Ctkt.SaveSteps().isEmpty() || editor.StktModified ||
           editor.CtktModified;
}

bool ConfirmDiscardEdits(const EventEditorModel& editor, const QString& command)
{
    // Nothing unsaved means no question. Otherwise only the first button gives true; any other
    // result keeps the edits.
    if (!HasUnsavedEdits(editor)) return true;
    return MessageBox(kIconCaution, QStringLiteral("Discard the unsaved changes to this event?"),
                      command + QStringLiteral(" reloads the event; changes not saved are lost."),
                      QStringLiteral("Discard"), QString(), QStringLiteral("Cancel"), 3) == 1;
}

void ShowRunFailures(const GroupRunResult& result, const QString& title)
{
    // Failed events and campers left off are told apart, and a run can have both. When both lists
    // are empty nothing is shown, which is also so for a run that never began; Started has to be
    // checked by the caller.
    if (!result.Failures.isEmpty()) {
        const qint64 count = result.Failures.size();
        MessageBox(kIconCaution,
                   title + QStringLiteral(": ") + QString::number(count) + Plural(QStringLiteral(" event"), count) +
                       QStringLiteral(" could not be changed"),
                   result.Failures.join(QLatin1Char('\n')), QString(), QString(), QString(), 1);
    }
    if (!result.Refused.isEmpty()) {
        const qint64 count = result.Refused.size();
        MessageBox(kIconCaution,
                   title + QStringLiteral(": ") + QString::number(count) + Plural(QStringLiteral(" camper"), count) +
                       QStringLiteral(" left off the other events of the group"),
                   result.Refused.join(QLatin1Char('\n')), QString(), QString(), QString(), 1);
    }
}

// ---------------------------------------------------------------- "OK Events"

bool GroupTargets(const EventEditorModel& editor, QList<qint64>& targets)
{
    // The order by day is the order in which the run writes, and so decides which event can raise
    // the question first. True with an empty list means the group has no other event in the active
    // days.
    targets.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID FROM event WHERE EventID<>? AND DayOfCamp>=? AND DayOfCamp<=? "
                                        "AND GroupID=? ORDER BY DayOfCamp, EventID"),
                         {Id(editor.EventID), Id(Data::DayBegin), Id(Data::DayEnd), Id(editor.GroupID)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) targets << rows.Column(QStringLiteral("EventID")).IntegerValue();
    return true;
}

namespace {

// One attempt of ApplyEditToEvent. When a person who does not qualify meets a
// run not asked yet, the target is rolled back whole and question holds the
// run's question; the result is then empty.
QString WriteEditToEvent(EventEditorModel& editor, qint64 targetId, EligibilityAnswer answer, QString& question,
                         Spread& spread)
{
    // An empty result has two meanings: the target was written, or question is set and nothing
    // was. The caller must look at question first.
    question.clear();
    // Asked for each target, since the right to change the edited event does not settle it for the
    // other events of the group.
    if (!EditorMayChangeEvent(targetId)) return QStringLiteral("you may not change this event");
    // The cache is outside transactions; forgetting it loses nothing.
    if (!ClearEventQuality(ItemType::Event, targetId))
        return QStringLiteral("its cached quality could not be cleared");

    // From here on, each return before Commit abandons the target as a whole: fields, journal
    // entry and tickets go together or not at all.
    Data::Transaction transaction;
    if (transaction.Failed()) return QStringLiteral("no transaction could be started");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM event WHERE `EventID`=?"), {Id(targetId)}))
        return QStringLiteral("it could not be read");
    if (rows.AfterLastRow()) return QStringLiteral("it no longer exists");
    auto stored = [&rows](const char* column) { return rows.Column(QLatin1String(column)); };
    // Read in the same transaction as the values compared below and handed to UpdateEventRow, so
    // the update holds only for the row these comparisons were made on.
    const qint64 seq = stored("Seq").IntegerValue();

    // The description is taken before the update, so the journal names the event by its old day
    // and period. Below, each marked element goes into set and text only where it differs from the
    // stored value.
    QString text = QStringLiteral("Updated Event ") + EventDescription(targetId, 1, true, true) + QStringLiteral("; ");
    Assignments set;
    const EventEditorFields& shown = editor.Shown;
    const EventEditorTexts& texts = editor.ShownTexts;

    if (editor.Marked(EditorMark::ActLoc)) {
        if (editor.IsCustom) {
            // A custom event has no activity, so storing its description also clears ActLocID and
            // ActID. Leaving them would give the row both a description and an activity.
            if (shown.Custom != stored("Custom").StringValue()) {
                set.emplace_back(QStringLiteral("Custom"), shown.Custom);
                set.emplace_back(QStringLiteral("ActLocID"), Id(0));
                set.emplace_back(QStringLiteral("ActID"), Id(0));
                text += QStringLiteral("Custom Event: ") + shown.Custom + QStringLiteral("; ");
            }
        } else {
            // The opposite case: a target that was custom loses its description when the edited
            // event has an activity-location.
            if (!stored("Custom").StringValue().isEmpty()) set.emplace_back(QStringLiteral("Custom"), QString());
            // A location of 0 means none is chosen, and the target then keeps its own. Location
            // and activity are written as a pair, so the activity has to be known first.
            if (shown.ActLocID != 0 && shown.ActLocID != stored("ActLocID").IntegerValue()) {
                if (!EditorActivity(editor, shown.ActLocID))
                    return QStringLiteral("the activity of the activity-location could not be read");
                set.emplace_back(QStringLiteral("ActLocID"), Id(shown.ActLocID));
                set.emplace_back(QStringLiteral("ActID"), Id(editor.ActID));
                text += QStringLiteral("Activity/Location: ") + texts.ActLoc + QStringLiteral("; ");
            }
        }
    }
    if (editor.Marked(EditorMark::EType) && editor.ETypeChosen && shown.ETypeID != stored("ETypeID").IntegerValue()) {
        set.emplace_back(QStringLiteral("ETypeID"), Id(shown.ETypeID));
        text += QStringLiteral("Event Type: ") + texts.EType + QStringLiteral("; ");
    }

    const qint64 oldWeek = stored("Week").IntegerValue();
    const qint64 oldDay = stored("Day").IntegerValue();
    const qint64 oldDayOfCamp = stored("DayOfCamp").IntegerValue();
    // Only week, day and day of camp are taken from the result; the 0 and false stand in for
    // period and hidden mark, which are handled on their own below.
    const EventTime after = TargetTimeAfter(editor, {oldWeek, oldDay, oldDayOfCamp, 0, false});
    const qint64 week = after.Week, day = after.Day, dayOfCamp = after.DayOfCamp;
    // Compared by value, not by mark: a copied day of camp can move the week and the day although
    // neither is marked, and they must then be written too.
    if (week != oldWeek) {
        set.emplace_back(QStringLiteral("Week"), Id(week));
        // The editor's text fits only if the target really got the shown week. If a copied day of
        // camp puts the target in week 5 while the editor shows 3, the journal gets the number 5.
        text += QStringLiteral("Week: ") + (week == shown.Week && !texts.Week.isEmpty() ? texts.Week : QString::number(week)) +
                QStringLiteral("; ");
    }
    if (day != oldDay) {
        set.emplace_back(QStringLiteral("Day"), Id(day));
        text += QStringLiteral("Day: ") + (day == shown.Day && !texts.Day.isEmpty() ? texts.Day : WeekdayName(day, 0)) +
                QStringLiteral("; ");
    }
    if (dayOfCamp != oldDayOfCamp) {
        set.emplace_back(QStringLiteral("DayOfCamp"), Id(dayOfCamp));
        text += QStringLiteral("Day of Camp: ") + QString::number(dayOfCamp) + QStringLiteral("; ");
    }
    if (editor.Marked(EditorMark::Period) && shown.PeriodID != 0 &&
        shown.PeriodID != stored("PeriodID").IntegerValue()) {
        set.emplace_back(QStringLiteral("PeriodID"), Id(shown.PeriodID));
        text += QStringLiteral("Period: ") + texts.Period + QStringLiteral("; ");
    }
    if (editor.Marked(EditorMark::Hidden) && shown.HiddenEvent != stored("HiddenEvent").BooleanValue()) {
        set.emplace_back(QStringLiteral("HiddenEvent"), Id(NormalizeBoolean(shown.HiddenEvent)));
        text += shown.HiddenEvent ? QStringLiteral("Event is Hidden; ") : QStringLiteral("Event is not Hidden; ");
    }
    if (editor.Marked(EditorMark::Temporary) && shown.TempEvent != stored("TempEvent").BooleanValue()) {
        set.emplace_back(QStringLiteral("TempEvent"), Id(NormalizeBoolean(shown.TempEvent)));
        text += shown.TempEvent ? QStringLiteral("Event is Temporary; ") : QStringLiteral("Event is not Temporary; ");
    }
    if (editor.Marked(EditorMark::SecretSignup) && shown.SecretSignup != stored("SecretSignup").BooleanValue()) {
        set.emplace_back(QStringLiteral("SecretSignup"), Id(NormalizeBoolean(shown.SecretSignup)));
        text += QStringLiteral("Secret Signup; ");
    }
    if (editor.Marked(EditorMark::MinMaxTarget)) {
        const struct {
            const char* Column;
            double Typed;
            QString Text;
            const char* Phrase;
        } limits[] = {{"MinCampers", editor.TypedMinCampers, texts.MinCampers, "Min Campers: "},
                      {"MaxCampers", editor.TypedMaxCampers, texts.MaxCampers, "Max Campers: "},
                      {"TargetCampers", editor.TypedTargetCampers, texts.TargetCampers, "Target Campers: "}};
        // The whole number that is stored is compared, as the editor's own save does.
        for (const auto& limit : limits) {
            // Typed 12.7 against a stored 12 is cut to 12 and counts as unchanged. If it did
            // differ, the whole number would be stored while the journal quotes the text as typed.
            if (WholeNumber(limit.Typed) == stored(limit.Column).IntegerValue()) continue;
            set.emplace_back(QLatin1String(limit.Column), Id(WholeNumber(limit.Typed)));
            text += QLatin1String(limit.Phrase) + limit.Text + QStringLiteral("; ");
        }
    }
    if (editor.Marked(EditorMark::Gender) && shown.GenderCamper != stored("GenderCamper").IntegerValue()) {
        set.emplace_back(QStringLiteral("GenderCamper"), Id(shown.GenderCamper));
        text += QStringLiteral("Camper Gender: ") + GenderText(shown.GenderCamper, true) + QStringLiteral("; ");
    }
    if (editor.Marked(EditorMark::Notes) && shown.Notes != stored("Notes").StringValue()) {
        set.emplace_back(QStringLiteral("Notes"), shown.Notes);
        text += QStringLiteral("Notes Changed; ");
    }
    rows.Close();

    // The journal entry holds the row as it was, so it goes in before the row changes.
    WriteLog(1, ItemType::Event, QStringLiteral("U"), targetId, CutSeparator(text));
    // Checked before the update, so that no change goes ahead without its journal entry.
    if (transaction.Failed()) return QStringLiteral("its journal entry could not be written");
    bool otherUser = false;
    // Called even when set is empty, as with only ticket elements marked, so a competing save of
    // the target is noticed in that case too.
    if (!UpdateEventRow(targetId, set, seq, otherUser))
        return otherUser ? QStringLiteral("another user saved it meanwhile") : QStringLiteral("it could not be saved");
    // The tickets follow the fields, so that their checks see the event's new day and period.
    if (!ApplyTickets(editor, targetId, answer, question, spread))
        return question.isEmpty() ? kTicketFailed : QString();
    if (!transaction.Commit()) return QStringLiteral("it could not be saved");
    return QString();
}

// ApplyEditToEvent with the run's campers left off the group.
QString ApplyEditSpreading(EventEditorModel& editor, qint64 targetId, EligibilityAnswer& answer, Spread& spread)
{
    // The answer is a reference shared by the run: once given here it applies to the later
    // targets, and they are written in one attempt. The spread is shared in the same way, so
    // refusals from the first attempt also hold in the second.
    QString question;
    const QString failure = WriteEditToEvent(editor, targetId, answer, question, spread);
    if (question.isEmpty()) return failure;
    // Rolled back: the question waits with no transaction open, then the
    // target is written again whole with the answer.
    answer = AskEligibility(question);
    return WriteEditToEvent(editor, targetId, answer, question, spread);
}

}  // namespace

// Each call starts with an empty Spread, so campers refused for one target are not remembered for
// the next; ApplyEditToGroup keeps one for its whole run. Here only the check inside the target's
// transaction applies.
QString ApplyEditToEvent(EventEditorModel& editor, qint64 targetId, EligibilityAnswer& answer, QStringList* refused)
{
    Spread spread;
    const QString failure = ApplyEditSpreading(editor, targetId, answer, spread);
    // Appended, not replaced, so a caller can collect the refusals of several calls in one list.
    if (refused) *refused << spread.Refused;
    return failure;
}

bool GroupSpreadRefusals(const EventEditorModel& editor, QStringList& refusals)
{
    // Tells before the save which campers ApplyEditToGroup would leave off. It writes nothing, and
    // uses the same plan and the same check as the run.
    refusals.clear();
    if (editor.GroupID == 0 || !editor.Marked(EditorMark::Campers)) return true;
    GroupPlan plan;
    if (!PlanGroup(editor, plan)) return false;
    // The campers as the editor's save will leave them on the edited event.
    QList<qint64> campers;
    // The rows come from the editor because its changes are not stored yet. Rows taken away stay
    // in the list marked Deleted and must be left out, or their campers could be refused for no
    // reason.
    for (qint64 i = 0; i <= editor.Ctkt.Last(); ++i)
        if (!editor.Ctkt[i].Deleted) campers << editor.Ctkt[i].CamperStaffID;
    QList<qint64> targets;
    if (!GroupTargets(editor, targets)) return false;
    Spread spread;
    if (!RefuseCampersOffGroup(editor, plan, targets, campers, spread)) return false;
    refusals = spread.Refused;
    return true;
}

GroupRunResult ApplyEditToGroup(EventEditorModel& editor)
{
    GroupRunResult result;
    // Each return before Started is set means that no target was written. The caller can so tell a
    // run that never began from one that had nothing to change.
    if (editor.GroupID == 0 || !EditorMayChangeEvent(editor.EventID)) return result;
    QList<qint64> targets;
    if (!GroupTargets(editor, targets)) return result;

    // On a whole-group type, a camper of the edited event who cannot take every
    // event of the group is left off all the targets before any is written.
    Spread spread;
    if (editor.Marked(EditorMark::Campers)) {
        GroupPlan plan;
        if (!PlanGroup(editor, plan)) return result;
        Data::RowSet rows;
        // By now the edited event has been saved, so its campers are read from the database, in
        // contrast to GroupSpreadRefusals. These are the same rows ApplyTickets copies from.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT CamperStaffID FROM ctkt WHERE EventID=? ORDER BY CtktID"),
                               {Id(editor.EventID)}))
            return result;
        QList<qint64> campers;
        for (; !rows.AfterLastRow(); rows.MoveNext()) campers << rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        rows.Close();
        // Done for the whole group before the first write: otherwise a camper could be put on the
        // first targets and be found busy only on a later one.
        if (!RefuseCampersOffGroup(editor, plan, targets, campers, spread)) return result;
    }

    result.Started = true;
    EligibilityAnswer answer = EligibilityAnswer::Unasked;
    for (qint64 target : targets) {
        // Read before the attempt, so a failure names the event by the day and period the user
        // knows.
        const QString description = EventDescription(target, 1, true, true);
        // Each target has its own transaction. A failure is noted and the loop goes on, so the
        // targets written earlier stay written.
        const QString failure = ApplyEditSpreading(editor, target, answer, spread);
        if (failure.isEmpty())
            result.Done << target;
        else
            result.Failures << description + QStringLiteral(": ") + failure;
    }
    result.Refused = spread.Refused;
    return result;
}

// ---------------------------------------------------------------- replication

QList<qint64> ReplicationWeeks(qint64 first, qint64 step, qint64 maxWeek, const QList<qint64>& skipped)
{
    QList<qint64> weeks;
    // A step of 0 or less would never carry the week past maxWeek, and the loop below would not
    // end.
    if (step < 1) return weeks;
    // Skipped weeks are left out without shifting the rhythm: first 2, step 2, maxWeek 8 and week
    // 6 skipped give 2, 4, 8. A first week beyond maxWeek gives an empty list.
    for (qint64 week = first; week <= maxWeek; week += step)
        if (!skipped.contains(week)) weeks << week;
    return weeks;
}

QString ReplicationMissing(const EventEditorModel& editor)
{
    // An empty text means ready. A custom event needs its description instead of a location and
    // type; day and period are needed by both. With the type and the day missing, the result is
    // "Event Type, Day".
    QStringList missing;
    if (!editor.IsCustom) {
        if (editor.Shown.ActLocID == 0) missing << QStringLiteral("Activity and Location");
        if (!editor.ETypeChosen) missing << QStringLiteral("Event Type");
    } else if (editor.Shown.Custom.trimmed().isEmpty()) {
        missing << QStringLiteral("Custom Description");
    }
    if (editor.Shown.Day == 0) missing << QStringLiteral("Day");
    if (editor.Shown.PeriodID == 0) missing << QStringLiteral("Period");
    return missing.join(QStringLiteral(", "));
}

namespace {

// One attempt of ReplicateToWeek; a question for the run rolls the copy back
// (see WriteEditToEvent).
qint64 WriteCopy(EventEditorModel& editor, qint64 week, EligibilityAnswer answer, QString& failure, QString& question)
{
    // A result of 0 comes either with failure set or with question set; ReplicateToWeek looks at
    // question first.
    failure.clear();
    question.clear();
    const EventEditorFields& shown = editor.Shown;
    const EventEditorTexts& texts = editor.ShownTexts;
    if (!editor.IsCustom && !EditorActivity(editor, shown.ActLocID)) {
        failure = QStringLiteral("the activity of the activity-location could not be read");
        return 0;
    }

    Data::Transaction transaction;
    if (transaction.Failed()) {
        failure = QStringLiteral("no transaction could be started");
        return 0;
    }
    // The new record is made inside the transaction, so a copy given up later, for a failure or
    // for the question, leaves no empty event behind.
    const qint64 copyId = Data::NewRecord(ItemType::Event);
    if (copyId == 0 || transaction.Failed()) {
        failure = QStringLiteral("the new event could not be made");
        return 0;
    }

    QString text = QStringLiteral("New Replicated Event; ");
    Assignments set;
    if (editor.IsCustom) {
        set.emplace_back(QStringLiteral("Custom"), shown.Custom);
        text += QStringLiteral("Custom Event: ") + shown.Custom + QStringLiteral("; ");
    } else {
        set.emplace_back(QStringLiteral("ActLocID"), Id(shown.ActLocID));
        set.emplace_back(QStringLiteral("ActID"), Id(editor.ActID));
        text += QStringLiteral("Activity/Location: ") + texts.ActLoc + QStringLiteral("; ");
        set.emplace_back(QStringLiteral("ETypeID"), Id(shown.ETypeID));
        text += QStringLiteral("Event Type: ") + texts.EType + QStringLiteral("; ");
    }
    set.emplace_back(QStringLiteral("Week"), Id(week));
    text += QStringLiteral("Week: ") + QString::number(week) + QStringLiteral("; ");
    set.emplace_back(QStringLiteral("Day"), Id(shown.Day));
    text += QStringLiteral("Day: ") + texts.Day + QStringLiteral("; ");
    // Worked out from the copy's week and the shown weekday. The editor's own day of camp belongs
    // to the week of the original and would be wrong here.
    set.emplace_back(QStringLiteral("DayOfCamp"), Id(Data::DayOfCampFromWeekDay(week, shown.Day)));
    set.emplace_back(QStringLiteral("PeriodID"), Id(shown.PeriodID));
    text += QStringLiteral("Period: ") + texts.Period + QStringLiteral("; ");
    // The copy joins the editor's group only while type and activity-location are both unmarked.
    // With either of them changed it starts without a group.
    const bool ownGroup = editor.Marked(EditorMark::EType) || editor.Marked(EditorMark::ActLoc);
    set.emplace_back(QStringLiteral("GroupID"), Id(ownGroup ? 0 : editor.GroupID));
    set.emplace_back(QStringLiteral("ChainEventID"), Id(0));
    set.emplace_back(QStringLiteral("HiddenEvent"), Id(NormalizeBoolean(shown.HiddenEvent)));
    text += shown.HiddenEvent ? QStringLiteral("Event is Hidden; ") : QStringLiteral("Event is not Hidden; ");
    set.emplace_back(QStringLiteral("TempEvent"), Id(NormalizeBoolean(shown.TempEvent)));
    text += shown.TempEvent ? QStringLiteral("Event is Temporary; ") : QStringLiteral("Event is not Temporary; ");
    set.emplace_back(QStringLiteral("MinCampers"), Id(WholeNumber(editor.TypedMinCampers)));
    text += QStringLiteral("Min Campers: ") + texts.MinCampers + QStringLiteral("; ");
    set.emplace_back(QStringLiteral("MaxCampers"), Id(WholeNumber(editor.TypedMaxCampers)));
    text += QStringLiteral("Max Campers: ") + texts.MaxCampers + QStringLiteral("; ");
    set.emplace_back(QStringLiteral("TargetCampers"), Id(WholeNumber(editor.TypedTargetCampers)));
    text += QStringLiteral("Target Campers: ") + texts.TargetCampers + QStringLiteral("; ");

    WriteLog(1, ItemType::Event, QStringLiteral("U"), copyId, CutSeparator(text));
    bool otherUser = false;
    // The expected counter is 0 because the row was made a moment ago in this transaction and has
    // not been saved yet.
    if (transaction.Failed() || !UpdateEventRow(copyId, set, 0, otherUser)) {
        failure = QStringLiteral("the new event could not be saved");
        return 0;
    }

    // The tickets of the rows the editor holds, saved or not, after the fields,
    // so that the checks see the copy's day and period.
    for (qint64 i = 0; i <= editor.Btkt.Last(); ++i) {
        const BtktRecord& row = editor.Btkt[i];
        if (row.Deleted) continue;
        AddBunkTicket(copyId, row.BunkID);
        // The break only leaves this loop; the conditions of the next two then keep them from
        // starting, and the check after them reports the failure.
        if (transaction.Failed()) break;
    }
    for (qint64 i = 0; i <= editor.Stkt.Last() && !transaction.Failed(); ++i) {
        const StktRecord& row = editor.Stkt[i];
        if (row.Deleted) continue;
        const bool qualifies = CanScheduleStaff(row.StaffID, copyId);
        if (transaction.Failed()) break;
        const Admit admit = MayAdd(qualifies, answer, copyId, row.StaffID, question);
        // Leaves failure empty on purpose: the missing failure together with question tells the
        // caller to ask. The copy and its tickets so far are undone.
        if (admit == Admit::AskFirst) return 0;
        if (admit == Admit::No) continue;
        InsertStaffTicket(copyId, row.StaffID, row.Level, row.Flagged != 0);
    }
    for (qint64 i = 0; i <= editor.Ctkt.Last() && !transaction.Failed(); ++i) {
        const CtktRecord& row = editor.Ctkt[i];
        if (row.Deleted) continue;
        const bool qualifies = CanScheduleCamper(row.CamperStaffID, copyId, false);
        if (transaction.Failed()) break;
        const Admit admit = MayAdd(qualifies, answer, copyId, row.CamperStaffID, question);
        if (admit == Admit::AskFirst) return 0;
        if (admit == Admit::No) continue;
        AddCamperTicket(copyId, row.CamperStaffID, row.Hidden, quint8(row.Choice), kAutoSchedReplicate);
    }
    if (transaction.Failed()) {
        failure = kTicketFailed;
        return 0;
    }
    if (!transaction.Commit()) {
        failure = QStringLiteral("the new event could not be saved");
        return 0;
    }
    return copyId;
}

}  // namespace

qint64 ReplicateToWeek(EventEditorModel& editor, qint64 week, EligibilityAnswer& answer, QString& failure)
{
    QString question;
    const qint64 copyId = WriteCopy(editor, week, answer, failure, question);
    // With no question this is the final result, a new id or 0 with failure set. Otherwise the
    // answer, shared with the later weeks, is filled in and the week is tried once more from the
    // start.
    if (question.isEmpty()) return copyId;
    // The copy was rolled back: asked with no transaction open, then made again.
    answer = AskEligibility(question);
    return WriteCopy(editor, week, answer, failure, question);
}

GroupRunResult ReplicateEvent(EventEditorModel& editor, const QList<qint64>& weeks)
{
    GroupRunResult result;
    // An incomplete event or a missing right ends it before any copy, with Started false. The
    // caller can use ReplicationMissing to say what is lacking.
    if (!EditorMayChangeEvent(editor.EventID) || !ReplicationMissing(editor).isEmpty()) return result;
    result.Started = true;
    EligibilityAnswer answer = EligibilityAnswer::Unasked;
    for (qint64 week : weeks) {
        QString failure;
        // Each week is a transaction of its own, so a failed week is listed, as in "Week 4: ...",
        // and the other copies remain.
        const qint64 copyId = ReplicateToWeek(editor, week, answer, failure);
        if (copyId != 0)
            result.Done << copyId;
        else
            result.Failures << QStringLiteral("Week ") + QString::number(week) + QStringLiteral(": ") + failure;
    }
    return result;
}

// ---------------------------------------------------------------- "Delete Events"

bool GroupEventsInRange(qint64 groupId, GroupDeletion& deletion)
{
    deletion = GroupDeletion();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, DayOfCamp FROM event WHERE DayOfCamp>=? AND DayOfCamp<=? AND "
                                        "GroupID=? ORDER BY DayOfCamp, EventID"),
                         {Id(Data::DayBegin), Id(Data::DayEnd), Id(groupId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        deletion.Events << rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        // Days holds each day once and in rising order, thanks to the ORDER BY.
        // DeleteGroupQuestion relies on that when it takes the first and last entry as the ends of
        // the span.
        if (!deletion.Days.contains(day)) deletion.Days << day;
    }
    return true;
}

QString DeleteGroupQuestion(const GroupDeletion& deletion)
{
    const qint64 count = deletion.Events.size();
    QString days;
    // Up to 7 days are named one by one; from 8 on the text gives their number and the first and
    // last day.
    if (deletion.Days.size() > 7) {
        days = QStringLiteral("on ") + QString::number(deletion.Days.size()) + QStringLiteral(" days from ") +
               Data::DayLabel(deletion.Days.first()) + QStringLiteral(" to ") + Data::DayLabel(deletion.Days.last());
    } else {
        QStringList labels;
        for (qint64 day : deletion.Days) labels << Data::DayLabel(day);
        // The last label is taken off so that "and" can stand before it: three days read "on A, B
        // and C", and a single day, which leaves the list empty, reads "on A".
        const QString last = labels.isEmpty() ? QString() : labels.takeLast();
        days = QStringLiteral("on ") + (labels.isEmpty() ? last : labels.join(QStringLiteral(", ")) +
                                                                     QStringLiteral(" and ") + last);
    }
    return QStringLiteral("Delete ") + QString::number(count) + Plural(QStringLiteral(" event"), count) +
           QStringLiteral(" of this group, ") + days + QLatin1Char('?');
}

// ---------------------------------------------------------------- membership by hand

namespace {

// Runs the change over the events in one transaction; change gives each
// event's outcome. Events another user saved meanwhile, or kept under the
// department restriction, are told once the transaction has ended.
template <typename Change>
bool RunMembershipChange(const QList<qint64>& events, Change change, bool makeGroup)
{
    qint64 changedMeanwhile = 0;
    qint64 keptOutside = 0;
    bool written = false;
    {
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        // Stays 0 unless a group is made; changes that need no group ignore the second argument.
        qint64 groupId = 0;
        if (makeGroup) {
            groupId = NewEventGroup();
            // Leaving here ends the transaction without a commit, before any event was touched.
            if (groupId == 0) return false;  // a group of 0 would take the events out of every group
        }
        for (qint64 eventId : events) {
            const Outcome outcome = change(eventId, groupId);
            // One event saved by someone else stops the whole change: the commit below is skipped,
            // so the events already handled and a group made above are undone too.
            if (outcome == Outcome::ChangedMeanwhile) {
                changedMeanwhile = eventId;
                break;
            }
            // An event kept under the department restriction does not stop the others. It is
            // counted, and the rest can still be committed.
            if (outcome == Outcome::OutsideDept) ++keptOutside;
            if (!Succeeded(outcome) && outcome != Outcome::OutsideDept) break;
        }
        if (changedMeanwhile == 0) written = transaction.Commit();
    }
    if (changedMeanwhile != 0) TellEventChangedMeanwhile(changedMeanwhile);
    // One message for each event that was kept, so the user sees as many as there were.
    for (qint64 n = 0; n < keptOutside; ++n) TellEventNotDeleted();
    return written;
}

}  // namespace

bool UngroupEvents(const QList<qint64>& events)
{
    return RunMembershipChange(events, [](qint64 eventId, qint64) { return UngroupEvent(eventId); }, false);
}

bool RegroupEvents(const QList<qint64>& events)
{
    // The group is made once before the loop, so all the events land in the same new group.
    return RunMembershipChange(events, [](qint64 eventId, qint64 groupId) { return RegroupEvent(eventId, groupId); },
                               true);
}

bool NewGroupForEvent(qint64 eventId) { return RegroupEvents({eventId}); }

bool AutoGroupWithEvent(qint64 eventId, qint64 groupId, qint64 bunkMatch)
{
    // A given group is used as it is and no new one is made; with groupId 0 a fresh group is made
    // in the same transaction and its id reaches the lambda as newGroup.
    return RunMembershipChange(
        {eventId},
        [&](qint64 id, qint64 newGroup) { return AutoGroupEvent(id, groupId != 0 ? groupId : newGroup, bunkMatch, true); },
        groupId == 0);
}

bool DeleteGroupEvents(const QList<qint64>& events)
{
    // All the deletions share one transaction, so a competing save of one event keeps all of them;
    // events outside the user's departments are merely left standing and reported.
    return RunMembershipChange(events, [](qint64 eventId, qint64) { return DeleteEvent(eventId); }, false);
}

}  // namespace Events
