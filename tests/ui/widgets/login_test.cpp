// The start windows a login opens on the screen, and the output buttons held
// to the screen for a user without the print right. The login itself is tested
// on the store (tests/store/session/login_test.cpp).

#include "data/Data.h"
#include "data/DebugLog.h"
#include "session/Globals.h"
#include "session/login_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/mainwindow/frmMain.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

namespace {

using namespace LoginFixture;

// The start windows the login may have opened.
void CloseStartWindows()
{
    // A window's menus are top-level widgets too and go with it: collect first.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmMain*>(window) || qobject_cast<frmMainMed*>(window) || qobject_cast<frmCheckIn*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows) delete window.data();
}

// Which start window is showing: "frmMain", "frmMainMed", "frmCheckIn" or empty.
QString ShownStartWindow()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (qobject_cast<frmMain*>(window) || qobject_cast<frmMainMed*>(window) || qobject_cast<frmCheckIn*>(window))
            shown << window->objectName();
    }
    return shown.join(QLatin1Char(','));
}

class Login : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        CloseStartWindows();
    }
    void TearDown() override
    {
        CloseStartWindows();
        Globals::CloseDebugLog();
        DatabaseTest::TearDown();
    }
};

TEST_F(Login, StartScreenChoosesTheFirstWindow)
{
    const std::vector<std::pair<qint64, QString>> cases = {
        {49, "frmMainMed"}, {54, "frmCheckIn"}, {0, "frmMain"}, {7, "frmMain"}};
    for (const auto& [screen, window] : cases) {
        SCOPED_TRACE(screen);
        CloseStartWindows();
        const QString name = QStringLiteral("start%1").arg(screen);
        AddUser({.Username = name, .Password = "pw", .StartScreen = screen, .MedicalPriv = true});
        ASSERT_EQ(Globals::Login(1, name, "pw"), 0);
        EXPECT_EQ(ShownStartWindow(), window);
    }
    EXPECT_TRUE(Data::MainWindowOpened) << "the medical window counts as a main window";
}

TEST_F(Login, WithoutThePrintRightOutputIsHeldToTheScreen)
{
    AddUser({.Username = "Viewer", .Password = "pw", .PrintPriv = false, .StartScreen = 49, .MedicalPriv = true});
    AddUser({.Username = "Printer", .Password = "pw"});
    Data::PrintTo = 0;

    ASSERT_EQ(Globals::Login(1, "Printer", "pw"), 0);
    EXPECT_EQ(Data::PrintTo, 0) << "a user with the print right keeps the output kind";
    CloseStartWindows();

    ASSERT_EQ(Globals::Login(1, "Viewer", "pw"), 0);
    EXPECT_EQ(Data::PrintTo, 2);
    // The medical user starts in the medical window, but the main window is made
    // (hidden) to hold the output buttons.
    EXPECT_EQ(ShownStartWindow(), "frmMainMed");
    frmMain* main = frmMain::Instance();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->tbPrinter->isChecked());
    EXPECT_TRUE(main->tbScreen->isChecked());
    EXPECT_FALSE(main->tbText->isChecked());
    EXPECT_FALSE(main->tbCSV->isChecked());
    EXPECT_FALSE(main->tbPrinter->isEnabled());
    EXPECT_FALSE(main->tbText->isEnabled());
    EXPECT_TRUE(main->tbCSV->isEnabled());
    // The PDF button is hidden and disabled by design; the login leaves it so.
    EXPECT_FALSE(main->tbPDF->isEnabled());
}

}  // namespace
