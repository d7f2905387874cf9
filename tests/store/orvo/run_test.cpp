// The run helper: the output kind put back on every way out, nothing kept
// from a failing or throwing routine, the print-right redirect, the params'
// keys, and the issue list.

#include "orvo_fixture.h"

#include "orvo/Seams.h"
#include "support/TraceCapture.h"

#include <stdexcept>

namespace {

using namespace orvo;

// Each kind is run twice, with a routine that reports failure and with one that throws, and both
// must leave the same state behind.
TEST_F(OrvoTest, AFailingOrThrowingRoutineLeavesTheKindAsBeforeAndNoFile)
{
    // The kind goes in as RunReport's last argument while PrintTo is the screen, so a kind that
    // was not put back would show as a different PrintTo.
    for (const qint64 kind : {kTextFile, kCSVFile, kPDFFile, kPrinter}) {
        SCOPED_TRACE(kind);
        Data::PrintTo = kScreen;
        // The kinds share the fixture's file names, so a file from an earlier round would be taken
        // for one this round left.
        QFile::remove(output->FileName);
        QFile::remove(output->PrinterFile);
        // Something is printed before the failure, so there is half an output to throw away.
        const auto write = [](Graphics& g) { Print(g, QStringLiteral("half a report")); };
        EXPECT_FALSE(RunReport(QStringLiteral("R"), kOrientationPortrait, false, Report(write, true), true, kind));
        EXPECT_EQ(Data::PrintTo, kScreen);
        EXPECT_FALSE(output->FileExists());
        EXPECT_FALSE(QFile::exists(output->PrinterFile)) << "the print job aborted";
        EXPECT_FALSE(OutputOpen());

        ReportParams throwing;
        // The return type is spelled out because a body that only throws would be deduced as void.
        throwing.SetCallback([](Graphics& g, ReportParams&, IssueSink*) -> bool {
            Print(g, QStringLiteral("half"));
            throw std::runtime_error("broken");
        });
        // The exception has to reach the caller as it was thrown, with the clean-up already done
        // by then: no output open and no report marked as running.
        EXPECT_THROW(RunReport(QStringLiteral("R"), kOrientationPortrait, false, throwing, true, kind), std::runtime_error);
        EXPECT_EQ(Data::PrintTo, kScreen);
        EXPECT_FALSE(output->FileExists());
        EXPECT_FALSE(QFile::exists(output->PrinterFile));
        EXPECT_FALSE(OutputOpen());
        EXPECT_FALSE(ReportRunning());
    }
    // Checked once for all the kinds, since the count runs on through the loop.
    EXPECT_EQ(output->Opened, 0) << "no PDF opened";
    // A preview of a failing report goes away.
    Data::PrintTo = kScreen;
    // No kind is given here, so PrintTo decides. The single preview below also shows that the
    // rounds above made none.
    EXPECT_FALSE(RunReport(QStringLiteral("R"), kOrientationPortrait, false, Report([](Graphics&) {}, true), true));
    ASSERT_EQ(output->Previews.size(), 1u);
    EXPECT_TRUE(output->Previews[0]->Discarded);
    EXPECT_EQ(CurrentViewer, nullptr);
}

// Uses OpenOutput and DiscardOutput directly, without RunReport, to show that the discard itself
// drops the text already printed.
TEST_F(OrvoTest, ADiscardWritesNothing)
{
    Data::PrintTo = kPDFFile;
    Graphics* g = nullptr;
    // OpenOutput sets the pointer, which may be used only after it has returned true.
    ASSERT_TRUE(OpenOutput(g, QStringLiteral("R"), kOrientationPortrait, false, ReportParams(), true));
    Print(*g, QStringLiteral("gone"));
    DiscardOutput();
    EXPECT_FALSE(output->FileExists());
    EXPECT_EQ(output->Opened, 0);
}

// The second opening comes with no CloseOutput in between. The first output must end as if closed,
// not discarded, and its text must not run into the second.
TEST_F(OrvoTest, AnOpeningBeforeTheLastOutputClosedReplacesIt)
{
    Data::PrintTo = kScreen;
    Graphics* g = nullptr;
    ASSERT_TRUE(OpenOutput(g, QStringLiteral("First"), kOrientationPortrait, false, ReportParams(), true));
    Print(*g, QStringLiteral("kept"));
    Data::PrintTo = kTextFile;
    // The same pointer now leads to the text file, so the next Print goes there and the one
    // CloseOutput ends that file.
    ASSERT_TRUE(OpenOutput(g, QStringLiteral("Second"), kOrientationPortrait, false, ReportParams(), true));
    Print(*g, QStringLiteral("written"));
    CloseOutput();
    ASSERT_EQ(output->Previews.size(), 1u);
    EXPECT_FALSE(output->Previews[0]->Discarded) << "the earlier preview keeps its pages";
    EXPECT_EQ(output->FileText(), QStringLiteral("written"));
}

// One routine is written as text and as CSV, to show that the same Tab calls give padding in one
// and separators in the other.
TEST_F(OrvoTest, AThreeColumnTableComesOutAsRows)
{
    const auto table = [](Graphics& g) {
        const QStringList rows[] = {{QStringLiteral("Name"), QStringLiteral("Bunk"), QStringLiteral("Activity")},
                                    {QStringLiteral("Ann Lee"), QStringLiteral("C1"), QStringLiteral("Swim")},
                                    {QStringLiteral("Bo"), QStringLiteral("C2"), QStringLiteral("Canoe, lake")}};
        for (const QStringList& row : rows) {
            Print(g, row[0]);
            // The stops are percentages of the line: in the text output below, 25 falls at column
            // 20 and 50 at column 40.
            Tab(g, 25);
            Print(g, row[1]);
            Tab(g, 50);
            Print(g, row[2]);
            NewLine(g);
        }
    };
    const QString end = QStringLiteral("\n");
    // "Ann Lee" has 7 characters and gets 13 spaces to reach column 20; "C1" gets 18 to reach
    // column 40.
    EXPECT_EQ(Written(kTextFile, table), QStringLiteral("Name                Bunk                Activity") + end +
                                             QStringLiteral("Ann Lee             C1                  Swim") + end +
                                             QStringLiteral("Bo                  C2                  Canoe, lake") + end);
    // In CSV a tab becomes a comma. A field holding a space or a comma is quoted, so "Ann Lee" and
    // "Canoe, lake" are, and C1 is not.
    EXPECT_EQ(Written(kCSVFile, table), QStringLiteral("Name,Bunk,Activity") + end + QStringLiteral("\"Ann Lee\",C1,Swim") +
                                            end + QStringLiteral("Bo,C2,\"Canoe, lake\"") + end);
}

// Unlike a kind passed for one run, which is put back afterwards, the redirect changes PrintTo for
// good.
TEST_F(OrvoTest, WithoutThePrintRightOutputGoesToTheScreenAndStaysThere)
{
    Data::PrintPriv = false;
    Data::PrintTo = kPDFFile;
    {
        // The scripted prompter lives only for this block, as just this first run is expected to
        // show the message.
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to print, output is being redirected to the screen."), 1,
                         kIconCaution);
        EXPECT_TRUE(RunReport(QStringLiteral("R"), kOrientationPortrait, false, Report([](Graphics&) {}), true));
    }
    EXPECT_EQ(Data::PrintTo, kScreen);
    // The changed kind is shown to the user once, and nothing was asked about saving a file
    // although PDF had been chosen.
    EXPECT_EQ(output->ShownOutputKinds, 1);
    EXPECT_EQ(output->Previews.size(), 1u);
    EXPECT_EQ(output->Saves, 0);
    // The next report goes to the screen without a word.
    EXPECT_TRUE(RunReport(QStringLiteral("R"), kOrientationPortrait, false, Report([](Graphics&) {}), true));
    EXPECT_EQ(output->Previews.size(), 2u);
    // A run for a kind of its own (a preview printing) is sent to the screen too, and the kind stays 2.
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You are not authorized"));
        // PrintTo is already the screen, so it is the kind passed for this run that brings the
        // message again.
        EXPECT_TRUE(RunReport(QStringLiteral("R"), kOrientationPortrait, true, Report([](Graphics&) {}), true, kPrinter));
    }
    EXPECT_EQ(output->Printers, 0);
    EXPECT_EQ(Data::PrintTo, kScreen);
}

// A plain TEST, as the params need no output or fixture.
TEST(ReportParamsTest, KeysIgnoreCaseAndAMissingKeyIsATypedError)
{
    ReportParams params;
    params.Insert(QStringLiteral("SQL"), QStringLiteral("SELECT 1"));
    params.Insert(kSQLValuesKey, QVariantList{1, 2});
    EXPECT_EQ(params.Value(QStringLiteral("sql")).toString(), QStringLiteral("SELECT 1"));
    params.Insert(QStringLiteral("Sql"), QStringLiteral("SELECT 2"));
    // Three inserts make two keys: "Sql" replaced the value of "SQL" and did not add an entry.
    EXPECT_EQ(params.Keys().size(), 2);
    EXPECT_EQ(params.Value(kSQLKey).toString(), QStringLiteral("SELECT 2"));
    EXPECT_EQ(params.Value(QStringLiteral("SQLVALUES")).toList().size(), 2);
    // Caught by hand because EXPECT_THROW would check the type but not which key the error names.
    try {
        params.Value(QStringLiteral("DayBegin"));
        ADD_FAILURE() << "no error";
    } catch (const MissingReportParam& missing) {
        EXPECT_EQ(missing.Key(), QStringLiteral("DayBegin"));
    }
    // With a second argument a missing key gives that default and does not throw.
    EXPECT_EQ(params.Value(QStringLiteral("DayBegin"), 3).toInt(), 3);
    // The callback is kept under a key of its own, so Contains answers for it as for other params,
    // whatever the case.
    EXPECT_FALSE(params.Contains(QStringLiteral("callback")));
    params.SetCallback([](Graphics&, ReportParams&, IssueSink*) { return true; });
    EXPECT_TRUE(params.Contains(QStringLiteral("CALLBACK")));
    // Copies share one dictionary.
    ReportParams copy = params;
    // Written through the copy and read through the original: a routine that inserts into a copy
    // changes its caller's params too.
    copy.Insert(QStringLiteral("dayend"), 9);
    EXPECT_EQ(params.Value(kDayEndKey).toInt(), 9);
}

// ---- issue list ----

TEST_F(OrvoTest, IssueRowsReachTheListOnlyWhileItIsTheOutput)
{
    ScriptedOutput::Issues list;
    // With another kind chosen, both calls drop their rows, and a null list is accepted.
    Data::PrintTo = kPDFFile;
    AddIssue(&list, 10002, 7, QStringLiteral("x"));
    AddIssueLines(&list, 10002, 7, QStringLiteral("Mon"), {QStringLiteral("a")});
    AddIssue(nullptr, 10002, 7, QStringLiteral("x"));
    EXPECT_TRUE(list.Rows.empty());

    Data::PrintTo = kIssueList;
    AddIssue(&list, 10005, 3, QStringLiteral("  exactly as given "));
    // A row is made for each line that has text, with the label in front: "a", empty and "b" give
    // two, and the empty list after it gives none, so with the first issue there are 3.
    AddIssueLines(&list, 10013, 9, QStringLiteral("Mon"), {QStringLiteral("a"), QString(), QStringLiteral("b")});
    AddIssueLines(&list, 10013, 9, QStringLiteral("Tue"), {});
    ASSERT_EQ(list.Rows.size(), 3u);
    EXPECT_EQ(list.Rows[0].Text, QStringLiteral("  exactly as given "));
    EXPECT_EQ(list.Rows[0].ItemType, 10005);
    EXPECT_EQ(list.Rows[1].Text, QStringLiteral("Mon: a"));
    EXPECT_EQ(list.Rows[2].Text, QStringLiteral("Mon: b"));
    EXPECT_EQ(list.Rows[2].ItemType, 10013);
    EXPECT_EQ(list.Rows[2].RecordID, 9);
}

// Rows are accepted only while the kind is the issue list, so the run has to switch PrintTo for
// its length and then put PDF back.
TEST_F(OrvoTest, AnIssueReportRunsIntoANewListAndAgainIntoTheSameOne)
{
    Data::PrintTo = kPDFFile;
    int runs = 0;
    bool printed = false;
    ReportParams params;
    params.Insert(kDayBeginKey, 1);
    params.SetCallback([&](Graphics& g, ReportParams&, IssueSink* issues) {
        ++runs;
        Print(g, QStringLiteral("on paper only"));
        // A width of 0 shows that the routine has nothing to draw on, so its Print calls are
        // harmless in an issue run.
        printed = StringWidth(g, QStringLiteral("abc")) != 0;
        // The run number is stored as the record, so a row tells which run made it.
        AddIssue(issues, 10002, runs, QStringLiteral("finding"));
        return true;
    });
    EXPECT_TRUE(RunIssueReport(QStringLiteral("Checks"), params, true));
    EXPECT_EQ(Data::PrintTo, kPDFFile);
    ASSERT_EQ(output->IssueLists.size(), 1u);
    ScriptedOutput::Issues& list = *output->IssueLists[0];
    EXPECT_EQ(list.Title, QStringLiteral("Checks"));
    EXPECT_TRUE(list.Params.SameAs(params));
    EXPECT_TRUE(list.DayRange);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_FALSE(printed);
    EXPECT_EQ(output->Saves, 0);

    EXPECT_TRUE(RerunIssueList(list));
    ASSERT_EQ(list.Rows.size(), 1u) << "emptied first";
    // One row with record 2 means that the first run's row was removed and the second run filled
    // the same list.
    EXPECT_EQ(list.Rows[0].RecordID, 2);
    EXPECT_EQ(output->IssueLists.size(), 1u);
    EXPECT_EQ(Data::PrintTo, kPDFFile);

    // A second run from the launcher is a second window; without a routine the rerun says so.
    ReportParams bare;
    EXPECT_TRUE(RunIssueReport(QStringLiteral("Checks"), params, false));
    EXPECT_EQ(output->IssueLists.size(), 2u);
    EXPECT_FALSE(output->IssueLists[1]->Rerunnable);
    // Replaces the list's params with ones that hold no callback, which the rerun must refuse with
    // a message.
    list.Params = bare;
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("This report needs to be upgraded"));
    EXPECT_FALSE(RerunIssueList(list));
}

// The same calls run with tracing off and then on, so the flag is the only difference.
TEST_F(OrvoTest, TracesCarryNumbersOnlyAndOnlyWithDebugOn)
{
    const auto calls = [](Graphics& g) {
        Print(g, QStringLiteral("Secret Name"));
        Center(g, QStringLiteral("Penicillin"), false);
        Barcode(g, QStringLiteral("Secret Name"));
        NewLine(g);
    };
    {
        // This capture ends with its block, so the second one starts with nothing from the first.
        TraceCapture trace;
        Written(kTextFile, calls);
        EXPECT_TRUE(trace.Lines().isEmpty()) << trace.Text().toStdString();
    }
    Data::DebugInfo = true;
    TraceCapture trace;
    Written(kTextFile, calls);
    // The flag is global, so it is turned off again as soon as the traced run is over.
    Data::DebugInfo = false;
    // "Secret Name" is 11 characters long: the trace gives the length in place of the text.
    EXPECT_TRUE(trace.Text().contains(QStringLiteral("orvo.Print 11 characters"))) << trace.Text().toStdString();
    EXPECT_TRUE(trace.Text().contains(QStringLiteral("Barcode at "))) << trace.Text().toStdString();
    // "Secret" covers both Print and Barcode, which were given the same text; "Penicillin" covers
    // Center.
    EXPECT_FALSE(trace.Text().contains(QStringLiteral("Secret")));
    EXPECT_FALSE(trace.Text().contains(QStringLiteral("Penicillin")));
}

}  // namespace
