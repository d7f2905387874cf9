// The new-database window opened from a main window: the administrator's
// password typed twice, and after a creation the main windows let go of the
// old database's tabs, the new administrator is logged in and the user
// accounts are asked for; a refused creation leaves the window and the tabs.

#include "mainwindow/MainWindowTestSupport.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "model/events_fixture.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/TabButton.h"
#include "ui/setup/NewPasswordDialog.h"
#include "ui/setup/frmDBNew.h"

#include <QKeyEvent>

namespace {

const QString kNewAdminPassword = QStringLiteral("Heron-Pond-82");

// Each test runs against a second, scratch database made beside the test database, so the creation
// under test never writes over the fixture's own data.
class DBNewWindowTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Startup::ResetState();
        // Dropped first because a run that broke off before TearDown leaves the database behind,
        // and the plain CREATE below fails on an existing name.
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        frmDBNew::RegisterOpener();
        // Counts the requests instead of opening a window. The lambda holds this fixture's
        // pointer, so TearDown has to clear the openers before the fixture goes.
        Windows::SetOpener(WindowId::Users, [this](QWidget*, qint64) {
            ++usersOpened_;
            return true;
        });
        // A known user to start from, so that the refused creation can show the login unchanged.
        Data::CurrentUserID = 1;
    }
    void TearDown() override
    {
        // A script may hold references to locals of the test body, which are gone by now.
        NewPasswordDialog::SetModalScript({});
        if (frmDBNew* window = frmDBNew::OpenInstance()) delete window;
        if (frmMain* main = frmMain::OpenInstance()) delete main;
        // No event loop runs here, so objects given to deleteLater are destroyed only when these
        // events are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Windows::ClearOpeners();
        Startup::ResetState();
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        DatabaseTest::TearDown();
    }
    // A test database named camp would give camp_made.
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_made"); }

    // Fills in the window but does not press OK. The password is the one for the database server,
    // not the new administrator's, so a caller can pass a wrong one to have the connection
    // refused.
    frmDBNew* TypedWindow(const QString& password)
    {
        EXPECT_TRUE(Windows::Open(WindowId::DBNew));
        frmDBNew* window = frmDBNew::OpenInstance();
        const Data::ConnectionEntry server = TestDB::Entry();
        window->txtName->setText(QStringLiteral("New camp"));
        window->txtHost->setText(server.Host);
        window->txtPort->setText(server.Port);
        window->txtUsername->setText(server.User);
        window->txtPassword->setText(password);
        window->txtDBName->setText(Scratch());
        return window;
    }

    // Makes each bunk's tab current in turn, which leaves one tab for each different bunk and the
    // last one selected.
    frmMain* MainWithTabs(const std::vector<qint64>& bunks)
    {
        frmMain* window = frmMain::Instance();
        window->show();
        QApplication::processEvents();
        for (qint64 bunk : bunks) window->tabMain->SetCurrentButton(window->FindTab(ItemType::Bunk, bunk));
        return window;
    }

    int usersOpened_ = 0;
};

TEST_F(DBNewWindowTest, ThePasswordIsTypedTwiceOrNotAtAll)
{
    struct Case {
        const char* What;
        QString First, Second;
        QString Message;  // told, and the dialog stays open
    };
    // Two empty boxes match each other, so the first row shows that emptiness is refused in its
    // own right.
    const Case cases[] = {
        {"empty", {}, {}, QStringLiteral("Type a password.")},
        {"differing", QStringLiteral("one"), QStringLiteral("other"), QStringLiteral("The two passwords differ.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        NewPasswordDialog dialog(QStringLiteral("Admin"));
        dialog.show();
        dialog.txtPassword->setText(c.First);
        dialog.txtConfirm->setText(c.Second);
        ScopedPrompter prompter;
        // Set before the click, because the message comes up while the click is still being
        // handled.
        prompter->Expect(c.Message, 1, kIconStop);
        dialog.cmdOK->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Answer());
    }

    // Ask returns only once the dialog is answered, so the script that answers it must be in place
    // beforehand.
    NewPasswordDialog::SetModalScript([](NewPasswordDialog& dialog) {
        dialog.txtPassword->setText(kNewAdminPassword);
        dialog.txtConfirm->setText(kNewAdminPassword);
        dialog.cmdOK->click();
    });
    EXPECT_EQ(NewPasswordDialog::Ask(QStringLiteral("Admin")), std::optional<QString>(kNewAdminPassword));
    NewPasswordDialog::SetModalScript([](NewPasswordDialog& dialog) {
        // The boxes differ here, yet no message is expected: cancelling gives no password and
        // skips the checks that OK makes.
        dialog.txtPassword->setText(kNewAdminPassword);
        dialog.cmdCancel->click();
    });
    EXPECT_EQ(NewPasswordDialog::Ask(QStringLiteral("Admin")), std::nullopt);
}

TEST_F(DBNewWindowTest, CreatingFromAMainWindowClearsItsTabsAndLogsInTheNewAdministrator)
{
    auto camp = EventsFixture::MakeCamp();
    frmMain* main = MainWithTabs({camp.Bunks[0], camp.Bunks[1]});
    ASSERT_EQ(main->tabMain->Buttons.size(), 2);
    // Put there by hand so that finding the list empty afterwards proves it was cleared.
    Data::SavedTabs = QStringList{QStringLiteral("10005|1|0|False|False|False|False|False")};

    int asked = 0;
    NewPasswordDialog::SetModalScript([&](NewPasswordDialog& dialog) {
        ++asked;
        dialog.txtPassword->setText(kNewAdminPassword);
        dialog.txtConfirm->setText(kNewAdminPassword);
        dialog.cmdOK->click();
    });
    frmDBNew* window = TypedWindow(TestDB::Entry().Password);
    // Becomes null when the window is destroyed, which the plain pointer could not show.
    QPointer<frmDBNew> alive(window);
    ScopedPrompter prompter;
    // The click runs the whole creation before it returns, so both the question and the closing
    // note are scripted ahead of it.
    prompter->Expect(QStringLiteral("Are you sure?"), 1, kIconQuestion);
    prompter->ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);
    window->cmdOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main->tabMain->Buttons.isEmpty());
    EXPECT_TRUE(Data::SavedTabs.isEmpty());
    // The server itself is asked which database the shared connection now uses.
    EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
    EXPECT_TRUE(Data::AdminPriv);
    // The user number alone would not tell whose account it is, so the name is looked up through
    // the new connection.
    EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT Username FROM user WHERE UserID = ?"), {Data::CurrentUserID})
                  .Column(0)
                  .StringValue(),
              QStringLiteral("Admin"));
    EXPECT_TRUE(main->lblStatus->text().contains(QStringLiteral("logged in")));
    EXPECT_EQ(usersOpened_, 1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(frmDBNew::OpenInstance(), nullptr);
}

TEST_F(DBNewWindowTest, ARefusedCreationKeepsTheWindowTheTabsAndTheSession)
{
    auto camp = EventsFixture::MakeCamp();
    frmMain* main = MainWithTabs({camp.Bunks[0]});
    // The server gives every connection its own thread number, so an equal number afterwards means
    // the old connection was kept and not reopened.
    const qint64 session = Data::DB->ThreadID();
    NewPasswordDialog::SetModalScript([](NewPasswordDialog& dialog) {
        dialog.txtPassword->setText(kNewAdminPassword);
        dialog.txtConfirm->setText(kNewAdminPassword);
        dialog.cmdOK->click();
    });
    // Adding to the real password makes it wrong whatever the test server uses.
    frmDBNew* window = TypedWindow(TestDB::Entry().Password + QStringLiteral("-wrong"));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Are you sure?"), 1);
    prompter->ExpectPrefix(QStringLiteral("Unable to connect to database ") + Scratch(), 1, kIconCaution);
    window->cmdOK->click();

    EXPECT_EQ(frmDBNew::OpenInstance(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(main->tabMain->Buttons.size(), 1);
    EXPECT_EQ(Data::DB->ThreadID(), session);
    EXPECT_EQ(Data::CurrentUserID, 1);
    EXPECT_EQ(usersOpened_, 0);
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
}

TEST_F(DBNewWindowTest, FocusRunsThroughTheFieldsToTheButtonsAndEscapeCancels)
{
    ASSERT_TRUE(Windows::Open(WindowId::DBNew));
    frmDBNew* window = frmDBNew::OpenInstance();
    EXPECT_EQ(window->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window->cmdOK->isDefault());
    QStringList order;
    // The focus chain is a ring that also holds widgets Tab does not stop at, so those and hidden
    // ones are passed over. The walk ends at eight names; with only seven stops it would come
    // round and list txtName twice, failing the comparison.
    for (QWidget* widget = window->txtName; order.size() < 8; widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window)) order << widget->objectName();
    }
    EXPECT_EQ(order, (QStringList{"txtName", "txtHost", "txtPort", "txtUsername", "txtPassword", "txtDBName", "cmdOK",
                                  "cmdCancel"}));

    // Sent straight to the window, so the result does not depend on which field has the focus.
    // sendEvent does not take ownership, so the event can live on the stack.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    EXPECT_EQ(frmDBNew::OpenInstance(), nullptr);
    EXPECT_EQ(Data::ScreenGeometries[54].GetName(), QStringLiteral("frmDBNew"));
    EXPECT_EQ(App().DatabaseConnectionIndex, 1);
}

}  // namespace
