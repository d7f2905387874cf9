// Phases 1, 3 and 4 against the slow step-by-step version (phase_reference.h)
// on a small sign-up camp with a chain, an event group, an overlay type, a
// hidden ticket, bunk campers on an elective and repeated hole rows: the same
// tickets, codes, journal rows and log. Then a failure half-way and a cancel
// write nothing, a second run gives nobody a second ticket, and a user without
// the update right is refused.

#include "model/events_fixture.h"
#include "phase_reference.h"
#include "scheduling/CamperPhases.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include "data/Progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

using namespace EventsFixture;
using namespace Scheduling;
using PeopleFixture::Count;

// A week-end of sign-ups on days 2 and 3, two periods each.
struct SignupCamp {
    qint64 Elective = 0, Elective2 = 0, Reg = 0, Trip = 0;
    qint64 Periods[2] = {0, 0};
    qint64 Bunks[2] = {0, 0};
    std::vector<qint64> Campers;
    std::vector<qint64> Electives;  // of type Elective, four slots
    std::vector<qint64> Trips;
};

qint64 Request(qint64 eventId, qint64 camper, qint64 choice)
{
    return Make(ItemType::Request, {{QStringLiteral("EventID"), eventId}, {QStringLiteral("CamperStaffID"), camper},
                                    {QStringLiteral("Choice"), choice}});
}

SignupCamp MakeSignupCamp()
{
    UseOpenDate();
    SignupCamp camp;
    camp.Elective = EType(QStringLiteral("Elective"), {{QStringLiteral("CamperSignup"), 1}});
    TestDB::SetColumns(ItemType::EType, camp.Elective, {{QStringLiteral("ParentETypeID"), camp.Elective}});
    camp.Elective2 = EType(QStringLiteral("Elective B"), {{QStringLiteral("CamperSignup"), 1},
                                                          {QStringLiteral("ParentETypeID"), camp.Elective}});
    camp.Reg = EType(QStringLiteral("Reg"));
    camp.Trip = EType(QStringLiteral("Trip"), {{QStringLiteral("Overlay"), 1}, {QStringLiteral("CamperSignup"), 1}});
    TestDB::SetColumns(ItemType::EType, camp.Trip, {{QStringLiteral("ParentETypeID"), camp.Trip}});
    camp.Periods[0] = Period(QStringLiteral("A"), 1);
    camp.Periods[1] = Period(QStringLiteral("B"), 2);
    camp.Bunks[0] = Bunk(QStringLiteral("Oak"), 1);
    camp.Bunks[1] = Bunk(QStringLiteral("Elm"), 2);

    const qint64 signup = ActLoc(Act(QStringLiteral("Signup")), QStringLiteral("Lodge"));
    const qint64 archery = ActLoc(Act(QStringLiteral("Archery"), 0, {{QStringLiteral("PermissionRequired"), 1}}),
                                  QStringLiteral("Range"));
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Pool"));
    const qint64 craft = ActLoc(Act(QStringLiteral("Craft")), QStringLiteral("Barn"));
    const qint64 hike = ActLoc(Act(QStringLiteral("Hike")), QStringLiteral("Trail"));

    const char* names[] = {"Ann", "Ben", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ivy"};
    for (int i = 0; i < 9; ++i) {
        Data::ColumnValues more{{QStringLiteral("Gender"), i % 2 ? 1 : 2},
                                {QStringLiteral("BirthDate"), SQLDate(DateOfDay(0).addYears(-9 - i % 4))}};
        if (i == 8) more.push_back({QStringLiteral("StartDate"), SQLDate(DateOfDay(3))});  // arrives late
        camp.Campers.push_back(Camper(QString::fromLatin1(names[i]), QStringLiteral("Kid"), camp.Bunks[i % 2], more));
    }
    // Two can take archery.
    for (int i : {0, 3})
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), camp.Campers[static_cast<size_t>(i)]},
                               {QStringLiteral("ActID"), Count(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {archery})},
                               {QStringLiteral("Permission"), 1}});

    const qint64 group = Make(ItemType::EGroup, {});
    for (qint64 day : {2, 3}) {
        for (int p = 0; p < 2; ++p) {
            const qint64 period = camp.Periods[p];
            for (qint64 bunk : camp.Bunks) BunkTicket(Event(signup, camp.Elective, day, period), bunk);
            const qint64 a = Event(archery, camp.Elective, day, period, {{QStringLiteral("MaxCampers"), 3}});
            const qint64 s = Event(swim, camp.Elective, day, period,
                                   {{QStringLiteral("MaxCampers"), 2}, {QStringLiteral("GenderCamper"), p == 1 ? 2 : 0}});
            const qint64 c = Event(craft, camp.Elective, day, period, {{QStringLiteral("MaxCampers"), 3}});
            camp.Electives.insert(camp.Electives.end(), {a, s, c});
            if (day == 3) TestDB::SetColumns(ItemType::Event, c, {{QStringLiteral("GroupID"), group}});
            camp.Trips.push_back(Event(hike, camp.Trip, day, period, {{QStringLiteral("MaxCampers"), 6}}));
        }
    }
    // Oak holds a second sign-up event (of the second sign-up type) on day 2 A: its holes repeat.
    BunkTicket(Event(signup, camp.Elective2, 2, camp.Periods[0]), camp.Bunks[0]);
    // Elm's campers count on the swim of day 3 B.
    BunkTicket(camp.Electives[10], camp.Bunks[1]);
    // Archery of day 2 A continues into an ordinary event of period B.
    const qint64 continued = Event(archery, camp.Reg, 2, camp.Periods[1], {{QStringLiteral("MaxCampers"), 3}});
    Chain(camp.Electives[0], continued);
    // A hidden elective with requests.
    const qint64 hidden = Event(swim, camp.Elective, 2, camp.Periods[0],
                                {{QStringLiteral("MaxCampers"), 5}, {QStringLiteral("HiddenEvent"), 1}});

    // Ann holds a hidden ticket on archery of day 2 A; Ben an ordinary ticket
    // that continues into period B (an overlay trip takes both away).
    CamperTicket(camp.Electives[0], camp.Campers[0], true);
    const qint64 regular = Event(swim, camp.Reg, 2, camp.Periods[0], {{QStringLiteral("MaxCampers"), 9}});
    const qint64 regularNext = Event(swim, camp.Reg, 2, camp.Periods[1], {{QStringLiteral("MaxCampers"), 9}});
    Chain(regular, regularNext);
    CamperTicket(regular, camp.Campers[1]);
    CamperTicket(regularNext, camp.Campers[1]);

    // Ranked requests: each camper three electives per slot, rotating, and the trip.
    for (size_t k = 0; k < camp.Campers.size(); ++k) {
        for (size_t slot = 0; slot < 4; ++slot) {
            for (size_t r = 0; r < 3; ++r)
                Request(camp.Electives[slot * 3 + (k + slot + r) % 3], camp.Campers[k], static_cast<qint64>(r + 1));
            Request(camp.Trips[slot], camp.Campers[k], k % 3 == 0 || (k == 1 && slot == 0) ? 1 : 4);
        }
    }
    Request(hidden, camp.Campers[2], 1);
    // An ordinary event of day 2 B, requested by all as a last resort: only Phase 4 looks at it.
    for (qint64 kid : camp.Campers) Request(regularNext, kid, 5);
    Data::DayBegin = 2;
    Data::DayEnd = 3;
    return camp;
}

using TicketKey = std::tuple<qint64, qint64, qint64, qint64, qint64>;
using JournalKey = std::tuple<qint64, qint64, QString>;

struct Snapshot {
    std::vector<TicketKey> Tickets;
    std::vector<JournalKey> Journal;
    QString Log;
};

Snapshot Take(qint64 firstLogId, const QString& log)
{
    Snapshot s;
    s.Log = log;
    Data::RowSet rows = PeopleFixture::Select(
        QStringLiteral("SELECT EventID, CamperStaffID, Hidden, Choice, AutoSched FROM ctkt"));
    for (; !rows.AfterLastRow(); rows.MoveNext())
        s.Tickets.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue(),
                               rows.Column(3).IntegerValue(), rows.Column(4).IntegerValue());
    rows = PeopleFixture::Select(QStringLiteral("SELECT FN, ItemType, LogInfo FROM log WHERE LogID>?"), {firstLogId});
    for (; !rows.AfterLastRow(); rows.MoveNext())
        s.Journal.emplace_back(rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).StringValue());
    std::sort(s.Tickets.begin(), s.Tickets.end());
    std::sort(s.Journal.begin(), s.Journal.end());
    return s;
}

qint64 LastLogId() { return Count(QStringLiteral("SELECT COALESCE(MAX(LogID),0) FROM log")); }

class Phases : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeSignupCamp();
        LogIn();
    }

    // The reference in a transaction that is rolled back, then the engine for
    // real; both must leave the same tickets, journal rows and log.
    PhaseResult CompareRun(const PhaseRequest& request, const char* what)
    {
        const qint64 logId = LastLogId();
        Snapshot expected;
        {
            Data::Transaction transaction;
            const QString log = PhaseReference::Run(request);
            expected = Take(logId, log);
        }
        const PhaseResult result = RunCamperPhase(request);
        EXPECT_EQ(result.Outcome, PhaseOutcome::Done) << what;
        const Snapshot actual = Take(logId, result.Log);
        EXPECT_EQ(actual.Log, expected.Log) << what;
        EXPECT_EQ(actual.Tickets, expected.Tickets) << what;
        EXPECT_EQ(actual.Journal, expected.Journal) << what;
        return result;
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
    const qint64 logId = LastLogId();
    // Ben's first choice, the trip of day 2 A, takes his ordinary ticket and its continuation.
    const PhaseResult result = CompareRun({CamperPhase::FirstChoices, camp.Trip, false}, "overlay");
    EXPECT_EQ(result.TicketsRemoved, 2);
    const Snapshot after = Take(logId, QString());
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
