// A database the program makes gets its custom rules' own server account,
// limited to reading the camp's data; an account that cannot be made fails
// the creation, one the server account may not make is told, and a failed
// creation leaves an account it did not make.

#include "setup/DatabaseCreation.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "reports/analysis/RuleAccount.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

class CreationRuleAccountTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Clear();
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
    }
    void TearDown() override
    {
        Clear();
        DatabaseTest::TearDown();
    }
    static void Clear()
    {
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        TestDB::AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(Reports::RuleAccountName(Scratch())));
    }
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_ruled"); }

    // The steps of the command-line job --create-database.
    static DatabaseCreation::Steps CommandLineSteps()
    {
        DatabaseCreation::Steps steps;
        steps.Confirm = false;
        steps.OpenAfterwards = false;
        steps.AskAdminPassword = [] { return std::optional<QString>(QStringLiteral("Heron-Pond-2290")); };
        return steps;
    }
    static Data::ConnectionEntry ScratchEntry()
    {
        Data::ConnectionEntry entry = TestDB::Entry();
        entry.DBName = Scratch();
        return entry;
    }
    static bool AccountExists()
    {
        return TestDB::OpenSecondConnection()
                   ->Select(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User=?"),
                            {Reports::RuleAccountName(Scratch())})
                   .Column(0)
                   .IntegerValue() > 0;
    }
};

TEST_F(CreationRuleAccountTest, AFreshDatabaseHasTheRuleAccount)
{
    ScopedPrompter prompter;
    ASSERT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), CommandLineSteps()).Result, DatabaseCreation::Ending::Created);
    ASSERT_TRUE(AccountExists());

    // A session of the account reads the camp's tables and the user table
    // without its digests, and no more.
    auto creator = TestDB::OpenSecondConnection();
    const std::optional<Data::ConnectionSettings> settings = Reports::RuleSessionSettings(*creator, Scratch());
    ASSERT_TRUE(settings);
    Data::Connection rule;
    rule.Settings = *settings;
    rule.Connect();
    EXPECT_NO_THROW(rule.Select(QStringLiteral("SELECT COUNT(*) FROM staff"), {}));
    EXPECT_NO_THROW(rule.Select(QStringLiteral("SELECT Username, AdminPriv FROM user"), {}));
    EXPECT_NO_THROW(rule.Select(QStringLiteral("SELECT ParamValue FROM dbpublic"), {}));
    for (const char* refused : {"SELECT Pwd FROM user", "SELECT * FROM user", "SELECT * FROM db",
                                "SELECT COUNT(*) FROM mysql.user", "DELETE FROM staff",
                                "CREATE TABLE made_here (x INT)"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(rule.Execute(QString::fromLatin1(refused), {}), Data::DatabaseError);
    }
    rule.Close();
}

// An account of that name that was there before (left by an earlier
// database of the name) is no creation's to remove when the creation fails.
TEST_F(CreationRuleAccountTest, AFailedCreationLeavesARuleAccountItDidNotMake)
{
    TestDB::AdminExecute(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'Left-Behind-1'")
                             .arg(Reports::RuleAccountName(Scratch())));
    DatabaseCreation::Steps steps = CommandLineSteps();
    steps.Create = [](const QString& password) {
        BackupRestore::CreateDatabase(password);
        return false;
    };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
    EXPECT_TRUE(AccountExists());
}

// The schema is made but the rule account cannot be: the creation fails and
// says why, and what it made is removed again.
TEST_F(CreationRuleAccountTest, ARuleAccountThatCannotBeMadeFailsTheCreation)
{
    DatabaseCreation::Steps steps = CommandLineSteps();
    steps.Create = [](const QString& password) {
        const bool made = BackupRestore::CreateDatabase(password);
        // The account's password is kept in the parameters, which are gone now.
        Data::SQLExecute(QStringLiteral("DROP TABLE db"));
        return made;
    };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
    const QString explanation = prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
    EXPECT_TRUE(explanation.startsWith(QStringLiteral("The server account custom rules run as could not be made: ")))
        << explanation.toStdString();
    EXPECT_TRUE(explanation.contains(
        QStringLiteral("What was made in database %1 has been removed again: it is empty, as it was.").arg(Scratch())))
        << explanation.toStdString();
    EXPECT_FALSE(AccountExists());
    EXPECT_EQ(TestDB::OpenSecondConnection()
                  ->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?"),
                           {Scratch()})
                  .Column(0)
                  .IntegerValue(),
              0);
}

// A server account that may fill the database but not make accounts: the
// camp is made, and the user is told what the server's administrator must
// run before its custom rules can run.
TEST_F(CreationRuleAccountTest, AServerAccountThatMayNotMakeTheRuleAccountMakesTheCampAndSaysWhatIsMissing)
{
    const QString limited = TestDB::NamePrefix() + QStringLiteral("limited");
    TestDB::AdminExecute(QStringLiteral("CREATE USER '%1'@'%' IDENTIFIED BY 'Limited-Pw-73'").arg(limited));
    TestDB::AdminExecute(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'%'").arg(Scratch(), limited));
    Data::ConnectionEntry entry = ScratchEntry();
    entry.User = limited;
    entry.Password = QStringLiteral("Limited-Pw-73");
    DatabaseCreation::Outcome outcome;
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Custom rules cannot run on database ") + Scratch(), 1, kIconCaution);
        outcome = DatabaseCreation::CreateNew(entry, CommandLineSteps());
        const QString explanation = prompter->Seen().empty() ? QString() : prompter->Seen().back().Explanation;
        EXPECT_TRUE(explanation.contains(QStringLiteral("CREATE USER IF NOT EXISTS")))
            << explanation.toStdString();
    }
    TestDB::AdminExecute(QStringLiteral("DROP USER IF EXISTS '%1'@'%'").arg(limited));
    EXPECT_EQ(outcome.Result, DatabaseCreation::Ending::Created);
    EXPECT_FALSE(AccountExists());
    EXPECT_GT(TestDB::OpenSecondConnection()
                  ->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?"),
                           {Scratch()})
                  .Column(0)
                  .IntegerValue(),
              30);
}

}  // namespace
