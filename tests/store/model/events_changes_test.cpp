// Changing one event in place, recomputing its day of camp, and placing events.

#include "model/Events.h"

#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/DateTexts.h"

#include <functional>

namespace {

using namespace EventsFixture;
using PeopleFixture::Count;
using PeopleFixture::LogRows;
using PeopleFixture::TableImages;

// A trigger that makes a statement fail, dropped again when the test ends.
class FailingTrigger {
public:
    // Without a condition every write of the given kind on the table fails. With one, such as
    // NEW.ActLocID <> OLD.ActLocID, the signal is wrapped in an IF, so only matching rows fail and
    // other writes go through.
    FailingTrigger(const QString& timing, const QString& table, const QString& condition = QString())
    {
        // SQLSTATE 45000 is the server's general state for errors raised by a user's own SQL;
        // raising it aborts the statement that fired the trigger.
        const QString signal = QStringLiteral("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'");
        // The name is fixed, and trigger names are unique within a database, so a test can have
        // only one FailingTrigger alive at a time.
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_injected_failure %1 ON `%2` FOR EACH ROW %3")
                                 .arg(timing, table,
                                      condition.isEmpty() ? signal
                                                          : QStringLiteral("BEGIN IF %1 THEN %2; END IF; END")
                                                                .arg(condition, signal)));
    }
    // Runs also when an ASSERT leaves the test early. Emptying the tables between tests does not
    // remove a trigger, so one left behind would break later tests.
    ~FailingTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_injected_failure")); }
};

class EventChanges : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp_ = MakeCamp();
        LogIn(3);
        // Comes after MakeCamp, because the periods must exist before their names can be cached;
        // journal texts such as "Period: 3" need those names.
        Events::RefillPeriodNameCache();
        event_ = Event(camp_.ActLoc, camp_.EType, 2, camp_.Periods[0]);
        // A second event that most tests leave alone, to show that a change to event_ does not
        // spread to its neighbour.
        other_ = Event(camp_.ActLoc, camp_.EType, 2, camp_.Periods[1]);
    }

    // The whole row as text, so comparing two images catches a change in any column, including the
    // user who last updated it.
    QString EventImage() { return PeopleFixture::Image("event", "EventID", event_); }
    // An eventId of 0 stands for event_. The column name is put into the SQL text as it is, so
    // pass only literal names.
    qint64 EventValue(const QString& column, qint64 eventId = 0)
    {
        return Count(QStringLiteral("SELECT `%1` FROM event WHERE EventID=?").arg(column), {eventId ? eventId : event_});
    }
    // Call it before the change under test: journal texts describe the event as it was, and the
    // description changes with its type, activity or place.
    QString Described(qint64 eventId) { return Events::EventDescription(eventId, 1, true, true); }

    Camp camp_;
    qint64 event_ = 0, other_ = 0;
};

// ---- Hidden state and event type -------------------------------------------------

TEST_F(EventChanges, HidingJournalsTheChangeOnceAndAgainOnlyWhenItChanges)
{
    const QString before = Described(event_);
    Events::SetEventHidden(event_, true);
    EXPECT_EQ(EventValue("HiddenEvent"), 1);
    EXPECT_EQ(EventValue("UpdateBy"), 3);

    // Of the three calls only two write, hence two journal rows below.
    Events::SetEventHidden(event_, true);  // already hidden: nothing written
    Events::SetEventHidden(event_, false);
    EXPECT_EQ(EventValue("HiddenEvent"), 0);

    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    // Both entries start with the same description, since being hidden is not part of that text.
    EXPECT_EQ(log[0].Info, "Updated Event " + before + "; Event is Hidden");
    EXPECT_EQ(log[1].Info, "Updated Event " + before + "; Event is not Hidden");
    for (const auto& entry : log) {
        EXPECT_EQ(entry.FN, kLogUpdate);
        EXPECT_EQ(entry.ItemType, ItemType::Event);
        EXPECT_EQ(entry.RecordID, event_);
        EXPECT_EQ(entry.UserID, 3);
    }
    // Each entry holds the row as it was before its change.
    EXPECT_TRUE(log[0].Image.contains("\"HiddenEvent\":0"));
    EXPECT_TRUE(log[1].Image.contains("\"HiddenEvent\":1"));
}

TEST_F(EventChanges, RetypingIsSavedAndJournalledEvenWithTheSameType)
{
    const QString before = Described(event_);
    // Unlike hiding, retyping does not compare with the stored value first, so setting the type it
    // already has still gives a journal row.
    Events::SetEventType(event_, camp_.EType);
    Events::SetEventType(event_, camp_.OverlayEType);
    EXPECT_EQ(EventValue("ETypeID"), camp_.OverlayEType);
    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Info, "Updated Event " + before + "; Event Type: Reg; ");
    // The description still names the old type; the new one stands only after it.
    EXPECT_EQ(log[1].Info, "Updated Event " + before + "; Event Type: Trip; ");
}

// ---- Activity-location -----------------------------------------------------------

TEST_F(EventChanges, NewActivityLocationBringsItsActivityAndReplacesCamperLimits)
{
    const qint64 act = Act("Canoe", camp_.Dept, {{"MinCampers", 4}, {"MaxCampers", 12}, {"TargetCampers", 8}});
    const qint64 lake = ActLoc(act, "Lake");
    // Each limit differs from the activity's 4, 12 and 8, so a limit that was not replaced would
    // show.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, event_, {{"MinCampers", 1}, {"MaxCampers", 99}, {"TargetCampers", 50}}));
    const QString before = Described(event_);

    Events::SetEventActLoc(event_, lake);
    EXPECT_EQ(EventValue("ActLocID"), lake);
    // Only the activity-location was passed; the activity is looked up from it, so the two columns
    // cannot drift apart.
    EXPECT_EQ(EventValue("ActID"), act);
    EXPECT_EQ(EventValue("MinCampers"), 4);
    EXPECT_EQ(EventValue("MaxCampers"), 12);
    EXPECT_EQ(EventValue("TargetCampers"), 8);

    // Limits set by hand go again when the activity-location stays the same.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, event_, {{"MaxCampers", 30}}));
    // The same activity-location again is not skipped: it brings the activity's limits back, so 30
    // becomes 12, and it writes a second journal row.
    Events::SetEventActLoc(event_, lake);
    EXPECT_EQ(EventValue("MaxCampers"), 12);

    const auto log = LogRows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].Info, "Updated Event " + before +
                               "; Activity/Location: Canoe Lake; Min Campers: 4; Max Campers: 12; Target Campers: 8");
    // By the second call the event already stands at Canoe Lake, so its old description names the
    // new place.
    EXPECT_TRUE(log[1].Info.startsWith("Updated Event CanoeReg Lake"));
}

// ---- Moving ----------------------------------------------------------------------

TEST_F(EventChanges, MoveKeepsWeekAndWeekdayInStepWithTheDayOfCamp)
{
    // The camp opens on Sunday 6/30/2024.
    const struct {
        // Days count from 0, weeks and weekdays from 1, with Sunday as 1. Day 19 gives 19 / 7 = 2,
        // so week 3, and remainder 5, so weekday 6, a Friday. Days 6 and 7 test the step from one
        // week to the next.
        qint64 day;
        qint64 week;
        qint64 weekday;
        const char* name;
    } cases[] = {{0, 1, 1, "Sun"}, {6, 1, 7, "Sat"}, {7, 2, 1, "Sun"}, {8, 2, 2, "Mon"}, {19, 3, 6, "Fri"}};
    for (const auto& c : cases) {
        // A new event for each case, starting on day 3 in the first period, so no case depends on
        // where an earlier move ended.
        const qint64 id = Event(camp_.ActLoc, camp_.EType, 3, camp_.Periods[0]);
        const QString before = Described(id);
        // Journal rows pile up over the cases, so each one checks that exactly one was added.
        const auto logBefore = LogRows().size();

        Events::MoveEvent(id, c.day, camp_.Periods[2]);

        EXPECT_EQ(EventValue("DayOfCamp", id), c.day) << c.day;
        EXPECT_EQ(EventValue("Week", id), c.week) << c.day;
        EXPECT_EQ(EventValue("Day", id), c.weekday) << c.day;
        EXPECT_EQ(EventValue("PeriodID", id), camp_.Periods[2]) << c.day;
        const auto log = LogRows();
        ASSERT_EQ(log.size(), logBefore + 1) << c.day;
        // The event at its old place, then the new values.
        EXPECT_EQ(log.back().Info, QStringLiteral("Updated Event %1; Week: %2; Day: %3; Day of Camp: %4; Period: 3; ")
                                       .arg(before)
                                       .arg(c.week)
                                       .arg(c.name)
                                       .arg(c.day))
            << c.day;
    }
}

TEST_F(EventChanges, EveryChangeClearsTheCachedQualityOfItsEventOnly)
{
    const qint64 lake = ActLoc(camp_.Act, "Lake");
    // The order matters: "show" has something to change only because "hide" ran before it, and an
    // unchanged hidden state writes nothing and clears nothing.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"hide", [&] { Events::SetEventHidden(event_, true); }},
        {"show", [&] { Events::SetEventHidden(event_, false); }},
        {"retype", [&] { Events::SetEventType(event_, camp_.OverlayEType); }},
        {"move", [&] { Events::MoveEvent(event_, 9, camp_.Periods[1]); }},
        {"activity-location", [&] { Events::SetEventActLoc(event_, lake); }},
    };
    for (const auto& [name, change] : changes) {
        // Starts each round with an empty cache, so the counts below concern only the two rows put
        // in next.
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM evq"));
        CacheQuality(event_, 1, "stale");
        CacheQuality(other_, 1, "fine");
        change();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID=?", {event_}), 0) << name;
        // The neighbour's cached row must survive; clearing the whole cache would pass the check
        // above but fail this one.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID=?", {other_}), 1) << name;
    }
}

TEST_F(EventChanges, AChangeWhoseCacheCannotBeClearedChangesNothing)
{
    const qint64 lake = ActLoc(camp_.Act, "Lake");
    // There is no "show" here: the event is never hidden, as each change fails, so showing it
    // would write nothing and raise no error.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"hide", [&] { Events::SetEventHidden(event_, true); }},
        {"retype", [&] { Events::SetEventType(event_, camp_.OverlayEType); }},
        {"move", [&] { Events::MoveEvent(event_, 9, camp_.Periods[1]); }},
        {"activity-location", [&] { Events::SetEventActLoc(event_, lake); }},
    };
    // The trigger fires per deleted row, so without a cached row the delete would succeed and
    // nothing would fail.
    CacheQuality(event_, 1, "stale");
    FailingTrigger trigger("BEFORE DELETE", "evq");
    const QString image = EventImage();
    for (const auto& [name, change] : changes) {
        // A new prompter for each change, so every one of them must report its own error.
        ScopedPrompter prompter;
        // Only the beginning is compared, because the rest of the message is not fixed by this
        // test.
        prompter->ExpectPrefix("Database error ", 1, kIconStop);
        change();
        EXPECT_EQ(EventImage(), image) << name;
    }
    // The event's row and the journal must both be as before, so the save, its entry and the
    // clearing of the cache succeed or fail together.
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(EventChanges, AFailedSaveTakesItsJournalRowBackWithIt)
{
    // No condition, so any update of an event fails, whichever columns it touches.
    FailingTrigger trigger("BEFORE UPDATE", "event");
    const QString image = EventImage();
    ScopedPrompter prompter;
    prompter->Expect("Unable to save record", 1, kIconStop);
    Events::MoveEvent(event_, 9, camp_.Periods[1]);
    EXPECT_EQ(EventImage(), image);
    // An entry without its change would offer an undo of something that never happened.
    EXPECT_TRUE(LogRows().empty());
}

// ---- Day of camp from week and weekday --------------------------------------------

TEST_F(EventChanges, DayOfCampIsRecomputedFromWeekAndWeekday)
{
    UseOpenDate(QDate(2024, 7, 3));  // a Wednesday
    const struct {
        // With a Wednesday opening, a camp week runs from Wednesday to Tuesday, so earlier
        // weekdays fall at its end. Sunday of week 3 is 14 days for two full weeks plus 4 from
        // Wednesday to Sunday, which gives 18. The stored value is what the event holds before the
        // call.
        qint64 week, weekday, stored, expected;
    } cases[] = {
        {1, 2, -1, 5},  // Monday of week 1 is the sixth day
        {1, 4, 9, 0},   // Wednesday of week 1 is the opening day
        {2, 4, 0, 7},
        {0, 3, 4, 0},   // week 0 gives day 0
        {0, 5, 0, 0},   // already right: nothing written
        {3, 1, 18, 18},
    };
    for (const auto& c : cases) {
        const qint64 id = Event(camp_.ActLoc, camp_.EType, 0, camp_.Periods[0]);
        // Written directly to the table, so the three columns can disagree; MoveEvent would keep
        // them in step and leave nothing to recompute.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, id, {{"Week", c.week}, {"Day", c.weekday}, {"DayOfCamp", c.stored}}));
        CacheQuality(id, 1, "stale");
        // Read before the call, since the journal text describes the event as it was.
        const QString description = Events::EventDescription(id, 1, false, true);
        const auto logBefore = LogRows().size();
        const QString image = PeopleFixture::Image("event", "EventID", id);

        // True also when the stored day was already right; false is kept for a failure such as the
        // missing update right.
        EXPECT_TRUE(Events::UpdateEventDayOfCamp(id));

        EXPECT_EQ(EventValue("DayOfCamp", id), c.expected) << c.week << "/" << c.weekday;
        const auto log = LogRows();
        if (c.expected == c.stored) {
            // A day that is already right must leave no journal row and an untouched event, so
            // recomputing a whole camp does not fill the log.
            EXPECT_EQ(log.size(), logBefore);
            EXPECT_EQ(PeopleFixture::Image("event", "EventID", id), image);
            continue;
        }
        ASSERT_EQ(log.size(), logBefore + 1);
        EXPECT_EQ(log.back().Info, "Updated Event DayOfCamp " + description);
        EXPECT_EQ(log.back().FN, kLogUpdate);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM evq WHERE EventID=?", {id}), 0);
    }
    EXPECT_TRUE(Events::UpdateEventDayOfCamp(999999));  // no such event: nothing to do
}

// ---- Placing -----------------------------------------------------------------------

TEST_F(EventChanges, FindEventAtFindsAnyEventThereHiddenOrNot)
{
    // Hidden and of another type, so the search is shown to go by activity-location, day and
    // period alone.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, event_, {{"HiddenEvent", 1}, {"ETypeID", camp_.OverlayEType}}));
    // All events are compared, because a failed search would make a new one instead of finding
    // this one.
    const QStringList before = TableImages("event", "EventID");
    EXPECT_EQ(Events::FindEventAt(camp_.ActLoc, 2, camp_.Periods[0]), event_);
    EXPECT_EQ(TableImages("event", "EventID"), before);
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(EventChanges, FindEventAtAnEmptyPlaceMakesTheEventWithItsFirstValuesInOneEntry)
{
    const qint64 act = Act("Canoe", camp_.Dept, {{"MinCampers", 4}, {"MaxCampers", 12}, {"TargetCampers", 8}});
    const qint64 lake = ActLoc(act, "Lake");

    const qint64 id = Events::FindEventAt(lake, 8, camp_.Periods[1]);
    ASSERT_GT(id, 0);
    // The two events from the set-up and the new one.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event"), 3);
    EXPECT_EQ(EventValue("ActLocID", id), lake);
    EXPECT_EQ(EventValue("ActID", id), act);
    EXPECT_EQ(EventValue("MinCampers", id), 4);
    EXPECT_EQ(EventValue("MaxCampers", id), 12);
    EXPECT_EQ(EventValue("TargetCampers", id), 8);
    EXPECT_EQ(EventValue("DayOfCamp", id), 8);
    // Day 8 after a Sunday opening: 8 / 7 = 1 gives week 2, and remainder 1 gives weekday 2, a
    // Monday.
    EXPECT_EQ(EventValue("Week", id), 2);
    EXPECT_EQ(EventValue("Day", id), 2);
    EXPECT_EQ(EventValue("PeriodID", id), camp_.Periods[1]);
    EXPECT_EQ(EventValue("HiddenEvent", id), 0);
    // No type is chosen here; a caller that wants one has to set it afterwards.
    EXPECT_EQ(EventValue("ETypeID", id), 0);

    // One entry keeps the row as the Add made it, with the place and the
    // activity-location it was given.
    const auto log = LogRows();
    // Adding, moving and giving the activity-location are three steps but share one journal row,
    // so the log shows a single new event.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].RecordID, id);
    EXPECT_TRUE(log[0].Info.endsWith("; Week: 2; Day: Mon; Day of Camp: 8; Period: 2; Activity/Location: Canoe Lake; "
                                     "Min Campers: 4; Max Campers: 12; Target Campers: 8"))
        << log[0].Info.toStdString();
    // The image comes from before the place was given, hence the zeros, while the text above
    // already lists the new values.
    EXPECT_TRUE(log[0].Image.contains("\"ActLocID\":0") && log[0].Image.contains("\"Seq\":0")) << log[0].Image.toStdString();

    // Asked again, the same event is found.
    EXPECT_EQ(Events::FindEventAt(lake, 8, camp_.Periods[1]), id);
}

TEST_F(EventChanges, ANewEventThatCannotBePlacedLeavesNothingBehind)
{
    // Moving the new event works; giving it its activity-location fails.
    FailingTrigger trigger("BEFORE UPDATE", "event", "NEW.ActLocID <> OLD.ActLocID");
    const QStringList events = TableImages("event", "EventID");
    ScopedPrompter prompter;
    prompter->Expect("Unable to save record", 1, kIconStop);
    // 0 tells the caller that there is no event to work with.
    EXPECT_EQ(Events::FindEventAt(camp_.ActLoc, 5, camp_.Periods[2]), 0);
    // The new row was already added and moved when the last step failed, so all of it has to be
    // rolled back.
    EXPECT_EQ(TableImages("event", "EventID"), events);
    EXPECT_TRUE(LogRows().empty());
}

// ---- The update right ---------------------------------------------------------------

TEST_F(EventChanges, WithoutTheUpdateRightNothingIsWritten)
{
    const qint64 lake = ActLoc(camp_.Act, "Lake");
    // Week 2 and weekday 3 mean day 9, but the event is on day 2, so the recompute below has real
    // work to refuse.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Event, other_, {{"Week", 2}, {"Day", 3}}));
    CacheQuality(event_, 1, "kept");
    // Logged in without the right only after the preparations are done.
    LogIn(3, false);
    const QStringList events = TableImages("event", "EventID");

    Events::SetEventHidden(event_, true);
    Events::SetEventType(event_, camp_.OverlayEType);
    Events::SetEventActLoc(event_, lake);
    Events::MoveEvent(event_, 9, camp_.Periods[1]);
    EXPECT_FALSE(Events::UpdateEventDayOfCamp(other_));
    // The place is empty, so this call would have to create an event, which needs the right.
    EXPECT_EQ(Events::FindEventAt(lake, 4, camp_.Periods[0]), 0);
    // Finding needs no right.
    EXPECT_EQ(Events::FindEventAt(camp_.ActLoc, 2, camp_.Periods[0]), event_);

    EXPECT_EQ(TableImages("event", "EventID"), events);
    // The cached quality stays too, since no change took place.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM evq"), 1);
    EXPECT_TRUE(LogRows().empty());

    // The administrator's right alone is not enough; the update right is.
    Data::AdminPriv = true;
    Events::SetEventHidden(event_, true);
    EXPECT_EQ(EventValue("HiddenEvent"), 0);
    EXPECT_TRUE(LogRows().empty());
    Data::UpdatePriv = true;
    // The same call that was refused before now goes through, so the update right was the only
    // thing missing.
    Events::SetEventHidden(event_, true);
    EXPECT_EQ(EventValue("HiddenEvent"), 1);
}

}  // namespace
