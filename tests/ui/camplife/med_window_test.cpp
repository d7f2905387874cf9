// The medication window offscreen, on the database: its toolbar follows the
// shared output and orientation settings, its menu commands open their
// windows by WindowId and log in again (Select Schedule with a scripted
// connection and login), the medical right is asked at every door (a login
// without it closes the window without ending the program, a medical start
// screen without it asks for the login again), and the trip list: choosing a
// trip, marking it, and the message row that is no trip.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/events_fixture.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/login_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"
#include "ui/app/Quitting.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/controls/SwitchButton.h"
#include "ui/controls/TabButton.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/program/Startup.h"
#include "ui/setup/frmDBConnect.h"

#include "data/App.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace EventsFixture;

// Used both to create the nurse and to log her in from the scripted login window, so the two
// always match.
const QString kNursePassword = QStringLiteral("pills");

// The toolbar button of that name that is down, or "" when none of the names is.
QString Pressed(frmMainMed* window, const QStringList& names)
{
    // Collects all buttons that are down instead of stopping at the first. Two at once give a text
    // such as "tbScreen,tbPDF", which then fails the comparison with a single name.
    QStringList down;
    for (const QString& name : names) {
        if (window->findChild<QToolButton*>(name)->isChecked()) down << name;
    }
    return down.join(QLatin1Char(','));
}

// The output buttons form one group and the orientation buttons below another. At most one button
// of a group should be down, and a press in one group must not touch the other.
const QStringList kOutputButtons{QStringLiteral("tbPrinter"), QStringLiteral("tbScreen"), QStringLiteral("tbText"),
                                 QStringLiteral("tbCSV"), QStringLiteral("tbPDF")};
const QStringList kOrientationButtons{QStringLiteral("tbPortrait"), QStringLiteral("tbLandscape"),
                                      QStringLiteral("tbAutoOrient")};

// Counts the stored marks over all trips, so a stray mark on another event would show as well.
qint64 MedPrepRows()
{
    return PeopleFixture::Count(QStringLiteral("SELECT COUNT(*) FROM medprep"));
}

// A nurse with the medical right is logged in, and most windows that the medication window can
// open are replaced by a recorder. Tests change the shared state freely; SetUp and TearDown put it
// back.
class MedWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A quit request is kept outside the window and would leak into the next test, so it is
        // reset at both ends.
        Startup::ResetState();
        // Entry 1 points to the test database, so a reconnect during a test comes back to the same
        // data.
        App().DatabaseConnection[1] = TestDB::Entry().Encode();
        App().DatabaseConnectionIndex = 1;
        // With no automatic login name, the tests that log in do so through the login window.
        Data::AutoLoginUsername.clear();
        nurse_ = LoginFixture::AddUser({.Username = QStringLiteral("nurse"), .Password = kNursePassword,
                                        .StartScreen = Globals::kStartMedical, .Fullname = QStringLiteral("Nora Nurse"),
                                        .MedicalPriv = true});
        Data::CurrentUserID = nurse_;
        Data::MedicalPriv = true;
        for (WindowId id : {WindowId::Staff, WindowId::Reports, WindowId::SetDays, WindowId::Options,
                            WindowId::ChangePassword, WindowId::Log, WindowId::SlackID, WindowId::Medication,
                            WindowId::MedicationLabels}) {
            // Records the window's name and record ID instead of opening anything, and reports
            // success. The check-in window is not in this list, so its menu command opens the real
            // one. The function refers to this fixture and is cleared in TearDown.
            Windows::SetOpener(id, [this, id](QWidget*, qint64 record) {
                opened << WindowName(id) + QLatin1Char(' ') + QString::number(record);
                return true;
            });
        }
    }

    void TearDown() override
    {
        // The scripts may refer to local variables of the finished test, so they are dropped
        // before anything else can open a dialog.
        frmLogin::SetModalScript({});
        frmDBConnect::SetModalScript({});
        // Every window the test opened (a login may have opened the main
        // window); deleting runs no close event, so nothing asks to quit.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Deletion is only queued here. Deleting at once could destroy another window owned by
            // this one while the loop still holds its pointer.
            if (window->isWindow() && !qobject_cast<QMenu*>(window)) window->deleteLater();
        }
        // No event loop is running that would carry out the queued deletions, so they are forced
        // now, while the openers and the database are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Startup::ResetState();
        // A test may end without a connection; it is restored before the base class takes over.
        if (!Data::DBConnected) {
            App().DatabaseConnectionIndex = 1;
            Data::ConnectDatabase();
        }
        DatabaseTest::TearDown();
    }

    // Shows the window and delivers the pending events, so the activation that showing brings has
    // been handled before the test goes on.
    frmMainMed* Open()
    {
        frmMainMed* window = frmMainMed::Instance();
        window->show();
        QApplication::processEvents();
        return window;
    }

    // A camp with one trip on day 3 whose activity needs medications, and one
    // event of an activity that needs none.
    qint64 MakeTrip()
    {
        const Camp camp = MakeCamp();
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Ridge")}});
        // MedsNeeded is what separates the two activities. Both events lie on day 3, so a list
        // with a single row shows that the other one was filtered out.
        const qint64 hike = Act(QStringLiteral("Hike"), camp.Dept, {{QStringLiteral("MedsNeeded"), 1}});
        const qint64 trail = ActLoc(hike, QStringLiteral("Ridge"), {{QStringLiteral("LocID"), loc}});
        const qint64 range = ActLoc(camp.Act, QStringLiteral("Range 2"), {{QStringLiteral("LocID"), loc}});
        Event(range, camp.EType, 3, camp.Periods[0]);
        // The caller gets the event's ID, which is the value a trip row carries and the label
        // window receives.
        return Event(trail, camp.OverlayEType, 3, camp.Periods[1]);
    }

    // Making the row current runs the window's own selection handling, as a click on it would.
    void Select(frmMainMed* window, int row) { window->lstTrips->setCurrentItem(window->lstTrips->topLevelItem(row)); }

    qint64 nurse_ = 0;
    // One entry per opened window in the form "name id", where 0 means that no record was passed.
    QStringList opened;
};

// ---------------------------------------------------------------- toolbar

TEST_F(MedWindowTest, ActivationShowsTheSharedOutputKindAndOrientation)
{
    // Each case gives the shared settings before activation, the output kind expected afterwards,
    // and the one button of each group that should be down.
    struct Case {
        qint64 PrintTo, Orientation;
        qint64 ExpectedPrintTo;
        const char* Output;
        const char* Orient;
    };
    // An output kind without a button falls back to the screen: 7 and 5 both become 2. An unknown
    // orientation such as 99 gets no fallback check; it simply leaves its whole group up.
    const Case cases[] = {
        {7, orvo::kOrientationAsReportAsks, 2, "tbScreen", "tbAutoOrient"},  // the camper view has no button
        {5, orvo::kOrientationPortrait, 2, "tbScreen", "tbPortrait"},        // nor has the issue list
        {orvo::kPDFFile, orvo::kOrientationLandscape, 6, "tbPDF", "tbLandscape"},
        {orvo::kPrinter, 99, 1, "tbPrinter", ""},                            // no orientation button down
    };
    frmMainMed* window = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PrintTo);
        // Every button down first: activation puts up what it does not press.
        for (const QString& name : kOutputButtons + kOrientationButtons)
            window->findChild<QToolButton*>(name)->setChecked(true);
        // Both settings are globals shared with other windows. They are set before the activation
        // because that is when the toolbar reads them.
        Data::PrintTo = c.PrintTo;
        orvo::Orientation = c.Orientation;
        window->Event_Activate();
        // The fallback is written back to the setting and not just shown, so the button and the
        // real output kind agree.
        EXPECT_EQ(Data::PrintTo, c.ExpectedPrintTo);
        EXPECT_EQ(Pressed(window, kOutputButtons), QLatin1String(c.Output));
        EXPECT_EQ(Pressed(window, kOrientationButtons), QLatin1String(c.Orient));
    }
}

TEST_F(MedWindowTest, AToolbarPressWritesTheSettingAndLeavesOnlyItsButtonDown)
{
    frmMainMed* window = Open();
    Data::PrintTo = orvo::kScreen;
    orvo::Orientation = orvo::kOrientationAsReportAsks;
    window->Event_Activate();
    // A checkable button goes up again on a second click. Pressing twice shows that the window
    // holds it down, since the setting has not changed.
    for (int press = 0; press < 2; ++press) {
        window->tbPDF->click();
        EXPECT_EQ(Data::PrintTo, orvo::kPDFFile);
        EXPECT_EQ(Pressed(window, kOutputButtons), QStringLiteral("tbPDF"));
    }
    window->tbLandscape->click();
    EXPECT_EQ(orvo::Orientation, orvo::kOrientationLandscape);
    EXPECT_EQ(Pressed(window, kOrientationButtons), QStringLiteral("tbLandscape"));
    EXPECT_EQ(Pressed(window, kOutputButtons), QStringLiteral("tbPDF")) << "the other group is left alone";
}

TEST_F(MedWindowTest, TheDayRangeButtonOpensTheActiveDaysChooserThenRebuildsTheList)
{
    frmMainMed* window = Open();
    // A row that no refill would produce, so its absence afterwards proves that the list was
    // rebuilt.
    window->lstTrips->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("stale")}));
    window->tbWeeks->click();
    // The chooser is opened with the value 1, unlike the menu windows, which get 0.
    EXPECT_EQ(opened, QStringList{WindowName(WindowId::SetDays) + QStringLiteral(" 1")});
    ASSERT_EQ(window->lstTrips->topLevelItemCount(), 1);
    // There are no trips here, so the rebuilt list holds its message row alone.
    EXPECT_EQ(window->lstTrips->topLevelItem(0)->text(0), QStringLiteral("All medications prepared"));
}

TEST_F(MedWindowTest, ResizingHoldsTheBusyFlagUntilTheSizeSettles)
{
    frmMainMed* window = Open();
    window->resize(window->width() + 80, window->height() + 60);
    // The flag is up as soon as the size changes and falls later, while events are being
    // processed.
    EXPECT_TRUE(Data::Busy);
    QElapsedTimer waited;
    // The wait is limited to 30 seconds, so a flag that never falls fails the test instead of
    // hanging it.
    waited.start();
    while (Data::Busy && waited.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(Data::Busy);
    // The list is 400 wide at the start and takes the whole extra width: 400 + 80 = 480.
    EXPECT_EQ(window->lstTrips->width(), 400 + 80) << "the list stretches with the window";
}

// ---------------------------------------------------------------- menus

TEST_F(MedWindowTest, MenuCommandsAndToolbarButtonsOpenTheirWindowsByWindowId)
{
    frmMainMed* window = Open();
    struct Case {
        const char* Command;
        WindowId Opens;
    };
    // The password window can be reached from two menus, so both commands are listed with the same
    // target.
    const Case cases[] = {
        {"FileChangePassword", WindowId::ChangePassword}, {"ToolsChangePassword", WindowId::ChangePassword},
        {"FilePrintReports", WindowId::Reports},           {"ToolsLog", WindowId::Log},
        {"ToolsOptions", WindowId::Options},               {"ToolsSlackIntegration", WindowId::SlackID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        opened.clear();
        // An ASSERT, because the lines below use the menu item and a missing one has to stop the
        // test here.
        ASSERT_NE(window->MenuItem(QLatin1String(c.Command)), nullptr);
        EXPECT_TRUE(window->MenuItem(QLatin1String(c.Command))->isEnabled());
        window->MenuItem(QLatin1String(c.Command))->trigger();
        EXPECT_EQ(opened, QStringList{WindowName(c.Opens) + QStringLiteral(" 0")});
    }
    opened.clear();
    window->tbPeople->click();
    window->tbReports->click();
    window->cmdEditMeds->click();
    EXPECT_EQ(opened, (QStringList{WindowName(WindowId::Staff) + QStringLiteral(" 0"),
                                   WindowName(WindowId::Reports) + QStringLiteral(" 0"),
                                   WindowName(WindowId::Medication) + QStringLiteral(" 0")}));

    // A window without an opener says so (every window this one opens has
    // one now, so one is taken away).
    Windows::SetOpener(WindowId::SlackID, nullptr);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This is not available yet."), 1, kIconNote);
        window->MenuItem(QStringLiteral("ToolsSlackIntegration"))->trigger();
    }

    // This command has no recorder, so the real check-in window appears; TearDown removes it with
    // the other windows.
    window->MenuItem(QStringLiteral("ToolsOutofCamporActivities"))->trigger();
    ASSERT_NE(frmCheckIn::OpenInstance(), nullptr);
    EXPECT_TRUE(frmCheckIn::OpenInstance()->isVisible());
}

TEST_F(MedWindowTest, LoginForgetsTheUserEmptiesTheStatusLineAndShowsTheLoginWindow)
{
    frmMainMed* window = Open();
    EXPECT_TRUE(window->lblStatus->text().startsWith(QStringLiteral("Nora Nurse logged in to ")));
    window->MenuItem(QStringLiteral("FileLogin"))->trigger();
    // The user and the medical right go together: a right that outlived its user would keep the
    // medical functions open to the next person.
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::MedicalPriv);
    EXPECT_TRUE(window->lblStatus->text().isEmpty());
    ASSERT_NE(frmLogin::OpenInstance(), nullptr);
    EXPECT_TRUE(frmLogin::OpenInstance()->isVisible());
    // With nobody logged in the window waits for the login.
    window->Event_Activate();
    // No user and no right is a waiting state and must not close the window. A user without the
    // right is a different case, and there the window does close.
    EXPECT_TRUE(window->isVisible());
}

// Select Schedule empties the list, connects through the connection window,
// logs the user out and in again through the login window, and writes the
// user line; the list stays empty until the next refresh.
TEST_F(MedWindowTest, SelectScheduleConnectsAndLogsInAgainThroughTheLoginWindow)
{
    frmMainMed* window = Open();
    // An invented row, so the test can see the list being emptied.
    window->lstTrips->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("Old trip")}));
    int connectionShown = 0;
    // Cancelling the connection window does not end the sequence: the login still follows and the
    // database is connected at the end.
    frmDBConnect::SetModalScript([&](frmDBConnect& connect) {
        ++connectionShown;
        connect.cmdCancel->click();
    });
    int loginShown = 0;
    frmLogin::SetModalScript([&](frmLogin& login) {
        ++loginShown;
        // Checked inside the script, because by the time the command returns the nurse is logged
        // in again.
        EXPECT_EQ(Data::CurrentUserID, 0) << "the user is logged out first";
        login.Username->setText(QStringLiteral("nurse"));
        login.Password->setText(kNursePassword);
        login.cmdOK->click();
    });

    // The whole sequence, both dialogs included, runs inside this call, so the counters can be
    // read right after it.
    window->MenuItem(QStringLiteral("DatabaseSelectConnect"))->trigger();

    EXPECT_EQ(connectionShown, 1);
    EXPECT_EQ(loginShown, 1);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(Data::CurrentUserID, nurse_);
    // The same window object is kept and reused; a second one would leave two medication windows
    // around.
    EXPECT_EQ(frmMainMed::OpenInstance(), window) << "the nurse's start window is this one";
    EXPECT_TRUE(window->isVisible());
    // Both the old row and any new ones are missing: the login alone does not fill the list.
    EXPECT_EQ(window->lstTrips->topLevelItemCount(), 0);
    EXPECT_TRUE(window->lblStatus->text().startsWith(QStringLiteral("Nora Nurse logged in to ")));
    EXPECT_FALSE(Startup::QuitRequested());
}

TEST_F(MedWindowTest, SelectScheduleWithALoginWithoutTheMedicalRightClosesTheWindowAndTheProgramGoesOn)
{
    // The clerk gets neither the medical right nor a medical start screen, so the login succeeds
    // but this window has no place for the user.
    const qint64 clerk = LoginFixture::AddUser({.Username = QStringLiteral("clerk"), .Password = QStringLiteral("pw")});
    QPointer<frmMainMed> window = Open();
    frmDBConnect::SetModalScript([](frmDBConnect& connect) { connect.cmdCancel->click(); });
    frmLogin::SetModalScript([](frmLogin& login) {
        login.Username->setText(QStringLiteral("clerk"));
        login.Password->setText(QStringLiteral("pw"));
        login.cmdOK->click();
    });

    window->MenuItem(QStringLiteral("DatabaseSelectConnect"))->trigger();
    // Carries out a deletion that closing may have queued, so the guarded pointer tells the truth
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Data::CurrentUserID, clerk);
    EXPECT_TRUE(!window || !window->isVisible());
    // Normally closing this window ends the program. Here the window closes because of the new
    // login, and that must not count as quitting.
    EXPECT_FALSE(Startup::QuitRequested());
}

// ---------------------------------------------------------------- the medical right

TEST_F(MedWindowTest, ActivationAfterALoginWithoutTheRightClosesItButOnlyItsOwnCloseEndsTheProgram)
{
    QPointer<frmMainMed> window = Open();
    // The ID just has to differ from 0 and from the nurse: somebody is logged in, but without the
    // right.
    Data::CurrentUserID = nurse_ + 100;
    Data::MedicalPriv = false;
    window->Event_Activate();
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_FALSE(Startup::QuitRequested());

    Data::CurrentUserID = nurse_;
    Data::MedicalPriv = true;
    // The right is back, so the window opens again, and this time it is closed directly. The
    // contrast shows that the quit request depends on who closes it.
    window = Open();
    window->close();
    EXPECT_TRUE(Startup::QuitRequested());
}

// Its close ends the program as the main window's close does, keeping what
// that keeps for the files written at exit: the main window's open tabs and
// its place.
TEST_F(MedWindowTest, ItsCloseKeepsTheMainWindowsTabsAndPlaceAndEndsTheProgram)
{
    const Camp camp = MakeCamp();
    Data::DBConnected = true;
    // Tabs are kept for the next start when RestoreTabs is set. The list is emptied first, so an
    // entry found later must come from this close.
    Data::RestoreTabs = true;
    Data::SavedTabs.clear();
    frmMain* main = frmMain::Instance();
    main->show();
    QApplication::processEvents();
    ASSERT_NE(main->FindTab(ItemType::Bunk, camp.Bunks[0]), nullptr);
    // One tab is open, which is why one saved entry is expected after the close.
    ASSERT_EQ(main->tabMain->Buttons.size(), 1);

    Open()->close();
    EXPECT_TRUE(Startup::QuitRequested());
    ASSERT_EQ(Data::SavedTabs.size(), 1);
    // A saved tab starts with the item type and the record ID, separated by bars; what follows is
    // not checked.
    EXPECT_TRUE(Data::SavedTabs[0].startsWith(QStringLiteral("%1|%2|").arg(ItemType::Bunk).arg(camp.Bunks[0])))
        << Data::SavedTabs[0].toStdString();
    const Data::ScreenGeometry* place = nullptr;
    // Looks up the stored place by window name, since other windows may have entries too.
    for (const Data::ScreenGeometry& g : Data::ScreenGeometries)
        if (g.GetName() == QLatin1String("frmMain")) place = &g;
    ASSERT_NE(place, nullptr) << "the main window's place is kept";
    EXPECT_EQ(place->Width, main->width());
}

TEST_F(MedWindowTest, AMedicalStartScreenWithoutTheRightIsToldAndTheLoginAsksAgain)
{
    // The start screen and the right are separate settings. The aide has the first without the
    // second, so the password is correct and the login still cannot lead anywhere.
    LoginFixture::AddUser({.Username = QStringLiteral("aide"), .Password = QStringLiteral("pw"),
                           .StartScreen = Globals::kStartMedical});
    // Logs the nurse out first, so a user ID of 0 at the end is not confused with her being still
    // logged in.
    Globals::Login(Globals::kLogOut, QString(), QString());
    frmLogin* login = frmLogin::Instance();
    login->show();
    login->Username->setText(QStringLiteral("aide"));
    login->Password->setText(QStringLiteral("pw"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You are not allowed to use the medication window."), 1, kIconStop);
        login->cmdOK->click();
    }
    // The refused login is undone completely; the aide must not stay logged in behind the login
    // window.
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_TRUE(frmMainMed::OpenInstance() == nullptr || !frmMainMed::OpenInstance()->isVisible());
    // It is the same login window and not a new one, so another try can start from it.
    ASSERT_EQ(frmLogin::OpenInstance(), login);
    EXPECT_TRUE(login->isVisible()) << "the login stays open for another try";
    EXPECT_FALSE(Startup::QuitRequested());
}

TEST_F(MedWindowTest, KeysAreTracedWithTheTraceOnAndNeverConsumed)
{
    frmMainMed* window = Open();
    TraceCapture trace;
    // Each pass sends the key once as an event and once by a direct call. With the trace off
    // neither writes a line; with it on both do, which gives the two lines expected below.
    for (bool debug : {false, true}) {
        Data::DebugInfo = debug;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(window, &press);
        // False means the key was not consumed, so it goes on to its normal handling.
        EXPECT_FALSE(window->Event_KeyDown(QStringLiteral("a")));
    }
    // The flag is global and is switched off again for the tests that follow.
    Data::DebugInfo = false;
    EXPECT_EQ(trace.Lines(), (QStringList{QStringLiteral("Key down in window: a"), QStringLiteral("Key down in window: a")}));
}

// ---------------------------------------------------------------- trips

TEST_F(MedWindowTest, TheFirstFillWaitsForItsTimerAndTheSwitchReplacesIt)
{
    frmMainMed* window = Open();
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(window->Timer1->isSingleShot());
    EXPECT_EQ(window->Timer1->interval(), frmMainMed::kFirstFillDelay);
    // The list is still empty because the single-shot timer has not fired yet.
    EXPECT_EQ(window->lstTrips->topLevelItemCount(), 0);
    // The switch fills the list at once and stops the timer, as a later first fill would repeat
    // the work. The message also differs: "No trips scheduled" here, "All medications prepared"
    // with the switch off.
    window->swTrips->SetValue(true);
    EXPECT_FALSE(window->Timer1->isActive());
    ASSERT_EQ(window->lstTrips->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstTrips->topLevelItem(0)->text(0), QStringLiteral("No trips scheduled"));
}

TEST_F(MedWindowTest, ChoosingATripShowsItAndMarkingItTurnsItGreenOnlyWhenWritten)
{
    const qint64 trip = MakeTrip();
    frmMainMed* window = Open();
    // Fills the list directly instead of waiting for the first timer.
    window->cmdRefresh->click();
    ASSERT_EQ(window->lstTrips->topLevelItemCount(), 1);
    // This pointer is used to the end of the test, which works because marking recolours the row
    // in place. A rebuild of the list would delete the item.
    QTreeWidgetItem* row = window->lstTrips->topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("HikeTrip Ridge"));
    EXPECT_EQ(row->data(0, frmMainMed::kTripTag).toLongLong(), trip);
    EXPECT_TRUE(window->lblStatus->text().startsWith(QStringLiteral("Trip list refreshed ")));

    Select(window, 0);
    EXPECT_TRUE(window->txtEventInfo->toPlainText().endsWith(QStringLiteral("0 Campers")));
    EXPECT_TRUE(window->cmdMedPrep->isEnabled());
    // The trip has no mark yet, so there is nothing to take back; the two buttons swap their state
    // with the mark.
    EXPECT_FALSE(window->cmdMedPrepCancel->isEnabled());
    for (QPushButton* button : {window->cmdMedsByPerson, window->cmdMedsByTime, window->cmdLabels, window->cmdTripList})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    // Without the right nothing is written and the row stays white.
    Data::MedicalPriv = false;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("You cannot "), 1, kIconStop);
        // Called directly, so the action's own check of the right is tested and not just the state
        // of the button.
        window->cmdMedPrep_Action();
    }
    Data::MedicalPriv = true;
    EXPECT_EQ(MedPrepRows(), 0);
    // NoBrush means that no background was set, which is how an unmarked row looks.
    EXPECT_EQ(row->background(0).style(), Qt::NoBrush);
    EXPECT_TRUE(window->cmdMedPrep->isEnabled());

    window->cmdMedPrep->click();
    EXPECT_EQ(MedPrepRows(), 1);
    // The row keeps the ID of the user who marked it, not a plain yes or no.
    EXPECT_EQ(row->data(0, frmMainMed::kMarkTag).toLongLong(), nurse_);
    for (int column : {0, 1}) EXPECT_EQ(row->background(column).color(), QColor(0x88, 0xFF, 0x88));
    EXPECT_FALSE(window->cmdMedPrep->isEnabled()) << "a trip is marked once";
    EXPECT_TRUE(window->cmdMedPrepCancel->isEnabled());
    EXPECT_EQ(row->text(0), QStringLiteral("HikeTrip Ridge")) << "marking does not rebuild the list";

    window->cmdMedPrepCancel->click();
    // Taking the mark back deletes the stored row, and the list row returns to its first state.
    EXPECT_EQ(MedPrepRows(), 0);
    EXPECT_EQ(row->background(0).style(), Qt::NoBrush);
    EXPECT_TRUE(window->cmdMedPrep->isEnabled());

    opened.clear();
    window->cmdLabels->click();
    // The label window receives the event ID of the selected trip.
    EXPECT_EQ(opened, QStringList{WindowName(WindowId::MedicationLabels) + QLatin1Char(' ') + QString::number(trip)});
}

// The message row carries no event: choosing it disables what acts on a trip,
// and the actions called all the same ask for a trip and write nothing.
TEST_F(MedWindowTest, TheMessageRowIsNoSelection)
{
    frmMainMed* window = Open();
    // The text and the enabled buttons imitate a trip chosen earlier, so the checks below show
    // what selecting the message row changes and what it leaves alone.
    window->txtEventInfo->setPlainText(QStringLiteral("the trip chosen before"));
    window->cmdTripList->setEnabled(true);
    window->cmdMedPrepCancel->setEnabled(true);
    window->cmdRefresh->click();
    ASSERT_EQ(window->lstTrips->topLevelItemCount(), 1);
    EXPECT_EQ(window->lstTrips->topLevelItem(0)->text(0), QStringLiteral("All medications prepared"));

    Select(window, 0);
    EXPECT_EQ(window->SelectedTrip(), 0);
    // The message row brings no information of its own, so the earlier text stays while the
    // buttons go off.
    EXPECT_EQ(window->txtEventInfo->toPlainText(), QStringLiteral("the trip chosen before"));
    for (QPushButton* button : {window->cmdMedPrep, window->cmdMedPrepCancel, window->cmdMedsByPerson,
                                window->cmdMedsByTime, window->cmdLabels, window->cmdTripList})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();

    opened.clear();
    {
        ScopedPrompter prompter;
        // One refusal is scripted for each of the three actions below.
        for (int i = 0; i < 3; ++i) prompter->Expect(QStringLiteral("Select a trip"), 1, kIconStop);
        // A disabled button ignores clicks, so the actions are called directly to reach their own
        // check for a trip.
        window->cmdMedPrep_Action();
        window->cmdMedPrepCancel_Action();
        window->cmdLabels_Action();
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(MedPrepRows(), 0);
    EXPECT_EQ(window->lstTrips->topLevelItem(0)->background(0).style(), Qt::NoBrush);
}

}  // namespace
