// The camper printouts on one small camp: bunk lists, the parents'
// permissions, duplicate names, the two camper lists and the birthdays, each
// to an 80-column text file compared whole; who is listed at the ends of the
// day range; birthdays on the 29th of February and across the new year; a
// failed query; and the number of queries for a longer list.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/Connection.h"
#include "reports/campers/CamperPrintouts.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using namespace EventsFixture;

class CamperPrintoutsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        cabin3 = Bunk(QStringLiteral("Cabin 3"), 3);
        canoe = Act(QStringLiteral("Canoe"), camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Canoeing")}});
        climbing = Act(QStringLiteral("Climbing"), camp.Dept);
        const qint64 c1 = camp.Bunks[0], c2 = camp.Bunks[1];

        // The range is Tuesday 7/2 to Thursday 7/4.
        ann = Person(QStringLiteral("Ann"), QStringLiteral("Avery"), 10,
                     {{QStringLiteral("BunkID"), c1}, {QStringLiteral("UseNickname"), 1},
                      {QStringLiteral("Nickname"), QStringLiteral("Annie")}, Born("2012-07-02"),
                      {QStringLiteral("Diet"), QStringLiteral("Vegetarian")}, {QStringLiteral("SignupComplete"), 1}});
        // Arrives on the range's last day.
        bob = Person(QStringLiteral("Bob"), QStringLiteral("Brook"), 14,
                     {{QStringLiteral("BunkID"), c1}, Born("2013-07-01"), {QStringLiteral("StartDate"), Day(4)}});
        // Left the day before the range.
        cal = Person(QStringLiteral("Cal"), QStringLiteral("Cole"), 10,
                     {{QStringLiteral("BunkID"), c1}, Born("2012-07-03"), {QStringLiteral("EndDate"), Day(1)}});
        // Leaves on the range's first day; the birthday on its last.
        dee = Person(QStringLiteral("Dee"), QStringLiteral("Dale"), 14,
                     {{QStringLiteral("BunkID"), c1}, Born("2012-07-04"), {QStringLiteral("EndDate"), Day(2)},
                      {QStringLiteral("Diet"), QStringLiteral("No nuts")}});
        ina = Person(QStringLiteral("Ina"), QStringLiteral("Ives"), 10,
                     {{QStringLiteral("BunkID"), c1}, Born("2012-07-03"), {QStringLiteral("Active"), 0}});
        sam = Person(QStringLiteral("Sam"), QStringLiteral("Stone"), 1, {{QStringLiteral("BunkID"), c1}, Born("1990-07-04")});
        eve = Person(QStringLiteral("Eve"), QStringLiteral("Earl"), 12, {{QStringLiteral("BunkID"), c2}, Born("2011-07-05")});
        Person(QStringLiteral("Eve"), QStringLiteral("Earl"), 10,
               {{QStringLiteral("BunkID"), c2}, Born("2011-01-01"), {QStringLiteral("Active"), 0}});
        // A camper without a bunk who shares the staff member's name.
        samCamper = Person(QStringLiteral("SAM"), QStringLiteral("STONE"), 14, {Born("2012-07-03")});
        Person(QStringLiteral("Dee"), QStringLiteral("Dale"), 4,
               {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("DD")}, Born("1985-01-15")});
        Person(QStringLiteral("Gus"), QStringLiteral("Gray"), 1, {{QStringLiteral("BunkID"), cabin3}, Born("1991-01-01")});

        for (const qint64 person : {ann, bob, dee, ina, sam, eve, samCamper}) Skill(person, camp.Act);
        Skill(eve, canoe);
    }

    static std::pair<QString, QVariant> Born(const char* date)
    {
        return {QStringLiteral("BirthDate"), QString::fromLatin1(date)};
    }
    static QString Day(qint64 dayOfCamp) { return SQLDate(DateOfDay(dayOfCamp)); }
    static void Skill(qint64 person, qint64 act)
    {
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), person}, {QStringLiteral("ActID"), act}});
    }
    static QString Ids(std::initializer_list<qint64> ids)
    {
        QStringList pieces;
        for (const qint64 id : ids) pieces << QString::number(id);
        return pieces.join(QLatin1Char(','));
    }
    static QVariantMap Days(qint64 first, qint64 last, QVariantMap more = {})
    {
        more.insert(QStringLiteral("DayBegin"), first);
        more.insert(QStringLiteral("DayEnd"), last);
        return more;
    }
    static QVariantMap ListOptions(qint64 first, qint64 last, bool incomplete)
    {
        orvo::ReportParams params;
        Reports::StoreStatement(params, Reports::CamperList(first, last, incomplete));
        return {{orvo::kSQLKey, params.Value(orvo::kSQLKey)},
                {orvo::kSQLValuesKey, params.Value(orvo::kSQLValuesKey)},
                {QStringLiteral("DaysInfo"), Data::DayRangeText(first, last)}};
    }

    // The text as compared: the footer as "<footer>", no blanks at the ends of lines.
    std::string Compared(orvo::ReportCallback routine, const QVariantMap& options)
    {
        QString text = Text(std::move(routine), options);
        text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        text.replace(QRegularExpression(QStringLiteral(" +(?=\n|$)")), QString());
        return text.toStdString();
    }

    qint64 cabin3 = 0, canoe = 0, climbing = 0;
    qint64 ann = 0, bob = 0, cal = 0, dee = 0, ina = 0, sam = 0, eve = 0, samCamper = 0;
};

// A table (or view) of the test database under another name for its lifetime.
class CamperTableAway {
public:
    explicit CamperTableAway(QString table) : table_(std::move(table))
    {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    ~CamperTableAway() { TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_)); }
    CamperTableAway(const CamperTableAway&) = delete;
    CamperTableAway& operator=(const CamperTableAway&) = delete;

private:
    QString table_;
};

const std::string kRule = "\n" + std::string(80, '-') + "\n\n                                   Camp Test\n";

// Cabin 1 and Cabin 2 (Cabin 3 has only staff): arrival on the range's last
// day and departure on its first are listed, the arrival before the range
// is not; the stay is too wide for its column and moves the birth dates
// right on every line, the diets keeping their place.
const std::string kBunkLists = kRule + R"golden(                           Cabin Cabin 1    7/2 - 7/4

1.  Ann Avery (Annie)   6/30/2024 - 8/24/2024 7/2/2012      Vegetarian
2.  Bob Brook           7/4/2024 - 8/24/2024  7/1/2013
3.  Dee Dale            6/30/2024 - 7/2/2024  7/4/2012      No nuts

<footer>)golden" + kRule + R"golden(                           Cabin Cabin 2    7/2 - 7/4

1.  Eve Earl            6/30/2024 - 8/24/2024 7/5/2011

<footer>)golden";

// Bunks in display order whatever the list's order; campers in camp for the
// whole range only.
const std::string kPermissions = kRule + R"golden(                     Camper Qualification: Archery Lessons

Cabin Cabin 1
        Ann Avery

Cabin Cabin 2
        Eve Earl
<footer>)golden" + kRule + R"golden(                         Camper Qualification: Climbing

No campers are qualified
<footer>)golden" + kRule + R"golden(                         Camper Qualification: Canoeing

Cabin Cabin 2
        Eve Earl
<footer>)golden";

// A camper and a staff member of one name, and a name in two letter cases;
// the inactive Eve Earl leaves the active one alone. The staff member's
// kind and bunk is too wide for its column: the dates move right on every
// line, and the kinds move left into the room the names leave so that the
// depart dates still end within the page.
const std::string kDuplicates = kRule + R"golden(                             Duplicate Camper Names

Birth Date      Name                                     Arrive Date Depart Date

7/4/2012        Dee Dale         Camper Cabin 1          6/30/2024   7/2/2024
1/15/1985       Dee Dale (DD)    Department Head         6/30/2024   8/24/2024

7/4/1990        Sam Stone        Cabin Counselor Cabin 1 6/30/2024   8/24/2024
7/3/2012        SAM STONE        Camper                  6/30/2024   8/24/2024

<footer>)golden";

const std::string kAlphabetical = kRule + R"golden(                            Camper List - 7/2 - 7/4

Ann Avery (Annie)   7/2/2012    Cabin 1     6/30/2024 - 8/24/2024
Bob Brook           7/1/2013    Cabin 1     7/4/2024 - 8/24/2024
Dee Dale            7/4/2012    Cabin 1     6/30/2024 - 7/2/2024
Eve Earl            7/5/2011    Cabin 2     6/30/2024 - 8/24/2024
SAM STONE           7/3/2012                6/30/2024 - 8/24/2024

<footer>)golden";

// Without Ann, whose sign-up is complete; the camper without a bunk first.
const std::string kIncomplete = kRule + R"golden(                            Camper List - 7/2 - 7/4

SAM STONE           7/3/2012                6/30/2024 - 8/24/2024
Bob Brook           7/1/2013    Cabin 1     7/4/2024 - 8/24/2024
Dee Dale            7/4/2012    Cabin 1     6/30/2024 - 7/2/2024
Eve Earl            7/5/2011    Cabin 2     6/30/2024 - 8/24/2024

<footer>)golden";

// Staff and campers in one calendar order: the first and last day of the
// range, Dee on a day she is no longer in camp; Bob (the day before) and Eve
// (the day after) are not listed.
const std::string kBirthdays = kRule + R"golden(                               Birthdays in Camp
                                   7/2 - 7/4

                    7/2/2012    Ann Avery (Annie)     Cabin 1
                    7/3/2012    SAM STONE
                    7/4/2012    Dee Dale     Cabin 1
                    7/4/1990    Sam Stone     Cabin 1

<footer>)golden";

TEST_F(CamperPrintoutsTest, EveryPrintoutOnOneCamp)
{
    const qint64 c1 = camp.Bunks[0], c2 = camp.Bunks[1];
    EXPECT_EQ(Compared(Reports::PrintCamperBunkLists, Days(2, 4, {{QStringLiteral("BunkList"), Ids({c1, cabin3, c2})}})),
              kBunkLists);
    EXPECT_EQ(Compared(Reports::PrintCamperQualifications,
                       Days(2, 4, {{QStringLiteral("BunkList"), Ids({c2, c1})},
                                   {QStringLiteral("ActList"), Ids({camp.Act, climbing, canoe})}})),
              kPermissions);
    EXPECT_EQ(Compared(Reports::PrintDuplicateCamperNames, {}), kDuplicates);
    EXPECT_EQ(Compared(Reports::PrintCamperList, ListOptions(2, 4, false)), kAlphabetical);
    EXPECT_EQ(Compared(Reports::PrintCamperList, ListOptions(2, 4, true)), kIncomplete);
    EXPECT_EQ(Compared(Reports::PrintBirthdays, Days(2, 4)), kBirthdays);

    // The report buttons find them by name.
    for (const char* name : {"PrintCamperBunkLists", "PrintCamperQualifications", "PrintDuplicateCamperNames",
                             "PrintCamperList", "PrintBirthdays"})
        EXPECT_TRUE(Reports::FindRoutine(QString::fromLatin1(name))) << name;
}

TEST_F(CamperPrintoutsTest, BunkListsFollowTheListAndTheRange)
{
    const qint64 c1 = camp.Bunks[0], c2 = camp.Bunks[1];
    const auto lists = [this](const QString& bunks, qint64 first = 2, qint64 last = 4) {
        return Compared(Reports::PrintCamperBunkLists, Days(first, last, {{QStringLiteral("BunkList"), bunks}}));
    };
    const std::string cabin2 = lists(Ids({c2}));
    // A repeated bunk twice, a piece that is no number skipped.
    EXPECT_EQ(lists(QStringLiteral("%1,x,%1").arg(c2)), cabin2 + cabin2);
    // Bunks with no one to list: nothing at all.
    EXPECT_EQ(lists(Ids({cabin3, 999})), "");
    EXPECT_EQ(lists(QString()), "");
    // One day, the range's last: its date alone; Bob arrives that day, Dee has left.
    const std::string lastDay = lists(Ids({c1}), 4, 4);
    EXPECT_NE(lastDay.find("Cabin Cabin 1    7/4/2024\n"), std::string::npos) << lastDay;
    EXPECT_NE(lastDay.find("1.  Ann Avery"), std::string::npos);
    EXPECT_NE(lastDay.find("2.  Bob Brook"), std::string::npos);
    EXPECT_EQ(lastDay.find("Dee"), std::string::npos);
}

TEST_F(CamperPrintoutsTest, PermissionsOnOneDayAndForRepeatedActivities)
{
    const qint64 c1 = camp.Bunks[0];
    const auto permissions = [this, c1](const QString& acts, qint64 first, qint64 last) {
        return Compared(Reports::PrintCamperQualifications,
                        Days(first, last, {{QStringLiteral("BunkList"), Ids({c1})}, {QStringLiteral("ActList"), acts}}));
    };
    // On the range's last day alone Bob, who arrives then, is in camp the whole range.
    EXPECT_EQ(permissions(Ids({camp.Act}), 4, 4),
              kRule + "                     Camper Qualification: Archery Lessons\n\nCabin Cabin 1\n"
                      "        Ann Avery\n        Bob Brook\n<footer>");
    // An activity twice gives two identical pages; one that is gone has no description.
    const std::string archery = permissions(Ids({camp.Act}), 2, 4);
    EXPECT_EQ(permissions(Ids({camp.Act, camp.Act}), 2, 4), archery + archery);
    EXPECT_EQ(permissions(Ids({999}), 2, 4),
              kRule + "                             Camper Qualification:\n\nNo campers are qualified\n<footer>");
}

TEST_F(CamperPrintoutsTest, NoDuplicateNamesLeavesTheMessageWithoutAFooter)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, samCamper, {{QStringLiteral("Active"), 0}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, dee, {{QStringLiteral("Lastname"), QStringLiteral("Dane")}}));
    EXPECT_EQ(Compared(Reports::PrintDuplicateCamperNames, {}),
              kRule + "                             Duplicate Camper Names\n\nNo duplicate names found");
}

TEST_F(CamperPrintoutsTest, CamperListsAndBirthdaysPrintNothingWithoutPeople)
{
    // After the season: no one in camp.
    EXPECT_EQ(Compared(Reports::PrintCamperList, ListOptions(100, 101, false)), "");
    EXPECT_EQ(Compared(Reports::PrintBirthdays, Days(100, 101)), "");
    // In camp, but no birthday in the range: the heading, two empty lines, the footer.
    EXPECT_EQ(Compared(Reports::PrintBirthdays, Days(10, 11)),
              kRule + "                               Birthdays in Camp\n"
                      "                                  7/10 - 7/11\n\n\n<footer>");
}

TEST_F(CamperPrintoutsTest, BirthdaysAtTheRangeEndsOnLeapDaysAndOverTheNewYear)
{
    UseOpenDate(QDate(2024, 1, 1), 800);
    const qint64 kim = Person(QStringLiteral("Kim"), QStringLiteral("Kent"), 14,
                              {{QStringLiteral("StartDate"), QStringLiteral("2020-01-01")},
                               {QStringLiteral("EndDate"), QStringLiteral("2030-12-31")}});
    struct Case {
        const char* Born;
        QDate First, Last;
        bool Listed;
    };
    const Case cases[] = {
        // The 29th of February counts as the 28th, in leap years too.
        {"2012-02-29", QDate(2024, 2, 28), QDate(2024, 3, 1), true},
        {"2012-02-29", QDate(2024, 2, 29), QDate(2024, 3, 2), false},
        {"2012-02-29", QDate(2025, 2, 27), QDate(2025, 2, 28), true},
        {"2012-02-29", QDate(2025, 3, 1), QDate(2025, 3, 5), false},
        // Both ends included.
        {"2010-03-01", QDate(2025, 2, 26), QDate(2025, 3, 1), true},
        {"2010-03-01", QDate(2025, 3, 1), QDate(2025, 3, 3), true},
        {"2010-03-01", QDate(2025, 3, 2), QDate(2025, 3, 4), false},
        {"2010-03-01", QDate(2025, 2, 25), QDate(2025, 2, 28), false},
        // Over the new year only the birthdays of the first day's year.
        {"2012-12-31", QDate(2024, 12, 30), QDate(2025, 1, 3), true},
        {"2012-01-02", QDate(2024, 12, 30), QDate(2025, 1, 3), false},
    };
    const QDate open(2024, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Born) + " in " + c.First.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, kim, {{QStringLiteral("BirthDate"), QString::fromLatin1(c.Born)}}));
        const std::string text = Compared(Reports::PrintBirthdays, Days(open.daysTo(c.First), open.daysTo(c.Last)));
        const QDate born = QDate::fromString(QString::fromLatin1(c.Born), Qt::ISODate);
        // The real birth date is printed.
        const std::string line = std::string(20, ' ') + QStringLiteral("%1/%2/%3").arg(born.month()).arg(born.day())
                                                            .arg(born.year()).leftJustified(12).toStdString() +
                                 "Kim Kent\n";
        EXPECT_EQ(text.find(line) != std::string::npos, c.Listed) << text;
    }
}

TEST_F(CamperPrintoutsTest, AFailedQueryKeepsNothing)
{
    const qint64 c1 = camp.Bunks[0];
    const struct {
        const char* Name;
        orvo::ReportCallback Routine;
        QVariantMap Options;
    } cases[] = {
        {"bunk lists", Reports::PrintCamperBunkLists, Days(2, 4, {{QStringLiteral("BunkList"), Ids({c1, c1})}})},
        {"permissions", Reports::PrintCamperQualifications,
         Days(2, 4, {{QStringLiteral("BunkList"), Ids({c1})}, {QStringLiteral("ActList"), Ids({camp.Act, canoe})}})},
        {"duplicate names", Reports::PrintDuplicateCamperNames, {}},
        {"camper list", Reports::PrintCamperList, ListOptions(2, 4, false)},
        {"birthdays", Reports::PrintBirthdays, Days(2, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<bool> returned;
        orvo::ReportParams params;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = c.Routine(g, p, issues);
            return *returned;
        });
        for (auto it = c.Options.begin(); it != c.Options.end(); ++it) params.Insert(it.key(), it.value());
        QFile::remove(output->FileName);
        bool ran = true;
        {
            CamperTableAway away(QStringLiteral("staff"));
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            ran = orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                  orvo::kTextFile);
        }
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(output->FileExists());
    }
}

TEST_F(CamperPrintoutsTest, ALongerListTakesNoMoreQueries)
{
    const qint64 c1 = camp.Bunks[0], c2 = camp.Bunks[1];
    const auto trips = [this](orvo::ReportCallback routine, const QVariantMap& options) {
        quint64 used = 0;
        const auto counted = [&used, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            const quint64 before = Data::DB->RoundTrips();
            const bool done = routine(g, p, issues);
            used = Data::DB->RoundTrips() - before;
            return done;
        };
        Text(counted, options);
        return used;
    };
    const auto bunks = [](const QString& list) { return Days(0, 20, {{QStringLiteral("BunkList"), list}}); };
    const quint64 oneBunk = trips(Reports::PrintCamperBunkLists, bunks(Ids({c1})));
    EXPECT_LE(oneBunk, 2u);  // one statement, prepared and run
    EXPECT_EQ(trips(Reports::PrintCamperBunkLists, bunks(Ids({c1, c2, cabin3, c2, c1, 999}))), oneBunk);

    const auto acts = [c1, c2](const QString& list) {
        return Days(0, 0, {{QStringLiteral("BunkList"), Ids({c1, c2})}, {QStringLiteral("ActList"), list}});
    };
    const quint64 oneAct = trips(Reports::PrintCamperQualifications, acts(Ids({camp.Act})));
    EXPECT_LE(oneAct, 4u);  // the campers and the descriptions
    EXPECT_EQ(trips(Reports::PrintCamperQualifications, acts(Ids({camp.Act, canoe, climbing, canoe, 999}))), oneAct);
}

}  // namespace
