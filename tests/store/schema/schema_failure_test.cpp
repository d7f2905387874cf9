// Schema work that fails tells its caller and the user so, never "done": the
// views and routines made by an account that may not make them, a new database
// made by such an account, and an upgrade whose rebuild at the end fails.

#include "data/App.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "schema/Upgrade.h"
#include "support/DatabaseFixture.h"
#include "support/LimitedAccount.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// Answers every message with its default button and keeps them all: failing
// schema work shows one database error per refused statement, and the test
// looks at what came after them.
class RecordingPrompter : public Prompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        if (request.InsideTransaction) ADD_FAILURE() << "Message inside a transaction: " << qPrintable(request.Message);
        Seen.push_back(request);
        return 1;
    }
    bool Shown(const QString& message) const
    {
        return std::any_of(Seen.begin(), Seen.end(), [&](const MessageRequest& r) { return r.Message == message; });
    }
    QString Last() const { return Seen.empty() ? QString() : Seen.back().Message; }
    std::vector<MessageRequest> Seen;
};

class ScopedRecorder {
public:
    ScopedRecorder() : recorder_(std::make_shared<RecordingPrompter>()) { previous_ = InstallPrompter(recorder_); }
    ~ScopedRecorder() { InstallPrompter(previous_); }
    RecordingPrompter* operator->() { return recorder_.get(); }

private:
    std::shared_ptr<RecordingPrompter> recorder_;
    std::shared_ptr<Prompter> previous_;
};

qint64 Count(const QString& sql)
{
    auto session = TestDB::OpenSecondConnection();
    const Data::RowSet rows = session->Select(sql, {TestDB::DatabaseName()});
    return rows.Column(0).IntegerValue();
}
qint64 ViewCount()
{
    // The schema's views (the rule account's view of the parameters aside).
    return Count(QStringLiteral("SELECT COUNT(*) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = ? AND TABLE_NAME <> 'dbpublic'"));
}
qint64 RoutineCount()
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ?"));
}

using SchemaFailure = DatabaseTest;

// Init Views and Init Procedures by an account that may make neither: each
// statement's refusal is shown, then a closing message that says the reset
// failed; the result is false, and what was there stays.
TEST_F(SchemaFailure, RefusedViewsAndRoutinesAreReportedAsAFailureNeverAsReset)
{
    const qint64 views = ViewCount();
    const qint64 routines = RoutineCount();
    ASSERT_EQ(views, 20);
    ASSERT_EQ(routines, 26);
    {
        TestDB::LimitedAccount account(TestDB::DatabaseName(), QLatin1String(TestDB::kRightsWithoutViewsOrRoutines));
        struct Case {
            const char* name;
            bool (*make)(bool);
            const char* reset;
            const char* failed;
        };
        const Case cases[] = {
            {"views", &BackupRestore::CreateViews, "Database Views Reset",
             "Database Views not reset: 20 of 20 views could not be made."},
            {"routines", &BackupRestore::CreateFunctions, "Database Procedures Reset",
             "Database Procedures not reset: 26 of 26 routines could not be made."},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ScopedRecorder recorder;
            EXPECT_FALSE(c.make(false));
            EXPECT_FALSE(recorder->Shown(QLatin1String(c.reset)));
            EXPECT_EQ(recorder->Last(), QLatin1String(c.failed));
            ASSERT_FALSE(recorder->Seen.empty());
            EXPECT_EQ(recorder->Seen.back().Icon, kIconStop);
            EXPECT_TRUE(recorder->Seen.front().Message.startsWith(QLatin1String("Database error ")));

            ScopedRecorder silent;
            EXPECT_FALSE(c.make(true)) << "silent, the caller still learns of the failure";
            EXPECT_FALSE(silent->Shown(QLatin1String(c.failed)));
        }
    }
    EXPECT_EQ(ViewCount(), views);
    EXPECT_EQ(RoutineCount(), routines);
}

// A new database whose views or whose routines cannot be made is a failed
// creation, although every table was made.
TEST_F(SchemaFailure, CreatingADatabaseWhoseViewsOrRoutinesFailIsAFailure)
{
    const QString scratch = TestDB::DatabaseName() + QStringLiteral("_create");
    struct Case {
        const char* missing;
        QString rights;
    };
    const Case cases[] = {
        {"views", QLatin1String(TestDB::kRightsWithoutViewsOrRoutines) + QStringLiteral(", CREATE ROUTINE, ALTER ROUTINE")},
        {"routines", QLatin1String(TestDB::kRightsWithoutViewsOrRoutines) + QStringLiteral(", CREATE VIEW")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(scratch));
        TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(scratch));
        {
            TestDB::LimitedAccount account(scratch, c.rights);
            ScopedRecorder recorder;
            EXPECT_FALSE(BackupRestore::CreateDatabase(QStringLiteral("admin")));
            EXPECT_FALSE(recorder->Seen.empty()) << "the refusals were shown";
        }
        auto session = TestDB::OpenSecondConnection();
        const Data::RowSet tables = session->Select(
            QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND "
                           "TABLE_TYPE = 'BASE TABLE'"),
            {scratch});
        EXPECT_GT(tables.Column(0).IntegerValue(), 40) << "the tables themselves were made";
    }
    TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(scratch));
}

// ---------------------------------------------------------------- the upgrade's rebuild

int gRebuildCalls = 0;
bool FailingRebuild(bool silent)
{
    EXPECT_TRUE(silent);
    ++gRebuildCalls;
    return false;
}
bool WorkingRebuild(bool)
{
    ++gRebuildCalls;
    return true;
}

class UpgradeRebuildFailure : public DatabaseTest {
protected:
    void TearDown() override
    {
        Data::SetUpgradeRebuildHooks(nullptr, nullptr);
        DatabaseTest::TearDown();
    }

    // The database one step behind, with a rebuild of both kinds still asked for.
    static void OneStepBehindWithRebuildsAsked()
    {
        TestDB::AdminExecute(QStringLiteral("UPDATE db SET ParamValue = '42' WHERE ParamName = 'DBVersion'"));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM db WHERE ParamName = 'UpgradePendingRebuild'"));
        TestDB::AdminExecute(QStringLiteral(
            "INSERT INTO db (ParamName, ParamValue) VALUES ('UpgradePendingRebuild', 'Functions,Views')"));
    }
};

TEST_F(UpgradeRebuildFailure, ARebuildThatFailsEndsTheUpgradeAsFailedAndKeepsWhatFailedAskedFor)
{
    const QString question = QStringLiteral(
        "This database needs to be upgraded. Before you proceed, we recommend that everyone exit from this database. "
        "After you upgrade, you will not be able to Undo or Redo any operations prior to the upgrade.");
    const QString complete = QStringLiteral("Database upgrade is complete.");
    struct Case {
        const char* name;
        Data::UpgradeRebuildHook functions, views;
        const char* message;
        const char* stillAsked;
        const char* commands;
    };
    const Case cases[] = {
        {"both fail", &FailingRebuild, &FailingRebuild,
         "The database upgrade is not complete: the stored functions and the views could not all be made.",
         "Functions,Views", "Init Procedures and Init Views"},
        {"views fail", &WorkingRebuild, &FailingRebuild,
         "The database upgrade is not complete: the views could not all be made.", "Views", "Init Views"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneStepBehindWithRebuildsAsked();
        Data::SetUpgradeRebuildHooks(c.functions, c.views);
        gRebuildCalls = 0;
        {
            ScopedPrompter prompter;
            prompter->Expect(question, 1).Expect(QLatin1String(c.message), 1, kIconStop);
            EXPECT_EQ(Data::UpgradeDatabase(), Data::UpgradeOutcome::Failed);
            ASSERT_EQ(prompter->Seen().size(), 2u);
            EXPECT_TRUE(prompter->Seen().back().Explanation.contains(QLatin1String(c.commands)))
                << prompter->Seen().back().Explanation.toStdString();
            for (const MessageRequest& shown : prompter->Seen()) EXPECT_NE(shown.Message, complete);
        }
        EXPECT_EQ(gRebuildCalls, 2);
        EXPECT_EQ(Data::GetDBParam(QStringLiteral("DBVersion"), QString()), QStringLiteral("44"))
            << "the steps themselves are done";
        EXPECT_EQ(Data::GetDBParam(QStringLiteral("UpgradePendingRebuild"), QStringLiteral("(none)")),
                  QLatin1String(c.stillAsked));
    }

    // The next upgrade makes what is still asked for, and only then says complete.
    OneStepBehindWithRebuildsAsked();
    Data::SetUpgradeRebuildHooks(&WorkingRebuild, &WorkingRebuild);
    {
        ScopedPrompter prompter;
        prompter->Expect(question, 1).Expect(complete, 1, kIconNote);
        EXPECT_EQ(Data::UpgradeDatabase(), Data::UpgradeOutcome::Upgraded);
    }
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("UpgradePendingRebuild"), QStringLiteral("(none)")),
              QStringLiteral("(none)"));
}

}  // namespace
