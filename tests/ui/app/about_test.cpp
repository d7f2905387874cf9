// The About window: one at a time, the version written at opening, closed by
// any key, its place remembered in slot 8, and reached through Help > About.

#include "data/App.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Version.h"
#include "session/Globals.h"
#include "ui/app/About.h"
#include "ui/app/Menus.h"
#include "ui/program/Startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Starts each test with reset globals, so no window place carries over from another test, and with
// one fixed 1280 x 1024 screen area in place of the real display's.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        Globals::SetScreenAreasSource([] { return QList<QRect>{QRect(0, 0, 1280, 1024)}; });
    }
    void TearDown() override
    {
        // OpenInstance() is null when the test has already closed the window, and deleting null
        // does nothing.
        delete frmAbout::OpenInstance();
        Globals::SetScreenAreasSource(nullptr);
    }
};

TEST_F(AboutTest, OneWindowShowingTheVersionAndThePictures)
{
    frmAbout* about = frmAbout::Instance();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(frmAbout::Instance(), about);
    EXPECT_TRUE(ShowAboutWindow());
    // topLevelWidgets() lists hidden windows too, so a second instance that was made but not shown
    // would also be counted.
    int open = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<frmAbout*>(window)) ++open;
    EXPECT_EQ(open, 1);

    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Brellwick"));
    EXPECT_EQ(about->size(), QSize(640, 480));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->Version()->text(), QStringLiteral("Version ") + VersionText());
    EXPECT_FALSE(VersionText().isEmpty());
    EXPECT_EQ(about->Version()->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_FALSE(about->ImageWell1()->pixmap().isNull());
    EXPECT_FALSE(about->imgBrellwick()->pixmap().isNull());
    EXPECT_EQ(about->imgBrellwick()->geometry(), QRect(492, 20, 128, 128));
}

TEST_F(AboutTest, AnyKeyClosesTheWindow)
{
    for (const int key : {int(Qt::Key_A), int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_F5)}) {
        SCOPED_TRACE(key);
        frmAbout* about = frmAbout::Instance();
        // The key goes to the focused OK button first, as typing does.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(about->cmdOK(), &press);
        // OpenInstance() must be null as soon as the key is handled; the next line then runs any
        // posted deletion, so each key starts with a new window.
        EXPECT_EQ(frmAbout::OpenInstance(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutTest, PlaceIsRememberedInItsSlot)
{
    frmAbout* about = frmAbout::Instance();
    about->move(150, 120);
    // Read back instead of assuming 150, 120, because the platform may adjust a move; the test
    // compares where the window really stood.
    const QPoint placed = about->pos();
    about->cmdOK()->click();
    // Were the window still open, Instance() below would return it unchanged, and its position
    // would prove nothing about the remembered place.
    ASSERT_EQ(frmAbout::OpenInstance(), nullptr);
    EXPECT_EQ(Data::ScreenGeometries[8].GetName(), QStringLiteral("frmAbout"));
    EXPECT_EQ(Data::ScreenGeometries[8].LayoutVersion, 1);

    frmAbout* again = frmAbout::Instance();
    ASSERT_NE(again, about);
    EXPECT_EQ(again->pos(), placed);
}

TEST_F(AboutTest, HelpAboutOfTheMenuShowsIt)
{
    // The start installs the program's own message dialogs: the test's stay.
    const std::shared_ptr<Prompter> kept = InstallPrompter(nullptr);
    // InstallPrompter() hands back the prompter it replaces, so kept holds the test's own one
    // during the start-up and is back in place before the command runs.
    Startup::SetUpApplication();
    InstallPrompter(kept);
    QWidget window;
    EXPECT_TRUE(Menus::RunCommand(&window, QStringLiteral("HelpAbout")));
    EXPECT_NE(frmAbout::OpenInstance(), nullptr);
}

}  // namespace
