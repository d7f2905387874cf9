// A job runs once at a time: a second run in this program, or on another
// workstation of the same database, is refused; no message waits with the
// job's named lock held.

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

TEST_F(JobLockTest, AMessageGivesUpTheNamedLockButTheJobStaysRefusedHere)
{
    const QString job = QStringLiteral("Test scheduling");
    auto other = TestDB::OpenSecondConnection();
    Data::JobLock lock(job);
    ASSERT_TRUE(lock.Held());
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Something went wrong"));
        MessageBox(kIconStop, QStringLiteral("Something went wrong"), QString(), QString(), QString(), QString(), 1);
    }
    EXPECT_TRUE(FreeOnServer(*other, job));
    EXPECT_FALSE(Data::JobLock(job).Held());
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
