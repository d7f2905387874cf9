// The batch actions beside other users: the job's lock, choices, events and
// tickets changed by another user between the window's lists and the write,
// and a cancel honoured until the commit.

#include "events/BatchActions.h"

#include "data/Connection.h"
#include "data/JobLock.h"
#include "data/SQL.h"
#include "events/batch_fixture.h"
#include "model/chains_fixture.h"
#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"

#include <functional>
#include <map>

namespace {

using namespace BatchEvents;
using namespace EventsFixture;
using ChainsFixture::ScopedProgressHook;
using PeopleFixture::Count;
using PeopleFixture::TableImages;

// A choice as the list index and the tag of the entry. Week and day choices leave the tag at -1
// because the index itself is the number, as in week 99 below; the others carry a row's key or the
// value to write.
Choice Pick(int index, qint64 tag = -1) { return {index, tag}; }

using BatchFixture::AllTables;

// A statement of another user, on a session of its own.
void OtherUser(const QString& sql, const QVariantList& params)
{
    // The session serves this one statement and its handle is not kept. A test that has to hold
    // something across calls, such as the job's lock, opens and keeps a connection itself.
    TestDB::OpenSecondConnection()->Execute(sql, params);
}

// Runs `between` when a job has decided and is about to open its write
// transaction; removed when the scope ends.
struct BetweenDecidingAndWriting {
    // The hook is one setting for the whole program and the destructor empties it without putting
    // back an earlier one, so two of these must not overlap in a test.
    explicit BetweenDecidingAndWriting(std::function<void()> between)
    {
        // The function is moved into the hook because the hook outlives this constructor. What it
        // captures by reference must live as long as this object.
        Data::SetBeforeDecidedWriteHook([between = std::move(between)](const QString& job) {
            EXPECT_EQ(job, JobName());
            between();
        });
    }
    ~BetweenDecidingAndWriting() { Data::SetBeforeDecidedWriteHook({}); }
};

// Gives the four actions one signature, so a test can loop over them. Kind picks the wording in
// OutcomeMessage, and Name marks the failing action in the test output.
struct Action {
    const char* Name;
    BatchAction Kind;
    std::function<BatchResult(const QList<qint64>&)> Run;
};

// The four actions; Change and Copy hide the events.
std::vector<Action> FourActions()
{
    ChangeChoices hide;
    // The tag 1 is what lands in HiddenEvent, so tests can tell written events by counting
    // HiddenEvent=1.
    hide.Hidden = Pick(1, 1);
    // The lambdas take `hide` by value since they are run after this function has returned.
    return {
        {"change", BatchAction::Change, [hide](const QList<qint64>& ids) { return ChangeEvents(ids, hide); }},
        {"copy", BatchAction::Copy, [hide](const QList<qint64>& ids) { return CopyEvents(ids, hide); }},
        {"delete", BatchAction::Delete, [](const QList<qint64>& ids) { return DeleteEvents(ids); }},
        {"reset", BatchAction::Reset, [](const QList<qint64>& ids) { return ResetEvents(ids); }},
    };
}

class BatchJobs : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
        LogIn(7);
        // The limits a reset brings to the events. The test with a deleted event counts reset
        // events by MinCampers=3, so the two numbers have to stay the same.
        TestDB::SetColumns(ItemType::Act, camp.Act, {{"MinCampers", 3}, {"TargetCampers", 8}, {"MaxCampers", 12}});
    }
    void TearDown() override
    {
        // Cleared before the base class takes the database down, so that no hook of this test can
        // reach into the next one.
        Data::SetBeforeDecidedWriteHook({});
        DatabaseTest::TearDown();
    }
    // Three events on days 1..3 of period 1, each with a bunk, a staff member
    // and a camper.
    QList<qint64> TicketedEvents()
    {
        QList<qint64> ids;
        for (int day = 1; day <= 3; ++day) {
            const qint64 id = Event(camp.ActLoc, camp.EType, day, camp.Periods[0]);
            BunkTicket(id, camp.Bunks[0]);
            // The event's key serves as second name, which keeps the people of the three events
            // apart.
            StaffTicket(id, Staff("Sam", QString::number(id)));
            CamperTicket(id, Camper("Cam", QString::number(id), camp.Bunks[0]));
            ids << id;
        }
        return ids;
    }
    Camp camp;
};

// Runs each case once for Change and once for Copy. A single choice that fails declines the whole
// job, including the valid choice made beside it.
TEST_F(BatchJobs, ChoicesThatNoLongerHoldAreRefusedInsideTheTransactionWithNothingWritten)
{
    // One set of events serves all the runs, which works only because a declined run leaves them
    // as they were.
    const QList<qint64> ids = TicketedEvents();
    struct Case {
        const char* name;
        // Makes the choices (and the rows they name); returns the other user's
        // deletion made after the lists were filled (empty: none).
        std::function<std::pair<QString, qint64>(ChangeChoices&)> choose;
        QString message;
    } cases[] = {
        {"period deleted",
         [](ChangeChoices& c) {
             // The row is made inside `choose`, which is called for every run, because the run
             // before has deleted its own. The new key becomes the tag, and the text is what the
             // message quotes.
             c.Period = Pick(4, Period("Rest", 4));
             c.PeriodText = "Rest";
             return std::pair{QStringLiteral("DELETE FROM period WHERE PeriodID=?"), c.Period.Tag};
         },
         "The period chosen (Rest) no longer exists."},
        {"activity-location deleted",
         [](ChangeChoices& c) {
             c.ActLoc = Pick(2, ActLoc(Act("Canoe"), "Lake"));
             c.ActLocText = "Canoe Lake";
             return std::pair{QStringLiteral("DELETE FROM actloc WHERE ActLocID=?"), c.ActLoc.Tag};
         },
         "The activity and location chosen (Canoe Lake) no longer exist."},
        {"event type deleted",
         [](ChangeChoices& c) {
             c.EType = Pick(3, EType("Cookout"));
             c.ETypeText = "Cookout";
             return std::pair{QStringLiteral("DELETE FROM etype WHERE ETypeID=?"), c.EType.Tag};
         },
         "The event type chosen (Cookout) no longer exists."},
        {"week 99",
         [](ChangeChoices& c) {
             // Nothing is deleted here: the number itself is refused, so the statement stays
             // empty.
             c.Week = Pick(99);
             c.WeekText = "99";
             return std::pair{QString(), qint64(0)};
         },
         "Week 99 is outside the camp."},
        {"day 9",
         [](ChangeChoices& c) {
             // DayText is left unset, yet the message says "Day 9": the number comes from the
             // index.
             c.Day = Pick(9);
             return std::pair{QString(), qint64(0)};
         },
         "Day 9 is not a day of the week."},
    };
    struct Run {
        BatchAction kind;
        const char* nothing;
        std::function<BatchResult(const ChangeChoices&)> run;
    } runs[] = {
        {BatchAction::Change, "No events were changed.", [&](const ChangeChoices& c) { return ChangeEvents(ids, c); }},
        {BatchAction::Copy, "No events were copied.", [&](const ChangeChoices& c) { return CopyEvents(ids, c); }},
    };
    for (const Case& k : cases) {
        for (const Run& r : runs) {
            ChangeChoices c;
            c.Hidden = Pick(1, 1);  // with a choice that holds beside it
            const auto [deletion, key] = k.choose(c);
            // Taken after `choose` has made its rows. The tables period, actloc and etype are not
            // among those compared, so the other user's deletion does not show up as a difference.
            const QStringList start = AllTables();
            // The deletion comes after the choices were read and before the
            // write: only a check inside the transaction sees it.
            BetweenDecidingAndWriting between([&, deletion = deletion, key = key] {
                if (!deletion.isEmpty()) OtherUser(deletion, {Data::Id(key)});
            });
            const BatchResult result = r.run(c);
            EXPECT_EQ(result.Status, BatchStatus::Declined) << k.name;
            EXPECT_EQ(result.Written, 0) << k.name;
            // The message has two lines, first the reason and then what did not happen, for
            // example "Week 99 is outside the camp." and "No events were copied."
            EXPECT_EQ(OutcomeMessage(r.kind, result), k.message + "\n" + r.nothing) << k.name;
            EXPECT_TRUE(AllTables() == start) << k.name;
        }
    }
}

// The lock is met from two sides, held by another session and held by a run of this same program,
// and each gives its own message.
TEST_F(BatchJobs, ASecondRunOfTheJobIsDeclined)
{
    const QList<qint64> ids = TicketedEvents();
    const QStringList start = AllTables();
    {
        // Another workstation runs the job.
        auto other = TestDB::OpenSecondConnection();
        // With a timeout of 0 the server answers at once, 1 meaning the lock was obtained. It
        // belongs to the session, so `other` has to stay open while the actions are tried.
        Data::RowSet got = other->Select("SELECT GET_LOCK(?, 0)", {Data::JobLockName(JobName())});
        ASSERT_EQ(got.Column(0).IntegerValue(), 1);
        for (const Action& action : FourActions()) {
            const BatchResult result = action.Run(ids);
            EXPECT_EQ(result.Status, BatchStatus::Declined) << action.Name;
            // Only the beginning is compared, as the last word differs by action.
            EXPECT_TRUE(OutcomeMessage(action.Kind, result)
                            .startsWith("Batch event changes is being run by another user.\nNo events were "))
                << OutcomeMessage(action.Kind, result).toStdString();
        }
        EXPECT_TRUE(AllTables() == start);
        // Released on the session that took it, since no other can, and before the next block,
        // whose first run needs the lock.
        other->Select("SELECT RELEASE_LOCK(?)", {Data::JobLockName(JobName())});
    }
    // This program runs it: a run started meanwhile (through the event loop)
    // is declined, the first one writes.
    BatchResult inner;
    {
        // The inner delete starts while the change holds the job. It has to be declined before its
        // own write, or this hook would be called again from within itself.
        BetweenDecidingAndWriting between([&] { inner = DeleteEvents(ids); });
        ChangeChoices hide;
        hide.Hidden = Pick(1, 1);
        EXPECT_EQ(ChangeEvents(ids, hide).Written, 3);
    }
    EXPECT_EQ(OutcomeMessage(BatchAction::Delete, inner),
              "Batch event changes is already running.\nNo events were deleted.");
    // All three events are still there and hidden: the change wrote them and the inner delete
    // removed none.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM event WHERE HiddenEvent=1"), 3);
    // IS_USED_LOCK gives NULL when no session holds the name, so 1 means the job let go of its
    // lock.
    EXPECT_EQ(Count("SELECT IS_USED_LOCK(?) IS NULL", {Data::JobLockName(JobName())}), 1) << "released";
}

TEST_F(BatchJobs, AnEventDeletedBetweenDecidingAndWritingIsSkipped)
{
    struct Expected {
        const char* message;
        QString written;  // counts the written events
    };
    // Each query gives 2 when two events were written. For Copy only the copies are hidden, not
    // their sources. For Delete the table ends up empty, one event gone through the other user and
    // two through the job, so 2-0 is 2.
    const std::map<BatchAction, Expected> expected{
        {BatchAction::Change, {"2 Events changed.", "SELECT COUNT(*) FROM event WHERE HiddenEvent=1"}},
        {BatchAction::Copy, {"2 Events copied.", "SELECT COUNT(*) FROM event WHERE HiddenEvent=1"}},
        {BatchAction::Delete, {"2 Events deleted.", "SELECT 2-COUNT(*) FROM event"}},
        {BatchAction::Reset, {"2 Events reset.", "SELECT COUNT(*) FROM event WHERE MinCampers=3"}},
    };
    for (const Action& action : FourActions()) {
        // The queries above count over the whole event table, so what the previous action left
        // there must go first.
        ASSERT_TRUE(Data::SQLExecute("DELETE FROM event", {}));
        const QList<qint64> ids = TicketedEvents();
        // The middle event is taken, so the run has to carry on past the gap and still write the
        // one after it.
        BetweenDecidingAndWriting between(
            [&] { OtherUser("DELETE FROM event WHERE EventID=?", {Data::Id(ids[1])}); });
        const BatchResult result = action.Run(ids);
        // A missing event does not decline the job as a failing choice does; it is only counted in
        // Gone.
        EXPECT_EQ(result.Status, BatchStatus::Done) << action.Name;
        EXPECT_EQ(result.Written, 2) << action.Name;
        EXPECT_EQ(result.Gone, 1) << action.Name;
        const Expected& e = expected.at(action.Kind);
        EXPECT_EQ(OutcomeMessage(action.Kind, result), QString(e.message) + "\n1 Event no longer there.") << action.Name;
        EXPECT_EQ(Count(e.written), 2) << action.Name;
    }
}

// In both cases the event still passes when the job decides, and the other user's change then puts
// it outside the rule. Only a second look within the write can notice.
TEST_F(BatchJobs, TheDepartmentRuleIsDecidedOnTheLockedEvents)
{
    const qint64 arts = Dept("Arts");
    const qint64 studio = ActLoc(Act("Paint", arts), "Studio");
    const qint64 camper = Camper("Ann", "Smith", 0);
    // The user is now bound to the camp's department, while the studio's activity belongs to Arts.
    LogIn(7, true, camp.Dept);
    struct Case {
        const char* name;
        std::function<void(qint64 event)> between;  // another user's change
        std::function<BatchResult(const QList<qint64>&)> run;
        QString unchanged;  // 1 while the event is as it was
    } cases[] = {
        {"a camper placed on an event being deleted",
         // Committed before the run's transaction opens, as another user's would be.
         [&](qint64 event) { CamperTicket(event, camper); },
         [](const QList<qint64>& ids) { return DeleteEvents(ids); },
         "SELECT COUNT(*) FROM event INNER JOIN ctkt ON ctkt.EventID=event.EventID WHERE event.EventID=?"},
        {"an event being changed moved to another department's activity",
         [&](qint64 event) {
             // ActID is read from the new activity-location, so the event's two columns keep
             // naming the same activity.
             OtherUser("UPDATE event SET ActID=(SELECT ActID FROM actloc WHERE ActLocID=?), ActLocID=?, Seq=Seq+1 "
                       "WHERE EventID=?",
                       {Data::Id(studio), Data::Id(studio), Data::Id(event)});
         },
         [](const QList<qint64>& ids) {
             ChangeChoices hide;
             hide.Hidden = Pick(1, 1);
             return ChangeEvents(ids, hide);
         },
         "SELECT COUNT(*) FROM event WHERE EventID=? AND HiddenEvent=0"},
    };
    for (const Case& k : cases) {
        // A new event for each case, so the change made in one does not carry over to the next.
        const qint64 event = Event(camp.ActLoc, camp.EType, 4, camp.Periods[1]);
        BetweenDecidingAndWriting between([&] { k.between(event); });
        const BatchResult result = k.run({event});
        // Events outside the department are left out and counted, and the run still ends as Done.
        EXPECT_EQ(result.Status, BatchStatus::Done) << k.name;
        EXPECT_EQ(result.Written, 0) << k.name;
        EXPECT_EQ(result.OutsideDept, 1) << k.name;
        EXPECT_EQ(Count(k.unchanged, {event}), 1) << k.name;
    }
}

// Two passes for each action: the first learns how many progress reports a run gives, the second
// answers the last of them with a cancel.
TEST_F(BatchJobs, ACancelOnTheFinalReportBeforeTheCommitWritesNothing)
{
    const QList<qint64> ids = TicketedEvents();
    for (const Action& action : FourActions()) {
        // The reports of a whole run, taken from one that is rolled back.
        QList<qint64> reports;
        {
            ScopedProgressHook count([&](qint64 percent) {
                reports << percent;
                return true;
            });
            // Never committed, so the events are back when the scope ends and the second pass has
            // the same work and the same number of reports.
            Data::Transaction rolledBack;
            ASSERT_EQ(action.Run(ids).Status, BatchStatus::Done) << action.Name;
        }
        // The next line reads the last report but one, so there must be two at least.
        ASSERT_GE(reports.size(), 2) << action.Name;
        EXPECT_EQ(reports[reports.size() - 2], 100) << action.Name << ": the last one comes after all the work";
        const QStringList start = AllTables();
        qsizetype seen = 0;
        // Returning false cancels. With five reports the first four get true and the fifth false.
        ScopedProgressHook cancel([&](qint64) { return ++seen < reports.size(); });
        const BatchResult result = action.Run(ids);
        // Equal counts show that the cancel fell on the final report and that none followed it.
        EXPECT_EQ(seen, reports.size()) << action.Name;
        EXPECT_EQ(result.Status, BatchStatus::Cancelled) << action.Name;
        EXPECT_TRUE(AllTables() == start) << action.Name;
    }
}

}  // namespace
