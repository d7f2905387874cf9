// Camper scheduling with two users: a second user's run (or places taken by
// other campers) between a phase's reading and its writing gives no second
// ticket and no event over its places, and the log tells the left-out
// placements as such; a run while another holds the job is refused; a cancel
// at the very last report writes nothing; the manual step finds a ticket made
// meanwhile.

#include "model/events_fixture.h"
#include "signup_camp.h"
#include "scheduling/CamperPhases.h"
#include "scheduling/SignupLists.h"
#include "support/DatabaseFixture.h"
#include "support/BeforeStatement.h"
#include "support/ScriptedPrompter.h"

#include "data/Connection.h"
#include "data/JobLock.h"
#include "data/Progress.h"
#include "data/SQL.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using namespace SignupFixture;
using PeopleFixture::Count;
using PeopleFixture::TableImages;

// What a phase writes on the ticket table and in the journal.
QStringList WrittenRows()
{
    return TableImages(QStringLiteral("ctkt"), QStringLiteral("CtktID")) +
           TableImages(QStringLiteral("log"), QStringLiteral("LogID"));
}

qint64 Duplicates()
{
    return Count(
        QStringLiteral("SELECT Count(*) FROM (SELECT EventID, CamperStaffID FROM ctkt WHERE Hidden=0 GROUP BY "
                       "EventID, CamperStaffID HAVING Count(*)>1) AS twice"));
}

// Events holding more visible tickets than places.
qint64 OverFull()
{
    return Count(
        QStringLiteral("SELECT Count(*) FROM event WHERE MaxCampers>0 AND (SELECT Count(*) FROM ctkt WHERE "
                       "ctkt.EventID=event.EventID AND ctkt.Hidden=0)>event.MaxCampers"));
}

// The text a phase's log tells a written placement with.
QString Success(CamperPhase phase)
{
    switch (phase) {
    case CamperPhase::FirstChoices: return QStringLiteral(": Scheduled");
    case CamperPhase::ByChoice: return QStringLiteral(" Choice Scheduled");
    case CamperPhase::FillHoles: return QStringLiteral("-->");
    }
    return QString();
}

class PhasesTwoUsers : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        // Room enough on every elective for Phase 1 to place its first choices.
        for (qint64 elective : camp.Electives)
            TestDB::SetColumns(ItemType::Event, elective, {{QStringLiteral("MaxCampers"), 8}});
        // Campers without requests, whom another user puts on the events.
        const qint64 pine = Bunk(QStringLiteral("Pine"), 3);
        for (int i = 0; i < 8; ++i)
            others.push_back(Camper(QStringLiteral("Other%1").arg(i), QStringLiteral("Kid"), pine));
        LogIn();
    }
    void TearDown() override
    {
        Data::SetBeforeDecidedWriteHook({});
        DatabaseTest::TearDown();
    }

    // The tickets (event, camper, hidden, choice, code) a run would write
    // now, learnt in a transaction that is rolled back.
    struct Probe {
        PhaseResult Result;
        std::vector<std::tuple<qint64, qint64, qint64, qint64, qint64>> Tickets;
    };
    Probe Try(const PhaseRequest& request)
    {
        Probe probe;
        const qint64 last = Count(QStringLiteral("SELECT COALESCE(MAX(CtktID),0) FROM ctkt"));
        Data::Transaction rolledBack;
        probe.Result = RunCamperPhase(request);
        Data::RowSet rows = PeopleFixture::Select(
            QStringLiteral("SELECT EventID, CamperStaffID, Hidden, Choice, AutoSched FROM ctkt WHERE CtktID>? ORDER BY "
                           "CtktID"),
            {last});
        for (; !rows.AfterLastRow(); rows.MoveNext())
            probe.Tickets.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(),
                                       rows.Column(2).IntegerValue(), rows.Column(3).IntegerValue(),
                                       rows.Column(4).IntegerValue());
        return probe;
    }

    SignupCamp camp;
    std::vector<qint64> others;
};

// What the second user does between the run's reading and its writing.
enum class Meddling {
    SameRun,  // runs the same phase: writes the very tickets this run decided on
    FillOne,  // fills the first event this run places on with other campers
};

struct TwoUserCase {
    const char* Name;
    CamperPhase Phase;
    bool Group;
    Meddling What;
};

class SecondUsersRun : public PhasesTwoUsers, public ::testing::WithParamInterface<TwoUserCase> {};

TEST_P(SecondUsersRun, LeavesNoSecondTicketAndNoEventOverItsPlaces)
{
    const TwoUserCase& c = GetParam();
    const PhaseRequest request{c.Phase, camp.Elective, c.Group};
    const qint64 code = c.Phase == CamperPhase::FirstChoices ? kAutoSchedPhase1 : kAutoSchedPhase3;
    const Probe probe = Try(request);
    ASSERT_GT(probe.Result.Placed, 1) << "the fixture gives the phase work";
    ASSERT_EQ(probe.Result.TicketsRemoved, 0);
    ASSERT_EQ(OverFull(), 0);

    // The event another user fills: the one of the run's first placement.
    // Its placements' chain and group tickets follow each of them in the
    // order the run writes.
    const qint64 filled = std::get<0>(probe.Tickets.front());
    qint64 placedThere = 0;
    std::vector<std::pair<qint64, qint64>> followers;
    bool there = false;
    for (const auto& [event, camper, hidden, choice, autoSched] : probe.Tickets) {
        if (autoSched == code) {
            there = event == filled;
            if (there) ++placedThere;
        } else if (there) {
            followers.emplace_back(event, camper);
        }
    }
    ASSERT_GT(placedThere, 0);
    ASSERT_FALSE(followers.empty()) << "the first placements reach along a chain";

    const auto other = TestDB::OpenSecondConnection();
    int calls = 0;
    Data::SetBeforeDecidedWriteHook([&](const QString& job) {
        ++calls;
        EXPECT_EQ(job, CamperSchedulingJob());
        if (c.What == Meddling::SameRun) {
            for (const auto& [event, camper, hidden, choice, autoSched] : probe.Tickets)
                TicketOf(*other, event, camper, choice, autoSched, hidden);
            return;
        }
        Data::RowSet rows = other->Select(
            QStringLiteral("SELECT MaxCampers - (SELECT Count(*) FROM ctkt WHERE EventID=? AND Hidden=0) FROM event "
                           "WHERE EventID=?"),
            {filled, filled});
        for (qint64 i = 0; i < rows.Column(0).IntegerValue(); ++i)
            TicketOf(*other, filled, others.at(static_cast<size_t>(i)));
    });
    const qint64 journal = Count(QStringLiteral("SELECT Count(*) FROM log"));
    const PhaseResult result = RunCamperPhase(request);
    Data::SetBeforeDecidedWriteHook({});

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.Outcome, PhaseOutcome::Done);
    EXPECT_EQ(Duplicates(), 0);
    EXPECT_EQ(OverFull(), 0);
    const qint64 changed = result.Log.count(PhaseChangedMeanwhileText());
    if (c.What == Meddling::SameRun) {
        EXPECT_EQ(result.TicketsWritten, 0);
        EXPECT_EQ(result.Placed, 0);
        EXPECT_FALSE(result.Log.contains(Success(c.Phase))) << result.Log.toStdString();
        EXPECT_EQ(changed, probe.Result.Placed);
        EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM log")), journal);
    } else {
        // Only the filled event's placements are left out, whole.
        EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE EventID=? AND AutoSched=?"), {filled, code}),
                  0);
        EXPECT_EQ(changed, placedThere);
        EXPECT_EQ(result.Placed, probe.Result.Placed - placedThere);
        EXPECT_EQ(result.Log.count(Success(c.Phase)), result.Placed);
        EXPECT_LT(result.TicketsWritten, probe.Result.TicketsWritten);
        // Whole placements: none of a left-out placement's chain tickets either.
        for (const auto& [event, camper] : followers)
            EXPECT_EQ(
                Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE EventID=? AND CamperStaffID=?"), {event, camper}),
                0)
                << "camper " << camper << " on event " << event;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SecondUsersRun,
    ::testing::Values(TwoUserCase{"phase1_same_run", CamperPhase::FirstChoices, false, Meddling::SameRun},
                      TwoUserCase{"phase1_grouped_fill_one", CamperPhase::FirstChoices, true, Meddling::FillOne},
                      TwoUserCase{"phase3_grouped_same_run", CamperPhase::ByChoice, true, Meddling::SameRun},
                      TwoUserCase{"phase3_fill_one", CamperPhase::ByChoice, false, Meddling::FillOne}),
    [](const ::testing::TestParamInfo<TwoUserCase>& info) { return std::string(info.param.Name); });

TEST_F(PhasesTwoUsers, ARunWhileAnotherHoldsTheJobIsRefused)
{
    const auto other = TestDB::OpenSecondConnection();
    Data::RowSet got =
        other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(CamperSchedulingJob())});
    ASSERT_EQ(got.Column(0).IntegerValue(), 1);
    const QString refusal = CamperSchedulingJob() + QStringLiteral(" is being run by another user.");
    const QStringList before = WrittenRows();
    for (CamperPhase phase : {CamperPhase::FirstChoices, CamperPhase::ByChoice, CamperPhase::FillHoles}) {
        const PhaseResult result = RunCamperPhase({phase, camp.Elective, false});
        EXPECT_EQ(result.Outcome, PhaseOutcome::Busy) << static_cast<int>(phase);
        EXPECT_EQ(result.Refusal, refusal);
        EXPECT_EQ(result.Placed, 0);
    }
    const ScheduleRequestsResult manual = ScheduleRequests({{camp.Campers[2], camp.Electives[2], 1}}, false);
    EXPECT_EQ(manual.Outcome, Events::Outcome::Refused);
    EXPECT_EQ(manual.JobRefusal, refusal);
    EXPECT_EQ(WrittenRows(), before);

    // Once the other user's run has ended, the job runs.
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(CamperSchedulingJob())});
    EXPECT_EQ(RunCamperPhase({CamperPhase::ByChoice, camp.Elective, false}).Outcome, PhaseOutcome::Done);
    EXPECT_NE(WrittenRows(), before);
}

// A display whose run says stop at its report of all done, and only then.
class StopWhenAllDone : public ProgressDisplay {
public:
    struct Run : ProgressRun {
        explicit Run(StopWhenAllDone* display) : display_(display) {}
        bool Report(qint64 done, qint64 total) override
        {
            ++display_->Reports;
            if (done < total) return true;
            ++display_->Final;
            return false;
        }
        StopWhenAllDone* display_;
    };
    std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override { return std::make_unique<Run>(this); }
    int Reports = 0;
    int Final = 0;
};

TEST_F(PhasesTwoUsers, ACancelAtTheLastReportWritesNothing)
{
    const auto display = std::make_shared<StopWhenAllDone>();
    const auto previous = InstallProgressDisplay(display);
    for (CamperPhase phase : {CamperPhase::FirstChoices, CamperPhase::ByChoice, CamperPhase::FillHoles}) {
        const QStringList before = WrittenRows();
        const int reports = display->Reports;
        PhaseResult result;
        {
            const auto run =
                BeginProgress(QStringLiteral("Camper Scheduling"), QStringLiteral("Scheduling campers..."));
            result = RunCamperPhase({phase, camp.Elective, false}, run.get());
        }
        EXPECT_EQ(result.Outcome, PhaseOutcome::Cancelled) << static_cast<int>(phase);
        EXPECT_GT(display->Reports - reports, 1) << "every item was reported before";
        EXPECT_TRUE(result.Log.endsWith(PhaseCancelledLine()));
        EXPECT_FALSE(result.Log.contains(Success(phase))) << result.Log.toStdString();
        EXPECT_TRUE(result.Log.contains(PhaseNotWrittenText())) << "the decided placements are still told";
        EXPECT_EQ(result.Placed, 0);
        EXPECT_EQ(result.TicketsWritten, 0);
        EXPECT_EQ(WrittenRows(), before);
    }
    EXPECT_EQ(display->Final, 3);
    InstallProgressDisplay(previous);
}

TEST_F(PhasesTwoUsers, TheManualStepFindsATicketMadeMeanwhile)
{
    const qint64 craft = camp.Electives[2];
    const auto other = TestDB::OpenSecondConnection();
    Data::SetBeforeDecidedWriteHook(
        [&](const QString&) { TicketOf(*other, craft, camp.Campers[2], 1, kAutoSchedPhase2); });
    const ScheduleRequestsResult result =
        ScheduleRequests({{camp.Campers[2], craft, 1}, {camp.Campers[3], craft, 2}}, false);
    Data::SetBeforeDecidedWriteHook({});
    EXPECT_EQ(result.Outcome, Events::Outcome::Done);
    EXPECT_EQ(result.Scheduled, 1);
    EXPECT_EQ(Duplicates(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE EventID=?"), {craft}), 2);
}

// Another user deletes a camper between the reading and the writing: the
// manual step skips that camper (told) and schedules the other; a run gives
// the camper no ticket (the placement is told as changed meanwhile) and
// places the others.
TEST_F(PhasesTwoUsers, ACamperDeletedMeanwhileGetsNoTicket)
{
    const qint64 craft = camp.Electives[2];
    {
        BeforeStatement deleted(QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=? FOR UPDATE"), [&] {
            TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=%1").arg(camp.Campers[2]));
        });
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("The camper was not added: another user has deleted the camper"), 1,
                               kIconStop);
        const ScheduleRequestsResult manual =
            ScheduleRequests({{camp.Campers[2], craft, 1}, {camp.Campers[3], craft, 2}}, false);
        EXPECT_TRUE(deleted.Ran());
        EXPECT_EQ(manual.Outcome, Events::Outcome::Done);
        EXPECT_EQ(manual.Scheduled, 1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE EventID=?"), {craft}), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE CamperStaffID=?"), {camp.Campers[2]}), 0);

    const PhaseRequest request{CamperPhase::ByChoice, camp.Elective, false};
    const Probe probe = Try(request);
    ASSERT_GT(probe.Result.Placed, 1);
    const qint64 gone = std::get<1>(probe.Tickets.front());
    qint64 placements = 0;
    for (const auto& [event, camper, hidden, choice, autoSched] : probe.Tickets)
        if (camper == gone && autoSched == kAutoSchedPhase3) ++placements;
    Data::SetBeforeDecidedWriteHook([&](const QString&) {
        TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=%1").arg(gone));
    });
    const PhaseResult result = RunCamperPhase(request);
    Data::SetBeforeDecidedWriteHook({});
    EXPECT_EQ(result.Outcome, PhaseOutcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE CamperStaffID=? AND AutoSched=?"),
                    {gone, kAutoSchedPhase3}),
              0);
    EXPECT_EQ(result.Placed, probe.Result.Placed - placements);
    EXPECT_EQ(result.Log.count(PhaseChangedMeanwhileText()), placements);
}

}  // namespace
