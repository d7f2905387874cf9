// The two ends of a session (the user logs out, another database is opened),
// followed by every window: on a server with two camp databases, every window
// the program registers or builds from a design table is opened on camp A,
// then the session ends; each window is closed or shows the new session, and
// a window kept open writes nothing into camp B with camp A's keys.

#include "data/App.h"
#include "data/ChangeFeed.h"
#include "data/Cipher.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/Session.h"
#include "model/People.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"
#include "support/DatabaseFixture.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmMainMed.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/program/FormWindows.h"
#include "ui/program/Startup.h"
#include "ui/recordeditor/RecordEditorWindow.h"
#include "ui/setup/SelectSchedule.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/setup/frmOptions.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

const QString kAdmin = QStringLiteral("Admin");
const QString kAdminPassword = QStringLiteral("admin");
const QString kCampBID = QStringLiteral("CAMP-B");
constexpr qint64 kSlotA = 1;
constexpr qint64 kSlotB = 2;

QString CampBName() { return TestDB::DatabaseName() + QStringLiteral("_b"); }

Data::ConnectionEntry CampBEntry()
{
    Data::ConnectionEntry entry = TestDB::Entry();
    entry.Name = QStringLiteral("Camp B");
    entry.DBName = CampBName();
    return entry;
}

std::unique_ptr<Data::Connection> OpenCampB()
{
    const TestDB::ServerSettings server = TestDB::ServerFromEnvironment();
    auto connection = std::make_unique<Data::Connection>();
    connection->Settings.Host = server.Host;
    connection->Settings.Port = server.Port.toLongLong();
    connection->Settings.User = server.User;
    connection->Settings.Password = server.Password;
    connection->Settings.DatabaseName = CampBName();
    connection->Connect();
    return connection;
}

// Runs `work` with camp B as the program's connection (the SQL helpers and
// TestDB::InsertRecord write there), camp A's connection kept aside.
template <typename Work>
void OnCampB(Work work)
{
    auto kept = std::exchange(Data::DB, OpenCampB());
    work();
    Data::DB->Close();
    Data::DB = std::move(kept);
}

// Camp B: a database of its own made by the schema code, with its own identity.
bool MakeCampB(QString& failure)
{
    static int made = 0;  // 1 made, -1 failed
    if (made != 0) return made > 0;
    made = -1;
    try {
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `") + CampBName() + QStringLiteral("`"));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `") + CampBName() +
                             QStringLiteral("` CHARACTER SET latin1 COLLATE latin1_swedish_ci"));
        bool created = false;
        OnCampB([&] {
            created = BackupRestore::CreateDatabase(kAdminPassword) && Data::SetDBParam(QStringLiteral("DBID"), kCampBID);
        });
        if (!created) {
            failure = QStringLiteral("camp B's schema was not made");
            return false;
        }
    } catch (const Data::DatabaseError& error) {
        failure = error.Message();
        return false;
    }
    made = 1;
    return true;
}

// Every table of camp B with its checksum: equal before and after means
// nothing was written there.
QMap<QString, QString> CampBTables()
{
    auto b = OpenCampB();
    const Data::RowSet tables = b->Select(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                         "TABLE_SCHEMA=? AND TABLE_TYPE='BASE TABLE'"),
                                          {CampBName()});
    QStringList names;
    Data::RowSet list = tables;
    for (list.MoveFirst(); !list.AfterLastRow(); list.MoveNext())
        names << QLatin1Char('`') + list.Column(0).StringValue() + QLatin1Char('`');
    QMap<QString, QString> sums;
    Data::RowSet rows = b->Select(QStringLiteral("CHECKSUM TABLE ") + names.join(QStringLiteral(", ")), {});
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
        sums.insert(rows.Column(0).StringValue(), rows.Column(1).StringValue());
    return sums;
}

QStringList Differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it)
        if (before.value(it.key()) != it.value()) changed << it.key();
    return changed;
}

// Answers every message with its default and keeps them (a window opened
// without its usual caller may tell something).
class AnsweringPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        Seen << request.Message;
        return request.DefaultCode;
    }
    QStringList Seen;
};

class ScopedAnswering {
public:
    ScopedAnswering() : prompter_(std::make_shared<AnsweringPrompter>()), previous_(InstallPrompter(prompter_)) {}
    ~ScopedAnswering() { InstallPrompter(previous_); }
    AnsweringPrompter* operator->() { return prompter_.get(); }

private:
    std::shared_ptr<AnsweringPrompter> prompter_;
    std::shared_ptr<Prompter> previous_;
};

QList<QPointer<QWidget>> VisibleWindows()
{
    QList<QPointer<QWidget>> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && !widget->objectName().isEmpty()) open << QPointer<QWidget>(widget);
    return open;
}

void SettleEvents()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The records both camps hold under the same keys: camp A's "A ..." and
// camp B's "B ...".
struct SharedKeys {
    qint64 Person = 0, Medication = 0, Rule = 0, Plan = 0;
};

void InsertCamp(const QString& camp, SharedKeys& keys)
{
    auto keyed = [&](qint64 itemType, qint64 key, Data::ColumnValues values) {
        if (key > 0) values.push_back({Data::GetKeyField(itemType), Data::Id(key)});
        return TestDB::InsertRecord(itemType, values);
    };
    keys.Person = keyed(ItemType::Staff, keys.Person,
                        {{QStringLiteral("Firstname"), camp + QStringLiteral(" Cam")},
                         {QStringLiteral("Lastname"), QStringLiteral("Per")},
                         {QStringLiteral("StaffType"), 1}});
    const QString cipherKey = People::BuildCipherKey(keys.Person);
    keys.Medication = keyed(ItemType::Medication, keys.Medication,
                            {{QStringLiteral("StaffID"), Data::Id(keys.Person)},
                             {QStringLiteral("Medication"), Data::EncipherText(camp + QStringLiteral(" pill"), cipherKey, true)},
                             {QStringLiteral("Dose"), Data::EncipherText(QStringLiteral("10 mg"), cipherKey, false)},
                             {QStringLiteral("Breakfast"), 1}});
    keys.Rule = keyed(ItemType::Rule, keys.Rule,
                      {{QStringLiteral("Name"), camp + QStringLiteral(" rule")},
                       {QStringLiteral("SQL_Statement"), QStringLiteral("SELECT StaffID FROM staff WHERE 0")},
                       {QStringLiteral("Enabled"), 1},
                       {QStringLiteral("RuleRecordType"), ItemType::Staff}});
    keys.Plan = keyed(ItemType::TimeOffPlan, keys.Plan, {{QStringLiteral("Name"), camp + QStringLiteral(" plan")}});
}

class SessionEndsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        QString failure;
        ASSERT_TRUE(MakeCampB(failure)) << failure.toStdString();
        Globals::SetScreenAreasSource([] { return QList<QRect>{QRect(0, 0, 1600, 1000)}; });
        App().DatabaseConnection[kSlotB] = CampBEntry().Encode();
        InsertCamp(QStringLiteral("A"), keys_);
        OnCampB([&] {
            for (const char* table : {"medication", "staff", "rule", "timeoffplan"})
                Data::DB->Execute(QStringLiteral("DELETE FROM `%1`").arg(QLatin1String(table)), {});
            SharedKeys b = keys_;
            InsertCamp(QStringLiteral("B"), b);
        });
        // Both camps' Admin holds every right, the medical one among them.
        const QString allRights = QStringLiteral(
            "UPDATE `user` SET AdminPriv=1, UpdatePriv=1, PrintPriv=1, StaffPriv=1, ActivityPriv=1, PermissionPriv=1, "
            "BankerPriv=1, MedicalPriv=1, SetWeeksPriv=1, MealPrepPriv=1, Seq=Seq+1 WHERE Username='Admin'");
        TestDB::AdminExecute(allRights);
        OnCampB([&] { Data::DB->Execute(allRights, {}); });
        Windows::ClearOpeners();
        Startup::RegisterWindows();
        // A switch chooses camp B in the connection window, and B's Admin logs in.
        SelectSchedule::SetConnectionChooser([] { App().DatabaseConnectionIndex = kSlotB; });
        frmLogin::SetModalScript([this](frmLogin&) {
            userAtLoginWindow_ = Data::CurrentUserID;
            Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword);
        });
        ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword), Globals::kLoginDone);
        ASSERT_NE(Data::CurrentUserID, 0);
        campAUser_ = Data::CurrentUserID;
    }

    void TearDown() override
    {
        SelectSchedule::SetConnectionChooser(nullptr);
        frmLogin::SetModalScript({});
        {
            ScopedAnswering quiet;
            for (const QPointer<QWidget>& window : VisibleWindows())
                if (window) window->close();
            QList<QPointer<QWidget>> starts;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->inherits("frmMain") || widget->inherits("frmMainMed")) starts << widget;
            for (const QPointer<QWidget>& widget : starts) delete widget.data();
            SettleEvents();
        }
        Startup::RegisterSessionEnds();
        Windows::ClearOpeners();
        Globals::SetScreenAreasSource(nullptr);
        DatabaseTest::TearDown();
    }

    // Ends the session as the program's commands do.
    static bool EndSession(Data::SessionEnd end)
    {
        return end == Data::SessionEnd::LoggedOut ? SelectSchedule::LogOut() : SelectSchedule::ConnectAndLogIn();
    }

    // Opens every registered window (a modal one is closed again at once:
    // it ends before any switch) and every window of a design table, each
    // record editor with its first record loaded.
    void OpenEveryWindow()
    {
        QTimer modalCloser;
        QObject::connect(&modalCloser, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        modalCloser.start(0);
        for (const WindowId id : Windows::RegisteredWindows()) {
            // The imports, exports, reports and checks are commands, not windows.
            if (id >= WindowId::CampersNextPeriod) continue;
            // A window opened on a record opens on camp A's shared one.
            const bool onPerson = id == WindowId::Medication || id == WindowId::Staff;
            Windows::Open(id, onPerson ? keys_.Person : 0);
        }
        modalCloser.stop();
        for (const FormWindow& form : FormWindows()) {
            if (form.Name == QLatin1String("frmLogin") || form.Name == QLatin1String("frmDBConnect")) continue;
            QWidget* window = form.Make();
            if (window && !window->isVisible() && !window->isModal()) window->show();
        }
        SettleEvents();
        for (const QPointer<QWidget>& window : VisibleWindows()) {
            auto* editor = qobject_cast<RecordEditorWindow*>(window.data());
            if (editor && editor->List() && editor->List()->topLevelItemCount() > 0)
                editor->List()->setCurrentItem(editor->List()->topLevelItem(0));
        }
        SettleEvents();
    }

    SharedKeys keys_;
    qint64 campAUser_ = 0;
    qint64 userAtLoginWindow_ = -1;
};

const Data::SessionEnd kEnds[] = {Data::SessionEnd::LoggedOut, Data::SessionEnd::OtherDatabase};

// Windows made to stay at a session end for one test; their own registration
// comes back when the test ends, so that later tests see every window as
// the program registers it.
class KeptWindows {
public:
    KeptWindows() = default;
    KeptWindows(const KeptWindows&) = delete;
    KeptWindows& operator=(const KeptWindows&) = delete;
    ~KeptWindows()
    {
        for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) Windows::SetSessionEnds(it->first, it->second);
    }
    void Keep(const QString& windowName)
    {
        registered_.emplace_back(windowName, Windows::SessionEndsOf(windowName));
        Windows::SetSessionEnds(windowName, Windows::SessionEnds::Kept());
    }

private:
    std::vector<std::pair<QString, Windows::SessionEnds>> registered_;
};

QString EndName(Data::SessionEnd end)
{
    return end == Data::SessionEnd::LoggedOut ? QStringLiteral("log-out") : QStringLiteral("another database");
}

TEST_F(SessionEndsTest, EveryWindowClosesOrFollowsAtEachEnd)
{
    for (const Data::SessionEnd end : kEnds) {
        SCOPED_TRACE(EndName(end).toStdString());
        ScopedAnswering answers;
        if (!Data::CurrentSession().LoggedIn() || Data::DBID == kCampBID) {
            App().DatabaseConnectionIndex = kSlotA;
            ASSERT_TRUE(Data::ConnectDatabase());
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword), Globals::kLoginDone);
        }
        OpenEveryWindow();
        const QList<QPointer<QWidget>> opened = VisibleWindows();
        QStringList names;
        for (const QPointer<QWidget>& window : opened) names << window->objectName();
        ASSERT_GT(opened.size(), 20) << names.join(QLatin1Char(' ')).toStdString();
        // The windows seen acting on the wrong camp or user are among them.
        const QStringList named = {QStringLiteral("frmMedication"), QStringLiteral("frmMealPrep"),
                                   QStringLiteral("frmRule"),       QStringLiteral("frmTimeOffPlan"),
                                   QStringLiteral("frmDB"),         QStringLiteral("frmReports"),
                                   QStringLiteral("frmErrors"),     QStringLiteral("frmUsers"),
                                   QStringLiteral("frmSpecial"),    QStringLiteral("frmMainMed")};
        for (const QString& name : named)
            EXPECT_TRUE(names.contains(name)) << name.toStdString() << " was not opened";

        ASSERT_TRUE(EndSession(end));
        SettleEvents();
        for (const QPointer<QWidget>& window : opened) {
            if (!window || !window->isVisible()) continue;
            const Windows::AtSessionEnd at = Windows::SessionEndsOf(window->objectName()).At(end);
            EXPECT_NE(at, Windows::AtSessionEnd::Close) << window->objectName().toStdString() << " stayed open";
            EXPECT_FALSE(named.contains(window->objectName()) && at != Windows::AtSessionEnd::Reload)
                << window->objectName().toStdString() << " neither closed nor reloaded";
        }
        if (end == Data::SessionEnd::OtherDatabase) {
            EXPECT_EQ(Data::DBID, kCampBID);
            EXPECT_EQ(userAtLoginWindow_, 0) << "camp A's user was still logged in when camp B's login was asked";
        } else {
            EXPECT_EQ(Data::CurrentUserID, 0);
        }
    }
}

// The medication main window's trips are event ids of its session: none of
// them stays listed at either end.
TEST_F(SessionEndsTest, MedicationMainWindowForgetsItsTripsAtEachEnd)
{
    for (const Data::SessionEnd end : kEnds) {
        SCOPED_TRACE(EndName(end).toStdString());
        ScopedAnswering answers;
        if (!Data::CurrentSession().LoggedIn()) {
            ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword), Globals::kLoginDone);
        }
        frmMainMed* med = frmMainMed::Instance();
        med->show();
        auto* row = new QTreeWidgetItem(med->lstTrips);
        row->setText(0, QStringLiteral("Camp A's trip"));
        row->setData(0, Qt::UserRole, 4242);
        ASSERT_GE(med->lstTrips->topLevelItemCount(), 1);
        ASSERT_TRUE(EndSession(end));
        SettleEvents();
        ASSERT_EQ(frmMainMed::OpenInstance(), med);
        for (int i = 0; i < med->lstTrips->topLevelItemCount(); ++i)
            EXPECT_NE(med->lstTrips->topLevelItem(i)->text(0), QStringLiteral("Camp A's trip"));
    }
}

// A window that stays open past its session (here: one whose registration is
// made to keep it) writes nothing with the old session's keys: every write
// command of every record editor and of the database settings is pressed
// after camp B has opened, and camp B's tables stay as they were.
TEST_F(SessionEndsTest, AWindowOfAnEndedSessionWritesNothingIntoTheOtherCamp)
{
    ScopedAnswering answers;
    OpenEveryWindow();
    struct Kept {
        QPointer<QWidget> Window;
        QString Name;
    };
    std::vector<Kept> kept;
    KeptWindows keptEnds;
    for (const QPointer<QWidget>& window : VisibleWindows()) {
        auto* editor = qobject_cast<RecordEditorWindow*>(window.data());
        // The windows that stay at the end by their registration are the others' concern.
        if (Windows::SessionEndsOf(window->objectName()).AtOtherDatabase != Windows::AtSessionEnd::Close) continue;
        if (editor) editor->State.Modified = editor->State.Loaded;  // unsaved edits of camp A's record
        keptEnds.Keep(window->objectName());
        kept.push_back({window, window->objectName()});
    }
    QStringList names;
    for (const Kept& k : kept) names << k.Name;
    for (const char* needed : {"frmRule", "frmTimeOffPlan", "frmMedication", "frmDB", "frmPeriod"})
        EXPECT_TRUE(names.contains(QLatin1String(needed))) << needed << " was not opened: " << names.join(' ').toStdString();

    ASSERT_TRUE(SelectSchedule::ConnectAndLogIn());
    ASSERT_EQ(Data::DBID, kCampBID);
    SettleEvents();
    answers->Seen.clear();
    // A command that opens a modal window (a picker, a question of its own) has it closed at once.
    QTimer modalCloser;
    QObject::connect(&modalCloser, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    modalCloser.start(0);
    for (const Kept& k : kept) {
        if (!k.Window) continue;
        SCOPED_TRACE(k.Name.toStdString());
        const QMap<QString, QString> before = CampBTables();
        if (auto* editor = qobject_cast<RecordEditorWindow*>(k.Window.data())) {
            editor->State.Modified = editor->State.Loaded;
            editor->SaveRecord();
            if (k.Window) editor->cmdAdd_Action();
            if (k.Window) editor->cmdDelete_Action();
        }
        for (const char* command : {"cmdOK", "cmdApply", "cmdSave", "cmdAdd", "cmdDelete"}) {
            if (!k.Window) break;
            if (auto* button = k.Window->findChild<QPushButton*>(QLatin1String(command)))
                if (button->isEnabled()) button->click();
        }
        SettleEvents();
        EXPECT_EQ(Differences(before, CampBTables()).join(QLatin1Char(' ')).toStdString(), "")
            << "written by " << k.Name.toStdString();
    }
    EXPECT_TRUE(answers->Seen.contains(QStringLiteral("This window belongs to a session that has ended; nothing was saved.")));
}

// Options > Database Connections while logged in: the same switch as Select
// Schedule. Camp A's user is logged out before the connection is chosen, and
// camp B's login is asked; camp B never runs as camp A's user.
TEST_F(SessionEndsTest, DatabaseConnectionsOfTheOptionsLogsOutFirstAndAsksTheNewCampsLogin)
{
    ScopedAnswering answers;
    QStringList steps;
    qint64 userAtConnection = -1;
    SelectSchedule::SetConnectionChooser(nullptr);
    frmDBConnect::SetModalScript([&](frmDBConnect&) {
        steps << QStringLiteral("connection");
        userAtConnection = Data::CurrentUserID;
        App().DatabaseConnectionIndex = kSlotB;
    });
    frmLogin::SetModalScript([&](frmLogin&) {
        steps << QStringLiteral("login of ") + Data::DBID;
        userAtLoginWindow_ = Data::CurrentUserID;
    });
    std::vector<Data::SessionEnd> told;
    Data::ChangeSubscription feed([&](const Data::RecordChange& change) {
        if (change.End != Data::SessionEnd::None) told.push_back(change.End);
    });
    ASSERT_TRUE(Windows::Open(WindowId::Options));
    frmOptions* options = frmOptions::OpenInstance();
    ASSERT_NE(options, nullptr);
    options->cmdDatabase()->click();
    frmDBConnect::SetModalScript({});
    EXPECT_EQ(steps, (QStringList{QStringLiteral("connection"), QStringLiteral("login of ") + kCampBID}));
    EXPECT_EQ(userAtConnection, 0);
    EXPECT_EQ(userAtLoginWindow_, 0);
    EXPECT_EQ(told, (std::vector<Data::SessionEnd>{Data::SessionEnd::LoggedOut, Data::SessionEnd::OtherDatabase}));
    // Nobody logged in at camp B's login window: nobody is logged in, with no rights.
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv);
    EXPECT_EQ(Data::CurrentSession().Database, CampBName());
}

// Connecting to another database never keeps the old user or rights, and
// the session is replaced whole: another serial number each time.
TEST_F(SessionEndsTest, ConnectingToAnotherDatabaseEndsTheLoginAndReplacesTheSession)
{
    const quint64 loggedIn = Data::SessionSerial();
    ASSERT_TRUE(Data::AdminPriv);
    std::vector<Data::SessionEnd> told;
    Data::ChangeSubscription feed([&](const Data::RecordChange& change) {
        if (change.End != Data::SessionEnd::None) told.push_back(change.End);
    });
    App().DatabaseConnectionIndex = kSlotB;
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_FALSE(Data::SessionLasts(loggedIn));
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv);
    EXPECT_EQ(Data::CurrentSession().DBID, kCampBID);
    EXPECT_EQ(told, (std::vector<Data::SessionEnd>{Data::SessionEnd::LoggedOut, Data::SessionEnd::OtherDatabase}));

    // Opening the open database again (a reconnect) keeps the session.
    ASSERT_EQ(Globals::Login(Globals::kLoginTyped, kAdmin, kAdminPassword), Globals::kLoginDone);
    const quint64 atB = Data::SessionSerial();
    told.clear();
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_TRUE(Data::SessionLasts(atB));
    EXPECT_NE(Data::CurrentUserID, 0);
    EXPECT_TRUE(told.empty());
}

// A window's own save question is asked before the switch; Cancel cancels
// it: the user stays logged in to camp A and nothing was switched.
TEST_F(SessionEndsTest, CancelAtAWindowsQuestionCancelsTheSwitch)
{
    QWidget stays;
    stays.setObjectName(QStringLiteral("frmStaysOnCancel"));
    struct Refuser : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::Close) return false;
            event->ignore();  // the user answered Cancel
            return true;
        }
    } refuser;
    stays.installEventFilter(&refuser);
    stays.show();
    const quint64 serial = Data::SessionSerial();
    EXPECT_FALSE(SelectSchedule::ConnectAndLogIn());
    EXPECT_FALSE(SelectSchedule::LogOut());
    EXPECT_TRUE(Data::SessionLasts(serial));
    EXPECT_EQ(Data::CurrentUserID, campAUser_);
    EXPECT_NE(Data::DBID, kCampBID);
    stays.removeEventFilter(&refuser);
}

}  // namespace
