// The special meals of a meal time as a text file: the heading, one block per
// event (description with the date, campers, staff, each staff member at the
// 10 % stop, an empty line), the footer; and a meal time without events.

#include "reports/reports_fixture.h"

#include "camplife/MealPrepStore.h"
#include "reports/events/MealTimeList.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace EventsFixture;

// The special meals of one period on a chosen day are printed to a text file, and the whole text
// is compared. SetUp turns the second period into the meal time and marks the camp's activity as
// one with special meals; the base SetUp has to run first, as it makes the camp these rows belong
// to. Print takes its parameters from MealPrepStore and puts fixed words in place of the footer,
// so the expected texts can be written out in full.
class SpecialMealsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        meal = camp.Periods[1];
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Period, meal, {{QStringLiteral("PeriodType"), 2}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("SpecialMeals"), 1}}));
        const qint64 field = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), field}}));
        // These two weeks appear in the heading as "Weeks 1 - 2".
        Data::WeekBegin = 1;
        Data::WeekEnd = 2;
    }
    QString Print(qint64 day)
    {
        QString text = RunToFile(*output, MealPrepStore::MealsByTimeParams(day, meal), orvo::kTextFile);
        // An empty search text matches at every position, so without the check the fixed words
        // would be spread through the whole report.
        if (!orvo::ReportFooter.isEmpty()) text.replace(orvo::ReportFooter, QStringLiteral("Printed now"));
        return text;
    }
    static QString Heading()
    {
        const QString heading = QStringLiteral("Special Meals Weeks 1 - 2");
        // The heading has 25 characters, and (80 - 25) / 2 rounds down to 27 blanks before it.
        return QString((80 - heading.size()) / 2, QLatin1Char(' ')) + heading;
    }
    qint64 meal = 0;
};

TEST_F(SpecialMealsTest, EachEventWithItsCountsAndStaff)
{
    const qint64 staffed = Event(camp.ActLoc, camp.EType, 2, meal);
    const qint64 empty = Event(camp.ActLoc, camp.EType, 2, meal, {{QStringLiteral("Custom"), QStringLiteral("Picnic")}});
    // This hidden event and the next one, in another period, must leave no trace in the text.
    Event(camp.ActLoc, camp.EType, 2, meal, {{QStringLiteral("HiddenEvent"), 1}});
    Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    // Hana is added first but with a 2, and Zed, whose ticket gives no number, is printed before
    // her.
    StaffTicket(staffed, Staff(QStringLiteral("Hana"), QStringLiteral("Ito"), {{QStringLiteral("BunkID"), camp.Bunks[0]}}),
                2);
    StaffTicket(staffed, Staff(QStringLiteral("Zed"), QStringLiteral("Adams")));
    CamperTicket(staffed, Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), camp.Bunks[1]));
    // A ticket whose person is gone leaves one more empty line.
    StaffTicket(empty, 99999);

    const QString e = End();
    // 10 % of the 80 columns.
    const QString stop(8, QLatin1Char(' '));
    // Each block closes with a line holding only the stop. The second block has two of them: the
    // first belongs to the ticket without a person, which still counts as "1 Staff".
    EXPECT_EQ(Print(2), Heading() + e + e +                                                          //
                            Events::EventDescription(staffed, 2, true, false) + e +                  //
                            QStringLiteral("1 Campers") + e + QStringLiteral("2 Staff") + e +        //
                            stop + QStringLiteral("Zed Adams") + e +                                 //
                            stop + QStringLiteral("Hana Ito (Cabin 1) (2)") + e + stop + e +         //
                            Events::EventDescription(empty, 2, true, false) + e +                    //
                            QStringLiteral("0 Campers") + e + QStringLiteral("1 Staff") + e +        //
                            stop + e + stop + e +                                                    //
                            e + e + QStringLiteral("Printed now"));
    EXPECT_TRUE(Events::EventDescription(empty, 2, true, false).startsWith(QStringLiteral("Picnic")));
}

// With no blocks between them, the two line ends after the heading meet the two before the footer,
// which makes four.
TEST_F(SpecialMealsTest, AMealTimeWithoutEventsPrintsHeadingAndFooter)
{
    const QString e = End();
    EXPECT_EQ(Print(3), Heading() + e + e + e + e + QStringLiteral("Printed now"));
}

TEST_F(SpecialMealsTest, AFailedQueryKeepsNoOutput)
{
    orvo::ReportParams params = MealPrepStore::MealsByTimeParams(2, meal);
    // The replaced query reads a table that does not exist but keeps two placeholders, for the day
    // and the period.
    params.Insert(orvo::kSQLKey, QStringLiteral("SELECT EventID FROM nowhere WHERE DayOfCamp=? AND PeriodID=?"));
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error"), 1, kIconStop);
    EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile), QString());
}

}  // namespace
