// The picker's list query: which people each state of the filters lists, in
// which order, with every value bound; and what a refused or failed query leaves.

#include "people/staffselect_fixture.h"

#include <functional>

using namespace PickerFixture;

namespace {

// The staff pick as it opens: the seven staff types, "Active", "Last, First".
const QStringList kActiveStaff{"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus", "Hill, Hal"};

// One row of the parameter table. Set works on a picker that has already listed the opening
// filters, and Expected is compared row by row, so the order and a second row for a nickname count
// too.
struct FilterCase {
    const char* Name;
    std::function<void(frmStaffSelect&)> Set;
    QStringList Expected;
};

// A key that the popup does not hold gives index -1, which selects nothing instead of failing. A
// case with a wrong key therefore shows up only through its expected rows.
void Popup(QComboBox* popup, qint64 key) { popup->setCurrentIndex(popup->findData(key)); }

void OnlyTypes(frmStaffSelect& p, std::initializer_list<QCheckBox*> boxes)
{
    // Frozen, the picker ignores the single box changes. Without this, each box that changes would
    // read the list again; here the one UpdateList at the end does it.
    p.Freeze = true;
    for (QCheckBox* box : {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther, p.chCIT,
                           p.chCA, p.chCamper})
        box->setChecked(false);
    for (QCheckBox* box : boxes) box->setChecked(true);
    p.Freeze = false;
    p.UpdateList();
}

void AllTypes(frmStaffSelect& p)
{
    // Needed by cases that expect campers, trainees or aides, since the opening filters tick only
    // the seven staff boxes.
    OnlyTypes(p, {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther, p.chCIT, p.chCA,
                  p.chCamper});
}

const FilterCase kCases[] = {
    {"StaffPickDefaults", [](frmStaffSelect&) {}, kActiveStaff},

    // Department: any of the three slots.
    {"DepartmentInFirstOrThirdSlot", [](frmStaffSelect& p) { Popup(p.cbxDept, kDeptWater); },
     {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
    {"DepartmentInSecondSlot", [](frmStaffSelect& p) { Popup(p.cbxDept, kDeptArts); }, {"Adler, Bo"}},
    {"DepartmentSwitchedOffByHand",
     [](frmStaffSelect& p) {
         // Choosing a department is enough to switch its filter on, as the two cases above show.
         // Unticking the box must then drop the condition although Water is still chosen in the
         // popup.
         Popup(p.cbxDept, kDeptWater);
         p.chByDept->setChecked(false);
     },
     kActiveStaff},

    // Skill with a minimum level; a level that is no number drops only this filter.
    {"SkillLevelThreeOrMore",
     [](frmStaffSelect& p) {
         // Sailing levels are Adams 3, Baker 4 and Adler 2, so a minimum of 3 keeps Adams and
         // Baker. Cole's level 5 is for pottery.
         p.txtSkillLevel->setText(QStringLiteral("3"));
         Popup(p.cbxSkill, kActSail);
     },
     {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},
    {"SkillLevelFourOrMore",
     [](frmStaffSelect& p) {
         // The reverse order of the case above: the skill comes first, while the level is still
         // empty, so the later change of the level text has to read the list by itself. With a
         // minimum of 4, Adams at 3 drops out.
         Popup(p.cbxSkill, kActSail);
         p.txtSkillLevel->setText(QStringLiteral("4"));
     },
     {"Al (Baker, Alan)", "Baker, Alan"}},
    {"SkillWithoutLevelIsIgnored", [](frmStaffSelect& p) { Popup(p.cbxSkill, kActSail); }, kActiveStaff},
    {"SkillWithTextLevelIsIgnoredButOtherFiltersStay",
     [](frmStaffSelect& p) {
         Popup(p.cbxDept, kDeptArts);
         // Adler has sailing at level 2. Were this text taken as 3, the list would be empty, so
         // Adler's row shows that the skill condition is gone while the department condition still
         // holds.
         p.txtSkillLevel->setText(QStringLiteral("3'"));
         Popup(p.cbxSkill, kActSail);
     },
     {"Adler, Bo"}},

    // Unit and bunk exclude each other.
    {"Unit", [](frmStaffSelect& p) { Popup(p.cbxUnit, kUnitPines); }, {"Adams, Ann", "Hill, Hal"}},
    {"BunkAfterUnitReplacesTheUnit",
     [](frmStaffSelect& p) {
         // Adams sleeps in B1 but belongs to Pines. If the Oaks condition were still there, no
         // active person would match, as Dunn, who has both Oaks and B1, is inactive.
         Popup(p.cbxUnit, kUnitOaks);
         Popup(p.cbxBunk, kBunkB1);
     },
     {"Adams, Ann"}},

    {"TimeOffPlan", [](frmStaffSelect& p) { Popup(p.cbxTimeOffPlan, kPlanA); }, {"Adams, Ann", "Adler, Bo"}},
    {"DayOffMonday", [](frmStaffSelect& p) { Popup(p.cbxDayOff, 2); }, {"Adams, Ann", "Adler, Bo"}},
    {"NightOffWednesday", [](frmStaffSelect& p) { Popup(p.cbxNitOff, 4); },
     {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},

    // Dates as dates; an empty field stands for today.
    {"ArrivalDate",
     [](frmStaffSelect& p) {
         // The date is written before the box is ticked, because the tick reads the list with
         // whatever the field holds then. Adams alone started ten days ago; people who started
         // later are not listed, so the match is on the exact day.
         p.txtArrival->setText(DateText(QDateTime(Today().addDays(-10), QTime(0, 0))));
         p.chByArrival->setChecked(true);
     },
     {"Adams, Ann"}},
    {"DepartureDate",
     [](frmStaffSelect& p) {
         p.txtDeparture->setText(DateText(QDateTime(Today().addDays(30), QTime(0, 0))));
         p.chByDeparture->setChecked(true);
     },
     {"Adler, Bo"}},
    {"EmptyArrivalIsToday",
     [](frmStaffSelect& p) {
         // Ives, the one person who starts today, is an aide, a type the opening filters leave
         // out. Without all types the list would be empty.
         AllTypes(p);
         p.txtArrival->clear();
         p.chByArrival->setChecked(true);
     },
     {"Ives, Ida"}},

    {"SlackIdRequired",
     [](frmStaffSelect& p) {
         // A plain member that sends no signal, so the list has to be read by an explicit call.
         p.RequiresSlackID = true;
         p.UpdateList();
     },
     {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan"}},

    // Active status.
    {"ActiveAndInCamp", [](frmStaffSelect& p) { p.cbxActive->setCurrentIndex(1); },
     {"Adams, Ann", "Al (Baker, Alan)", "Baker, Alan", "Gray, Gus", "Hill, Hal"}},
    {"AllStatesAllTypes",
     [](frmStaffSelect& p) {
         AllTypes(p);
         p.cbxActive->setCurrentIndex(2);
     },
     {"Adams, Ann", "Adler, Bo", "Al (Baker, Alan)", "Baker, Alan", "Cole, Cara", "Dunn, Dee", "Evans, Eve",
      "Frost, Finn", "Gray, Gus", "Hill, Hal", "Ives, Ida"}},
    {"Inactive",
     [](frmStaffSelect& p) {
         // Dunn is a trainee and Frost a camper, so with the opening types only Evans would appear
         // among the inactive people.
         AllTypes(p);
         p.cbxActive->setCurrentIndex(3);
     },
     {"Dunn, Dee", "Evans, Eve", "Frost, Finn"}},
    {"InactiveOneYear",
     [](frmStaffSelect& p) {
         // Index 4 sets the limit one year back. Evans's whole stay lies within the last six
         // months, so Evans drops out; Dunn's ended almost three years ago and passes this limit
         // and the two-year one, but not the five-year one.
         AllTypes(p);
         p.cbxActive->setCurrentIndex(4);
     },
     {"Dunn, Dee", "Frost, Finn"}},
    {"InactiveTwoYears",
     [](frmStaffSelect& p) {
         AllTypes(p);
         p.cbxActive->setCurrentIndex(5);
     },
     {"Dunn, Dee", "Frost, Finn"}},
    {"InactiveFiveYears",
     [](frmStaffSelect& p) {
         AllTypes(p);
         p.cbxActive->setCurrentIndex(6);
     },
     {"Frost, Finn"}},
    {"InactiveWithSlackOnly",
     [](frmStaffSelect& p) {
         AllTypes(p);
         // Set before the status changes, since that change reads the list. Of the three inactive
         // people Evans has no Slack id and is dropped.
         p.RequiresSlackID = true;
         p.cbxActive->setCurrentIndex(3);
     },
     {"Dunn, Dee", "Frost, Finn"}},

    // Person types.
    {"OnlyCampers", [](frmStaffSelect& p) { OnlyTypes(p, {p.chCamper}); }, {"Cole, Cara"}},
    {"TraineesAndAides", [](frmStaffSelect& p) { OnlyTypes(p, {p.chCIT, p.chCA}); }, {"Ives, Ida"}},
    {"SecondCALOnly", [](frmStaffSelect& p) { OnlyTypes(p, {p.chCAL2}); }, {"Hill, Hal"}},

    // Medication only with the medical right.
    {"MedicationWithTheRight",
     [](frmStaffSelect& p) {
         // The right has to be there before the tick, because the tick builds the query and
         // assigning this flag reads nothing again.
         Data::MedicalPriv = true;
         p.chHasMeds->setChecked(true);
     },
     {"Al (Baker, Alan)", "Baker, Alan"}},
    {"MedicationWithoutTheRight", [](frmStaffSelect& p) { p.chHasMeds->setChecked(true); }, kActiveStaff},

    // Orders: a nickname in use lists twice by name and once by unit; no unit, no row.
    {"FirstLast", [](frmStaffSelect& p) { p.cbxSortBy->setCurrentIndex(1); },
     {"Al (Alan Baker)", "Alan Baker", "Ann Adams", "Bo Adler", "Gus Gray", "Hal Hill"}},
    {"UnitOrder", [](frmStaffSelect& p) { p.cbxSortBy->setCurrentIndex(2); },
     {"Baker, Alan Oaks ", "Hill, Hal Pines ", "Adams, Ann Pines B1"}},
    {"UnitOrderEveryone",
     [](frmStaffSelect& p) {
         // Oaks has display order 1 and Pines 2, so Oaks comes first, and within a unit the person
         // without a bunk precedes B1 and B2. Dunn stands under Oaks although B1 belongs to Pines:
         // the row shows the person's own unit. A row without a bunk keeps the blank after the
         // unit name.
         AllTypes(p);
         p.cbxActive->setCurrentIndex(2);
         p.cbxSortBy->setCurrentIndex(2);
     },
     {"Baker, Alan Oaks ", "Dunn, Dee Oaks B1", "Hill, Hal Pines ", "Adams, Ann Pines B1", "Cole, Cara Pines B2"}},
    {"UnitOrderWithDepartment",
     [](frmStaffSelect& p) {
         p.cbxSortBy->setCurrentIndex(2);
         Popup(p.cbxDept, kDeptWater);
     },
     {"Baker, Alan Oaks ", "Adams, Ann Pines B1"}},
    {"UnitFilterInUnitOrder",
     [](frmStaffSelect& p) {
         p.cbxSortBy->setCurrentIndex(2);
         Popup(p.cbxUnit, kUnitOaks);
     },
     {"Baker, Alan Oaks "}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FilterCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FilterCase& filterCase, std::ostream* out) { *out << filterCase.Name; }

class PickerFilterTest : public PickerTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PickerFilterTest, ListsExactlyThePeopleOfTheFilters)
{
    frmStaffSelect& p = ListedPicker();
    GetParam().Set(p);
    EXPECT_EQ(Listed(p), GetParam().Expected);
    // Every row of a person carries the person's key.
    for (int row = 0; row < p.RowCount(); ++row) {
        const QString text = p.RowText(row);
        // The last name occurs in every row format, such as "Al (Baker, Alan)", "Alan Baker" and
        // "Baker, Alan Oaks ", so both rows of a nickname are checked for the same key.
        if (text.contains(QLatin1String("Baker"))) {
            EXPECT_EQ(p.RowStaffID(row), kBaker) << text.toStdString();
        }
        if (text.contains(QLatin1String("Adams"))) {
            EXPECT_EQ(p.RowStaffID(row), kAdams) << text.toStdString();
        }
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Filters, PickerFilterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.Name; });

using PickerQueryTest = PickerTest;

TEST_F(PickerQueryTest, EveryFilterValueIsBoundWithItsType)
{
    frmStaffSelect& p = ListedPicker();
    Data::MedicalPriv = true;
    // All filters are set while frozen, so that no half-set state is queried, and the boxes are
    // ticked explicitly below.
    p.Freeze = true;
    Popup(p.cbxDept, kDeptWater);
    Popup(p.cbxUnit, kUnitPines);
    Popup(p.cbxSkill, kActSail);
    p.txtSkillLevel->setText(QStringLiteral("3"));
    Popup(p.cbxTimeOffPlan, kPlanA);
    Popup(p.cbxDayOff, 2);
    Popup(p.cbxNitOff, 4);
    p.txtArrival->setText(QStringLiteral("7/4/2024"));
    p.txtDeparture->setText(QStringLiteral("8/20/2024"));
    Tick({p.chByDept, p.chByUnit, p.chBySkill, p.chByTimeOff, p.chByDayOff, p.chByNitOff, p.chHasMeds, p.chByArrival,
          p.chByDeparture},
         true);
    p.cbxActive->setCurrentIndex(4);
    p.cbxSortBy->setCurrentIndex(2);
    p.Freeze = false;

    // Builds the statement and its values without sending them, so both can be inspected before
    // UpdateList runs the same filters.
    const frmStaffSelect::ListQuery query = p.BuildListQuery();
    ASSERT_TRUE(query.Valid);
    EXPECT_TRUE(query.SQL.contains(QLatin1String(" FROM staffnamesunit LEFT JOIN bunk ON staffnamesunit.BunkID")));
    EXPECT_TRUE(query.SQL.endsWith(QLatin1String("ORDER BY UnitDisplayOrder, BunkDisplayOrder, DisplayName")));
    // One value for each placeholder. Together with the two checks below, this shows that the
    // dates travel as values and not as text inside the statement.
    EXPECT_EQ(query.SQL.count(QLatin1Char('?')), query.Params.size());
    EXPECT_FALSE(query.SQL.contains(QLatin1String("2024")));
    EXPECT_FALSE(query.SQL.contains(QLatin1Char('\'')));

    // The order must follow the placeholders. The department appears three times, once for each
    // slot, and the last value is the limit for index 4, one year before today. Person types and
    // the medication filter add no value.
    const QVariantList expected{kDeptWater, kDeptWater, kDeptWater, kUnitPines, kActSail, qint64(3), kPlanA,
                                qint64(2), qint64(4), QDate(2024, 7, 4), QDate(2024, 8, 20),
                                QDateTime::currentDateTime().addYears(-1).date()};
    ASSERT_EQ(query.Params.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // QVariant can treat numbers of different types as equal, an int 3 and a qint64 3 for
        // example, so the type is compared separately from the value.
        EXPECT_EQ(query.Params[i].typeId(), expected[i].typeId()) << "value " << i;
        EXPECT_EQ(query.Params[i], expected[i]) << "value " << i;
    }

    // The same statement runs on the server.
    p.UpdateList();
    // Nobody meets all the filters at once. Since a failed query keeps the old rows, the empty
    // list also shows that the server accepted the statement.
    EXPECT_EQ(Listed(p), QStringList());
}

TEST_F(PickerQueryTest, ALevelThatIsNoNumberAddsNoSkillCondition)
{
    frmStaffSelect& p = ListedPicker();
    // The whole text has to be a number: "1)" starts with a digit and is still refused. With the
    // skill condition gone, the remaining opening filters bind no value at all.
    for (const char* level : {"", "x", "1)", "'"}) {
        p.Freeze = true;
        Popup(p.cbxSkill, kActSail);
        p.chBySkill->setChecked(true);
        p.txtSkillLevel->setText(QString::fromLatin1(level));
        p.Freeze = false;
        const frmStaffSelect::ListQuery query = p.BuildListQuery();
        EXPECT_FALSE(query.SQL.contains(QLatin1String("skill"))) << level;
        EXPECT_TRUE(query.Params.isEmpty()) << level;
    }
}

TEST_F(PickerQueryTest, AnUnreadableDateIsToldAndKeepsRowsAndSelection)
{
    frmStaffSelect& p = ListedPicker();
    SelectTexts(p, {"Adler, Bo"});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Invalid date format for Arrival Date"), 1, kIconStop);
    p.txtArrival->setText(QStringLiteral("7/4/2024' OR '1'='1"));
    // The text does no harm while the box is unticked; this tick makes the picker read the date.
    // It stops there with one message, before the rows and the selection are touched.
    p.chByArrival->setChecked(true);
    EXPECT_EQ(Listed(p), kActiveStaff);
    EXPECT_EQ(Selected(p), QStringList{"Adler, Bo"});
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("7/4/2024' OR '1'='1"));
}

TEST_F(PickerQueryTest, AFailedQueryKeepsTheRows)
{
    frmStaffSelect& p = ListedPicker();
    SelectTexts(p, {"Gray, Gus"});
    // The "First Last" order reads this table, so with the table away the next change of the order
    // fails on the server.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staffnames2first TO staffnames2first_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        p.cbxSortBy->setCurrentIndex(1);
    }
    // Put back before the checks. The popup now stands on "First Last", but the rows must still be
    // those of the last query that worked, in "Last, First" form.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE staffnames2first_away TO staffnames2first"));
    EXPECT_EQ(Listed(p), kActiveStaff);
    EXPECT_EQ(Selected(p), QStringList{"Gray, Gus"});
}

TEST_F(PickerQueryTest, NoPersonTypeEmptiesTheListWithoutAQuery)
{
    frmStaffSelect& p = ListedPicker();
    ASSERT_FALSE(Listed(p).isEmpty());
    // With no type ticked nobody can match, so the picker clears the rows itself and sends nothing
    // to the server.
    EXPECT_EQ(RoundTripsOf([&] { p.cmdNone->click(); }), 0u);
    EXPECT_EQ(p.RowCount(), 0);
    for (QCheckBox* box : {p.chBunk, p.chCAL1, p.chCAL2, p.chUnitLdr, p.chDeptHd, p.chDeptSp, p.chOther, p.chCIT,
                           p.chCA, p.chCamper})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
}

TEST_F(PickerQueryTest, WhileFrozenNothingChanges)
{
    frmStaffSelect& p = ListedPicker();
    SelectTexts(p, {"Adams, Ann", "Adler, Bo"});
    p.txtInput->setFocus();
    p.Freeze = true;
    p.txtInput->setText(QStringLiteral("ad"));
    // Neither the signal of a box nor a direct call gets past Freeze. The typed text must survive
    // as well, so the call has to return before it resets anything.
    const quint64 trips = RoundTripsOf([&] {
        p.chCamper->setChecked(true);
        p.UpdateList();
    });
    EXPECT_EQ(trips, 0u);
    EXPECT_EQ(Listed(p), kActiveStaff);
    EXPECT_EQ(Selected(p), (QStringList{"Adams, Ann", "Adler, Bo"}));
    EXPECT_EQ(p.txtInput->text(), QStringLiteral("ad"));
}

TEST_F(PickerQueryTest, ARequeryLeavesNoRowSelectedAndOKDisabled)
{
    frmStaffSelect& p = ListedPicker();
    SelectTexts(p, {"Hill, Hal"});
    ASSERT_TRUE(p.cmdOK->isEnabled());
    // Hill is still listed after this tick, yet no longer selected: a new read does not carry the
    // selection over. Cole's row below proves that the list really was read again.
    p.chCamper->setChecked(true);
    EXPECT_TRUE(Selected(p).isEmpty());
    EXPECT_FALSE(p.cmdOK->isEnabled());
    EXPECT_TRUE(Listed(p).contains(QStringLiteral("Cole, Cara")));
}

TEST_F(PickerQueryTest, GroupButtonsQueryOnce)
{
    frmStaffSelect& p = ListedPicker();
    // The first run of each statement prepares it; count the runs after that.
    p.cmdCampers->click();
    p.cmdStaff->click();
    // The button changes many boxes, but they must lead to one query together, not one for each
    // box.
    EXPECT_EQ(RoundTripsOf([&] { p.cmdCampers->click(); }), 1u);
    EXPECT_EQ(Listed(p), (QStringList{"Cole, Cara", "Ives, Ida"}));
    EXPECT_EQ(RoundTripsOf([&] { p.cmdStaff->click(); }), 1u);
    EXPECT_EQ(Listed(p), kActiveStaff);
    EXPECT_EQ(RoundTripsOf([&] { p.cmdAll->click(); }), 1u);
    // Seven active people, with Baker listed twice for the nickname in use.
    EXPECT_EQ(p.RowCount(), 8);
}

}  // namespace
