// The database settings window on the database: opened through its opener
// (loaded once, turned to a panel, OK and Apply by the update right), Apply
// saving what was changed here, OK closing only after a save.

#include "ui/setup/frmDB.h"

#include "ui/mainwindow/MainWindows.h"
#include "ui/mainwindow/frmMain.h"

#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

class DbSettingsSaveWindow : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Windows::ClearOpeners();
        frmDB::RegisterOpener();
        Data::AdminPriv = Data::UpdatePriv = true;
    }
    void TearDown() override
    {
        if (frmDB* open = frmDB::OpenInstance()) open->close();
        QApplication::processEvents();
        Windows::ClearOpeners();
        DatabaseTest::TearDown();
    }
    static frmDB* OpenOn(qint64 panel)
    {
        EXPECT_TRUE(Windows::Open(WindowId::DB, panel));
        return frmDB::OpenInstance();
    }
};

TEST_F(DbSettingsSaveWindow, OpensLoadedOnThePanelAskedForAndKeepsEditsWhenAskedAgain)
{
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("CampName"), QStringLiteral("Camp Loaded")));
    // A weight list too short, with a cutoff that is no date: the window opens all the same.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("CamperScheduleParameters"), QStringLiteral("2,50,35,x")));
    frmDB* window = OpenOn(6);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->tabDB()->currentIndex(), 6);
    EXPECT_EQ(window->txtCampName()->text(), QStringLiteral("Camp Loaded"));
    EXPECT_TRUE(window->cmdOK()->isEnabled());
    EXPECT_TRUE(window->cmdApply()->isEnabled());

    window->txtCampName()->setText(QStringLiteral("Typed"));
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("CampName"), QStringLiteral("Elsewhere")));
    EXPECT_EQ(OpenOn(0), window);
    EXPECT_EQ(window->tabDB()->currentIndex(), 6);
    EXPECT_EQ(window->txtCampName()->text(), QStringLiteral("Typed"));
}

TEST_F(DbSettingsSaveWindow, WithoutTheUpdateRightOnlyCancelEndsIt)
{
    Data::UpdatePriv = false;
    frmDB* window = OpenOn(0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->cmdOK()->isEnabled());
    EXPECT_FALSE(window->cmdApply()->isEnabled());
    EXPECT_TRUE(window->cmdCancel()->isEnabled());
}

TEST_F(DbSettingsSaveWindow, ApplySavesWhatChangedHereAndOkClosesOnlyAfterASave)
{
    QPointer<frmDB> window = OpenOn(0);
    ASSERT_TRUE(window);
    window->txtLoginBanner()->setText(QStringLiteral("Welcome"));
    // Another user's change to a field not touched here stays.
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("CampName"), QStringLiteral("Other user's")));
    window->cmdApply()->click();
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("LoginBanner")), QStringLiteral("Welcome"));
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("CampName")), QStringLiteral("Other user's"));

    window->txtBunkWord()->setText(QStringLiteral("Tent"));
    window->txtPubEnd()->clear();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Invalid date format for Published Days Ends"));
        window->cmdOK()->click();
    }
    QApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("BunkWord")), QStringLiteral("Bunk"));

    window->txtPubEnd()->setText(QStringLiteral("7/20/2025"));
    window->cmdOK()->click();
    QApplication::processEvents();
    EXPECT_FALSE(window);
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("BunkWord")), QStringLiteral("Tent"));
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("PublishDateEnd")), QStringLiteral("2025-07-20"));
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Tent"));
}

// The main window shows what Configure saved at once, not at the next login:
// the title in its status line, the opening date and weeks under the week
// buttons.
TEST_F(DbSettingsSaveWindow, TheMainWindowFollowsASaveAtOnce)
{
    Data::SetWeeksPriv = true;
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("OpenDate"), QStringLiteral("2026-06-28")));
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("MaxWeek"), QStringLiteral("1")));
    ASSERT_TRUE(Data::ConnectDatabase());
    Data::CurrentUserID = TestDB::InsertRecord(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("bo")},
                                                                {QStringLiteral("Fullname"), QStringLiteral("Bo Admin")}});
    QPointer<frmMain> main = qobject_cast<frmMain*>(MainWindows::NewWindow());
    ASSERT_TRUE(main);
    main->show();
    main->Event_Activate();
    EXPECT_TRUE(main->lblWeeks->text().endsWith(QStringLiteral("6/28 - 7/4"))) << main->lblWeeks->text().toStdString();

    frmDB* window = OpenOn(0);
    ASSERT_NE(window, nullptr);
    window->txtDatabaseTitle()->setText(QStringLiteral("Brightwater 2027"));
    window->txtOpenDate()->setText(QStringLiteral("6/27/2027"));
    window->txtMaxWeek()->setText(QStringLiteral("2"));
    window->cmdApply()->click();
    EXPECT_EQ(Data::FindDBParam(QStringLiteral("OpenDate")), QStringLiteral("2027-06-27"));
    EXPECT_TRUE(main->lblStatus->text().contains(QStringLiteral("Brightwater 2027"))) << main->lblStatus->text().toStdString();
    // The whole camp was shown, and the whole camp (now two weeks) still is.
    EXPECT_TRUE(main->lblWeeks->text().endsWith(QStringLiteral("6/27 - 7/10"))) << main->lblWeeks->text().toStdString();
    delete main.data();
}

}  // namespace
