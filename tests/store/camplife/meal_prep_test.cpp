// The special meals of a meal time: the meal times of a range of days, the
// events that need special meals in both modes with their placeholder rows,
// the info box of chosen events, the planned marks of whole chains (all or
// nothing, placeholders never) and the printout's options.

#include "camplife/MealPrepStore.h"

#include "model/events_fixture.h"

#include "data/MessageBox.h"
#include "model/EventTexts.h"
#include "orvo/ReportParams.h"
#include "reports/launchers/Statements.h"
#include "support/ScriptedPrompter.h"

#include <vector>

using namespace EventsFixture;

namespace {

// Gives each test three meal periods, one other period and three activities at places: two that
// need special meals, for different reasons, and one that does not. Events are left to the tests.
class MealPrepStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        planner_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("kit")}});
        LogIn(planner_, false);
        // MarkPlanned refuses to write without this right; the test of the missing right switches
        // it off again.
        Data::MealPrepPriv = true;
        // Meal periods against the order of their keys, and a period that is no meal.
        dinner_ = Period(QStringLiteral("Dinner"), 3, {{QStringLiteral("PeriodType"), 2}});
        Period(QStringLiteral("Swim"), 2);
        breakfast_ = Period(QStringLiteral("Breakfast"), 1, {{QStringLiteral("PeriodType"), 2}});
        lunch_ = Period(QStringLiteral("Lunch"), 2, {{QStringLiteral("PeriodType"), 2}});
        const qint64 hall = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Hall")},
                                                 {QStringLiteral("SpecialMeals"), 1}});
        const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        // Lunch needs special meals by its location, the cookout by its activity.
        lunchAt_ = ActLoc(Act(QStringLiteral("Lunch")), QStringLiteral("Hall"), {{QStringLiteral("LocID"), hall}});
        cookout_ = ActLoc(Act(QStringLiteral("Cookout"), 0, {{QStringLiteral("SpecialMeals"), 1}}),
                          QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}});
        canoe_ = ActLoc(Act(QStringLiteral("Canoe")), QStringLiteral("Lake"), {{QStringLiteral("LocID"), lake}});
    }

    // Reduces loaded rows to their event keys in the order they came, so one comparison checks
    // both the selection and the order. A placeholder row would appear as 0.
    static std::vector<qint64> Ids(const std::vector<MealPrepStore::MealEvent>& rows)
    {
        std::vector<qint64> ids;
        for (const auto& row : rows) ids.push_back(row.EventId);
        return ids;
    }
    static qint64 Marks() { return PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM mealprep")); }
    // An aggregate without GROUP BY returns one row even when nothing matches, and COALESCE turns
    // its NULL into 0. So 0 means that the event has no mark.
    static qint64 MarkOf(qint64 eventId)
    {
        return PeopleFixture::Count(QStringLiteral("SELECT COALESCE(MAX(MealPrepUserID), 0) FROM mealprep WHERE "
                                                   "EventID=%1")
                                        .arg(eventId));
    }

    qint64 planner_ = 0, breakfast_ = 0, lunch_ = 0, dinner_ = 0;
    qint64 lunchAt_ = 0, cookout_ = 0, canoe_ = 0;
};

TEST_F(MealPrepStoreTest, MealTimesRunDayByDayThroughTheMealPeriods)
{
    std::vector<MealPrepStore::MealTime> times;
    ASSERT_TRUE(MealPrepStore::LoadMealTimes(7, 8, times));
    std::vector<std::pair<qint64, qint64>> keys;
    for (const auto& time : times) keys.emplace_back(time.Day, time.PeriodId);
    EXPECT_EQ(keys, (std::vector<std::pair<qint64, qint64>>{
                        {7, breakfast_}, {7, lunch_}, {7, dinner_}, {8, breakfast_}, {8, lunch_}, {8, dinner_}}));
    // Days of camp count from 0 with seven to a week, so day 7 is the Sunday that opens week 2.
    // Index 1 is the second meal of that day.
    EXPECT_EQ(times[1].Text, QStringLiteral("Week 2 Sun 7/7 Lunch"));

    // The vector still holds the six meal times of the first call. That it comes back empty shows
    // that a load replaces the content and does not append; an empty range is no failure.
    ASSERT_TRUE(MealPrepStore::LoadMealTimes(8, 7, times));
    EXPECT_TRUE(times.empty()) << "first day after the last";
    // PeriodType 2 marks a meal period. With every period set to 1 the same two days that gave six
    // meal times give none.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE period SET PeriodType=1, Seq=Seq+1")));
    ASSERT_TRUE(MealPrepStore::LoadMealTimes(7, 8, times));
    EXPECT_TRUE(times.empty()) << "no meal period";
}

TEST_F(MealPrepStoreTest, EventsOfAMealTimeInBothModes)
{
    // These three belong to the meal time: one through its location, two through the activity.
    // Each event below misses by one condition only, so a dropped filter would bring in exactly
    // one extra row.
    const qint64 byLocation = Event(lunchAt_, 0, 7, lunch_);
    const qint64 byActivity = Event(cookout_, 0, 7, lunch_);
    const qint64 planned = Event(cookout_, 0, 7, lunch_, {{QStringLiteral("Custom"), QStringLiteral("Late lunch")}});
    Event(lunchAt_, 0, 7, lunch_, {{QStringLiteral("HiddenEvent"), 1}});  // hidden
    Event(canoe_, 0, 7, lunch_);                                          // needs nothing
    Event(cookout_, 0, 8, lunch_);                                        // another day
    Event(cookout_, 0, 7, dinner_);                                       // another meal
    // The mark goes straight into the table, so this test does not depend on MarkPlanned. User 7
    // must come back as PlannedBy.
    ASSERT_TRUE(Data::SQLExecute(
        QStringLiteral("INSERT INTO mealprep (EventID, MealPrepUserID, MealPrepDate, UpdateBy, UpdateDate, Seq) "
                       "VALUES (?, 7, NOW(), 7, NOW(), 0)"),
        {planned}));

    std::vector<MealPrepStore::MealEvent> rows;
    ASSERT_TRUE(MealPrepStore::LoadMealEvents(7, lunch_, true, rows));
    EXPECT_EQ(Ids(rows), (std::vector<qint64>{byLocation, byActivity, planned}));
    EXPECT_EQ(rows[2].PlannedBy, 7);
    EXPECT_EQ(rows[0].PlannedBy, 0);
    for (const auto& row : rows) EXPECT_EQ(row.Text, Events::EventDescription(row.EventId, 1, true, false));
    EXPECT_EQ(rows[2].Text, QStringLiteral("Late lunch Week 2 Sun 7/7 Lunch"));

    // Loads into the same vector again, which must now hold two rows and not five.
    ASSERT_TRUE(MealPrepStore::LoadMealEvents(7, lunch_, false, rows));
    EXPECT_EQ(Ids(rows), (std::vector<qint64>{byLocation, byActivity})) << "the planned one left out";

    // Placeholders: no event, no mark, the mode's text.
    struct Case {
        qint64 day;
        bool all;
        QString text;
    };
    // No event lies on day 9. The mode that lists only unplanned events then says that all meals
    // are planned, since it does not tell a day without events from one with everything planned.
    const Case cases[] = {{9, true, MealPrepStore::kNoSpecialMeals}, {9, false, MealPrepStore::kAllMealsPlanned}};
    for (const Case& c : cases) {
        ASSERT_TRUE(MealPrepStore::LoadMealEvents(c.day, lunch_, c.all, rows));
        ASSERT_EQ(rows.size(), 1u);
        // Event key 0 marks the row as a placeholder. The marks and the info text skip it by this
        // value, so a selection that includes it does no harm.
        EXPECT_EQ(rows[0].EventId, 0);
        EXPECT_EQ(rows[0].PlannedBy, 0);
        EXPECT_EQ(rows[0].Text, c.text);
    }
}

TEST_F(MealPrepStoreTest, InfoTextOfTheChosenEvents)
{
    const qint64 bunk = Bunk(QStringLiteral("Pine"), 1);
    const qint64 one = Event(cookout_, 0, 7, lunch_);
    const qint64 none = Event(lunchAt_, 0, 7, lunch_);
    CamperTicket(one, Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), bunk));
    StaffTicket(one, Staff(QStringLiteral("Sam"), QStringLiteral("Ray")));
    StaffTicket(one, Staff(QStringLiteral("Tia"), QStringLiteral("Ng")));

    // The blocks follow the order of the keys passed in, not the order in which the events were
    // made. Counts of 0 and 2 take the plural and 1 the singular: "2 Staff", "1 Camper".
    const QString text = MealPrepStore::EventInfoText({none, 0, one});
    EXPECT_EQ(text, Events::EventDescription(none, 2, false, false) + QStringLiteral("\n0 Staff\n0 Campers\n\n") +
                        Events::EventDescription(one, 2, false, false) + QStringLiteral("\n2 Staff\n1 Camper\n\n"))
        << "the placeholder (0) left out";
    EXPECT_EQ(MealPrepStore::EventInfoText({0}), QString());

    // A count that fails shows no count at all.
    for (const char* table : {"stkt", "ctkt"}) {
        SCOPED_TRACE(table);
        // Renaming the table makes the count query fail with a real database error. The name must
        // be given back before the next round, which needs the other table's failure alone.
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(QLatin1String(table)));
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
            // Two events are asked for, yet the text is empty as a whole: one failed count
            // discards everything, so no partial or wrong number is shown.
            EXPECT_EQ(MealPrepStore::EventInfoText({none, one}), QString());
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(QLatin1String(table)));
    }
}

TEST_F(MealPrepStoreTest, MarksCoverTheWholeChainAndSkipPlaceholders)
{
    const qint64 first = Event(cookout_, 0, 7, lunch_);
    const qint64 second = Event(cookout_, 0, 7, dinner_);
    Chain(first, second);
    const qint64 alone = Event(lunchAt_, 0, 7, lunch_);

    // Passing the second event marks the first as well, since the chain counts as one. The list
    // returned names the events as they were passed in, not all that were written: two keys, but
    // three rows.
    EXPECT_EQ(MealPrepStore::MarkPlanned({0, second, alone}), (QList<qint64>{second, alone}));
    EXPECT_EQ(Marks(), 3) << "both events of the chain and the lone event; none for the placeholder";
    EXPECT_EQ(MarkOf(first), planner_);

    // Removing works for the whole chain too, from any of its events. Of the three marks the
    // chain's two go and the lone event's stays.
    EXPECT_EQ(MealPrepStore::UnmarkPlanned({first, 0}), (QList<qint64>{first}));
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(MarkOf(alone), planner_);
}

TEST_F(MealPrepStoreTest, AChainIsMarkedAllOrNothing)
{
    const qint64 first = Event(cookout_, 0, 7, lunch_);
    const qint64 second = Event(cookout_, 0, 7, dinner_);
    const qint64 third = Event(cookout_, 0, 8, breakfast_);
    Chain(first, second);
    Chain(second, third);
    const qint64 alone = Event(lunchAt_, 0, 7, lunch_);
    // The last event of the chain cannot be written.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER mealprep_refuse BEFORE INSERT ON mealprep FOR EACH ROW "
                                        "IF NEW.EventID=%1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'; "
                                        "END IF")
                             .arg(third));
    QList<qint64> written;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
        written = MealPrepStore::MarkPlanned({first, alone});
    }
    // Dropped before the checks, since the trigger would otherwise stay in the schema for later
    // tests.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER mealprep_refuse"));
    EXPECT_EQ(written, QList<qint64>{alone}) << "the failed chain is not reported as written; the next goes on";
    EXPECT_EQ(Marks(), 1) << "nothing of the failed chain stays";
    EXPECT_EQ(MarkOf(alone), planner_);
}

TEST_F(MealPrepStoreTest, WithoutTheRightNothingIsWritten)
{
    const qint64 event = Event(cookout_, 0, 7, lunch_);
    const qint64 other = Event(lunchAt_, 0, 7, lunch_);
    Data::MealPrepPriv = false;
    // Only one message is expected although two unchained events are passed, so the right is
    // checked once for the call and not for each event.
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("You cannot mark meals as planned"), 1, kIconStop);
    EXPECT_TRUE(MealPrepStore::MarkPlanned({event, other}).isEmpty()) << "told once";
    EXPECT_EQ(Marks(), 0);
}

TEST_F(MealPrepStoreTest, PrintoutOptionsBindTheMealTime)
{
    // The heading takes its week from these globals. With both at 2 it reads "Week 2" and not a
    // range.
    Data::WeekBegin = Data::WeekEnd = 2;
    const orvo::ReportParams params = MealPrepStore::MealsByTimeParams(7, lunch_);
    EXPECT_EQ(params.Value(QStringLiteral("Heading")).toString(), QStringLiteral("Special Meals Week 2"));
    EXPECT_EQ(params.Value(QStringLiteral("DayOfCamp")).toLongLong(), 7);
    EXPECT_EQ(params.Value(QStringLiteral("PeriodID")).toLongLong(), lunch_);
    EXPECT_TRUE(params.Callback());
    const Reports::BoundStatement statement = Reports::StoredStatement(params);
    // The values are bound in the order of the two question marks, day first and period second.
    // Swapping them would still give a valid statement but the wrong meals.
    EXPECT_EQ(statement.Values, (QVariantList{Data::Id(7), Data::Id(lunch_)}));
    EXPECT_EQ(statement.Sql.count(QLatin1Char('?')), 2);
    EXPECT_FALSE(statement.Sql.contains(QString::number(lunch_))) << "no value in the text";
}

}  // namespace
