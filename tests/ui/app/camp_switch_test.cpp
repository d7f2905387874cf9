// Two camp databases on one server whose records share their keys but not
// their names or settings: every cached name, lookup and setting read in
// camp A gives the other camp's value once the program has gone there, by
// Select Schedule, by a log-out and a login into the other database, and by
// New Schedule; and the main window shows the new camp's weeks at once. Beside
// its grid the main window shows nothing of the camp left after any way out of
// it (a log-out, a connect, the same camp opened anew as well): its event pane,
// face, status line, lists and Find Time button show the camp open now.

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
#include "grid/FindTime.h"
#include "grid/GridQuery.h"
#include "model/Lists.h"
#include "session/UserLine.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/TabStrip.h"
#include "ui/dialogs/frmSelect.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"
#include "ui/program/Startup.h"
#include "ui/setup/NewPasswordDialog.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/setup/frmDBNew.h"
#include "ui/setup/frmSetQuick.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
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
    keyed(ItemType::Dept, {{QStringLiteral("Name"), camp + QStringLiteral(" Pool")},
                           {QStringLiteral("Description"), camp + QStringLiteral(" Waterfront")}});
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

// The ways out of the open camp.
enum class Way {
    SelectSchedule,       // Select Schedule, camp B chosen
    SameScheduleAgain,    // Select Schedule, the open camp chosen again (a reconnect)
    Connect,              // the connection window's OK with camp B chosen, then the login
    LogOut,               // File > Logout, nobody logging in after it
    LogOutAndLogInThere,  // File > Logout, then Select/Connect's camp B and the login
    NewSchedule,          // Tools > New Schedule
};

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
        frmSelect::SetPickScript({});
        FindTime::SetResultsOpener({});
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

    // Camp A opened anew with the whole of it shown, its Admin logged in.
    void OpenCampA()
    {
        Data::DayBegin = 0;
        Data::DayEnd = 500;
        App().DatabaseConnectionIndex = 1;
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
        main->Event_Activate();
    }

    // Out of camp A the way given, as the user goes.
    void GoThere(Way way, ScriptedPrompter& prompter)
    {
        switch (way) {
        case Way::SelectSchedule: ASSERT_TRUE(SelectSchedule::ConnectAndLogIn()); break;
        case Way::SameScheduleAgain:
            SelectSchedule::SetConnectionChooser([] { App().DatabaseConnectionIndex = 1; });
            ASSERT_TRUE(SelectSchedule::ConnectAndLogIn());
            SelectSchedule::SetConnectionChooser([] { App().DatabaseConnectionIndex = kSlotB; });
            break;
        case Way::Connect:
            App().DatabaseConnectionIndex = kSlotB;
            ASSERT_TRUE(Data::ConnectDatabase());
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
            break;
        case Way::LogOut: ASSERT_TRUE(SelectSchedule::LogOut()); break;
        case Way::LogOutAndLogInThere:
            ASSERT_TRUE(SelectSchedule::LogOut());
            App().DatabaseConnectionIndex = kSlotB;
            ASSERT_TRUE(Data::ConnectDatabase());
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdminName, kAdminPassword), Globals::kLoginDone);
            break;
        case Way::NewSchedule: NewSchedule(prompter); break;
        }
    }

    // The tab of the bunk under the shared key, and the mouse come over its
    // first day to rest on its second.
    void ShowTheBunkAndRestOnACell()
    {
        main->tabMain->SetCurrentButton(main->FindTab(ItemType::Bunk, kKey));
        QApplication::processEvents();
        const GridQuery::GridGeometry at = main->ShownGridGeometry();
        const int y = int(at.HeaderHeight + at.RowHeight / 2);
        main->GridDP(at.MarginWidth + at.ColumnWidth / 2, y);
        main->Grid_MouseMove(main->Grid, int(at.MarginWidth + at.ColumnWidth * 3 / 2), y);
        main->timGrid->stop();
        main->HoverTimer();
    }

    // What the main window shows of a camp beside its grid, one line each.
    QStringList BesideTheGrid() const
    {
        QStringList departments;
        for (int i = 0; i < main->cbxSelectDept->count(); ++i) departments << main->cbxSelectDept->itemText(i);
        return {QStringLiteral("Event Detail: ") + main->txtEventDetail->toPlainText(),
                QStringLiteral("Errors: ") + main->txtErrorInfo->toPlainText(),
                QStringLiteral("Information: ") + main->txtInfo->toPlainText(),
                QStringLiteral("face: ") + (main->imgSmile->Backdrop().isNull() ? "none" : "shown"),
                QStringLiteral("cell: ") + main->lblWDP->text(),
                QStringLiteral("status: ") + main->lblStatus->text(),
                QStringLiteral("departments: ") + departments.join(QStringLiteral(", ")),
                QStringLiteral("Find Time: ") +
                    (main->cmdFindTimeAct->isHidden() ? QStringLiteral("one button")
                                                      : QStringLiteral("again for ") + QString::number(main->FindTimeActID))};
    }

    // Nothing of a record beside the grid: the open camp's lists and the
    // status line of whoever is logged in to it.
    static QStringList NothingButTheOpenCamp()
    {
        QList<Lists::ListRow> rows;
        EXPECT_TRUE(Lists::ListRows(ItemType::Dept, false, QString(), rows));
        QStringList departments;
        for (const Lists::ListRow& row : rows) departments << row.Text;
        return {QStringLiteral("Event Detail: "),
                QStringLiteral("Errors: "),
                QStringLiteral("Information: "),
                QStringLiteral("face: none"),
                QStringLiteral("cell: "),
                QStringLiteral("status: ") + Globals::UserLine(),
                QStringLiteral("departments: ") + departments.join(QStringLiteral(", ")),
                QStringLiteral("Find Time: one button")};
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
    const struct {
        const char* What;
        Way How;
    } ways[] = {{"Select Schedule", Way::SelectSchedule},
                {"log-out, then a login into camp B", Way::LogOutAndLogInThere},
                {"New Schedule", Way::NewSchedule}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.What);
        ScopedPrompter prompter;
        OpenCampA();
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

        GoThere(way.How, *prompter);
        const QStringList expected = way.How == Way::NewSchedule
                                         ? NewCampLines()
                                         : CampLines(QStringLiteral("B"), QStringLiteral("campB-token-2222"));
        ASSERT_TRUE(Data::DBConnected);
        ASSERT_NE(Data::CurrentUserID, 0);
        ASSERT_NE(Data::DBID, QString());
        EXPECT_EQ(Text(ReadCamp(*prompter, way.How != Way::NewSchedule)), Text(expected));
        // The main window follows every way there at once, without being activated.
        EXPECT_EQ(WeeksShown().toStdString(), WeeksOfCamp().toStdString());
        EXPECT_NE(WeeksShown().toStdString(), campAWeeks.toStdString());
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

TEST_F(CampSwitch, BesideTheGridTheMainWindowShowsOnlyTheCampOpenAfterEachWayOut)
{
    const struct {
        const char* What;
        Way How;
        // The camp whose bunk a tab opened afterwards shows; none without a login.
        const char* Then;
    } ways[] = {{"Select Schedule", Way::SelectSchedule, "B"},
                {"Select Schedule of the open camp (a reconnect)", Way::SameScheduleAgain, "A"},
                {"a connect to camp B", Way::Connect, "B"},
                {"log-out", Way::LogOut, nullptr},
                {"New Schedule of an empty camp", Way::NewSchedule, nullptr}};
    FindTime::SetResultsOpener([](const FindTime::Results&) {});
    for (const auto& way : ways) {
        SCOPED_TRACE(way.What);
        ScopedPrompter prompter;
        OpenCampA();
        // Camp A's bunk on the grid, the mouse at rest on a cell, its activity
        // chosen for Find Time and the Sets page with camp A's departments.
        ShowTheBunkAndRestOnACell();
        frmSelect::SetPickScript([](frmSelect& select) {
            select.SelectIDs({kKey});
            select.cmdOK->click();
        });
        prompter->Expect(QStringLiteral("No times found for A Archery"), 1, kIconNote);
        main->cmdFindTime->click();
        main->tabSelector->setCurrentIndex(3);
        const QStringList campA = BesideTheGrid();
        ASSERT_TRUE(campA[0].contains(QStringLiteral("no events"))) << Text(campA);
        ASSERT_TRUE(campA[1].contains(QStringLiteral("No Event Week 1"))) << Text(campA);
        ASSERT_TRUE(campA[2].startsWith(QStringLiteral("Information: A-Cabin A Maple"))) << Text(campA);
        ASSERT_EQ(campA[3].toStdString(), "face: shown");
        ASSERT_TRUE(campA[4].endsWith(QStringLiteral("6/27/2026 Period A Morning"))) << Text(campA);
        ASSERT_TRUE(campA[5].contains(QStringLiteral("logged in to Camp A"))) << Text(campA);
        ASSERT_EQ(campA[6].toStdString(), "departments: A Pool");
        ASSERT_EQ(campA[7], QStringLiteral("Find Time: again for ") + QString::number(kKey)) << Text(campA);

        GoThere(way.How, *prompter);
        EXPECT_TRUE(prompter->Pending().empty());
        EXPECT_EQ(Text(BesideTheGrid()), Text(NothingButTheOpenCamp()));
        if (way.Then) {
            // Filled again from the camp open now.
            const QString camp = QLatin1String(way.Then);
            ShowTheBunkAndRestOnACell();
            EXPECT_TRUE(main->txtInfo->toPlainText().startsWith(camp + QStringLiteral("-Cabin ") + camp +
                                                                 QStringLiteral(" Maple")))
                << main->txtInfo->toPlainText().toStdString();
            EXPECT_TRUE(main->lblWDP->text().endsWith(QStringLiteral("Period ") + camp + QStringLiteral(" Morning")))
                << main->lblWDP->text().toStdString();
        }
    }
}

}  // namespace
