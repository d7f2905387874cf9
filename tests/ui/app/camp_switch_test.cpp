// Two camp databases on one server whose records share their keys but not
// their names or settings: every cached name, lookup and setting read in
// camp A gives the other camp's value once the program has gone there, by
// Select Schedule, by a log-out and a login into the other database, and by
// New Schedule; and the main window shows the new camp's weeks at once.

#include "app/AppTestSupport.h"

#include "data/App.h"
#include "data/ColumnFit.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/EventNames.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/ProductFolder.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/People.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "slack/SlackConnector.h"
#include "support/DatabaseFixture.h"
#include "support/OtherCamp.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/program/Startup.h"
#include "ui/setup/NewPasswordDialog.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/setup/frmDBNew.h"
#include "ui/setup/frmSetQuick.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using AppTest::kAdminName;
using AppTest::kAdminPassword;

constexpr qint64 kSlotB = 2;
// The key every record of both camps is stored under.
constexpr qint64 kKey = 7;
const QString kNewCampPassword = QStringLiteral("Heron-Pond-82");

// What the program shows of a camp through its caches and lookups, one line
// each, read as the windows read them; a camp without a Slack token says so.
QStringList ReadCamp(ScriptedPrompter& prompter, bool slackSetUp)
{
    QStringList shown;
    shown << QStringLiteral("period: ") + Events::GetPeriodName(kKey)
          << QStringLiteral("activity-location: ") + Events::GetActLocName(kKey, true)
          << QStringLiteral("bunk: ") + Events::GetBunkName(kKey)
          << QStringLiteral("unit: ") + UnitName(kKey)
          << QStringLiteral("staff: ") + People::PersonName(kKey)
          << QStringLiteral("department: ") + Events::GetDeptDescription(kKey)
          << QStringLiteral("words: ") + Data::BunkWord + QLatin1Char('/') + Data::UnitWord
          << QStringLiteral("title: ") + orvo::ReportHeading
          << QStringLiteral("bunk name holds: ") + QString::number(Data::ColumnWidth(QStringLiteral("bunk"),
                                                                                       QStringLiteral("Name")));
    // The messages window's opening.
    prompter.Reset();
    if (!slackSetUp) prompter.Expect(Slack::NotSetUpText(), 1, kIconStop);
    const bool setUp = Slack::LoadAuthToken();
    EXPECT_TRUE(prompter.Pending().empty()) << "a camp without a token is not set up";
    prompter.Reset();
    shown << QStringLiteral("Slack: ") + (setUp ? Data::SlackAuthToken : QStringLiteral("not set up"));
    return shown;
}

std::string Text(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

QStringList CampLines(const QString& camp, const QString& token)
{
    return {QStringLiteral("period: %1 Morning").arg(camp),
            QStringLiteral("activity-location: %1 Archery %1 Range").arg(camp),
            QStringLiteral("bunk: %1 Maple").arg(camp),
            QStringLiteral("unit: %1 Unit").arg(camp),
            QStringLiteral("staff: %1nn %1ames").arg(camp),
            QStringLiteral("department: %1 Waterfront").arg(camp),
            QStringLiteral("words: %1-Cabin/%1-Village").arg(camp),
            QStringLiteral("title: Camp %1").arg(camp),
            QStringLiteral("bunk name holds: %1").arg(camp == QLatin1String("A") ? 15 : 12),
            QStringLiteral("Slack: ") + token};
}

// A new database as New Schedule makes it: nothing under the key, the words
// and title it starts with, no Slack token.
QStringList NewCampLines()
{
    return {QStringLiteral("period: ?"),          QStringLiteral("activity-location: "),
            QStringLiteral("bunk: "),             QStringLiteral("unit: "),
            QStringLiteral("staff: "),            QStringLiteral("department: "),
            QStringLiteral("words: Bunk/Unit"),   QStringLiteral("title: [New]"),
            QStringLiteral("bunk name holds: 15"), QStringLiteral("Slack: not set up")};
}

// The camp's records under the shared key and its settings, in the database
// the program's connection stands on.
void FillCamp(const QString& camp, const QString& token, const QDate& opens, int weeks)
{
    const auto keyed = [](qint64 itemType, Data::ColumnValues values) {
        values.push_back({Data::GetKeyField(itemType), Data::Id(kKey)});
        ASSERT_EQ(TestDB::InsertRecord(itemType, values), kKey);
    };
    keyed(ItemType::Period, {{QStringLiteral("Name"), camp + QStringLiteral(" Morning")}});
    keyed(ItemType::Act, {{QStringLiteral("Name"), camp + QStringLiteral(" Archery")}});
    keyed(ItemType::ActLoc, {{QStringLiteral("Name"), camp + QStringLiteral(" Range")}, {QStringLiteral("ActID"), kKey}});
    keyed(ItemType::Unit, {{QStringLiteral("Name"), camp + QStringLiteral(" Unit")}});
    keyed(ItemType::Bunk, {{QStringLiteral("Name"), camp + QStringLiteral(" Maple")}, {QStringLiteral("UnitID"), kKey}});
    keyed(ItemType::Staff, {{QStringLiteral("Firstname"), camp + QStringLiteral("nn")},
                            {QStringLiteral("Lastname"), camp + QStringLiteral("ames")},
                            {QStringLiteral("StaffType"), 1}});
    keyed(ItemType::Dept, {{QStringLiteral("Description"), camp + QStringLiteral(" Waterfront")}});
    const std::pair<const char*, QString> params[] = {
        {"BunkWord", camp + QStringLiteral("-Cabin")},
        {"UnitWord", camp + QStringLiteral("-Village")},
        {"DatabaseTitle", QStringLiteral("Camp ") + camp},
        {"SlackAuthToken", token},
        {"OpenDate", opens.toString(QStringLiteral("yyyy-MM-dd"))},
        {"MaxWeek", QString::number(weeks)},
        {"MaxDay", QString::number(weeks * 7 - 1)},
    };
    for (const auto& [name, value] : params) ASSERT_TRUE(Data::SetDBParam(QLatin1String(name), value));
    // Admin chooses any weeks, not only the published ones.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE `user` SET SetWeeksPriv=1, Seq=Seq+1 WHERE Username=?"),
                                 {kAdminName}));
}

class CampSwitch : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Startup::ResetState();
        ASSERT_TRUE(preferences.isValid());
        Globals::SetPreferencesFolderOverride(preferences.path());
        QString failure;
        ASSERT_TRUE(campB.Make(kAdminPassword, QStringLiteral("CAMP-B"), failure)) << failure.toStdString();
        campNew.Drop();
        FillCamp(QStringLiteral("A"), QStringLiteral("campA-token-1111"), QDate(2026, 6, 26), 4);
        campB.On([] {
            FillCamp(QStringLiteral("B"), QStringLiteral("campB-token-2222"), QDate(2026, 7, 5), 2);
            Data::DB->Execute(QStringLiteral("ALTER TABLE bunk MODIFY `Name` VARCHAR(12) NOT NULL DEFAULT ''"), {});
        });
        App().DatabaseConnection[kSlotB] = campB.Entry(QStringLiteral("Camp B")).Encode();
        frmDBNew::RegisterOpener();
        Windows::SetOpener(WindowId::Users, [](QWidget*, qint64) { return true; });
        SelectSchedule::SetConnectionChooser([] { App().DatabaseConnectionIndex = kSlotB; });
        frmLogin::SetModalScript([](frmLogin&) { Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword); });
        NewPasswordDialog::SetModalScript([](NewPasswordDialog& dialog) {
            dialog.txtPassword->setText(kNewCampPassword);
            dialog.txtConfirm->setText(kNewCampPassword);
            dialog.cmdOK->click();
        });

        // Camp A opened with its settings, its Admin logged in, the main window open.
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
        main = frmMain::Instance();
        main->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        SelectSchedule::SetConnectionChooser(nullptr);
        frmLogin::SetModalScript({});
        NewPasswordDialog::SetModalScript({});
        AppTest::CloseAllWindows();
        Windows::ClearOpeners();
        Startup::ResetState();
        Globals::SetPreferencesFolderOverride(std::nullopt);
        campNew.Drop();
        DatabaseTest::TearDown();
    }

    // Tools > New Schedule's window, filled in for the new camp, and its OK.
    void NewSchedule(ScriptedPrompter& prompter)
    {
        ASSERT_TRUE(Windows::Open(WindowId::DBNew));
        frmDBNew* window = frmDBNew::OpenInstance();
        ASSERT_NE(window, nullptr);
        const Data::ConnectionEntry entry = campNew.Entry(QStringLiteral("New camp"));
        window->txtName->setText(entry.Name);
        window->txtHost->setText(entry.Host);
        window->txtPort->setText(entry.Port);
        window->txtUsername->setText(entry.User);
        window->txtPassword->setText(entry.Password);
        window->txtDBName->setText(entry.DBName);
        prompter.Reset();
        prompter.Expect(QStringLiteral("Are you sure?"), 1, kIconQuestion);
        prompter.ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);
        window->cmdOK->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(prompter.Pending().empty());
    }

    QString WeeksShown() const { return main->lblWeeks->text(); }
    static QString WeeksOfCamp() { return Data::WeeksText(0, 0) + QLatin1Char('\n') + Data::DayRangeText(0, 0); }

    QTemporaryDir preferences;
    TestDB::OtherCamp campB{"_switch"};
    TestDB::OtherCamp campNew{"_switchnew"};
    frmMain* main = nullptr;
};

TEST_F(CampSwitch, EveryCachedNameLookupAndSettingIsTheOtherCampsAfterEachWayThere)
{
    enum class Way { SelectSchedule, LogOutAndLogInThere, NewSchedule };
    const struct {
        const char* What;
        Way How;
    } ways[] = {{"Select Schedule", Way::SelectSchedule},
                {"log-out, then a login into camp B", Way::LogOutAndLogInThere},
                {"New Schedule", Way::NewSchedule}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.What);
        ScopedPrompter prompter;
        // The whole of camp A shown.
        Data::DayBegin = 0;
        Data::DayEnd = 500;
        App().DatabaseConnectionIndex = 1;
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
        main->Event_Activate();
        ASSERT_EQ(Text(ReadCamp(*prompter, true)), Text(CampLines(QStringLiteral("A"), QStringLiteral("campA-token-1111"))));
        const QString campAWeeks = WeeksShown();
        ASSERT_EQ(campAWeeks.toStdString(), "Weeks 1 - 4\n6/26 - 7/23");
        // Quick mode on with one of camp A's activity-locations.
        const qint64 campAPlace = Data::NewRecord(ItemType::ActLoc);
        Windows::SetOpener(WindowId::SetQuick, [campAPlace](QWidget*, qint64) {
            frmSetQuick::QuickActLocID = campAPlace;
            return true;
        });
        main->cmdQuick->click();
        ASSERT_TRUE(main->cmdQuick->isChecked());

        QStringList expected;
        switch (way.How) {
        case Way::SelectSchedule:
            ASSERT_TRUE(SelectSchedule::ConnectAndLogIn());
            expected = CampLines(QStringLiteral("B"), QStringLiteral("campB-token-2222"));
            break;
        case Way::LogOutAndLogInThere:
            // File > Logout, Select/Connect's camp B, the login window's OK.
            ASSERT_TRUE(SelectSchedule::LogOut());
            App().DatabaseConnectionIndex = kSlotB;
            ASSERT_TRUE(Data::ConnectDatabase());
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
            expected = CampLines(QStringLiteral("B"), QStringLiteral("campB-token-2222"));
            break;
        case Way::NewSchedule:
            NewSchedule(*prompter);
            expected = NewCampLines();
            break;
        }
        ASSERT_TRUE(Data::DBConnected);
        ASSERT_NE(Data::CurrentUserID, 0);
        ASSERT_NE(Data::DBID, QString());
        EXPECT_EQ(Text(ReadCamp(*prompter, way.How != Way::NewSchedule)), Text(expected));
        // The main window follows a switch and a new schedule at once, without being activated.
        if (way.How != Way::LogOutAndLogInThere) {
            EXPECT_EQ(WeeksShown().toStdString(), WeeksOfCamp().toStdString());
            EXPECT_NE(WeeksShown().toStdString(), campAWeeks.toStdString());
        }
        // Camp A's activity-location is no choice of the camp opened now:
        // quick mode is off, and the next press preselects nothing of camp A.
        EXPECT_FALSE(main->cmdQuick->isChecked());
        EXPECT_TRUE(main->txtQuickMode->text().isEmpty());
        qint64 handed = -99;
        Windows::SetOpener(WindowId::SetQuick, [&handed](QWidget*, qint64) {
            handed = frmSetQuick::QuickActLocID;
            frmSetQuick::QuickActLocID = 0;
            return true;
        });
        main->cmdQuick->click();
        EXPECT_EQ(handed, 0);
    }
}

}  // namespace
