// The account windows offscreen: the accounts editor (rights, loading, a
// save through OK, a refused save that keeps the window open) and the own
// password window, their openers, and their closing at log-out.

#include "ui/setup/AccountWindows.h"
#include "ui/setup/frmChangePassword.h"
#include "ui/setup/frmUsers.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "session/Globals.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Windows.h"
#include "ui/controls/SwitchButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Drives the account editor and the own-password window through their real controls against a test
// database, then reads the user and log tables back to see what was stored. Each test starts from
// two stored accounts, one of them logged in, with the rights held in the shared Data globals.
// Windows open through registered openers, and pending events are processed before a window's
// state or its disappearance is checked. Scripted prompters supply the answers to the messages a
// click is expected to raise, so an expectation has to be set before its click.
QString UserValue(qint64 id, const QString& column)
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM user WHERE UserID=?"), {Data::Id(id)}));
    return rows.AfterLastRow() ? QString() : rows.Column(column).StringValue();
}

// An aggregate query yields one row even for an empty table, so the column is read without the
// end-of-rows check that UserValue needs.
qint64 LogCount()
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) FROM log")));
    return rows.Column(0).IntegerValue();
}

// Both rights and the current user are set again before each test, so a test may change these
// globals without restoring them.
class AccountWindowsTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        boss_ = AddUser("boss", "Boss Admin", "boss pw",
                        {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}});
        // Start screen 7 is deliberate: the editor tests follow how this value is shown, and what
        // it becomes after a save.
        nurse_ = AddUser("nurse", "Head Nurse", "nurse pw",
                         {{QStringLiteral("PrintPriv"), 1}, {QStringLiteral("StartScreen"), 7}});
        Data::CurrentUserID = boss_;
        Data::AdminPriv = true;
        Data::UpdatePriv = true;
        AccountWindows::RegisterOpeners();
    }
    void TearDown() override
    {
        // Both pointers are collected before either window is closed. A test may leave a window
        // open or have closed it already, hence the null check. The windows go before the database
        // fixture is torn down.
        for (QWidget* open :
             std::initializer_list<QWidget*>{frmUsers::OpenInstance(), frmChangePassword::OpenInstance()}) {
            if (!open) continue;
            open->close();
            delete open;
        }
        Windows::ClearOpeners();
        // Drops the log-out callback that the last test installs, so it can't run during another
        // test.
        Globals::SetLoginWindows({});
        DatabaseTest::TearDown();
    }

    // The list is taken by value, so the common columns can be appended without touching the
    // caller's. An empty list gives an enabled account with no rights named.
    static qint64 AddUser(const QString& name, const QString& fullname, const QString& password,
                          Data::ColumnValues more)
    {
        more.emplace_back(QStringLiteral("Username"), name);
        more.emplace_back(QStringLiteral("Fullname"), fullname);
        // The digest is computed with the very name that is stored, blanks included. Tests that
        // compare Pwd must pass the same method, password and name.
        more.emplace_back(QStringLiteral("Pwd"), Data::PasswordDigest(3, password, name));
        more.emplace_back(QStringLiteral("PwdMethod"), 3);
        more.emplace_back(QStringLiteral("Enabled"), 1);
        const qint64 id = TestDB::InsertRecord(ItemType::User, more);
        EXPECT_GT(id, 0);
        return id;
    }

    // The expectation doesn't stop the test, so the result can be null and callers assert on it
    // before use.
    static frmUsers* OpenUsers()
    {
        EXPECT_TRUE(Windows::Open(WindowId::Users));
        QApplication::processEvents();
        return frmUsers::OpenInstance();
    }

    // Column 0 of the list holds the account's key as text. Making its row current is what loads
    // the account into the form; a key that isn't listed leaves the selection as it was.
    static void Pick(frmUsers* window, qint64 key)
    {
        QTreeWidget* list = window->List();
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->text(0).toLongLong() == key) list->setCurrentItem(list->topLevelItem(row));
    }

    qint64 boss_ = 0;
    qint64 nurse_ = 0;
};

TEST_F(AccountWindowsTest, TheEditorOpensForAdministratorsAndItsCommandsNeedTheUpdateRight)
{
    Data::AdminPriv = false;
    EXPECT_FALSE(Windows::Open(WindowId::Users));
    EXPECT_EQ(frmUsers::OpenInstance(), nullptr);

    Data::AdminPriv = true;
    // Set before the window opens. Without the update right the editor still opens and shows
    // accounts, but only Cancel of the five buttons checked stays on.
    Data::UpdatePriv = false;
    frmUsers* window = OpenUsers();
    ASSERT_NE(window, nullptr);
    for (const char* name : {"cmdOK", "cmdApply", "cmdAdd", "cmdDelete"})
        EXPECT_FALSE(window->Control<QPushButton>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(window->Control<QPushButton>(QStringLiteral("cmdCancel"))->isEnabled());
    EXPECT_FALSE(window->txtUsername->isEnabled());
    Pick(window, nurse_);
    EXPECT_TRUE(window->txtUsername->isEnabled());
    EXPECT_EQ(window->txtUsername->text(), QStringLiteral("nurse"));
    // A start screen that is neither medical nor check-in shows as scheduling.
    EXPECT_EQ(window->cbxStartScreen->currentText(), QStringLiteral("Scheduling"));
    // Filling the controls must not count as an edit, even where the shown start screen differs
    // from the stored one.
    EXPECT_FALSE(window->State.Modified);

    // The switch lists the active accounts only.
    TestDB::SetColumns(ItemType::User, nurse_, {{QStringLiteral("Enabled"), 0}});
    // The account was disabled directly in the table and the count is taken before the switch is
    // turned, so it still includes her. Turning the switch drops exactly that row, while the form
    // goes on showing her record.
    const int all = window->List()->topLevelItemCount();
    window->swActive->SetValue(true);
    EXPECT_EQ(window->List()->topLevelItemCount(), all - 1);
    EXPECT_EQ(window->txtFullname->text(), QStringLiteral("Head Nurse"));
}

TEST_F(AccountWindowsTest, OkSavesTheRightsAndClosesARefusedSaveKeepsTheWindowAndItsEdits)
{
    frmUsers* window = OpenUsers();
    ASSERT_NE(window, nullptr);
    Pick(window, nurse_);
    window->txtNewPassword->setText(QStringLiteral("new pw"));
    // Differs from the new password only in the capital N, so the comparison has to respect case.
    window->txtVerifyPassword->setText(QStringLiteral("New pw"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Passwords do not match, please re-enter the new password and verification"),
                         1, kIconStop);
        window->Control<QPushButton>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(frmUsers::OpenInstance(), window);
    EXPECT_TRUE(window->State.Modified);
    // A refused save leaves no log entry. This also ensures that the single entry read at the end
    // belongs to the second save.
    EXPECT_EQ(LogCount(), 0);

    // Both fields are emptied so that the second OK is no longer stopped by the mismatch and saves
    // the rights alone.
    window->txtNewPassword->clear();
    window->txtVerifyPassword->clear();
    window->chPrintPriv->setChecked(false);
    window->chMedicalPriv->setChecked(true);
    {
        ScopedPrompter prompter;
        window->Control<QPushButton>(QStringLiteral("cmdOK"))->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(frmUsers::OpenInstance(), nullptr);
    EXPECT_EQ(UserValue(nurse_, QStringLiteral("MedicalPriv")), QStringLiteral("1"));
    EXPECT_EQ(UserValue(nurse_, QStringLiteral("PrintPriv")), QStringLiteral("0"));
    Data::RowSet log;
    ASSERT_TRUE(Data::SQLSelect(log, QStringLiteral("SELECT LogInfo FROM log")));
    // The stored start screen 7 was shown as scheduling, so it is saved as 0.
    EXPECT_EQ(log.Column(0).StringValue(),
              QStringLiteral("Updated Head Nurse; Print: False; Medical: True; Start Screen: 0"));
}

// An account whose name an earlier version stored with a trailing blank
// takes a save of its rights as it is, and keeps its name and password.
TEST_F(AccountWindowsTest, ARightsChangeSavesAnAccountStoredWithATrailingBlank)
{
    const qint64 kim = AddUser("kim ", "Kim Jones", "kim pw", {});
    frmUsers* window = OpenUsers();
    ASSERT_NE(window, nullptr);
    Pick(window, kim);
    window->chStaffPriv->setChecked(true);
    {
        ScopedPrompter prompter;
        window->Control<QPushButton>(QStringLiteral("cmdOK"))->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(frmUsers::OpenInstance(), nullptr);
    EXPECT_EQ(UserValue(kim, QStringLiteral("StaffPriv")), QStringLiteral("1"));
    EXPECT_EQ(UserValue(kim, QStringLiteral("Username")), QStringLiteral("kim "));
    // The blank belongs to the name the digest was made with, so name and digest have to stay as
    // they were together.
    EXPECT_EQ(UserValue(kim, QStringLiteral("Pwd")), Data::PasswordDigest(3, QStringLiteral("kim pw"), QStringLiteral("kim ")));
}

TEST_F(AccountWindowsTest, AddOffersTheEditsToTheirOwnAccountAndDeleteEmptiesTheForm)
{
    frmUsers* window = OpenUsers();
    ASSERT_NE(window, nullptr);
    Pick(window, nurse_);
    window->chStaffPriv->setChecked(true);
    {
        ScopedPrompter prompter;
        // The unsaved edit belongs to the nurse, so it is offered for saving before the form moves
        // on. Answer 1 accepts, and the right lands on her row, not on the new account.
        prompter->Expect(QStringLiteral("Do you want to save this record?"), 1, kIconQuestion);
        window->Control<QPushButton>(QStringLiteral("cmdAdd"))->click();
    }
    EXPECT_EQ(UserValue(nurse_, QStringLiteral("StaffPriv")), QStringLiteral("1"));
    // After Add the form holds the new account, so its key is taken from the window's state for
    // the check after the deletion.
    const qint64 added = window->State.Key;
    ASSERT_NE(added, nurse_);
    EXPECT_EQ(window->txtUsername->text(), QStringLiteral("[New]"));
    EXPECT_FALSE(window->chStaffPriv->isChecked());

    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete [New]?"), 1, kIconQuestion);
        window->Control<QPushButton>(QStringLiteral("cmdDelete"))->click();
    }
    // UserValue returns an empty string when no row is found, which is how the deletion shows.
    EXPECT_TRUE(UserValue(added, QStringLiteral("UserID")).isEmpty());
    EXPECT_FALSE(window->txtUsername->isEnabled());
    EXPECT_FALSE(window->State.Loaded);

    // One's own account stays.
    Pick(window, boss_);
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("You cannot delete your own account."), 1, kIconStop);
        window->Control<QPushButton>(QStringLiteral("cmdDelete"))->click();
    }
    EXPECT_EQ(UserValue(boss_, QStringLiteral("Username")), QStringLiteral("boss"));
}

TEST_F(AccountWindowsTest, TheOwnPasswordWindowProvesTheOldPasswordAndSavesTheNewOne)
{
    Data::CurrentUserID = nurse_;
    // The window must open with neither right, since it concerns only the logged-in user's own
    // account.
    Data::AdminPriv = Data::UpdatePriv = false;
    ASSERT_TRUE(Windows::Open(WindowId::ChangePassword));
    QApplication::processEvents();
    frmChangePassword* window = frmChangePassword::OpenInstance();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Username->text(), QStringLiteral("nurse"));
    EXPECT_EQ(window->FullName->text(), QStringLiteral("Head Nurse"));
    EXPECT_FALSE(window->Modified);

    window->OldPassword->setText(QStringLiteral("wrong"));
    // The new password and its verification agree, so the old password is the only reason left for
    // a refusal.
    window->NewPassword->setText(QStringLiteral("fresh"));
    window->VerifyPassword->setText(QStringLiteral("fresh"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Old password is not correct"), 1, kIconStop);
        window->cmdOK->click();
    }
    EXPECT_EQ(frmChangePassword::OpenInstance(), window);
    EXPECT_TRUE(window->Modified);

    // The refused attempt kept the other two fields, so only the old password is typed again
    // before the save succeeds.
    window->OldPassword->setText(QStringLiteral("nurse pw"));
    window->cmdOK->click();
    QApplication::processEvents();
    EXPECT_EQ(frmChangePassword::OpenInstance(), nullptr);
    EXPECT_EQ(UserValue(nurse_, QStringLiteral("Pwd")), Data::PasswordDigest(3, QStringLiteral("fresh"), "nurse"));

    // Nobody logged in: it does not open, and a window made all the same
    // offers nothing to type.
    Data::CurrentUserID = 0;
    EXPECT_FALSE(Windows::Open(WindowId::ChangePassword));
    // Instance makes the window directly, going around the opener that has just refused. It stays
    // open at the end of the test, and TearDown deletes it.
    frmChangePassword* empty = frmChangePassword::Instance();
    empty->show();
    QApplication::processEvents();
    EXPECT_TRUE(empty->Username->text().isEmpty());
    EXPECT_FALSE(empty->OldPassword->isEnabled());
    EXPECT_FALSE(empty->cmdOK->isEnabled());
}

TEST_F(AccountWindowsTest, BothWindowsCloseWhenTheirUserLogsOut)
{
    Globals::LoginWindows windows;
    // Connects log-out to the closing of the account windows, as the test needs before it calls
    // Login.
    windows.LoggedOut = [] { AccountWindows::CloseAtLogOut(); };
    Globals::SetLoginWindows(std::move(windows));
    ASSERT_NE(OpenUsers(), nullptr);
    ASSERT_TRUE(Windows::Open(WindowId::ChangePassword));
    QApplication::processEvents();
    ASSERT_NE(frmChangePassword::OpenInstance(), nullptr);

    // Logging out goes through Login with a special first argument and empty strings. It runs the
    // callback above and resets the current user to 0.
    Globals::Login(Globals::kLogOut, QString(), QString());
    QApplication::processEvents();
    EXPECT_EQ(frmUsers::OpenInstance(), nullptr);
    EXPECT_EQ(frmChangePassword::OpenInstance(), nullptr);
    EXPECT_EQ(Data::CurrentUserID, 0);
}

}  // namespace
