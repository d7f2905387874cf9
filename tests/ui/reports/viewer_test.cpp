// The preview window offscreen: its status line, scrolling by wheel, Escape,
// running the report again (refresh keeps the place, print keeps the
// orientation, automatic refresh on activation), the print-right redirect as
// the main windows show it, and the day-range button only for a report that
// reads the day range.

#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Launch.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/SwitchButton.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/reports/OutputWindows.h"
#include "ui/reports/frmErrors.h"
#include "ui/reports/frmViewer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <set>

namespace {

// The program's windows, with the printer printing to a PDF file.
class FilePrinter : public Reports::QtOutputDialogs {
public:
    // Must be set before a print starts. Later prints go to the same path, so the file holds the
    // last one.
    QString File;
    // Counts opened print jobs, not pages.
    int Printed = 0;
    // Carries the caller's orientation into the PDF, where MediaBox can read it back. The returned
    // job takes over the printer.
    std::unique_ptr<orvo::PrintJob> OpenPrinter(const QString& title, bool landscape) override
    {
        ++Printed;
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(File);
        printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        return Reports::PrinterJob(std::move(printer));
    }
    // A fixed size keeps the page layout the same whatever printer the machine has.
    QPageSize DefaultPageSize() override { return QPageSize(QPageSize::Letter); }
};

// Searches the raw PDF bytes for the first page box and returns its width and height in points:
// "/MediaBox [0 0 792 612]" gives 792 by 612, a landscape page. Latin-1 turns each byte into one
// character, so binary streams in the file do no harm. A file that cannot be opened or has no such
// entry gives the invalid size, -1 by -1, which fails a comparison of width greater than height.
QSizeF MediaBox(const QString& file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) return QSizeF();
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf.readAll()));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Shared ground for the preview and issue list tests. It swaps the program's output windows for
// ones that print to a file and puts the old ones back afterwards. Tests open their windows
// through the report functions and don't own them; TearDown deletes what is left open.
class ViewerTest : public DatabaseTest {
protected:
    // The options and privileges are globals, so they are set afresh for each test; a test may
    // change them without affecting the next.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        EventsFixture::UseOpenDate();
        UseStartReportOptions();
        Data::PrintPriv = true;
        Data::AutoRefresh = false;
        printer = std::make_shared<FilePrinter>();
        printer->File = dir.filePath(QStringLiteral("printed.pdf"));
        // The dialogs in place until now are kept, because TearDown has to install them again.
        previous = orvo::InstallOutputDialogs(printer);
    }
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting a window does not disturb the
        // loop. Windows left open here would be found by the next test that searches the top-level
        // widgets.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<frmViewer*>(widget) || qobject_cast<frmErrors*>(widget)) delete widget;
        orvo::InstallOutputDialogs(previous);
        Data::PrintTo = orvo::kScreen;
        DatabaseTest::TearDown();
    }
    // A preview of `pages` pages; the routine counts its runs.
    frmViewer* Preview(int& pages, qint64 orientation = orvo::kOrientationPortrait, bool rerunnable = true)
    {
        orvo::ReportParams params;
        // `pages` is held by reference: a test changes its variable to make the next run longer or
        // shorter, and the variable must outlive every run of the report.
        params.SetCallback([this, &pages](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            ++runs;
            // Each pass breaks to a new page before it prints, so the value counts the breaks: 0
            // still gives one page and 2 gives three.
            for (int i = 0; i < pages; ++i) {
                orvo::MoveTo(g, 0, 1);
                orvo::NewPage(g);
                orvo::Print(g, QStringLiteral("page"));
            }
            return true;
        });
        Data::PrintTo = orvo::kScreen;
        // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Preview"), orientation, false, params, rerunnable));
        // Null when the current viewer is absent or of another class.
        return dynamic_cast<frmViewer*>(orvo::CurrentViewer);
    }

    QTemporaryDir dir;
    std::shared_ptr<FilePrinter> printer;
    // The dialogs installed before the test, held only so they can be restored.
    std::shared_ptr<orvo::OutputDialogs> previous;
    // Counts report runs over all the windows of one test, not per window.
    int runs = 0;
};

// The last two cases sit on either side of the limit: 100 breaks make 101 pages, which are still
// counted, while one break more replaces the count with the message.
TEST_F(ViewerTest, TheStatusLineCountsThePages)
{
    struct Case {
        int More;  // page breaks after the first page
        QString Status;
    };
    const Case cases[] = {{0, QStringLiteral("1 Page")},
                          {2, QStringLiteral("3 Pages")},
                          {100, QStringLiteral("101 Pages")},
                          {101, QStringLiteral("Exceeded maximum number of viewer pages.")}};
    for (const Case& c : cases) {
        // A copy, because Preview takes a reference it can't bind to the constant case.
        int pages = c.More;
        frmViewer* viewer = Preview(pages);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->lblStatus->text(), c.Status);
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Preview"));
        EXPECT_TRUE(viewer->isVisible());
    }
}

TEST_F(ViewerTest, WheelEscapeAndScrolling)
{
    int pages = 2;
    frmViewer* viewer = Preview(pages);
    // Two breaks make three pages, and the bar's range is one page height for each.
    EXPECT_EQ(viewer->scrlV->maximum(), 3 * viewer->ViewerPageHeight);
    // One wheel notch is an angle of 120 and moves the bar by the font size: from 100 to 110 at
    // size 10, to 112 at size 12. The size changes while the window is open, so it has to be read
    // at each wheel event.
    for (const qint64 size : {10, 12}) {
        orvo::FontSize = size;
        viewer->scrlV->setValue(100);
        QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->cvViewer, &down);
        EXPECT_EQ(viewer->scrlV->value(), 100 + size);
        QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer->cvViewer, &up);
        EXPECT_EQ(viewer->scrlV->value(), 100);
    }
    // A touchpad's half steps add up to whole ones, each way.
    orvo::FontSize = 10;
    viewer->scrlV->setValue(100);
    // From 100, the first -60 is only stored and the second completes a step to 110. The third is
    // stored again, but the turn to 120 drops it: a full step back to 100 follows, where adding
    // the two up would leave 60 and no movement. The last two halves then make one step to 90.
    for (const auto& [angle, value] : {std::pair{-60, 100}, {-60, 110}, {-60, 110}, {120, 100}, {60, 100}, {60, 90}}) {
        QWheelEvent half(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                         Qt::ScrollUpdate, false);
        QApplication::sendEvent(viewer->cvViewer, &half);
        EXPECT_EQ(viewer->scrlV->value(), value) << angle;
    }
    // Past the start of page 2 the status names it once the bar moves.
    // Scrolled to the start of page 2, its blue top edge is the area's first row.
    viewer->scrlV->setValue(int(viewer->ViewerPageHeight));
    // Filled with black first, so the blue and white read below can only come from the viewer's
    // own painting.
    QImage area(viewer->cvViewer->size(), QImage::Format_RGB32);
    area.fill(Qt::black);
    {
        QPainter painter(&area);
        // The paint routine is called directly, so the check does not wait for a paint event.
        viewer->cvViewer_Paint(painter);
    }
    EXPECT_EQ(area.pixelColor(area.width() / 2, 0), QColor(0, 0, 255));
    EXPECT_EQ(area.pixelColor(area.width() / 2, 5), QColor(Qt::white));
    viewer->scrlV->setValue(int(viewer->ViewerPageHeight + 6));
    EXPECT_EQ(viewer->lblStatus->text(), QStringLiteral("Page 2 of 3"));

    // A QPointer turns null when its object is deleted, so it can still be asked once the window
    // is gone.
    QPointer<frmViewer> alive(viewer);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the scroll bar, not the window: Escape must work while a control inside has the
    // focus.
    QApplication::sendEvent(viewer->scrlV, &escape);
    // No event loop runs here, so a deletion posted for later has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "Escape closes the window";
}

TEST_F(ViewerTest, RefreshKeepsThePlaceAndPrintKeepsTheOrientation)
{
    int pages = 3;
    frmViewer* viewer = Preview(pages, orvo::kOrientationLandscape);
    // A place within the four pages of this run but beyond the end of the one-page run below.
    viewer->scrlV->setValue(1500);
    viewer->cmdRefresh->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(viewer->scrlV->value(), 1500);
    // The routine reads this variable by reference, so the next refresh draws a single page. The
    // bar then ends at one page height, and 1500 is cut down to that.
    pages = 0;
    viewer->cmdRefresh->click();
    EXPECT_EQ(viewer->scrlV->value(), viewer->ViewerPageHeight) << "limited to the shorter run";
    EXPECT_EQ(viewer->lblStatus->text(), QStringLiteral("1 Page"));

    // The global is set against the preview's orientation, so a landscape file can only come from
    // what the viewer itself remembered.
    orvo::Orientation = orvo::kOrientationPortrait;
    viewer->cmdPrint->click();
    EXPECT_EQ(printer->Printed, 1);
    const QSizeF box = MediaBox(printer->File);
    EXPECT_GT(box.width(), box.height()) << "landscape, as the preview was opened";
    // Printing from the preview must leave the chosen output as it was.
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
}

// Follows the run counter: opening makes 1, switching on 2, activation while on 3. Switching off
// adds nothing. The second window's opening makes 4 and the fixed report's opening 5, where it
// stays.
TEST_F(ViewerTest, AutomaticRefresh)
{
    int pages = 0;
    frmViewer* viewer = Preview(pages);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(viewer->swAutoRefresh->Value());
    viewer->Event_Activate();
    EXPECT_EQ(runs, 1) << "off: activation runs nothing";
    viewer->swAutoRefresh->SetValue(true);
    EXPECT_EQ(runs, 2) << "switched on: runs at once";
    EXPECT_TRUE(Data::AutoRefresh);
    viewer->Event_Activate();
    EXPECT_EQ(runs, 3);
    viewer->swAutoRefresh->SetValue(false);
    EXPECT_EQ(runs, 3);
    EXPECT_FALSE(Data::AutoRefresh);

    // Opened with the option on: the switch shows it and the opening runs nothing more.
    Data::AutoRefresh = true;
    // The first window is still open with its switch off, so the 4 below counts just this opening.
    frmViewer* second = Preview(pages);
    EXPECT_TRUE(second->swAutoRefresh->Value());
    EXPECT_EQ(runs, 4);
    // A report that cannot run again is never run on activation.
    frmViewer* fixed = Preview(pages, orvo::kOrientationPortrait, false);
    EXPECT_TRUE(fixed->cmdRefresh->isHidden());
    EXPECT_TRUE(fixed->cmdDays->isHidden());
    EXPECT_EQ(fixed->cvViewer->geometry().top(), 10);
    // The option is still on here, so it is the report's own setting that holds the run back.
    fixed->Event_Activate();
    EXPECT_EQ(runs, 5);
}

TEST_F(ViewerTest, ARedirectToTheScreenShowsOnEveryMainWindow)
{
    std::unique_ptr<frmMain> first(frmMain::NewWindow());
    std::unique_ptr<frmMain> second(frmMain::NewWindow());
    // Without the privilege, a PDF output is turned into a preview. SetUp grants it again for the
    // next test.
    Data::PrintPriv = false;
    Data::PrintTo = orvo::kPDFFile;
    // Both windows start on PDF, so a button that did not follow the redirect would show.
    for (frmMain* window : {first.get(), second.get()}) window->tbPDF->setChecked(true);
    orvo::ReportParams params;
    params.SetCallback([](orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink*) { return true; });
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not authorized to print, output is being redirected to the screen."), 1,
                         kIconCaution);
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("R"), orvo::kOrientationPortrait, false, params, true));
    }
    // The redirect changes the global choice itself, not just this run, which is why the windows'
    // buttons must follow.
    EXPECT_EQ(Data::PrintTo, orvo::kScreen);
    for (frmMain* window : {first.get(), second.get()}) {
        EXPECT_TRUE(window->tbScreen->isChecked());
        for (QToolButton* other : {window->tbPrinter, window->tbText, window->tbCSV, window->tbPDF})
            EXPECT_FALSE(other->isChecked()) << other->objectName().toStdString();
    }
    EXPECT_NE(dynamic_cast<frmViewer*>(orvo::CurrentViewer), nullptr);
}

TEST_F(ViewerTest, AnIssueListWindowKeepsTaggedRows)
{
    orvo::ReportParams params;
    params.SetCallback([this](orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink* issues) {
        ++runs;
        orvo::AddIssue(issues, 10005, 7, QStringLiteral("Cabin 1 has no counselor"));
        // The two lines, one of them empty, add a single row: with the issue above, the list has
        // two rows.
        orvo::AddIssueLines(issues, 10002, 3, QStringLiteral("Mon"), {QStringLiteral("a"), QString()});
        return true;
    });
    ASSERT_TRUE(orvo::RunIssueReport(QStringLiteral("Bunk Issues"), params, true));
    frmErrors* list = nullptr;
    // The list window is found among the top-level widgets; TearDown of the earlier tests has
    // removed theirs.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmErrors*>(widget)) list = found;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Bunk Issues"));
    EXPECT_TRUE(list->cmdDays->isHidden()) << "no day range in its params";
    ASSERT_EQ(list->lstItems->topLevelItemCount(), 2);
    // Rows stand in the order they were added, each with the item type and record ID it was given.
    EXPECT_EQ(frmErrors::RowItemType(1, *list->lstItems), 10002);
    EXPECT_EQ(frmErrors::RowRecordID(0, *list->lstItems), 7);
    list->cmdRefresh->click();
    EXPECT_EQ(runs, 2);
    // Without emptying, the second run would bring the list to four rows.
    EXPECT_EQ(list->lstItems->topLevelItemCount(), 2) << "emptied before the run";
}

// The checking reports from their buttons, in the windows: the overloaded
// locations read the day range and offer its button; the events with staff
// issues fix their days in their statement, so neither the preview nor the
// issue list offers one (it would relabel the days and list the same
// events), and they still list the range's events, on a refresh too.
TEST_F(ViewerTest, OnlyAReportThatReadsTheDayRangeOffersTheDayRangeButton)
{
    const EventsFixture::Camp camp = EventsFixture::MakeCamp();
    EventsFixture::LogIn();
    Data::StaffPriv = true;
    // Two staff are required and the test assigns none, so the events have a staff issue to
    // report.
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("MinStaff"), 2}}));
    const qint64 first = EventsFixture::Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    const qint64 second = EventsFixture::Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    // Day 3 lies outside the range 1 to 2 set below, so this event must not be listed.
    const qint64 after = EventsFixture::Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    for (qint64 event : {first, second, after}) EventsFixture::BunkTicket(event, camp.Bunks[0]);
    Data::DayBegin = 1;
    Data::DayEnd = 2;

    struct Case {
        const char* button;
        bool list;  // "Display results in active list"
        bool dayRange;
    };
    const Case cases[] = {
        {"cmdEventStaffIssues", false, false},
        {"cmdEventStaffIssues", true, false},
        {"cmdOverloadedLoc", false, true},
        {"cmdOverloadedLoc", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.list ? " to the issue list" : " to the preview"));
        // Windows of earlier cases stay open until TearDown, so the new one is recognized by not
        // being in this set.
        std::set<QWidget*> before;
        for (QWidget* widget : QApplication::topLevelWidgets()) before.insert(widget);
        Data::PrintTo = orvo::kScreen;
        Reports::LaunchOptions options;
        options.ItemList = c.list;
        ASSERT_EQ(Reports::Launch(QString::fromLatin1(c.button), options).Outcome, Reports::LaunchOutcome::Ran);
        frmViewer* viewer = nullptr;
        frmErrors* list = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (before.count(widget)) continue;
            if (auto* found = qobject_cast<frmViewer*>(widget)) viewer = found;
            if (auto* found = qobject_cast<frmErrors*>(widget)) list = found;
        }
        // The casts give both branches of the conditional one common pointer type.
        ASSERT_NE(c.list ? static_cast<QWidget*>(list) : static_cast<QWidget*>(viewer), nullptr);
        QPushButton* days = c.list ? list->cmdDays : viewer->cmdDays;
        QPushButton* refresh = c.list ? list->cmdRefresh : viewer->cmdRefresh;
        EXPECT_EQ(!days->isHidden(), c.dayRange);
        EXPECT_FALSE(refresh->isHidden());
        if (!c.list || QLatin1String(c.button) != QLatin1String("cmdEventStaffIssues")) continue;
        // Reads the rows anew at each call, so it serves both before and after the refresh.
        const auto listed = [list] {
            std::vector<qint64> ids;
            for (int row = 0; row < list->lstItems->topLevelItemCount(); ++row)
                ids.push_back(frmErrors::RowRecordID(row, *list->lstItems));
            return ids;
        };
        EXPECT_EQ(listed(), (std::vector<qint64>{first, second}));
        // The refresh must list the same two events again, neither doubled nor widened to day 3.
        refresh->click();
        EXPECT_EQ(listed(), (std::vector<qint64>{first, second}));
    }
}

}  // namespace
