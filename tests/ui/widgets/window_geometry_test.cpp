// Giving windows their remembered places and remembering them.

#include "data/Data.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"
#include "ui/controls/WindowGeometry.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- window places

class WindowGeometry : public ::testing::Test {
protected:
    // One fixed screen keeps the results independent of the machine, and 30, 40, 300 x 200 serves
    // as the designed place that a window keeps when nothing is restored.
    void SetUp() override
    {
        Data::ResetGlobals();
        window.setGeometry(30, 40, 300, 200);
        UseScreens({QRect(0, 0, 1920, 1040)});
    }
    void TearDown() override
    {
        // A null source brings back the platform's own screens, so the injected list does not
        // reach later tests.
        Globals::SetScreenAreasSource(nullptr);
        Data::ResetGlobals();
    }
    static void UseScreens(const QList<QRect>& areas)
    {
        // The list is captured by value because the source is called later, when the caller's
        // temporary list is already gone.
        Globals::SetScreenAreasSource([areas] { return areas; });
    }
    // The default size of 400 x 250 differs from the fixture window's 300 x 200, so a restored
    // place cannot be mistaken for the designed one.
    static Data::ScreenGeometry Place(const QString& name, qint64 version, qint64 left, qint64 top,
                                         qint64 width = 400, qint64 height = 250, bool fullScreen = false)
    {
        Data::ScreenGeometry place;
        place.SetName(name);
        place.LayoutVersion = version;
        place.FullScreen = fullScreen;
        place.Left = left;
        place.Top = top;
        place.Width = width;
        place.Height = height;
        return place;
    }
    // Narrows the stored numbers to int so that a slot can be compared with a window's geometry in
    // one step; the full-screen flag and the layout version are not part of the result.
    static QRect Stored(int slot)
    {
        const auto& place = Data::ScreenGeometries[slot];
        return QRect(int(place.Left), int(place.Top), int(place.Width), int(place.Height));
    }
    QWidget window;
};

TEST_F(WindowGeometry, RestoresOnlyTheSameNameAndLayoutVersion)
{
    // Slot 5 is the one filled slot; slot 6 stays as the reset left it and stands for an empty
    // one.
    Data::ScreenGeometries[5] = Place("frmTest", 2, 50, 60);
    struct Case {
        QString name;
        int slot;
        qint64 version;
        QRect expected;
    };
    const QRect designed(30, 40, 300, 200);
    const std::vector<Case> cases = {
        {"frmTest", 5, 2, QRect(50, 60, 400, 250)},
        {"FRMTEST", 5, 2, QRect(50, 60, 400, 250)},  // letter case does not count
        {"frmTest", 5, 1, designed},                 // older layout: designed place
        {"frmOther", 5, 2, designed},                // another window's slot
        {"frmTest", 6, 2, designed},                 // empty slot
        {"", 6, 0, designed},                        // an empty slot matches nothing
        {"frmTest", 63, 2, designed},                // no such slot
        {"frmTest", -1, 2, designed},
    };
    for (const Case& c : cases) {
        // A refused restore shows itself by leaving the window alone, so each case must start from
        // the designed place, not from the previous case's result.
        window.setGeometry(designed);
        Globals::RestoreWindowGeometry(c.name, c.slot, c.version, &window);
        EXPECT_EQ(window.geometry(), c.expected) << qPrintable(c.name) << " slot " << c.slot << " v" << c.version;
    }
}

// The corner may lie from the area's left and top edge up to 100 pixels before its far ends: 1920
// - 100 = 1820 across and 1040 - 100 = 940 down. The window's size does not count: at left 1820 a
// window 400 wide reaches 2220, past the screen, and still qualifies.
TEST_F(WindowGeometry, StoredCornerMustLieOnAnAvailableAreaWithRoomToSpare)
{
    // The expected screen is an index into the screens list, or -1 when no area accepts the
    // corner.
    struct Case {
        const char* what;
        QList<QRect> screens;
        qint64 left, top;
        int screen;
    };
    const QRect one(0, 0, 1920, 1040);
    const QRect topBar(0, 40, 1920, 1000);  // a task bar along the top
    const QRect second(1920, -200, 1280, 1024);
    const std::vector<Case> cases = {
        {"inside", {one}, 120, 80, 0},
        {"left at the last allowed pixel", {one}, 1820, 80, 0},
        {"left one pixel beyond", {one}, 1821, 80, -1},
        {"top at the last allowed pixel", {one}, 120, 940, 0},
        {"top one pixel beyond", {one}, 120, 941, -1},
        {"left of the area", {one}, -1, 80, -1},
        {"corner at the area's corner", {topBar}, 0, 40, 0},
        {"behind the task bar", {topBar}, 120, 39, -1},
        {"on the second screen", {one, second}, 2000, -150, 1},
        {"first qualifying screen wins", {one, QRect(0, 0, 800, 600)}, 10, 10, 0},
        {"second screen removed", {one}, 2000, -150, -1},
        {"no screens at all", {}, 120, 80, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseScreens(c.screens);
        Data::ScreenGeometries[9] = Place("frmTest", 1, c.left, c.top);
        EXPECT_EQ(Globals::ScreenOfRect(9), c.screen);
    }
}

TEST_F(WindowGeometry, PlaceOnARemovedScreenComesBackAt100By100WithItsSizeAndState)
{
    // Saved on a second screen right of the first ...
    UseScreens({QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)});
    // On the second screen the corner may go as far as 1920 + 1280 - 100 = 3100 across, so 2100 is
    // accepted as long as that screen exists.
    window.setGeometry(2100, 120, 640, 480);
    Globals::SaveWindowGeometry("frmTest", 7, 1, &window);
    QWidget again;
    Globals::RestoreWindowGeometry("frmTest", 7, 1, &again);
    EXPECT_EQ(again.geometry(), QRect(2100, 120, 640, 480));

    // ... which is gone at the next start.
    UseScreens({QRect(0, 0, 1920, 1040)});
    QWidget moved;
    // With one screen left, 2100 is beyond the limit of 1820, so the corner is replaced by 100,
    // 100 while the stored 640 x 480 is kept.
    Globals::RestoreWindowGeometry("frmTest", 7, 1, &moved);
    EXPECT_EQ(moved.geometry(), QRect(100, 100, 640, 480));
    EXPECT_FALSE(moved.isFullScreen());

    // Setting the flag directly in the slot shows that the replacement corner also applies to a
    // full-screen window, as the place it returns to.
    Data::ScreenGeometries[7].FullScreen = true;
    QWidget full;
    Globals::RestoreWindowGeometry("frmTest", 7, 1, &full);
    EXPECT_TRUE(full.windowState() & Qt::WindowFullScreen);
    EXPECT_EQ(full.normalGeometry(), QRect(100, 100, 640, 480));
}

TEST_F(WindowGeometry, WithoutInjectedScreensThePlatformsScreensAreTested)
{
    Globals::SetScreenAreasSource(nullptr);
    // Must stop the test here, because taking the first element of an empty list is not allowed.
    ASSERT_FALSE(Globals::ScreenAreas().isEmpty());
    const QRect area = Globals::ScreenAreas().first();
    Data::ScreenGeometries[7] = Place("frmTest", 1, area.left() + 10, area.top() + 10);
    EXPECT_EQ(Globals::ScreenOfRect(7), 0);
    // Far outside the platform's screens, so the corner falls back to 100, 100 with the stored
    // size.
    Data::ScreenGeometries[7] = Place("frmTest", 1, 30000, 30000);
    Globals::RestoreWindowGeometry("frmTest", 7, 1, &window);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 400, 250));
}

TEST_F(WindowGeometry, MinimisedAndFullScreenWindowsAreSavedAtTheirNormalPlace)
{
    window.show();
    window.setGeometry(200, 150, 500, 300);
    window.showMinimized();
    // Without this check a platform that ignores the request would let the test pass on an
    // ordinary window.
    ASSERT_TRUE(window.isMinimized());
    Globals::SaveWindowGeometry("frmTest", 3, 1, &window);
    EXPECT_EQ(Stored(3), QRect(200, 150, 500, 300));
    EXPECT_FALSE(Data::ScreenGeometries[3].FullScreen);

    // Back to normal first, so that the next geometry becomes the normal place and not that of a
    // minimised window.
    window.showNormal();
    window.setGeometry(210, 160, 520, 310);
    window.showFullScreen();
    ASSERT_TRUE(window.isFullScreen());
    // The desktop variant of saving writes a record that the ordinary restore below can read.
    Globals::SaveDesktopWindowGeometry("frmTest", 4, 1, &window);
    EXPECT_TRUE(Data::ScreenGeometries[4].FullScreen);
    EXPECT_EQ(Stored(4), QRect(210, 160, 520, 310));

    // Restored before showing: full screen again, and the stored place is where
    // it goes when it leaves full screen.
    QWidget reopened;
    Globals::RestoreWindowGeometry("frmTest", 4, 1, &reopened);
    reopened.show();
    EXPECT_TRUE(reopened.isFullScreen());
    reopened.showNormal();
    EXPECT_EQ(reopened.geometry(), QRect(210, 160, 520, 310));

    // Only both coordinates at -32000 mark the minimised place.
    QWidget offLeft;
    offLeft.setGeometry(-32000, 50, 300, 200);
    Globals::SaveWindowGeometry("frmTest", 5, 1, &offLeft);
    EXPECT_EQ(Stored(5), QRect(-32000, 50, 300, 200));
}

TEST_F(WindowGeometry, RaisedLayoutVersionAndSharedSlotsFallBackToTheDesignedPlace)
{
    const auto* errors = Globals::FindWindowPlace("frmErrors");
    const auto* schedEvent = Globals::FindWindowPlace("frmCamperSchedEvent");
    ASSERT_TRUE(errors && schedEvent);
    // The test rests on both windows using one slot, so that each save overwrites the other
    // window's place.
    ASSERT_EQ(errors->Slot, schedEvent->Slot);

    QWidget first, second;
    first.setGeometry(300, 300, 400, 300);
    Globals::SaveWindowPlace("frmCamperSchedEvent", &first);
    second.setGeometry(10, 20, 200, 100);
    Globals::RestoreWindowPlace("frmErrors", &second);
    EXPECT_EQ(second.geometry(), QRect(10, 20, 200, 100)) << "the other window's place is not taken";
    // This replaces the schedule window's record, so its own restore below finds a foreign name
    // and leaves 0, 0, 50 x 50 untouched.
    Globals::SaveWindowPlace("frmErrors", &second);
    first.setGeometry(0, 0, 50, 50);
    Globals::RestoreWindowPlace("frmCamperSchedEvent", &first);
    EXPECT_EQ(first.geometry(), QRect(0, 0, 50, 50));

    // A raised layout version ignores the old place once.
    window.setGeometry(500, 400, 300, 200);
    Globals::SaveWindowGeometry("frmTest", 8, 1, &window);
    QWidget newer;
    newer.setGeometry(30, 40, 300, 200);
    // The slot holds version 1 and version 2 is asked for, so the place is refused; saving under
    // version 2 makes it usable again.
    Globals::RestoreWindowGeometry("frmTest", 8, 2, &newer);
    EXPECT_EQ(newer.pos(), QPoint(30, 40));
    newer.setGeometry(600, 500, 300, 200);
    Globals::SaveWindowGeometry("frmTest", 8, 2, &newer);
    QWidget third;
    Globals::RestoreWindowGeometry("frmTest", 8, 2, &third);
    EXPECT_EQ(third.geometry(), QRect(600, 500, 300, 200));
}

// ---------------------------------------------------------------- first place

TEST(FirstPlace, CentredOverTheWindowItIsOpenedFromOrTheScreenAndKeptOnTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QRect second(1600, 0, 1280, 1024);
    // An empty over rectangle means there is no opener, an empty area means there is no screen,
    // and an empty expected rectangle means no place can be given.
    struct Case {
        const char* what;
        QSize size;
        QRect over;
        QRect area;
        QRect expected;
    };
    // The window is centred first and then moved onto the area. For the opener near the right
    // edge, 1300 + (300 - 600) / 2 = 1150 would end at 1750, so left becomes 1600 - 600 = 1000.
    // For the oversized window, fitting the right edge would give 1600 - 2000 = -400, and the
    // top-left corner takes precedence, giving 0.
    const std::vector<Case> cases = {
        {"over the opener", {400, 300}, QRect(200, 100, 800, 600), screen, QRect(400, 250, 400, 300)},
        {"odd sizes share the centre", {401, 301}, QRect(200, 100, 801, 601), screen, QRect(400, 250, 401, 301)},
        {"no opener: the screen's centre", {400, 300}, QRect(), screen, QRect(600, 350, 400, 300)},
        {"opener near the right edge: pulled left", {600, 300}, QRect(1300, 100, 300, 200), screen,
         QRect(1000, 50, 600, 300)},
        {"opener near the bottom: pulled up", {400, 400}, QRect(100, 900, 200, 100), screen,
         QRect(0, 600, 400, 400)},
        {"opener above the top-left corner: pushed in", {400, 300}, QRect(-300, -200, 200, 100), screen,
         QRect(0, 0, 400, 300)},
        {"larger than the screen: its corner on the screen", {2000, 1200}, QRect(), screen,
         QRect(0, 0, 2000, 1200)},
        {"on the opener's second screen", {400, 300}, QRect(2000, 300, 600, 400), second,
         QRect(2100, 350, 400, 300)},
        {"no screen: over the opener, past its edges", {400, 300}, QRect(50, 50, 200, 100), QRect(),
         QRect(-50, -50, 400, 300)},
        {"neither: no place", {400, 300}, QRect(), QRect(), QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Globals::FirstPlace(c.size, c.over, c.area), c.expected);
    }
}

TEST_F(WindowGeometry, OnlyTheFirstOpeningWithoutARememberedPlaceIsCentred)
{
    // frmPeriod's entry in the placement table, with nothing remembered.
    QWidget opener;
    opener.setGeometry(100, 100, 1000, 800);
    opener.show();
    QWidget period;
    period.resize(300, 200);
    // The opener has to be named before the window is placed, since placing is what uses it.
    Globals::SetPlaceOver(&period, &opener);
    Globals::PlaceOnOpen(QStringLiteral("frmPeriod"), &period);
    // The opener's frame is the measure, so its title bar and borders count. Without any, the
    // window lands at 100 + (1000 - 300) / 2 = 450 and 100 + (800 - 200) / 2 = 400.
    EXPECT_EQ(period.geometry().center(), opener.frameGeometry().center());

    // Opened again: where the user left it.
    period.move(10, 20);
    // The same widget is opened a second time with nothing saved yet, so its position can come
    // neither from the table nor from centring.
    Globals::PlaceOnOpen(QStringLiteral("frmPeriod"), &period);
    EXPECT_EQ(period.pos(), QPoint(10, 20));

    // Remembered: the remembered place, first opening or not.
    Globals::SaveWindowPlace(QStringLiteral("frmPeriod"), &period);
    // A new widget, so this is a first opening with an opener set; the saved place must still win
    // over centring.
    QWidget again;
    again.resize(300, 200);
    Globals::SetPlaceOver(&again, &opener);
    Globals::PlaceOnOpen(QStringLiteral("frmPeriod"), &again);
    EXPECT_EQ(again.pos(), QPoint(10, 20));

    // A window the placement table does not know is centred all the same;
    // without a window to open it from, on the screen.
    opener.hide();
    // No opener is named for this window and the earlier one is hidden, which leaves the injected
    // screen of 1920 x 1040 to centre on.
    QWidget unknown;
    unknown.resize(300, 200);
    Globals::PlaceOnOpen(QStringLiteral("frmNoSuchWindow"), &unknown);
    EXPECT_EQ(unknown.geometry().center(), QRect(0, 0, 1920, 1040).center());
}

}  // namespace
