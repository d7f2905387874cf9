// The grid drawing's queries on the database alone: the periods a drawing
// shows as rows, the staff information text, and the layered statement run
// into the cell tables (or not run for an item type without a grid).

#include "grid/GridQuery.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "model/People.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

// Gives each test a fresh camp. MakeCamp runs after the base set-up because it writes its records
// to the database prepared there.
class GridDrawQueries : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        camp = MakeCamp();
    }
    Camp camp;
};

TEST_F(GridDrawQueries, ShownPeriodsFollowDisplayOrderAndTheMealsOption)
{
    // Period "2" becomes a meal, and "3" moves to the top.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[1], {{QStringLiteral("PeriodType"), 2}}));
    // Order 0 puts this period ahead of the others, so the expected rows start with "3" although
    // it was made last.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[2], {{QStringLiteral("DisplayOrder"), 0}}));
    struct Case {
        bool WithMeals;
        std::vector<std::pair<QString, qint64>> Expected;  // name, type
    };
    // With meals the rows are "3", "1", "2"; without them "2" falls out, as its type is now 2, and
    // the other two keep their order.
    for (const Case& c : {Case{true, {{"3", 1}, {"1", 1}, {"2", 2}}}, Case{false, {{"3", 1}, {"1", 1}}}}) {
        std::vector<GridQuery::PeriodRow> periods;
        ASSERT_TRUE(GridQuery::ShownPeriods(c.WithMeals, periods));
        std::vector<std::pair<QString, qint64>> shown;
        for (const GridQuery::PeriodRow& p : periods) shown.emplace_back(p.Name, p.PeriodType);
        EXPECT_EQ(shown, c.Expected) << "meals " << c.WithMeals;
        // Holds in both cases and ties the first row to the moved period by its id as well as by
        // its name.
        EXPECT_EQ(periods.front().PeriodID, camp.Periods[2]);
    }
}

TEST_F(GridDrawQueries, StaffInfoReadsThePersonWithBunkDepartmentsAndTimeOff)
{
    const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
    const qint64 arts = Dept(QStringLiteral("Arts"));
    // The second department slot is left unset on purpose. The expected text joins slots one and
    // three as "Sports 60% / Arts 40%", with no gap or extra separator for the empty one.
    const qint64 ann = Staff(QStringLiteral("Ann"), QStringLiteral("Adams"),
                             {{QStringLiteral("Nickname"), QStringLiteral("Annie")},
                              {QStringLiteral("UseNickname"), 1},
                              {QStringLiteral("BunkID"), camp.Bunks[0]},
                              {QStringLiteral("Dept1ID"), camp.Dept},
                              {QStringLiteral("Dept1Target"), 60},
                              {QStringLiteral("Dept3ID"), arts},
                              {QStringLiteral("Dept3Target"), 40},
                              {QStringLiteral("TimeOffPlanID"), plan}});
    const std::optional<QString> info = GridQuery::StaffInfo(ann);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(*info, QStringLiteral("Ann Adams (Annie)\n") + People::StaffTypeName(0) +
                         QStringLiteral(" Cabin 1     \nSports 60% / Arts 40%\nTime Off Plan: Plan A"));

    // A person deleted meanwhile has no text; a failed query gives nothing.
    EXPECT_EQ(GridQuery::StaffInfo(ann + 1000), QString());
    // Renaming a table that the query reads makes it fail for real. The name is put back before
    // the result is checked, so the schema is whole again by then.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE timeoffplan TO timeoffplan_away"));
    std::optional<QString> failed;
    {
        // The prompter takes the expected error message in place of a user and lives only for this
        // block; the result is declared outside so that it can be checked afterwards.
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = GridQuery::StaffInfo(ann);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE timeoffplan_away TO timeoffplan"));
    EXPECT_FALSE(failed.has_value());
}

// Runs the same call three times: for a bunk, for an item type without a grid, and for a bunk with
// its ticket table gone. The three outcomes are Read, NoGrid and Failed.
TEST_F(GridDrawQueries, TheLayeredStatementFillsTheCellsOnlyForAGrid)
{
    const qint64 shown = Event(camp.ActLoc, camp.EType, 3, camp.Periods[1]);
    BunkTicket(shown, camp.Bunks[0]);
    // Has the same bunk and period as the shown event, so only the limit on the shown days can
    // keep it out of the cells.
    BunkTicket(Event(camp.ActLoc, camp.EType, 10, camp.Periods[1]), camp.Bunks[0]);  // after the shown days

    // The tables and maps of a drawing of days 0..6 with the periods as rows 0..2.
    CellTable<qint64> events, group;
    CellTable<bool> hidden, search;
    for (auto* table : {&events, &group}) table->Resize(Data::MaxDay, 2);
    for (auto* table : {&hidden, &search}) table->Resize(Data::MaxDay, 2);
    QHash<qint64, QString> text1, text2, text3;
    QHash<qint64, bool> hiddenEvents, chainedFrom, chainsOn;
    QHash<qint64, quint32> colors;
    // The maps and cells passed to FillCells refer to the locals above: the checks read the
    // results straight from text1 and events, so those locals must outlive both structs.
    const GridQuery::EventMaps maps{text1, text2, text3, hiddenEvents, colors, chainedFrom, chainsOn};
    const GridQuery::CellRefs cells{events, hidden, group, search};
    // Turns a period's id into its table row. The shown event is in the second period, which is
    // why it is looked up at day 3, row 1.
    const QHash<qint64, qint64> periodRow{{camp.Periods[0], 0}, {camp.Periods[1], 1}, {camp.Periods[2], 2}};

    GridQuery::QueryInput in;
    in.ItemType = GridQuery::kBunk;
    in.RecordID = camp.Bunks[0];
    in.FirstDay = 0;
    in.LastDay = 6;
    // DayEnd covers the whole table while LastDay is 6, so the event on day 10 has a cell of its
    // own that must stay 0.
    in.DayEnd = Data::MaxDay;
    GridQuery::WalkInput walk;
    // The walk repeats the item type and record of the query input. The later cases change the
    // type in both at once to keep them in step.
    walk.ItemType = in.ItemType;
    walk.RecordID = in.RecordID;
    // Stops the test on another outcome, since the cell and text checks below mean something only
    // after a successful read.
    ASSERT_EQ(GridQuery::FillCells(in, periodRow, maps, cells, walk), GridQuery::ReadResult::Read);
    EXPECT_EQ(events.At(3, 1), shown);
    EXPECT_EQ(events.At(10, 1), 0) << "a day after the shown ones";
    EXPECT_EQ(text1.value(shown), QStringLiteral("ArcheryReg"));
    EXPECT_EQ(text2.value(shown), QStringLiteral("Range"));
    EXPECT_EQ(text3.value(shown), QStringLiteral("Cabin 1"));

    // Clears the cells of the first run. Without this the last check would find the old event at
    // day 3, row 1, and could not show that a failed run writes nothing.
    events.Fill(0, Data::MaxDay, 0);
    in.ItemType = walk.ItemType = ItemType::Act;
    // Taken right before the call, so an unchanged count shows that an activity, which has no
    // grid, is turned away before any statement is sent.
    const quint64 before = Data::DB->RoundTrips();
    EXPECT_EQ(GridQuery::FillCells(in, periodRow, maps, cells, walk), GridQuery::ReadResult::NoGrid);
    EXPECT_EQ(Data::DB->RoundTrips(), before);

    // Back to a type with a grid, so that the failure comes from the missing ticket table and not
    // from the early NoGrid answer.
    in.ItemType = walk.ItemType = GridQuery::kBunk;
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    GridQuery::ReadResult failed;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = GridQuery::FillCells(in, periodRow, maps, cells, walk);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    EXPECT_EQ(failed, GridQuery::ReadResult::Failed);
    EXPECT_EQ(events.At(3, 1), 0) << "nothing written";
}

}  // namespace
