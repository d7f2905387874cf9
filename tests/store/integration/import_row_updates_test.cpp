// The imports' row updates: every kind of value the imports write is stored
// exactly as a CASE statement of bound values stores it, a row sets only the
// columns it names, a key given twice keeps its first value of each column,
// any number of rows go in one prepared statement, and a value the column
// refuses fails the call with the server's message and nothing of it left.

#include "integration/ImportRowUpdates.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

using Integration::RowUpdate;

// Columns of the kinds the imports write (latin1 as the schema's tables, one
// utf8mb4 text and column for the characters latin1 cannot hold), each with a
// default a row that does not name it keeps.
const QString kColumns = QStringLiteral(
    "(K INT UNSIGNED NOT NULL PRIMARY KEY, I INT NOT NULL DEFAULT 7, U TINYINT UNSIGNED NOT NULL DEFAULT 1, "
    "B BIGINT UNSIGNED NOT NULL DEFAULT 3, V VARCHAR(40) NOT NULL DEFAULT 'kept', "
    "W VARCHAR(20) CHARACTER SET utf8mb4 NOT NULL DEFAULT 'kept', X TEXT CHARACTER SET utf8mb4 NOT NULL, "
    "Q VARCHAR(40) NOT NULL DEFAULT '', D DATE NOT NULL DEFAULT '2001-02-03', "
    "T DATETIME NOT NULL DEFAULT '2001-02-03 04:05:06', F DOUBLE NOT NULL DEFAULT 0.5, "
    "C DECIMAL(8,2) NOT NULL DEFAULT 1.25, R FLOAT NOT NULL DEFAULT 2.5, N VARCHAR(12) NULL DEFAULT 'set', "
    "M INT NULL DEFAULT 5, UpdateBy INT UNSIGNED NOT NULL DEFAULT 0, "
    "UpdateDate DATETIME NOT NULL DEFAULT '2000-01-01 00:00:00', Seq INT UNSIGNED NOT NULL DEFAULT 0) "
    "ENGINE=InnoDB DEFAULT CHARSET=latin1");

// Every column but UpdateDate, texts in hex (a '?' put for a character shows).
const QString kRowText = QStringLiteral(
    "CONCAT_WS('|', K, I, U, B, HEX(V), HEX(W), HEX(X), HEX(Q), D, T, F, C, R, IFNULL(HEX(N), 'null'), "
    "IFNULL(M, 'null'), UpdateBy, Seq)");

// The table the call writes, and the one the CASE statement writes.
const QString kTable = QStringLiteral("rowupdate");
const QString kCaseTable = QStringLiteral("rowupdatecase");

// Writes the rows as one UPDATE of CASE lists with bound values, as the
// imports wrote them before: for each column, the rows that name it in their
// order (the first WHEN of a key wins), the column itself for the others.
bool WriteWithCase(const QString& table, const std::vector<RowUpdate>& rows)
{
    QStringList columns;
    for (const RowUpdate& row : rows)
        for (const auto& [name, value] : row.Values)
            if (!columns.contains(name)) columns << name;
    QStringList sets;
    QVariantList params;
    for (const QString& column : columns) {
        QString set = column + QStringLiteral("=CASE K");
        for (const RowUpdate& row : rows)
            for (const auto& [name, value] : row.Values)
                if (name == column) {
                    set += QStringLiteral(" WHEN ? THEN ?");
                    params << Data::Id(row.Key) << value;
                }
        sets << set + QStringLiteral(" ELSE ") + column + QStringLiteral(" END");
    }
    sets << QStringLiteral("UpdateBy=?");
    params << Data::Id(Data::CurrentUserID);
    QStringList keys;
    for (const RowUpdate& row : rows) {
        keys << QStringLiteral("?");
        params << Data::Id(row.Key);
    }
    return Data::SQLExecute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(',')) +
                                QStringLiteral(" WHERE K IN (") + keys.join(QLatin1Char(',')) + QLatin1Char(')'),
                            params);
}

class ImportRowUpdatesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        Data::CurrentUserID = 3;
        for (const QString& table : {kTable, kCaseTable})
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE ") + table + kColumns));
    }

    void TearDown() override
    {
        for (const QString& table : {kTable, kCaseTable})
            Data::SQLExecute(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + table);
        DatabaseTest::TearDown();
    }

    // Rows with the keys 1 to count, every column at its default.
    static void AddRows(qint64 count)
    {
        for (const QString& table : {kTable, kCaseTable})
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO ") + table +
                                         QStringLiteral(" (K, X) SELECT seq, 'kept' FROM seq_1_to_") +
                                         QString::number(count)));
    }

    // Each row of the table as text, in key order.
    static QStringList Rows(const QString& table)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT ") + kRowText + QStringLiteral(" AS Line FROM ") +
                                              table + QStringLiteral(" ORDER BY K")));
        QStringList lines;
        for (; !rows.AfterLastRow(); rows.MoveNext()) lines << rows.Column(QStringLiteral("Line")).StringValue();
        return lines;
    }

    // The rows the call left where the CASE statement leaves them, after both
    // wrote the same updates.
    static void ExpectAsCase(const std::vector<RowUpdate>& updates)
    {
        ASSERT_TRUE(Integration::UpdateRows(kTable, QStringLiteral("K"), updates));
        ASSERT_TRUE(WriteWithCase(kCaseTable, updates));
        EXPECT_EQ(Rows(kTable), Rows(kCaseTable));
    }

    // The column's value in the row of the key as text ("null" for NULL).
    static QString Value(const QString& column, qint64 key)
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(
            rows, QStringLiteral("SELECT IFNULL(%1, 'null') AS v FROM %2 WHERE K=?").arg(column, kTable),
            {Data::Id(key)}));
        return rows.AfterLastRow() ? QStringLiteral("no row") : rows.Column(QStringLiteral("v")).StringValue();
    }

    static quint64 RoundTrips() { return Data::DB->RoundTrips(); }
};

// One value for one column, written in a row of its own.
struct ValueCase {
    const char* Column;
    QVariant Value;
};

std::vector<ValueCase> ValueCases()
{
    const QString big = QString(3000, QLatin1Char('x')) + QStringLiteral("\"'\\\n") + QString(3000, QLatin1Char('y'));
    return {
        {"I", Data::Id(0)},
        {"I", Data::Id(-5)},
        {"I", Data::Id(2147483647)},
        {"I", QVariant(int(-2147483647 - 1))},
        {"U", QVariant(true)},
        {"U", QVariant(false)},
        {"U", Data::Id(255)},
        {"B", QVariant(quint64(9007199254740993))},
        {"B", Data::Id(std::numeric_limits<qint64>::max())},
        {"V", QString()},
        {"V", QStringLiteral("O'Brien \"Jr\"")},
        {"V", QStringLiteral("back\\slash \\\" \\n")},
        {"V", QStringLiteral("line\nbreak\r\ttab")},
        {"V", QStringLiteral("ctl \x01\x1f\x7f end")},
        {"V", QStringLiteral("Zo\u00eb \u00c7a \u20ac \u00df")},
        {"V", QStringLiteral("  spaced  ")},
        {"V", QStringLiteral("Mixed Case")},
        {"W", QStringLiteral("\u65e5\u672c \u00e9")},
        {"W", QStringLiteral("smile \U0001F600!")},
        {"W", QStringLiteral("</script> \u2028")},
        {"X", QString()},
        {"X", big},
        {"X", QStringLiteral("nul ") + QChar(0) + QStringLiteral(" inside")},
        {"X", QStringLiteral("{\"json\": [1, 2]}")},
        {"Q", QVariant(0.1)},
        {"Q", QVariant(1.0 / 3)},
        {"Q", QVariant(1e21)},
        {"Q", QVariant(-2.5e-7)},
        {"Q", QVariant(12.0)},
        {"D", QDate(2025, 6, 29)},
        {"D", QDateTime(QDate(2012, 2, 29), QTime(0, 0))},
        {"D", QStringLiteral("2025-08-23")},
        {"T", QDateTime(QDate(2025, 6, 29), QTime(13, 45, 7))},
        {"T", QDate(2025, 8, 23)},
        {"T", QStringLiteral("2026-07-01 00:00:00")},
        {"T", QStringLiteral("2026-07-01")},
        {"F", QVariant(0.1)},
        {"F", QVariant(0.1 + 0.2)},
        {"F", QVariant(1e300)},
        {"F", QVariant(5e-324)},
        {"F", QVariant(-0.0)},
        {"F", QVariant(123456789.125)},
        {"F", QVariant(float(0.1f))},
        {"C", QVariant(123.455)},
        {"C", QVariant(-0.005)},
        {"C", QVariant(999999.99)},
        {"R", QVariant(0.1)},
        {"R", QVariant(3.4e38)},
        {"N", QVariant()},
        {"N", QStringLiteral("named")},
        {"M", QVariant()},
        {"Seq", Data::Id(4)},
    };
}

TEST_F(ImportRowUpdatesTest, EveryKindOfValueIsStoredAsTheCaseStatementStoresIt)
{
    const std::vector<ValueCase> cases = ValueCases();
    AddRows(qint64(cases.size()) + 10);
    std::vector<RowUpdate> updates;
    for (size_t i = 0; i < cases.size(); ++i)
        updates.push_back({qint64(i) + 1, {{QLatin1String(cases[i].Column), cases[i].Value}}});
    const qint64 more = qint64(cases.size());
    // A row naming several columns, one naming none, a key named twice (each
    // column's first value wins, a later row adds the columns it alone names),
    // a column named twice in one row, a key no row has.
    updates.push_back({more + 1,
                       {{QStringLiteral("I"), Data::Id(11)},
                        {QStringLiteral("V"), QStringLiteral("several")},
                        {QStringLiteral("T"), QDateTime(QDate(2025, 7, 4), QTime(9, 0))},
                        {QStringLiteral("F"), QVariant(2.75)},
                        {QStringLiteral("N"), QVariant()}}});
    updates.push_back({more + 2, {}});
    updates.push_back({more + 3, {{QStringLiteral("V"), QStringLiteral("first")}}});
    updates.push_back(
        {more + 3, {{QStringLiteral("V"), QStringLiteral("second")}, {QStringLiteral("I"), Data::Id(9)}}});
    updates.push_back({more + 4, {{QStringLiteral("I"), Data::Id(1)}, {QStringLiteral("I"), Data::Id(2)}}});
    updates.push_back({more + 100, {{QStringLiteral("I"), Data::Id(5)}}});
    ExpectAsCase(updates);

    // What that is, for the cases that say what the call is for: texts as given,
    // each column's first value of a key, unnamed columns kept, every listed
    // row stamped and no other.
    for (size_t i = 0; i < cases.size(); ++i) {
        const bool text =
            cases[i].Value.typeId() == QMetaType::QString && QByteArray("VWX").contains(cases[i].Column[0]);
        if (!text) continue;
        EXPECT_EQ(Value(QLatin1String(cases[i].Column), qint64(i) + 1), cases[i].Value.toString()) << i;
    }
    EXPECT_EQ(Value(QStringLiteral("V"), more + 3), QStringLiteral("first"));
    EXPECT_EQ(Value(QStringLiteral("I"), more + 3), QStringLiteral("9"));
    EXPECT_EQ(Value(QStringLiteral("I"), more + 4), QStringLiteral("1"));
    EXPECT_EQ(Value(QStringLiteral("V"), more + 2), QStringLiteral("kept"));
    EXPECT_EQ(Value(QStringLiteral("N"), more + 1), QStringLiteral("null"));
    EXPECT_EQ(Value(QStringLiteral("N"), more + 5), QStringLiteral("set"));
    EXPECT_EQ(Value(QStringLiteral("UpdateBy"), more + 5), QStringLiteral("0"));
    for (qint64 key = 1; key <= more + 4; ++key) {
        EXPECT_EQ(Value(QStringLiteral("UpdateBy"), key), QStringLiteral("3")) << key;
        EXPECT_NE(Value(QStringLiteral("UpdateDate"), key), QStringLiteral("2000-01-01 00:00:00")) << key;
    }
    EXPECT_EQ(Value(QStringLiteral("UpdateDate"), more + 5), QStringLiteral("2000-01-01 00:00:00"))
        << "a row not listed keeps its stamp";
}

TEST_F(ImportRowUpdatesTest, ColumnsOfMixedKindsAndValuesWithoutAJsonFormAreStoredAsTheCaseStatementStoresThem)
{
    AddRows(8);
    ExpectAsCase({
        {1, {{QStringLiteral("V"), Data::Id(42)}, {QStringLiteral("F"), Data::Id(3)}}},
        {2, {{QStringLiteral("V"), QStringLiteral("text")}, {QStringLiteral("F"), QVariant(0.25)}}},
        {3, {{QStringLiteral("X"), QByteArray("bytes \x01\x02")}}},
        {4, {{QStringLiteral("B"), QVariant(std::numeric_limits<quint64>::max())}}},
        {5, {{QStringLiteral("Q"), QVariant(std::numeric_limits<double>::infinity())}}},
        {6, {{QStringLiteral("M"), QVariant()}, {QStringLiteral("I"), QVariant(1.5)}}},
        {7, {{QStringLiteral("I"), Data::Id(8)}}},
    });
}

TEST_F(ImportRowUpdatesTest, AnyNumberOfRowsGoInOneStatementOfOneText)
{
    AddRows(1200);
    const auto updates = [](qint64 count) {
        std::vector<RowUpdate> rows;
        for (qint64 key = 1; key <= count; ++key)
            rows.push_back({key,
                            {{QStringLiteral("V"), QStringLiteral("name %1").arg(key)},
                             {QStringLiteral("I"), Data::Id(key)},
                             {QStringLiteral("T"), QDateTime(QDate(2025, 6, 1).addDays(key % 90), QTime(0, 0))},
                             {QStringLiteral("Seq"), Data::Id(key % 3)}}});
        if (count > 2) rows[1].Values.pop_back();  // not every row names every column
        return rows;
    };
    ASSERT_TRUE(Integration::UpdateRows(kTable, QStringLiteral("K"), updates(2)));
    for (const qint64 count : {1200, 3, 700}) {
        const quint64 before = RoundTrips();
        ASSERT_TRUE(Integration::UpdateRows(kTable, QStringLiteral("K"), updates(count)));
        EXPECT_EQ(RoundTrips() - before, 1u) << count << " rows";
    }
    ASSERT_TRUE(WriteWithCase(kCaseTable, updates(2)));
    ASSERT_TRUE(WriteWithCase(kCaseTable, updates(1200)));
    ASSERT_TRUE(WriteWithCase(kCaseTable, updates(3)));
    ASSERT_TRUE(WriteWithCase(kCaseTable, updates(700)));
    EXPECT_EQ(Rows(kTable), Rows(kCaseTable));
}

TEST_F(ImportRowUpdatesTest, RowsBeyondTheStatementSizeGoInSeveralStatements)
{
    AddRows(60);
    std::vector<RowUpdate> updates;
    for (qint64 key = 1; key <= 60; ++key)
        updates.push_back({key,
                           {{QStringLiteral("X"), QString(key == 30 ? 5000 : 40, QChar(char16_t(u'a' + key % 26)))},
                            {QStringLiteral("I"), Data::Id(key)}}});
    updates.push_back({30, {{QStringLiteral("X"), QStringLiteral("later")}}});
    const Batch::ScopedLimits limits({Batch::kProtocolMaxValues, 1000});
    ExpectAsCase(updates);
}

TEST_F(ImportRowUpdatesTest, AValueTheColumnRefusesFailsTheCallAndLeavesNothing)
{
    const struct {
        const char* Column;
        QVariant Value;
        QString Message;
    } cases[] = {
        {"V", QString(41, QLatin1Char('v')), QStringLiteral("Database error Data too long for column 'V'")},
        {"T", QStringLiteral("2026-02-30 10:00:00"), QStringLiteral("Database error Incorrect datetime value")},
        {"D", QStringLiteral("someday"), QStringLiteral("Database error Incorrect date value")},
        {"U", Data::Id(256), QStringLiteral("Database error Out of range value for column 'U'")},
        {"I", QStringLiteral("abc"), QStringLiteral("Database error Incorrect integer value")},
        {"V", QVariant(), QStringLiteral("Database error Column 'V' cannot be null")},
        {"V", QStringLiteral("\u65e5\u672c"),
         QStringLiteral("The field V holds a character the database cannot store.")},
    };
    AddRows(3);
    const QStringList before = Rows(kTable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(c.Message);
            Data::Transaction transaction;
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE rowupdate SET I=99 WHERE K=3")));
            EXPECT_FALSE(Integration::UpdateRows(kTable, QStringLiteral("K"),
                                                 {{1, {{QStringLiteral("I"), Data::Id(12)}}},
                                                  {2, {{QLatin1String(c.Column), c.Value}}}}));
            EXPECT_TRUE(transaction.Failed());
        }
        EXPECT_EQ(Rows(kTable), before);
    }
}

}  // namespace
