// A database the program makes gets its custom rules' own server account,
// limited to reading the camp's data; a creation that fails takes the account
// it made away again.

#include "setup/DatabaseCreation.h"

#include "data/Connection.h"
#include "data/Data.h"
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

TEST_F(CreationRuleAccountTest, AFailedCreationTakesTheRuleAccountItMadeAway)
{
    DatabaseCreation::Steps steps = CommandLineSteps();
    // Everything made, the rule account too, and then a failure.
    steps.Create = [](const QString& password) {
        BackupRestore::CreateDatabase(password);
        EXPECT_EQ(Reports::CreateRuleAccount(*Data::DB, Scratch()).Status, Reports::RuleAccountStatus::Ready);
        EXPECT_TRUE(AccountExists());
        return false;
    };
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database initialization failed."), 1, kIconStop);
    EXPECT_EQ(DatabaseCreation::CreateNew(ScratchEntry(), steps).Result, DatabaseCreation::Ending::Failed);
    EXPECT_FALSE(AccountExists());
}

}  // namespace
