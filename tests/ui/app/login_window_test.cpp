// The login window and the connection window on the test database: what OK
// and Cancel do, the remembered login they leave behind, and the choice and
// storing of connections.

#include "app/AppTestSupport.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "session/Globals.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/program/Startup.h"
#include "ui/setup/frmDBConnect.h"
#include "ui/setup/frmDBNew.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using AppTest::kAdminName;
using AppTest::kAdminPassword;

// Runs the login and connection windows against the test database. Each window class has one
// shared instance, and the startup state is global, so both are cleared around a test to keep one
// test from leaking into the next.
class WindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Startup::ResetState();
    }
    void TearDown() override
    {
        // The windows go first, while the database they work on is still there.
        AppTest::CloseAllWindows();
        Startup::ResetState();
        DatabaseTest::TearDown();
    }

    // A login window as the start shows it, fields typed in.
    frmLogin* OpenLogin(const QString& user, const QString& password, bool remember)
    {
        // Returns the window that is already open, if there is one. All three inputs are therefore
        // set on each call, so nothing typed in an earlier round remains.
        frmLogin* window = frmLogin::Instance();
        window->show();
        window->Username->setText(user);
        window->Password->setText(password);
        window->chRememberME->setChecked(remember);
        return window;
    }
};

// ---------------------------------------------------------------- frmLogin

TEST_F(WindowTest, LoginWindowShowsTheDatabaseItLogsInTo)
{
    frmLogin* window = frmLogin::Instance();
    window->show();
    EXPECT_EQ(window->DatabaseTitle->text(), Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()));
    EXPECT_EQ(window->Banner->text(), Data::GetDBParam(QStringLiteral("LoginBanner"), QString()));
    // Without this, the title comparison above would also pass if both texts were empty.
    EXPECT_FALSE(window->DatabaseTitle->text().isEmpty());
    // For a database camp on the host localhost this reads "Login to camp on localhost".
    EXPECT_EQ(window->DBInfo->text(),
              QStringLiteral("Login to ") + Data::DB->Settings.DatabaseName + QStringLiteral(" on ") +
                  Data::DB->Settings.Host);
    EXPECT_EQ(window->Password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(window->size(), QSize(670, 270));
}

TEST_F(WindowTest, RememberMeLeavesALoginThatTheNextStartAccepts)
{
    frmLogin* window = OpenLogin(kAdminName, kAdminPassword, true);
    window->cmdOK->click();
    // OpenInstance only looks for an open window, while Instance creates one when needed. Null
    // therefore means that OK closed the login window.
    EXPECT_EQ(frmLogin::OpenInstance(), nullptr);
    EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
    EXPECT_TRUE(frmMain::Instance()->isVisible());
    EXPECT_EQ(Data::AutoLoginUsername, kAdminName);

    // What it remembered logs in on its own, without a message.
    ScopedPrompter prompter;
    // Cleared so that the check below can pass only through the second login. That login gets an
    // empty password and has to rely on what the first one remembered.
    Data::CurrentUserID = 0;
    EXPECT_EQ(Globals::Login(Globals::kLoginRemembered, Data::AutoLoginUsername, QString()), Globals::kLoginDone);
    EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
}

TEST_F(WindowTest, WithoutRememberMeAnEarlierRememberedLoginIsForgotten)
{
    // Something must be remembered beforehand, or the empty values at the end would prove nothing.
    AppTest::RememberLogin(QStringLiteral("someone"), QStringLiteral("secret"));
    OpenLogin(kAdminName, kAdminPassword, false)->cmdOK->click();
    EXPECT_EQ(Data::CurrentUserID, AppTest::AdminID());
    EXPECT_TRUE(Data::AutoLoginUsername.isEmpty());
    EXPECT_TRUE(Data::AutoLoginPassword.isEmpty());
    EXPECT_TRUE(Data::AutoLoginValidation.isEmpty());
}

TEST_F(WindowTest, RefusedLoginKeepsTheWindowOpenWithTheFocusOnTheFieldToCorrect)
{
    struct Case {
        const char* Name;
        QString User, Password, Message;
        bool FocusOnUser;
    };
    // An unknown name sends the focus to the user name, the other two cases to the password. An
    // empty password is refused without a message, so its message text is empty and no message is
    // expected.
    const std::vector<Case> cases{
        {"unknown user", QStringLiteral("nobody"), QStringLiteral("x"), QStringLiteral("Username not found"), true},
        {"wrong password", kAdminName, QStringLiteral("wrong"), QStringLiteral("Incorrect password"), false},
        {"empty password", kAdminName, QString(), QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set anew for each case as a marker. The check box is on, so a refused login that stored
        // anything would replace "kept" with the typed name.
        AppTest::RememberLogin(QStringLiteral("kept"), QStringLiteral("kept"));
        ScopedPrompter prompter;
        if (!c.Message.isEmpty()) prompter->Expect(c.Message);
        frmLogin* window = OpenLogin(c.User, c.Password, true);
        window->cmdOK->click();
        // The window stays open, so the next case types into this same instance.
        EXPECT_EQ(frmLogin::OpenInstance(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(Data::CurrentUserID, 0);
        // focusWidget gives the child that holds the focus within this window, even when the
        // window itself is not the active one.
        EXPECT_EQ(window->focusWidget(), c.FocusOnUser ? static_cast<QWidget*>(window->Username)
                                                       : static_cast<QWidget*>(window->Password));
        // A refused login remembers nothing.
        EXPECT_EQ(Data::AutoLoginUsername, QStringLiteral("kept"));
    }
}

TEST_F(WindowTest, CancelAsksWhatToDo)
{
    struct Case {
        const char* Name;
        int Answer;
        bool Quits, Closes, NewDatabaseWindow;
    };
    // The answer codes follow the buttons: 1 is Quit, 2 New Database, 3 Try Again. A dismissed
    // message gives 0 and must act like Try Again, leaving the login window open.
    const std::vector<Case> cases{
        {"Quit", 1, true, true, false},
        {"New Database", 2, false, true, true},
        {"Try Again", 3, false, false, false},
        {"dismissed", 0, false, false, false},
    };
    // The New Database answer opens its window through the registry, so the opener has to be there
    // before the first case. It is taken out again after the loop.
    frmDBNew::RegisterOpener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cases leave different things behind: a request to quit, an open database window or an
        // open login window. All three are cleared, or the next case would find them and misjudge
        // its own result.
        AppTest::CloseAllWindows();
        if (frmDBNew* window = frmDBNew::OpenInstance()) delete window;
        Startup::ResetState();
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("What would you like to do?"), c.Answer, kIconQuestion);
        frmLogin* window = OpenLogin(QString(), QString(), false);
        window->cmdCancel->click();

        ASSERT_EQ(prompter->Seen().size(), 1u);
        const MessageRequest& asked = prompter->Seen().front();
        EXPECT_EQ(asked.Explanation,
                  QStringLiteral("You can quit Brellwick, set up a new database, or try your login again?"));
        EXPECT_EQ(asked.ActionCaption, QStringLiteral("Quit"));
        EXPECT_EQ(asked.AlternateCaption, QStringLiteral("New Database"));
        EXPECT_EQ(asked.CancelCaption, QStringLiteral("Try Again"));
        EXPECT_EQ(asked.DefaultCode, 1);

        EXPECT_EQ(Startup::QuitRequested(), c.Quits);
        EXPECT_EQ(frmLogin::OpenInstance() == nullptr, c.Closes);
        EXPECT_EQ(frmDBNew::OpenInstance() != nullptr, c.NewDatabaseWindow);
        EXPECT_EQ(frmDBConnect::OpenInstance(), nullptr);
        EXPECT_EQ(Data::CurrentUserID, 0);
    }
    if (frmDBNew* window = frmDBNew::OpenInstance()) delete window;
    Windows::ClearOpeners();
}

TEST_F(WindowTest, CloseBoxLogsNobodyInAndAsksNothing)
{
    frmLogin* window = OpenLogin(kAdminName, kAdminPassword, true);
    // The fields hold a valid login, so a user ID of 0 shows that closing the window does not
    // submit them. Unlike Cancel, it also leads to no question.
    window->close();
    EXPECT_EQ(frmLogin::OpenInstance(), nullptr);
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Startup::QuitRequested());
    EXPECT_EQ(Data::ScreenGeometries[2].GetName(), QStringLiteral("frmLogin"));
}

// ---------------------------------------------------------------- frmDBConnect

TEST_F(WindowTest, ConnectionWindowStartsWithMyConnectionWhenNothingIsSaved)
{
    // No slot is filled and index 0 selects none. The window must then move to slot 1 and write an
    // entry there, taken from the connection that is open now.
    App().DatabaseConnection.fill(QString());
    App().DatabaseConnectionIndex = 0;
    frmDBConnect* window = frmDBConnect::Instance();
    window->show();
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
    Data::ConnectionEntry entry;
    // Decode reports whether the slot held a usable entry. The comparisons below mean something
    // only if it did, hence the ASSERT.
    ASSERT_TRUE(Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry));
    EXPECT_EQ(entry.Name, QStringLiteral("My Connection"));
    EXPECT_EQ(entry.Host, Data::DB->Settings.Host);
    EXPECT_EQ(entry.DBName, Data::DB->Settings.DatabaseName);
    EXPECT_EQ(window->cbxDB->count(), 1);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("My Connection"));
    EXPECT_EQ(window->txtHost->text(), Data::DB->Settings.Host);
    // Filling the fields from the stored entry must not count as an edit by the user.
    EXPECT_FALSE(window->Modified);
}

TEST_F(WindowTest, ChoosingAConnectionMakesItCurrentAndCancelKeepsTheSlots)
{
    const Data::ConnectionEntry other{QStringLiteral("Other"), QStringLiteral("db.example"), QStringLiteral("3307"),
                                      QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("camp")};
    App().DatabaseConnection[2] = other.Encode();
    // A copy of all slots, compared again after Cancel.
    const auto slotsBefore = App().DatabaseConnection;
    frmDBConnect* window = frmDBConnect::Instance();
    window->show();
    ASSERT_EQ(window->cbxDB->count(), 2);
    EXPECT_EQ(window->dbIndex, 1);

    // The list counts from 0 and the slots from 1, so entry 1 of the list is slot 2.
    window->cbxDB->setCurrentIndex(1);
    // The choice takes effect at once, before any button is pressed.
    EXPECT_EQ(App().DatabaseConnectionIndex, 2);
    EXPECT_EQ(window->txtHost->text(), QStringLiteral("db.example"));
    EXPECT_EQ(window->txtPort->text(), QStringLiteral("3307"));

    window->cmdCancel->click();
    EXPECT_EQ(frmDBConnect::OpenInstance(), nullptr);
    EXPECT_EQ(App().DatabaseConnection, slotsBefore);
    EXPECT_TRUE(Data::DBConnected);
}

TEST_F(WindowTest, ConnectNeedsAllSixFields)
{
    // One field is emptied per round. Cancel closes the window at the end, so the next round
    // starts with a fresh one in which the other five fields are filled.
    for (const char* field : {"txtName", "txtHost", "txtPort", "txtUsername", "txtPassword", "txtDBName"}) {
        SCOPED_TRACE(field);
        frmDBConnect* window = frmDBConnect::Instance();
        window->show();
        // The lookup goes by object name, so each field must carry its member name as its object
        // name. Otherwise findChild returns null.
        window->findChild<QLineEdit*>(QLatin1String(field))->clear();
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Required data is missing."));
        window->cmdOK->click();
        EXPECT_EQ(frmDBConnect::OpenInstance(), window);
        window->cmdCancel->click();
    }
}

TEST_F(WindowTest, ConnectStoresTheEditedEntryAndReconnectsAnOpenDatabase)
{
    frmDBConnect* window = frmDBConnect::Instance();
    window->show();
    window->txtName->setText(QStringLiteral("Renamed"));
    // The server gives each connection its own ID. A different ID afterwards proves a real
    // reconnect, which DBConnected cannot show because it is true before and after.
    const qint64 sessionBefore = Data::DB->ThreadID();
    window->cmdOK->click();

    EXPECT_EQ(frmDBConnect::OpenInstance(), nullptr);
    Data::ConnectionEntry stored;
    // The entry goes back into slot 1, where it came from, so renaming a connection does not add a
    // second one.
    ASSERT_TRUE(Data::ConnectionEntry::Decode(App().DatabaseConnection[1], stored));
    EXPECT_EQ(stored.Name, QStringLiteral("Renamed"));
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_NE(Data::DB->ThreadID(), sessionBefore);
}

}  // namespace
