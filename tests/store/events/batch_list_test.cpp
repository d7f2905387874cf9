// The batch event editor's list: the condition of the filters, the row texts,
// the list query, the change plans and the form check.

#include "events/BatchActions.h"
#include "events/BatchEvents.h"

#include "model/events_fixture.h"
#include "model/people_fixture.h"
#include "support/DatabaseFixture.h"

namespace {

using namespace BatchEvents;
using namespace EventsFixture;

// A choice as list index and entry tag. In a filter, index 0 is "(Any)" and -1 means no entry is
// chosen; neither of them filters.
Choice Pick(int index, qint64 tag = -1) { return {index, tag}; }

TEST(BatchFilter, EachFilterAndSeveralGiveTheirConditionsInAFixedOrder)
{
    // The filters are filled by position: activity-location, event type, week, day, period, bunks,
    // staff, campers. Those left out keep their default, which filters nothing. In the last three,
    // index 1 asks for events that have some and 2 for events that have none.
    struct Case {
        const char* name;
        Filter filter;
        QString sql;
        QVariantList params;
    } cases[] = {
        {"nothing chosen", {}, "", {}},
        {"(Any) and no entry chosen", {Pick(0), Pick(-1), Pick(-1), Pick(0), Pick(-1), Pick(0), Pick(-1), Pick(0)}, "", {}},
        {"activity-location by tag", {Pick(3, 41)}, "event.ActLocID=?", {41}},
        {"regular event is type 0", {Pick(0), Pick(1, 0)}, "event.ETypeID=?", {0}},
        {"week and day by index", {Pick(0), Pick(0), Pick(1, -1), Pick(3, -1)}, "event.Week=? AND event.Day=?", {1, 3}},
        {"period by tag", {Pick(0), Pick(0), Pick(0), Pick(0), Pick(2, 7)}, "event.PeriodID=?", {7}},
        {"has bunks",
         {Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(1)},
         "event.EventID IN (SELECT btkt.EventID FROM btkt)",
         {}},
        {"no staff",
         {Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(2)},
         "event.EventID NOT IN (SELECT stkt.EventID FROM stkt)",
         {}},
        {"has campers counts visible tickets",
         {Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(0), Pick(1)},
         "event.EventID IN (SELECT ctkt.EventID FROM ctkt WHERE Hidden=0)",
         {}},
        {"several",
         {Pick(2, 5), Pick(3, 9), Pick(0), Pick(0), Pick(1, 4), Pick(0), Pick(1), Pick(2)},
         "event.ActLocID=? AND event.ETypeID=? AND event.PeriodID=? AND event.EventID IN (SELECT stkt.EventID FROM "
         "stkt) AND event.EventID NOT IN (SELECT ctkt.EventID FROM ctkt WHERE Hidden=0)",
         {5, 9, 4}},
    };
    for (const Case& c : cases) {
        const Condition condition = FilterCondition(c.filter);
        EXPECT_EQ(condition.Sql, c.sql) << c.name;
        QVariantList params;
        // Both sides are turned into qint64 so that only the numbers are compared, not the type
        // each QVariant was made with.
        for (const QVariant& value : condition.Params) params << value.toLongLong();
        QVariantList expected;
        for (const QVariant& value : c.params) expected << value.toLongLong();
        EXPECT_EQ(params, expected) << c.name;
        // Empty() has to agree with the SQL text, so that a caller can tell from it that no filter
        // is set.
        EXPECT_EQ(condition.Empty(), c.sql.isEmpty()) << c.name;
    }
}

TEST(BatchFilter, RowTexts)
{
    // Two blanks stand before the week and two before the bunks. Day 1 is Sunday, so day 3 reads
    // Tue.
    EXPECT_EQ(RowText("", "Archery", "Range", "Regular", 2, 3, "P1", "Cabin 1,Cabin 2"),
              "Archery Range Regular  2 Tue P1  Cabin 1,Cabin 2");
    // A description of its own replaces activity, location and type, in brackets. The two blanks
    // before the bunks stay even when there are none.
    EXPECT_EQ(RowText("Cookout", "Archery", "Range", "Regular", 1, 1, "P1", ""), "[Cookout]  1 Sun P1  ");
    // No event type row: the location is followed by one blank, three stand before the week.
    EXPECT_EQ(RowText("", "Archery", "Range", "", 1, 2, "P1", ""), "Archery Range   1 Mon P1  ");
    // Day 9 has no name, and its empty text leaves two blanks between the week and the period.
    EXPECT_EQ(RowText("", "A", "L", "T", 1, 9, "P1", ""), "A L T  1  P1  ");
}

TEST(BatchFilter, StatusAndEditableListRule)
{
    EXPECT_EQ(StatusText(0, 0), "0 Events, 0 Selected");
    EXPECT_EQ(StatusText(1, 1), "1 Event, 1 Selected");
    const QStringList days{"(Any)", "Sun", "Mon", "Tue"};
    // The text decides, not the index passed with it: letter case is ignored, but the whole entry
    // must match. "Monday" therefore gives -1 although index 2 is Mon, and "TUE" gives 3 in spite
    // of index 2.
    EXPECT_EQ(EffectiveIndex(days, 2, "mon"), 2);
    EXPECT_EQ(EffectiveIndex(days, 2, "Monday"), -1);
    EXPECT_EQ(EffectiveIndex(days, 2, "TUE"), 3);
    EXPECT_EQ(EffectiveIndex(days, -1, ""), -1);
}

// The example of event 812: week 2, a period with PeriodID 3 and "Hidden".
TEST(BatchChangePlan, WrittenValuesAndJournalTextOfEachChoice)
{
    struct Case {
        const char* name;
        ChangeChoices choices;
        // Compared as a list, so the order of the columns counts as well as their values.
        std::vector<std::pair<QString, qint64>> columns;
        QString text;
    };
    // Starts from default choices, which change nothing, and lets each case set only the ones it
    // is about.
    auto choices = [](auto&& set) {
        ChangeChoices c;
        set(c);
        return c;
    };
    const Case cases[] = {
        {"no change", {}, {}, "Updated Event D"},
        {"week, period and hidden",
         choices([](ChangeChoices& c) {
             c.Week = Pick(2);
             c.WeekText = "2";
             // The column takes the tag, which is the period's key, while the journal shows the
             // text of the entry.
             c.Period = Pick(3, 3);
             c.PeriodText = "Third";
             c.Hidden = Pick(1, 1);
         }),
         {{"Week", 2}, {"PeriodID", 3}, {"HiddenEvent", 1}},
         "Updated Event D; Week: 2; PeriodID: Third; Hidden Event: Yes"},
        {"regular event",
         choices([](ChangeChoices& c) {
             // Tag 0 is a real value here, the regular event, and must be written; it does not
             // mean "no choice".
             c.EType = Pick(1, 0);
             c.ETypeText = "[Regular Event]";
         }),
         {{"ETypeID", 0}},
         "Updated Event D; Event Type: [Regular Event]"},
        {"activity-location takes its activity",
         choices([](ChangeChoices& c) {
             // One choice writes two columns. ActLocID comes from the tag, ActID from the second
             // argument of PlanChange, which is 99 in the loop below.
             c.ActLoc = Pick(4, 17);
             c.ActLocText = "Archery Range";
             c.Day = Pick(3);
             c.DayText = "Tue";
         }),
         {{"ActID", 99}, {"ActLocID", 17}, {"Day", 3}},
         "Updated Event D; Activity/Location: Archery Range; Day: Tue"},
        {"not hidden, publish, boys",
         choices([](ChangeChoices& c) {
             // For these lists the tag is written and differs from the index: entry 2 of Hidden
             // stands for 0, entry 2 of Gender for 1.
             c.Hidden = Pick(2, 0);
             c.Signup = Pick(2, 0);
             c.Gender = Pick(2, 1);
         }),
         {{"HiddenEvent", 0}, {"SecretSignup", 0}, {"GenderCamper", 1}},
         "Updated Event D; Hidden Event: No; Secret Signup: No; Camper Gender: Boys"},
        {"secret, mixed, girls",
         choices([](ChangeChoices& c) {
             c.Signup = Pick(1, 1);
             c.Gender = Pick(1, 0);
         }),
         {{"SecretSignup", 1}, {"GenderCamper", 0}},
         "Updated Event D; Secret Signup: Yes; Camper Gender: Mixed"},
        {"continuation writes no column",
         choices([](ChangeChoices& c) { c.Continue = Pick(1, 1); }),
         {},
         "Updated Event D"},
    };
    for (const Case& c : cases) {
        // Every case gets 99 as activity, and it may turn up in the columns only where an
        // activity-location was chosen.
        const ChangePlan plan = PlanChange(c.choices, 99);
        EXPECT_EQ(plan.Columns, c.columns) << c.name;
        EXPECT_EQ(ChangeJournalText("D", plan), c.text) << c.name;
    }
    // Continue is kept beside the columns. 0 is a choice made and -1 means none was, so the two
    // must not be confused.
    EXPECT_EQ(PlanChange(choices([](ChangeChoices& c) { c.Continue = Pick(2, 0); }), 0).Continue, 0);
    EXPECT_EQ(PlanChange({}, 0).Continue, -1);
    // Set by the day alone; the week need not be chosen too.
    EXPECT_TRUE(PlanChange(choices([](ChangeChoices& c) { c.Day = Pick(1); }), 0).WeekOrDay);
}

TEST(BatchChangePlan, FormCheckNamesTheListsWithoutAChosenEntry)
{
    ChangeChoices c;
    // Untouched choices count as "no change" and are not reported; only an index of -1 is.
    EXPECT_EQ(MissingChoicesMessage(c), "");
    c.Week = Pick(-1);
    c.Day = Pick(-1);
    EXPECT_EQ(MissingChoicesMessage(c), "Change or Copy, Select from the list: Week, Day");
    c = {};
    // Gender is set before Continue, yet the message names Continues first: it follows a fixed
    // order of its own.
    c.ActLoc = c.Gender = c.Continue = Pick(-1);
    EXPECT_EQ(MissingChoicesMessage(c), "Change or Copy, Select from the list: Activity and Location, Continues, Gender");
}

class BatchList : public DatabaseTest {};

TEST_F(BatchList, ListsTheEventsThatPassTheFiltersInTheirOrder)
{
    const Camp camp = MakeCamp();
    const qint64 act2 = Act(QStringLiteral("Canoe"), camp.Dept);
    const qint64 lake = ActLoc(act2, QStringLiteral("Lake"));
    const qint64 camper = Camper(QStringLiteral("Ann"), QStringLiteral("Smith"), camp.Bunks[0]);
    // Created in another order than the one expected below, so a list in order of creation would
    // fail.
    const qint64 late = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    const qint64 early = Event(camp.ActLoc, camp.EType, 1, camp.Periods[2]);
    const qint64 canoe = Event(lake, 0, 1, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    const qint64 hiddenCamper = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    // The second bunk gets its ticket first, while the row text expected below names Cabin 1
    // before Cabin 2.
    BunkTicket(early, camp.Bunks[1]);
    BunkTicket(early, camp.Bunks[0]);
    CamperTicket(canoe, camper);
    // A hidden ticket. The campers filter does not count it, so this event is listed among those
    // without campers.
    CamperTicket(hiddenCamper, camper, true);

    auto ids = [](const Filter& filter) {
        QList<qint64> list;
        const auto rows = ListEvents(filter);
        for (const Row& row : *rows) list << row.EventID;
        return list;
    };
    Filter week1;
    week1.Week = Pick(1);
    // The canoe event comes last despite its low day and first period, so the day does not lead
    // the order. The three Archery events follow each other by day.
    EXPECT_EQ(ids(week1), (QList<qint64>{early, late, hiddenCamper, canoe}));
    Filter campers;
    campers.Campers = Pick(1);
    EXPECT_EQ(ids(campers), QList<qint64>{canoe});
    campers.Campers = Pick(2);
    EXPECT_EQ(ids(campers), (QList<qint64>{early, late, hiddenCamper}));
    Filter regular;
    regular.EType = Pick(1, 0);
    EXPECT_EQ(ids(regular), QList<qint64>{canoe});

    Filter bunks;
    bunks.Bunks = Pick(1);
    const auto rows = ListEvents(bunks);
    // Stops the test here if the list is empty, before front() is called on it.
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().Text, "Archery Range Regular  1 Mon 3  Cabin 1,Cabin 2");

    // The bunks of every row are what the stored function gives, recurring instances included.
    for (int recurring : {0, 1}) {
        // Run with the activity's ShowRecurring off and on, as the row text has to agree with the
        // stored function under both settings.
        TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("ShowRecurring"), recurring}});
        const auto all = ListEvents(week1);
        for (const Row& row : *all) {
            Data::RowSet bunkList = PeopleFixture::Select(QStringLiteral("SELECT GetBunkList(?)"), {row.EventID});
            // Only the end of the row is compared, two blanks and then the bunks. For an event
            // without bunks the row must end in the blanks.
            EXPECT_TRUE(row.Text.endsWith("  " + bunkList.Column(0).StringValue())) << row.Text.toStdString() << " / " << bunkList.Column(0).StringValue().toStdString() << " rec " << recurring;
        }
    }

    const quint64 trips = PeopleFixture::RoundTrips();
    // A filter with nothing chosen gives an empty list rather than all events.
    EXPECT_TRUE(ListEvents({})->empty());
    EXPECT_EQ(PeopleFixture::RoundTrips(), trips) << "no filter, no query";
}

TEST_F(BatchList, ChoiceListEntries)
{
    const Camp camp = MakeCamp();
    // The weeks offered follow this setting alone: 3 gives three entries, 0 gives none.
    Data::MaxWeek = 3;
    const auto eTypes = ETypeEntries();
    ASSERT_TRUE(eTypes);
    ASSERT_EQ(eTypes->size(), 3u);
    EXPECT_EQ(eTypes->front().Text, "[Regular Event]");
    // The regular event is offered under tag 0, the value that the filter and the change plan take
    // for ETypeID.
    EXPECT_EQ(eTypes->front().Tag, 0);
    const auto periods = PeriodEntries();
    ASSERT_EQ(periods->size(), 3u);
    EXPECT_EQ(periods->at(0).Tag, camp.Periods[0]);
    const auto actLocs = ActLocEntries();
    ASSERT_EQ(actLocs->size(), 1u);
    EXPECT_EQ(actLocs->front().Text, "Archery Range");
    EXPECT_EQ(WeekEntries().size(), 3u);
    Data::MaxWeek = 0;
    EXPECT_TRUE(WeekEntries().empty());
    // The list starts with Sunday and holds no "(Any)", so position 6 is the seventh day.
    EXPECT_EQ(DayEntries().at(6).Text, "Sat");
    // The camp's own word for bunks goes into the caption and the entries, so neither may be a
    // fixed text.
    Data::BunkWordPlural = QStringLiteral("Cabins");
    EXPECT_EQ(BunksFilterCaption(), "Has Cabins:");
    // "Has" comes before "No", which matches filter index 1 and 2 once "(Any)" stands at 0.
    EXPECT_EQ(BunksFilterEntries(), (QStringList{"Has Cabins", "No Cabins"}));
}

}  // namespace
