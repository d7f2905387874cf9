// The login against the private server: who gets in, with which rights and
// start window, what the journal records, and what never leaks.

#include "camplife/frmCheckIn.h"
#include "camplife/frmMainMed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/PasswordDigest.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/Version.h"
#include "mainwindow/frmMain.h"
#include "session/Debug.h"
#include "widgets/frmDebug.h"
#include "session/DebugLog.h"
#include "session/Globals.h"
#include "session/Journal.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QPointer>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

#include <optional>

namespace {

struct NewUser {
    QString Username{};
    qint64 Method = 3;
    QString Password{};        // digested with Method unless Digest is set
    std::optional<QString> Digest{};
    bool Enabled = true;
    bool PrintPriv = true;
    qint64 StartScreen = 0;
    QString Fullname = QStringLiteral("Test User");
};

qint64 AddUser(const NewUser& user)
{
    const qint64 id = Data::NewRecord(ItemType::User);
    const QString digest = user.Digest ? *user.Digest : Data::PasswordDigest(user.Method, user.Password, user.Username);
    EXPECT_TRUE(Data::SQLExecute(
        QStringLiteral("UPDATE user SET Username=?, Fullname=?, PwdMethod=?, Pwd=?, Enabled=?, PrintPriv=?, "
                       "StartScreen=? WHERE UserID=?"),
        {user.Username, user.Fullname, user.Method, digest, user.Enabled ? 1 : 0, user.PrintPriv ? 1 : 0,
         user.StartScreen, id}));
    return id;
}

Data::RowSet Select(const QString& sql, const QVariantList& params = {})
{
    Data::RowSet rows;
    EXPECT_TRUE(Data::SQLSelect(rows, sql, params));
    return rows;
}

qint64 LogRows() { return Select(QStringLiteral("SELECT COUNT(*) AS n FROM log")).Column(0).IntegerValue(); }

QString Base64(const QString& text) { return QString::fromLatin1(text.toUtf8().toBase64()); }

// What the login dialog remembers: the user, the stored digest itself, and a
// digest of the computer's name (none when computer is null).
void Remember(const QString& user, const QString& digest, const QString& computer)
{
    Data::AutoLoginUsername = user;
    Data::AutoLoginPassword = Base64(digest);
    Data::AutoLoginValidation = computer.isNull() ? QString() : Base64(Data::PasswordDigest(3, computer, user));
}

// The start windows the login may have opened.
void CloseStartWindows()
{
    // A window's menus are top-level widgets too and go with it: collect first.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<frmMain*>(window) || qobject_cast<frmMainMed*>(window) || qobject_cast<frmCheckIn*>(window))
            windows << window;
    }
    for (const QPointer<QWidget>& window : windows) delete window.data();
}

// Which start window is showing: "frmMain", "frmMainMed", "frmCheckIn" or empty.
QString ShownStartWindow()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        if (qobject_cast<frmMain*>(window) || qobject_cast<frmMainMed*>(window) || qobject_cast<frmCheckIn*>(window))
            shown << window->objectName();
    }
    return shown.join(QLatin1Char(','));
}

class Login : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        CloseStartWindows();
    }
    void TearDown() override
    {
        CloseStartWindows();
        Globals::CloseDebugLog();
        DatabaseTest::TearDown();
    }
};

TEST_F(Login, TableOfTypedAndRememberedLogins)
{
    const QString here = Data::ComputerName();
    const qint64 sam = AddUser({.Username = "Sam", .Password = "Secret pw", .Fullname = "Sam Sample"});
    const qint64 mo = AddUser({.Username = "Mo", .Method = 4, .Password = "plain"});
    const qint64 old = AddUser({.Username = "Old", .Method = 1, .Digest = QStringLiteral("legacy digest")});
    AddUser({.Username = "Odd", .Method = 7, .Digest = QStringLiteral("<<INVALID0000000000>>")});
    AddUser({.Username = "Off", .Password = "right", .Enabled = false});
    AddUser({.Username = "NoPwd", .Digest = QString()});
    const qint64 obrien = AddUser({.Username = "O'Brien", .Password = "shamrock"});

    struct Case {
        const char* what;
        int mode;
        QString name, password;
        // Remembered login (mode 2): user, digest, computer of the validation (null: none).
        QString autoUser, autoDigest, autoComputer;
        int result;
        QString message;  // empty: none
        int icon;
        qint64 loggedIn;
    };
    const QString incorrect = QStringLiteral("Incorrect password");
    const QString samDigest = Data::PasswordDigest(3, "Secret pw", "Sam");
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
        CloseStartWindows();
        Data::CurrentUserID = 999;  // someone was logged in before
        if (c.mode == 2)
            Remember(c.autoUser, c.autoDigest, c.autoComputer);
        else
            Data::AutoLoginUsername = Data::AutoLoginPassword = Data::AutoLoginValidation = QString();
        const qint64 journalBefore = LogRows();
        const quint64 tripsBefore = Data::DB->RoundTrips();
        int result = -1;
        {
            ScopedPrompter prompter;
            if (!c.message.isEmpty()) prompter->Expect(c.message, 1, c.icon);
            result = Globals::Login(c.mode, c.name, c.password);
        }
        if (c.password.isEmpty() && c.mode == 1) {
            EXPECT_EQ(Data::DB->RoundTrips(), tripsBefore) << "an empty password is refused without a query";
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Data::CurrentUserID, c.loggedIn);
        if (c.loggedIn != 0) {
            EXPECT_EQ(LogRows(), journalBefore + 1);
            EXPECT_EQ(ShownStartWindow(), "frmMain");
        } else {
            EXPECT_EQ(LogRows(), journalBefore) << "a refused login is not journalled";
            EXPECT_EQ(ShownStartWindow(), "");
        }
    }

    // Neither a refused nor a successful login changed a stored digest or method.
    Data::RowSet users = Select(QStringLiteral("SELECT Username, PwdMethod, Pwd FROM user WHERE Username IN "
                                               "('Old','Mo') ORDER BY Username"));
    EXPECT_EQ(users.Column("PwdMethod").IntegerValue(), 4);
    users.MoveNext();
    EXPECT_EQ(users.Column("PwdMethod").IntegerValue(), 1);
    EXPECT_EQ(users.Column("Pwd").StringValue(), "legacy digest");
    (void)old;
}

TEST_F(Login, SuccessOpensTheSessionWithTheRowsRightsAndJournalsIt)
{
    const qint64 id = AddUser({.Username = "Pat", .Password = "pw", .Fullname = "Pat O'Neil"});
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE user SET AdminPriv=1, UpdatePriv=0, StaffPriv=1, "
                                                "BankerPriv=1, MealPrepPriv=1, DeptID=4 WHERE UserID=?"),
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

    Data::RowSet entry = Select(QStringLiteral("SELECT * FROM log"));
    ASSERT_EQ(entry.RowCount(), 1);
    EXPECT_EQ(entry.Column("FN").IntegerValue(), 103);
    EXPECT_EQ(entry.Column("ItemType").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("RecordID").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("AllowUndo").IntegerValue(), 0);
    EXPECT_EQ(entry.Column("UserID").IntegerValue(), id);
    EXPECT_EQ(entry.Column("LogInfo").StringValue(), "Brellwick Version " + VersionText() + " Login Pat O'Neil");
    EXPECT_TRUE(entry.Column("JournalBI").IsNull());

    // A failed login ends that session; the department restriction outlives it.
    {
        ScopedPrompter prompter;
        prompter->Expect("Incorrect password");
        EXPECT_EQ(Globals::Login(1, "Pat", "nope"), 2);
    }
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv || Data::PrintPriv || Data::StaffPriv || Data::BankerPriv || Data::MealPrepPriv);
    EXPECT_EQ(Data::UserDeptID, 4);

    // Log-out: clears the session, asks nothing and tells nothing.
    ASSERT_EQ(Globals::Login(1, "Pat", "pw"), 0);
    const quint64 trips = Data::DB->RoundTrips();
    EXPECT_EQ(Globals::Login(0, "Pat", "pw"), 0);
    EXPECT_EQ(Data::DB->RoundTrips(), trips);
    EXPECT_EQ(Data::CurrentUserID, 0);
    EXPECT_FALSE(Data::AdminPriv);
}

TEST_F(Login, StartScreenChoosesTheFirstWindow)
{
    const std::vector<std::pair<qint64, QString>> cases = {
        {49, "frmMainMed"}, {54, "frmCheckIn"}, {0, "frmMain"}, {7, "frmMain"}};
    for (const auto& [screen, window] : cases) {
        SCOPED_TRACE(screen);
        CloseStartWindows();
        const QString name = QStringLiteral("start%1").arg(screen);
        AddUser({.Username = name, .Password = "pw", .StartScreen = screen});
        ASSERT_EQ(Globals::Login(1, name, "pw"), 0);
        EXPECT_EQ(ShownStartWindow(), window);
    }
    EXPECT_TRUE(Data::MainWindowOpened) << "the medical window counts as a main window";
}

TEST_F(Login, WithoutThePrintRightOutputIsHeldToTheScreen)
{
    AddUser({.Username = "Viewer", .Password = "pw", .PrintPriv = false, .StartScreen = 49});
    AddUser({.Username = "Printer", .Password = "pw"});
    Data::PrintTo = 0;

    ASSERT_EQ(Globals::Login(1, "Printer", "pw"), 0);
    EXPECT_EQ(Data::PrintTo, 0) << "a user with the print right keeps the output kind";
    CloseStartWindows();

    ASSERT_EQ(Globals::Login(1, "Viewer", "pw"), 0);
    EXPECT_EQ(Data::PrintTo, 2);
    // The medical user starts in the medical window, but the main window is made
    // (hidden) to hold the output buttons.
    EXPECT_EQ(ShownStartWindow(), "frmMainMed");
    frmMain* main = frmMain::Instance();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->tbPrinter->isChecked());
    EXPECT_TRUE(main->tbScreen->isChecked());
    EXPECT_FALSE(main->tbText->isChecked());
    EXPECT_FALSE(main->tbCSV->isChecked());
    EXPECT_FALSE(main->tbPrinter->isEnabled());
    EXPECT_FALSE(main->tbText->isEnabled());
    EXPECT_TRUE(main->tbCSV->isEnabled());
    // The PDF button is hidden and disabled by design; the login leaves it so.
    EXPECT_FALSE(main->tbPDF->isEnabled());
}

TEST_F(Login, UpgradeStoresTheCurrentMethodAndJournalsTheOldRowWithoutItsDigest)
{
    const qint64 id = AddUser({.Username = "Legacy", .Method = 1, .Digest = QStringLiteral("OLD-DIGEST"),
                               .Fullname = "Lee Gacy"});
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
    const QString image = entry.Column("JournalBI").StringValue();
    EXPECT_TRUE(image.contains("\"PwdMethod\":1")) << qPrintable(image);
    EXPECT_FALSE(image.contains("Pwd\"")) << qPrintable(image);
    EXPECT_FALSE(image.contains("OLD-DIGEST")) << qPrintable(image);

    EXPECT_FALSE(Globals::UpgradePassword(id + 100, "x")) << "no such user";
}

TEST_F(Login, SecretsReachNeitherTheTraceNorTheJournal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = true;
    const QString password = QStringLiteral("Tr0ub4dor");
    const qint64 id = AddUser({.Username = "Quiet", .Password = password});
    const QString digest = Data::PasswordDigest(3, password, "Quiet");

    ASSERT_EQ(Globals::Login(1, "Quiet", password), 0);
    Remember("Quiet", digest, Data::ComputerName());
    ASSERT_EQ(Globals::Login(2, "Quiet", QString()), 0);
    {
        ScopedPrompter prompter;
        prompter->Expect("Incorrect password");
        Globals::Login(1, "Quiet", password + "x");
    }
    Data::CurrentUserID = id;
    ASSERT_TRUE(Globals::UpgradePassword(id, password));
    WriteLog(11, ItemType::User, "D", id, "Quiet Deleted");
    Globals::CloseDebugLog();
    Data::DebugInfo = Data::DebugSQL = Data::DebugLog = false;
    if (frmDebug* window = frmDebug::OpenInstance()) delete window;

    QFile file(dir.filePath("debug.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(trace.contains("Sql: SELECT * FROM user")) << "tracing was on";
    Data::RowSet journal = Select(QStringLiteral("SELECT GROUP_CONCAT(COALESCE(JournalBI,'')) AS j FROM log"));
    const QString images = journal.Column("j").StringValue();
    EXPECT_TRUE(images.contains("\"Username\":\"Quiet\""));
    for (const QString& secret : {password, digest, Data::AutoLoginPassword, Data::AutoLoginValidation,
                                  Data::PasswordDigest(3, Data::ComputerName(), "Quiet")}) {
        EXPECT_FALSE(trace.contains(secret)) << qPrintable(secret);
        EXPECT_FALSE(images.contains(secret)) << qPrintable(secret);
    }
}

}  // namespace
