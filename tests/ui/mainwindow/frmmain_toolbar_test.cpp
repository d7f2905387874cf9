// The toolbar's two toggle groups (output kind and page orientation) with the
// globals behind them, their realignment when the window is activated, the
// grid filters, the week label, the face image, the week buttons and the
// Staff / Camper choice.

#include "mainwindow/MainWindowTestSupport.h"

#include "orvo/Orvo.h"
#include "ui/controls/MainControls.h"
#include "ui/controls/TabButton.h"
#include "ui/setup/frmSetQuick.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

namespace {

using namespace MainWindowTest;

// Adds nothing to the fixture. The empty subclass only gives these tests a suite name of their
// own, on the same set-up as the other main window tests.
class MainWindowToolbar : public MainWindowFixture {};

// Names the pressed buttons in the order of the list, joined by commas: two pressed give
// "tbText,tbCSV", none gives an empty string. One comparison with a single name therefore also
// proves that no other button of the group is down.
QString Down(std::initializer_list<QToolButton*> group)
{
    QStringList down;
    for (QToolButton* button : group)
        if (button->isChecked()) down << button->objectName();
    return down.join(QLatin1Char(','));
}

TEST_F(MainWindowToolbar, OutputButtonsActAsOneGroupAndWriteTheOutputKind)
{
    frmMain* w = Open();
    const auto group = {w->tbPrinter, w->tbScreen, w->tbText, w->tbCSV, w->tbPDF};
    // One click with the value it must leave in Data::PrintTo and the one name Down() must then
    // return. The name doubles as the label of a failed value check.
    struct Click {
        QToolButton* Button;
        qint64 PrintTo;
        const char* Down;
    };
    // In order: each click leaves exactly the clicked button down, also a
    // second click on the button that is already down.
    const Click clicks[] = {
        {w->tbText, 3, "tbText"},       {w->tbText, 3, "tbText"},         {w->tbPrinter, 1, "tbPrinter"},
        {w->tbCSV, 4, "tbCSV"},         {w->tbScreen, 2, "tbScreen"},     {w->tbScreen, 2, "tbScreen"},
    };
    // The global is set first and the activation presses the matching button, which gives the
    // clicks a known start. The assertion stops the test if that start is not reached.
    Data::PrintTo = 2;
    w->Event_Activate();
    ASSERT_EQ(Down(group), QStringLiteral("tbScreen"));
    for (const Click& click : clicks) {
        // A second click on a checkable button would release it if nothing held the group
        // exclusive. The repeated tbText and tbScreen rows would then return an empty string
        // instead of the name.
        click.Button->click();
        EXPECT_EQ(Data::PrintTo, click.PrintTo) << click.Down;
        EXPECT_EQ(Down(group), QLatin1String(click.Down));
    }
    // The hidden PDF button belongs to the group too.
    w->tbPDF_Action(w->tbPDF);
    EXPECT_EQ(Data::PrintTo, 6);
    EXPECT_EQ(Down(group), QStringLiteral("tbPDF"));
}

TEST_F(MainWindowToolbar, OrientationButtonsActAsASecondGroup)
{
    frmMain* w = Open();
    const auto group = {w->tbPortrait, w->tbLandscape, w->tbAutoOrient};
    const std::tuple<QToolButton*, qint64, const char*> clicks[] = {
        {w->tbLandscape, 12, "tbLandscape"}, {w->tbLandscape, 12, "tbLandscape"},
        {w->tbPortrait, 11, "tbPortrait"},   {w->tbAutoOrient, 10, "tbAutoOrient"}};
    for (const auto& [button, value, down] : clicks) {
        button->click();
        EXPECT_EQ(orvo::Orientation, value) << down;
        EXPECT_EQ(Down(group), QLatin1String(down));
    }
    // No output button was clicked in this test, so the value from before the orientation clicks
    // must still stand.
    EXPECT_EQ(Data::PrintTo, 2) << "the groups are independent";
}

TEST_F(MainWindowToolbar, ActivationRealignsBothGroupsWithTheGlobals)
{
    frmMain* w = Open();
    const auto output = {w->tbPrinter, w->tbScreen, w->tbText, w->tbCSV, w->tbPDF};
    const auto orientation = {w->tbPortrait, w->tbLandscape, w->tbAutoOrient};
    // PrintTo is put into the global before the activation and PrintToAfter is what the activation
    // must leave there. An empty button name means that no button of that group is down, as for
    // the orientations 13 and 0.
    struct Case {
        qint64 PrintTo, PrintToAfter;
        const char* OutputDown;
        qint64 Orientation;
        const char* OrientationDown;
    };
    const Case cases[] = {
        {1, 1, "tbPrinter", 10, "tbAutoOrient"},
        {3, 3, "tbText", 11, "tbPortrait"},
        {4, 4, "tbCSV", 12, "tbLandscape"},
        // The issue list and the camper view have no button: the screen stands in.
        {5, 2, "tbScreen", 13, ""},
        {7, 2, "tbScreen", 0, ""},
        {0, 2, "tbScreen", 10, "tbAutoOrient"},
        // PDF presses the hidden button: no visible output button is down.
        {6, 6, "tbPDF", 11, "tbPortrait"},
    };
    for (const Case& c : cases) {
        // Stray states from clicks must not survive the realignment.
        w->tbText->setChecked(true);
        w->tbLandscape->setChecked(true);
        // Both globals are assigned after the stray presses, so that nothing a press might write
        // can replace the values of the case.
        Data::PrintTo = c.PrintTo;
        orvo::Orientation = c.Orientation;
        w->Event_Activate();
        // The activation may write as well as read: 0, 5 and 7 come back as 2, so that the global
        // agrees with the screen button now pressed.
        EXPECT_EQ(Data::PrintTo, c.PrintToAfter) << c.PrintTo;
        EXPECT_EQ(Down(output), QLatin1String(c.OutputDown)) << c.PrintTo;
        EXPECT_EQ(Down(orientation), QLatin1String(c.OrientationDown)) << c.Orientation;
    }
}

TEST_F(MainWindowToolbar, TheGridFiltersStoreTheirStateAndRedrawTheGridOnce)
{
    frmMain* w = Open();
    struct Filter {
        QToolButton* Button;
        // Points at the global behind the button, so one loop can read the stored state of either
        // filter after its click.
        bool* Global;
    };
    for (const Filter& filter : {Filter{w->tbMeals, &Data::ShowMeals}, Filter{w->tbHidden, &Data::ShowHiddenEvents}}) {
        // Expects both filters to be off at the start: the first click has to give true and the
        // second false, which also leaves the globals as they were found.
        for (bool expected : {true, false}) {
            // Opening the window may already have drawn the grid, so the test compares the counter
            // with its value just before the click and not with a fixed number.
            const qint64 before = w->GridDrawings();
            filter.Button->click();
            EXPECT_EQ(*filter.Global, expected) << filter.Button->objectName().toStdString();
            EXPECT_EQ(filter.Button->isChecked(), expected);
            EXPECT_EQ(w->GridDrawings(), before + 1);
        }
    }
    EXPECT_FALSE(Data::ShowMeals);
    EXPECT_FALSE(Data::ShowHiddenEvents);
}

TEST_F(MainWindowToolbar, TheWeekLabelShowsTheActiveWeeksAndDaysFromTheFirstActivation)
{
    frmMain* w = Open();
    w->Event_Activate();
    EXPECT_EQ(w->lblWeeks->text(), QStringLiteral("Weeks 0 - 0")) << "no camp, no dates";
    // Day 0 is the opening date and the other days count on from it: day 7 is 7/5 and day 13 is
    // 7/11.
    Data::OpenDate = QDateTime(QDate(2026, 6, 28), QTime(0, 0));  // a Sunday
    struct Case {
        qint64 WeekBegin, WeekEnd, DayBegin, DayEnd;
        const char* Text;
    };
    // A span of days is written as two short dates, while a single day (3 to 3) is written once
    // with its year. Day 20 counts from 6/28 to 7/18. "Weeks" in the plural appears when the first
    // and last week differ.
    const Case cases[] = {
        {2, 2, 7, 13, "Week 2\n7/5 - 7/11"},
        {1, 3, 0, 20, "Weeks 1 - 3\n6/28 - 7/18"},
        {1, 1, 3, 3, "Week 1\n7/1/2026"},
    };
    for (const Case& c : cases) {
        Data::WeekBegin = c.WeekBegin;
        Data::WeekEnd = c.WeekEnd;
        Data::DayBegin = c.DayBegin;
        Data::DayEnd = c.DayEnd;
        w->Event_Activate();
        EXPECT_EQ(w->lblWeeks->text(), QLatin1String(c.Text));
    }
}

// A window opened behind another (a remembered login at start) shows the
// weeks before it is ever activated.
TEST_F(MainWindowToolbar, TheWeekLabelIsFilledAtOpening)
{
    // The globals have to be in place before the window is made, because the test makes no
    // Event_Activate call that would fill the label later.
    Data::OpenDate = QDateTime(QDate(2026, 6, 28), QTime(0, 0));
    Data::WeekBegin = Data::WeekEnd = 1;
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    frmMain* w = Make();
    w->show();
    EXPECT_EQ(w->lblWeeks->text(), QStringLiteral("Week 1\n6/28 - 7/4"));
}

TEST_F(MainWindowToolbar, TheFaceShowsTheDatabaseColourUntilClickedThenAlternatesThePhotos)
{
    // Three different bytes show a swap of red and blue, which a grey or a pure green would hide.
    // The colour is set before opening so that the first face is already drawn with it.
    Data::DBColor = 0x3366CC;
    frmMain* w = Open();
    const QImage face = w->imgSmile->grab().toImage();
    // Three samples recognise the drawn face: the database colour at (35, 35), white in the top
    // left corner and a grey at (69, 69). The grabbed picture must be at least 70 pixels wide and
    // high for the last one.
    EXPECT_EQ(face.pixelColor(35, 35), QColor(0x33, 0x66, 0xCC));
    EXPECT_EQ(face.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(face.pixelColor(69, 69), QColor(0x8C, 0x8C, 0x8C));

    const QPixmap first = Pictures::PersonPhoto1();
    const QPixmap second = Pictures::PersonPhoto2();
    // Null pixmaps share the cache key 0, so without a loaded photo the key comparisons below
    // would prove nothing.
    ASSERT_FALSE(first.isNull());
    // The second photo comes first, then the two take turns. Copies of a QPixmap share their cache
    // key, so comparing keys tells which photo is shown without comparing pixels, as long as it is
    // set unaltered.
    const qint64 expected[] = {second.cacheKey(), first.cacheKey(), second.cacheKey(), first.cacheKey()};
    for (qint64 key : expected) {
        EXPECT_FALSE(w->imgSmile_MouseDown(w->imgSmile, 10, 10));
        EXPECT_EQ(w->imgSmile->Backdrop().cacheKey(), key);
    }
    // The next drawing of the grid puts the face back (none, for a grid without a record).
    w->UpdateGrid();
    EXPECT_TRUE(w->imgSmile->Backdrop().isNull());
}

TEST_F(MainWindowToolbar, WeekButtonsMoveTheGridAWeekWithinTheScrollRange)
{
    frmMain* w = Open();
    // A small range makes both ends reachable. From 3 a week forward is 10 and the next one stays
    // at 10; back come 3, then 0 instead of -4, and 0 again.
    w->scrGrid->setRange(0, 10);
    w->scrGrid->setValue(3);
    const std::pair<QToolButton*, int> steps[] = {
        {w->cmdNextWeek, 10}, {w->cmdNextWeek, 10}, {w->cmdPrevWeek, 3}, {w->cmdPrevWeek, 0}, {w->cmdPrevWeek, 0}};
    for (const auto& [button, value] : steps) {
        const qint64 drawings = w->GridDrawings();
        // The old position decides whether a drawing is due. The second and fifth steps leave the
        // bar where it is and must not redraw the grid.
        const int before = w->scrGrid->value();
        button->click();
        EXPECT_EQ(w->scrGrid->value(), value);
        EXPECT_EQ(w->GridDrawings(), drawings + (value != before ? 1 : 0)) << "a move redraws the grid";
    }
}

TEST_F(MainWindowToolbar, StaffOrCamperShowsTheirOwnButtonsForTheCurrentTab)
{
    frmMain* w = Open();
    w->tabSelector->setCurrentIndex(1);
    // Without a tab the choice does nothing.
    w->radCamper[1]->click();
    EXPECT_TRUE(w->cmdBunk->isVisible());
    EXPECT_FALSE(w->cmdSignups->isVisible());

    TabButton* tab = w->tabMain->AddTab(QStringLiteral("Robin Lake"));
    tab->SetRecordType(10002);
    tab->SetIsCamper(false);
    w->radCamper[1]->click();
    EXPECT_TRUE(tab->IsCamper());
    // The list type is spelled out because the pointers have different widget types, from which no
    // common type could be deduced. isVisible() also needs the window itself to be shown, which
    // Open() has to provide.
    for (QWidget* staffOnly : std::initializer_list<QWidget*>{w->cmdQuick, w->txtQuickMode, w->cmdBunk, w->slLevel})
        EXPECT_FALSE(staffOnly->isVisible()) << staffOnly->objectName().toStdString();
    EXPECT_TRUE(w->cmdSignups->isVisible());
    w->radCamper[0]->click();
    EXPECT_FALSE(tab->IsCamper());
    EXPECT_TRUE(w->cmdBunk->isVisible());
    EXPECT_FALSE(w->cmdSignups->isVisible());
}

TEST_F(MainWindowToolbar, AllEventsAndAllDepartmentExcludeEachOtherOnTheCurrentTab)
{
    frmMain* w = Open();
    w->tabSelector->setCurrentIndex(2);
    TabButton* tab = w->tabMain->AddTab(QStringLiteral("Archery Range"));
    tab->SetRecordType(10109);
    // The filters are set explicitly, so that the clicks below have something to change whatever a
    // new tab starts with.
    tab->SetAllEvents(false);
    tab->SetAllDept(false);
    tab->SetExcludeNoStaff(false);
    w->tabMain->SetCurrentButton(tab);  // the boxes show the tab's filters
    ASSERT_FALSE(w->chAllEvents->isChecked());
    w->chAllEvents->click();
    EXPECT_TRUE(tab->AllEvents());
    // Ticking one box has to clear the other both on screen and in the tab. The clicks below check
    // the same in the opposite direction.
    w->chAllDept->click();
    EXPECT_FALSE(w->chAllEvents->isChecked());
    EXPECT_TRUE(tab->AllDept());
    EXPECT_FALSE(tab->AllEvents());
    w->chAllEvents->click();
    EXPECT_FALSE(w->chAllDept->isChecked());
    EXPECT_FALSE(tab->AllDept());
    w->chExcludeNoStaff->click();
    EXPECT_TRUE(tab->ExcludeNoStaff());
}

TEST_F(MainWindowToolbar, QuickModeShowsItsFrameAroundTheButtonUntilSwitchedOffOrCancelled)
{
    frmMain* w = Open();
    w->tabSelector->setCurrentIndex(1);
    qint64 choice = -2;
    // Stands in for the chooser by writing the answer where the button's code reads it. The lambda
    // captures choice by reference, so changing the variable is enough to change the next answer:
    // -2 reads "Unschedule" and -1 "With Cabin".
    Windows::SetOpener(WindowId::SetQuick, [&](QWidget*, qint64) {
        frmSetQuick::QuickActLocID = choice;
        return true;
    });
    w->cmdQuick->click();
    EXPECT_TRUE(w->cmdQuick->isChecked());
    EXPECT_TRUE(w->rectQuickMode->isVisible());
    EXPECT_EQ(w->txtQuickMode->text(), QStringLiteral("Unschedule"));

    w->cmdQuick->click();  // released: off
    EXPECT_FALSE(w->rectQuickMode->isVisible());
    EXPECT_EQ(w->txtQuickMode->text(), QString());

    choice = -1;
    w->cmdQuick->click();
    EXPECT_EQ(w->txtQuickMode->text(), QStringLiteral("With Cabin"));
    EXPECT_EQ(frmSetQuick::QuickActLocID, -1);
    w->cmdQuick->click();

    // A cancelled chooser releases the button again; it had been handed the last choice.
    qint64 handed = 0;
    // Notes what QuickActLocID holds on entry, then answers 0, which counts as cancelled although
    // the opener returns true. The value found must be -1: switching the mode off does not forget
    // the last choice.
    Windows::SetOpener(WindowId::SetQuick, [&](QWidget*, qint64) {
        handed = frmSetQuick::QuickActLocID;
        frmSetQuick::QuickActLocID = 0;
        return true;
    });
    w->cmdQuick->click();
    EXPECT_EQ(handed, -1);
    EXPECT_FALSE(w->cmdQuick->isChecked());
    EXPECT_FALSE(w->rectQuickMode->isVisible());
}

}  // namespace
