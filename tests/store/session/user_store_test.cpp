// The user accounts store on the private server: a user's own password, the
// account editor's saves (change texts, the order of its checks, the rules
// checked in the transaction), deletions, and the rights every write checks.

#include "data/Cipher.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "session/Globals.h"
#include "session/UserStore.h"
#include "session/login_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace LoginFixture;
using RecordEditor::Outcome;
using UserStore::AccountForm;
using UserStore::PasswordOutcome;

// The expected texts are written out here rather than taken from the store, so any change of
// wording in a message makes these tests fail.
const QString kNotAllowed = QStringLiteral("You are not allowed to change user accounts.");
// Only the beginning of the message: each test appends the full name of the account whose save got
// in first, such as "Kim Jones".
const QString kChangedBy = QStringLiteral("Cannot save this record because it has been changed by ");
const QString kMismatch = QStringLiteral("Passwords do not match, please re-enter the new password and verification");
const QString kLastKeeper =
    QStringLiteral("At least one active account must keep both the Data Administrator and the Update privilege.");
const QString kRename = QStringLiteral("The password must be reset when changing the username");

// Gives the first column of the first row as a number, so it serves for a COUNT(*) as well as for
// a single field such as Seq or FN.
qint64 Count(const QString& sql, const QVariantList& params = {})
{
    return Select(sql, params).Column(0).IntegerValue();
}

// Reads one field straight from the table, past the store's own loaded state. Flags and numbers
// come back as text too, which is why the tests compare Seq with "1" or join several fields into
// one string.
QString UserColumn(qint64 id, const QString& column)
{
    return Select(QStringLiteral("SELECT * FROM user WHERE UserID=?"), {Data::Id(id)}).Column(column).StringValue();
}

// The newest row is the one with the highest LogID. A test that needs to know whether anything was
// written must compare LogRows() as well, since an older row would be returned here just the same.
QString LastLogText()
{
    return Select(QStringLiteral("SELECT LogInfo FROM log ORDER BY LogID DESC LIMIT 1")).Column(0).StringValue();
}

// Starts each test with one enabled administrator, both in the user table and in the session
// globals. The two are set separately, because some rules look at the rows of the table and others
// at the rights of the logged-in user.
class UserStoreTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the statements below already work on the test database.
        DatabaseTest::SetUp();
        // Only our own accounts count as administrators.
        TestDB::AdminExecute(QStringLiteral("UPDATE ") + TestDB::DatabaseName() +
                             QStringLiteral(".user SET AdminPriv=0, Enabled=0, Seq=Seq+1"));
        // Added after the statement above, which would otherwise have disabled this account along
        // with the rest.
        boss_ = AddUser({.Username = "boss", .Password = "boss pw", .Fullname = "The Boss"});
        // These are the rights in the row, which count when the store looks for a remaining
        // administrator. LogInAs below sets the session's rights and leaves the row alone.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::User, boss_,
                                       {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}}));
        LogInAs(boss_, true, true);
    }

    // Sets the session globals directly, without a password or a look at the table. A test can
    // therefore give a user rights that differ from its row, or pass 0 for nobody logged in.
    static void LogInAs(qint64 id, bool admin, bool update)
    {
        Data::CurrentUserID = id;
        Data::AdminPriv = admin;
        Data::UpdatePriv = update;
    }

    // The UserID of the administrator that SetUp adds. Tests change this row's rights to decide
    // whether another account is the last one that holds them.
    qint64 boss_ = 0;
};

// ---------------------------------------------------------------- own password

TEST_F(UserStoreTest, OwnPasswordChangesFollowTheirRules)
{
    // One attempt at a password change together with all its expected effects: the outcome, the
    // message, the stored digest and the journal.
    struct Case {
        const char* what;
        // The PwdMethod the account starts with. A successful change ends with method 3, whichever
        // one it started with.
        qint64 method;
        // The values stand in the order old password, new password, verification.
        UserStore::PasswordChange change;
        PasswordOutcome outcome;
        QString message;        // empty: none
        bool digestChanges;
        QString logText;        // empty: no journal row
    };
    const QString mismatch = kMismatch;
    // The rows also fix the order of the checks: with a wrong old password and a pair that
    // differs, the old password is what gets reported. Both comparisons heed case, so "OLD PW"
    // does not prove "old pw". An empty pair is no error: the row is stamped and journalled, and
    // the digest stays.
    const std::vector<Case> cases = {
        {"wrong old password", 3, {"wrong", "new", "new"}, PasswordOutcome::WrongOld, "Old password is not correct",
         false, {}},
        {"old password in another case", 3, {"OLD PW", "new", "new"}, PasswordOutcome::WrongOld,
         "Old password is not correct", false, {}},
        {"wrong old password before a mismatch", 3, {"wrong", "a", "b"}, PasswordOutcome::WrongOld,
         "Old password is not correct", false, {}},
        {"pair differing in case only", 3, {"old pw", "NewPass", "newpass"}, PasswordOutcome::Mismatch, mismatch,
         false, {}},
        {"verification alone", 3, {"old pw", "", "x"}, PasswordOutcome::Mismatch, mismatch, false, {}},
        {"nothing new: stamped only", 3, {"old pw", "", ""}, PasswordOutcome::Saved, {}, false, "Updated Pat Smith"},
        {"new password", 3, {"old pw", "NewPass", "NewPass"}, PasswordOutcome::Saved, {}, true,
         "Updated Pat Smith; Password Changed"},
        {"method-4 user proves the unsalted digest", 4, {"old pw", "NewPass", "NewPass"}, PasswordOutcome::Saved, {},
         true, "Updated Pat Smith; Password Changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal is emptied on each pass, so that LogRows() below can be compared with
        // exactly 0 or 1.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() + QStringLiteral(".log"));
        const qint64 pat =
            AddUser({.Username = "Pat", .Method = c.method, .Password = "old pw", .Fullname = "Pat Smith"});
        // Pat has neither right: changing one's own password needs only to be logged in as that
        // user.
        LogInAs(pat, false, false);
        // Kept for the cases that must leave the digest alone, including the one that saves
        // without a new password.
        const QString before = UserColumn(pat, QStringLiteral("Pwd"));
        UserStore::OwnAccount account;
        ASSERT_TRUE(UserStore::LoadOwnAccount(account));
        ASSERT_EQ(account.UserID, pat);
        {
            // The block ends the prompter's life right after the call, so that it covers this one
            // change and none of the checks that follow.
            ScopedPrompter prompter;
            if (!c.message.isEmpty()) prompter->Expect(c.message, 1, kIconStop);
            EXPECT_EQ(UserStore::ChangeOwnPassword(account, c.change), c.outcome);
        }
        const QString after = UserColumn(pat, QStringLiteral("Pwd"));
        if (c.digestChanges) {
            // The account is named "Pat" but the digest is computed here with "pat", so the name's
            // case must not matter to the salt. The method is 3 also for the account that began
            // with method 4.
            EXPECT_EQ(after, Data::PasswordDigest(3, c.change.NewPassword, QStringLiteral("pat")));
            EXPECT_EQ(UserColumn(pat, QStringLiteral("PwdMethod")), QStringLiteral("3"));
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(LogRows(), c.logText.isEmpty() ? 0 : 1);
        if (!c.logText.isEmpty()) {
            EXPECT_EQ(LastLogText(), c.logText);
            // The caller's copy moves on together with the row. If it kept the old Seq, a second
            // change with the same object would be taken for a conflict.
            EXPECT_EQ(account.Seq, 1);
            EXPECT_EQ(UserColumn(pat, QStringLiteral("Seq")), QStringLiteral("1"));
        }
        // Removes this pass's account, so that the next one adds a fresh Pat with the old password
        // and an unused Seq.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                             QStringLiteral(".user WHERE UserID=") + QString::number(pat));
    }
}

TEST_F(UserStoreTest, OwnPasswordWritesNothingWhenTheRowMovedOnFailedOrItsUserLeft)
{
    const qint64 pat = AddUser({.Username = "Pat", .Password = "old pw", .Fullname = "Pat Smith"});
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    // A change that would succeed by itself: the old password is right and the pair matches. Each
    // refusal below must therefore come from the row or the session.
    const UserStore::PasswordChange change{"old pw", "new", "new"};
    const QString before = UserColumn(pat, QStringLiteral("Pwd"));
    // Run after every attempt. The digest is compared with its first value, and the journal must
    // stay empty through the whole test.
    auto nothingWritten = [&] {
        EXPECT_EQ(UserColumn(pat, QStringLiteral("Pwd")), before);
        EXPECT_EQ(LogRows(), 0);
    };

    LogInAs(pat, false, false);
    UserStore::OwnAccount account;
    ASSERT_TRUE(UserStore::LoadOwnAccount(account));
    {
        SCOPED_TRACE("another connection saved the row");
        // Saved after the account was loaded, so the copy in memory is out of date. UpdateBy is
        // set to Kim because the message takes the name from the row's last writer.
        TestDB::SetColumns(ItemType::User, pat, {{QStringLiteral("Fullname"), QStringLiteral("Pat Smythe")},
                                                 {QStringLiteral("UpdateBy"), kim}});
        ScopedPrompter prompter;
        prompter->Expect(kChangedBy + QStringLiteral("Kim Jones"), 1, kIconStop);
        EXPECT_EQ(UserStore::ChangeOwnPassword(account, change), PasswordOutcome::Refused);
        nothingWritten();
    }
    // Loads the row again after the foreign save. With the stale copy, the next attempt would be
    // refused as a conflict and never reach the failing UPDATE.
    ASSERT_TRUE(UserStore::LoadOwnAccount(account));
    {
        SCOPED_TRACE("the update fails");
        // The trigger makes the server refuse each UPDATE of the user table, so the failure arises
        // in the statement itself, after the store's own checks have passed.
        TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER ") + TestDB::DatabaseName() +
                             QStringLiteral(".refuse_user BEFORE UPDATE ON ") + TestDB::DatabaseName() +
                             QStringLiteral(".user FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                                            "'refused by test'"));
        {
            ScopedPrompter prompter;
            // Only the beginning is compared, as the rest of a database error's text is not what
            // this test is about.
            prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
            EXPECT_EQ(UserStore::ChangeOwnPassword(account, change), PasswordOutcome::Failed);
        }
        // Dropped straight after the attempt, as no user row could be updated while the trigger
        // stands.
        TestDB::AdminExecute(QStringLiteral("DROP TRIGGER ") + TestDB::DatabaseName() + QStringLiteral(".refuse_user"));
        nothingWritten();
        // After a failed update the Seq in memory must still equal the stored one. Had it been
        // raised too early, a retry would look like a conflict with another user.
        EXPECT_EQ(account.Seq, Count(QStringLiteral("SELECT Seq FROM user WHERE UserID=?"), {Data::Id(pat)}));
    }
    // The loaded account is still Pat's while the session belongs to Kim or to nobody.
    for (const qint64 now : {kim, qint64(0)}) {
        SCOPED_TRACE(now ? "another user logged in" : "nobody logged in");
        // Both rights are granted on purpose: even an administrator cannot change a password
        // through another user's own-password form.
        LogInAs(now, true, true);
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The password can only be changed while its user is logged in."), 1,
                         kIconStop);
        EXPECT_EQ(UserStore::ChangeOwnPassword(account, change), PasswordOutcome::Refused);
        nothingWritten();
    }
}

TEST_F(UserStoreTest, TheJournalOfAPasswordChangeKeepsNoDigest)
{
    const qint64 pat = AddUser({.Username = "Pat", .Password = "old pw", .Fullname = "Pat Smith"});
    LogInAs(pat, false, false);
    UserStore::OwnAccount account;
    ASSERT_TRUE(UserStore::LoadOwnAccount(account));
    ASSERT_EQ(UserStore::ChangeOwnPassword(account, {"old pw", "new", "new"}), PasswordOutcome::Saved);
    Data::RowSet log = Select(QStringLiteral("SELECT * FROM log"));
    // Without a row the loop below would have no value to look at and would pass without testing
    // anything.
    ASSERT_FALSE(log.AfterLastRow());
    // Goes through all columns and not just LogInfo, since a digest could also reach the journal
    // by way of another field. The one looked for is that of the old password.
    for (int i = 0; i < int(log.Columns().size()); ++i)
        EXPECT_FALSE(log.Column(i).StringValue().contains(Data::PasswordDigest(3, "old pw", "pat")));
}

// ---------------------------------------------------------------- saving an account

TEST_F(UserStoreTest, ChangeTextsNameWhatChanged)
{
    // One edit of the form and the exact journal text it must give.
    struct Case {
        const char* what;
        std::function<void(AccountForm&)> edit;
        QString text;
    };
    // The text begins with the full name as it was before the save, so a new name appears only
    // after it. Just the changed fields are listed, in an order of their own: the last case sets
    // Enabled before Username, yet the text has Username first. That case also renames without a
    // password, which is accepted as the account is disabled in the same save.
    const std::vector<Case> cases = {
        {"print taken, medical granted", [](AccountForm& f) { f.PrintPriv = false; f.MedicalPriv = true; },
         "Updated Head Nurse; Print: False; Medical: True"},
        {"nothing changed", [](AccountForm&) {}, "Updated Head Nurse"},
        {"full name", [](AccountForm& f) { f.Fullname = "Night Nurse"; }, "Updated Head Nurse; Full name: Night Nurse"},
        {"new name with a password",
         [](AccountForm& f) { f.Username = "nurse2"; f.NewPassword = f.VerifyPassword = "pw"; },
         "Updated Head Nurse; Username: nurse2; Password Changed"},
        {"flags and start screen",
         [](AccountForm& f) {
             // Enabled is set to true but missing from the expected text, because the account was
             // enabled already and an unchanged value is not reported.
             f.Enabled = true; f.AdminPriv = true; f.UpdatePriv = false; f.StaffPriv = true; f.ActivityPriv = true;
             f.PermissionPriv = true; f.BankerPriv = true; f.SetWeeksPriv = true; f.MealPrepPriv = true;
             // Start screen 49 is accepted because the medical right is granted in the same save;
             // without that right it is refused, as the next test shows.
             f.MedicalPriv = true; f.StartScreen = 49;
         },
         "Updated Head Nurse; Data Administrator: True; Update: False; Staff: True; Activities: True; "
         "Camper Qualifications: True; Banker: True; Medical: True; Set Weeks: True; Meal Prep: True; "
         "Start Screen: 49"},
        {"department", [](AccountForm& f) { f.DeptID = 7; f.DeptName = "Waterfront"; },
         "Updated Head Nurse; Department: Waterfront"},
        {"disabled, renamed without a password",
         [](AccountForm& f) { f.Enabled = false; f.Username = "old nurse"; },
         "Updated Head Nurse; Username: old nurse; Enabled: False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 nurse = AddUser({.Username = "nurse", .Password = "pw", .Fullname = "Head Nurse"});
        // Gives the account the Update right, so that taking it away in the flags case is a change
        // and shows up as "Update: False".
        TestDB::SetColumns(ItemType::User, nurse, {{QStringLiteral("UpdatePriv"), 1}});
        RecordEditor::EditorState state = Loaded(nurse);
        // The form is filled from the same row as the state, so the edit that follows is the only
        // difference the save can find.
        AccountForm form = FormOf(nurse);
        c.edit(form);
        // The journal is not emptied between these cases, so the new row is found by counting
        // before and after.
        const qint64 logs = LogRows();
        {
            ScopedPrompter prompter;
            EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Done);
        }
        EXPECT_EQ(LogRows(), logs + 1);
        EXPECT_EQ(LastLogText(), c.text);
        // A completed save clears the flag and brings the state's Seq up to the stored one, so the
        // editor could save again without loading. A refused save leaves the flag set.
        EXPECT_FALSE(state.Modified);
        EXPECT_EQ(QString::number(state.Seq), UserColumn(nurse, QStringLiteral("Seq")));
        // Only one case sets a password, and it renames the account to "nurse2" too, hence the
        // fixed values here. The digest must be salted with the new name; it is written in
        // capitals as case does not count.
        if (!form.NewPassword.isEmpty()) {
            EXPECT_EQ(UserColumn(nurse, QStringLiteral("Pwd")), Data::PasswordDigest(3, "pw", "NURSE2"));
        }
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                             QStringLiteral(".user WHERE UserID=") + QString::number(nurse));
    }
}

TEST_F(UserStoreTest, SaveChecksComeInTheirOrderAndRefusalsWriteNothing)
{
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    struct Case {
        const char* what;
        std::function<void(AccountForm&)> edit;
        // A true value makes the loaded Seq stale before the save is tried.
        bool otherSaved;   // another connection saved the row after it was loaded
        QString message;
    };
    const QString medical = QStringLiteral("Medical Start Screen is not valid without Medical Privilege");
    const QString rename = QStringLiteral("The password must be reset when changing the username");
    // Most rows break more than one rule, and the message tells which check came first. The first
    // has an invalid start screen, a differing pair and a stale row, and only the screen is
    // reported. The same rename gives the password message on a current row but the conflict
    // message on a changed one. "BOSS" collides with "boss", so names are compared without regard
    // to case.
    const std::vector<Case> cases = {
        {"medical screen before everything",
         [](AccountForm& f) { f.StartScreen = 49; f.NewPassword = "a"; f.VerifyPassword = "b"; }, true, medical},
        {"pair before the row's Seq", [](AccountForm& f) { f.NewPassword = "a"; f.VerifyPassword = "A"; }, true,
         kMismatch},
        {"rename before the Seq when the row is the one loaded", [](AccountForm& f) { f.Username = "kim2"; }, false,
         rename},
        {"rename of a changed row: the Seq speaks", [](AccountForm& f) { f.Username = "kim2"; }, true,
         kChangedBy + "The Boss"},
        {"another account's name", [](AccountForm& f) { f.Username = "BOSS"; f.NewPassword = f.VerifyPassword = "x"; },
         false, "Another account already has the user name BOSS."},
        {"the last enabled administrator",
         [](AccountForm& f) { f.AdminPriv = false; }, false,
         kLastKeeper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account edited is an administrator; in the last case, the only one.
        const bool onlyAdmin = c.message.startsWith("At least");
        // Kim's account lives through all the cases, so its right is set again on each pass,
        // before the row is loaded.
        TestDB::SetColumns(ItemType::User, kim, {{QStringLiteral("AdminPriv"), 1}});
        // Takes the right from the Boss's row alone. The session keeps it, so the save gets past
        // the check of the user's rights and meets the rule about the last administrator.
        TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), onlyAdmin ? 0 : 1}});
        RecordEditor::EditorState state = Loaded(kim);
        AccountForm form = FormOf(kim);
        c.edit(form);
        // Must come after Loaded and FormOf, or the state would already hold the new Seq and there
        // would be no conflict.
        if (c.otherSaved) TestDB::SetColumns(ItemType::User, kim, {{QStringLiteral("StaffPriv"), 1}});
        // Taken after the other connection's save, so a difference later on can only come from
        // SaveAccount itself.
        const QString before = UserColumn(kim, QStringLiteral("Username")) + UserColumn(kim, QStringLiteral("Seq")) +
                               UserColumn(kim, QStringLiteral("AdminPriv"));
        {
            ScopedPrompter prompter;
            prompter->Expect(c.message, 1, kIconStop);
            EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Refused);
        }
        // The user's edits are still unsaved, and the editor must go on treating them so.
        EXPECT_TRUE(state.Modified);
        EXPECT_EQ(LogRows(), 0);
        EXPECT_EQ(UserColumn(kim, QStringLiteral("Username")) + UserColumn(kim, QStringLiteral("Seq")) +
                      UserColumn(kim, QStringLiteral("AdminPriv")),
                  before);
    }
}

TEST_F(UserStoreTest, ASavedDuplicateIsWarnedOfAfterwards)
{
    // The two duplicates are put in directly by the fixture. They have nothing to do with the
    // account saved below.
    AddUser({.Username = "twin", .Password = "a", .Fullname = "Twin One"});
    AddUser({.Username = "twin", .Password = "b", .Fullname = "Twin Two"});
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    RecordEditor::EditorState state = Loaded(kim);
    AccountForm form = FormOf(kim);
    // An edit that leaves the name alone: the search for duplicates covers the other accounts too
    // and does not depend on a rename.
    form.StaffPriv = true;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("The following Usernames are not unique:"), 1, kIconCaution);
    // The warning does not undo the save or alter its result.
    EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Done);
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(prompter->Seen().size(), 1u);
    // Two accounts share the name, yet it is listed once.
    EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("twin"));
}

// ---------------------------------------------------------------- adding and deleting

TEST_F(UserStoreTest, AddThenDeleteAnUnusedAccount)
{
    // Returns the new UserID, or 0 when the account is refused, as the test of the missing rights
    // shows.
    const qint64 added = UserStore::AddAccount();
    ASSERT_GT(added, 0);
    EXPECT_EQ(UserColumn(added, QStringLiteral("Username")), QStringLiteral("[New]"));
    // Nothing the new account did tags it: its own row names its maker.
    RecordEditor::EditorState state = Loaded(added);
    // Starts the deletion with no unsaved edits in the editor.
    state.Modified = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete [New]?"), 1, kIconQuestion);
        EXPECT_EQ(UserStore::DeleteAccount(state, QStringLiteral("[New]")), Outcome::Done);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM user WHERE UserID=?"), {Data::Id(added)}), 0);
    EXPECT_EQ(LastLogText(), QStringLiteral("[New] Deleted"));
    // The journal marks the entry as a deletion in its FN column, apart from what the text says.
    EXPECT_EQ(Count(QStringLiteral("SELECT FN FROM log ORDER BY LogID DESC LIMIT 1")), kLogDelete);
    // After the deletion the state must no longer claim to hold a row, since the one it was loaded
    // from is gone.
    EXPECT_FALSE(state.Loaded);
}

TEST_F(UserStoreTest, DeleteIsRefusedForEveryTaggingTable)
{
    const qint64 victim = AddUser({.Username = "vic", .Password = "v", .Fullname = "Vic Tim"});
    // Pairs of item type code and table name. The code decides below how a row is inserted and
    // removed.
    std::vector<std::pair<qint64, QString>> tables;
    // Walks the whole range of codes. Those without a table of their own give an empty name or one
    // starting with "<", and are skipped.
    for (qint64 code = ItemType::Dept; code <= ItemTypeTempEvents; ++code) {
        const QString name = Data::GetTableName(code);
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('<'))) tables.emplace_back(code, name);
    }
    // Pins the size of the list. When a table is added to the range this fails, which is a
    // reminder to see that deletion looks into the new table too.
    EXPECT_EQ(tables.size(), 36u);
    // Code 0 is a marker used in this test only: here the user stands in SentByUserID rather than
    // in UpdateBy, so the row needs its own insert and its own cleanup.
    tables.emplace_back(0, QStringLiteral("slackmsg"));   // a message sent
    for (const auto& [code, table] : tables) {
        SCOPED_TRACE(table.toStdString());
        qint64 row = 0;
        if (code == 0) {
            row = TestDB::InsertRecord(ItemType::SlackMsg, {{QStringLiteral("SentByUserID"), victim}});
        } else {
            Data::ColumnValues values{{QStringLiteral("UpdateBy"), victim}};
            // The tables keyed by their event take one.
            const bool byEvent = code == ItemType::LiveCheck || code == ItemType::MedPrep || code == ItemType::MealPrep;
            // The caller has to supply the key for these three, and for the same reason they are
            // left out of the check for a new row id below.
            if (byEvent) values.emplace_back(QStringLiteral("EventID"), 1);
            row = TestDB::InsertRecord(code, values);
        }
        if (code != ItemType::LiveCheck && code != ItemType::MedPrep && code != ItemType::MealPrep) {
            ASSERT_GT(row, 0);
        }
        QString found;
        // The return value tells whether the search could be made; the table's name comes back
        // separately. True with an empty name, as at the end of this test, means that nothing is
        // tagged.
        ASSERT_TRUE(UserStore::FindTaggingTable(victim, found));
        EXPECT_EQ(found, table);
        RecordEditor::EditorState state = Loaded(victim);
        {
            ScopedPrompter prompter;
            // No question is expected before this message: a tagged user is refused without first
            // asking whether to delete.
            prompter->Expect(QStringLiteral("Vic Tim cannot be deleted"), 1, kIconStop);
            EXPECT_EQ(UserStore::DeleteAccount(state, QStringLiteral("Vic Tim")), Outcome::Refused);
            ASSERT_EQ(prompter->Seen().size(), 1u);
            EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("There are records tagged by this user."));
        }
        // Removes the tagged row before the next table is tried. Otherwise the search could stop
        // at a leftover from an earlier pass and report the wrong table.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() + QStringLiteral(".") + table +
                             (code ? QStringLiteral(" WHERE UpdateBy=") : QStringLiteral(" WHERE SentByUserID=")) +
                             QString::number(victim));
    }
    QString found;
    ASSERT_TRUE(UserStore::FindTaggingTable(victim, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(UserStoreTest, DeleteRefusals)
{
    const qint64 admin = AddUser({.Username = "adm", .Password = "a", .Fullname = "Other Admin"});
    // A second administrator, so that as a rule either of the two could go without leaving none.
    TestDB::SetColumns(ItemType::User, admin, {{QStringLiteral("AdminPriv"), 1}});
    struct Case {
        const char* what;
        // A function and not a ready state, because it has to run inside the loop, after the
        // Boss's right has been restored.
        std::function<RecordEditor::EditorState()> state;
        std::function<void()> whileAsked;   // another user, while the question waits
        QString message;
    };
    // The first three are refused before any question, the last two only after it. The case that
    // really removes the account stands last, as the others need its row.
    const std::vector<Case> cases = {
        {"one's own account", [&] { return Loaded(boss_); }, {}, "You cannot delete your own account."},
        {"nothing loaded", [] { return RecordEditor::EditorState(); }, {}, "Select a user to delete first."},
        {"the last enabled administrator",
         [&] {
             // Runs when the state is built, thus after the loop has given the right back, and
             // leaves the other account as the only administrator.
             TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 0}});
             return Loaded(admin);
         },
         {}, kLastKeeper},
        {"changed meanwhile", [&] { return Loaded(admin); },
         [&] { TestDB::SetColumns(ItemType::User, admin, {{QStringLiteral("StaffPriv"), 1}}); },
         kChangedBy + "The Boss"},
        {"deleted meanwhile", [&] { return Loaded(admin); },
         [&] {
             // Deletes the row behind the store's back, so the deletion finds nothing left to
             // check or remove.
             TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                                  QStringLiteral(".user WHERE UserID=") + QString::number(admin));
         },
         "Cannot save this record because it no longer exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case that takes this right away. Without it the two cases after that would be
        // refused as the last administrator, before their question.
        TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 1}});
        RecordEditor::EditorState state = c.state();
        // Counted before the question, so that a row removed while it waits shows up as a
        // difference.
        const qint64 users = Count(QStringLiteral("SELECT COUNT(*) FROM user"));
        {
            ScopedPrompter prompter;
            // Only cases with something to do meanwhile get as far as the question; for the others
            // a refusal is the sole message expected.
            if (c.whileAsked) {
                prompter->Expect(QStringLiteral("Really delete Other Admin?"), 1, kIconQuestion);
                prompter->WhileShown([&](const MessageRequest&) { c.whileAsked(); });
            }
            prompter->Expect(c.message, 1, kIconStop);
            EXPECT_EQ(UserStore::DeleteAccount(state, QStringLiteral("Other Admin")), Outcome::Refused);
        }
        // In this case the count does drop by one, through the other user's deletion and not
        // through the refused one.
        const bool gone = c.message.endsWith(QStringLiteral("no longer exists"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM user")), gone ? users - 1 : users);
        EXPECT_EQ(LogRows(), 0);
    }
}

// The rights every account write needs stay with at least one enabled account.
TEST_F(UserStoreTest, TheLastAccountWithBothRightsKeepsThem)
{
    struct Case {
        const char* what;
        std::function<void(AccountForm&)> edit;   // none: the account is deleted
    };
    // Three saves and a deletion, each of which would leave this account without one of the
    // rights, disabled or gone.
    const std::vector<Case> cases = {
        {"untick Update", [](AccountForm& f) { f.UpdatePriv = false; }},
        {"untick Administrator", [](AccountForm& f) { f.AdminPriv = false; }},
        {"disable", [](AccountForm& f) { f.Enabled = false; }},
        {"delete", {}},
    };
    // The same four actions are run twice: refused while no other account has both rights, and
    // carried out once the Boss has them too.
    for (const bool last : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (last ? " on the last such account" : " on one of two"));
            const qint64 kim = AddUser({.Username = "kim", .Password = "kim pw", .Fullname = "Kim Jones"});
            TestDB::SetColumns(ItemType::User, kim, {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}});
            // The Boss is still logged in with both rights; the table may say otherwise.
            TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("UpdatePriv"), last ? 0 : 1}});
            RecordEditor::EditorState state = Loaded(kim);
            // Joins all the fields that a wrongly accepted action could have changed, so that one
            // comparison covers them.
            const QString before = UserColumn(kim, QStringLiteral("Seq")) + UserColumn(kim, QStringLiteral("Enabled")) +
                                   UserColumn(kim, QStringLiteral("AdminPriv")) +
                                   UserColumn(kim, QStringLiteral("UpdatePriv"));
            // Starts as a value that neither branch expects, so a result that was never assigned
            // could not pass for a success or a refusal.
            Outcome outcome = Outcome::Failed;
            {
                ScopedPrompter prompter;
                // A deletion that would leave none is refused before its question.
                if (!c.edit && !last) prompter->Expect(QStringLiteral("Really delete Kim Jones?"), 1, kIconQuestion);
                if (last) prompter->Expect(kLastKeeper, 1, kIconStop);
                // An empty std::function converts to false, which is how the "delete" case picks
                // the other path.
                if (c.edit) {
                    AccountForm form = FormOf(kim);
                    c.edit(form);
                    outcome = UserStore::SaveAccount(state, form).Result;
                } else {
                    outcome = UserStore::DeleteAccount(state, QStringLiteral("Kim Jones"));
                }
            }
            if (last) {
                EXPECT_EQ(outcome, Outcome::Refused);
                EXPECT_EQ(LogRows(), 0);
                EXPECT_EQ(UserColumn(kim, QStringLiteral("Seq")) + UserColumn(kim, QStringLiteral("Enabled")) +
                              UserColumn(kim, QStringLiteral("AdminPriv")) +
                              UserColumn(kim, QStringLiteral("UpdatePriv")),
                          before);
            } else {
                EXPECT_EQ(outcome, Outcome::Done);
                EXPECT_EQ(LogRows(), 1);
            }
            // After a successful deletion this finds no row and does nothing; in the other cases
            // it clears the name "kim" for the next pass.
            TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                                 QStringLiteral(".user WHERE UserID=") + QString::number(kim));
            // The journal is emptied as well, since the checks above expect exactly 0 or 1 rows
            // per pass.
            TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() + QStringLiteral(".log"));
        }
    }
}

// What another user does while "Really delete ...?" waits is checked again
// inside the deletion's transaction.
TEST_F(UserStoreTest, ADeletionIsCheckedAgainInsideItsTransaction)
{
    const qint64 vic = AddUser({.Username = "vic", .Password = "v", .Fullname = "Vic Tim"});
    // Vic has both rights, so once the Boss loses either of them during the question, deleting Vic
    // would leave no account with both.
    TestDB::SetColumns(ItemType::User, vic, {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}});
    struct Case {
        const char* what;
        std::function<void()> whileAsked;
        QString message, explanation;
    };
    // In each case the checks before the question pass, and the change made while it waits is what
    // must stop the deletion.
    const std::vector<Case> cases = {
        {"a record saved as the account",
         [&] { TestDB::InsertRecord(ItemType::Area, {{QStringLiteral("UpdateBy"), vic}}); },
         "Vic Tim cannot be deleted", "There are records tagged by this user."},
        {"the other administrator loses the right",
         [&] { TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 0}}); }, kLastKeeper, {}},
        {"the other administrator loses the update right",
         [&] { TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("UpdatePriv"), 0}}); }, kLastKeeper, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives back both rights, as two of the cases each take one from the Boss and the next
        // would start from a wrong table.
        TestDB::SetColumns(ItemType::User, boss_, {{QStringLiteral("AdminPriv"), 1}, {QStringLiteral("UpdatePriv"), 1}});
        // Clears the row that the first case tags. If it stayed, the later cases would be refused
        // for it before their question.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() + QStringLiteral(".area"));
        RecordEditor::EditorState state = Loaded(vic);
        const QString seq = UserColumn(vic, QStringLiteral("Seq"));
        {
            ScopedPrompter prompter;
            prompter->Expect(QStringLiteral("Really delete Vic Tim?"), 1, kIconQuestion);
            prompter->WhileShown([&](const MessageRequest& request) {
                // The icon tells the question from the refusal that follows, so the other user's
                // change is tied to the question alone.
                if (request.Icon == kIconQuestion) c.whileAsked();
            });
            prompter->Expect(c.message, 1, kIconStop);
            EXPECT_EQ(UserStore::DeleteAccount(state, QStringLiteral("Vic Tim")), Outcome::Refused);
            // Exactly two messages, first the question and then the refusal, whose explanation is
            // read on the next line.
            ASSERT_EQ(prompter->Seen().size(), 2u);
            EXPECT_EQ(prompter->Seen()[1].Explanation, c.explanation);
        }
        // The same Seq shows both that the row is still there and that the refused deletion did
        // not stamp it.
        EXPECT_EQ(UserColumn(vic, QStringLiteral("Seq")), seq);
        EXPECT_EQ(LogRows(), 0);
    }
}

// A save that changes the user name in any way takes the rename path, so the
// digest salted with the stored name always fits: each rename is refused or
// followed by a login with the new name and the old password.
TEST_F(UserStoreTest, RenamesKeepTheLoginWorking)
{
    struct Case {
        QString name;
        bool refused;
        QString stored;   // after the save
    };
    // Blanks around the name are dropped before it is stored, so "kim " is no rename and needs no
    // password. A change of case counts as one: "Kim" is refused just like "kimberly".
    const std::vector<Case> cases = {
        {"kim ", false, "kim"},
        {" kim", false, "kim"},
        {"Kim", true, "kim"},
        {"kimberly", true, "kim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("\"" + c.name + "\"").toStdString());
        // Needed on every pass, because the login at the end of the previous one made Kim the
        // current user, who may not save accounts.
        LogInAs(boss_, true, true);
        const qint64 kim = AddUser({.Username = "kim", .Password = "kim pw", .Fullname = "Kim Jones"});
        RecordEditor::EditorState state = Loaded(kim);
        AccountForm form = FormOf(kim);
        form.Username = c.name;
        {
            ScopedPrompter prompter;
            if (c.refused) prompter->Expect(kRename, 1, kIconStop);
            EXPECT_EQ(UserStore::SaveAccount(state, form).Result, c.refused ? Outcome::Refused : Outcome::Done);
        }
        EXPECT_EQ(UserColumn(kim, QStringLiteral("Username")), c.stored);
        {
            ScopedPrompter prompter;
            // After an accepted save the name is typed as it was entered, blanks included, so the
            // login has to cope with them as well. After a refusal the old name must still work.
            EXPECT_EQ(Globals::Login(Globals::kLoginTyped, c.refused ? QStringLiteral("kim") : c.name, "kim pw"),
                      Globals::kLoginDone);
            EXPECT_EQ(Data::CurrentUserID, kim);
        }
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                             QStringLiteral(".user WHERE UserID=") + QString::number(kim));
    }
    // With a new password the rename is saved, and the new name logs in.
    LogInAs(boss_, true, true);
    const qint64 kim = AddUser({.Username = "kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    // The account is not added anew here, so the second rename starts from "Kim", the result of
    // the first.
    for (const QString& name : {QStringLiteral("Kim"), QStringLiteral(" kimberly ")}) {
        SCOPED_TRACE(name.toStdString());
        LogInAs(boss_, true, true);
        RecordEditor::EditorState state = Loaded(kim);
        AccountForm form = FormOf(kim);
        form.Username = name;
        // The digest is made again for the new name from this password, which is what allows the
        // rename.
        form.NewPassword = form.VerifyPassword = "new pw";
        {
            ScopedPrompter prompter;
            EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Done);
        }
        EXPECT_EQ(UserColumn(kim, QStringLiteral("Username")), name.trimmed());
        // The journal gets the name as stored: " kimberly " is reported as "kimberly".
        EXPECT_EQ(LastLogText(), "Updated Kim Jones; Username: " + name.trimmed() + "; Password Changed");
        ScopedPrompter prompter;
        EXPECT_EQ(Globals::Login(Globals::kLoginTyped, name, "new pw"), Globals::kLoginDone);
        EXPECT_EQ(Data::CurrentUserID, kim);
    }
}

// A name stored with blanks around it (by an earlier version) is the same
// name as without them: a save of rights alone keeps it as stored, whose
// digest is salted with it, so the password still works; a new password
// stores the name without its blanks; another name still needs a password.
TEST_F(UserStoreTest, ANameStoredWithBlanksAroundItIsKeptUntilANewPasswordIsSet)
{
    struct Case {
        const char* what;
        // Goes into the table with its blanks, as AddUser does not pass through the account form.
        QString stored;
        std::function<void(AccountForm&)> edit;
        bool refused;
        QString storedAfter;
        QString text;      // the journal's text
        QString login;     // the password that logs in afterwards as "kim"; empty: no login tried
    };
    // The stored name changes only with a new password: "kim " stays as it is after a change of
    // rights, even when the form says "kim", and the journal then names no new user name. With a
    // new password it becomes "kim", and the text reports a Username although nobody edited it.
    const std::vector<Case> cases = {
        {"rights only, a trailing blank", "kim ", [](AccountForm& f) { f.StaffPriv = true; }, false, "kim ",
         "Updated Kim Jones; Staff: True", "kim pw"},
        {"rights only, blanks on both sides", " kim  ", [](AccountForm& f) { f.StaffPriv = true; }, false, " kim  ",
         "Updated Kim Jones; Staff: True", {}},
        {"the name typed without its blank", "kim ",
         [](AccountForm& f) { f.Username = "kim"; f.PrintPriv = false; }, false, "kim ",
         "Updated Kim Jones; Print: False", "kim pw"},
        {"a new password", "kim ", [](AccountForm& f) { f.NewPassword = f.VerifyPassword = "new pw"; }, false, "kim",
         "Updated Kim Jones; Username: kim; Password Changed", "new pw"},
        {"another name without a password", "kim ", [](AccountForm& f) { f.Username = "kimberly"; }, true, "kim ", {},
         "kim pw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogInAs(boss_, true, true);
        const qint64 kim = AddUser({.Username = c.stored, .Password = "kim pw", .Fullname = "Kim Jones"});
        RecordEditor::EditorState state = Loaded(kim);
        AccountForm form = FormOf(kim);
        c.edit(form);
        {
            ScopedPrompter prompter;
            if (c.refused) prompter->Expect(kRename, 1, kIconStop);
            EXPECT_EQ(UserStore::SaveAccount(state, form).Result, c.refused ? Outcome::Refused : Outcome::Done);
        }
        EXPECT_EQ(UserColumn(kim, QStringLiteral("Username")), c.storedAfter);
        // The refused case has no text to compare, as it writes no journal row.
        if (!c.refused) {
            EXPECT_EQ(LastLogText(), c.text);
        }
        if (!c.login.isEmpty()) {
            ScopedPrompter prompter;
            // The name is typed without its blank while the row may still hold "kim ", so the
            // login must find the row and use the salt that fits its digest.
            EXPECT_EQ(Globals::Login(Globals::kLoginTyped, QStringLiteral("kim"), c.login), Globals::kLoginDone);
            EXPECT_EQ(Data::CurrentUserID, kim);
        }
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() +
                             QStringLiteral(".user WHERE UserID=") + QString::number(kim));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM ") + TestDB::DatabaseName() + QStringLiteral(".log"));
    }
}

TEST_F(UserStoreTest, EveryWriteIsRefusedWithoutTheAdministratorAndUpdateRights)
{
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    // The three combinations in which at least one right is missing; the fourth, with both, is
    // what the other tests run with.
    for (const auto& [admin, update] : {std::pair{false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << "admin " << admin << " update " << update);
        // The Boss's row keeps both rights, so these refusals follow from the session's rights
        // alone.
        LogInAs(boss_, admin, update);
        const qint64 users = Count(QStringLiteral("SELECT COUNT(*) FROM user"));
        const QString seq = UserColumn(kim, QStringLiteral("Seq"));
        ScopedPrompter prompter;
        // One refusal each for the save, the new account and the deletion below. No question is
        // expected for the deletion, so the rights are checked before it.
        prompter->Expect(kNotAllowed, 1, kIconStop)
            .Expect(kNotAllowed, 1, kIconStop)
            .Expect(kNotAllowed, 1, kIconStop);
        RecordEditor::EditorState state = Loaded(kim);
        AccountForm form = FormOf(kim);
        form.StaffPriv = true;
        EXPECT_EQ(UserStore::SaveAccount(state, form).Result, Outcome::Refused);
        EXPECT_EQ(UserStore::AddAccount(), 0);
        EXPECT_EQ(UserStore::DeleteAccount(state, QStringLiteral("Kim Jones")), Outcome::Refused);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM user")), users);
        EXPECT_EQ(UserColumn(kim, QStringLiteral("Seq")), seq);
        EXPECT_EQ(LogRows(), 0);
    }
}

TEST_F(UserStoreTest, ASignupSectionNeedsTheAdministratorAndADigest)
{
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    // An account whose digest is empty, as opposed to one with a digest made from some password.
    const qint64 none = AddUser({.Username = "New", .Digest = QString(), .Fullname = "No Password"});
    struct Case {
        const char* what;
        bool admin;
        qint64 user;
        QString message;   // empty: allowed
    };
    const std::vector<Case> cases = {
        {"an administrator, an account with a password", true, kim, {}},
        {"not an administrator", false, kim, kNotAllowed},
        {"an account without a digest", true, none,
         "This account has no password yet: set one before writing its automatic login."},
        {"no account", true, 0, "Select a user first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Update right is withheld in all the cases, including the allowed one: the section
        // goes into a file, and being an administrator is enough.
        LogInAs(boss_, c.admin, false);
        ScopedPrompter prompter;
        if (!c.message.isEmpty()) prompter->Expect(c.message, 1, kIconStop);
        QString digest;
        EXPECT_EQ(UserStore::MayWriteSignupSection(c.user, digest), c.message.isEmpty());
        // The digest is handed out only with a positive answer. On each refusal the caller's
        // string must still be empty, so nothing can be written from it by mistake.
        EXPECT_EQ(digest, c.message.isEmpty() ? Data::PasswordDigest(3, "kim pw", "kim") : QString());
    }
}

TEST_F(UserStoreTest, SignupSectionsAreAppendedToTheChosenFile)
{
    const qint64 kim = AddUser({.Username = "Kim", .Password = "kim pw", .Fullname = "Kim Jones"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Signup.DatabaseConnection"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Existing content with other settings, which must still be in front of the new section at
        // the end.
        file.write("[Options]\nGridFontSize\t12\n");
    }
    // The expected section, built independently of the store. Fields are parted by tabs, and both
    // digests are Base64 of their text. The second one is made from a fixed computer name instead
    // of the password, with the same user name as salt.
    const QByteArray section =
        "[Autologin]\nUsername\tKim\nPassword\t" + Data::PasswordDigest(3, "kim pw", "kim").toUtf8().toBase64() +
        "\nValidation\t" + Data::PasswordDigest(3, Data::SignupComputerName, "kim").toUtf8().toBase64() + "\n";
    // Pressing twice adds a second, identical section; an earlier one is neither replaced nor
    // searched for.
    for (int press = 1; press <= 2; ++press) {
        ScopedFileChooser chooser;
        chooser->Answer(path);
        ScopedPrompter prompter;
        // The message names the file without its folder.
        prompter->Expect(QStringLiteral("Automatic login information appended to Signup.DatabaseConnection"), 1,
                         kIconNote);
        // The name as the form shows it, blanks around it dropped.
        EXPECT_TRUE(UserStore::AppendSignupAutoLogin(kim, QStringLiteral(" Kim ")));
        ASSERT_EQ(chooser->Seen().size(), 1u);
        EXPECT_EQ(chooser->Seen()[0].ProposedName, QStringLiteral("Signup"));
        EXPECT_TRUE(chooser->Seen()[0].Saving);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares the whole file, so lost content, a missing line end or a stray byte between the
    // sections would be noticed.
    EXPECT_EQ(file.readAll(), "[Options]\nGridFontSize\t12\n" + section + section);
    // Index 3 is the Validation line, after the heading, Username and Password. Base64 turns each
    // 3 bytes into 4 characters, so 44 characters stand for 11 groups, or 31 to 33 bytes of digest
    // text.
    EXPECT_EQ(section.split('\n').at(3).size(), QByteArray("Validation\t").size() + 44);

    // A cancelled dialog writes nothing and says nothing; a folder in the
    // file's place is told and nothing is written.
    {
        // No answer is set for the chooser, which stands for a cancelled dialog, and no message is
        // expected from the prompter.
        ScopedFileChooser chooser;
        ScopedPrompter prompter;
        EXPECT_FALSE(UserStore::AppendSignupAutoLogin(kim, QStringLiteral("Kim")));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Taken")));
    ScopedFileChooser chooser;
    // The chosen path exists but is a directory, so reading it as a file fails before anything
    // could be appended.
    chooser->Answer(dir.filePath(QStringLiteral("Taken")));
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Cannot read Taken"), 1, kIconStop);
    EXPECT_FALSE(UserStore::AppendSignupAutoLogin(kim, QStringLiteral("Kim")));
}

}  // namespace
