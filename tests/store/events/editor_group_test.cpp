// The event editor's group work: carrying an edit over to the other events of
// the group, the group lock against another user's save, copies into other
// weeks and the question before deleting the group's events. The group
// commands in the window are tested in tests/ui/events/editor_group_test.cpp.

#include "events/editor_fixture.h"

#include "data/Calendar.h"
#include "events/EditorGroup.h"
#include "events/EventEditorModel.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using namespace EditorFixture;
using Events::EditorMark;
using Events::EventEditorModel;

// The editor's model as a fresh load of the fixture's event would leave it:
// Tuesday of week 1, period "2", nothing marked.
EventEditorModel EditorOf(const EditorEvent& ev)
{
    EventEditorModel m;
    m.EventID = ev.EventID;
    m.GroupID = ev.GroupID;
    m.Shown.ActLocID = m.O_ActLocID = ev.Camp.ActLoc;
    m.Shown.ETypeID = m.O_ETypeID = ev.Camp.EType;
    m.Shown.Week = m.O_Week = 1;
    m.Shown.Day = m.O_Day = 3;
    m.DayOfCamp = m.O_DayOfCamp = ev.DayOfCamp;
    m.Shown.PeriodID = m.O_PeriodID = ev.PeriodID;
    m.Shown.Notes = m.O_Notes = QStringLiteral("Bring arrows");
    m.TypedMinCampers = 2;
    m.TypedTargetCampers = 4;
    m.TypedMaxCampers = 6;
    m.ShownTexts = {QStringLiteral("Archery Range"), QStringLiteral("Reg"), QStringLiteral("Week 1"),
                    QStringLiteral("Tuesday"), QStringLiteral("2"), QStringLiteral("Archery Club"),
                    QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("6")};
    EXPECT_TRUE(m.Btkt.Load(ev.EventID));
    EXPECT_TRUE(m.Stkt.Load(ev.EventID));
    EXPECT_TRUE(m.Ctkt.Load(ev.EventID));
    return m;
}

qint64 Column(const QString& table, const QString& key, qint64 id, const QString& column)
{
    Data::RowSet rows = Select(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + key +
                                   QStringLiteral("=?"),
                               {id});
    return rows.AfterLastRow() ? -1 : rows.Column(column).IntegerValue();
}

qint64 Tickets(const char* table, qint64 eventId)
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table) + QStringLiteral(" WHERE EventID=?"),
                 {eventId});
}

QStringList EventJournal(qint64 eventId)
{
    QStringList texts;
    Data::RowSet rows = Select(QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=? AND RecordID=? ORDER BY LogID"),
                               {ItemType::Event, eventId});
    for (; !rows.AfterLastRow(); rows.MoveNext()) texts << rows.Column(QStringLiteral("LogInfo")).StringValue();
    return texts;
}

class EditorGroupTest : public EditorTest {};

// ---------------------------------------------------------------- "OK Events"

// The period and notes and the bunk and staff sets reach the first target; the
// second target's bunk insert is refused by the server, and that target is
// rolled back whole (row, tickets, journal) while the first stays written.
TEST_F(EditorGroupTest, OkEventsWritesEachTargetWholeOrNotAtAll)
{
    EventEditorModel m = EditorOf(ev);
    m.Shown.PeriodID = ev.Camp.Periods[2];
    m.ShownTexts.Period = QStringLiteral("3");
    m.SetMark(EditorMark::Period, true);
    m.Shown.Notes = QStringLiteral("Bring bows");
    m.SetMark(EditorMark::Notes, true);
    m.SetMark(EditorMark::Bunks, true);
    m.SetMark(EditorMark::Staff, true);
    // Unmarked fields stay as the targets hold them.
    m.Shown.HiddenEvent = true;

    const qint64 done = ev.GroupEvents[0];
    const qint64 refused = ev.GroupEvents[1];
    const QString doneDescription = Events::EventDescription(done, 1, true, true);
    const QString refusedImage = PeopleFixture::Image(QStringLiteral("event"), QStringLiteral("EventID"), refused);

    Events::GroupRunResult result;
    {
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON btkt"), QStringLiteral("NEW.EventID = ") +
                                                                          QString::number(refused));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Unable to save record"), 1, kIconStop);
        result = Events::ApplyEditToGroup(m);
    }

    EXPECT_TRUE(result.Started);
    EXPECT_EQ(result.Done, QList<qint64>{done});
    ASSERT_EQ(result.Failures.size(), 1);
    EXPECT_TRUE(result.Failures[0].endsWith(QStringLiteral(": a ticket could not be changed"))) << result.Failures[0].toStdString();

    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), done, QStringLiteral("PeriodID")), ev.Camp.Periods[2]);
    EXPECT_EQ(Select(QStringLiteral("SELECT Notes FROM event WHERE EventID=?"), {done}).Column(QStringLiteral("Notes")).StringValue(),
              QStringLiteral("Bring bows"));
    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), done, QStringLiteral("HiddenEvent")), 0);
    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), done, QStringLiteral("Seq")), 1);
    EXPECT_EQ(Tickets("btkt", done), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=? AND Level=2 AND Flagged=1"),
                    {done, ev.Staff[1]}),
              1);
    EXPECT_EQ(Tickets("stkt", done), 3);
    EXPECT_EQ(Tickets("ctkt", done), 0);  // campers not marked
    EXPECT_EQ(EventJournal(done),
              QStringList{QStringLiteral("Updated Event ") + doneDescription + QStringLiteral("; Period: 3; Notes Changed")});

    EXPECT_EQ(PeopleFixture::Image(QStringLiteral("event"), QStringLiteral("EventID"), refused), refusedImage);
    EXPECT_EQ(Tickets("btkt", refused), 0);
    EXPECT_EQ(Tickets("stkt", refused), 0);
    EXPECT_TRUE(EventJournal(refused).isEmpty());
}

// Moving the group to Thursday: a person whose stay ends before the targets'
// new days is asked about once for the whole run, and the answer holds for
// every target and person. The targets' days of camp follow the new weekday.
TEST_F(EditorGroupTest, OkEventsAsksOnceAboutPeopleWhoDoNotQualifyOnTheNewDay)
{
    const struct {
        const char* what;
        int answer;
        qint64 annTickets;
    } cases[] = {{"schedule all", 1, 2}, {"skip all", 3, 0}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {  // a fresh camp for the second answer
            TearDown();
            SetUp();
        }
        first = false;
        // Ann leaves on day 9: day 9 (a target's old day) still passes, days 11 and 18 do not.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, ev.Staff[0],
                                       {{QStringLiteral("EndDate"), SQLDate(DateOfDay(9))}}));
        EventEditorModel m = EditorOf(ev);
        m.Shown.Day = 5;
        m.ShownTexts.Day = QStringLiteral("Thursday");
        m.SetMark(EditorMark::Day, true);
        m.SetMark(EditorMark::Staff, true);

        Events::GroupRunResult result;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QString(), c.answer, kIconQuestion);
            result = Events::ApplyEditToGroup(m);
            ASSERT_EQ(prompter->Seen().size(), 1u);
            EXPECT_TRUE(prompter->Seen()[0].Message.contains(QStringLiteral("Ann"))) << prompter->Seen()[0].Message.toStdString();
        }
        EXPECT_TRUE(result.AllDone()) << result.Failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), ev.GroupEvents[0], QStringLiteral("DayOfCamp")), 11);
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), ev.GroupEvents[1], QStringLiteral("DayOfCamp")), 18);
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), ev.GroupEvents[1], QStringLiteral("Day")), 5);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND EventID<>?"), {ev.Staff[0], ev.EventID}),
                  c.annTickets);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=? AND EventID<>?"), {ev.Staff[1], ev.EventID}), 2);
        // The target that met the question was written once, whole, with the answer.
        for (qint64 target : ev.GroupEvents) {
            EXPECT_EQ(EventJournal(target).size(), 1) << target;
            EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), target, QStringLiteral("Seq")), 1) << target;
        }
    }
}

// Another user saves a target between the run's read of it and its write: the
// write itself refuses (the Seq check is in the UPDATE), that target keeps the
// other user's values and nothing of the run, and the other target is written.
TEST_F(EditorGroupTest, OkEventsLeavesATargetAnotherUserSavedBetweenTheReadAndTheWrite)
{
    const qint64 second = MakeSecondUser();
    EventEditorModel m = EditorOf(ev);
    m.Shown.Notes = QStringLiteral("Bring bows");
    m.SetMark(EditorMark::Notes, true);
    m.SetMark(EditorMark::Bunks, true);
    const qint64 theirs = ev.GroupEvents[0];
    const qint64 mine = ev.GroupEvents[1];

    Events::GroupRunResult result;
    {
        OtherUserBeforeWrite other(QStringLiteral("event"), theirs,
                                   QStringLiteral("UPDATE event SET Notes='Theirs', Seq=Seq+1, UpdateBy=? WHERE EventID=?"),
                                   {second, theirs});
        ScopedPrompter prompter;
        result = Events::ApplyEditToGroup(m);
        EXPECT_EQ(other.Runs(), 1);
    }
    EXPECT_EQ(result.Done, QList<qint64>{mine});
    ASSERT_EQ(result.Failures.size(), 1);
    EXPECT_TRUE(result.Failures[0].endsWith(QStringLiteral(": another user saved it meanwhile")))
        << result.Failures[0].toStdString();

    auto notes = [](qint64 eventId) {
        return Select(QStringLiteral("SELECT Notes FROM event WHERE EventID=?"), {eventId}).Column(QStringLiteral("Notes")).StringValue();
    };
    EXPECT_EQ(notes(theirs), QStringLiteral("Theirs"));
    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), theirs, QStringLiteral("Seq")), 1);
    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), theirs, QStringLiteral("UpdateBy")), second);
    EXPECT_EQ(Tickets("btkt", theirs), 0);
    EXPECT_TRUE(EventJournal(theirs).isEmpty());

    EXPECT_EQ(notes(mine), QStringLiteral("Bring bows"));
    EXPECT_EQ(Tickets("btkt", mine), 2);
    EXPECT_EQ(EventJournal(mine).size(), 1);
}

// Ungrouping several events is one change: another user's save of one of them
// between the read and the write rolls all back, and the message naming that
// user comes after the transaction has ended.
TEST_F(EditorGroupTest, UngroupingIsWholeOrNothingAndTellsAnotherUsersChangeAfterwards)
{
    const qint64 second = MakeSecondUser();
    const qint64 theirs = ev.GroupEvents[1];
    const QList<qint64> events{ev.GroupEvents[0], theirs};
    {
        OtherUserBeforeWrite other(QStringLiteral("event"), theirs,
                                   QStringLiteral("UPDATE event SET Notes='Theirs', Seq=Seq+1, UpdateBy=? WHERE EventID=?"),
                                   {second, theirs});
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Cannot save this record because it has been changed by "));
        EXPECT_FALSE(Events::UngroupEvents(events));
        EXPECT_EQ(other.Runs(), 1);
    }
    for (qint64 eventId : events)
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), eventId, QStringLiteral("GroupID")),
                  ev.GroupID);

    EXPECT_TRUE(Events::UngroupEvents(events));
    for (qint64 eventId : events)
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), eventId, QStringLiteral("GroupID")), 0);
}

// Camper limits compare as the whole numbers stored (a typed fraction is no
// change), and the gender is written only where it differs.
TEST_F(EditorGroupTest, OkEventsComparesLimitsAsStoredAndWritesGenderOnlyWhereItDiffers)
{
    const Data::ColumnValues limits{{QStringLiteral("MinCampers"), 2},
                                    {QStringLiteral("TargetCampers"), 4},
                                    {QStringLiteral("MaxCampers"), 6}};
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[0], limits));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[0], {{QStringLiteral("GenderCamper"), 2}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[1], limits));
    EventEditorModel m = EditorOf(ev);
    m.SetMark(EditorMark::MinMaxTarget, true);
    m.TypedMinCampers = 2.5;
    m.ShownTexts.MinCampers = QStringLiteral("2.5");
    m.SetMark(EditorMark::Gender, true);
    m.Shown.GenderCamper = 2;
    const QString same = QStringLiteral("Updated Event ") + Events::EventDescription(ev.GroupEvents[0], 1, true, true);
    const QString other = QStringLiteral("Updated Event ") + Events::EventDescription(ev.GroupEvents[1], 1, true, true);

    ScopedPrompter prompter;
    EXPECT_TRUE(Events::ApplyEditToGroup(m).AllDone());
    EXPECT_EQ(EventJournal(ev.GroupEvents[0]), QStringList{same});
    EXPECT_EQ(EventJournal(ev.GroupEvents[1]), QStringList{other + QStringLiteral("; Camper Gender: Girls")});
    for (qint64 target : ev.GroupEvents) {
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), target, QStringLiteral("MinCampers")), 2);
        EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), target, QStringLiteral("GenderCamper")), 2);
    }
}

// The custom check box decides: a regular edit clears a target's custom text.
TEST_F(EditorGroupTest, OkEventsRegularEditClearsATargetsCustomText)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[0], {{QStringLiteral("Custom"), QStringLiteral("Trip")}}));
    EventEditorModel m = EditorOf(ev);
    m.Shown.Custom = QStringLiteral("left in the field");  // IsCustom is off: the text does not count
    m.SetMark(EditorMark::ActLoc, true);
    ScopedPrompter prompter;
    const Events::GroupRunResult result = Events::ApplyEditToGroup(m);
    EXPECT_TRUE(result.AllDone());
    EXPECT_TRUE(Select(QStringLiteral("SELECT Custom FROM event WHERE EventID=?"), {ev.GroupEvents[0]})
                    .Column(QStringLiteral("Custom"))
                    .StringValue()
                    .isEmpty());
    EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), ev.GroupEvents[0], QStringLiteral("ActLocID")), ev.Camp.ActLoc);
}

// ---------------------------------------------------------------- whole-group types

// The event's type schedules campers for whole groups, and the campers' bunks
// are on the group's other events (so that the campers qualify there).
void MakeWholeGroup(const EditorEvent& ev, bool wholeGroup = true)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::EType, ev.Camp.EType,
                                   {{QStringLiteral("SchedCampersForGroup"), wholeGroup ? 1 : 0}}));
    for (qint64 target : ev.GroupEvents)
        for (qint64 bunk : ev.Bunks) BunkTicket(target, bunk);
    for (qint64 camper : ev.Campers)
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, camper, {{QStringLiteral("BirthDate"), QStringLiteral("2012-01-01")}}));
}

// On a type that schedules campers for whole groups, "OK Events" gives a
// camper the group's other events only when the camper is free at the day and
// period of every visible event of the group (as the run leaves them) and the
// group holds no two visible events at one time; a refused camper gets none
// of them and is named, the other campers and the fields go on. Dan is the
// camper made busy; the table's last case is an ordinary type, where the busy
// camper meets the run's question as before.
TEST_F(EditorGroupTest, OkEventsGivesAWholeGroupCamperEveryEventOrNone)
{
    const QString busy = QStringLiteral("Dan Dale (Cabin 1): Camper is already scheduled at this time");
    const QString clash = busy + QStringLiteral(": the group holds two events at one day and period");
    const struct {
        const char* what;
        bool wholeGroup;
        qint64 busyDay;        // Dan's other event: its day (0: none) ...
        int busyPeriod;        // ... and period (index into the camp's periods)
        qint64 secondTargetDay;  // the group's third event moved to this day (0: stays on day 16)
        int movePeriod;        // the run moves the group to this period (-1: not)
        QStringList refused;
        qint64 danTickets;     // Dan's tickets on the two targets afterwards
        qint64 eveTickets;
    } cases[] = {
        {"free at every event of the group", true, 0, 1, 0, -1, {}, 2, 2},
        {"busy on the group's third day", true, 16, 1, 0, -1, {busy}, 0, 2},
        {"busy at another period the group does not use", true, 16, 2, 0, -1, {}, 2, 2},
        {"busy where the run moves the group", true, 9, 2, 0, 2, {busy}, 0, 2},
        {"the group holds two events at one time", true, 0, 1, 9, -1,
         {clash, QStringLiteral("Eve East (Cabin 2): ") + clash.section(QStringLiteral(": "), 1),
          QStringLiteral("Fay Frost (Cabin 1): ") + clash.section(QStringLiteral(": "), 1),
          QStringLiteral("Gus Gray (Cabin 2): ") + clash.section(QStringLiteral(": "), 1)},
         0, 0},
        {"an ordinary type asks about the busy camper", false, 16, 1, 0, -1, {}, 1, 2},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        MakeWholeGroup(ev, c.wholeGroup);
        const qint64 dan = ev.Campers[0];
        if (c.busyDay != 0) {
            const qint64 other = Event(ev.Camp.ActLoc, ev.Camp.EType, c.busyDay, ev.Camp.Periods[c.busyPeriod]);
            CamperTicket(other, dan);
        }
        if (c.secondTargetDay != 0) {
            ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[1],
                                           {{QStringLiteral("DayOfCamp"), c.secondTargetDay},
                                            {QStringLiteral("Week"), 2}}));
        }
        EventEditorModel m = EditorOf(ev);
        m.SetMark(EditorMark::Campers, true);
        if (c.movePeriod >= 0) {
            m.Shown.PeriodID = ev.Camp.Periods[c.movePeriod];
            m.ShownTexts.Period = QString::number(c.movePeriod + 1);
            m.SetMark(EditorMark::Period, true);
        }

        // Asked before the editor's own save: the same campers are named.
        QStringList before;
        ASSERT_TRUE(Events::GroupSpreadRefusals(m, before));
        EXPECT_EQ(before, c.refused);

        Events::GroupRunResult result;
        {
            ScopedPrompter prompter;
            if (!c.wholeGroup) prompter->ExpectPrefix(QString(), 3, kIconQuestion);  // "Skip All"
            result = Events::ApplyEditToGroup(m);
        }
        EXPECT_TRUE(result.Started);
        EXPECT_TRUE(result.Failures.isEmpty()) << result.Failures.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(result.Refused, c.refused);
        EXPECT_EQ(result.AllDone(), c.refused.isEmpty());
        EXPECT_EQ(result.Done.size(), 2);  // the fields and the other campers go on
        const auto onTargets = [&](qint64 camper) {
            return Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND EventID IN (?,?)"),
                         {camper, ev.GroupEvents[0], ev.GroupEvents[1]});
        };
        EXPECT_EQ(onTargets(dan), c.danTickets);
        EXPECT_EQ(onTargets(ev.Campers[1]), c.eveTickets);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID IN (?,?) AND AutoSched<>60"),
                        {ev.GroupEvents[0], ev.GroupEvents[1]}),
                  0);
        if (c.movePeriod >= 0) {
            EXPECT_EQ(Column(QStringLiteral("event"), QStringLiteral("EventID"), ev.GroupEvents[0], QStringLiteral("PeriodID")),
                      ev.Camp.Periods[c.movePeriod]);
        }
    }
}

// The check before the editor's own save reads the campers as the editor holds
// them: a camper taken off in the pane is not checked, and a camper already on
// every other event of the group is not added anywhere, so not refused.
TEST_F(EditorGroupTest, GroupSpreadRefusalsLooksAtTheCampersTheSaveWillLeave)
{
    MakeWholeGroup(ev);
    const qint64 other = Event(ev.Camp.ActLoc, ev.Camp.EType, 16, ev.PeriodID);
    for (qint64 camper : {ev.Campers[0], ev.Campers[1]}) CamperTicket(other, camper);
    // Eve is on both targets already (a clash of her own made before).
    for (qint64 target : ev.GroupEvents) CamperTicket(target, ev.Campers[1]);
    EventEditorModel m = EditorOf(ev);
    QStringList refusals;
    ASSERT_TRUE(Events::GroupSpreadRefusals(m, refusals));
    EXPECT_TRUE(refusals.isEmpty());  // the campers are not marked: nothing goes to the group

    m.SetMark(EditorMark::Campers, true);
    ASSERT_TRUE(Events::GroupSpreadRefusals(m, refusals));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("Dan Dale (Cabin 1): Camper is already scheduled at this time")});

    m.Ctkt[m.Ctkt.Find(ev.Campers[0])].Deleted = true;
    ASSERT_TRUE(Events::GroupSpreadRefusals(m, refusals));
    EXPECT_TRUE(refusals.isEmpty());
}

// Another user schedules Dan at the third day's time while the run writes the
// first target (after the run's check): the write of the third day's target
// checks again and leaves Dan off it, naming him, so that he is never at two
// places at once. The target committed before keeps him.
TEST_F(EditorGroupTest, OkEventsChecksAWholeGroupCamperAgainInsideEachWrite)
{
    MakeWholeGroup(ev);
    const qint64 other = Event(ev.Camp.ActLoc, ev.Camp.EType, 16, ev.PeriodID);
    EventEditorModel m = EditorOf(ev);
    m.SetMark(EditorMark::Campers, true);
    Events::GroupRunResult result;
    {
        OtherUserBeforeWrite meanwhile(
            QStringLiteral("event"), ev.GroupEvents[0],
            QStringLiteral("INSERT INTO ctkt (EventID, CamperStaffID, Hidden, Choice, NoShow, AutoSched, UpdateBy, "
                           "UpdateDate, Seq) VALUES (?, ?, 0, 1, 0, 0, 0, NOW(), 0)"),
            {other, ev.Campers[0]});
        ScopedPrompter prompter;
        result = Events::ApplyEditToGroup(m);
        EXPECT_EQ(meanwhile.Runs(), 1);
    }
    EXPECT_EQ(result.Refused, QStringList{QStringLiteral("Dan Dale (Cabin 1): Camper is already scheduled at this time")});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND EventID=?"),
                    {ev.Campers[0], ev.GroupEvents[1]}),
              0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE CamperStaffID=? AND EventID=?"),
                    {ev.Campers[1], ev.GroupEvents[1]}),
              1);
}

// ---------------------------------------------------------------- the group lock

// The group tab lists each event of the group as its description names it
// (hidden ones marked), read for the whole group at once: as many reads for
// a large group as for a small one.
TEST_F(EditorGroupTest, TheGroupListingNamesEachEventAsItsDescriptionInTheSameReads)
{
    const auto listed = [](qint64 groupId, quint64& trips) {
        Events::GroupListing listing;
        EXPECT_TRUE(Events::LoadGroupListing(groupId, listing));  // its statements prepared
        const quint64 before = Data::DB->RoundTrips();
        EXPECT_TRUE(Events::LoadGroupListing(groupId, listing));
        trips = Data::DB->RoundTrips() - before;
        return listing;
    };
    quint64 few = 0, many = 0;
    listed(ev.GroupID, few);
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[0], {{QStringLiteral("HiddenEvent"), 1}}));
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, ev.GroupEvents[1], {{QStringLiteral("Custom"), QStringLiteral("Trip")}}));
    for (int i = 0; i < 6; ++i)
        Event(ev.Camp.ActLoc, ev.Camp.EType, ev.DayOfCamp + i % 3, ev.Camp.Periods[i % 2], {{QStringLiteral("GroupID"), ev.GroupID}});
    const Events::GroupListing listing = listed(ev.GroupID, many);
    EXPECT_EQ(many, few);
    ASSERT_EQ(listing.Rows.size(), 9);
    for (const Events::GroupListRow& row : listing.Rows) {
        const bool hidden = row.EventID == ev.GroupEvents[0];
        EXPECT_EQ(row.Text, Events::EventDescription(row.EventID, 1, true, true) +
                                (hidden ? QStringLiteral(" (Hidden)") : QString()));
    }
}

TEST_F(EditorGroupTest, GroupLockIsSavedOnlyOverTheSeqLoaded)
{
    const qint64 second = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("second")},
                                                {QStringLiteral("Fullname"), QStringLiteral("Second User")}});
    EventEditorModel m = EditorOf(ev);
    m.SeqGroup = 0;
    m.O_Locked = false;
    m.Shown.Locked = true;
    m.SetMark(EditorMark::Locked, true);

    // Another user saved the group since the editor loaded it.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::EGroup, ev.GroupID,
                                   {{QStringLiteral("Seq"), 1}, {QStringLiteral("UpdateBy"), second}}));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save Group record because it has been changed by Second User"), 1,
                         kIconStop);
        EXPECT_FALSE(Events::SaveGroupLock(m));
    }
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("Locked")), 0);
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("Seq")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log WHERE ItemType=?"), {ItemType::EGroup}), 0);

    // Reloaded with that Seq, the save goes through and counts on.
    m.SeqGroup = 1;
    {
        ScopedPrompter prompter;
        EXPECT_TRUE(Events::SaveGroupLock(m));
    }
    EXPECT_EQ(m.SeqGroup, 2);
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("Locked")), 1);
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("Seq")), 2);
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("UpdateBy")), 3);
    Data::RowSet log = Select(QStringLiteral("SELECT LogInfo FROM log WHERE ItemType=?"), {ItemType::EGroup});
    ASSERT_FALSE(log.AfterLastRow());
    EXPECT_EQ(log.Column(QStringLiteral("LogInfo")).StringValue(), QStringLiteral("Updated Event Group; Locked: Yes"));

    // A switch back at its loaded value, or an unticked mark, writes nothing.
    m.Shown.Locked = m.O_Locked;
    EXPECT_TRUE(Events::SaveGroupLock(m));
    m.Shown.Locked = !m.O_Locked;
    m.SetMark(EditorMark::Locked, false);
    EXPECT_TRUE(Events::SaveGroupLock(m));
    EXPECT_EQ(Column(QStringLiteral("egroup"), QStringLiteral("GroupID"), ev.GroupID, QStringLiteral("Seq")), 2);
}

// ---------------------------------------------------------------- replication

TEST(ReplicationWeeks, ButtonsLeaveOutTheEventsOwnWeek)
{
    const struct {
        qint64 first, step, maxWeek;
        QList<qint64> skipped, weeks;
    } cases[] = {
        {2, 2, 5, {3}, {2, 4}},       // even weeks
        {1, 2, 5, {3}, {1, 5}},       // odd weeks, the event's week 3 left out
        {1, 1, 5, {3, 4}, {1, 2, 5}}, // every week; the stored and the edited week both left out
        {1, 1, 1, {1}, {}},
        {2, 2, 1, {}, {}},
        {1, 1, 0, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Events::ReplicationWeeks(c.first, c.step, c.maxWeek, c.skipped), c.weeks)
            << c.first << "/" << c.step << " up to " << c.maxWeek;
}

// Copies into weeks 2 and 3 carry the editor's unsaved edits (a staff row marked
// for removal stays off, a camper limit as typed); a copy the server
// refuses is rolled back whole, the other stays, and the source is untouched.
TEST_F(EditorGroupTest, ReplicationCopiesTheEditorsStateIntoOtherWeeksOneTransactionEach)
{
    for (qint64 camper : ev.Campers)
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, camper, {{QStringLiteral("BirthDate"), QStringLiteral("2012-01-01")}}));
    EventEditorModel m = EditorOf(ev);
    m.Stkt[m.Stkt.Find(ev.Staff[2])].Deleted = true;
    m.Stkt[m.Stkt.Find(ev.Staff[2])].Modified = true;
    m.TypedMaxCampers = 7.9;
    m.ShownTexts.MaxCampers = QStringLiteral("7.9");
    const QString sourceImage = PeopleFixture::Image(QStringLiteral("event"), QStringLiteral("EventID"), ev.EventID);
    const qint64 eventsBefore = Count(QStringLiteral("SELECT COUNT(*) FROM event"));

    const QList<qint64> weeks = Events::ReplicationWeeks(1, 1, 4, {m.O_Week, m.Shown.Week});
    ASSERT_EQ(weeks, (QList<qint64>{2, 3, 4}));
    Events::GroupRunResult result;
    {
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON event"), QStringLiteral("NEW.Week = 4"));
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QString(), 1, kIconStop);  // the server's refusal, as the SQL routines report it
        result = Events::ReplicateEvent(m, weeks);
    }
    ASSERT_EQ(result.Done.size(), 2);
    ASSERT_EQ(result.Failures.size(), 1);
    EXPECT_TRUE(result.Failures[0].startsWith(QStringLiteral("Week 4: ")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM event")), eventsBefore + 2);

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const qint64 copy = result.Done[i];
        Data::RowSet row = Select(QStringLiteral("SELECT * FROM event WHERE EventID=?"), {copy});
        ASSERT_FALSE(row.AfterLastRow());
        EXPECT_EQ(row.Column(QStringLiteral("Week")).IntegerValue(), i + 2);
        EXPECT_EQ(row.Column(QStringLiteral("Day")).IntegerValue(), 3);
        EXPECT_EQ(row.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 2 + 7 * (i + 1));
        EXPECT_EQ(row.Column(QStringLiteral("PeriodID")).IntegerValue(), ev.PeriodID);
        EXPECT_EQ(row.Column(QStringLiteral("ActLocID")).IntegerValue(), ev.Camp.ActLoc);
        EXPECT_EQ(row.Column(QStringLiteral("ActID")).IntegerValue(), ev.Camp.Act);
        EXPECT_EQ(row.Column(QStringLiteral("GroupID")).IntegerValue(), ev.GroupID);
        EXPECT_EQ(row.Column(QStringLiteral("MaxCampers")).IntegerValue(), 7);
        EXPECT_EQ(row.Column(QStringLiteral("ChainEventID")).IntegerValue(), 0);
        EXPECT_EQ(Tickets("btkt", copy), 2);
        EXPECT_EQ(Tickets("stkt", copy), 2);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID=?"), {copy, ev.Staff[2]}), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ctkt WHERE EventID=? AND AutoSched=90"), {copy}), 4);
        EXPECT_EQ(EventJournal(copy).size(), 1);
        EXPECT_EQ(EventJournal(copy).value(0),
                  QStringLiteral("New Replicated Event; Activity/Location: Archery Range; Event Type: Reg; Week: ") +
                      QString::number(i + 2) +
                      QStringLiteral("; Day: Tuesday; Period: 2; Event is not Hidden; Event is not Temporary; "
                                     "Min Campers: 2; Max Campers: 7.9; Target Campers: 4"));
    }
    EXPECT_EQ(PeopleFixture::Image(QStringLiteral("event"), QStringLiteral("EventID"), ev.EventID), sourceImage);
    EXPECT_EQ(Tickets("stkt", ev.EventID), 3);
}

// ---------------------------------------------------------------- "Delete Events"

TEST_F(EditorGroupTest, DeleteEventsQuestionNamesTheCountAndTheDays)
{
    const struct {
        qint64 dayBegin, dayEnd;
        QString question;
    } cases[] = {
        {0, 55, QStringLiteral("Delete 3 events of this group, on Tue 7/2, Tue 7/9 and Tue 7/16?")},
        {5, 55, QStringLiteral("Delete 2 events of this group, on Tue 7/9 and Tue 7/16?")},
        {10, 16, QStringLiteral("Delete 1 event of this group, on Tue 7/16?")},
    };
    for (const auto& c : cases) {
        Data::DayBegin = c.dayBegin;
        Data::DayEnd = c.dayEnd;
        Events::GroupDeletion deletion;
        ASSERT_TRUE(Events::GroupEventsInRange(ev.GroupID, deletion));
        EXPECT_EQ(Events::DeleteGroupQuestion(deletion), c.question);
    }
}

}  // namespace
