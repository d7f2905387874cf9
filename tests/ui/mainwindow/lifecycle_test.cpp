// The main window's life: the week range command, closing (the main window's
// place and tabs, whichever window closes) and the reminder about published
// dates in the past, on its own and when an administrator's window opens.

#include "mainwindow/MainWindowTestSupport.h"
#include "ui/mainwindow/MainWindows.h"

#include "data/DBParams.h"
#include "data/MessageBox.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace MainWindowTest;

class MainWindowLife : public MainWindowFixture {};

TEST_F(MainWindowLife, TheWeekRangeRefillsScrollsBackAndRedrawsEvenWhenCancelled)
{
    frmMain* w = Open();
    // The range is set by hand because a scroll bar limits its value to its range; without room up
    // to 21 the next line might leave it at 0 and the later check would prove nothing.
    w->scrGrid->setRange(0, 40);
    w->scrGrid->setValue(21);
    Record(WindowId::SetDays);  // the chooser closes without a choice
    // Read after the scrolling above, so that only drawings from the click onwards are counted.
    const qint64 drawings = w->GridDrawings();
    w->tbWeeks->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmSetDays 1")}) << "asked for the active days";
    EXPECT_EQ(w->scrGrid->value(), 0);
    EXPECT_GT(w->GridDrawings(), drawings);
}

TEST_F(MainWindowLife, ClosingAFurtherWindowStoresTheMainWindowsPlaceAndQuits)
{
    // Instance() gives the main window and Open() below a further one; the test depends on keeping
    // the two apart.
    frmMain* main = frmMain::Instance();
    main->show();
    ASSERT_TRUE(SpinUntil([&] { return main->isVisible(); }));
    main->setGeometry(QRect(QPoint(120, 90), QSize(900, 560)));
    // The window system may apply a move or resize later than the call, so the test waits until
    // the geometry has arrived before going on.
    ASSERT_TRUE(SpinUntil([&] { return main->geometry() == QRect(QPoint(120, 90), QSize(900, 560)); }));
    frmMain* further = Open();
    // A place and size unlike the main window's: had the closing window's own been stored, Left
    // would be 400 and not 120.
    further->setGeometry(QRect(QPoint(400, 300), QSize(880, 500)));
    ASSERT_TRUE(SpinUntil([&] { return further->geometry().topLeft() == QPoint(400, 300); }));

    further->close();
    const Data::ScreenGeometry* place = nullptr;
    // The pointer leads into the shared list and holds only as long as that list is unchanged, so
    // nothing is opened or closed between here and the checks.
    for (const Data::ScreenGeometry& g : Data::ScreenGeometries)
        if (g.GetName() == QLatin1String("frmMain")) place = &g;
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->Left, 120);
    EXPECT_EQ(place->Top, 90);
    EXPECT_EQ(place->Width, 900);
    EXPECT_EQ(place->LayoutVersion, 2);
    EXPECT_TRUE(Startup::QuitRequested());
}

TEST_F(MainWindowLife, OtherWindowsOpenTheMainWindowByItsId)
{
    MainWindows::RegisterOpener();
    // OpenInstance() only looks and does not create, unlike Instance(), so it can show that the
    // window comes from the opener.
    ASSERT_EQ(frmMain::OpenInstance(), nullptr);
    ASSERT_TRUE(Windows::Open(WindowId::Main));
    frmMain* main = frmMain::OpenInstance();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(Windows::Open(WindowId::Main));
    EXPECT_EQ(frmMain::OpenInstance(), main) << "the open one comes to the front, no second is made";
}

// ---------------------------------------------------------------- published dates

class MainWindowPublishedDates : public DatabaseTest {
protected:
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The opener from RecordOpenings() captures this fixture, so it has to go before the
        // fixture does.
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }
    // A camp that began `daysAgo` days ago and lasts `weeks` weeks.
    void Camp(qint64 daysAgo, qint64 weeks)
    {
        // The opening date is counted as day 0: a camp begun 3 days ago is on day 3 today, and
        // with 2 weeks it runs from day 0 to day 13.
        Data::OpenDate = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(0, 0));
        Data::MaxWeek = weeks;
    }
    // Dates are counted from today, so the cases keep their meaning on whichever day the test
    // runs; Day(-1) is yesterday.
    static QString Day(qint64 fromToday)
    {
        return QDate::currentDate().addDays(fromToday).toString(QStringLiteral("yyyy-MM-dd"));
    }
    void RecordOpenings()
    {
        // Counts the request and reports success without making a settings window.
        Windows::SetOpener(WindowId::DB, [this](QWidget*, qint64) {
            ++settingsOpened;
            return true;
        });
    }

    QPointer<frmMain> window;
    int settingsOpened = 0;
};

TEST_F(MainWindowPublishedDates, OnlyAnEndBeforeTodayInARunningCampAsksAndFixNowOpensTheSettings)
{
    struct Case {
        const char* Name;
        qint64 DaysAgo, Weeks;
        QString PublishEnd;  // empty: no parameter stored
        bool Asks;
        // The button the prompter presses: 1 fixes now and 3 leaves it for later. It is 0 where no
        // question is expected, and is then not used.
        int Answer;
    };
    const Case cases[] = {
        {"yesterday, fix now", 3, 2, Day(-1), true, 1},
        {"last month, fix later", 3, 2, Day(-30), true, 3},
        {"with a time after the date", 3, 2, Day(-2) + QStringLiteral(" 00:00:00"), true, 3},
        {"today", 3, 2, Day(0), false, 0},
        {"next week", 3, 2, Day(7), false, 0},
        {"no parameter: today", 3, 2, QString(), false, 0},
        {"not a date", 3, 2, QStringLiteral("soon"), false, 0},
        // The camp's last day (day 13) is today or gone: no reminder however old.
        {"camp ends today", 13, 2, Day(-60), false, 0},
        {"camp over", 40, 2, Day(-60), false, 0},
    };
    // One window serves all the cases, so each check has to go by the camp and parameter set for
    // its own case.
    window = frmMain::NewWindow();
    RecordOpenings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Camp(c.DaysAgo, c.Weeks);
        // The row is removed outright, since otherwise the value stored by the case before would
        // still be there.
        if (c.PublishEnd.isEmpty())
            TestDB::AdminExecute(QStringLiteral("DELETE FROM db WHERE ParamName='PublishDateEnd'"));
        else
            Data::SetDBParam(QStringLiteral("PublishDateEnd"), c.PublishEnd);
        settingsOpened = 0;
        ScopedPrompter prompter;
        if (c.Asks) prompter->Expect(QStringLiteral("Published dates are in the past!"), c.Answer, kIconCaution);
        window->CheckPublishedDates();
        EXPECT_TRUE(prompter->Pending().empty());
        // Only the answer 1 may open the settings, and just once: the case answered with 3 is
        // asked as well but must leave the counter at 0.
        EXPECT_EQ(settingsOpened, c.Asks && c.Answer == 1 ? 1 : 0);
    }
}

TEST_F(MainWindowPublishedDates, OpeningRemindsAnAdministratorOnly)
{
    // Day 3 of 14 with an end of yesterday is a state that calls for the reminder, so in the first
    // round only the missing administrator right can keep it away.
    Camp(3, 2);
    Data::SetDBParam(QStringLiteral("PublishDateEnd"), Day(-1));
    for (const bool admin : {false, true}) {
        SCOPED_TRACE(admin ? "admin" : "not admin");
        // Set before the window is made and shown, because the reminder under test belongs to the
        // opening.
        Data::AdminPriv = admin;
        ScopedPrompter prompter;
        if (admin) prompter->Expect(QStringLiteral("Published dates are in the past!"), 3);
        window = frmMain::NewWindow();
        window->show();
        // Lets events queued by the showing run, so that a reminder raised from the event loop
        // falls within this prompter's life.
        QApplication::processEvents();
        EXPECT_TRUE(prompter->Pending().empty());
        EXPECT_TRUE(Data::MainWindowOpened);
        // Each round needs a window that opens afresh. The pointer turns null here, which leaves
        // TearDown() nothing to delete.
        delete window.data();
    }
}

}  // namespace
