// The main window's layout behaviour: its smallest size, the controls on the
// panels' pages, the states right after construction and after the open
// event, that building the window runs no handler, and the grid drawn once
// after a resize. Where each control stands and what its anchors do is
// checked over the design table (tests/ui/controls/form_designs_test.cpp).

#include "mainwindow/MainWindowTestSupport.h"

#include "ui/controls/MainControls.h"
#include "ui/controls/TabStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace MainWindowTest;

// These tests compare a window in three conditions: just built with Make, opened with Open, and
// resized afterwards. They read the controls directly, and the counters EventsHandled and
// GridDrawings show whether a handler or a drawing ran. Options, words and rights lie in globals
// that the open event copies into the controls, so a test sets them before it calls Open. Resizing
// is followed through Data::Busy, which holds drawing back until the size has settled.
class MainWindowLayout : public MainWindowFixture {};

TEST_F(MainWindowLayout, TheWindowIsNeverSmallerThanItsMinimum)
{
    frmMain* window = Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brellwick"));
    window->resize(200, 100);
    // The window system may apply the size later, so this waits up to half a second for the
    // shrinking to finish. The result is not checked: running out of time is no failure, as the
    // lines below test the lower limit only.
    SpinUntil([&] { return window->centralWidget()->width() <= 830; }, 500);
    EXPECT_GE(window->centralWidget()->width(), 830);
    EXPECT_GE(window->centralWidget()->height(), 350);
    EXPECT_EQ(window->centralWidget()->minimumSize(), QSize(830, 350));
}

TEST_F(MainWindowLayout, PanelPagesHoldTheirControlsAndThePagesOtherThanTheFirstStayHidden)
{
    frmMain* window = Open();
    EXPECT_EQ(window->tabSelector->count(), 4);
    EXPECT_EQ(window->tabSelector->tabText(1), QStringLiteral("People"));
    EXPECT_EQ(window->tabSelector->tabText(2), QStringLiteral("Activities"));
    EXPECT_EQ(window->tabSelector->tabText(3), QStringLiteral("Sets"));
    EXPECT_EQ(window->tabEventInfo->count(), 3);
    EXPECT_EQ(window->tabEventInfo->tabText(0), QStringLiteral("Event Detail"));
    EXPECT_EQ(window->tabEventInfo->tabText(1), QStringLiteral("Errors"));
    EXPECT_EQ(window->tabEventInfo->tabText(2), QStringLiteral("Information"));

    struct OnPage {
        QWidget* Control;
        QTabWidget* Panel;
        int Page;
    };
    const OnPage pages[] = {
        {window->cmdSelectBunk, window->tabSelector, 0},   {window->cbxSelectBunk, window->tabSelector, 0},
        {window->cmdFindTime, window->tabSelector, 0},     {window->cmdSelectPeople, window->tabSelector, 1},
        {window->cmdQuick, window->tabSelector, 1},        {window->radCamper[1], window->tabSelector, 1},
        {window->slLevel, window->tabSelector, 1},         {window->chAllEvents, window->tabSelector, 2},
        {window->cmdEditAct, window->tabSelector, 2},      {window->cbxSelectDept, window->tabSelector, 3},
        {window->Label2, window->tabSelector, 3},          {window->txtEventDetail, window->tabEventInfo, 0},
        {window->txtErrorInfo, window->tabEventInfo, 1},   {window->txtInfo, window->tabEventInfo, 2},
    };
    // Both panels start on page 0. isVisible is true only when all parents are visible as well, so
    // a control on a later page reports false even if it was never hidden itself.
    for (const OnPage& on : pages) {
        EXPECT_EQ(on.Control->parentWidget(), on.Panel->widget(on.Page)) << on.Control->objectName().toStdString();
        EXPECT_EQ(on.Control->isVisible(), on.Page == 0) << on.Control->objectName().toStdString();
    }
    // The People page shows its own controls once chosen; cmdSignups shares cmdBunk's place and stays hidden.
    window->tabSelector->setCurrentIndex(1);
    // Choosing the page makes cmdBunk visible without any call on the button, while cmdSignups has
    // its own hidden flag and so stays out of sight.
    EXPECT_TRUE(window->cmdBunk->isVisible());
    EXPECT_FALSE(window->cmdSignups->isVisible());
    EXPECT_EQ(ContentRect(window, window->cmdSignups), ContentRect(window, window->cmdBunk));
    // The quick-mode frame lies behind the button, its 5-pixel border just around it.
    EXPECT_EQ(ContentRect(window, window->rectQuickMode).adjusted(5, 5, -5, -5).topLeft(),
              ContentRect(window, window->cmdQuick).topLeft());
    // Qt keeps child widgets in stacking order, the later ones on top, so positions in this list
    // tell which control covers the other. Children that are not widgets are skipped.
    const QWidgetList siblings = [&] {
        QWidgetList list;
        for (QObject* child : window->cmdQuick->parentWidget()->children())
            if (auto* w = qobject_cast<QWidget*>(child)) list << w;
        return list;
    }();
    EXPECT_LT(siblings.indexOf(window->rectQuickMode), siblings.indexOf(window->cmdQuick))
        << "the button lies above the frame";
}

// Make builds the window without showing it, so the open event has not run and the values seen are
// those of construction alone. The globals are given values beforehand so that a handler writing
// to them would be noticed.
TEST_F(MainWindowLayout, RightAfterConstructionNothingHasRunAndEveryControlHasItsDesignState)
{
    // Values that a handler run by mistake would change.
    Data::PrintTo = 4;
    orvo::Orientation = 12;
    Data::ShowMeals = true;
    frmMain* window = Make();

    // The counters catch a handler that ran but happened to leave the globals as they were.
    EXPECT_EQ(window->EventsHandled(), 0);
    EXPECT_EQ(window->GridDrawings(), 0);
    EXPECT_EQ(Data::PrintTo, 4);
    EXPECT_EQ(orvo::Orientation, 12);
    EXPECT_TRUE(Data::ShowMeals);
    EXPECT_TRUE(window->tabMain->Buttons.isEmpty());

    // Pages, lists, boxes and the radio pair.
    EXPECT_EQ(window->tabSelector->currentIndex(), 0);
    EXPECT_EQ(window->tabEventInfo->currentIndex(), 0);
    EXPECT_EQ(window->tabSelector->tabText(0), QStringLiteral("<bunks>"));
    for (QComboBox* list : {window->cbxSelectBunk, window->cbxSelectEType, window->cbxSelectDept})
        EXPECT_EQ(list->count(), 0) << list->objectName().toStdString();
    // Setting up a check box in code can emit its signals just as a click does, so construction
    // has to leave these boxes off without setting a handler going.
    for (QCheckBox* box : {window->chAllEvents, window->chAllDept, window->chExcludeNoStaff})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(window->radCamper[0]->text(), QStringLiteral("Staff"));
    EXPECT_EQ(window->radCamper[1]->text(), QStringLiteral("Camper"));
    EXPECT_EQ(window->radCamper[0]->Index(), 0);
    EXPECT_EQ(window->radCamper[1]->Index(), 1);
    EXPECT_FALSE(window->radCamper[0]->isChecked());
    EXPECT_FALSE(window->radCamper[1]->isChecked());
    EXPECT_EQ(window->chExcludeNoStaff->text(), QStringLiteral("Exclude \"Staff not Required\""));

    // Shown and hidden (the controls' own flags; the window is not shown yet).
    for (QWidget* shown : std::initializer_list<QWidget*>{window->cmdQuick, window->txtQuickMode, window->cmdBunk,
                                                          window->slLevel, window->tbPrinter, window->tbWeeks})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{window->cmdSignups, window->rectQuickMode,
                                                           window->cmdFindTimeAct, window->cmdActLocSched,
                                                           window->pbarMain, window->tbMedical, window->tbPDF})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // tbPDF is both hidden and disabled, two separate flags in Qt; showing it alone would not make
    // it usable.
    EXPECT_FALSE(window->tbPDF->isEnabled());
    EXPECT_FALSE(window->rectQuickMode->isEnabled());

    // Toggles and buttons.
    for (QToolButton* toggle : {window->tbPrinter, window->tbScreen, window->tbText, window->tbCSV, window->tbPDF,
                                window->tbPortrait, window->tbLandscape, window->tbAutoOrient, window->tbMeals,
                                window->tbHidden, window->cmdQuick}) {
        EXPECT_TRUE(toggle->isCheckable()) << toggle->objectName().toStdString();
        // This includes tbMeals, although Data::ShowMeals is true at this point: the option
        // reaches the button in the open event, not in the constructor.
        EXPECT_FALSE(toggle->isChecked()) << toggle->objectName().toStdString();
    }
    for (QToolButton* push : {window->tbWeeks, window->tbPeople, window->tbReports, window->tbSignups,
                              window->tbMealPrep, window->tbMedical, window->cmdFace, window->cmdBunk})
        EXPECT_FALSE(push->isCheckable()) << push->objectName().toStdString();
    EXPECT_EQ(window->tbReports->toolTip(), QStringLiteral("Reports & Schedules"));
    // The texts in angle brackets are placeholders until the window opens; this one then becomes
    // "Schedule with Cabin".
    EXPECT_EQ(window->cmdBunk->toolTip(), QStringLiteral("<schedule with bunk>"));
    EXPECT_EQ(window->slLevel->toolTip(), QStringLiteral("<help>"));
    EXPECT_EQ(window->lblWeeks->text(), QStringLiteral("Weeks 0 - 0"));

    // Ranges, steps and the timer.
    EXPECT_EQ(window->slLevel->minimum(), 1);
    EXPECT_EQ(window->slLevel->maximum(), 3);
    EXPECT_EQ(window->slLevel->value(), 1);
    EXPECT_EQ(window->scrGrid->minimum(), 0);
    EXPECT_EQ(window->scrGrid->maximum(), 100);
    EXPECT_EQ(window->scrGrid->value(), 0);
    EXPECT_EQ(window->scrGrid->singleStep(), 1);
    EXPECT_EQ(window->scrGrid->pageStep(), 7);
    EXPECT_FALSE(window->scrGrid->hasTracking()) << "the grid moves when the thumb is let go";
    EXPECT_EQ(window->pbarMain->maximum(), 100);
    EXPECT_EQ(window->pbarMain->value(), 0);
    EXPECT_FALSE(window->timGrid->isActive());
    EXPECT_TRUE(window->timGrid->isSingleShot());
    // 750 is the design value and holds only until the open event puts Data::GridHoverTimer in its
    // place.
    EXPECT_EQ(window->timGrid->interval(), 750);
    EXPECT_TRUE(window->txtQuickMode->isReadOnly());
    for (QPlainTextEdit* area : {window->txtEventDetail, window->txtErrorInfo, window->txtInfo})
        EXPECT_TRUE(area->isReadOnly()) << area->objectName().toStdString();

    // The tab bar's colours.
    EXPECT_EQ(window->tabMain->BGColor, QColor(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(window->tabMain->BGActiveColor, QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(window->tabMain->BorderColor, QColor(0x75, 0x75, 0x75));
    EXPECT_EQ(window->tabMain->TextColor, QColor(0x00, 0x00, 0x00));
    // Clicking a tab therefore leaves the keyboard focus where it was.
    EXPECT_EQ(window->tabMain->focusPolicy(), Qt::NoFocus);
}

// The globals are set before Open because the open event reads them. No word for bunks is set
// here, so "Cabin" is the value already in force when the test starts.
TEST_F(MainWindowLayout, OpeningPutsTheCampsWordsTheOptionsAndTheRightsIntoTheControls)
{
    Data::StktLevel1Word = QStringLiteral("Lead");
    Data::GridHoverTimer = 300;
    Data::ShowMeals = true;
    Data::ShowHiddenEvents = false;
    Data::MedicalPriv = true;
    Data::SetWeeksPriv = false;
    frmMain* window = Open();

    EXPECT_EQ(window->tabSelector->tabText(0), QStringLiteral("Cabins"));
    EXPECT_EQ(window->cmdLiveBunkActSum->toolTip(), QStringLiteral("Cabin Activity Summary"));
    EXPECT_EQ(window->cmdBunk->toolTip(), QStringLiteral("Schedule with Cabin"));
    EXPECT_EQ(window->slLevel->toolTip(), QStringLiteral("Schedule with Cabin Lead"));
    // The new interval must not start the timer: it is set while the window opens, before the
    // mouse has moved over the grid.
    EXPECT_EQ(window->timGrid->interval(), 300);
    EXPECT_FALSE(window->timGrid->isActive());
    EXPECT_TRUE(window->tbMeals->isChecked());
    EXPECT_FALSE(window->tbHidden->isChecked());
    // The two rights work in opposite directions from the design state: tbMedical starts hidden
    // and is shown by its right, tbWeeks starts shown and is hidden for lack of one.
    EXPECT_TRUE(window->tbMedical->isVisible());
    EXPECT_FALSE(window->tbWeeks->isVisible());
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Not logged in"));
    EXPECT_EQ(window->cbxSelectBunk->count(), 0) << "no database: the bunk list stays empty";
    EXPECT_TRUE(window->imgSmile->Backdrop().isNull());

    // Moving the slider names the level it shows.
    Data::StktLevel3Word = QStringLiteral("Helper");
    // The word for level 3 was changed after the window had opened, so the tooltip proves that the
    // slider's handler reads the word at the time of the move. Going from 1 to 3 is a real change;
    // setting an equal value would emit no signal.
    window->slLevel->setValue(3);
    EXPECT_EQ(window->slLevel->toolTip(), QStringLiteral("Schedule with Cabin Helper"));
}

// Two resizes and a direct UpdateGrid call fall into one busy period and must end in a single
// drawing.
TEST_F(MainWindowLayout, AResizeDrawsTheGridOnceWhenItEndsAndNotOnTheWay)
{
    frmMain* window = Open();
    // Activation comes before the count is taken, so a drawing it causes belongs to the starting
    // value.
    window->Event_Activate();
    const qint64 before = window->GridDrawings();
    ASSERT_TRUE(ResizeContent(window, QSize(900, 480)));
    EXPECT_TRUE(Data::Busy) << "drawing is held back while the size changes";
    // A request made while Data::Busy is set must not draw at once, nor add a second drawing
    // later.
    window->UpdateGrid();
    ASSERT_TRUE(ResizeContent(window, QSize(950, 520)));
    EXPECT_EQ(window->GridDrawings(), before);
    ASSERT_TRUE(SpinUntil([] { return !Data::Busy; }));
    // The extra 50 ms give a surplus drawing time to show up; without them the exact count below
    // could be read too early.
    Spin(50);
    EXPECT_EQ(window->GridDrawings(), before + 1);
    // The first resize asked for 900 by 480 and the second for 950 by 520, so a drawing made for
    // the first would have the wrong size.
    EXPECT_EQ(window->Grid->Backdrop().size(), window->Grid->size()) << "drawn at the grid's new size";
}

}  // namespace
