// A database the program makes gets its custom rules' own server account,
// limited to reading the camp's data; an account that cannot be made leaves
// the camp made with a caution (what the server account may not make is told
// with the statements to run), and a failed creation leaves an account it
// did not make.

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
        Reports::SetRuleAccountStatementHook(nullptr);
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

// The schema is made but the rule account cannot be, for another reason
// than a refusal of rights (the server fails one of its grants): the camp is
// kept, opened or not as asked, with a caution that says what failed, and an
// administrator's next run of a rule makes the account.
TEST_F(CreationRuleAccountTest, ARuleAccountThatFailsToBeMadeLeavesTheCampWithACaution)
{
    const QString failure = QStringLiteral("Lock wait timeout exceeded; try restarting transaction");
    struct Case {
        const char* What;
        bool Window;  // the new-database window (opening the camp), else the command line
    };
    const Case cases[] = {{"the command line", false}, {"the window", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Clear();
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        int failed = 0;
        Reports::SetRuleAccountStatementHook([&](const QString& statement) {
            if (statement.startsWith(QLatin1String("GRANT SELECT")) && failed++ == 0)
                throw Data::DatabaseError(1205, failure);
        });
        DatabaseCreation::Steps steps = CommandLineSteps();
        Data::ConnectionEntry entry = ScratchEntry();
        if (c.Window) {
            steps.Confirm = true;
            steps.OpenAfterwards = true;
            steps.LeavingOldDatabase = [] { return true; };
            entry.Name = QStringLiteral("New camp");
        }
        DatabaseCreation::Outcome outcome;
        QString explanation;
        {
            ScopedPrompter prompter;
            if (c.Window) prompter->Expect(QStringLiteral("Are you sure?"), 1);
            prompter->Expect(
                QStringLiteral("Custom rules cannot run on database %1 until their server account is made.").arg(Scratch()),
                1, kIconCaution);
            if (c.Window) prompter->ExpectPrefix(QStringLiteral("Database initialization complete."), 1, kIconNote);
            outcome = DatabaseCreation::CreateNew(entry, steps);
            for (const MessageRequest& seen : prompter->Seen())
                if (seen.Icon == kIconCaution) explanation = seen.Explanation;
        }
        Reports::SetRuleAccountStatementHook(nullptr);
        EXPECT_EQ(failed, 1);
        EXPECT_EQ(outcome.Result, DatabaseCreation::Ending::Created);
        EXPECT_TRUE(explanation.contains(failure)) << explanation.toStdString();
        EXPECT_TRUE(explanation.contains(QStringLiteral("An administrator's next run of a custom rule makes the account.")))
            << explanation.toStdString();
        EXPECT_FALSE(AccountExists());
        // The camp is there whole, and open when the window made it.
        auto creator = TestDB::OpenSecondConnection();
        EXPECT_GT(creator
                      ->Select(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?"),
                               {Scratch()})
                      .Column(0)
                      .IntegerValue(),
                  30);
        if (c.Window) {
            EXPECT_EQ(Data::DB->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(), Scratch());
            EXPECT_GT(Data::CurrentUserID, 0);
        }
        // As the caution says: an administrator's run of a rule makes it.
        EXPECT_EQ(Reports::PrepareRuleAccount(*creator, Scratch(), true).Status, Reports::RuleAccountStatus::Ready);
        EXPECT_TRUE(AccountExists());
    }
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
