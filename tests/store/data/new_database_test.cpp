// Making room for a new database on the server alone: names refused before
// anything is sent, a database that holds anything left as it was, an empty
// or missing one created and connected to, and a server that cannot be reached.

#include "data/NewDatabase.h"

#include "data/Connection.h"
#include "data/JobLock.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"


namespace {

class NewDatabase : public DatabaseTest {
protected:
    // The scratch database is dropped here too, because a failed ASSERT leaves a test before any
    // cleanup of its own.
    void TearDown() override
    {
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        DatabaseTest::TearDown();
    }
    // Derived from the test database's name, so the scratch database stands beside it and never is
    // the test database itself.
    static QString Scratch() { return TestDB::DatabaseName() + QStringLiteral("_new"); }
    // A connection with its settings filled in but not yet opened; opening it is left to
    // OpenNewDatabase.
    static std::unique_ptr<Data::Connection> Server()
    {
        const TestDB::ServerSettings server = TestDB::ServerFromEnvironment();
        auto connection = std::make_unique<Data::Connection>();
        connection->Settings.Host = server.Host;
        connection->Settings.Port = server.Port.toLongLong();
        connection->Settings.User = server.User;
        connection->Settings.Password = server.Password;
        // A name that OpenNewDatabase has to replace: the test of a successful opening checks that
        // the setting ends up as the new database's name.
        connection->Settings.DatabaseName = QStringLiteral("leftover");
        return connection;
    }
    // Runs a query whose single placeholder is the scratch name, on a session of its own, so the
    // answer does not depend on the connection under test. Without a row it gives -1, which no
    // COUNT can be.
    static qint64 Value(const QString& sql)
    {
        auto session = TestDB::OpenSecondConnection();
        const Data::RowSet rows = session->Select(sql, {Scratch()});
        return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
    }
};

TEST_F(NewDatabase, NamesThatAreNoPlainIdentifierAreRefusedUnsent)
{
    // One name for each reason to refuse: empty, a hyphen, a space, a backquote with more SQL
    // behind it, a letter outside ASCII, and 65 characters, one more than the 64 accepted below.
    const QStringList names{"", "a-b", "a b", "x`; DROP DATABASE y; --", QString::fromUtf8("caf\xc3\xa9"),
                            QString(65, QLatin1Char('a'))};
    for (const QString& name : names) {
        auto connection = Server();
        // The .invalid domain is reserved and never resolves, so an attempt to connect could not
        // succeed. Getting BadName shows that the name was judged first.
        connection->Settings.Host = QStringLiteral("host.invalid");
        Data::CreationClaim claim;
        const Data::NewDatabaseOutcome outcome = Data::OpenNewDatabase(*connection, name, claim);
        EXPECT_EQ(outcome.Result, Data::NewDatabaseResult::BadName) << name.toStdString();
        EXPECT_FALSE(claim.Held());
        EXPECT_FALSE(connection->IsOpen()) << name.toStdString();
    }
    EXPECT_TRUE(Data::ValidDatabaseName(QStringLiteral("Camp_2024")));
    EXPECT_TRUE(Data::ValidDatabaseName(QString(64, QLatin1Char('a'))));
}

TEST_F(NewDatabase, AnEmptyOrMissingDatabaseIsMadeAndConnected)
{
    // The first round has no database, so the routine must create it; the second finds an empty
    // one and must accept it.
    for (const bool exists : {false, true}) {
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        if (exists) TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
        auto connection = Server();
        Data::CreationClaim claim;
        const Data::NewDatabaseOutcome outcome = Data::OpenNewDatabase(*connection, Scratch(), claim);
        ASSERT_EQ(outcome.Result, Data::NewDatabaseResult::Ready) << outcome.Error.toStdString();
        EXPECT_TRUE(claim.Held());
        // Nothing of the claim is in the database.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?")), 0);
        EXPECT_EQ(connection->Settings.DatabaseName, Scratch());
        // Asks the server as well, since the setting alone would not show which database the
        // session really uses.
        EXPECT_EQ(connection->Select(QStringLiteral("SELECT DATABASE() AS Name"), {}).Column(0).StringValue(), Scratch());
        // The character set is checked only where the routine made the database. The one created
        // above names no character set and so has the server's default.
        if (!exists) {
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME=? "
                                           "AND DEFAULT_CHARACTER_SET_NAME='latin1'")),
                      1);
        }
        // Given back before the next round opens the same name; a claim still held would make that
        // opening end in BeingCreated.
        claim.Release();
    }
}

TEST_F(NewDatabase, ADatabaseThatHoldsAnythingIsLeftAsItWas)
{
    TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1`").arg(Scratch()));
    TestDB::AdminExecute(QStringLiteral("CREATE TABLE `%1`.staff (StaffID INT PRIMARY KEY)").arg(Scratch()));
    // A stored function is no table, so the count of 2 below shows that routines are counted along
    // with tables.
    TestDB::AdminExecute(QStringLiteral("CREATE FUNCTION `%1`.DayOrder() RETURNS INT DETERMINISTIC RETURN 7").arg(Scratch()));
    auto connection = Server();
    Data::CreationClaim claim;
    const Data::NewDatabaseOutcome outcome = Data::OpenNewDatabase(*connection, Scratch(), claim);
    EXPECT_EQ(outcome.Result, Data::NewDatabaseResult::Holds);
    claim.Release();
    EXPECT_EQ(outcome.Objects, 2);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA=?")), 1);
}

TEST_F(NewDatabase, AServerThatCannotBeReachedIsSaidWithItsMessage)
{
    auto connection = Server();
    // Only the port is changed to one where no database server is expected, so the connection
    // itself is what fails.
    connection->Settings.Port = 1;
    Data::CreationClaim claim;
    const Data::NewDatabaseOutcome outcome = Data::OpenNewDatabase(*connection, Scratch(), claim);
    EXPECT_EQ(outcome.Result, Data::NewDatabaseResult::Unreachable);
    EXPECT_FALSE(outcome.Error.isEmpty());
    // Asked through a working session: the failed opening has not left a database of that name
    // behind.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME=?")), 0);
    EXPECT_FALSE(claim.Held());
}

// The name's claim is held by the session that took it: a second opening of
// the name is refused before it counts or makes anything, and the claim is
// free again once that session gave it back or ended, given back or not.
TEST_F(NewDatabase, ASecondOpeningOfTheNameIsRefusedUntilTheFirstSessionLetsItGo)
{
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the first session killed" : "the claim given back");
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(Scratch()));
        auto first = Server();
        Data::CreationClaim firstClaim;
        ASSERT_EQ(Data::OpenNewDatabase(*first, Scratch(), firstClaim).Result, Data::NewDatabaseResult::Ready);
        // With the database gone and the claim still held, the refusal below can only come from
        // the claim, and a count of 0 afterwards proves that the second opening created nothing.
        TestDB::AdminExecute(QStringLiteral("DROP DATABASE `%1`").arg(Scratch()));

        auto second = Server();
        Data::CreationClaim secondClaim;
        const Data::NewDatabaseOutcome refused = Data::OpenNewDatabase(*second, Scratch(), secondClaim);
        EXPECT_EQ(refused.Result, Data::NewDatabaseResult::BeingCreated);
        EXPECT_FALSE(secondClaim.Held());
        EXPECT_FALSE(refused.MadeDatabase);
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME=?")), 0);

        if (killed) {
            // The server's number for the first session, needed because the kill is sent from
            // another connection.
            const qint64 id = first->ThreadID();
            auto admin = TestDB::OpenSecondConnection();
            admin->Execute(QStringLiteral("KILL CONNECTION ?"), {Data::Id(id)});
            // The server itself waits until the killed session has let the
            // claim go (bounded only for a session that stays), and this
            // connection gives it back at once, before it closes.
            const QString name = Data::JobLockNameFor(Scratch(), Data::kDatabaseCreationJob);
            // GET_LOCK gives 1 once the lock is obtained and 0 if the 60 seconds run out, so 1
            // means the killed session no longer holds it.
            EXPECT_EQ(admin->Select(QStringLiteral("SELECT GET_LOCK(?, 60)"), {name}).Column(0).IntegerValue(), 1);
            admin->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {name});
            // The session was ended from outside, so its connection object is told before the
            // claim is released and the connection closed below.
            first->MarkLost();
        }
        firstClaim.Release();
        first->Close();
        // The same connection and claim object that were refused above are used again, so a
        // refusal must leave both fit for another try.
        EXPECT_EQ(Data::OpenNewDatabase(*second, Scratch(), secondClaim).Result, Data::NewDatabaseResult::Ready);
        // Frees the name for the next round, whose first opening must succeed.
        secondClaim.Release();
    }
}

}  // namespace
