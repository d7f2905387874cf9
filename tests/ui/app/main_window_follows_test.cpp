// The main window follows what the session and the camp's settings are now:
// after every login its menus, toolbar buttons and status line are the
// user's; after a save in Supporting Data > Configure it shows the camp's
// title and weeks at once.

#include "app/AppTestSupport.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/UserLine.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Menus.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/program/Startup.h"
#include "ui/setup/frmDB.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

namespace {

using AppTest::kAdminName;
using AppTest::kAdminPassword;

class MainWindowFollows : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Startup::ResetState();
    }
    void TearDown() override
    {
        frmLogin::SetModalScript({});
        AppTest::CloseAllWindows();
        Startup::ResetState();
        DatabaseTest::TearDown();
    }

    // Admin's own rights as ticked in Users (the administrator's kept).
    static void SetOwnRights(bool granted)
    {
        TestDB::AdminExecute(QStringLiteral("UPDATE `user` SET AdminPriv=1, UpdatePriv=1, MedicalPriv=%1, "
                                            "SetWeeksPriv=%1, Seq=Seq+1 WHERE Username='Admin'")
                                 .arg(granted ? 1 : 0));
    }

    // File > Login, then the login window's OK with Admin's password.
    static void LogInAgain(frmMain* main)
    {
        frmLogin::SetModalScript([](frmLogin& login) {
            login.Username->setText(kAdminName);
            login.Password->setText(kAdminPassword);
            login.chRememberME->setChecked(false);
            login.cmdOK->click();
        });
        ASSERT_TRUE(Menus::RunCommand(main, QStringLiteral("FileLogin")));
        frmLogin::SetModalScript({});
        ASSERT_NE(Data::CurrentUserID, 0);
        QApplication::processEvents();
    }
};

QAction* MenuItem(frmMain* main, const char* name)
{
    return main->menuBar()->findChild<QAction*>(QLatin1String(name));
}

TEST_F(MainWindowFollows, EveryLoginShowsTheUsersRightsInTheToolbarAndMenusAndNamesTheUser)
{
    ScopedPrompter prompter;
    SetOwnRights(false);
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
    frmMain* main = frmMain::OpenInstance();
    ASSERT_NE(main, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(main->tbMedical->isHidden());
    ASSERT_TRUE(main->tbWeeks->isHidden());
    QAction* importMedications = MenuItem(main, "ImportMedications");
    ASSERT_NE(importMedications, nullptr);
    main->Event_EnableMenuItems();
    ASSERT_FALSE(importMedications->isEnabled());

    // The rights ticked for oneself count from the next login on, without a restart.
    SetOwnRights(true);
    LogInAgain(main);
    EXPECT_FALSE(main->tbMedical->isHidden());
    EXPECT_TRUE(main->tbMedical->isEnabled());
    EXPECT_FALSE(main->tbWeeks->isHidden());
    EXPECT_TRUE(importMedications->isEnabled());
    // File > Login emptied the status line; the login names the user again.
    EXPECT_EQ(main->lblStatus->text(), Globals::UserLine());
    EXPECT_TRUE(main->lblStatus->text().startsWith(Data::CurrentSession().FullName + QStringLiteral(" logged in to ")))
        << main->lblStatus->text().toStdString();

    // Taken away, they are gone at the next login.
    SetOwnRights(false);
    LogInAgain(main);
    EXPECT_TRUE(main->tbMedical->isHidden());
    EXPECT_TRUE(main->tbWeeks->isHidden());
    EXPECT_FALSE(importMedications->isEnabled());
    EXPECT_EQ(main->lblStatus->text(), Globals::UserLine());
}

TEST_F(MainWindowFollows, AConfigureSaveShowsTheCampsTitleAndWeeksAtOnce)
{
    ScopedPrompter prompter;
    SetOwnRights(true);
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("DatabaseTitle"), QStringLiteral("Old Title")));
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("MaxWeek"), QStringLiteral("1")));
    ASSERT_TRUE(Data::ConnectDatabase());
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
    frmMain* main = frmMain::OpenInstance();
    ASSERT_NE(main, nullptr);
    // The whole camp is shown.
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    Data::DeriveCampDays();
    main->Event_Activate();
    ASSERT_TRUE(main->lblStatus->text().contains(QStringLiteral("Old Title")));
    ASSERT_TRUE(main->lblWeeks->text().startsWith(QStringLiteral("Week 1\n"))) << main->lblWeeks->text().toStdString();

    frmDB::RegisterOpener();
    ASSERT_TRUE(Windows::Open(WindowId::DB, 0));
    frmDB* settings = frmDB::OpenInstance();
    ASSERT_NE(settings, nullptr);
    settings->txtDatabaseTitle()->setText(QStringLiteral("Camp Brellwick 2026"));
    settings->txtMaxWeek()->setText(QStringLiteral("3"));
    settings->cmdApply()->click();
    ASSERT_EQ(Data::GetDBParam(QStringLiteral("MaxWeek"), QString()), QStringLiteral("3"));

    // Without another activation or login.
    EXPECT_TRUE(main->lblStatus->text().contains(QStringLiteral("Camp Brellwick 2026")))
        << main->lblStatus->text().toStdString();
    EXPECT_EQ(main->lblWeeks->text(), Data::WeeksText(1, 3) + QLatin1Char('\n') + Data::DayRangeText(0, 20));
    EXPECT_EQ(Data::DayEnd, 20) << "the range that was the whole camp is the whole camp again";

    // A range narrower than the camp stays as chosen.
    Data::DayBegin = 7;
    Data::DayEnd = 13;
    Data::DeriveCampDays();
    settings->txtMaxWeek()->setText(QStringLiteral("4"));
    settings->cmdApply()->click();
    EXPECT_EQ(Data::DayBegin, 7);
    EXPECT_EQ(Data::DayEnd, 13);
    EXPECT_TRUE(main->lblWeeks->text().startsWith(Data::WeeksText(0, 0) + QLatin1Char('\n')));
}

}  // namespace
