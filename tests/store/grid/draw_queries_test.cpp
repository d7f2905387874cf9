// The grid drawing's queries on the database alone: the periods a drawing
// shows as rows, the staff information text, and the layered statement run
// into rows (or not run for an item type without a grid).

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
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, camp.Periods[2], {{QStringLiteral("DisplayOrder"), 0}}));
    struct Case {
        bool WithMeals;
        std::vector<std::pair<QString, qint64>> Expected;  // name, type
    };
    for (const Case& c : {Case{true, {{"3", 1}, {"1", 1}, {"2", 2}}}, Case{false, {{"3", 1}, {"1", 1}}}}) {
        std::vector<GridQuery::PeriodRow> periods;
        ASSERT_TRUE(GridQuery::ShownPeriods(c.WithMeals, periods));
        std::vector<std::pair<QString, qint64>> shown;
        for (const GridQuery::PeriodRow& p : periods) shown.emplace_back(p.Name, p.PeriodType);
        EXPECT_EQ(shown, c.Expected) << "meals " << c.WithMeals;
        EXPECT_EQ(periods.front().PeriodID, camp.Periods[2]);
    }
}

TEST_F(GridDrawQueries, StaffInfoReadsThePersonWithBunkDepartmentsAndTimeOff)
{
    const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Plan A")}});
    const qint64 arts = Dept(QStringLiteral("Arts"));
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
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE timeoffplan TO timeoffplan_away"));
    std::optional<QString> failed;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = GridQuery::StaffInfo(ann);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE timeoffplan_away TO timeoffplan"));
    EXPECT_FALSE(failed.has_value());
}

TEST_F(GridDrawQueries, TheLayeredStatementRunsOnlyForAGrid)
{
    const qint64 shown = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    BunkTicket(shown, camp.Bunks[0]);
    BunkTicket(Event(camp.ActLoc, camp.EType, 10, camp.Periods[0]), camp.Bunks[0]);  // after the shown days

    GridQuery::QueryInput in;
    in.ItemType = GridQuery::kBunk;
    in.RecordID = camp.Bunks[0];
    in.FirstDay = 0;
    in.LastDay = 6;
    in.DayEnd = Data::MaxDay;
    Data::RowSet rows;
    ASSERT_EQ(GridQuery::ReadLayeredRows(in, rows), GridQuery::ReadResult::Read);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.Column(QStringLiteral("EventID")).IntegerValue(), shown);
    EXPECT_EQ(rows.Column(QStringLiteral("Layer")).IntegerValue(), 1);

    in.ItemType = ItemType::Act;
    const quint64 before = Data::DB->RoundTrips();
    EXPECT_EQ(GridQuery::ReadLayeredRows(in, rows), GridQuery::ReadResult::NoGrid);
    EXPECT_EQ(Data::DB->RoundTrips(), before);

    in.ItemType = GridQuery::kBunk;
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt TO btkt_away"));
    GridQuery::ReadResult failed;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        failed = GridQuery::ReadLayeredRows(in, rows);
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE btkt_away TO btkt"));
    EXPECT_EQ(failed, GridQuery::ReadResult::Failed);
}

}  // namespace
