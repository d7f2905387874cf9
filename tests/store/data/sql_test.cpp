// The SQL helpers against a real server: results, errors and what the user is
// told, reconnecting, recreating stored functions, and transactions.

#include "data/App.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>

#include <limits>

namespace {

using Data::RowSet;

// Each test works on Data::DB, the connection the program itself uses. Sessions opened with
// TestDB::OpenSecondConnection stand for another user or an administrator, so a test can end the
// program's session or look at the tables from outside it.
class SqlTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        // The hook is set through a free function, so it would outlast the test object. Clearing
        // it before the base class tears down keeps a test's lambda from being called by any
        // statement run after the test.
        Data::SetRecreateFunctionsHook(nullptr);
        DatabaseTest::TearDown();
    }

    // The argument is pasted after FROM unquoted, so a caller may add a condition, as in "db WHERE
    // ParamName = 'Lost'". The count runs on the program's own connection: it sees the uncommitted
    // rows of an open transaction, and after a loss it is the statement that reconnects. A failed
    // select is recorded with EXPECT_TRUE because the ASSERT macros cannot be used in a function
    // that returns a value.
    static qint64 CountRows(const QString& table)
    {
        RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
        return rows.Column(QStringLiteral("n")).IntegerValue();
    }

    // Ends the program's session from a second one, so that the program gets no answer that tells
    // of it and meets the loss only at its next statement. The ID is read first, while the session
    // is still there; tests that compare sessions must note ThreadID before calling this.
    static void KillProgramConnection()
    {
        const qint64 id = Data::DB->ThreadID();
        auto other = TestDB::OpenSecondConnection();
        other->Execute(QStringLiteral("KILL ?"), {QVariant::fromValue<qlonglong>(id)});
    }

    QString TraceText() const { return trace_.Text(); }

    TraceCapture trace_;
};

// One row holds a value of each type, two of them bound and the others written in the statement.
// The row set stands on its first row after the select, so the values are read without a move, and
// one MoveNext passes the end.
TEST_F(SqlTest, SelectReadsTypedValuesByColumnName)
{
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows,
                                QStringLiteral("SELECT ? AS n, ? AS t, CAST('2026-07-01 08:30:00' AS DATETIME) AS d, "
                                               "2.5 AS f, NULL AS z"),
                                {42, QStringLiteral("x")}));
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_EQ(rows.Column(QStringLiteral("N")).IntegerValue(), 42) << "names compare without case";
    EXPECT_EQ(rows.Column(QStringLiteral("t")).StringValue(), QStringLiteral("x"));
    EXPECT_EQ(rows.Column(QStringLiteral("d")).DateTimeValue(), QDateTime(QDate(2026, 7, 1), QTime(8, 30)));
    EXPECT_DOUBLE_EQ(rows.Column(QStringLiteral("f")).DoubleValue(), 2.5);
    EXPECT_TRUE(rows.Column(QStringLiteral("z")).IsNull());
    rows.MoveNext();
    EXPECT_TRUE(rows.AfterLastRow());
    // Busy must be down again once a call has returned; several tests below check this after
    // failures and reconnects too.
    EXPECT_FALSE(Data::Busy);
}

// Whole numbers of every column kind, at their limits, read through both
// protocols: each as qlonglong, an unsigned one beyond qlonglong's range as
// qulonglong, a bit field as the number of its bits.
TEST_F(SqlTest, WholeNumbersOfEveryKindReadTheSameThroughBothProtocols)
{
    // A temporary table belongs to its session, so the insert and both selects must run on this
    // same connection; a reconnect in between would lose the table.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral(
        "CREATE TEMPORARY TABLE whole (n INT PRIMARY KEY, ti TINYINT NULL, tu TINYINT UNSIGNED NULL, "
        "si SMALLINT NULL, mi MEDIUMINT NULL, i INT NULL, iu INT UNSIGNED NULL, b BIGINT NULL, "
        "bu BIGINT UNSIGNED NULL, y YEAR NULL, bits BIT(12) NULL, z INT(5) UNSIGNED ZEROFILL NULL)")));
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral(
        "INSERT INTO whole VALUES (1, -128, 255, -32768, -8388608, -2147483648, 4294967295, "
        "-9223372036854775808, 18446744073709551615, 2155, b'100000000001', 42), "
        "(2, 127, 0, 32767, 8388607, 2147483647, 0, 9223372036854775807, 9223372036854775808, 1901, b'0', 0), "
        "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")));
    // QVariant keeps the exact C++ type it was built from, so every signed expectation is made a
    // qlonglong here; a plain int literal would fail the typeId comparison below.
    const auto s = [](qlonglong v) { return QVariant::fromValue<qlonglong>(v); };
    // The rows follow the inserts, the columns follow names. b'100000000001' is 2048 + 1 = 2049.
    // In the bu column 9223372036854775808 is one more than the largest qlonglong, so it is
    // expected as qulonglong, while 4294967295 in iu still fits and stays qlonglong. The empty
    // third row gives eleven invalid variants, which is how NULL must read. The zero-filled 42
    // must come back as the number, not as 00042.
    const QVariant expected[3][11] = {
        {s(-128), s(255), s(-32768), s(-8388608), s(-2147483648LL), s(4294967295LL),
         s(std::numeric_limits<qlonglong>::min()), QVariant::fromValue<qulonglong>(18446744073709551615ULL), s(2155),
         s(2049), s(42)},
        {s(127), s(0), s(32767), s(8388607), s(2147483647), s(0), s(std::numeric_limits<qlonglong>::max()),
         QVariant::fromValue<qulonglong>(9223372036854775808ULL), s(1901), s(0), s(0)},
        {},
    };
    const char* const names[] = {"ti", "tu", "si", "mi", "i", "iu", "b", "bu", "y", "bits", "z"};
    // COUNT(*) OVER () adds the size of the whole result to each row, so a computed column is
    // checked beside the stored ones. ORDER BY n ties the row index to the index in expected.
    const QString select = QStringLiteral(
        "SELECT ti, tu, si, mi, i, iu, b, bu, y, bits, z, COUNT(*) OVER () AS counted FROM whole WHERE n > ? ORDER BY n");
    // Without parameters the statement goes as plain text, with the 0 written in; with a parameter
    // it is prepared. Both must give the same values and the same types.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "plain text");
        RowSet rows;
        ASSERT_TRUE(prepared ? Data::SQLSelect(rows, select, {QVariant::fromValue<qlonglong>(0)})
                             : Data::SQLSelect(rows, QString(select).replace(QStringLiteral("?"), QStringLiteral("0"))));
        ASSERT_EQ(rows.RowCount(), 3);
        for (int r = 0; r < 3; ++r, rows.MoveNext()) {
            for (int c = 0; c < 11; ++c) {
                const QVariant value = rows.Column(QLatin1String(names[c])).Value();
                // The type is compared on its own because QVariant's equality converts between
                // number types: a qlonglong 42 and an int 42 would pass the next check alone.
                EXPECT_EQ(value.typeId(), expected[r][c].typeId()) << "row " << r << " " << names[c];
                EXPECT_EQ(value, expected[r][c]) << "row " << r << " " << names[c];
            }
            EXPECT_EQ(rows.Column(QStringLiteral("counted")).Value(), s(3));
        }
    }
}

// Long values go ahead of their statement without a round trip of their own;
// the same prepared statement then takes short values as before, and values
// of which each fits the server's packet may pass it together.
TEST_F(SqlTest, LongValuesGoAheadOfTheirStatementAndTogetherMayPassThePacket)
{
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT @@max_allowed_packet AS p")));
    // The sizes are derived from the server's own limit, so the test holds whatever that limit is
    // set to.
    const qsizetype packet = qsizetype(rows.Column(QStringLiteral("p")).IntegerValue());
    const QString sql = QStringLiteral("SELECT LENGTH(?) AS a, MD5(?) AS b, ? AS c");
    // Each é is one character but two bytes in UTF-8. With a packet of 3,000,000 bytes the text is
    // 1,000,000 characters and 5 more, 2,000,005 bytes, and longBytes is 2,995,904: each below the
    // limit, together 4,995,909 and well above it.
    const QString longText = QString(packet / 3, QChar(0xe9)) + QStringLiteral("\"end'");
    const QByteArray longBytes(packet - 4096, 'b');
    // All three cases use the same SQL text. The second follows long values with short ones, and
    // the third goes back to a long text while B changes from bytes to text and C from a number to
    // text, so nothing may be left over from the values or types bound before.
    const struct {
        QVariant A, B, C;
    } cases[] = {
        {longText, longBytes, 7},
        {QStringLiteral("short"), QByteArray("b"), 8},
        {longText, QStringLiteral("s"), QStringLiteral("é")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.C.toString().toStdString());
        const quint64 before = Data::DB->RoundTrips();
        ASSERT_TRUE(Data::SQLSelect(rows, sql, {c.A, c.B, c.C}));
        EXPECT_LE(Data::DB->RoundTrips() - before, 2u) << "the statement and at most its preparation";
        // LENGTH counts bytes, not characters, so the expected size is that of the UTF-8 form;
        // bytes are taken as they are.
        const QByteArray a = c.A.typeId() == QMetaType::QByteArray ? c.A.toByteArray() : c.A.toString().toUtf8();
        const QByteArray b = c.B.typeId() == QMetaType::QByteArray ? c.B.toByteArray() : c.B.toString().toUtf8();
        EXPECT_EQ(rows.Column(QStringLiteral("a")).IntegerValue(), a.size());
        // The digest shows that the whole value arrived unchanged without sending it back, which
        // would need a large result as well. Both sides write it as lowercase hex.
        EXPECT_EQ(rows.Column(QStringLiteral("b")).StringValue(),
                  QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()));
        EXPECT_EQ(rows.Column(QStringLiteral("c")).StringValue(), c.C.toString());
    }
}

TEST_F(SqlTest, TextsWithQuotesBackslashesAndNonAsciiRoundTrip)
{
    // Every text here stays within latin1 because each is also stored in a latin1 table. The one
    // ending in a backslash matters for the quoted literal: left unescaped, that backslash would
    // take the closing quote with it. The last is a null QString, which compares equal to an empty
    // one.
    const QString tricky[] = {
        QStringLiteral("O'Brien's \"cabin\""),
        QStringLiteral("back\\slash \\' and \\\\"),
        QStringLiteral("Zoë Müller, Ångström; -- not a comment"),
        QStringLiteral("ends with a backslash\\"),
        QString(),
    };
    for (const QString& text : tricky) {
        // through a bound parameter
        RowSet rows;
        ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ? AS v"), {text}));
        EXPECT_EQ(rows.Column(QStringLiteral("v")).StringValue(), text);
        // through a quoted literal
        RowSet literal;
        ASSERT_TRUE(Data::SQLSelect(literal, QStringLiteral("SELECT ") + Data::QuoteSQL(text) + QStringLiteral(" AS v")));
        EXPECT_EQ(literal.Column(QStringLiteral("v")).StringValue(), text);
        // stored in a latin1 table and read back
        Data::SetDBParam(QStringLiteral("RoundTrip"), text);
        // The default "x" differs from every text in the list, so a parameter that was not stored,
        // or an empty one taken for missing, shows up as "x".
        EXPECT_EQ(Data::GetDBParam(QStringLiteral("RoundTrip"), QStringLiteral("x")), text);
    }
    // Beyond latin1 through a parameter (no table involved)
    RowSet rows;
    // The flag of the test is the last character: it takes four bytes in UTF-8, so it survives
    // only if the connection's character set covers four-byte characters in both directions.
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ? AS v"), {QStringLiteral("日本 キャンプ 🏕")}));
    EXPECT_EQ(rows.Column(QStringLiteral("v")).StringValue(), QStringLiteral("日本 キャンプ 🏕"));
    // A null QString becomes an empty literal, not the word NULL, so it can be pasted into a
    // statement like any other text.
    EXPECT_EQ(Data::QuoteSQL(QString()), QStringLiteral("''"));
}

TEST_F(SqlTest, OtherErrorsShowDatabaseErrorWithTheStatement)
{
    ScopedPrompter prompter;
    const QString select = QStringLiteral("SELECT * FROM no_such_table");
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
    RowSet rows;
    EXPECT_FALSE(Data::SQLSelect(rows, select));
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_TRUE(prompter->Seen()[0].Message.contains(QStringLiteral("no_such_table")));
    // The message carries the server's words and the explanation carries the statement exactly as
    // the caller wrote it. For the insert below that means with its ? still in place, not with the
    // value filled in.
    EXPECT_EQ(prompter->Seen()[0].Explanation, select);
    EXPECT_FALSE(rows.IsOpen()) << "rows stay as the caller passed them";

    const QString insert = QStringLiteral("INSERT INTO db (NoSuchColumn) VALUES (?)");
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
    // One value for one placeholder, so the counts agree and the failure comes from the unknown
    // column.
    EXPECT_FALSE(Data::SQLExecute(insert, {1}));
    EXPECT_EQ(prompter->Seen().back().Explanation, insert);
    EXPECT_FALSE(Data::Busy);
}

// DO succeeds on the server but yields no result set. The server reports no error in that case, so
// the select has to notice it, tell it with a message of its own and return false.
TEST_F(SqlTest, AStatementWithoutRowsGivesNilRowset)
{
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Database error: Nil Rowset"), 1, kIconStop);
    RowSet rows;
    EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("DO 1")));
}

// Two values are given for one placeholder. The rows still in db afterwards show that the delete
// did not empty the table.
TEST_F(SqlTest, PlaceholderCountMismatchIsReportedNotRun)
{
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    EXPECT_FALSE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName=?"), {1, 2}));
    EXPECT_GT(CountRows(QStringLiteral("db")), 0);
}

// The loss is met once by a select and once by a write, as each helper must reconnect and run its
// statement again by itself. No prompter is set up, since a loss that is mended is not the user's
// concern.
TEST_F(SqlTest, ALostConnectionIsReconnectedAndTheStatementRetriedOnce)
{
    // The reconnect is looked for in the trace below, so informational tracing is switched on
    // before the connection is killed.
    Data::DebugInfo = true;
    const qint64 before = Data::DB->ThreadID();
    KillProgramConnection();
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ? AS v"), {7}));
    EXPECT_EQ(rows.Column(QStringLiteral("v")).IntegerValue(), 7);
    // A new thread ID proves that a new session was opened, and not that the old one survived the
    // KILL.
    EXPECT_NE(Data::DB->ThreadID(), before);
    EXPECT_TRUE(Data::DBConnected) << "the database stays the program's";
    EXPECT_TRUE(TraceText().contains(QStringLiteral("Sql server reconnecting")));

    KillProgramConnection();
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, ?)"),
                                 {QStringLiteral("AfterKill"), QStringLiteral("1")}));
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("AfterKill"), QString()), QStringLiteral("1"));
    EXPECT_FALSE(Data::Busy);
}

// The options' chosen entry names another camp by now (a copy of this one's
// parameters, so connecting there would go through): a statement after a
// lost connection still runs on the database the connection had.
TEST_F(SqlTest, AReconnectOpensTheSameDatabaseWhicheverEntryIsChosen)
{
    const QString other = TestDB::DatabaseName() + QStringLiteral("_other");
    // A run that stopped half way may have left this database behind, and the CREATE that follows
    // would then fail.
    TestDB::AdminExecute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(other));
    TestDB::AdminExecute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(other));
    TestDB::AdminExecute(QStringLiteral("CREATE TABLE `%1`.db AS SELECT * FROM db").arg(other));
    Data::ConnectionEntry entry = TestDB::Entry();
    entry.Name = QStringLiteral("Other camp");
    entry.DBName = other;
    // Only the stored options change here; Data::DB keeps the session it has. The entry is put in
    // place before the kill so that a reconnect that consulted the options would find the other
    // camp.
    App().DatabaseConnection[2] = entry.Encode();
    App().DatabaseConnectionIndex = 2;

    KillProgramConnection();
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT DATABASE() AS d")));
    EXPECT_EQ(rows.Column(QStringLiteral("d")).StringValue().toStdString(), TestDB::DatabaseName().toStdString());

    KillProgramConnection();
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, ?)"),
                                 {QStringLiteral("AfterKill"), QStringLiteral("1")}));
    // Counting from a separate session with the database named in each query gives an answer that
    // does not depend on which database the program's connection is on.
    auto session = TestDB::OpenSecondConnection();
    const auto count = [&](const QString& database) {
        return session
            ->Select(QStringLiteral("SELECT COUNT(*) FROM `%1`.db WHERE ParamName = 'AfterKill'").arg(database), {})
            .Column(0)
            .IntegerValue();
    };
    EXPECT_EQ(count(TestDB::DatabaseName()), 1);
    EXPECT_EQ(count(other), 0);
    // The connection's Settings must name the original database too, so that code reading them
    // agrees with where the statements ran.
    EXPECT_EQ(Data::DB->Settings.DatabaseName.toStdString(), TestDB::DatabaseName().toStdString());
    TestDB::AdminExecute(QStringLiteral("DROP DATABASE `%1`").arg(other));
}

// The settings a session was opened with stay with the connection: Settings
// changed since do not move a reconnect. A connect that failed leaves what
// it tried, for every reconnect after it (one that fails too included).
TEST_F(SqlTest, AConnectionReconnectsToTheSessionItOpenedOrLastTried)
{
    // The first half changes Settings on an open connection: Reconnect has to ignore the change,
    // open the earlier database and put Settings back to match it. The database named mysql is
    // used because the server has it, so a wrong reconnect would succeed and be seen in SELECT
    // DATABASE().
    auto connection = TestDB::OpenSecondConnection();
    const qint64 port = connection->Settings.Port;
    connection->Settings.DatabaseName = QStringLiteral("mysql");
    connection->Reconnect();
    EXPECT_EQ(connection->Select(QStringLiteral("SELECT DATABASE()"), {}).Column(0).StringValue(),
              TestDB::DatabaseName());
    EXPECT_EQ(connection->Settings.DatabaseName, TestDB::DatabaseName());

    // Connect, unlike Reconnect, takes Settings as they stand, so this failed attempt becomes what
    // later reconnects try.
    connection->Settings.DatabaseName = QStringLiteral("no_such_database_here");
    EXPECT_THROW(connection->Connect(), Data::DatabaseError);
    EXPECT_FALSE(connection->IsOpen());
    // Settings are blanked before each attempt, so the name and port found afterwards can only
    // come from what the connection remembered. The second round shows that a failed Reconnect
    // keeps that memory as well.
    for (int attempt = 0; attempt < 2; ++attempt) {
        connection->Settings = Data::ConnectionSettings{};
        try {
            connection->Reconnect();
            ADD_FAILURE() << "reconnected to a database that is not there";
        } catch (const Data::DatabaseError& error) {
            // kErrNotConnected would mean that Reconnect gave up with nothing to open; the error
            // wanted is the one from really trying the missing database.
            EXPECT_NE(error.ErrorNumber(), Data::kErrNotConnected) << error.Message().toStdString();
        }
        EXPECT_EQ(connection->Settings.DatabaseName.toStdString(), "no_such_database_here");
        EXPECT_EQ(connection->Settings.Port, port);
    }
    // Only the name needs correcting, because the failed Reconnect has already restored the rest
    // of Settings, such as the port.
    connection->Settings.DatabaseName = TestDB::DatabaseName();
    connection->Connect();
    EXPECT_TRUE(connection->IsOpen());

    Data::Connection never;
    EXPECT_THROW(never.Reconnect(), Data::DatabaseError) << "a connection never connected has nothing to open again";
}

// A connection that may not reconnect (one creating a database): the
// statement that meets the loss fails and tells it, later ones fail without
// another message and without reaching a server, until it is connected again.
TEST_F(SqlTest, AConnectionThatMayNotReconnectFailsTellsOnceAndStaysLost)
{
    // A failed ASSERT returns from the test at once, so the permission to reconnect is restored by
    // a destructor and not by a last line that might be skipped.
    struct Allow {
        ~Allow() { Data::DB->SetReconnectWhenLost(true); }
    } allow;
    Data::DB->SetReconnectWhenLost(false);
    // Taken before the kill, so the difference checked below covers all four failing calls
    // together.
    const quint64 trips = Data::DB->RoundTrips();
    KillProgramConnection();
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
    RowSet rows;
    EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT 1 AS one")));
    EXPECT_TRUE(Data::DB->Lost());
    // Later calls are tried through each helper, a write, a script and another select, as each
    // must respect the lost state. Seen() still holds one message after them.
    EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('Lost', '1')")));
    EXPECT_FALSE(Data::SQLExecuteScript(QStringLiteral("DO 1;\r\nDO 2;")));
    EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT 2 AS two")));
    EXPECT_EQ(prompter->Seen().size(), 1u);
    EXPECT_LE(Data::DB->RoundTrips() - trips, 5u) << "no new session was opened";
    EXPECT_FALSE(Data::Busy);

    // An explicit Connect is the way out of the lost state; it works although reconnecting is
    // still switched off, and it returns to the same database.
    Data::DB->Connect();
    EXPECT_FALSE(Data::DB->Lost());
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT DATABASE() AS d")));
    EXPECT_EQ(rows.Column(QStringLiteral("d")).StringValue(), TestDB::DatabaseName());
    // The insert refused while the connection was lost must not have been kept back and run after
    // connecting again.
    EXPECT_EQ(CountRows(QStringLiteral("db WHERE ParamName = 'Lost'")), 0);
}

// The killed session forces a second run of the select, while the trace must hold its text once.
// The number 12345 makes the text unlike any other statement traced.
TEST_F(SqlTest, TheStatementIsTracedOncePerCallEvenWhenRetried)
{
    Data::DebugSQL = true;
    KillProgramConnection();
    const QString sql = QStringLiteral("SELECT 12345 AS traced");
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, sql));
    EXPECT_EQ(TraceText().count(QStringLiteral("Sql: ") + sql), 1);
}

TEST_F(SqlTest, AMissingStoredFunctionIsRecreatedSilentlyAndTheSelectRetried)
{
    // A static can be used in the lambdas without a capture. It is set to 0 separately because it
    // keeps its value if the test is repeated in the same process.
    static int calls;
    calls = 0;
    // The hook is called while the select is still under way and runs a statement of its own, so
    // the select has to leave the session free for it before calling.
    Data::SetRecreateFunctionsHook([](bool silent) {
        ++calls;
        EXPECT_TRUE(silent);
        Data::SQLExecute(QStringLiteral("CREATE FUNCTION bw_answer() RETURNS INT DETERMINISTIC RETURN 42"));
    });
    TestDB::AdminExecute(QStringLiteral("DROP FUNCTION IF EXISTS bw_answer"));
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT bw_answer() AS a")));
    EXPECT_EQ(rows.Column(QStringLiteral("a")).IntegerValue(), 42);
    EXPECT_EQ(calls, 1);
    // Dropped again so that the second half starts with the function missing once more.
    TestDB::AdminExecute(QStringLiteral("DROP FUNCTION IF EXISTS bw_answer"));

    // When recreating does not help the user sees one message; execute never recreates.
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    // This hook counts but creates nothing, so the repeated select fails too. The count goes from
    // 1 to 2 and no further, which shows that recreating is tried once per select and does not
    // loop.
    Data::SetRecreateFunctionsHook([](bool) { ++calls; });
    EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT bw_answer() AS a")));
    EXPECT_EQ(calls, 2);
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    EXPECT_FALSE(Data::SQLExecute(QStringLiteral("DO bw_answer()")));
    EXPECT_EQ(calls, 2);
}

// A CALL sends several results: here the two selects and then a final status. The row set takes
// the first; the others must still be read off, since the protocol accepts no new statement while
// results are waiting.
TEST_F(SqlTest, AProcedureThatReturnsRowsLeavesTheSessionReadyForTheNextStatement)
{
    TestDB::AdminExecute(QStringLiteral("DROP PROCEDURE IF EXISTS bw_rows"));
    TestDB::AdminExecute(QStringLiteral("CREATE PROCEDURE bw_rows(IN n INT) BEGIN SELECT n AS a; SELECT n + 1 AS b; END"));
    // The call is made once as plain text and once prepared, because the two protocols deliver the
    // further results differently.
    for (const QVariantList& params : {QVariantList{}, QVariantList{5}}) {
        RowSet rows;
        const QString call = params.isEmpty() ? QStringLiteral("CALL bw_rows(5)") : QStringLiteral("CALL bw_rows(?)");
        ASSERT_TRUE(Data::SQLSelect(rows, call, params));
        EXPECT_EQ(rows.Column(QStringLiteral("a")).IntegerValue(), 5);
        RowSet next;
        ASSERT_TRUE(Data::SQLSelect(next, QStringLiteral("SELECT 1 AS one")));
        // Through SQLExecute nobody wants the rows at all, yet they have to be cleared from the
        // session just the same for the select after it.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("CALL bw_rows(?)"), {1}));
        ASSERT_TRUE(Data::SQLSelect(next, QStringLiteral("SELECT 2 AS two")));
    }
    TestDB::AdminExecute(QStringLiteral("DROP PROCEDURE bw_rows"));
}

// In MySQL, CREATE FUNCTION commits the open transaction implicitly. Recreating here would make a
// half-finished change permanent, so the select has to fail and leave the hook uncalled.
TEST_F(SqlTest, AMissingFunctionInsideATransactionIsReportedNotRecreated)
{
    static int calls;
    calls = 0;
    Data::SetRecreateFunctionsHook([](bool) { ++calls; });
    ScopedPrompter prompter;
    Data::Transaction transaction;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    RowSet rows;
    EXPECT_FALSE(Data::SQLSelect(rows, QStringLiteral("SELECT bw_missing_function() AS a")));
    EXPECT_EQ(calls, 0);
}

TEST_F(SqlTest, SelectValueGivesTheFirstRowsColumnOrFalse)
{
    // The same maximum is fetched as a plain aggregate and as an expression; both must arrive
    // under the alias with the same number.
    EXPECT_EQ(Data::SQLSelectValue(QStringLiteral("m"), QStringLiteral("SELECT MAX(ID) + 0 AS m FROM db")).toLongLong(),
              Data::SQLSelectValue(QStringLiteral("m"), QStringLiteral("SELECT MAX(ID) AS m FROM db")).toLongLong());
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    const QVariant failed = Data::SQLSelectValue(QStringLiteral("m"), QStringLiteral("SELECT nonsense FROM nowhere"));
    // Failure is a QVariant of type bool. A found 0 also converts to false, so a caller who must
    // tell the two apart has to look at the type.
    EXPECT_EQ(failed.typeId(), QMetaType::Bool);
    EXPECT_FALSE(failed.toBool());
}

// After a save the new value must be in the row set itself and in the database, where GetDBParam
// reads it separately. The apostrophe in the value checks that the update carries texts unharmed.
TEST_F(SqlTest, SaveRecordWritesTheEditedColumnsOfTheRow)
{
    Data::SetDBParam(QStringLiteral("EditMe"), QStringLiteral("before"));
    RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM db WHERE ParamName=?"), {QStringLiteral("EditMe")}));
    rows.Edit();
    rows.SetColumn(QStringLiteral("ParamValue"), QStringLiteral("af'ter"));
    ASSERT_TRUE(Data::SaveRecord(rows));
    EXPECT_EQ(rows.Column(QStringLiteral("ParamValue")).StringValue(), QStringLiteral("af'ter"));
    EXPECT_EQ(Data::GetDBParam(QStringLiteral("EditMe"), QString()), QStringLiteral("af'ter"));

    // A failing save says so, without the SQL
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Unable to save record"), 1, kIconStop);
    rows.Edit();
    rows.SetColumn(QStringLiteral("ParamValue"), QString(300, QLatin1Char('x')));  // longer than the column
    EXPECT_FALSE(Data::SaveRecord(rows));
}

// The first failure spoils the whole transaction: T1 had succeeded, T2 would be valid, but neither
// may remain. Commit returns false, so a caller who checks only its result still learns that
// nothing was saved.
TEST_F(SqlTest, ATransactionThatFailsHalfWayLeavesNoRow)
{
    const qint64 before = CountRows(QStringLiteral("db"));
    ScopedPrompter prompter;
    {
        // The inner block ends the transaction before the rows are counted, so the count shows
        // what remains after the rollback.
        Data::Transaction transaction;
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('T1', 'a')")));
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (NoSuchColumn) VALUES (1)")));
        // Later writes of the failed transaction are refused without another message.
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('T2', 'b')")));
        EXPECT_TRUE(transaction.Failed());
        EXPECT_FALSE(transaction.Commit());
    }
    EXPECT_EQ(CountRows(QStringLiteral("db")), before);
    // The connection works normally afterwards.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('T3', 'c')")));
    EXPECT_EQ(CountRows(QStringLiteral("db")), before + 1);
}

TEST_F(SqlTest, ATransactionLeftWithoutCommitRollsBackAndNestedScopesJoin)
{
    // With 10 rows at the start, the program counts 11 inside the transaction while the other
    // session still counts 10, and after the scope is left without a commit the program counts 10
    // again. The second block commits and ends at 11.
    const qint64 before = CountRows(QStringLiteral("db"));
    {
        Data::Transaction outer;
        {
            // The inner scope ends right after its commit, and neither of these may end the outer
            // transaction; otherwise N1 would survive the rollback.
            Data::Transaction inner;
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('N1', 'a')")));
            EXPECT_TRUE(inner.Commit()) << "an inner commit joins the outer transaction";
        }
        EXPECT_EQ(CountRows(QStringLiteral("db")), before + 1) << "visible inside the transaction";
        auto other = TestDB::OpenSecondConnection();
        EXPECT_EQ(other->Select(QStringLiteral("SELECT COUNT(*) AS n FROM db"), {}).Column(0).IntegerValue(), before)
            << "not visible to another user before the commit";
    }  // left without commit
    EXPECT_EQ(CountRows(QStringLiteral("db")), before);

    {
        Data::Transaction outer;
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('N2', 'a')")));
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(CountRows(QStringLiteral("db")), before + 1);
}

// The server rolls L1 back when the session ends. Running L2 again on a new session would save the
// second half of the change without the first, so inside a transaction the loss is reported
// instead of mended.
TEST_F(SqlTest, ALostConnectionInsideATransactionIsNotRetriedAndNothingIsWritten)
{
    const qint64 before = CountRows(QStringLiteral("db"));
    ScopedPrompter prompter;
    {
        Data::Transaction transaction;
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('L1', 'a')")));
        KillProgramConnection();
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        EXPECT_FALSE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES ('L2', 'b')")));
        // The explanation must say more than the failed statement, because the user also has to
        // learn that the earlier writes of the same change are gone.
        EXPECT_TRUE(prompter->Seen().back().Explanation.contains(QStringLiteral("Nothing of that change was saved")));
        EXPECT_FALSE(transaction.Commit());
    }
    // The next statement outside the transaction reconnects as usual.
    EXPECT_EQ(CountRows(QStringLiteral("db")), before);
    EXPECT_TRUE(Data::DBConnected);
}

TEST_F(SqlTest, ScriptsRunSeveralStatementsButTheOrdinaryPathRunsOne)
{
    // The script separates its statements with line ends as well as semicolons and ends in a
    // semicolon, so the empty remainder must not count as a statement.
    ASSERT_TRUE(Data::SQLExecuteScript(
        QStringLiteral("DROP TABLE IF EXISTS bw_script;\r\nCREATE TABLE bw_script (a INT);\r\nINSERT INTO bw_script VALUES (1),(2);")));
    EXPECT_EQ(CountRows(QStringLiteral("bw_script")), 2);
    ScopedPrompter prompter;
    prompter->ExpectPrefix(QStringLiteral("Database error "));
    // The text is refused as a whole: the table still has both rows, so not even the DELETE before
    // the semicolon was run.
    EXPECT_FALSE(Data::SQLExecute(QStringLiteral("DELETE FROM bw_script; DROP TABLE bw_script")));
    EXPECT_EQ(CountRows(QStringLiteral("bw_script")), 2);
    TestDB::AdminExecute(QStringLiteral("DROP TABLE bw_script"));
}

TEST_F(SqlTest, ASelectSentAheadRunsOnTheServerBeforeItIsReceived)
{
    // Another session holds a lock the select waits for: the select is seen
    // waiting on the server while the program has not asked for its rows
    // (over TLS it is not sent ahead, and runs when received).
    auto other = TestDB::OpenSecondConnection();
    // Lock names are shared by the whole server, not by one database, so the prefix keeps the name
    // apart from other users of the server.
    const QString lock = TestDB::NamePrefix() + QStringLiteral("ahead");
    ASSERT_EQ(other->Select(QStringLiteral("SELECT GET_LOCK(?, 10) AS g"), {lock})
                  .Column(QStringLiteral("g"))
                  .IntegerValue(),
              1);
    // The select waits far longer for the lock than the server can take to show it waiting.
    Data::SelectAhead ahead(QStringLiteral("SELECT GET_LOCK(?, 120) AS g, ? AS v"), {lock, 7});
    // Counted after the select has been sent, so that receiving it can be shown to cost no further
    // round trip.
    const quint64 trips = Data::DB->RoundTrips();
    const QVariantList mine{QVariant::fromValue<qlonglong>(Data::DB->ThreadID())};
    // The question goes through the other session, since the program's own is occupied by the
    // waiting select. It matches the program's thread ID and the start of the statement text in
    // the server's process list.
    const auto waitingOnServer = [&] {
        return other->Select(QStringLiteral("SELECT COUNT(*) AS n FROM information_schema.PROCESSLIST WHERE ID=? "
                                            "AND INFO LIKE 'SELECT GET_LOCK%'"),
                             mine)
                   .Column(QStringLiteral("n"))
                   .IntegerValue() == 1;
    };
    if (Data::DB->UsesTls()) {
        EXPECT_FALSE(waitingOnServer());
    } else {
        // Asked until the server shows it, within a bound far beyond a busy machine's delay.
        QDeadlineTimer bound(std::chrono::seconds(60));
        bool waiting = waitingOnServer();
        while (!waiting && !bound.hasExpired()) waiting = waitingOnServer();
        EXPECT_TRUE(waiting);
    }
    // The lock must be released before Receive. This one thread drives both sessions, so it would
    // otherwise sit in Receive until the lock wait of 120 seconds ran out.
    other->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {lock});
    RowSet rows;
    ASSERT_TRUE(ahead.Receive(rows));
    // GET_LOCK gives 1 when the lock was obtained and 0 when the wait timed out.
    EXPECT_EQ(rows.Column(QStringLiteral("g")).IntegerValue(), 1);
    EXPECT_EQ(rows.Column(QStringLiteral("v")).IntegerValue(), 7);
    if (!Data::DB->UsesTls()) { EXPECT_EQ(Data::DB->RoundTrips(), trips) << "receiving sends nothing"; }
    EXPECT_FALSE(Data::Busy);
    // The select took the lock for the program's session: given back.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DO RELEASE_LOCK(?)"), {lock}));
}

TEST_F(SqlTest, StatementsBetweenSendingAndReceivingFindTheSessionFree)
{
    const qint64 before = CountRows(QStringLiteral("db"));
    Data::SelectAhead counted(QStringLiteral("SELECT COUNT(*) AS n FROM db WHERE ParamName<>?"), {QString()});
    // A second select is not sent ahead while the first is out; it runs when received.
    Data::SelectAhead second(QStringLiteral("SELECT ? AS v"), {5});
    // The first select's result may still be unread on the session at this point. It has to be
    // taken in and kept for its owner before the insert can be sent.
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO db (ParamName, ParamValue) VALUES (?, ?)"),
                                 {QStringLiteral("Between"), QStringLiteral("1")}));
    EXPECT_EQ(CountRows(QStringLiteral("db")), before + 1);
    RowSet rows;
    // The selects are received in the opposite order to their creation, which must not mix up
    // their results.
    ASSERT_TRUE(second.Receive(rows));
    EXPECT_EQ(rows.Column(QStringLiteral("v")).IntegerValue(), 5);
    ASSERT_TRUE(counted.Receive(rows));
    // With 10 rows at the start, the count sent ahead is 10 although the table has 11 by now. Over
    // TLS the select runs only here and finds 11.
    EXPECT_EQ(rows.Column(QStringLiteral("n")).IntegerValue(), Data::DB->UsesTls() ? before + 1 : before)
        << "sent ahead, it ran before the insert";
    {
        // One never received is read and dropped.
        Data::SelectAhead dropped(QStringLiteral("SELECT ? AS v"), {6});
    }
    // This works only if the destructor of the dropped select has cleared its result from the
    // session.
    EXPECT_EQ(CountRows(QStringLiteral("db")), before + 1);
}

TEST_F(SqlTest, ASelectSentAheadThatFailsIsRunAgainAndReportedOrMended)
{
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "), 1, kIconStop);
        Data::SelectAhead broken(QStringLiteral("SELECT * FROM no_such_table WHERE 1=?"), {1});
        RowSet rows;
        EXPECT_FALSE(broken.Receive(rows));
        // The select fails when sent ahead and again when repeated, but the user must see a single
        // message.
        EXPECT_EQ(prompter->Seen().size(), 1u);
    }
    // Sent on a session the server has ended: received on a new one.
    const qint64 before = Data::DB->ThreadID();
    // The kill comes before the select is sent, so sending ahead meets a dead session. The failure
    // must not surface there; Receive has to end with the row from a new session.
    KillProgramConnection();
    Data::SelectAhead lost(QStringLiteral("SELECT ? AS v"), {8});
    RowSet rows;
    ASSERT_TRUE(lost.Receive(rows));
    EXPECT_EQ(rows.Column(QStringLiteral("v")).IntegerValue(), 8);
    EXPECT_NE(Data::DB->ThreadID(), before);
    EXPECT_FALSE(Data::Busy);
}

// Needs no database: the row set is filled by hand through SetData, so only the sorting itself is
// tested.
TEST(RowSetOrder, RowsSortByIntegerColumnsNullFirstTiesKeepTheirOrder)
{
    // Layer, day, event and a tag that shows the order the rows came in.
    const auto row = [](QVariant layer, QVariant day, QVariant event, const char* tag) {
        return std::vector<QVariant>{layer, day, event, QString::fromLatin1(tag)};
    };
    std::vector<Data::ColumnInfo> columns;
    for (const char* name : {"Layer", "DayOfCamp", "EventID", "Tag"})
        columns.push_back(Data::ColumnInfo{QLatin1String(name), QLatin1String(name), QString()});
    Data::RowSet rows;
    rows.SetData(columns, {row(20, QVariant(), QVariant(), "rule"), row(1, 3, 9, "late"), row(1, 2, 12, "b"),
                           row(0, QVariant(), QVariant(), "subject"), row(1, 2, 12, "b again"), row(1, 2, 7, "a"),
                           row(1, QVariant(), 5, "no day")});
    // Moves off the first row on purpose. The loop below starts without MoveFirst and still
    // expects all seven tags, so sorting must bring the row set back to its first row.
    rows.MoveNext();
    rows.SortByIntegers({QStringLiteral("Layer"), QStringLiteral("DayOfCamp"), QStringLiteral("EventID")});
    QStringList order;
    for (; !rows.AfterLastRow(); rows.MoveNext()) order << rows.Column(QStringLiteral("Tag")).StringValue();
    // Layer 0 comes first. In layer 1 the missing day goes before day 2; within day 2 event 7
    // precedes the two rows with event 12, which keep the order they came in; day 3 follows, and
    // layer 20 is last.
    EXPECT_EQ(order, (QStringList{"subject", "no day", "a", "b", "b again", "late", "rule"}));
    EXPECT_THROW(rows.SortByIntegers({QStringLiteral("Missing")}), std::out_of_range);
}

}  // namespace

// The rows of a row set stay in place around an edited, saved or dropped one.
TEST(RowSetRows, EditsAndDropsTouchOnlyTheCurrentRow)
{
    std::vector<Data::ColumnInfo> columns{Data::ColumnInfo{QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("t")},
                                          Data::ColumnInfo{QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("t")}};
    // The key mark is what lets OriginalKeyValues pick the ID column below.
    columns[0].IsPrimaryKey = true;
    Data::RowSet rows;
    rows.SetData(columns, {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3}});
    // Walks the whole set with the row set's own position and leaves it past the end, so each use
    // is followed by a MoveTo before a current row is needed again.
    const auto all = [&rows] {
        QStringList seen;
        for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext())
            seen << rows.Column(0).StringValue() + QLatin1Char('=') +
                        (rows.Column(1).IsNull() ? QStringLiteral("null") : rows.Column(1).StringValue());
        return seen;
    };
    EXPECT_EQ(all(), (QStringList{"1=a", "2=b", "3=null"})) << "a short row is filled with nulls";
    rows.MoveTo(1);
    // The column is found although it is called Name, and the edited value can be read at once,
    // before AcceptEdit. The key values still identify the row being edited, here ID 2.
    rows.SetColumn(QStringLiteral("name"), QStringLiteral("B"));
    EXPECT_EQ(rows.Column(1).StringValue(), QStringLiteral("B"));
    EXPECT_EQ(rows.OriginalKeyValues(), QVariantList{2});
    // Accepting makes the edited values the row's own, so they stay when the position moves on;
    // the rows before and after must be unchanged.
    rows.AcceptEdit();
    EXPECT_EQ(all(), (QStringList{"1=a", "2=B", "3=null"}));
    rows.MoveTo(1);
    rows.DropCurrentRow();
    EXPECT_EQ(rows.RowCount(), 2);
    // Dropping index 1 of the IDs 1, 2, 3 leaves 1, 3 with the position still at index 1. A loop
    // that drops rows must therefore not move on after a drop, or it would skip one.
    EXPECT_EQ(rows.Column(0).IntegerValue(), 3) << "the next row becomes the current one";
    EXPECT_EQ(all(), (QStringList{"1=a", "3=null"}));
    rows.Close();
    EXPECT_EQ(rows.RowCount(), 0);
    EXPECT_TRUE(rows.AfterLastRow());
}
