// The skills reports on a small camp: who holds a skill in an activity (own
// and borrowed skills, marks, part-timers, late arrivals, a department
// filter, what confidentiality hides) and every skill at or above a level,
// on text and CSV files; a failed query ends the report without its footer.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "reports/staff/SkillsReports.h"

#include <QFile>

#include <optional>

namespace {

using namespace EventsFixture;

// Sets up one camp in which each person shows different traits of the skills page, so that one
// expected text covers them together. Skill adds the entries, Skills builds the options for
// PrintSkills, and Run prints either report to a file. The failure test opens and closes the
// output itself, to see what the routine returns and what is left in the file.
class SkillsReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Data::CITWord = QStringLiteral("CIT");
        // With this right, bunk and type are printed whatever the StaffConfidential parameter
        // says. The confidentiality test changes it case by case, and setting it here gives each
        // test the same start.
        Data::StaffPriv = true;
        // The description appears in the heading of a filtered page. The entries use the
        // department's name, as in Sports100%.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Dept, camp.Dept, {{QStringLiteral("Description"), QStringLiteral("Sports and Games")}}));
        arts = Dept(QStringLiteral("Arts"));
        water = Dept(QStringLiteral("Water"));
        swim = Act(QStringLiteral("Swim"), water);
        // AltSkillActID lets Sailing borrow from Swim: a skill in Swim is listed on Sailing's page
        // as well, with the word Swim in a column of its own.
        sailing = Act(QStringLiteral("Sailing"), water,
                      {{QStringLiteral("Description"), QStringLiteral("Small boats")}, {QStringLiteral("AltSkillActID"), swim}});
        // The unit's name is printed behind the person's type, as in Cabin Counselor Elm.
        const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Elm")}});

        // A veteran counselor of a unit, whole season.
        const qint64 dana = Person(QStringLiteral("Dana"), QStringLiteral("Lee"), 1,
                                   {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unit},
                                    {QStringLiteral("Veteran"), 1}, {QStringLiteral("Dept1ID"), camp.Dept},
                                    {QStringLiteral("Dept1Target"), 100}});
        // A former trainee by nickname, only in a second department, a week late.
        const qint64 eli = Person(QStringLiteral("Eli"), QStringLiteral("Moss"), 6,
                                 {{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Bear")},
                                  {QStringLiteral("XCIT"), 1}, {QStringLiteral("Dept2ID"), arts},
                                  {QStringLiteral("Dept2Target"), 100},
                                  {QStringLiteral("StartDate"), SQLDate(kOpenDate().addDays(7))}});
        // A trainee in a bunk, half in each of two departments.
        const qint64 fay = Person(QStringLiteral("Fay"), QStringLiteral("Ortiz"), 12,
                                  {{QStringLiteral("BunkID"), camp.Bunks[1]}, {QStringLiteral("Dept1ID"), water},
                                   {QStringLiteral("Dept1Target"), 50}, {QStringLiteral("Dept2ID"), camp.Dept},
                                   {QStringLiteral("Dept2Target"), 50}});
        // A department head with Sports in the third slot only and the date
        // columns at their defaults.
        const qint64 hal = Person(QStringLiteral("Hal"), QStringLiteral("Ames"), 4,
                                  {{QStringLiteral("Dept3ID"), camp.Dept}, {QStringLiteral("Dept3Target"), 20},
                                   {QStringLiteral("StartDate"), QStringLiteral("2000-01-01")},
                                   {QStringLiteral("EndDate"), QStringLiteral("2000-01-01")}});
        const qint64 gus = Staff(QStringLiteral("Gus"), QStringLiteral("Park"));
        // The skills page leaves the camper out in spite of level 5, the highest of all, while the
        // list by level puts the same entry first.
        const qint64 cam = Person(QStringLiteral("Cam"), QStringLiteral("Child"), 14, {{QStringLiteral("BunkID"), camp.Bunks[0]}});
        // Level 4 would be high enough for both reports, so only the Active flag can keep Ian off
        // them.
        const qint64 ian = Staff(QStringLiteral("Ian"), QStringLiteral("Gone"), {{QStringLiteral("Active"), 0}});

        // The interest becomes a mark behind the level: 1 gives 3/+, 0 gives 3/0, -1 gives 2/-,
        // and a value with no mark, such as Fay's 5, leaves the slash bare, as in 1/.
        Skill(dana, camp.Act, 3, 1);
        Skill(eli, camp.Act, 3, 0);
        Skill(fay, camp.Act, 1, 5);
        Skill(hal, camp.Act, 2, -1);
        // Level 0 keeps Gus off Archery's page: a permission does not count as holding the skill.
        Skill(gus, camp.Act, 0, 0, 1);  // a permission only
        Skill(cam, camp.Act, 5, 1);
        Skill(ian, camp.Act, 4, 1);
        Skill(fay, swim, 2, -1);        // shows under Sailing too, borrowed
        Skill(dana, sailing, 2, 1);
    }
    // Adds one person's entry for one activity. The permission is separate from the level and
    // stays 0 unless given.
    static void Skill(qint64 person, qint64 act, qint64 level, qint64 interest, qint64 permission = 0)
    {
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), person}, {QStringLiteral("ActID"), act},
                               {QStringLiteral("Level"), level}, {QStringLiteral("Interest"), interest},
                               {QStringLiteral("Permission"), permission}});
    }
    // A department of -1 sets no filter: with it the pages show people of Sports, Arts and Water
    // together. The list is text with commas between the ids, so a single id has to be turned into
    // text as well.
    QVariantMap Skills(const QString& list, qint64 dept = -1) const
    {
        return {{QStringLiteral("SkillList"), list}, {QStringLiteral("DeptID"), dept}};
    }
    // The routine's output on a text or CSV file, the footer's time left out.
    QString Run(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        // The options are passed on under their own keys, which lets one Run serve both reports
        // although they read different ones.
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        QString text = RunToFile(*output, params, kind);
        // The replacement covers every occurrence, as it must: PrintSkills ends each activity with
        // a footer of its own.
        return text.replace(orvo::ReportFooter, QStringLiteral("Printed"));
    }
    // Gives a std::string, as the comparisons use, so that GoogleTest prints a mismatch as
    // readable text.
    static std::string Lines(const QStringList& lines) { return lines.join(End()).toStdString(); }

    // swim and sailing are ids of activities, since a skill belongs to an activity and not to a
    // place where it is held.
    qint64 arts = 0, water = 0, swim = 0, sailing = 0;
};

TEST_F(SkillsReportsTest, SkillsPagesOnTextAndCSV)
{
    // A row of 80 hyphens, the width of the text page, stands at a page break. It is expected
    // before the first activity too, not only between the two.
    const QString page = orvo::BuildString(QStringLiteral("-"), 80);
    // The x is no activity id. It has to be passed over without a page or an error, while the ids
    // on both sides of it are printed in the order of the list.
    const QVariantMap options = Skills(QStringLiteral("%1,x,%2").arg(camp.Act).arg(sailing));
    // No Archery entry is a borrowed skill: on the text file the column of
    // the activity lent from takes no room there, on the CSV file it keeps
    // its field, empty, as on Sailing's page. Fay's departments would pass
    // the 80 characters at their column: the columns before them move left,
    // the name's too, as far as their widest texts leave room, on every line
    // alike.
    EXPECT_EQ(Run(Reports::PrintSkills, options, orvo::kTextFile).toStdString(),
              Lines({QString(), page, QString(), QString(), page, QString(),
                     QStringLiteral("                                   Camp Test"),
                     QStringLiteral("                        Skill Archery (Archery Lessons)"),
                     QString(),
                     QStringLiteral("3/+       Dana Lee        Vet   Cabin 1 Cabin Counselor Elm Sports100%"),
                     QStringLiteral("3/0       Eli Moss (Bear) x-CIT         Other                / Arts100%"),
                     QStringLiteral("           (7/7/2024-8/24/2024)"),
                     QStringLiteral("2/-       Hal Ames                      Department Head      / Sports20%"),
                     QStringLiteral("           (1/1/2000-1/1/2000)"),
                     QStringLiteral("1/        Fay Ortiz             Cabin 2 CIT Cabin 2         Water50% / Sports50%"),
                     QString(),
                     QStringLiteral("Printed"),
                     page, QString(), QString(), page, QString(),
                     QStringLiteral("                                   Camp Test"),
                     QStringLiteral("                          Skill Sailing (Small boats)"),
                     QString(),
                     QStringLiteral("2/+         Dana Lee        Vet Cabin 1 Cabin Counselor Elm Sports100%"),
                     QStringLiteral("2/-  Swim   Fay Ortiz           Cabin 2 CIT Cabin 2         Water50% / Sports50%"),
                     QString(),
                     QStringLiteral("Printed")}));
    // On the CSV file the dates of Eli and Hal are an eighth field of the same record, where the
    // text gives them a line of their own; the other records end at the seventh. A person without
    // a first department keeps the slash in front, as in / Arts100%, and Hal, with the third slot
    // alone, still gets just one slash.
    EXPECT_EQ(Run(Reports::PrintSkills, options, orvo::kCSVFile).toStdString(),
              Lines({QString(), QString(), QStringLiteral("\"Camp Test\""),
                     QStringLiteral("\"Skill Archery (Archery Lessons)\""),
                     QStringLiteral("\"3/+\",,\"Dana Lee\",Vet,\"Cabin 1\",\"Cabin Counselor Elm\",\"Sports100%\""),
                     QStringLiteral("\"3/0\",,\"Eli Moss (Bear)\",\"x-CIT\",,Other,\" / Arts100%\",\" (7/7/2024-8/24/2024)\""),
                     QStringLiteral("\"2/-\",,\"Hal Ames\",,,\"Department Head\",\" / Sports20%\",\" (1/1/2000-1/1/2000)\""),
                     QStringLiteral("\"1/\",,\"Fay Ortiz\",,\"Cabin 2\",\"CIT Cabin 2\",\"Water50% / Sports50%\""),
                     QString(), QStringLiteral("\"Printed\""), QString(), QStringLiteral("\"Camp Test\""),
                     QStringLiteral("\"Skill Sailing (Small boats)\""),
                     QStringLiteral("\"2/+\",,\"Dana Lee\",Vet,\"Cabin 1\",\"Cabin Counselor Elm\",\"Sports100%\""),
                     QStringLiteral("\"2/-\",Swim,\"Fay Ortiz\",,\"Cabin 2\",\"CIT Cabin 2\",\"Water50% / Sports50%\""),
                     QString(), QStringLiteral("\"Printed\"")}));
}

TEST_F(SkillsReportsTest, DepartmentFilterAndEmptyPage)
{
    // Sports in the first slot (Dana), the second (Fay) or the third (Hal); Eli has none of it.
    const QString sports = Run(Reports::PrintSkills, Skills(QString::number(camp.Act), camp.Dept), orvo::kTextFile);
    // The line ends on both sides make this a match of the whole line, with the description in
    // place of the name Sports. Arts, which is given no description here, appears under its name.
    EXPECT_TRUE(sports.contains(End() + QStringLiteral("                         In Deparment Sports and Games") + End()))
        << sports.toStdString();
    for (const char* name : {"Dana Lee", "Fay Ortiz", "Hal Ames"}) EXPECT_TRUE(sports.contains(QLatin1String(name))) << name;
    // Eli holds Archery at level 3, so it is the filter and not the level that keeps him out.
    EXPECT_FALSE(sports.contains(QStringLiteral("Eli Moss")));

    // Nobody of Arts holds a Sailing skill: the heading, then the footer a line below.
    EXPECT_TRUE(Run(Reports::PrintSkills, Skills(QString::number(sailing), arts), orvo::kTextFile)
                    .endsWith(QStringLiteral("In Deparment Arts") + End() + End() + End() + QStringLiteral("Printed")));
}

TEST_F(SkillsReportsTest, ConfidentialColumnsFollowTheParameterAndTheRight)
{
    struct Case {
        // No value means that the parameter has no row in the database, which is a different case
        // from a stored 0.
        std::optional<QString> param;
        bool priv;
        bool shown;
    };
    // The columns are hidden in one case alone: the parameter is 1 and the right is missing. A 0
    // or no parameter shows them to everybody, and the right shows them under each setting.
    const Case cases[] = {
        {QStringLiteral("1"), false, false}, {QStringLiteral("1"), true, true},  {QStringLiteral("0"), false, true},
        {QStringLiteral("0"), true, true},   {std::nullopt, false, true},         {std::nullopt, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.value_or(QStringLiteral("(missing)")).toStdString() + (c.priv ? " with right" : " without"));
        // Removes what the case before stored. Without this the cases with no parameter would run
        // with the last value set, 0, and test the wrong thing.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='StaffConfidential'")));
        if (c.param) {
            EXPECT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), *c.param));
        }
        Data::StaffPriv = c.priv;
        // The CSV form is used because it shows whether a column is gone or merely empty, which
        // the padding of the text form would blur.
        const QString csv = Run(Reports::PrintSkills, Skills(QString::number(camp.Act)), orvo::kCSVFile);
        // Hidden, the bunk and type have no fields; the borrowed skill's
        // field stands empty, though no entry of Archery's page has one.
        const QString dana = c.shown
            ? QStringLiteral("\"3/+\",,\"Dana Lee\",Vet,\"Cabin 1\",\"Cabin Counselor Elm\",\"Sports100%\"")
            : QStringLiteral("\"3/+\",,\"Dana Lee\",Vet,\"Sports100%\"");
        // Just bunk and type disappear: Eli's record goes from eight fields to six, and the former
        // trainee mark, the departments and the dates stay.
        const QString eli = c.shown
            ? QStringLiteral("\"3/0\",,\"Eli Moss (Bear)\",\"x-CIT\",,Other,\" / Arts100%\",\" (7/7/2024-8/24/2024)\"")
            : QStringLiteral("\"3/0\",,\"Eli Moss (Bear)\",\"x-CIT\",\" / Arts100%\",\" (7/7/2024-8/24/2024)\"");
        // With a line end on each side the whole record has to match, so a field left over at
        // either end would fail the check.
        EXPECT_TRUE(csv.contains(End() + dana + End())) << csv.toStdString();
        EXPECT_TRUE(csv.contains(End() + eli + End())) << csv.toStdString();
    }
}

TEST_F(SkillsReportsTest, RoundTripsDoNotGrowWithTheActivities)
{
    // Counts the database round trips of the second of two equal runs. The first run fills the
    // caches, so neither list pays for them and it does not matter which of the two calls below is
    // evaluated first.
    const auto trips = [this](const QString& list) {
        Run(Reports::PrintSkills, Skills(list, camp.Dept), orvo::kTextFile);  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        Run(Reports::PrintSkills, Skills(list, camp.Dept), orvo::kTextFile);
        return Data::DB->RoundTrips() - before;
    };
    // The first arg call fills both places of %1, so the list has four entries with Archery at
    // both ends. Four entries, one of them a repeat, must cost exactly as many round trips as one,
    // which rules out a query for each activity.
    EXPECT_EQ(trips(QStringLiteral("%1,%2,%3,%1").arg(camp.Act).arg(sailing).arg(swim)), trips(QString::number(camp.Act)));
}

TEST_F(SkillsReportsTest, SkillLevelOnTextAndCSV)
{
    // The limit itself is included: level 2 is listed, while Fay's level 1 in Archery and Gus's
    // level 0 are not. Entries are grouped by activity name, with the highest level first, and
    // Fay's Swim skill stands under Swim alone.
    const QVariantMap options{{QStringLiteral("MinLevel"), 2}};
    // The camper counts here, borrowed skills do not; the inactive person is left out.
    EXPECT_EQ(Run(Reports::PrintSkillLevel, options, orvo::kTextFile).toStdString(),
              Lines({QStringLiteral("                                   Camp Test"),
                     QStringLiteral("                            Skills Level at least 2"),
                     QString(),
                     QStringLiteral("Archery 5       Cam Child"),
                     QStringLiteral("Archery 3       Dana Lee"),
                     QStringLiteral("Archery 3       Eli Moss (Bear)"),
                     QStringLiteral("Archery 2       Hal Ames"),
                     QStringLiteral("Sailing 2       Dana Lee"),
                     QStringLiteral("Swim 2          Fay Ortiz"),
                     QString(),
                     QStringLiteral("Printed")}));
    // The highest level in the camp is 5, so nothing reaches 6. This report still prints its
    // headings and footer when there are no entries.
    EXPECT_EQ(Run(Reports::PrintSkillLevel, {{QStringLiteral("MinLevel"), 6}}, orvo::kCSVFile).toStdString(),
              Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"Skills Level at least 6\""), QString(),
                     QStringLiteral("\"Printed\"")}));
}

TEST_F(SkillsReportsTest, FailedQueryEndsWithoutFooter)
{
    struct Case {
        const char* name;
        orvo::ReportCallback routine;
        QVariantMap options;
        // The table that is renamed during the case, chosen so that a particular query of the
        // routine fails.
        QString away;
    };
    // The two PrintSkills cases fail at different queries, once for the activities and once for
    // the people who hold the skill. Each has to end the report in the same way.
    const Case cases[] = {
        {"activities", Reports::PrintSkills, Skills(QString::number(camp.Act)), QStringLiteral("act")},
        {"people", Reports::PrintSkills, Skills(QString::number(camp.Act)), QStringLiteral("skills")},
        {"skill levels", Reports::PrintSkillLevel, {{QStringLiteral("MinLevel"), 1}}, QStringLiteral("skill")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No callback is set, as the routine is called directly further down. That way its return
        // value can be checked and the output stays under the control of the test.
        orvo::ReportParams params;
        for (auto it = c.options.begin(); it != c.options.end(); ++it) params.Insert(it.key(), it.value());
        // The kind of output is a global and has to be set before OpenOutput is called.
        Data::PrintTo = orvo::kTextFile;
        orvo::Graphics* g = nullptr;
        // Stops the test before the null pointer could be used. At this point no table has been
        // renamed, so leaving early keeps the database whole.
        ASSERT_TRUE(orvo::OpenOutput(g, QStringLiteral("Skills"), orvo::kOrientationPortrait, true, params, true));
        // Starts as the opposite of the expected value, so the check cannot pass on the starting
        // value.
        bool returned = true;
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(c.away));
        {
            // The error message is expected only while the routine runs; the prompter is gone
            // again before the table is restored.
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            returned = c.routine(*g, params, nullptr);
        }
        // The table goes back before the output is closed and before any check, so the next case
        // finds all its tables.
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(c.away));
        // Closing still has to succeed after the failed query. The file is then read to make sure
        // that the routine left before writing its footer.
        EXPECT_TRUE(orvo::CloseOutput());
        EXPECT_FALSE(returned);
        EXPECT_FALSE(output->FileText().contains(QStringLiteral("Printed"))) << output->FileText().toStdString();
    }
}

}  // namespace
