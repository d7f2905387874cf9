/*
 * Tests two session helpers through real Qt objects: the one that drops override cursors, and the
 * pair that saves and restores a window's place. The cursor stack, the cursor lock and the
 * remembered places are shared by the whole process, so each fixture puts its own part back after
 * a test. The window tests fill a slot by hand or by saving, restore from it, and compare what the
 * widget then reports.
 */
#include "data/Data.h"
#include "session/Globals.h"

#include <QGuiApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PointerCursor : public ::testing::Test {
protected:
    void TearDown() override
    {
        Globals::CursorLocked = false;
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }
};

TEST_F(PointerCursor, DropsEveryOverrideCursorUnlessLocked)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    Globals::CursorLocked = true;
    Globals::SetPointerCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // Busy was set last and so is on top; finding it there shows that the locked call did not take
    // it off the stack.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    Globals::CursorLocked = false;
    Globals::SetPointerCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    Globals::SetPointerCursor();  // nothing left to drop
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

class WindowGeometry : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        // This stands for the designed place: a restore that is turned down must leave exactly
        // these numbers.
        window.setGeometry(30, 40, 300, 200);
    }
    void TearDown() override { Data::ResetGlobals(); }
    QWidget window;
};

TEST_F(WindowGeometry, RestoresOnlyTheSameNameAndLayoutVersion)
{
    // In order: name, layout version, full screen, left, top, width, height.
    Data::ScreenGeometries[5] = {"frmTest", 2, false, 50, 60, 400, 250};
    struct Case {
        QString name;
        int slot;
        int version;
        QRect expected;
    };
    const std::vector<Case> cases = {
        {"frmTest", 5, 2, QRect(50, 60, 400, 250)},
        {"frmTest", 5, 1, QRect(30, 40, 300, 200)},   // older layout: designed place
        {"frmOther", 5, 2, QRect(30, 40, 300, 200)},  // another window's slot
        {"frmTest", 6, 2, QRect(30, 40, 300, 200)},   // empty slot
        {"frmTest", 63, 2, QRect(30, 40, 300, 200)},  // no such slot
        {"frmTest", -1, 2, QRect(30, 40, 300, 200)},
    };
    for (const Case& c : cases) {
        // The first case moves the window to 50,60; without this line the refused cases after it
        // would start from there.
        window.setGeometry(30, 40, 300, 200);
        Globals::RestoreWindowGeometry(c.name, c.slot, c.version, &window);
        EXPECT_EQ(window.geometry(), c.expected) << qPrintable(c.name) << " slot " << c.slot << " v" << c.version;
    }
}

TEST_F(WindowGeometry, PlaceOnNoScreenMovesTo100By100)
{
    Data::ScreenGeometries[7] = {"frmTest", 1, false, 30000, 30000, 400, 250};
    Globals::RestoreWindowGeometry("frmTest", 7, 1, &window);
    EXPECT_EQ(window.pos(), QPoint(100, 100));
    EXPECT_EQ(window.size(), QSize(400, 250));
}

TEST_F(WindowGeometry, SavedPlaceIsWhatRestoreReadsBack)
{
    Globals::SaveWindowGeometry("frmTest", 3, 4, &window);
    const Globals::ScreenGeometry& saved = Data::ScreenGeometries[3];
    EXPECT_EQ(saved.WindowName, "frmTest");
    EXPECT_EQ(saved.LayoutVersion, 4);
    EXPECT_FALSE(saved.FullScreen);
    EXPECT_EQ(QRect(saved.Left, saved.Top, saved.Width, saved.Height), QRect(30, 40, 300, 200));

    QWidget other;
    other.setGeometry(0, 0, 120, 120);
    Globals::RestoreWindowGeometry("frmTest", 3, 4, &other);
    EXPECT_EQ(other.geometry(), QRect(30, 40, 300, 200));

    // Only the state is checked after this restore, since a full-screen window's geometry may be
    // that of the screen.
    Data::ScreenGeometries[3].FullScreen = true;
    Globals::RestoreWindowGeometry("frmTest", 3, 4, &other);
    EXPECT_TRUE(other.windowState() & Qt::WindowFullScreen);
}

}  // namespace
