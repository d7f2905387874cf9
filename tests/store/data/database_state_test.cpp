// What the store keeps of the open database ends with it: every connect
// forgets each registered part before anything of the database is read, a
// log-out forgets the caches and keeps what the connect read, a connect that
// fails leaves nothing of the camp before, and the user's options stay.

#include "data/App.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/EventNames.h"
#include "data/ItemTypes.h"
#include "data/Session.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

// A part of this test's own, registered once for the program: how often it
// was forgotten, and the database the connection stood on then.
int gForgotten = 0;
QString gForgottenOn;
void ForgetTestPart()
{
    ++gForgotten;
    gForgottenOn = Data::DB ? Data::DB->Settings.DatabaseName : QString();
}
const bool kTestPartRegistered = Data::RegisterDatabaseState("database_state_test's part", &ForgetTestPart);

class DatabaseState : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(kTestPartRegistered);
        ASSERT_TRUE(Data::SetDBParam(QStringLiteral("BunkWord"), QStringLiteral("Cabin")));
        ASSERT_TRUE(Data::SetDBParam(QStringLiteral("SlackAuthToken"), QStringLiteral("camp-token")));
        ASSERT_TRUE(Data::ConnectDatabase());
        ASSERT_GT(TestDB::InsertRecord(ItemType::Period, {{QStringLiteral("PeriodID"), 3},
                                                          {QStringLiteral("Name"), QStringLiteral("Morning")}}),
                  0);
        // What the camp's readers keep: the period names, the token.
        ASSERT_EQ(Events::GetPeriodName(3), QStringLiteral("Morning"));
        Data::SlackAuthToken = QStringLiteral("camp-token");
        gForgotten = 0;
    }
    static void LogIn()
    {
        Data::Session session = Data::CurrentSession();
        session.UserID = 1;
        session.UserName = QStringLiteral("Admin");
        Data::ReplaceSession(session);
    }
};

TEST_F(DatabaseState, EveryConnectForgetsEachPartBeforeReadingTheDatabase)
{
    // The same database opened again: its caches are read afresh too.
    Data::GridColumnWidth = 123;  // an option of the user's
    ASSERT_TRUE(Data::ConnectDatabase());
    EXPECT_EQ(gForgotten, 1);
    EXPECT_TRUE(Events::PeriodNameCache == nullptr || Events::PeriodNameCache->isEmpty());
    EXPECT_TRUE(Data::SlackAuthToken.isEmpty());
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Cabin")) << "read again by the connect";
    EXPECT_EQ(Data::GridColumnWidth, 123) << "the user's options stay";
    EXPECT_TRUE(Data::DatabaseStateNames().contains(QStringLiteral("database_state_test's part")));

    // No connection chosen: nothing is opened, nothing forgotten.
    App().DatabaseConnectionIndex = 0;
    EXPECT_FALSE(Data::ConnectDatabase());
    EXPECT_EQ(gForgotten, 1);
}

TEST_F(DatabaseState, ALogOutForgetsTheCachesAndKeepsWhatTheConnectRead)
{
    LogIn();
    Data::EndLogin();
    EXPECT_EQ(gForgotten, 1);
    EXPECT_TRUE(Events::PeriodNameCache == nullptr || Events::PeriodNameCache->isEmpty());
    EXPECT_TRUE(Data::SlackAuthToken.isEmpty());
    EXPECT_EQ(Data::BunkWord, QStringLiteral("Cabin"));
    EXPECT_TRUE(Data::OpenDate.isValid());
    EXPECT_EQ(Events::GetPeriodName(3), QStringLiteral("Morning")) << "read again";

    // Nobody logged in: a log-out has nothing to end.
    Data::EndLogin();
    EXPECT_EQ(gForgotten, 1);
}

TEST_F(DatabaseState, AConnectThatFailsLeavesNothingOfTheCampBefore)
{
    Data::ConnectionEntry entry = TestDB::Entry();
    entry.DBName = TestDB::DatabaseName() + QStringLiteral("_missing");
    App().DatabaseConnection[2] = entry.Encode();
    App().DatabaseConnectionIndex = 2;
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Unable to connect to database ") + entry.DBName, 1);
    EXPECT_FALSE(Data::ConnectDatabase());
    EXPECT_EQ(gForgotten, 1);
    EXPECT_EQ(gForgottenOn, TestDB::DatabaseName()) << "forgotten before the other database was opened";
    EXPECT_FALSE(Data::DBConnected);
    EXPECT_TRUE(Data::BunkWord.isEmpty());
    EXPECT_FALSE(Data::OpenDate.isValid());
    EXPECT_EQ(Data::MaxWeek, 0);
    EXPECT_TRUE(Data::DatabaseTitle.isEmpty());
    EXPECT_TRUE(Data::SlackAuthToken.isEmpty());
    EXPECT_TRUE(Events::PeriodNameCache == nullptr || Events::PeriodNameCache->isEmpty());
}

}  // namespace
