// The login dialog's outcomes that its window tests leave open (a disabled
// account, what Remember Me keeps, Quit with a main window behind it) and the
// main window's switch to another database: every main window lets go of its
// tabs, previews and issue lists are frozen, the connection is tried twice,
// the user logs in again and the window follows the new session.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "model/events_fixture.h"
#include "orvo/Orvo.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/controls/SwitchButton.h"
#include "ui/controls/TabButton.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/reports/frmErrors.h"
#include "ui/reports/frmViewer.h"
#include "ui/setup/frmDBConnect.h"

#include <memory>

namespace {

using namespace MainWindowTest;

const QString kAdmin = QStringLiteral("Admin");
const QString kAdminPassword = QStringLiteral("admin");
// A slot of the connection list that holds nothing.
constexpr qint64 kEmptySlot = 7;

// Encodes the UTF-8 bytes as one line without breaks, the form in which the remembered login is
// compared and set in these tests.
QString Base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// Fixture for tests that may log out, drop the connection or change the chosen slot. Since these
// are states of the whole program, TearDown() puts them back before the base fixture finishes.
class LoginTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Clears what an earlier test left in the start-up state, such as a request to quit, which
        // one test here checks for.
        Startup::ResetState();
        // Slot 1 leads to the test database and is the chosen one. The switching tests reach a
        // working connection through it and a failing one through kEmptySlot.
        App().DatabaseConnection[1] = TestDB::Entry().Encode();
        App().DatabaseConnectionIndex = 1;
    }
    void TearDown() override
    {
        // The scripts capture the fixture or locals of the test by reference, so they are removed
        // before anything else is taken down.
        frmLogin::SetModalScript({});
        frmDBConnect::SetModalScript({});
        if (frmLogin* login = frmLogin::OpenInstance()) delete login;
        if (frmDBConnect* connect = frmDBConnect::OpenInstance()) delete connect;
        // Windows that were closed and destroyed during the test have turned null here, and
        // deleting null does nothing.
        for (const QPointer<QWidget>& window : windows) delete window.data();
        if (frmMain* main = frmMain::OpenInstance()) delete main;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Startup::ResetState();
        // A test may end without a connection and with the empty slot chosen. Slot 1 is chosen
        // again and connected, because the base fixture's TearDown() comes next and works with the
        // database.
        if (!Data::DBConnected) {
            App().DatabaseConnectionIndex = 1;
            Data::ConnectDatabase();
        }
        DatabaseTest::TearDown();
    }

    qint64 AddUser(const QString& name, const QString& password, qint64 method, bool enabled)
    {
        // The digest is made from the method, the password and the user name together, so
        // PwdMethod, Username and Pwd must come from the same arguments or the login would not
        // match.
        return PeopleFixture::Make(ItemType::User, {{QStringLiteral("Username"), name},
                                                    {QStringLiteral("Fullname"), name},
                                                    {QStringLiteral("PwdMethod"), method},
                                                    {QStringLiteral("Pwd"), Data::PasswordDigest(method, password, name)},
                                                    {QStringLiteral("Enabled"), enabled ? 1 : 0}});
    }
    // Count() serves here to read a single number, the user's ID. The query runs on the current
    // connection, so after a switch it asks the new session.
    qint64 AdminID() { return PeopleFixture::Count(QStringLiteral("SELECT UserID FROM user WHERE Username=?"), {kAdmin}); }

    // Fills in the dialog without sending it; the caller clicks cmdOK or cmdCancel. After a
    // successful login the dialog is no longer open, so the pointer should not be used past that
    // click.
    frmLogin* TypeLogin(const QString& user, const QString& password, bool remember)
    {
        frmLogin* window = frmLogin::Instance();
        window->show();
        window->Username->setText(user);
        window->Password->setText(password);
        window->chRememberME->setChecked(remember);
        return window;
    }

    // A main window with a tab of each bunk, the last one shown.
    frmMain* MainWithTabs(frmMain* window, const std::vector<qint64>& bunks)
    {
        window->show();
        QApplication::processEvents();
        // FindTab() is relied on to give a tab even where the window has none yet: two bunks leave
        // two buttons. An empty list just gives a shown window.
        for (qint64 bunk : bunks) window->tabMain->SetCurrentButton(window->FindTab(ItemType::Bunk, bunk));
        return window;
    }

    // A stand-in for a preview or an issue list: a window of that name with
    // its re-run controls, all enabled, auto-refresh on.
    QWidget* ReportWindow(const char* name)
    {
        // Has no parent, so it is a top-level window, and its controls can be found by object
        // name. It is added to `windows`, through which TearDown() deletes it if the test has not.
        auto* window = new QWidget;
        window->setObjectName(QLatin1String(name));
        auto* label = new QLabel(QStringLiteral("Refreshes every minute"), window);
        label->setObjectName(QStringLiteral("lblAutoRefresh"));
        auto* sw = new SwitchButton(window);
        sw->setObjectName(QStringLiteral("swAutoRefresh"));
        sw->SetValue(true);
        for (const char* button : {"cmdRefresh", "cmdPrint", "cmdDays"})
            (new QPushButton(window))->setObjectName(QLatin1String(button));
        auto* page = new QLabel(QStringLiteral("page 1"), window);
        page->setObjectName(QStringLiteral("Page"));
        window->show();
        windows.emplace_back(window);
        return window;
    }
    static bool Enabled(QWidget* window, const char* control)
    {
        // The control must exist, since the result of the search is used unchecked. A widget also
        // counts as disabled when its window is, so false does not say which of the two was
        // switched off.
        return window->findChild<QWidget*>(QLatin1String(control))->isEnabled();
    }

    // The connection window's answers, one per showing: the slot it leaves
    // chosen (then Cancel).
    void AnswerConnections(std::vector<qint64> answers)
    {
        // The script outlives this call and may be copied, so the answers sit in a shared queue:
        // each showing takes the next one, whichever copy runs.
        auto queue = std::make_shared<std::vector<qint64>>(std::move(answers));
        connectionShown = 0;
        frmDBConnect::SetModalScript([this, queue](frmDBConnect& window) {
            ++connectionShown;
            // Once the answers are used up, the chosen slot stays as it is. With an empty list the
            // switch therefore goes back to slot 1.
            if (!queue->empty()) {
                App().DatabaseConnectionIndex = queue->front();
                queue->erase(queue->begin());
            }
            // The slot has to be set before this click, because the click ends the showing.
            window.cmdCancel->click();
        });
    }

    std::vector<QPointer<QWidget>> windows;
    int connectionShown = 0;
};

// ---------------------------------------------------------------- the dialog

TEST_F(LoginTest, ADisabledAccountIsRefusedWithTheFocusOnTheUserName)
{
    // The password typed below is the right one, so the refusal can only come from the account
    // being disabled.
    AddUser(QStringLiteral("Dora"), QStringLiteral("pw"), 3, false);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You are not allowed to log in"), 1, kIconStop);
    frmLogin* window = TypeLogin(QStringLiteral("Dora"), QStringLiteral("pw"), true);
    window->cmdOK->click();
    EXPECT_EQ(frmLogin::OpenInstance(), window);
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_EQ(window->focusWidget(), window->Username);
    // Remember Me was ticked, but a refused login must leave nothing behind.
    EXPECT_TRUE(Data::AutoLoginUsername.isEmpty());
}

TEST_F(LoginTest, RememberMeKeepsTheNameAsTypedAndAMethodThreeDigest)
{
    struct Case {
        const char* Name;
        QString Account, Typed, Password;
        qint64 Method;
    };
    // In the first case the typed name differs from the account's only in case; in the second the
    // account itself is stored with method 4.
    const std::vector<Case> cases{
        {"current method, other case", kAdmin, QStringLiteral("ADMIN"), kAdminPassword, 3},
        {"account on method 4", QStringLiteral("Mona"), QStringLiteral("mona"), QStringLiteral("s3cret"), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Account != kAdmin) AddUser(c.Account, c.Password, c.Method, true);
        // Both digests checked below are made with method 3 and the name as typed. For the second
        // case that is "mona" and 3, although the account holds "Mona" and 4.
        TypeLogin(c.Typed, c.Password, true)->cmdOK->click();
        ASSERT_NE(Data::CurrentUserID, 0);
        EXPECT_EQ(frmLogin::OpenInstance(), nullptr);
        EXPECT_EQ(Data::AutoLoginUsername, c.Typed);
        EXPECT_EQ(Data::AutoLoginPassword, Base64(Data::PasswordDigest(3, c.Password, c.Typed)));
        // The validation is a digest of this computer's name, which ties the remembered login to
        // the machine it was stored on.
        EXPECT_EQ(Data::AutoLoginValidation, Base64(Data::PasswordDigest(3, Data::ComputerName(), c.Typed)));
        EXPECT_FALSE(Data::AutoLoginPassword.contains(QLatin1Char('\n')));
    }
}

TEST_F(LoginTest, QuitEndsTheProgramEvenWithAMainWindowOpen)
{
    frmMain::Instance()->show();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("What would you like to do?"), 1, kIconQuestion);
    TypeLogin(QString(), QString(), false)->cmdCancel->click();
    EXPECT_TRUE(Startup::QuitRequested());
    EXPECT_EQ(frmLogin::OpenInstance(), nullptr);
}

// ---------------------------------------------------------------- opening another database

TEST_F(LoginTest, SwitchingClosesTheTabsOfEveryMainWindowFreezesPreviewsAndClosesTheOtherWindows)
{
    auto camp = EventsFixture::MakeCamp();
    frmMain* first = MainWithTabs(frmMain::Instance(), {camp.Bunks[0], camp.Bunks[1]});
    frmMain* second = MainWithTabs(frmMain::NewWindow(), {camp.Bunks[1]});
    // The second window is registered by hand, because OpenInstance() in TearDown() accounts for
    // the first one only.
    windows.emplace_back(second);
    ASSERT_EQ(first->tabMain->Buttons.size(), 2);
    Data::SavedTabs = QStringList{QStringLiteral("10005|1|0|False|False|False|False|False")};
    // Two windows share this name, so the test fails if the switch freezes just the first one it
    // finds.
    QWidget* preview1 = ReportWindow("frmViewer");
    QWidget* preview2 = ReportWindow("frmViewer");
    // Held in QPointers because these windows may be destroyed, and not merely hidden, by the
    // switch; the last check accepts either.
    QPointer<QWidget> issues = ReportWindow("frmErrors");
    QPointer<QWidget> editor = ReportWindow("frmEvent");
    auto* preview = new frmViewer;
    preview->show();
    Data::AutoRefresh = true;
    preview->swAutoRefresh->SetValue(true);
    windows.emplace_back(preview);
    // An issue list of the program's own, its report handed over and the switch on.
    int listRuns = 0;
    // The callback succeeds on each run and counts into a local, so listRuns has to live as long
    // as the list can refresh.
    orvo::ReportParams listParams;
    listParams.SetCallback([&](orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink*) { return ++listRuns > 0; });
    listParams.Insert(orvo::kDayBeginKey, 1);
    listParams.Insert(orvo::kDayEndKey, 2);
    ASSERT_TRUE(orvo::RunIssueReport(QStringLiteral("Checks"), listParams, true));
    QPointer<frmErrors> list;
    // RunIssueReport() hands back only whether it succeeded, so its window is looked up among the
    // top-level ones. The plain widget named "frmErrors" is passed over, because the cast goes by
    // class and not by object name.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<frmErrors*>(widget)) list = found;
    ASSERT_NE(list, nullptr);
    windows.emplace_back(list);
    EXPECT_TRUE(list->swAutoRefresh->Value());

    // The remembered login logs the user in again: no login dialog.
    const QString remembered = Base64(Data::PasswordDigest(3, kAdminPassword, kAdmin));
    // The same three values that a login with Remember Me leaves: the name, the password digest
    // and the digest of the computer name, the last two in Base64.
    Data::AutoLoginUsername = kAdmin;
    Data::AutoLoginPassword = remembered;
    Data::AutoLoginValidation = Base64(Data::PasswordDigest(3, Data::ComputerName(), kAdmin));
    bool loginShown = false;
    frmLogin::SetModalScript([&](frmLogin&) { loginShown = true; });
    // No answers, so slot 1 stays chosen and the switch leads back to the same database, which the
    // remembered login fits.
    AnswerConnections({});
    // Since the database is the same before and after, a changed session number is what proves
    // that a new connection was made.
    const qint64 sessionBefore = Data::DB->ThreadID();

    second->FileOpenDatabase_Action();

    EXPECT_EQ(connectionShown, 1);
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_NE(Data::DB->ThreadID(), sessionBefore);
    EXPECT_EQ(Data::CurrentUserID, AdminID());
    // The command came from the second window, but the first must have let go of its tabs and
    // shown record too.
    for (frmMain* window : {first, second}) {
        EXPECT_TRUE(window->tabMain->Buttons.isEmpty());
        EXPECT_EQ(window->ShownItemType(), 0);
        EXPECT_EQ(window->ShownRecordID(), 0);
        EXPECT_TRUE(window->lblStatus->text().contains(QStringLiteral("logged in")));
    }
    EXPECT_TRUE(Data::SavedTabs.isEmpty());

    for (QWidget* window : {preview1, preview2}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblAutoRefresh"))->text().isEmpty());
        auto* sw = window->findChild<SwitchButton*>(QStringLiteral("swAutoRefresh"));
        EXPECT_FALSE(sw->Value());
        EXPECT_FALSE(sw->isEnabled());
        EXPECT_FALSE(Enabled(window, "cmdRefresh"));
        EXPECT_FALSE(Enabled(window, "cmdDays"));
        // Freezing takes away the means to run the report again, while the page already shown
        // stays readable.
        EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Page"))->text(), QStringLiteral("page 1"));
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_FALSE(Enabled(preview1, "cmdPrint"));
    // A preview window of the program's own: frozen alike, and the option is off.
    EXPECT_FALSE(preview->swAutoRefresh->Value());
    EXPECT_FALSE(Data::AutoRefresh);
    // The casts give the list one common pointer type; the switch and the buttons are of different
    // classes, from which the type could not be deduced.
    for (QWidget* control : {static_cast<QWidget*>(preview->swAutoRefresh), static_cast<QWidget*>(preview->cmdRefresh),
                             static_cast<QWidget*>(preview->cmdPrint), static_cast<QWidget*>(preview->cmdDays)})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(preview->lblAutoRefresh->text().isEmpty());
    // The issue lists and every other window close: their keys are the old
    // camp's (an issue list would open records by them).
    for (QWidget* window : {issues.data(), static_cast<QWidget*>(list.data()), editor.data()})
        EXPECT_TRUE(!window || !window->isVisible()) << window->objectName().toStdString();
}

// Runs the whole path after a failure: one incomplete slot, a second attempt that connects, a
// login through the dialog, and a window relabelled from what the new session reads.
TEST_F(LoginTest, AFailedConnectionIsTriedOnceMoreThenTheLoginDialogFollows)
{
    EventsFixture::MakeCamp();
    // The database the window switches to speaks of lodges; the admin may see
    // the medical and weeks buttons.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName=?"),
                                 {QStringLiteral("Lodge"), QStringLiteral("BunkWord")}));
    // Written straight to the table and not through Data::SetDBParam(), so the window is expected
    // to take up the new words from the switch.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue=? WHERE ParamName=?"),
                                 {QStringLiteral("Lodges"), QStringLiteral("BunkWordPlural")}));
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET MedicalPriv=1, SetWeeksPriv=1, Seq=Seq+1 WHERE Username=?"),
                                 {kAdmin}));
    frmMain* window = MainWithTabs(frmMain::NewWindow(), {});
    windows.emplace_back(window);

    // The first showing leaves slot 7 and brings the message about an incomplete connection; the
    // second leaves slot 1 and connects. That makes two showings but only one message.
    AnswerConnections({kEmptySlot, 1});
    int loginShown = 0;
    // Answers the dialog as a user would. Clicking cmdOK inside the script ends the showing, so
    // the fields have to be filled before it.
    frmLogin::SetModalScript([&](frmLogin& login) {
        ++loginShown;
        login.Username->setText(kAdmin);
        login.Password->setText(kAdminPassword);
        login.cmdOK->click();
    });
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The chosen database connection is incomplete."));
        window->FileOpenDatabase_Action();
    }
    EXPECT_EQ(connectionShown, 2);
    EXPECT_EQ(loginShown, 1);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(Data::CurrentUserID, AdminID());
    // The words stored above reach the tab and the tool tips, singular and plural each in their
    // place, so the labels were renewed after the login.
    EXPECT_EQ(window->tabSelector->tabText(0), QStringLiteral("Lodges"));
    EXPECT_EQ(window->cmdBunk->toolTip(), QStringLiteral("Schedule with Lodge"));
    EXPECT_EQ(window->cmdLiveBunkActSum->toolTip(), QStringLiteral("Lodge Activity Summary"));
    EXPECT_FALSE(window->tbMedical->isHidden());
    EXPECT_FALSE(window->tbWeeks->isHidden());
}

TEST_F(LoginTest, WithoutAConnectionTheUserIsToldAndNobodyIsLoggedIn)
{
    frmMain* window = MainWithTabs(frmMain::NewWindow(), {});
    windows.emplace_back(window);
    // Builds the look of a running session by hand: a user, two rights, their visible buttons and
    // an entry in the bunk box. Each is set to the opposite of what the test expects afterwards,
    // so a value left untouched shows up.
    Data::CurrentUserID = 1;
    Data::MedicalPriv = true;
    Data::SetWeeksPriv = true;
    window->tbMedical->setVisible(true);
    window->tbWeeks->setVisible(true);
    window->cbxSelectBunk->addItem(QStringLiteral("Old Cabin"), 42);

    // Both attempts leave the empty slot, so the message about it comes twice, and the notice
    // about the missing connection follows as the third.
    AnswerConnections({kEmptySlot, kEmptySlot});
    int loginShown = 0;
    frmLogin::SetModalScript([&](frmLogin&) { ++loginShown; });  // closed by its close box
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The chosen database connection is incomplete."));
        prompter->Expect(QStringLiteral("The chosen database connection is incomplete."));
        prompter->Expect(QStringLiteral("Database is not connected."), 1, kIconCaution);
        window->FileOpenDatabase_Action();
        // Stops the test if the count is wrong, because back() on an empty list would be
        // undefined.
        ASSERT_EQ(prompter->Seen().size(), 3u);
        EXPECT_EQ(prompter->Seen().back().Explanation,
                  QStringLiteral("Click Database, then Select/Connect to connect an existing database.  Or click File "
                                 "then Restore to restore from a backup."));
    }
    EXPECT_EQ(connectionShown, 2);
    // The login dialog is still shown once without a connection; the script leaves it unanswered,
    // so nobody is logged in.
    EXPECT_EQ(loginShown, 1);
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::MedicalPriv);
    EXPECT_TRUE(window->tbMedical->isHidden());
    EXPECT_TRUE(window->tbWeeks->isHidden());
    // The entry belonged to the former camp and may not be offered once its database is gone.
    EXPECT_EQ(window->cbxSelectBunk->count(), 0);
    EXPECT_EQ(window->lblStatus->text(), QStringLiteral("Not logged in"));
}

}  // namespace
