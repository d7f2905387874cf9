// Find Time's search on the database alone: the free activity-locations of a
// bunk by day, period and name with their texts; the times the bunk, its unit
// or the camp is busy and the locations that are taken; what counts as
// nothing found; and a failed statement.

#include "grid/FreeTimeSearch.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <tuple>

namespace {

using namespace EventsFixture;

// (day of camp, PeriodID, ActLocID) of a free time.
using Free = std::tuple<qint64, qint64, qint64>;

// Runs FindTime::SearchFreeTimes for one bunk and one activity and compares the free times with a
// computed list of candidates. SetUp builds the camp and the locations, Search runs the search
// over days 2 and 3 unless told otherwise, Listed reduces its rows to Free tuples, and AllBut
// gives every candidate except those a test names as taken. The tests with a table of cases call
// TearDown and SetUp between cases, so each case changes a fresh database and the IDs in the
// fields are new each time.
class FreeTimeSearchTest : public DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The prompt is made with this word, followed by the bunk's own name: "Cabin" and "Cabin
        // 1" give "Cabin Cabin 1".
        Data::BunkWord = QStringLiteral("Cabin");
        camp = MakeCamp();
        // Two activity periods and a meal period; the search looks at days 2 and 3.
        p1 = camp.Periods[0];
        p2 = camp.Periods[1];
        // The search takes activity periods only, so this period must not turn up in a result and
        // AllBut leaves it out.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[2], {{QStringLiteral("PeriodType"), 2}}));
        // Canoeing: two activity-locations at a dock that takes one event at a
        // time, one at a lake that takes many, one not findable.
        act = Act(QStringLiteral("Canoeing"), camp.Dept);
        // MultipleEvents is not set here, so one event at any activity-location of the dock takes
        // the whole dock for its time.
        const qint64 dock = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Dock")}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                                 {QStringLiteral("MultipleEvents"), 1}});
        dockA = ActLoc(act, QStringLiteral("Dock A"), {{QStringLiteral("LocID"), dock}});
        dockB = ActLoc(act, QStringLiteral("Dock B"), {{QStringLiteral("LocID"), dock}});
        lakeSide = ActLoc(act, QStringLiteral("Lakeside"), {{QStringLiteral("LocID"), lake}});
        // Shares the dock but is not findable, so it is missing from AllBut and from every
        // expected result.
        ActLoc(act, QStringLiteral("Closed"), {{QStringLiteral("LocID"), dock}, {QStringLiteral("Findable"), 0}});
        // Belongs to another activity but to the same dock: an event here takes Dock A and Dock B,
        // although neither is used itself.
        otherAtDock = ActLoc(camp.Act, QStringLiteral("Dock Archery"), {{QStringLiteral("LocID"), dock}});
        bunk = camp.Bunks[0];
    }

    // Both ends of the range count: 2 to 3 covers two days, and 2 to 1 covers none.
    FindTime::SearchOutcome Search(qint64 dayBegin = 2, qint64 dayEnd = 3) const
    {
        return FindTime::SearchFreeTimes({act, bunk, dayBegin, dayEnd});
    }
    static std::vector<Free> Listed(const FindTime::Results& r)
    {
        std::vector<Free> listed;
        for (const FindTime::Row& row : r.Rows) listed.emplace_back(row.DayOfCamp, row.PeriodID, row.ActLocID);
        return listed;
    }
    // Every candidate of days 2 and 3, in the search's order, but those named.
    std::vector<Free> AllBut(const std::vector<Free>& taken) const
    {
        std::vector<Free> all;
        for (qint64 day : {2, 3})
            for (qint64 period : {p1, p2})
                for (qint64 actLoc : {dockA, dockB, lakeSide})
                    if (std::find(taken.begin(), taken.end(), Free{day, period, actLoc}) == taken.end())
                        all.emplace_back(day, period, actLoc);
        return all;
    }
    // The unit of the bunk with its default staff member, and the camp's default person.
    void UnitAndCampStaff()
    {
        unitStaff = Staff(QStringLiteral("Una"), QStringLiteral("Unit"));
        campStaff = Staff(QStringLiteral("Cam"), QStringLiteral("Camp"));
        const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Hill")},
                                                  {QStringLiteral("DefaultStaffID"), unitStaff}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, bunk, {{QStringLiteral("UnitID"), unit}}));
        // The camp's default person is a parameter stored as text, hence the number as a string.
        // UPDATE adds no row, so the parameter has to be there already.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName='DefaultStaff'"),
                                     {QString::number(campStaff)}));
    }

    Camp camp;
    qint64 p1 = 0, p2 = 0, act = 0, dockA = 0, dockB = 0, lakeSide = 0, otherAtDock = 0, bunk = 0;
    qint64 unitStaff = 0, campStaff = 0;
};

TEST_F(FreeTimeSearchTest, EveryFreeTimeComesByDayPeriodAndNameWithItsTexts)
{
    // A name that fills its column (20 characters, 21 bytes in UTF-8) comes through whole.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, lakeSide,
                                   {{QStringLiteral("Name"), QStringLiteral("Lakeside Kanusteg Sü")}}));
    const FindTime::SearchOutcome outcome = Search();
    // Stops the test on any other result, since the checks below read rows by their index.
    ASSERT_EQ(outcome.Result, FindTime::SearchResult::Found);
    const FindTime::Results& r = outcome.Free;
    EXPECT_EQ(Listed(r), AllBut({}));
    EXPECT_EQ(r.BunkID, bunk);
    EXPECT_EQ(r.Prompt, QStringLiteral("Select time(s) and location(s) for Cabin Cabin 1 Canoeing"));
    EXPECT_EQ(r.Headings, (QStringList{QStringLiteral("Time"), QStringLiteral("Location")}));
    EXPECT_EQ(r.Rows[0].TimeText, Data::DayPeriodText(2, 0, QStringLiteral("1")));
    EXPECT_EQ(r.Rows[0].ActLocName, QStringLiteral("Dock A"));
    // The tag carries the time as day and PeriodID with a comma between them, so the first row has
    // "2," and the ID of p1.
    EXPECT_EQ(r.Rows[0].Tag, QStringLiteral("2,") + QString::number(p1));
    // The third row is the same time as the first, at the third place in name order.
    EXPECT_EQ(r.Rows[2].ActLocName, QStringLiteral("Lakeside Kanusteg Sü"));
    // The scratch table stays with exactly the rows listed.
    EXPECT_EQ(PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM findtime")), qint64(r.Rows.size()));
}

TEST_F(FreeTimeSearchTest, BusyTimesAndTakenLocationsAreLeftOut)
{
    // Prepare and Taken are functions because the IDs they use do not exist until SetUp has run
    // for their case. Prepare adds the events, and Taken then names the times that must be
    // missing.
    struct Case {
        const char* Name;
        std::function<void(FreeTimeSearchTest&)> Prepare;
        std::function<std::vector<Free>(const FreeTimeSearchTest&)> Taken;
    };
    using T = FreeTimeSearchTest;
    const std::vector<Case> cases{
        {"the bunk's visible event takes its time everywhere",
         [](T& t) { BunkTicket(Event(t.camp.ActLoc, t.camp.EType, 2, t.p1), t.bunk); },
         [](const T& t) { return std::vector<Free>{{2, t.p1, t.dockA}, {2, t.p1, t.dockB}, {2, t.p1, t.lakeSide}}; }},
        {"the bunk's hidden event takes nothing",
         [](T& t) { BunkTicket(Event(t.camp.ActLoc, t.camp.EType, 2, t.p1, {{QStringLiteral("HiddenEvent"), 1}}), t.bunk); },
         [](const T&) { return std::vector<Free>{}; }},
        {"another bunk's event at the lake takes nothing",
         [](T& t) { BunkTicket(Event(t.lakeSide, t.camp.EType, 3, t.p1), t.camp.Bunks[1]); },
         [](const T&) { return std::vector<Free>{}; }},
        {"a hidden event needing staff takes the single location",
         [](T& t) { Event(t.otherAtDock, t.camp.EType, 3, t.p1, {{QStringLiteral("HiddenEvent"), 1}}); },
         [](const T& t) { return std::vector<Free>{{3, t.p1, t.dockA}, {3, t.p1, t.dockB}}; }},
        {"an event without a type takes the single location",
         [](T& t) { Event(t.dockB, 0, 3, t.p2); },
         [](const T& t) { return std::vector<Free>{{3, t.p2, t.dockA}, {3, t.p2, t.dockB}}; }},
        {"an event whose type needs no staff takes nothing",
         [](T& t) { Event(t.dockA, EType(QStringLiteral("Free"), {{QStringLiteral("NoStaffRequired"), 1}}), 2, t.p2); },
         [](const T&) { return std::vector<Free>{}; }},
        {"the unit's default staff member",
         [](T& t) {
             t.UnitAndCampStaff();
             // The visible event takes p1 from all three places, as the bunk's own event would.
             StaffTicket(Event(t.camp.ActLoc, t.camp.EType, 2, t.p1), t.unitStaff);
             // The hidden event in p2 takes nothing, so Taken names p1 alone.
             StaffTicket(Event(t.camp.ActLoc, t.camp.EType, 2, t.p2, {{QStringLiteral("HiddenEvent"), 1}}), t.unitStaff);
         },
         [](const T& t) { return std::vector<Free>{{2, t.p1, t.dockA}, {2, t.p1, t.dockB}, {2, t.p1, t.lakeSide}}; }},
        {"the camp's default person",
         [](T& t) {
             t.UnitAndCampStaff();
             // The camp's default person being busy takes the time from every place too, the lake
             // included.
             StaffTicket(Event(t.camp.ActLoc, t.camp.EType, 3, t.p2), t.campStaff);
         },
         [](const T& t) { return std::vector<Free>{{3, t.p2, t.dockA}, {3, t.p2, t.dockB}, {3, t.p2, t.lakeSide}}; }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        // The framework has already run SetUp for the first case. The later ones start over, or
        // the events of the case before would take times as well.
        if (i > 0) {
            TearDown();
            SetUp();
        }
        cases[i].Prepare(*this);
        const FindTime::SearchOutcome outcome = Search();
        ASSERT_EQ(outcome.Result, FindTime::SearchResult::Found);
        // Compares the whole list in order, so a time wrongly left out fails just as one wrongly
        // offered does.
        EXPECT_EQ(Listed(outcome.Free), AllBut(cases[i].Taken(*this)));
    }
}

TEST_F(FreeTimeSearchTest, NothingFoundNamesTheActivity)
{
    struct Case {
        const char* Name;
        std::function<void(FreeTimeSearchTest&)> Prepare;
        // Only the case of the empty range ends on another day: from 2 to 1.
        qint64 DayEnd;
    };
    const std::vector<Case> cases{
        {"no findable activity-location",
         [](FreeTimeSearchTest& t) {
             EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE actloc SET Findable=0, Seq=Seq+1 WHERE ActID=?"), {t.act}));
         },
         3},
        {"every time taken",
         [](FreeTimeSearchTest& t) {
             // Four events, one for each day and period, are enough for all 12 candidates, because
             // the bunk's own event takes its time at every place.
             for (qint64 day : {2, 3})
                 for (qint64 period : {t.p1, t.p2}) BunkTicket(Event(t.camp.ActLoc, t.camp.EType, day, period), t.bunk);
         },
         3},
        {"an empty day range", [](FreeTimeSearchTest&) {}, 1},
        {"no activity period",
         [](FreeTimeSearchTest&) { EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE period SET PeriodType=2, Seq=Seq+1"))); },
         3},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].Name);
        if (i > 0) {
            TearDown();
            SetUp();
        }
        cases[i].Prepare(*this);
        const FindTime::SearchOutcome outcome = Search(2, cases[i].DayEnd);
        EXPECT_EQ(outcome.Result, FindTime::SearchResult::NothingFound);
        // The name is filled in even though there are no rows, so that the user can be told which
        // activity had no free time.
        EXPECT_EQ(outcome.ActName, QStringLiteral("Canoeing"));
        EXPECT_TRUE(outcome.Free.Rows.empty());
    }
}

TEST_F(FreeTimeSearchTest, AFailedStatementIsToldAndEndsTheSearch)
{
    // The bunk's tickets are needed to know when it is busy, so the search cannot finish without
    // this table.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    // Declared outside the block so that it can be checked after the prompter is gone and the
    // table is back.
    FindTime::SearchOutcome outcome;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        outcome = Search();
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    // A failure has its own result and is not reported as NothingFound, though both come without
    // rows.
    EXPECT_EQ(outcome.Result, FindTime::SearchResult::Failed);
    EXPECT_TRUE(outcome.Free.Rows.empty());
}

}  // namespace
