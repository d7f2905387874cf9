// Two workstations creating one database name: a second process claims the
// name and is killed outright (SIGKILL) before its schema, or while it fills
// it. While it runs, this one is refused with a message that names the other
// creation and advises no drop; once the server has ended its session the
// name is free again, with nothing of the claim left in the database. What a
// killed creation left half filled is never dropped by the program: it is
// refused as such, with the way to drop it.

#include "setup/DatabaseCreation.h"

#include "data/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/JobLock.h"
#include "data/NewDatabase.h"
#include "data/SQL.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "support/ChildRole.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

const QString kAdminPassword = QStringLiteral("Osprey-Cove-5120");

// How the second workstation's creation stands when it is killed.
const QString kBeforeSchema = QStringLiteral("before-schema");
const QString kFillingSchema = QStringLiteral("filling-schema");

// The second workstation: the command line's creation of database
// arguments[0], held at the moment arguments[1] names. There it writes
// "claimed <its session's id>" on a line of its own and waits for its
// standard input to end (it is killed before that).
int SecondWorkstation(const QStringList& arguments)
{
    Data::ResetGlobals();
    App().Reset();
    BackupRestore::DefineFields();
    Data::ConnectionEntry entry = TestDB::Entry();
    entry.DBName = arguments.value(0);
    const bool filling = arguments.value(1) == kFillingSchema;
    const auto holdHere = [] {
        std::printf("claimed %lld\n", static_cast<long long>(Data::DB->ThreadID()));
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
    };
    DatabaseCreation::Steps steps;
    steps.Confirm = false;
    steps.OpenAfterwards = false;
    steps.AskAdminPassword = [] { return std::optional<QString>(QStringLiteral("Second-Station-1")); };
    steps.Create = [&](const QString& password) {
        if (!filling) {
            holdHere();
            return false;
        }
        // The tables and their starting rows are made; the views are next.
        BackupRestore::SetCreationStepHook([&](BackupRestore::CreationStep step) {
            if (step == BackupRestore::CreationStep::Views) holdHere();
        });
        return BackupRestore::CreateDatabase(password);
    };
    return DatabaseCreation::CreateNew(entry, steps).Result == DatabaseCreation::Ending::Created ? 0 : 1;
}
const bool kSecondWorkstation = ChildRole::Register("second-creation", SecondWorkstation);

class CreationClaimTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clear();
        Data::CurrentUserID = 1;
        Data::AdminPriv = true;
    }
    void TearDown() override
    {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished();
        }
        Clear();
        DatabaseTest::TearDown();
    }
    static void Clear()
    {
        for (const QString& name : {Scratch(), ShortScratch()}) {
            TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
            TestDB::AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Reports::RuleAccountName(name)));
        }
    }
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_claimed"); }
    // A name short enough that its claim's lock name is kept whole (with the
    // program's prefix in it), not made a digest.
    static QString ShortScratch() { return TestDB::NamePrefix() + QStringLiteral("held"); }

    static Data::ConnectionEntry ScratchEntry()
    {
        Data::ConnectionEntry entry = TestDB::Entry();
        entry.Name = QStringLiteral("New camp");
        entry.DBName = Scratch();
        return entry;
    }
    static DatabaseCreation::Steps WindowSteps()
    {
        DatabaseCreation::Steps steps;
        steps.AskAdminPassword = [] { return std::optional<QString>(kAdminPassword); };
        steps.LeavingOldDatabase = [] { return true; };
        return steps;
    }
    static DatabaseCreation::Steps CommandLineSteps()
    {
        DatabaseCreation::Steps steps = WindowSteps();
        steps.Confirm = false;
        steps.OpenAfterwards = false;
        return steps;
    }

    static qint64 Value(const QString& sql, const QVariantList& params = {})
    {
        auto session = TestDB::OpenSecondConnection();
        const Data::RowSet rows = session->Select(sql, params);
        return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
    }
    // The names of the scratch database's tables, views and routines, with
    // the rows of its base tables' starting rows, as one text.
    static std::string ScratchContents()
    {
        auto session = TestDB::OpenSecondConnection();
        return session
            ->Select(QStringLiteral("SELECT CONCAT_WS('|', (SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM "
                                    "information_schema.TABLES WHERE TABLE_SCHEMA = ?), (SELECT "
                                    "GROUP_CONCAT(ROUTINE_NAME ORDER BY ROUTINE_NAME) FROM information_schema.ROUTINES "
                                    "WHERE ROUTINE_SCHEMA = ?), (SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                    "SCHEMA_NAME = ?))"),
                     {Scratch(), Scratch(), Scratch()})
            .Column(0)
            .StringValue()
            .toStdString();
    }

    // Starts the second workstation's creation of the scratch name and waits
    // until it holds there; its session's id.
    qint64 StartSecondWorkstation(const QString& moment)
    {
        child_.start(QCoreApplication::applicationFilePath(),
                     ChildRole::Arguments(QStringLiteral("second-creation"), {Scratch(), moment}));
        EXPECT_TRUE(child_.waitForStarted());
        // Bounded only for a child that never gets there.
        QDeadlineTimer bound(std::chrono::seconds(120));
        while (!child_.canReadLine() && child_.state() == QProcess::Running && !bound.hasExpired())
            child_.waitForReadyRead(1000);
        const QString line = QString::fromLocal8Bit(child_.readLine()).trimmed();
        EXPECT_TRUE(line.startsWith(QLatin1String("claimed "))) << "the second workstation said: " << line.toStdString()
                                                               << child_.readAllStandardError().toStdString();
        return line.mid(8).toLongLong();
    }
    // Kills the second workstation outright and waits, on the server, until
    // the server has ended its session and let its named locks go.
    void KillSecondWorkstation(qint64 session)
    {
        child_.kill();
        EXPECT_TRUE(child_.waitForFinished());
        auto admin = TestDB::OpenSecondConnection();
        const QString claim = Data::JobLockNameFor(Scratch(), Data::kDatabaseCreationJob);
        // The server itself waits until the killed session has let the claim
        // go, which it does as it ends the session (bounded only for a
        // session that stays); this connection gives it back at once.
        EXPECT_EQ(admin->Select(QStringLiteral("SELECT GET_LOCK(?, 60)"), {claim}).Column(0).IntegerValue(), 1)
            << "the server kept the killed workstation's session " << session;
        admin->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {claim});
    }

    // A refusal while the second workstation's creation runs: it names that
    // creation, advises no drop, and changes nothing.
    void ExpectRefusedWhileItRuns(const DatabaseCreation::Steps& steps)
    {
        const std::string before = ScratchContents();
        Data::Connection* const open = Data::DB.get();
        const std::array<QString, 26> list = App().DatabaseConnection;
        ScopedPrompter prompter;
        if (steps.Confirm) prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Another workstation is creating database %1 on server %2 now; nothing was "
                                        "changed.")
                             .arg(Scratch(), TestDB::Entry().Host),
                         1, kIconStop);
        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::BeingCreated);
        const QString told = prompter->Seen().empty()
                                 ? QString()
                                 : prompter->Seen().back().Message + QLatin1Char(' ') + prompter->Seen().back().Explanation;
        EXPECT_FALSE(told.contains(QStringLiteral("drop"), Qt::CaseInsensitive)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("wait"))) << told.toStdString();
        EXPECT_EQ(ScratchContents(), before);
        EXPECT_EQ(Data::DB.get(), open);
        EXPECT_EQ(App().DatabaseConnection, list);
    }

    QProcess child_;
};

// Killed between its claim and its schema: once its session has ended, the
// same name is created here, and the camp holds exactly the schema.
TEST_F(CreationClaimTest, ASecondProcessKilledBetweenItsClaimAndItsSchemaFreesTheName)
{
    struct Case {
        const char* What;
        bool Window;  // the new-database window, else the command line
    };
    const Case cases[] = {{"the command line", false}, {"the window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clear();
        const DatabaseCreation::Steps steps = c.Window ? WindowSteps() : CommandLineSteps();
        const qint64 other = StartSecondWorkstation(kBeforeSchema);
        // The other made the database, and nothing in it.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                        {Scratch()}),
                  1);
        ExpectRefusedWhileItRuns(steps);

        KillSecondWorkstation(other);
        {
            ScopedPrompter prompter;
            if (c.Window) {
                prompter->Expect(QStringLiteral("Are you sure?"), 1);
                prompter->ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);
            }
            ASSERT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Created);
        }
        // Exactly the schema's objects (the rule account's view beside them): no claim of any kind.
        const BackupRestore::SchemaObjects schema = BackupRestore::CreatedObjects();
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"),
                        {Scratch()}),
                  schema.Tables.size() + schema.Views.size() + 1);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND "
                                       "TABLE_NAME NOT IN (SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                       "TABLE_SCHEMA = ?)"),
                        {Scratch(), TestDB::DatabaseName()}),
                  0);
        // The claim went back before its connection closed: free at once.
        EXPECT_EQ(Value(QStringLiteral("SELECT IS_FREE_LOCK(?)"),
                        {Data::JobLockNameFor(Scratch(), Data::kDatabaseCreationJob)}),
                  1);
        if (c.Window) {
            EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
        }
    }
}

// Killed while it fills the schema: the tables it made stay (the program
// never drops them by itself), and the refusal says whose they are and how
// to drop them; dropped as it says, the name is created.
TEST_F(CreationClaimTest, WhatACreationKilledWhileFillingLeftIsRefusedWithHowToDropIt)
{
    const qint64 other = StartSecondWorkstation(kFillingSchema);
    ExpectRefusedWhileItRuns(CommandLineSteps());
    KillSecondWorkstation(other);

    const std::string left = ScratchContents();
    EXPECT_GT(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"), {Scratch()}),
              30);
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "the window" : "the command line");
        ScopedPrompter prompter;
        if (window) prompter->Expect(QStringLiteral("Are you sure?"), 1);
        prompter->Expect(QStringLiteral("Database %1 on server %2 holds the tables of a creation that did not finish; "
                                        "nothing was changed.")
                             .arg(Scratch(), TestDB::Entry().Host),
                         1, kIconStop);
        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), window ? WindowSteps() : CommandLineSteps()).Result,
                  DatabaseCreation::Ending::Holds);
        const QString explanation = prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
        EXPECT_TRUE(explanation.contains(QStringLiteral("DROP DATABASE `%1`;").arg(Scratch()))) << explanation.toStdString();
        EXPECT_EQ(ScratchContents(), left);
    }

    TestDB::AdminExecute(QStringLiteral("DROP DATABASE `%1`").arg(Scratch()));
    ScopedPrompter prompter;
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), CommandLineSteps()).Result, DatabaseCreation::Ending::Created);
}

// No message waits with the claim held: a statement of the schema that fails
// while the claim is held gives the claim up for its message, and the
// creation, failing, sends nothing more to the database (another creation
// may have the name by then); what it made is removed under the claim taken
// anew.
TEST_F(CreationClaimTest, AMessageWhileTheSchemaIsMadeGivesTheClaimUpAndEndsTheCreation)
{
    const QString claim = Data::JobLockNameFor(Scratch(), Data::kDatabaseCreationJob);
    qint64 freeWhileShown = -1;
    DatabaseCreation::Steps steps = CommandLineSteps();
    steps.Create = [](const QString& password) {
        Data::SQLExecute(QStringLiteral("CREATE TABLE staff (StaffID INT, StaffID INT)"));
        // Would make the whole schema, were the claim still held.
        return BackupRestore::CreateDatabase(password);
    };
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop).WhileShown([&](const MessageRequest&) {
        freeWhileShown = Value(QStringLiteral("SELECT IS_FREE_LOCK(?)"), {claim});
    });
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
    EXPECT_EQ(freeWhileShown, 1);
    EXPECT_FALSE(Data::CreationClaimGivenUp());
    EXPECT_TRUE(prompter->Seen().back().Explanation.startsWith(
        QStringLiteral("Database %1 has been removed again: nothing of it is left.").arg(Scratch())))
        << prompter->Seen().back().Explanation.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {Scratch()}),
              0);
}

// Another session holds the name's claim for a moment as a failed creation
// comes to remove what it made (it took the claim while the creation's was
// given up for the failure's message): the removal waits for the claim, and
// once the other lets it go the database the creation made goes. The other
// session lets it go only when it sees the removal's GET_LOCK waiting on the
// server; a removal that does not wait returns first, and its watcher stops.
TEST_F(CreationClaimTest, AFailedCreationsRemovalWaitsForAClaimHeldAMomentAndRemovesTheDatabase)
{
    const QString name = ShortScratch();
    const QString claim = Data::JobLockNameFor(name, Data::kDatabaseCreationJob);
    ASSERT_TRUE(claim.contains(TestDB::NamePrefix())) << claim.toStdString();
    Data::ConnectionEntry entry = ScratchEntry();
    entry.DBName = name;
    DatabaseCreation::Steps steps = CommandLineSteps();
    steps.Create = [](const QString&) {
        Data::SQLExecute(QStringLiteral("CREATE TABLE staff (StaffID INT, StaffID INT)"));
        return false;
    };

    // The other session: it takes the claim while the failure's message is
    // shown, then, on a thread of its own, watches the server's sessions
    // until the removal's claim waits, and lets the claim go. It is used by
    // that thread alone from then on.
    const std::unique_ptr<Data::Connection> other = TestDB::OpenSecondConnection();
    std::atomic<bool> removalReturned{false};
    qint64 taken = -1;
    bool sawTheRemovalWait = false;
    QString watchFailure;
    std::thread watcher;
    const auto watch = [&] {
        try {
            // The removal's connection names no database; its statement
            // waits for a named lock.
            const QString waiting = QStringLiteral(
                "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND DB IS NULL "
                "AND STATE = 'User lock' AND INFO LIKE 'SELECT GET_LOCK(%'");
            while (!removalReturned.load() && !sawTheRemovalWait)
                sawTheRemovalWait = other->Select(waiting, {}).Column(0).IntegerValue() > 0;
        } catch (const Data::DatabaseError& error) {
            watchFailure = error.Message();
        }
        // Let go before its connection closes, whatever the watch found.
        try {
            other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {claim});
        } catch (const Data::DatabaseError& error) {
            watchFailure += error.Message();
        }
    };

    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop).WhileShown([&](const MessageRequest&) {
        taken = other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {claim}).Column(0).IntegerValue();
        watcher = std::thread(watch);
    });
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    const DatabaseCreation::Ending ending = DatabaseCreation::CreateNew(entry, steps).Result;
    removalReturned = true;
    if (watcher.joinable()) watcher.join();
    other->Close();

    EXPECT_EQ(ending, DatabaseCreation::Ending::Failed);
    EXPECT_EQ(taken, 1) << "the other session took the claim the failure's message gave up";
    EXPECT_TRUE(sawTheRemovalWait) << "the removal did not wait for the claim";
    EXPECT_TRUE(watchFailure.isEmpty()) << watchFailure.toStdString();
    const QString told = prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Database %1 has been removed again: nothing of it is left.").arg(name)))
        << told.toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {name}),
              0);
    EXPECT_EQ(Value(QStringLiteral("SELECT IS_FREE_LOCK(?)"), {claim}), 1);
}

// A camp of the program, or anyone's data, that holds only names the
// creation makes is no unfinished creation unless it is what a creation
// makes up to some moment (its tables in their order, then the views, then
// the routines) with no rows of its own: otherwise it gets the plain refusal.
TEST_F(CreationClaimTest, ACampIsNeverTakenForAnUnfinishedCreation)
{
    struct Case {
        const char* What;
        std::function<void()> Make;  // on the scratch database, open as Data::DB
    };
    const Case cases[] = {
        {"a finished camp", [] { BackupRestore::CreateDatabase(kAdminPassword); }},
        {"a camp's tables alone, with a person in them",
         [] {
             BackupRestore::CreateDatabase(kAdminPassword);
             const BackupRestore::SchemaObjects schema = BackupRestore::CreatedObjects();
             for (const QString& view : schema.Views) Data::SQLExecute(QStringLiteral("DROP VIEW `%1`").arg(view));
             for (const QString& function : schema.Functions)
                 Data::SQLExecute(QStringLiteral("DROP FUNCTION `%1`").arg(function));
             for (const QString& procedure : schema.Procedures)
                 Data::SQLExecute(QStringLiteral("DROP PROCEDURE `%1`").arg(procedure));
             EXPECT_GT(Data::NewRecord(ItemType::Staff, QString(), 0), 0);
         }},
        {"a camp lacking a view", [] {
             BackupRestore::CreateDatabase(kAdminPassword);
             Data::SQLExecute(QStringLiteral("DROP VIEW `%1`").arg(BackupRestore::ViewNames().front()));
         }},
        {"a stored function of the schema's names alone",
         [] { Data::SQLExecute(QStringLiteral("CREATE FUNCTION DayOrder() RETURNS INT DETERMINISTIC RETURN 7")); }},
        {"one table of the schema's names beside one of another", [] {
             Data::SQLExecute(QStringLiteral("CREATE TABLE staff (StaffID INT PRIMARY KEY)"));
             Data::SQLExecute(QStringLiteral("CREATE TABLE campers_2019 (ID INT PRIMARY KEY)"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clear();
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        {
            auto fresh = TestDB::OpenSecondConnection();
            fresh->UseDatabase(Scratch());
            std::unique_ptr<Data::Connection> open = std::exchange(Data::DB, std::move(fresh));
            ScopedPrompter quiet;
            c.Make();
            Data::DB->Close();
            Data::DB = std::move(open);
        }
        const std::string before = ScratchContents();
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database %1 already holds ").arg(Scratch()), 1, kIconStop);
        EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), CommandLineSteps()).Result,
                  DatabaseCreation::Ending::Holds);
        EXPECT_EQ(ScratchContents(), before);
    }
}

}  // namespace
