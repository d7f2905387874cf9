// "Create New" on the test server: an empty database gets the program's tables
// and the new administrator logs in; everything that stops it (a question
// answered no, a database that holds something, a server that refuses, a
// creation that fails half-way) leaves the open database, the session and the
// connection list as they were, and a failed creation leaves nothing behind.

#include "setup/DatabaseCreation.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/JobLock.h"
#include "data/NewDatabase.h"
#include "data/SQL.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "session/Options.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <QFile>
#include <QThread>
#include <QTemporaryDir>

namespace {

const QString kTypedAdminPassword = QStringLiteral("Kestrel-Lake-4471");

// What a creation must leave as it was when it stops.
struct Before {
    Data::Connection* DB = Data::DB.get();
    bool Connected = Data::DBConnected;
    qint64 User = Data::CurrentUserID;
    bool Admin = Data::AdminPriv;
    std::array<QString, 26> List = App().DatabaseConnection;
    qint64 Index = App().DatabaseConnectionIndex;
};

class DatabaseCreationTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        // Someone is logged in to the open database.
        Data::CurrentUserID = 1;
        Data::AdminPriv = true;
    }
    void TearDown() override
    {
        Data::DBSSLCAFile.clear();
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        TestDB::AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Reports::RuleAccountName(Scratch())));
        DatabaseTest::TearDown();
    }
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_made"); }

    static Data::ConnectionEntry ScratchEntry()
    {
        Data::ConnectionEntry entry = TestDB::Entry();
        entry.Name = QStringLiteral("New camp");
        entry.DBName = Scratch();
        return entry;
    }

    DatabaseCreation::Steps Steps()
    {
        DatabaseCreation::Steps steps;
        steps.AskAdminPassword = [] { return std::optional<QString>(kTypedAdminPassword); };
        steps.LeavingOldDatabase = [this] {
            ++leavings_;
            return true;
        };
        return steps;
    }

    static qint64 Value(const QString& sql, const QVariantList& params = {})
    {
        auto session = TestDB::OpenSecondConnection();
        const Data::RowSet rows = session->Select(sql, params);
        return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
    }
    // Tables, views and routines of the scratch database.
    static qint64 ScratchObjects()
    {
        return Value(QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?) + "
                                    "(SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?)"),
                     {Scratch(), Scratch()});
    }
    static int Entries()
    {
        int count = 0;
        for (const QString& slot : App().DatabaseConnection) count += slot.isEmpty() ? 0 : 1;
        return count;
    }

    static void ExpectUnchanged(const Before& before)
    {
        EXPECT_EQ(Data::DB.get(), before.DB);
        EXPECT_EQ(Data::DBConnected, before.Connected);
        EXPECT_EQ(Data::CurrentUserID, before.User);
        EXPECT_EQ(Data::AdminPriv, before.Admin);
        EXPECT_EQ(App().DatabaseConnection, before.List);
        EXPECT_EQ(App().DatabaseConnectionIndex, before.Index);
        // The open database still answers, on its own tables.
        ASSERT_TRUE(Data::DB && Data::DB->IsOpen());
        EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(),
                  TestDB::DatabaseName());
    }

    int leavings_ = 0;
};

TEST_F(DatabaseCreationTest, AnEmptyDatabaseIsMadeOpenedAndTheAdministratorLoggedIn)
{
    const Before before;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Are you sure?"), 1, kIconQuestion);
    prompter->ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);

    const DatabaseCreation::Outcome outcome = DatabaseCreation::CreateNew(ScratchEntry(), Steps());

    ASSERT_EQ(outcome.Result, DatabaseCreation::Ending::Created);
    EXPECT_EQ(leavings_, 1);
    // The entry went to the lowest free slot and is the current one.
    EXPECT_EQ(outcome.Slot, 2);
    EXPECT_EQ(App().DatabaseConnectionIndex, 2);
    EXPECT_EQ(App().DatabaseConnection[2], ScratchEntry().Encode());
    EXPECT_EQ(App().DatabaseConnection[1], before.List[1]);
    // The program works on the new database, connected and with its parameters read.
    EXPECT_NE(Data::DB.get(), before.DB);
    EXPECT_TRUE(Data::DBConnected);
    EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
    EXPECT_EQ(Data::DB->Settings.ConnectTimeoutSeconds, DatabaseCreation::kConnectTimeoutSeconds);
    EXPECT_TRUE(Data::OpenDate.isValid());
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"), {Scratch()}),
              30);
    // Logged in as the new administrator, whose identity and rights agree.
    const qint64 admin =
        Value(QStringLiteral("SELECT UserID FROM `%1`.`user` WHERE Username = 'Admin' AND AdminPriv = 1").arg(Scratch()));
    EXPECT_GT(admin, 0);
    EXPECT_EQ(Data::CurrentUserID, admin);
    EXPECT_TRUE(Data::AdminPriv);
    // The password typed is the one that logs in.
    Globals::Login(Globals::kLogOut, QString(), QString());
    prompter->Expect(QStringLiteral("Incorrect password"), 1);
    Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), QStringLiteral("not it"));
    EXPECT_EQ(Data::CurrentUserID, 0);
    Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), kTypedAdminPassword);
    EXPECT_EQ(Data::CurrentUserID, admin);
}

TEST_F(DatabaseCreationTest, ADatabaseThatHoldsAnythingIsRefusedWithWhatItHolds)
{
    struct Case {
        const char* What;
        std::vector<const char*> Statements;  // %1 is the database
        const char* Holds;
    };
    const Case cases[] = {
        {"a table with rows",
         {"CREATE TABLE `%1`.staff (StaffID INT PRIMARY KEY, Lastname VARCHAR(20))",
          "INSERT INTO `%1`.staff VALUES (1, 'Ames'), (2, 'Brook')"},
         "1 table"},
        {"a view and a routine",
         {"CREATE VIEW `%1`.answer AS SELECT 42 AS Answer",
          "CREATE FUNCTION `%1`.DayOrder() RETURNS INT DETERMINISTIC RETURN 7"},
         "1 view and 1 stored routine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        for (const char* statement : c.Statements) TestDB::AdminExecute(QString::fromLatin1(statement).arg(Scratch()));
        const qint64 objects = ScratchObjects();
        const Before before;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Database %1 already holds %2 on server %3; nothing was changed.")
                             .arg(Scratch(), QLatin1String(c.Holds), TestDB::Entry().Host),
                         1, kIconStop);

        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), Steps()).Result, DatabaseCreation::Ending::Holds);
        ExpectUnchanged(before);
        EXPECT_EQ(ScratchObjects(), objects);
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM `%1`.answer").arg(Scratch())), 1);
    EXPECT_EQ(leavings_, 0);
}

TEST_F(DatabaseCreationTest, TheQuestionsComeFirstAndChangeNothing)
{
    struct Case {
        const char* What;
        QString EmptyField;          // "Password" empties the server password
        int Confirm;                 // the answer to "Are you sure?", 0 when it is not asked
        bool Full;                   // every slot taken
        bool Cancelled;              // the password question is cancelled
        QString Message;             // told after the questions, empty for none
        DatabaseCreation::Ending Ending;
    };
    using E = DatabaseCreation::Ending;
    const Case cases[] = {
        {"a field empty", QStringLiteral("Password"), 0, false, false, QStringLiteral("Required data is missing."),
         E::MissingFields},
        {"not confirmed", {}, 3, false, false, {}, E::NotConfirmed},
        {"no free slot", {}, 1, true, false, QStringLiteral("Exceeded maximum of 25 connections"), E::NoFreeSlot},
        {"password cancelled", {}, 1, false, true, {}, E::NoPassword},
    };
    const std::array<QString, 26> list = App().DatabaseConnection;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        App().DatabaseConnection = list;
        if (c.Full) {
            for (size_t slot = 2; slot <= 25; ++slot) App().DatabaseConnection[slot] = TestDB::Entry().Encode();
        }
        Data::ConnectionEntry entry = ScratchEntry();
        if (c.EmptyField == QLatin1String("Password")) entry.Password.clear();
        DatabaseCreation::Steps steps = Steps();
        int asked = 0;
        steps.AskAdminPassword = [&] {
            ++asked;
            return c.Cancelled ? std::nullopt : std::optional<QString>(kTypedAdminPassword);
        };
        const Before before;
        ScopedPrompter prompter;
        if (c.Confirm) prompter->Expect(QStringLiteral("Are you sure?"), c.Confirm, kIconQuestion);
        if (!c.Message.isEmpty()) prompter->Expect(c.Message, 1, kIconStop);

        EXPECT_EQ(DatabaseCreation::CreateNew(entry, steps).Result, c.Ending);
        ExpectUnchanged(before);
        EXPECT_EQ(asked, c.Cancelled ? 1 : 0);
        EXPECT_EQ(ScratchObjects(), 0);
    }
}

TEST_F(DatabaseCreationTest, AServerThatRefusesKeepsTheOpenDatabaseAndSession)
{
    struct Case {
        const char* What;
        bool WrongPassword;
        bool Authority;  // a certificate authority configured: the server must show a certificate
    };
    const Case cases[] = {{"wrong password", true, false}, {"no TLS with an authority configured", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Data::ConnectionEntry entry = ScratchEntry();
        if (c.WrongPassword) entry.Password += QStringLiteral("-wrong");
        if (c.Authority) Data::DBSSLCAFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
        const Before before;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Unable to connect to database %1 on %2 port %3")
                             .arg(Scratch(), entry.Host, entry.Port),
                         1, kIconCaution);

        EXPECT_EQ(DatabaseCreation::CreateNew(entry, Steps()).Result, DatabaseCreation::Ending::Unreachable);
        ExpectUnchanged(before);
        EXPECT_FALSE(prompter->Seen().back().Explanation.isEmpty());
        EXPECT_EQ(ScratchObjects(), 0);
        Data::DBSSLCAFile.clear();
    }
}

TEST_F(DatabaseCreationTest, AFailedCreationLeavesNothingAndARetryStartsClean)
{
    struct Case {
        const char* What;
        std::function<bool(const QString&)> Create;
    };
    const Case cases[] = {
        // Everything made, views and routines too, and then a failure.
        {"failing at the end", [](const QString& password) {
             BackupRestore::CreateDatabase(password);
             return false;
         }},
        // A few tables made on the connection that stands in, then a failure.
        {"failing half-way",
         [](const QString&) {
             EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
             Data::SQLExecute(QStringLiteral("CREATE TABLE staff (StaffID INT PRIMARY KEY)"));
             Data::SQLExecute(QStringLiteral("CREATE TABLE bunk (BunkID INT PRIMARY KEY)"));
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const Before before;
        DatabaseCreation::Steps steps = Steps();
        steps.Create = c.Create;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);

        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
        EXPECT_TRUE(prompter->Seen().back().Explanation.contains(QStringLiteral("removed again")));
        ExpectUnchanged(before);
        EXPECT_EQ(ScratchObjects(), 0);
        EXPECT_EQ(leavings_, 0);
        // The open database's own tables are still read right.
        EXPECT_EQ(Data::GetDBParam(QStringLiteral("MagicNumber"), QString()), QLatin1String(Data::kMagicNumber));
    }

    // A retry starts on the empty database and takes one slot only.
    const int entries = Entries();
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Are you sure?"), 1);
    prompter->ExpectPrefix(QStringLiteral("Database initialization complete."));
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), Steps()).Result, DatabaseCreation::Ending::Created);
    EXPECT_EQ(Entries(), entries + 1);
}

// ---------------------------------------------------------------- a lost connection

// Every table of the open database with its checksum, and its views, routines
// and triggers by name: a change of any row or object changes the text.
std::string OpenDatabaseState()
{
    auto session = TestDB::OpenSecondConnection();
    const QString database = TestDB::DatabaseName();
    QStringList tables;
    for (Data::RowSet rows = session->Select(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                                            "TABLE_SCHEMA = ? AND TABLE_TYPE = 'BASE TABLE'"),
                                             {database});
         !rows.AfterLastRow(); rows.MoveNext())
        tables << Data::BackQuoted(database) + QLatin1Char('.') + Data::BackQuoted(rows.Column(0).StringValue());
    QString state;
    for (Data::RowSet sums = session->Select(QStringLiteral("CHECKSUM TABLE ") + tables.join(QLatin1Char(',')), {});
         !sums.AfterLastRow(); sums.MoveNext())
        state += sums.Column(0).StringValue() + QLatin1Char('=') + sums.Column(1).StringValue() + QLatin1Char('\n');
    state += session
                 ->Select(QStringLiteral(
                              "SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM "
                              "information_schema.VIEWS WHERE TABLE_SCHEMA = ?), (SELECT GROUP_CONCAT(ROUTINE_NAME ORDER "
                              "BY ROUTINE_NAME) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?), (SELECT "
                              "GROUP_CONCAT(TRIGGER_NAME ORDER BY TRIGGER_NAME) FROM information_schema.TRIGGERS WHERE "
                              "TRIGGER_SCHEMA = ?))"),
                          {database, database, database})
                 .Column(0)
                 .StringValue();
    return state.toStdString();
}

// Ends a session from another one, as a server restart or a network fault
// would, and waits until the server has let it go.
void KillSession(qint64 id)
{
    auto other = TestDB::OpenSecondConnection();
    other->Execute(QStringLiteral("KILL CONNECTION ?"), {Data::Id(id)});
    for (int tries = 0; tries < 500; ++tries) {
        if (other->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = ?"),
                          {Data::Id(id)})
                .Column(0)
                .IntegerValue() == 0)
            return;
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the killed session stayed";
}

class LostCreationTest : public DatabaseCreationTest {
protected:
    void TearDown() override
    {
        BackupRestore::SetCreationStepHook(nullptr);
        DatabaseCreationTest::TearDown();
    }
};

// The creation's connection is killed as a step begins, in the new-database
// window (a database open, its entry chosen) and on the command line (none):
// the statement that meets the loss fails the creation at once, nothing
// reconnects (to the chosen entry's database, the open one, least of all),
// the database the creation made is dropped again, and the open database
// keeps every table, row and object as it was.
TEST_F(LostCreationTest, AConnectionKilledAtAnyStepFailsTheCreationAndLeavesTheOpenDatabaseAsItWas)
{
    using Step = BackupRestore::CreationStep;
    struct Case {
        const char* What;
        Step KilledAt;
        bool CommandLine;
    };
    const Case cases[] = {
        {"tables", Step::Tables, false},
        {"starting rows", Step::StartingRows, false},
        {"views", Step::Views, false},
        {"routines", Step::Routines, false},
        {"tables, command line", Step::Tables, true},
        {"views, command line", Step::Views, true},
    };
    const std::string state = OpenDatabaseState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The new name is no database yet: the creation makes it.
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        int kills = 0;
        BackupRestore::SetCreationStepHook([&](Step step) {
            if (step != c.KilledAt) return;
            ++kills;
            ASSERT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
            KillSession(Data::DB->ThreadID());
        });
        DatabaseCreation::Steps steps = Steps();
        std::unique_ptr<Data::Connection> open;
        if (c.CommandLine) {
            steps.Confirm = false;
            steps.OpenAfterwards = false;
            open = std::exchange(Data::DB, nullptr);
            Data::DBConnected = false;
            App().DatabaseConnectionIndex = 0;
        }
        const Before before;
        DatabaseCreation::Outcome outcome;
        {
            ScopedPrompter prompter;
            if (!c.CommandLine) prompter->Expect(QStringLiteral("Are you sure?"), 1);
            // The loss is told once, by the statement that met it.
            prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
            prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);

            outcome = DatabaseCreation::CreateNew(ScratchEntry(), steps);

            const QString left = prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
            EXPECT_TRUE(left.contains(QStringLiteral("Database %1 has been removed again: nothing of it is left.")
                                          .arg(Scratch())))
                << left.toStdString();
            EXPECT_EQ(left.contains(QStringLiteral("The database that was open has not been changed")), !c.CommandLine)
                << left.toStdString();
        }
        EXPECT_EQ(kills, 1);
        EXPECT_EQ(outcome.Result, DatabaseCreation::Ending::Failed);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                        {Scratch()}),
                  0);
        EXPECT_EQ(OpenDatabaseState(), state);
        EXPECT_EQ(Data::DB.get(), before.DB);
        EXPECT_EQ(Data::DBConnected, before.Connected);
        EXPECT_EQ(App().DatabaseConnection, before.List);
        EXPECT_EQ(App().DatabaseConnectionIndex, before.Index);
        if (c.CommandLine) {
            Data::DB = std::move(open);
            Data::DBConnected = true;
            App().DatabaseConnectionIndex = 1;
        }
        ExpectUnchanged(Before());
        EXPECT_TRUE(Data::DB->ReconnectWhenLost()) << "the open connection still mends a lost session";
    }
    EXPECT_EQ(leavings_, 0);
}

// An empty database that was there before the creation stays, empty, after
// a lost connection; only what the creation put in it is removed.
TEST_F(LostCreationTest, AnEmptyDatabaseThatWasThereStaysEmpty)
{
    const std::string state = OpenDatabaseState();
    BackupRestore::SetCreationStepHook([](BackupRestore::CreationStep step) {
        if (step == BackupRestore::CreationStep::Views) KillSession(Data::DB->ThreadID());
    });
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Are you sure?"), 1);
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), Steps()).Result, DatabaseCreation::Ending::Failed);
    EXPECT_TRUE(prompter->Seen().back().Explanation.contains(
        QStringLiteral("What was made in database %1 has been removed again: it is empty, as it was.").arg(Scratch())));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                    {Scratch()}),
              1);
    EXPECT_EQ(ScratchObjects(), 0);
    EXPECT_EQ(OpenDatabaseState(), state);
}

// ---------------------------------------------------------------- two workstations

class CreationMeanwhileTest : public DatabaseCreationTest {
protected:
    void TearDown() override
    {
        Data::SetBeforeNewDatabaseMadeHook(nullptr);
        DatabaseCreationTest::TearDown();
    }
    // The names of the scratch database's tables, views and routines.
    static QStringList ScratchNames()
    {
        auto session = TestDB::OpenSecondConnection();
        QStringList names;
        for (Data::RowSet rows = session->Select(
                 QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? UNION ALL "
                                "SELECT ROUTINE_NAME FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?"),
                 {Scratch(), Scratch()});
             !rows.AfterLastRow(); rows.MoveNext())
            names << rows.Column(0).StringValue();
        names.sort();
        return names;
    }
};

// Another workstation acts after this one has counted what the name holds
// and before it makes anything there: it makes the database, or puts a table
// of its own into it. Each time this creation is refused, fills nothing and
// leaves what the other made.
TEST_F(CreationMeanwhileTest, ADatabaseMadeOrTakenByAnotherWorkstationMeanwhileIsRefusedAndLeftAsItIs)
{
    struct Case {
        const char* What;
        bool Exists;                       // the database is there, empty, when this creation checks it
        std::function<void()> Meanwhile;   // what the other workstation does
    };
    const Case cases[] = {
        {"made by the other", false,
         [] { TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch())); }},
        {"a table of the other's put into it", true,
         [] { TestDB::AdminExecute(QStringLiteral("CREATE TABLE `%1`.theirs (x INT)").arg(Scratch())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        if (c.Exists) TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        QStringList left;
        int acted = 0;
        Data::SetBeforeNewDatabaseMadeHook([&] {
            if (acted++) return;  // the other's own creation counts as well
            c.Meanwhile();
            left = ScratchNames();
        });
        const Before before;
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Database %1 on server %2 was made or filled by someone else at the same "
                                        "moment; nothing was changed.")
                             .arg(Scratch(), TestDB::Entry().Host),
                         1, kIconStop);

        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), Steps()).Result, DatabaseCreation::Ending::TakenMeanwhile);
        Data::SetBeforeNewDatabaseMadeHook(nullptr);
        EXPECT_GE(acted, 1);
        ExpectUnchanged(before);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                        {Scratch()}),
                  1);
        EXPECT_EQ(ScratchNames(), left);
    }
    EXPECT_EQ(leavings_, 0);
}

// Another workstation's creation of the name begins after this one has
// counted what the name holds and before it makes anything there: the other
// is refused before it counts or makes anything, and this one fills the
// database alone.
TEST_F(CreationMeanwhileTest, AnotherCreationOfTheNameMeanwhileIsRefusedAndThisOneFillsIt)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "an empty database that was there" : "a database the creation makes");
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        if (exists) TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        int acted = 0;
        Data::SetBeforeNewDatabaseMadeHook([&] {
            ++acted;
            Data::Connection other;
            const TestDB::ServerSettings server = TestDB::ServerFromEnvironment();
            other.Settings.Host = server.Host;
            other.Settings.Port = server.Port.toLongLong();
            other.Settings.User = server.User;
            other.Settings.Password = server.Password;
            Data::CreationClaim claim;
            const Data::NewDatabaseOutcome refused = Data::OpenNewDatabase(other, Scratch(), claim);
            EXPECT_EQ(refused.Result, Data::NewDatabaseResult::BeingCreated);
            EXPECT_FALSE(refused.MadeDatabase);
        });
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);
        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), Steps()).Result, DatabaseCreation::Ending::Created);
        Data::SetBeforeNewDatabaseMadeHook(nullptr);
        EXPECT_EQ(acted, 1);
        EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
        EXPECT_GT(ScratchObjects(), 30);
    }
}

// Someone else puts a table into the database while this creation fills it,
// and the creation then fails: what it made goes, the other's table stays,
// and the message says so.
TEST_F(CreationMeanwhileTest, AFailedCreationRemovesOnlyWhatItMadeAndSaysWhatItLeft)
{
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "an empty database that was there" : "a database the creation made");
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        if (exists) TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        DatabaseCreation::Steps steps = Steps();
        steps.Create = [](const QString& password) {
            BackupRestore::CreateDatabase(password);
            TestDB::AdminExecute(QStringLiteral("CREATE TABLE `%1`.theirs (x INT)").arg(Scratch()));
            TestDB::AdminExecute(QStringLiteral("INSERT INTO `%1`.theirs VALUES (7)").arg(Scratch()));
            return false;
        };
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);

        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
        EXPECT_TRUE(prompter->Seen().back().Explanation.startsWith(
            QStringLiteral("What this creation made in database %1 has been removed again; what else it holds "
                           "(1 table) was not made by it and is left as it is.")
                .arg(Scratch())))
            << prompter->Seen().back().Explanation.toStdString();
        EXPECT_EQ(ScratchNames(), QStringList{QStringLiteral("theirs")});
        EXPECT_EQ(Value(QStringLiteral("SELECT x FROM `%1`.theirs").arg(Scratch())), 7);
    }
}

TEST_F(DatabaseCreationTest, NoPasswordReachesTheTraceTheLogTheMessagesOrTheOptions)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString logPath = folder.filePath(QStringLiteral("debug.log"));
    ASSERT_TRUE(Globals::OpenDebugLog(logPath));
    Data::DebugInfo = true;
    Data::DebugLog = true;
    Data::DebugSQL = true;
    TraceCapture trace;

    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Are you sure?"), 1);
    prompter->ExpectPrefix(QStringLiteral("Database initialization complete."));
    const DatabaseCreation::Outcome outcome = DatabaseCreation::CreateNew(ScratchEntry(), Steps());
    Globals::CloseDebugLog();
    Data::DebugLog = false;
    ASSERT_EQ(outcome.Result, DatabaseCreation::Ending::Created);

    QFile log(logPath);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("Initializing database ") + Scratch()));
    QString messages;
    for (const MessageRequest& request : prompter->Seen()) messages += request.Message + request.Explanation;
    const QString options = QString::fromUtf8(Globals::OptionsText(false));

    QStringList secrets{kTypedAdminPassword, QString::fromLatin1(kTypedAdminPassword.toUtf8().toBase64())};
    if (!TestDB::Entry().Password.isEmpty()) secrets << TestDB::Entry().Password;
    for (const QString& secret : secrets) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(trace.Text().contains(secret));
        EXPECT_FALSE(logged.contains(secret));
        EXPECT_FALSE(messages.contains(secret));
        EXPECT_FALSE(options.contains(secret));
    }
}

}  // namespace
