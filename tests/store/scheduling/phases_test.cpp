// Phases 1, 3 and 4 against the slow step-by-step version (phase_reference.h)
// on a small sign-up camp with a chain, an event group, an overlay type, a
// hidden ticket, bunk campers on an elective and repeated hole rows: the same
// tickets, codes, journal rows and log. Then a failure half-way and a cancel
// write nothing, a second run gives nobody a second ticket, and a user without
// the update right is refused.

#include "model/events_fixture.h"
#include "phase_reference.h"
#include "signup_camp.h"
#include "scheduling/CamperPhases.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/Progress.h"

#include <gtest/gtest.h>


namespace {

using namespace EventsFixture;
using namespace Scheduling;
using namespace SignupFixture;
using PeopleFixture::Count;

class Phases : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }

    PhaseResult CompareRun(const PhaseRequest& request, const char* what)
    {
        return PhaseReference::CompareRun(request, what);
    }

    qint64 Tickets() { return Count(QStringLiteral("SELECT Count(*) FROM ctkt")); }

    SignupCamp camp;
};

struct RunCase {
    const char* Name;
    bool Overlay;
    bool Group;
};

class EveryPhase : public Phases, public ::testing::WithParamInterface<RunCase> {};

TEST_P(EveryPhase, MatchesTheStepByStepVersion)
{
    const RunCase& c = GetParam();
    const qint64 type = c.Overlay ? camp.Trip : camp.Elective;
    qint64 placed = 0;
    for (CamperPhase phase : {CamperPhase::FirstChoices, CamperPhase::ByChoice, CamperPhase::FillHoles})
        placed += CompareRun({phase, type, c.Group}, c.Name).Placed;
    EXPECT_GT(placed, 0);
    // The fixture reaches what it is for: chain tickets, and group tickets when grouped.
    if (!c.Overlay) {
        EXPECT_GT(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=70")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=60")) > 0, c.Group);
        EXPECT_GT(Count(QStringLiteral("SELECT Count(*) FROM ctkt WHERE AutoSched=104")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, EveryPhase,
                         ::testing::Values(RunCase{"signup", false, false}, RunCase{"signup_groups", false, true},
                                           RunCase{"overlay", true, false}, RunCase{"overlay_groups", true, true}),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.Name); });

TEST_F(Phases, OverlayRemovalsAreJournalled)
{
    const qint64 logId = PhaseReference::LastLogId();
    // Ben's first choice, the trip of day 2 A, takes his ordinary ticket and its continuation.
    const PhaseResult result = CompareRun({CamperPhase::FirstChoices, camp.Trip, false}, "overlay");
    EXPECT_EQ(result.TicketsRemoved, 2);
    const PhaseReference::Snapshot after = PhaseReference::Take(logId, QString());
    ASSERT_FALSE(after.Journal.empty());
    EXPECT_TRUE(std::get<2>(after.Journal.front()).startsWith(QStringLiteral("Removed Camper ")));
}

TEST_F(Phases, ASecondRunGivesNobodyASecondTicket)
{
    for (int round = 0; round < 2; ++round)
        for (CamperPhase phase : {CamperPhase::FirstChoices, CamperPhase::ByChoice, CamperPhase::FillHoles})
            RunCamperPhase({phase, camp.Elective, true});
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM (SELECT EventID, CamperStaffID FROM ctkt WHERE Hidden=0 "
                                   "GROUP BY EventID, CamperStaffID HAVING Count(*)>1) AS twice")),
              0);
    const qint64 before = Tickets();
    const PhaseResult again = RunCamperPhase({CamperPhase::FirstChoices, camp.Elective, false});
    EXPECT_EQ(again.TicketsWritten, 0);
    EXPECT_EQ(Tickets(), before);
}

// A display that stops the run at its second report.
class StopAtSecond : public ProgressRun {
public:
    bool Report(qint64, qint64) override { return ++reports_ < 2; }

private:
    int reports_ = 0;
};

TEST_F(Phases, CancelFailureAndNoRightWriteNothing)
{
    const qint64 before = Tickets();
    StopAtSecond stop;
    PhaseResult result = RunCamperPhase({CamperPhase::ByChoice, camp.Elective, false}, &stop);
    EXPECT_EQ(result.Outcome, PhaseOutcome::Cancelled);
    EXPECT_TRUE(result.Log.endsWith(PhaseCancelledLine()));
    EXPECT_EQ(Tickets(), before);

    // The insert of one camper's tickets fails half-way through the writing.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_ctkt BEFORE INSERT ON ctkt FOR EACH ROW BEGIN IF "
                                        "NEW.AutoSched=103 AND NEW.Choice=2 THEN SIGNAL SQLSTATE '45000' SET "
                                        "MESSAGE_TEXT='refused'; END IF; END"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"));
        result = RunCamperPhase({CamperPhase::ByChoice, camp.Elective, false});
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_ctkt"));
    EXPECT_EQ(result.Outcome, PhaseOutcome::Failed);
    EXPECT_TRUE(result.Log.endsWith(PhaseFailedLine()));
    EXPECT_EQ(Tickets(), before);
    EXPECT_EQ(Count(QStringLiteral("SELECT Count(*) FROM log")), 0);

    LogIn(3, false);
    EXPECT_EQ(RunCamperPhase({CamperPhase::FirstChoices, camp.Elective, false}).Outcome, PhaseOutcome::Refused);
    EXPECT_EQ(Tickets(), before);
}

}  // namespace
