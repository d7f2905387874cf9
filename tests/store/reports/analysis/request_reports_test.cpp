// The request reports and the unused activity lists on a small camp: the
// campers whose first choice was not met, the request scores over the active
// day range, the unused activity-locations and the activities without any,
// each to a text file compared whole and into an issue list, and a failed
// query ending each without its footer.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/ItemTypes.h"
#include "orvo/Seams.h"
#include "reports/analysis/RequestReports.h"
#include "reports/analysis/UnusedLists.h"
#include "reports/launchers/Launch.h"
#include "reports/launchers/Statements.h"

#include <QFile>
#include <QRegularExpression>

#include <optional>
#include <string>

namespace {

using namespace EventsFixture;

// A table of the test database under another name for its lifetime.
class TableAway {
public:
    explicit TableAway(QString table) : table_(std::move(table))
    {
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    ~TableAway() { TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_)); }
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    QString table_;
};

// The activities Archery (at Range, the camp's), Swim (at Pool) and Canoe
// (at Dock), and four campers: Ann and Ben (who goes by "Benny") in Cabin 1,
// Cy without a bunk, Di in Cabin 2.
class RequestReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        swim = Act(QStringLiteral("Swim"), camp.Dept);
        pool = ActLoc(swim, QStringLiteral("Pool"));
        canoe = Act(QStringLiteral("Canoe"), camp.Dept);
        dock = ActLoc(canoe, QStringLiteral("Dock"));
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        ben = Camper(QStringLiteral("Ben"), QStringLiteral("Bell"), camp.Bunks[0],
                     {{QStringLiteral("Nickname"), QStringLiteral("Benny")}, {QStringLiteral("UseNickname"), 1}});
        cy = Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), 0);
        di = Camper(QStringLiteral("Di"), QStringLiteral("Dunn"), camp.Bunks[1]);
    }

    qint64 At(qint64 actLoc, qint64 day) { return Event(actLoc, camp.EType, day, camp.Periods[0]); }
    static void Request(qint64 eventId, qint64 camper, qint64 choice)
    {
        Make(ItemType::Request, {{QStringLiteral("EventID"), eventId},
                                 {QStringLiteral("CamperStaffID"), camper},
                                 {QStringLiteral("Choice"), choice}});
    }

    // The report button's first-choice statement over the days, as the
    // button stores it.
    static QVariantMap FirstChoiceOptions(qint64 dayBegin, qint64 dayEnd)
    {
        orvo::ReportParams params;
        Reports::StoreStatement(params, Reports::FirstChoiceShortfall(dayBegin, dayEnd), QStringLiteral("SQL"));
        QVariantMap options;
        for (const QString& key : params.Keys()) options.insert(key, params.Value(key));
        return options;
    }

    // The routine's text (80 columns) or CSV, the time of printing as
    // "<footer>" and no blanks at the ends of lines.
    std::string Compared(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind = orvo::kTextFile)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        QString text = RunToFile(*output, params, kind);
        text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        text.replace(QRegularExpression(QStringLiteral(" +(?=\n|$)")), QString());
        return text.toStdString();
    }

    // The rows a run into a new issue list gives, as "type|id|text".
    QStringList IssueRows(orvo::ReportCallback routine, const QVariantMap& options)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        const size_t before = output->IssueLists.size();
        EXPECT_TRUE(orvo::RunIssueReport(QStringLiteral("Issues"), params, true));
        if (output->IssueLists.size() != before + 1) return {QStringLiteral("no issue list")};
        return Rows(*output->IssueLists.back());
    }
    static QStringList Rows(const ScriptedOutput::Issues& list)
    {
        QStringList rows;
        for (const auto& row : list.Rows)
            rows << QStringLiteral("%1|%2|%3").arg(row.ItemType).arg(row.RecordID).arg(row.Text);
        return rows;
    }

    // Runs the routine into a text file with a query failing: false, the
    // database error told once, no file.
    void ExpectFailedRun(orvo::ReportCallback routine, const QVariantMap& options, const QString& tableAway)
    {
        std::optional<bool> returned;
        orvo::ReportParams params;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return *returned;
        });
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        QFile::remove(output->FileName);
        {
            std::optional<TableAway> away;
            if (!tableAway.isEmpty()) away.emplace(tableAway);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            EXPECT_FALSE(orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                         orvo::kTextFile));
        }
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(output->FileExists());
    }

    qint64 swim = 0, pool = 0, canoe = 0, dock = 0;
    qint64 ann = 0, ben = 0, cy = 0, di = 0;
};

const std::string kRule(80, '-');

// ---------------------------------------------------------------- first choices

TEST_F(RequestReportsTest, FirstChoicesNotMetAreListedPerActivityAndCamper)
{
    const qint64 archery3 = At(camp.ActLoc, 3), archery4 = At(camp.ActLoc, 4), archery9 = At(camp.ActLoc, 9);
    const qint64 swim3 = At(pool, 3), swim5 = At(pool, 5), canoe4 = At(dock, 4);
    Request(archery3, ann, 1);  // two first choices of one activity, neither met: one line, 2
    Request(archery4, ann, 1);
    Request(archery3, ben, 1);  // met by a ticket on another Archery event, outside the range
    CamperTicket(archery9, ben);
    Request(swim3, ben, 1);     // the nickname
    Request(swim5, cy, 1);      // no bunk
    Request(canoe4, di, 1);     // met
    CamperTicket(canoe4, di);
    Request(swim3, di, 2);      // not a first choice
    Request(archery9, di, 1);   // outside the range

    // "Activity" reaches the bunk column's 10 % stop on an 80-column file:
    // the bunk column moves right a blank past it, on every line.
    const std::string expected = "\n" + kRule + R"g(

                                   Camp Test
                        Campers Didn't Get First Choice
Activity Cabin      Camper              # of 1st choice requests
Archery

         Cabin 1    Ann Avery           2

Swim

                    Cy Cole             1
         Cabin 1    Benny (Ben Bell)    1


<footer>)g";
    EXPECT_EQ(Compared(Reports::PrintCampersWithoutFirstChoice, FirstChoiceOptions(0, 6)), expected);
    EXPECT_EQ(Compared(Reports::PrintCampersWithoutFirstChoice, FirstChoiceOptions(0, 6), orvo::kCSVFile),
              R"g(
"Camp Test"
"Campers Didn't Get First Choice"
Activity,Cabin,Camper,"# of 1st choice requests"
Archery,,,
,"Cabin 1","Ann Avery",2

Swim,,,
,,"Cy Cole",1
,"Cabin 1","Benny (Ben Bell)",1

"<footer>")g");

    // Nothing missed in the range: the captions, then the footer two lines down.
    EXPECT_EQ(Compared(Reports::PrintCampersWithoutFirstChoice, FirstChoiceOptions(20, 30)), "\n" + kRule + R"g(

                                   Camp Test
                        Campers Didn't Get First Choice
Activity Cabin      Camper              # of 1st choice requests

<footer>)g");

    // Not an issue report: the issue list stays empty.
    EXPECT_EQ(IssueRows(Reports::PrintCampersWithoutFirstChoice, FirstChoiceOptions(0, 6)), QStringList());

    // The report button runs it on the active range.
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    Data::PrintTo = orvo::kTextFile;
    QFile::remove(output->FileName);
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdDisappointed"), {}).Outcome, Reports::LaunchOutcome::Ran);
    EXPECT_TRUE(output->FileText().contains(QStringLiteral("\n         Cabin 1    Ann Avery           2\n")))
        << output->FileText().toStdString();
}

TEST_F(RequestReportsTest, FirstChoicesHeadedByTheActivityNameAsItReads)
{
    // An activity without a name heads the list without a heading; two
    // activities whose names differ only in case share one heading.
    const qint64 unnamed = Act(QString(), camp.Dept);
    const qint64 archery2 = Act(QStringLiteral("ARCHERY"), camp.Dept);
    Request(At(ActLoc(unnamed, QStringLiteral("Shed")), 2), ann, 1);
    Request(At(camp.ActLoc, 2), ben, 1);
    Request(At(ActLoc(archery2, QStringLiteral("Butts")), 2), di, 1);
    // A bunk name past the camper column moves the camper column right a
    // blank past it, and the count's a blank past the widest name, on every
    // line, the heads' too.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[1],
                                   {{QStringLiteral("Name"), QStringLiteral("Lakeside Cabins")}}));
    const std::string text = Compared(Reports::PrintCampersWithoutFirstChoice, FirstChoiceOptions(0, 6));
    EXPECT_NE(text.find(R"g(
Activity Cabin           Camper           # of 1st choice requests
         Cabin 1         Ann Avery        1

Archery

         Cabin 1         Benny (Ben Bell) 1
         Lakeside Cabins Di Dunn          1
)g"),
              std::string::npos)
        << text;
}

// ---------------------------------------------------------------- scores

class RequestScoresTest : public RequestReportsTest {
protected:
    void SetUp() override
    {
        RequestReportsTest::SetUp();
        const qint64 archery3 = At(camp.ActLoc, 3), archery4 = At(camp.ActLoc, 4);
        const qint64 swim3 = At(pool, 3), swim10 = At(pool, 10), canoe5 = At(dock, 5);
        Request(archery3, ann, 1);  // met
        CamperTicket(archery3, ann);
        Request(swim3, ann, 2);     // not met
        Request(canoe5, ben, 1);    // met
        CamperTicket(canoe5, ben);
        Request(swim3, ben, 4);     // choice 4: never scored
        CamperTicket(swim3, ben);
        Request(archery4, cy, 1);   // another Archery event held: not met
        CamperTicket(archery3, cy);
        Request(swim3, cy, 3);      // met
        CamperTicket(swim3, cy);
        Request(swim10, di, 1);     // outside the range: by activity only
        CamperTicket(swim10, di);
    }
    std::string Scores(qint64 dayBegin, qint64 dayEnd, qint64 kind = orvo::kTextFile)
    {
        Data::DayBegin = dayBegin;
        Data::DayEnd = dayEnd;
        return Compared(Reports::PrintRequestScores, {}, kind);
    }
};

// The activities' first choices on any day, lowest score first.
// "Scheduled" reaches the score column's stop: that column moves right a
// blank past it, the scores with their head.
const char* const kByActivity = R"g(First Choices by Activity
Activity        Total   Scheduled Score
Archery         2       1         50%
Canoe           1       1         100%
Swim            1       1         100%

<footer>)g";

TEST_F(RequestScoresTest, SharesMetPerChoiceInTheRangeAndPerActivity)
{
    // Two of three first choices met: 67 %. Every "Choice n" reaches the
    // 10 % stop on an 80-column file, so the scores' column moves right a
    // blank past it.
    EXPECT_EQ(Scores(0, 6), "\n" + kRule + R"g(

                                   Camp Test
                             Camper Requests Scores
                                   6/30 - 7/6
Overall Scores
Choice 1 67%
Choice 2 0%
Choice 3 100%

)g" + kByActivity);
    EXPECT_EQ(Scores(0, 6, orvo::kCSVFile), R"g(
"Camp Test"
"Camper Requests Scores"
"6/30 - 7/6"
"Overall Scores"
"Choice 1","67%"
"Choice 2","0%"
"Choice 3","100%"

"First Choices by Activity"
Activity,Total,Scheduled,Score
Archery,2,1,"50%"
Canoe,1,1,"100%"
Swim,1,1,"100%"

"<footer>")g");

    // One day: its full date; no request in the range: the second section
    // right after the empty line, unchanged.
    struct Case {
        qint64 Begin, End;
        const char* Range;
        const char* Overall;
    };
    const Case cases[] = {
        {3, 3, "7/3/2024", "Choice 1 100%\nChoice 2 0%\nChoice 3 100%\n"},
        {20, 30, "7/20 - 7/30", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Range);
        const std::string text = Scores(c.Begin, c.End);
        const std::string title = "Camper Requests Scores\n";
        const size_t at = text.find(title);
        ASSERT_NE(at, std::string::npos) << text;
        const std::string rest = text.substr(text.find('\n', at + title.size()) + 1);
        EXPECT_NE(text.find(c.Range), std::string::npos) << text;
        EXPECT_EQ(rest, "Overall Scores\n" + std::string(c.Overall) + "\n" + kByActivity);
    }
    EXPECT_EQ(IssueRows(Reports::PrintRequestScores, {}), QStringList());

    // The report button runs it on the active range.
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    Data::PrintTo = orvo::kTextFile;
    QFile::remove(output->FileName);
    EXPECT_EQ(Reports::Launch(QStringLiteral("cmdRequestsScores"), {}).Outcome, Reports::LaunchOutcome::Ran);
    EXPECT_TRUE(output->FileText().contains(QStringLiteral("\nChoice 1 67%\n")))
        << output->FileText().toStdString();
}

// ---------------------------------------------------------------- unused lists

class UnusedListsTest : public RequestReportsTest {
protected:
    static QVariantMap Options(const Reports::BoundStatement& statement)
    {
        orvo::ReportParams params;
        Reports::StoreStatement(params, statement);
        QVariantMap options;
        for (const QString& key : params.Keys()) options.insert(key, params.Value(key));
        return options;
    }
};

TEST_F(UnusedListsTest, NothingToListLeavesTheFooterSixLinesBelowTheTitle)
{
    // Every activity has a location, and every location an event.
    for (const qint64 actLoc : {camp.ActLoc, pool, dock}) At(actLoc, 1);
    const std::string empty = "\n" + kRule + R"g(

                                   Camp Test
%1





<footer>)g";
    const auto with = [&empty](const char* title) {
        std::string text = empty;
        return text.replace(text.find("%1"), 2, title);
    };
    EXPECT_EQ(Compared(Reports::PrintUnusedActivityLocations, Options(Reports::UnusedActivityLocationsStatement())),
              with("                           Unusued Activity Locations"));
    EXPECT_EQ(Compared(Reports::PrintUnusedActivities, Options(Reports::UnusedActivitiesStatement())),
              with("                       Unusued Activities (No Locations)"));
    EXPECT_EQ(IssueRows(Reports::PrintUnusedActivityLocations, Options(Reports::UnusedActivityLocationsStatement())),
              QStringList());
}

TEST_F(UnusedListsTest, EachUnusedEntryIsAnIssueOnItsActivity)
{
    // Range is used only by a hidden event, Pool only by a temporary one:
    // both count as used. Swim's three other locations, unused, come in name
    // order; Archery's location without a name gives the activity's name
    // alone. Kayak has no location: the second list only.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, At(camp.ActLoc, 5), {{QStringLiteral("HiddenEvent"), 1}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Event, At(pool, 5), {{QStringLiteral("TempEvent"), 1}}));
    At(dock, 1);
    for (const char* name : {"Pool C", "Pool A", "Pool B"}) ActLoc(swim, QString::fromLatin1(name));
    ActLoc(camp.Act, QString());
    const qint64 kayak = Act(QStringLiteral("Kayak"), camp.Dept);

    const QString act = QString::number(ItemType::Act) + QLatin1Char('|');
    const QString archery = act + QString::number(camp.Act) + QLatin1Char('|');
    const QString swimRow = act + QString::number(swim) + QLatin1Char('|');
    const QStringList locations{archery + QStringLiteral("Archery"), swimRow + QStringLiteral("Swim Pool A"),
                                swimRow + QStringLiteral("Swim Pool B"), swimRow + QStringLiteral("Swim Pool C")};
    const QStringList activities{act + QString::number(kayak) + QStringLiteral("|Kayak")};
    EXPECT_EQ(IssueRows(Reports::PrintUnusedActivityLocations, Options(Reports::UnusedActivityLocationsStatement())),
              locations);
    EXPECT_EQ(IssueRows(Reports::PrintUnusedActivities, Options(Reports::UnusedActivitiesStatement())), activities);

    EXPECT_EQ(Compared(Reports::PrintUnusedActivityLocations, Options(Reports::UnusedActivityLocationsStatement())),
              "\n" + kRule + R"g(

                                   Camp Test
                           Unusued Activity Locations


Archery
Swim Pool A
Swim Pool B
Swim Pool C



<footer>)g");

    // Season maintenance's run: a new issue list, rerun on the same statement;
    // an event on a listed location drops its row.
    ASSERT_TRUE(Reports::ListUnusedActivityLocations());
    ScriptedOutput::Issues& list = *output->IssueLists.back();
    EXPECT_EQ(list.Title, QStringLiteral("Unused Activity Locations"));
    EXPECT_TRUE(list.Rerunnable);
    EXPECT_FALSE(list.DayRange);
    EXPECT_EQ(Rows(list), locations);
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ActLocID FROM actloc WHERE `Name`=?"),
                                {QStringLiteral("Pool B")}));
    At(rows.Column(QStringLiteral("ActLocID")).IntegerValue(), 7);
    ASSERT_TRUE(orvo::RerunIssueList(list));
    EXPECT_EQ(Rows(list), (QStringList{locations[0], locations[1], locations[3]}));

    ASSERT_TRUE(Reports::ListUnusedActivities());
    EXPECT_EQ(output->IssueLists.back()->Title, QStringLiteral("Unused Activities"));
    EXPECT_EQ(Rows(*output->IssueLists.back()), activities);
}

// ---------------------------------------------------------------- failures

TEST_F(RequestReportsTest, AFailedQueryEndsTheReportWithoutItsFooter)
{
    Request(At(camp.ActLoc, 3), ann, 1);
    const QVariantMap badStatement{{QStringLiteral("SQL"), QStringLiteral("SELECT ActID FROM nowhere")}};
    struct Case {
        const char* What;
        orvo::ReportCallback Routine;
        QVariantMap Options;
        QString Away;  // the table taken away, or none for the statement's own failure
    };
    const Case cases[] = {
        {"first choices", Reports::PrintCampersWithoutFirstChoice, badStatement, QString()},
        {"scores, the overall query", Reports::PrintRequestScores, {}, QStringLiteral("request")},
        {"scores, the activity query", Reports::PrintRequestScores, {}, QStringLiteral("act")},
        {"unused locations", Reports::PrintUnusedActivityLocations, badStatement, QString()},
        {"unused activities", Reports::PrintUnusedActivities, badStatement, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ExpectFailedRun(c.Routine, c.Options, c.Away);
    }
}

}  // namespace
