// The person picker's list on the database alone: which people each filter
// lists in which order, every value bound, a refused date, no person type,
// the medical right, the nickname rows and a failed query.

#include "model/PeoplePicker.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <functional>

namespace {

using namespace EventsFixture;

// Type 14 is left out here, so Cole, the one person of that type, shows up only in the cases that
// put 14 into the filter themselves.
const QList<int> kStaffTypes{1, 2, 7, 3, 4, 5, 6};

// Four people are laid out so that each filter separates them. The expected lists in the tests
// name everyone a filter lets through, so another person, skill or medication row added here
// changes several of them at once.
class PeoplePickerTest : public DatabaseTest {
public:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();
        water = Dept(QStringLiteral("Water"));
        sail = Act(QStringLiteral("Sailing"));
        const qint64 pines = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Pines")}});
        b1 = Bunk(QStringLiteral("B1"), 1, {{QStringLiteral("UnitID"), pines}});
        const QDate today = QDate::currentDate();
        // Water stands only in the third department slot, so the department case passes only when
        // the query looks beyond the first one. The start date ten days back is the one the
        // arrival case asks for.
        adams = Person(QStringLiteral("Ann"), QStringLiteral("Adams"), 1,
                       {{QStringLiteral("Dept3ID"), water}, {QStringLiteral("UnitID"), pines}, {QStringLiteral("BunkID"), b1},
                        {QStringLiteral("StartDate"), SQLDate(today.addDays(-10))}, {QStringLiteral("DayOff"), 2}});
        // The nickname in use gives Baker two rows, one led by the nickname and one under the
        // plain name. Baker has no unit and therefore drops out of the order by unit.
        baker = Person(QStringLiteral("Alan"), QStringLiteral("Baker"), 3,
                       {{QStringLiteral("Nickname"), QStringLiteral("Al")}, {QStringLiteral("UseNickname"), 1},
                        {QStringLiteral("SlackID"), QStringLiteral("U1")}});
        // Cole shares unit and bunk with Adams. The bunk case still expects Adams alone, which
        // shows that the person types narrow the list together with the other filters.
        cole = Person(QStringLiteral("Cara"), QStringLiteral("Cole"), 14,
                      {{QStringLiteral("UnitID"), pines}, {QStringLiteral("BunkID"), b1}});
        // Inactive and with a start three years back, Dunn is missing from the default list and
        // appears only under Active 5 and Active 2.
        dunn = Person(QStringLiteral("Dee"), QStringLiteral("Dunn"), 4,
                      {{QStringLiteral("Active"), 0}, {QStringLiteral("StartDate"), SQLDate(today.addYears(-3))}});
        // The levels 4 and 2 lie on either side of the 3 that the skill case asks for.
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), baker}, {QStringLiteral("ActID"), sail}, {QStringLiteral("Level"), 4}});
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), adams}, {QStringLiteral("ActID"), sail}, {QStringLiteral("Level"), 2}});
        Make(ItemType::Medication, {{QStringLiteral("StaffID"), baker}});
    }

    // Returns the display names in row order, so one comparison checks both who is listed and in
    // which order. The checks are EXPECT because the ASSERT macros cannot be used in a function
    // that returns a value.
    static QStringList Listed(const People::PickerFilter& filter)
    {
        const People::PickerQuery query = People::BuildPickerQuery(filter);
        EXPECT_TRUE(query.Valid);
        QList<People::PickerRow> rows;
        EXPECT_TRUE(People::PickerRows(query, rows));
        QStringList names;
        for (const People::PickerRow& row : rows) names << row.DisplayName;
        return names;
    }
    // Apart from the types, the filter keeps its own defaults. The first case changes nothing and
    // so pins down what those defaults list.
    static People::PickerFilter Staff()
    {
        People::PickerFilter filter;
        filter.StaffTypes = kStaffTypes;
        return filter;
    }

    // The keys are public because the case functions read them through a reference to this class,
    // which a test class derived from it could not do with protected members.
    qint64 water = 0, sail = 0, b1 = 0, adams = 0, baker = 0, cole = 0, dunn = 0;
};

TEST_F(PeoplePickerTest, EachFilterListsItsPeopleInItsOrder)
{
    struct Case {
        const char* Name;
        // Gets the fixture as a parameter because the keys differ from run to run and are known
        // only after SetUp.
        std::function<void(People::PickerFilter&, const PeoplePickerTest&)> Set;
        QStringList Expected;
    };
    using F = People::PickerFilter;
    using T = PeoplePickerTest;
    // Goes through DateText so that the filter receives the date as text in the program's own
    // format, with the same ten days that SetUp gave Adams.
    const QString arrival = DateText(QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0)));
    const Case cases[] = {
        {"active staff", [](F&, const T&) {}, {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
        {"department in any slot", [](F& f, const T& t) { f.DeptID = t.water; }, {"Adams, Ann"}},
        {"bunk", [](F& f, const T& t) { f.BunkID = t.b1; }, {"Adams, Ann"}},
        {"skill level 3 or more",
         [](F& f, const T& t) {
             f.SkillActID = t.sail;
             // The blanks around the number must not matter: it reads as 3, Baker with level 4
             // stays and Adams with level 2 goes.
             f.SkillLevel = QStringLiteral(" 3 ");
         },
         {"Al (Baker, Alan)", "Baker, Alan"}},
        {"skill level that is no number",
         [](F& f, const T& t) {
             f.SkillActID = t.sail;
             // Text that is no number drops the level condition instead of failing, so Adams with
             // level 2 is listed again. Both active people have a skill in Sailing, so the case
             // says nothing about the activity condition.
             f.SkillLevel = QStringLiteral("3'");
         },
         {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
        {"day off", [](F& f, const T&) { f.DayOff = 2; }, {"Adams, Ann"}},
        {"arrival date", [&arrival](F& f, const T&) { f.ByArrival = true; f.ArrivalText = arrival; }, {"Adams, Ann"}},
        {"medication without the right", [](F& f, const T&) { f.HasMedication = true; },
         {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
        {"Slack id", [](F& f, const T&) { f.RequiresSlackID = true; }, {"Al (Baker, Alan)", "Baker, Alan"}},
        {"campers", [](F& f, const T&) { f.StaffTypes = {14}; }, {"Cole, Cara"}},
        {"inactive two years", [](F& f, const T&) { f.Active = 5; }, {"Dunn, Dee"}},
        {"all states, first name first", [](F& f, const T&) { f.Active = 2; f.Order = 1; },
         {"Al (Alan Baker)", "Alan Baker", "Ann Adams", "Dee Dunn"}},
        {"by unit: once each, with a unit only", [](F& f, const T&) { f.Order = 2; f.StaffTypes << 14; },
         {"Adams, Ann Pines B1", "Cole, Cara Pines B1"}},
        {"an order out of range reads as the first", [](F& f, const T&) { f.Order = 7; },
         {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
    };
    for (const Case& c : cases) {
        // A new filter for each case keeps the settings of one from leaking into the next.
        People::PickerFilter filter = Staff();
        c.Set(filter, *this);
        EXPECT_EQ(Listed(filter), c.Expected) << c.Name;
    }

    // Set only after the table has run, because its medication case needs the right to be absent.
    // There the same filter was ignored and listed all three rows; now it leaves only Baker's two.
    Data::MedicalPriv = true;
    People::PickerFilter filter = Staff();
    filter.HasMedication = true;
    EXPECT_EQ(Listed(filter), (QStringList{"Al (Baker, Alan)", "Baker, Alan"})) << "medication with the right";
}

TEST_F(PeoplePickerTest, RowsCarryTheKeyAndTheNicknameMark)
{
    QList<People::PickerRow> rows;
    ASSERT_TRUE(People::PickerRows(People::BuildPickerQuery(Staff()), rows));
    // Must stop the test on a mismatch, since the lines below index up to the third row.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].StaffID, adams);
    EXPECT_FALSE(rows[0].NicknameUsed);
    // Both of Baker's rows carry the same key, so a caller can tell them apart only by the
    // nickname mark, not by StaffID.
    EXPECT_EQ(rows[1].StaffID, baker);
    EXPECT_TRUE(rows[1].NicknameUsed);
    EXPECT_EQ(rows[2].StaffID, baker);
    EXPECT_FALSE(rows[2].NicknameUsed);
}

TEST_F(PeoplePickerTest, EveryValueIsBoundAndTheTextHoldsNone)
{
    People::PickerFilter filter = Staff();
    filter.DeptID = water;
    filter.SkillActID = sail;
    // Comes back below as the number 2.5, not as text: the level is converted before it is bound.
    filter.SkillLevel = QStringLiteral("2.5");
    filter.ByDeparture = true;
    filter.DepartureText = QStringLiteral("8/20/2024");
    filter.Active = 1;
    const People::PickerQuery query = People::BuildPickerQuery(filter);
    ASSERT_TRUE(query.Valid);
    // Placeholders and values are matched by position, so their counts must agree. Counting
    // characters works only while the SQL text holds no question mark of its own.
    EXPECT_EQ(query.SQL.count(QLatin1Char('?')), query.Params.size());
    EXPECT_FALSE(query.SQL.contains(QLatin1String("2024")) || query.SQL.contains(QLatin1String("2.5")));
    // The values stand in the order of their placeholders: the department three times, once for
    // each slot, then the activity, the level, the departure date and today's date twice. Moving a
    // condition in the query means moving its value here.
    const QVariantList expected{water, water, water, sail, 2.5, QDate(2024, 8, 20), QDate::currentDate(),
                                QDate::currentDate()};
    ASSERT_EQ(query.Params.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The type is compared on its own because QVariant converts between number types when it
        // compares, so an integer 2 would equal a double 2.0.
        EXPECT_EQ(query.Params[i].typeId(), expected[i].typeId()) << "value " << i;
        EXPECT_EQ(query.Params[i], expected[i]) << "value " << i;
    }
}

TEST_F(PeoplePickerTest, ARefusedDateIsToldAndNoTypeIsNoQuery)
{
    for (const bool arrival : {true, false}) {
        // The text starts with a good date, 7/4/2024. It must be refused as a whole, not read up
        // to the point where it stops being a date.
        People::PickerFilter filter = Staff();
        (arrival ? filter.ByArrival : filter.ByDeparture) = true;
        (arrival ? filter.ArrivalText : filter.DepartureText) = QStringLiteral("7/4/2024' OR '1'='1");
        ScopedPrompter prompter;
        prompter->Expect(arrival ? QStringLiteral("Invalid date format for Arrival Date")
                                 : QStringLiteral("Invalid date format for Departure Date"),
                         1, kIconStop);
        const People::PickerQuery query = People::BuildPickerQuery(filter);
        EXPECT_FALSE(query.Valid);
        // Valid is false in both kinds of failure; NoTypes is what tells an empty choice of types
        // from a date already reported to the user.
        EXPECT_FALSE(query.NoTypes);
    }

    People::PickerFilter none = Staff();
    none.StaffTypes.clear();
    const People::PickerQuery query = People::BuildPickerQuery(none);
    EXPECT_FALSE(query.Valid);
    EXPECT_TRUE(query.NoTypes);
}

TEST_F(PeoplePickerTest, AFailedQueryLeavesTheRows)
{
    // A row from an earlier read is already in the list, so the test can see that a failure
    // neither clears nor changes it.
    QList<People::PickerRow> rows{{1, false, QStringLiteral("old")}};
    // With the table renamed the statement itself is still well built, but the server cannot run
    // it.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staffnames2 TO staffnames2_away"));
    // Starts as true so that only the result of the call can make the check below pass.
    bool read = true;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        read = People::PickerRows(People::BuildPickerQuery(Staff()), rows);
    }
    // The name is put back before anything is checked, so a failing ASSERT cannot leave the table
    // missing for the tests that follow.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staffnames2_away TO staffnames2"));
    EXPECT_FALSE(read);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].DisplayName, QStringLiteral("old"));
}

}  // namespace
