// The login against the private server: who gets in, with which rights, what
// the journal records, and what never leaks. The start windows it opens are
// the UI's (tests/ui/widgets/login_test.cpp); here the screen is a recorder.

#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/PasswordDigest.h"
#include "data/SQL.h"
#include "data/Version.h"
#include "session/Globals.h"
#include "session/login_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

namespace {

using namespace LoginFixture;

// Replaces the login windows with a callback that notes its argument in started, so the tests can
// tell both whether a start window was asked for and with which value. The database comes from the
// base fixture.
class Login : public DatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and its tear-down last, so the database is there for as long
        // as the hooks installed in between.
        DatabaseTest::SetUp();
        Globals::LoginWindows windows;
        // The callback captures this fixture by pointer. It must not stay installed after the
        // test, which is why TearDown puts empty windows in its place.
        windows.ShowStartWindow = [this](qint64 startScreen) { started << startScreen; };
        Globals::SetLoginWindows(std::move(windows));
    }
    void TearDown() override
    {
        Globals::SetLoginWindows({});
        // A fatal assertion leaves a test body early, before its own CloseDebugLog, so the log is
        // closed here as well.
        Globals::CloseDebugLog();
        DatabaseTest::TearDown();
    }

    // The start screens the logins asked the screen to show, in order.
    QList<qint64> started;
};

// The accounts are made once and shared by the rows of the table. The loop resets the session and
// the remembered login before a row runs, so a row does not depend on the one before it.
TEST_F(Login, TableOfTypedAndRememberedLogins)
{
    const QString here = Data::ComputerName();
    const qint64 sam = AddUser({.Username = "Sam", .Password = "Secret pw", .Fullname = "Sam Sample"});
    const qint64 mo = AddUser({.Username = "Mo", .Method = 4, .Password = "plain"});
    // Given as a digest text rather than a password, so the stored column is known literally and
    // can be compared again at the end.
    const qint64 old = AddUser({.Username = "Old", .Method = 1, .Digest = QStringLiteral("legacy digest")});
    AddUser({.Username = "Odd", .Method = 7, .Digest = QStringLiteral("<<INVALID0000000000>>")});
    // Serves two rows that fix the order of the checks: with "right" the login answers 1 and says
    // the user is not allowed, with "wrong" it answers 2 like any bad password. The disabled state
    // is thus told just to someone who knows the password.
    AddUser({.Username = "Off", .Password = "right", .Enabled = false});
    AddUser({.Username = "NoPwd", .Digest = QString()});
    // The apostrophe would end a quoted SQL literal if the name were pasted into the statement.
    const qint64 obrien = AddUser({.Username = "O'Brien", .Password = "shamrock"});

    struct Case {
        const char* what;
        int mode;
        QString name, password;
        // Remembered login (mode 2): user, digest, computer of the validation (null: none).
        QString autoUser, autoDigest, autoComputer;
        // 0 is a login, 1 a refusal because of the account or the remembered data, 2 a password
        // that is empty, wrong or in need of a reset.
        int result;
        QString message;  // empty: none
        int icon;
        // The expected CurrentUserID afterwards; 0 for a refused login.
        qint64 loggedIn;
    };
    const QString incorrect = QStringLiteral("Incorrect password");
    const QString samDigest = Data::PasswordDigest(3, "Secret pw", "Sam");
    // Some rows pin an order of checks. "Old" is remembered with its exact stored digest and no
    // validation, yet the answer is the reset message with 2, not the invalid-information message
    // with 1: the method is looked at before the computer. "NoPwd" is remembered with an empty
    // digest and still refused, so an empty text does not match a missing digest.
    const std::vector<Case> cases = {
        {"empty password", 1, "Sam", "", {}, {}, {}, 2, {}, 0, 0},
        {"unknown user", 1, "Nobody", "x", {}, {}, {}, 1, "Username not found", kIconStop, 0},
        {"disabled, right password", 1, "Off", "right", {}, {}, {}, 1, "You are not allowed to log in", kIconStop, 0},
        {"disabled, wrong password", 1, "Off", "wrong", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"wrong password", 1, "Sam", "secret pw", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"password is not trimmed", 1, "Sam", "Secret pw ", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"method 3, name padded", 1, "  Sam\t", "Secret pw", {}, {}, {}, 0, {}, 0, sam},
        {"method 3, salt is the stored name", 1, "SAM", "Secret pw", {}, {}, {}, 0, {}, 0, sam},
        {"method 4", 1, "Mo", "plain", {}, {}, {}, 0, {}, 0, mo},
        {"older method", 1, "Old", "legacy", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"unknown method", 1, "Odd", "anything", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"no stored digest", 1, "NoPwd", "x", {}, {}, {}, 2, incorrect, kIconStop, 0},
        {"apostrophe in the name", 1, "O'Brien", "shamrock", {}, {}, {}, 0, {}, 0, obrien},
        {"remembered, this computer", 2, "Sam", "", "Sam", samDigest, here, 0, {}, 0, sam},
        {"remembered, another computer", 2, "Sam", "", "Sam", samDigest, here + "-other", 1,
         "Automatic Login information is invalid", kIconCaution, 0},
        {"remembered, no validation", 2, "Sam", "", "Sam", samDigest, QString(), 1,
         "Automatic Login information is invalid", kIconCaution, 0},
        {"remembered, password changed since", 2, "Sam", "", "Sam", Data::PasswordDigest(3, "old pw", "Sam"), here, 2, incorrect, kIconStop, 0},
        {"remembered, older method before validation", 2, "Old", "", "Old", "legacy digest", QString(), 2,
         "Your password needs to be reset in order to work with automatic login", kIconStop, 0},
        {"remembered, no stored digest", 2, "NoPwd", "", "NoPwd", "", here, 2, incorrect, kIconStop, 0},
        {"remembered, unknown user", 2, "Ghost", "", "Ghost", "x", here, 1, "Username not found", kIconStop, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        // A refused login has to set this to 0. Had it started at 0, a login that left the old
        // user in place would go unnoticed.
        Data::CurrentUserID = 999;  // someone was logged in before
        // Typed logins run with the remembered values cleared, so nothing left by an earlier row
        // can let one in.
        if (c.mode == 2)
            Remember(c.autoUser, c.autoDigest, c.autoComputer);
        else
            Data::AutoLoginUsername = Data::AutoLoginPassword = Data::AutoLoginValidation = QString();
        // Earlier successful rows have already added to the journal, so the checks below compare
        // with the count at this point instead of a fixed number.
        const qint64 journalBefore = LogRows();
        const quint64 tripsBefore = Data::DB->RoundTrips();
        // A value the table never expects, so a result that was not assigned cannot pass.
        int result = -1;
        {
            ScopedPrompter prompter;
            if (!c.message.isEmpty()) prompter->Expect(c.message, 1, c.icon);
            result = Globals::Login(c.mode, c.name, c.password);
        }
        // Mode 2 rows have an empty password too, but there the remembered digest stands in for it
        // and the account must be looked up, so the check is limited to mode 1.
        if (c.password.isEmpty() && c.mode == 1) {
            EXPECT_EQ(Data::DB->RoundTrips(), tripsBefore) << "an empty password is refused without a query";
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Data::CurrentUserID, c.loggedIn);
        if (c.loggedIn != 0) {
            EXPECT_EQ(LogRows(), journalBefore + 1);
            // Comparing the whole list also proves that the window was asked for once, not twice.
            EXPECT_EQ(started, QList<qint64>{0}) << "the user's start window was shown";
        } else {
            EXPECT_EQ(LogRows(), journalBefore) << "a refused login is not journalled";
            EXPECT_TRUE(started.isEmpty()) << "no start window";
        }
    }

    // Neither a refused nor a successful login changed a stored digest or method.
    Data::RowSet users = Select(QStringLiteral("SELECT Username, PwdMethod, Pwd FROM user WHERE Username IN "
                                               "('Old','Mo') ORDER BY Username"));
    // Ordered by name, "Mo" with method 4 comes first and "Old" with method 1 second.
    EXPECT_EQ(users.Column("PwdMethod").IntegerValue(), 4);
    users.MoveNext();
    EXPECT_EQ(users.Column("PwdMethod").IntegerValue(), 1);
    EXPECT_EQ(users.Column("Pwd").StringValue(), "legacy digest");
    (void)old;
}

TEST_F(Login, SuccessOpensTheSessionWithTheRowsRightsAndJournalsIt)
{
    const qint64 id = AddUser({.Username = "Pat", .Password = "pw", .Fullname = "Pat O'Neil"});
    // The flags are a mixture of 0 and 1, so a right filled from a neighbouring column is likely
    // to show. PrintPriv is not named here but expected to be true below: it comes from the row as
    // AddUser made it.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET AdminPriv=1, UpdatePriv=0, StaffPriv=1, "
                                                "BankerPriv=1, MealPrepPriv=1, DeptID=4, Seq=Seq+1 WHERE UserID=?"),
                                 {id}));
    Data::CurrentUserID = 0;
    ASSERT_EQ(Globals::Login(1, "Pat", "pw"), 0);
    EXPECT_EQ(Data::CurrentUserID, id);
    EXPECT_TRUE(Data::AdminPriv);
    EXPECT_TRUE(Data::PrintPriv);
    EXPECT_FALSE(Data::UpdatePriv);
    EXPECT_TRUE(Data::StaffPriv);
    EXPECT_FALSE(Data::ActivityPriv);
    EXPECT_FALSE(Data::PermissionPriv);
    EXPECT_TRUE(Data::BankerPriv);
    EXPECT_FALSE(Data::MedicalPriv);
    EXPECT_FALSE(Data::SetWeeksPriv);
    EXPECT_TRUE(Data::MealPrepPriv);
    EXPECT_EQ(Data::UserDeptID, 4);

    // There is no WHERE, so the single row also shows that neither adding the user nor the direct
    // UPDATE above was journalled.
    Data::RowSet entry = Select(QStringLiteral("SELECT * FROM log"));
    ASSERT_EQ(entry.RowCount(), 1);
    EXPECT_EQ(entry.Column("FN").IntegerValue(), 103);
    EXPECT_EQ(entry.Column("ItemType").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("RecordID").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("AllowUndo").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("UserID").IntegerValue(), id);
    // The text ends with the full name, not the login name "Pat".
    EXPECT_EQ(entry.Column("LogInfo").StringValue(), "Brellwick Version " + VersionText() + " Login Pat O'Neil");
    // A login changes no record, so the image column is NULL rather than an empty text.
    EXPECT_TRUE(entry.Column("JournalBI").IsNull());

    // A failed login ends that session whole, the department with it.
    {
        ScopedPrompter prompter;
        prompter->Expect("Incorrect password");
        EXPECT_EQ(Globals::Login(1, "Pat", "nope"), 2);
    }
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv || Data::PrintPriv || Data::StaffPriv || Data::BankerPriv || Data::MealPrepPriv);
    EXPECT_EQ(Data::UserDeptID, 0);

    // Log-out: clears the session, asks nothing and tells nothing.
    ASSERT_EQ(Globals::Login(1, "Pat", "pw"), 0);
    // Name and password are correct in the log-out call, yet mode 0 ignores them: the unchanged
    // count proves that no query was sent.
    const quint64 trips = Data::DB->RoundTrips();
    EXPECT_EQ(Globals::Login(0, "Pat", "pw"), 0);
    EXPECT_EQ(Data::DB->RoundTrips(), trips);
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv);
}

TEST_F(Login, UpgradeStoresTheCurrentMethodAndJournalsTheOldRowWithoutItsDigest)
{
    const qint64 id = AddUser({.Username = "Legacy", .Method = 1, .Digest = QStringLiteral("OLD-DIGEST"),
                               .Fullname = "Lee Gacy"});
    // No login runs in this test, so the acting user is set by hand.
    Data::CurrentUserID = id;
    ASSERT_TRUE(Globals::UpgradePassword(id, "new pw"));

    Data::RowSet user = Select(QStringLiteral("SELECT PwdMethod, Pwd FROM user WHERE UserID=?"), {id});
    EXPECT_EQ(user.Column("PwdMethod").IntegerValue(), 3);
    EXPECT_EQ(user.Column("Pwd").StringValue(), Data::PasswordDigest(3, "new pw", "Legacy"));

    Data::RowSet entry = Select(QStringLiteral("SELECT * FROM log"));
    ASSERT_EQ(entry.RowCount(), 1);
    EXPECT_EQ(entry.Column("FN").IntegerValue(), 105);
    EXPECT_EQ(entry.Column("ItemType").IntegerValue(), ItemType::User);
    EXPECT_EQ(entry.Column("RecordID").IntegerValue(), id);
    EXPECT_EQ(entry.Column("LogInfo").StringValue(), "Updated Lee Gacy; (Changed Password)");
    // The image is the row as it was before the change: it still says method 1 while the table
    // already holds 3.
    const QString image = entry.Column("JournalBI").StringValue();
    EXPECT_TRUE(image.contains("\"PwdMethod\":1")) << qPrintable(image);
    // The closing quote matters: Pwd" matches a key named exactly Pwd, whereas "PwdMethod"
    // continues after those letters and does not count.
    EXPECT_FALSE(image.contains("Pwd\"")) << qPrintable(image);
    EXPECT_FALSE(image.contains("OLD-DIGEST")) << qPrintable(image);

    EXPECT_FALSE(Globals::UpgradePassword(id + 100, "x")) << "no such user";

    // A transaction that cannot start (the connection lost just then) changes
    // neither the digest nor the journal.
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        // A second connection has the server end the main connection's thread, so the loss is
        // noticed when the upgrade next uses it.
        TestDB::OpenSecondConnection()->Execute(QStringLiteral("KILL ?"), {Data::DB->ThreadID()});
        EXPECT_FALSE(Globals::UpgradePassword(id, "other pw"));
    }
    user = Select(QStringLiteral("SELECT PwdMethod, Pwd FROM user WHERE UserID=?"), {id});
    EXPECT_EQ(user.Column("Pwd").StringValue(), Data::PasswordDigest(3, "new pw", "Legacy"));
    // Still the one row of the first upgrade: neither the unknown user nor the lost connection
    // added any.
    EXPECT_EQ(LogRows(), 1);
}

TEST_F(Login, SecretsReachNeitherTheTraceNorTheJournal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    // The flags are switched on before the account is made, so the trace covers every step that
    // handles the password.
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = true;
    const QString password = QStringLiteral("Tr0ub4dor");
    const qint64 id = AddUser({.Username = "Quiet", .Password = password});
    const QString digest = Data::PasswordDigest(3, password, "Quiet");

    ASSERT_EQ(Globals::Login(1, "Quiet", password), 0);
    // The remembered login takes another path, comparing a digest instead of a typed password, so
    // it is run under the trace as well.
    Remember("Quiet", digest, Data::ComputerName());
    ASSERT_EQ(Globals::Login(2, "Quiet", QString()), 0);
    {
        ScopedPrompter prompter;
        prompter->Expect("Incorrect password");
        // The wrong password contains the right one, so a trace that wrote out failed attempts
        // would be caught by the same search.
        Globals::Login(1, "Quiet", password + "x");
    }
    // The failed login has ended the session, so the acting user is set again before the upgrade.
    Data::CurrentUserID = id;
    ASSERT_TRUE(Globals::UpgradePassword(id, password));
    // Journals a deletion of the user, one more entry that could carry an image of the row with
    // its digest.
    WriteLog(11, ItemType::User, "D", id, "Quiet Deleted");
    // Closed before reading, so that buffered lines are in the file.
    Globals::CloseDebugLog();
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = false;

    QFile file(dir.filePath("debug.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(file.readAll());
    // An empty trace would pass the searches below without proving anything; the Username check on
    // the images guards the journal in the same way.
    EXPECT_TRUE(trace.contains("Sql: SELECT * FROM user")) << "tracing was on";
    Data::RowSet journal = Select(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(JournalBI,'')) AS j FROM log"));
    const QString images = journal.Column("j").StringValue();
    EXPECT_TRUE(images.contains("\"Username\":\"Quiet\""));
    // Every string contains the empty one, so the remembered values must still be set here, or the
    // search would fail for no good reason.
    for (const QString& secret : {password, digest, Data::AutoLoginPassword, Data::AutoLoginValidation,
                                  Data::PasswordDigest(3, Data::ComputerName(), "Quiet")}) {
        EXPECT_FALSE(trace.contains(secret)) << qPrintable(secret);
        EXPECT_FALSE(images.contains(secret)) << qPrintable(secret);
    }
}

}  // namespace
