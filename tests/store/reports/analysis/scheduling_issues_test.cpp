// The bunk and staff scheduling issue reports on the events fixture's camp
// over one day: who is checked, the reasons on a text file and as issue rows,
// the block of a check that names no reason, a cancel and a failed query.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/WaitCursor.h"
#include "model/Quality.h"
#include "reports/analysis/SchedulingIssues.h"

#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace {

using namespace EventsFixture;

// A progress display that asks a function at every report; false cancels.
struct ScopedProgress {
    using Hook = std::function<bool(qint64 done, qint64 total)>;
    struct Run : ProgressRun {
        explicit Run(Hook* hook) : hook_(hook) {}
        bool Report(qint64 done, qint64 total) override { return (*hook_)(done, total); }
        Hook* hook_;
    };
    struct Display : ProgressDisplay {
        explicit Display(Hook* hook) : hook_(hook) {}
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override { return std::make_unique<Run>(hook_); }
        Hook* hook_;
    };
    explicit ScopedProgress(Hook hook)
        : Function(std::move(hook)), Previous(InstallProgressDisplay(std::make_shared<Display>(&Function)))
    {
    }
    ~ScopedProgress() { InstallProgressDisplay(Previous); }
    Hook Function;
    std::shared_ptr<ProgressDisplay> Previous;
};

using IssueRow = std::tuple<qint64, qint64, std::string>;  // item type, id, text

// Day 1 (Mon 7/1) with periods 1, 2 and 3. Session one (days 0-6) holds
// Cabin 1 (an event in every period: good), Cabin 2 (period 1 only) and Cabin 4
// (no event); session two
// (days 7-13) holds Cabin 2 again and Cabin 3, which is left out. Staff: Samantha,
// whose name is wider than a fifth of the line (no event), Ada (holes allowed: good), an inactive person and a camper.
class SchedulingIssuesTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        Events::ResetQualityState();
        Data::BunkWordPlural = QStringLiteral("Cabins");
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MaxBunks"), 9}}));
        cabin4 = Bunk(QStringLiteral("Cabin 4"), 3);
        outside = Bunk(QStringLiteral("Cabin 3"), 4);
        const qint64 one = Session(QStringLiteral("One"), 0, 6), two = Session(QStringLiteral("Two"), 7, 13);
        for (const qint64 bunk : {camp.Bunks[0], camp.Bunks[1], cabin4}) InSession(bunk, one);
        for (const qint64 bunk : {camp.Bunks[1], outside}) InSession(bunk, two);
        for (int p = 0; p < 3; ++p) BunkTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[p]), camp.Bunks[0]);
        BunkTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), camp.Bunks[1]);
        sam = Staff(QStringLiteral("Samantha"), QStringLiteral("Hillingsworth"));
        ada = Staff(QStringLiteral("Ada"), QStringLiteral("Ames"), {{QStringLiteral("AllowHoles"), 1}});
        Staff(QStringLiteral("Ina"), QStringLiteral("Idle"), {{QStringLiteral("Active"), 0}});
        Camper(QStringLiteral("Cam"), QStringLiteral("Cole"), camp.Bunks[0]);
    }

    static qint64 Session(const QString& name, qint64 first, qint64 last)
    {
        return Make(ItemType::Session,
                    {{QStringLiteral("Name"), name}, {QStringLiteral("DayBegin"), first}, {QStringLiteral("DayEnd"), last}});
    }
    static void InSession(qint64 bunk, qint64 session)
    {
        Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), session}});
    }

    static orvo::ReportParams Params(orvo::ReportCallback routine, qint64 first = 1, qint64 last = 1)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        params.Insert(orvo::kDayBeginKey, first);
        params.Insert(orvo::kDayEndKey, last);
        return params;
    }
    // The text file, the footer as "<footer>", no blanks at the ends of lines.
    std::string Run(orvo::ReportCallback routine, qint64 first = 1, qint64 last = 1)
    {
        QString text = RunToFile(*output, Params(std::move(routine), first, last), orvo::kTextFile);
        text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        text.replace(QRegularExpression(QStringLiteral(" +(?=\n|$)")), QString());
        return text.toStdString();
    }
    std::vector<IssueRow> Issues(orvo::ReportCallback routine)
    {
        EXPECT_TRUE(orvo::RunIssueReport(QStringLiteral("Issues"), Params(std::move(routine)), true));
        std::vector<IssueRow> rows;
        if (output->IssueLists.empty()) return rows;
        for (const auto& row : output->IssueLists.back()->Rows)
            rows.emplace_back(row.ItemType, row.RecordID, row.Text.toStdString());
        return rows;
    }
    static std::string Reason(const char* what, qint64 period)
    {
        return (QLatin1String(what) + Data::DayPeriodText(1, period, QString())).toStdString();
    }

    qint64 cabin4 = 0, outside = 0, sam = 0, ada = 0;
};

TEST_F(SchedulingIssuesTest, BunksWithIssuesOnPaper)
{
    const std::string text = Run(Reports::PrintBunkSchedulingIssues);
    const std::string no2 = Reason("No Event ", camp.Periods[1]), no3 = Reason("No Event ", camp.Periods[2]);
    const std::string no1 = Reason("No Event ", camp.Periods[0]);
    EXPECT_EQ(text, "\n" + std::string(80, '-') +
                        "\n\n                                   Camp Test\n"
                        "                            Cabin Scheduling Issues\n\n"
                        "Cabin 2         " + no2 + "\n                " + no3 + "\n\n"
                        "Cabin 4         " + no1 + "\n                " + no2 +
                        "\n                " + no3 + "\n\n\n\n<footer>")
        << text;
}

TEST_F(SchedulingIssuesTest, EachReasonIsAnIssueRowThatOpensItsRecord)
{
    const std::string no1 = Reason("No Event ", camp.Periods[0]), no2 = Reason("No Event ", camp.Periods[1]),
                      no3 = Reason("No Event ", camp.Periods[2]);
    const qint64 bunk = ItemType::Bunk, staff = ItemType::Staff;
    EXPECT_EQ(Issues(Reports::PrintBunkSchedulingIssues),
              (std::vector<IssueRow>{{bunk, camp.Bunks[1], "Cabin 2: " + no2},
                                     {bunk, camp.Bunks[1], "Cabin 2: " + no3},
                                     {bunk, cabin4, "Cabin 4: " + no1},
                                     {bunk, cabin4, "Cabin 4: " + no2},
                                     {bunk, cabin4, "Cabin 4: " + no3}}));
    EXPECT_EQ(Issues(Reports::PrintStaffSchedulingIssues),
              (std::vector<IssueRow>{{staff, sam, "Samantha Hillingsworth: " + no1},
                                     {staff, sam, "Samantha Hillingsworth: " + no2},
                                     {staff, sam, "Samantha Hillingsworth: " + no3}}));
}

TEST_F(SchedulingIssuesTest, StaffWithIssuesOnPaper)
{
    // The name passes the reasons' 20 % stop: their column moves right a
    // blank past it, on every line, and the first reason stays beside it.
    const std::string text = Run(Reports::PrintStaffSchedulingIssues);
    const std::string under(23, ' ');
    EXPECT_NE(text.find("Staff Scheduling Issues\n\nSamantha Hillingsworth " + Reason("No Event ", camp.Periods[0]) +
                        "\n" + under + Reason("No Event ", camp.Periods[1]) + "\n" + under +
                        Reason("No Event ", camp.Periods[2]) + "\n\n\n\n<footer>"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Ames"), std::string::npos) << "holes allowed: good";
}

TEST_F(SchedulingIssuesTest, NothingToListLeavesHeadingAndFooter)
{
    // Day 20 lies in no session; nobody works then with holes forbidden.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, sam, {{QStringLiteral("AllowHoles"), 1}}));
    for (const auto& routine : {Reports::PrintBunkSchedulingIssues, Reports::PrintStaffSchedulingIssues}) {
        const std::string text = Run(routine, 20, 20);
        EXPECT_EQ(text.substr(text.find("Issues\n")), "Issues\n\n\n\n<footer>");
    }
    EXPECT_TRUE(Issues(Reports::PrintStaffSchedulingIssues).empty());
}

TEST_F(SchedulingIssuesTest, ACheckWithoutReasonsStillEndsItsLines)
{
    // Cabin 2 is removed by another user once the bunks are read: its check
    // finds fault but names no reason.
    bool removed = false;
    const ScopedProgress progress([&](qint64, qint64) {
        if (!removed) TestDB::AdminExecute(QStringLiteral("DELETE FROM bunk WHERE `Name`='Cabin 2'"));
        removed = true;
        return true;
    });
    const std::string text = Run(Reports::PrintBunkSchedulingIssues);
    EXPECT_NE(text.find("Issues\n\nCabin 2\n\nCabin 4         "), std::string::npos) << text;
}

TEST_F(SchedulingIssuesTest, CancelOrAFailedQueryEndsWithoutFooter)
{
    for (const auto& routine : {Reports::PrintBunkSchedulingIssues, Reports::PrintStaffSchedulingIssues}) {
        // Cancelled at the second subject: nothing written, the cursor back.
        std::optional<bool> returned;
        const auto kept = [&returned, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return true;
        };
        {
            const ScopedProgress progress([](qint64 done, qint64) { return done < 1; });
            const std::string text = Run(kept);
            EXPECT_EQ(returned, false);
            EXPECT_NE(text.find("Issues"), std::string::npos) << text;
            EXPECT_EQ(text.find("<footer>"), std::string::npos) << text;
            EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
            const ScopedProgress cancelAtOnce([](qint64, qint64) { return false; });
            EXPECT_EQ(Run(routine), "") << "the engine discards a cancelled report";
        }
        returned.reset();
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `period` TO `period_away`"));
        std::string text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Run(kept);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `period_away` TO `period`"));
        EXPECT_EQ(returned, false);
        EXPECT_EQ(text.find("<footer>"), std::string::npos) << text;
        EXPECT_EQ(Globals::WaitCursor::Depth(), 0);
    }
}

}  // namespace
