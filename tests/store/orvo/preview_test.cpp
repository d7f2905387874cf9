// The preview's pages: page counts and the status line, the blue line that
// starts each later page, the preview's own font, running the report again,
// and the day-range chooser.

#include "orvo_fixture.h"

#include "orvo/Seams.h"
#include "orvo/Viewer.h"

namespace {

using namespace orvo;

class PreviewTest : public OrvoTest {
protected:
    void TearDown() override
    {
        SetDayRangeChooser(nullptr);
        Data::ReportDayBegin = Data::ReportDayEnd = -1;
        OrvoTest::TearDown();
    }
    // The preview of a report of `pages` pages (a page break before each page but the first).
    ScriptedOutput::Preview& Preview(int pages, ReportParams params = ReportParams(), bool rerunnable = true)
    {
        params.SetCallback([pages](Graphics& g, ReportParams&, IssueSink*) {
            for (int i = 0; i < pages; ++i) {
                NewPage(g);
                Print(g, QStringLiteral("page"));
                NewLine(g);
            }
            return true;
        });
        Data::PrintTo = kScreen;
        EXPECT_TRUE(RunReport(QStringLiteral("Preview"), kOrientationPortrait, false, params, rerunnable));
        return *output->Previews.back();
    }
};

TEST_F(PreviewTest, PageCountsAndTheStatusLine)
{
    struct Case {
        int Pages;
        QString Status;
        qint64 Last;
    };
    const Case cases[] = {
        {0, QStringLiteral("1 Page"), 0},
        {1, QStringLiteral("1 Page"), 0},
        {3, QStringLiteral("3 Pages"), 2},
        {101, QStringLiteral("101 Pages"), 100},
        {102, QStringLiteral("Exceeded maximum number of viewer pages."), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pages);
        ScriptedOutput::Preview& preview = Preview(c.Pages);
        EXPECT_EQ(preview.Shown, c.Status);
        EXPECT_EQ(preview.CurrentPage, c.Last);
        EXPECT_EQ(preview.ScrollMaximum, (c.Last + 1) * preview.ViewerPageHeight);
        EXPECT_EQ(preview.Title, QStringLiteral("Preview"));
        EXPECT_TRUE(preview.ViewerReady);
        EXPECT_FALSE(preview.Opening);
    }
}

TEST_F(PreviewTest, PagesAreLetterInsideTheMarginsWithABlueLineFromTheSecond)
{
    output->DefaultPage = QPageSize(QPageSize::A4);
    ScriptedOutput::Preview& preview = Preview(3);
    EXPECT_EQ(preview.ViewerPageWidth, 595 - 72);
    EXPECT_EQ(preview.ViewerPageHeight, 842 - 72);
    EXPECT_EQ(HorizontalResolution, 72);
    for (qint64 page = 0; page <= 2; ++page) {
        const QImage& image = preview.pictViewer[size_t(page)];
        EXPECT_EQ(image.size(), QSize(int(preview.ViewerPageWidth), int(preview.ViewerPageHeight)));
        const QColor top = image.pixelColor(image.width() / 2, 0);
        if (page == 0)
            EXPECT_EQ(top, QColor(Qt::white));
        else
            EXPECT_EQ(top, QColor(0, 0, 255)) << page;
    }
}

TEST_F(PreviewTest, SizeChangesKeepThePreviewsLineHeightAndNotThePaperOne)
{
    qint64 paper = 0, before = 0, after = 0, nextPage = 0, fontSize = 0;
    ReportParams params;
    params.SetCallback([&](Graphics& g, ReportParams&, IssueSink*) {
        paper = LineHeight;
        before = CurrentViewer->ViewerStringHeight;
        ChangeFontSize(g, 8);
        after = CurrentViewer->ViewerStringHeight;
        EXPECT_EQ(LineHeight, paper);
        MoveTo(g, 0, 5);
        NewPage(g);
        nextPage = CurrentViewer->ViewerStringHeight;
        fontSize = CurrentFontSize(g);
        return true;
    });
    Data::PrintTo = kScreen;
    ASSERT_TRUE(RunReport(QStringLiteral("P"), kOrientationPortrait, false, params, true));
    EXPECT_GT(after, before);
    EXPECT_EQ(nextPage, before) << "a new page starts at the preview's own font";
    EXPECT_EQ(fontSize, 10);
}

// What a preview draws is told to a watcher with its page and place, as the
// report gave the text; other outputs tell nothing.
TEST_F(PreviewTest, TheTextsAPreviewDrawsAreToldWithTheirPlaces)
{
    std::vector<DrawnText> told;
    const DrawnTextWatcher before = WatchDrawnTexts([&told](const DrawnText& text) { told.push_back(text); });
    qint64 width = 0, pageWidth = 0;
    ReportParams params;
    params.SetCallback([&](Graphics& g, ReportParams&, IssueSink*) {
        MoveTo(g, 20, 30);
        Print(g, QStringLiteral("Archery\nRange"), 10, true);
        width = StringWidth(g, QStringLiteral("Archery"));
        pageWidth = PageWidth(g);
        Center(g, QStringLiteral("Title"), false);
        NewLine(g);
        NewPage(g);
        Right(g, QStringLiteral("R"));
        return true;
    });
    for (const qint64 kind : {kScreen, kPDFFile}) {
        told.clear();
        Data::PrintTo = kind;
        ASSERT_TRUE(RunReport(QStringLiteral("P"), kOrientationPortrait, false, params, true));
        if (kind == kPDFFile) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(told[0].Page, 0);
        EXPECT_EQ(told[0].Top, 30);
        EXPECT_EQ(told[0].Left, 20);
        EXPECT_EQ(told[0].End, 20 + width) << "the cursor's advance over the whole text, not the cut one";
        EXPECT_EQ(told[0].Text, QStringLiteral("Archery\nRange"));
        EXPECT_NEAR(told[1].Left + told[1].End, double(pageWidth), 1) << "centred";
        EXPECT_EQ(told[2].Page, 1);
        EXPECT_EQ(told[2].Top, 0);
        EXPECT_EQ(told[2].End, pageWidth);
    }
    WatchDrawnTexts(before);
}

// A tab on a page that finds its stop passed puts the cursor at the stop a
// line down, but takes that line only when ink comes: a column printed empty
// breaks no line, a tab to a later stop the line has room for stays on it,
// and a row ending in such a column ends one line down, not two.
TEST_F(PreviewTest, ATabPastItsStopTakesItsNewLineWhenSomethingIsPrintedThere)
{
    std::vector<DrawnText> told;
    const DrawnTextWatcher before = WatchDrawnTexts([&told](const DrawnText& text) {
        if (!text.Text.isEmpty()) told.push_back(text);
    });
    qint64 step = 0, stop8 = 0, stop15 = 0, cursorAtStop = -1;
    ReportParams params;
    params.SetCallback([&](Graphics& g, ReportParams&, IssueSink*) {
        step = StringHeight(g, QStringLiteral("X"), 0);
        stop8 = 8 * PageWidth(g) / 100;
        stop15 = 15 * PageWidth(g) / 100;
        // A bunk wider than the 8 % column, its type empty, the name at 15 %.
        Print(g, QStringLiteral("Evergreen Ridge"));
        Tab(g, 8);
        cursorAtStop = CursorX;
        Print(g, QString());
        Tab(g, 15);
        Print(g, QStringLiteral("Gus Gray"));
        NewLine(g, 1);
        // The same with a type: it goes a line down, at its stop.
        Print(g, QStringLiteral("Evergreen Ridge"));
        Tab(g, 8);
        Print(g, QStringLiteral("CAL"));
        NewLine(g, 1);
        // A row whose last column is passed and empty.
        Print(g, QStringLiteral("Evergreen Ridge"));
        Tab(g, 8);
        Print(g, QString());
        NewLine(g, 1);
        Print(g, QStringLiteral("Next"));
        return true;
    });
    Data::PrintTo = kScreen;
    ASSERT_TRUE(RunReport(QStringLiteral("P"), kOrientationPortrait, false, params, true));
    WatchDrawnTexts(before);
    EXPECT_EQ(cursorAtStop, stop8) << "the cursor stands at the stop";
    ASSERT_EQ(told.size(), 6u);
    EXPECT_EQ(told[1].Text, QStringLiteral("Gus Gray"));
    EXPECT_EQ(told[1].Top, told[0].Top) << "the empty column broke no line";
    EXPECT_EQ(told[1].Left, stop15);
    EXPECT_EQ(told[3].Text, QStringLiteral("CAL"));
    EXPECT_EQ(told[3].Top, told[2].Top + step);
    EXPECT_EQ(told[3].Left, stop8);
    EXPECT_EQ(told[5].Text, QStringLiteral("Next"));
    EXPECT_EQ(told[5].Top, told[4].Top + step) << "the row ended one line down";
}

TEST_F(PreviewTest, RunningAgainOnItsPagesOrOnThePrinter)
{
    ReportParams params;
    params.Insert(kDayBeginKey, 0);
    int runs = 0;
    int pages = 3;
    params.SetCallback([&](Graphics& g, ReportParams&, IssueSink*) {
        ++runs;
        for (int i = 0; i < pages; ++i) {
            MoveTo(g, 0, 1);
            NewPage(g);
        }
        return true;
    });
    Data::PrintTo = kScreen;
    ASSERT_TRUE(RunReport(QStringLiteral("P"), kOrientationLandscape, false, params, true));
    ScriptedOutput::Preview& preview = *output->Previews.back();
    EXPECT_EQ(preview.CurrentPage, 3);
    EXPECT_EQ(preview.Orientation, kOrientationLandscape);
    EXPECT_TRUE(preview.DayRange);

    pages = 1;
    Data::PrintTo = kTextFile;
    preview.Rerun(false);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(preview.CurrentPage, 1);
    EXPECT_EQ(preview.Shown, QStringLiteral("2 Pages"));
    EXPECT_EQ(Data::PrintTo, kTextFile) << "put back";
    EXPECT_EQ(output->Previews.size(), 1u) << "the same window";

    // On the printer in the preview's orientation, whatever the option says now.
    Orientation = kOrientationPortrait;
    output->PrinterAccepted = false;
    preview.Rerun(true);
    EXPECT_EQ(runs, 2) << "printer dialog cancelled";
    EXPECT_EQ(Data::PrintTo, kTextFile);
    output->PrinterAccepted = true;
    preview.Rerun(true);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(preview.CurrentPage, 1) << "the preview's pages untouched";

    // Not while a report runs.
    params.SetCallback([&](Graphics&, ReportParams&, IssueSink*) {
        ++runs;
        preview.Rerun(false);
        return true;
    });
    Data::PrintTo = kTextFile;
    RunReport(QStringLiteral("Other"), kOrientationPortrait, false, params, true);
    EXPECT_EQ(runs, 4);
}

TEST_F(PreviewTest, ARerunWithoutItsRoutineSaysSo)
{
    ScriptedOutput::Preview& preview = Preview(1);
    preview.Params.reset();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("This report needs to be upgraded in order to Refresh or Print.  Please notify "
                                    "technical support."),
                     1, kIconCaution);
    preview.Rerun(false);
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("Params = Nil in frmViewer.Rerun"));
}

TEST_F(PreviewTest, TheDayRangeChooser)
{
    ReportParams params;
    params.Insert(kDayBeginKey, 2);
    params.Insert(kDayEndKey, 4);
    // Without a chooser: told, nothing changes.
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The day-range chooser is not available."));
        EXPECT_FALSE(ChooseReportDays(params, QStringLiteral("T")));
    }
    EXPECT_EQ(params.Value(kDayBeginKey).toInt(), 2);

    int mode = 0;
    QString caption;
    std::optional<std::pair<qint64, qint64>> answer;
    SetDayRangeChooser([&](int m, const QString& c) {
        mode = m;
        caption = c;
        return answer;
    });
    // Cancelled before any range was chosen: never -1 days.
    EXPECT_FALSE(ChooseReportDays(params, QStringLiteral("Roster")));
    EXPECT_EQ(mode, kReportDaysMode);
    EXPECT_EQ(caption, QStringLiteral("Roster"));
    EXPECT_EQ(params.Value(kDayBeginKey).toInt(), 2);
    EXPECT_EQ(params.Value(kDayEndKey).toInt(), 4);

    answer = std::make_pair(qint64(5), qint64(9));
    EXPECT_TRUE(ChooseReportDays(params, QStringLiteral("Roster")));
    EXPECT_EQ(params.Value(kDayBeginKey).toInt(), 5);
    EXPECT_EQ(params.Value(kDayEndKey).toInt(), 9);
    EXPECT_EQ(Data::ReportDayBegin, 5);

    // Cancelled later: the params and the report days as they stood.
    answer.reset();
    params.Insert(kDayBeginKey, 1);
    EXPECT_FALSE(ChooseReportDays(params, QStringLiteral("Roster")));
    EXPECT_EQ(params.Value(kDayBeginKey).toInt(), 1);
    EXPECT_EQ(params.Value(kDayEndKey).toInt(), 9);
    EXPECT_EQ(Data::ReportDayBegin, 5);
}

}  // namespace
