// A job runs once at a time: a second run in this program, or on another
// workstation of the same database, is refused; no message waits with the
// job's named lock held.

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

namespace {

using JobLockTest = DatabaseTest;

bool FreeOnServer(Data::Connection& other, const QString& job)
{
    return other.Select(QStringLiteral("SELECT IS_FREE_LOCK(?) AS f"), {Data::JobLockName(job)})
               .Column(QStringLiteral("f"))
               .IntegerValue() == 1;
}

TEST_F(JobLockTest, ASecondRunHereOrElsewhereIsRefusedUntilTheFirstEnds)
{
    const QString job = QStringLiteral("Test scheduling");
    auto other = TestDB::OpenSecondConnection();
    {
        Data::JobLock first(job);
        ASSERT_TRUE(first.Held());
        EXPECT_TRUE(first.Refusal().isEmpty());
        EXPECT_FALSE(FreeOnServer(*other, job));

        Data::JobLock again(job);
        EXPECT_FALSE(again.Held());
        EXPECT_EQ(again.Refusal(), QStringLiteral("Test scheduling is already running."));
        Data::JobLock another(QStringLiteral("Another job"));
        EXPECT_TRUE(another.Held());
    }
    EXPECT_TRUE(FreeOnServer(*other, job));

    // Another workstation runs it.
    other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(job)});
    {
        Data::JobLock refused(job);
        EXPECT_FALSE(refused.Held());
        EXPECT_EQ(refused.Refusal(), QStringLiteral("Test scheduling is being run by another user."));
    }
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(job)});
    Data::JobLock mine(job);
    EXPECT_TRUE(mine.Held());
}

TEST_F(JobLockTest, AMessageGivesUpTheNamedLockWhileItWaitsAndTakesItAgainAfter)
{
    const QString job = QStringLiteral("Test scheduling");
    auto other = TestDB::OpenSecondConnection();
    Data::JobLock lock(job);
    ASSERT_TRUE(lock.Held());
    bool freeWhileShown = false;
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Schedule anyway?")).WhileShown([&](const MessageRequest&) {
            freeWhileShown = FreeOnServer(*other, job);
        });
        MessageBox(kIconQuestion, QStringLiteral("Schedule anyway?"), QString(), QString(), QString(), QString(), 1);
    }
    EXPECT_TRUE(freeWhileShown);
    EXPECT_FALSE(Data::JobLock(job).Held()) << "refused here while the question waited and after";
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(FreeOnServer(*other, job)) << "taken again once answered";
    EXPECT_TRUE(Data::RunningJobsHoldTheirLocks());
}

// Another workstation starts the job while the question waits here: this run
// has lost its lock, says so once, and opens no transaction to write.
TEST_F(JobLockTest, ALockTakenElsewhereWhileAQuestionWaitsStopsTheJobsWrites)
{
    const QString job = QStringLiteral("Test scheduling");
    auto other = TestDB::OpenSecondConnection();
    {
        Data::JobLock lock(job);
        ASSERT_TRUE(lock.Held());
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Schedule anyway?")).WhileShown([&](const MessageRequest&) {
            other->Select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {Data::JobLockName(job)});
        });
        prompter->Expect(QStringLiteral("Test scheduling is being run by another user."), 1, kIconStop);
        MessageBox(kIconQuestion, QStringLiteral("Schedule anyway?"), QString(), QString(), QString(), QString(), 1);
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.Refusal(), QStringLiteral("Test scheduling is being run by another user."));
        {
            Data::Transaction transaction;  // tells the refusal
            EXPECT_TRUE(transaction.Failed());
            EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('x', 'y')")));
        }
        EXPECT_FALSE(lock.StillHeld()) << "told once only";
    }
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {Data::JobLockName(job)});
    Data::Transaction after;  // the job has ended: transactions open again
    EXPECT_FALSE(after.Failed());
}

// The connection drops while a job holds its lock: the job is not let go on
// over a new session (its named lock died with the old one). The loss is told
// once and every later statement of the job fails; once the job has ended an
// ordinary statement connects again.
TEST_F(JobLockTest, AJobNeverReconnectsAfterItsConnectionWasLost)
{
    const QString job = QStringLiteral("Test scheduling");
    auto other = TestDB::OpenSecondConnection();
    const qint64 before = Data::DB->ThreadID();
    {
        Data::JobLock lock(job);
        ASSERT_TRUE(lock.Held());
        other->Execute(QStringLiteral("KILL ?"), {Data::Id(before)});
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        Data::RowSet rows;
        EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT 1 AS One")));
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_TRUE(prompter->Seen()[0].Explanation.startsWith(
            QStringLiteral("The connection to the database was lost while Test scheduling was running")));
        // The job's named lock went with the session: this run writes nothing more.
        EXPECT_FALSE(lock.Held());
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('x', 'y')")));
        EXPECT_TRUE(Data::Transaction().Failed());
    }
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("x"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_NE(Data::DB->ThreadID(), before) << "connected again after the job";
}

TEST_F(JobLockTest, LongNamesStayWithinTheServersLimitAndApart)
{
    const QString a = QString(80, QLatin1Char('a'));
    const QString b = QString(79, QLatin1Char('a')) + QLatin1Char('b');
    EXPECT_LE(Data::JobLockName(a).size(), 64);
    EXPECT_NE(Data::JobLockName(a), Data::JobLockName(b));
    EXPECT_NE(Data::JobLockName(QStringLiteral("x")), Data::JobLockName(QStringLiteral("y")));
}

}  // namespace
