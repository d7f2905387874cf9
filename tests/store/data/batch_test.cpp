// The set-based statement helpers: bound-value lists, rows inserted whole,
// many rows and journal rows written with as few statements as the bound-value
// limit allows, in their order, and nothing half-made.

#include "data/Batch.h"

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/people_fixture.h"
#include "support/KeyStep.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <QDateTime>

namespace {

using namespace PeopleFixture;

// The statements traced while the capture lived that begin with the text.
qsizetype Statements(const TraceCapture& trace, const QString& begin)
{
    qsizetype n = 0;
    // The match is on the start of the line and minds letter case, so the caller must give the
    // statement's opening exactly as it is traced, backquotes included.
    for (const QString& line : trace.Lines())
        if (line.startsWith(QStringLiteral("Sql: ") + begin)) ++n;
    return n;
}

// Each traced statement that begins with the text, as "N rows" (its tuples)
// or "N documents" (the documents it reads its rows from), in their order.
std::vector<QString> StatementShapes(const TraceCapture& trace, const QString& begin)
{
    std::vector<QString> shapes;
    for (const QString& line : trace.Lines()) {
        if (!line.startsWith(QStringLiteral("Sql: ") + begin)) continue;
        // Documents are looked for first because "JSON_TABLE(?" itself contains "(?" and would be
        // counted as a row. For tuples, "(?,?),(?,?)" gives 2 rows.
        const qsizetype documents = line.count(QStringLiteral("JSON_TABLE(?"));
        shapes.push_back(documents ? QStringLiteral("%1 documents").arg(documents)
                                   : QStringLiteral("%1 rows").arg(line.count(QStringLiteral("(?"))));
    }
    return shapes;
}

// These helpers work on lists alone, so the test needs no database fixture.
TEST(BatchLists, MarksIdsDistinctAndChunks)
{
    EXPECT_EQ(Batch::Marks(0), QString());
    EXPECT_EQ(Batch::Marks(1), QStringLiteral("?"));
    EXPECT_EQ(Batch::Marks(3), QStringLiteral("?,?,?"));

    // The ids must stay 64-bit integers in the variants, in the order given.
    const QVariantList params = Batch::IdParams({7, 3});
    ASSERT_EQ(params.size(), 2);
    EXPECT_EQ(params[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(params[0].toLongLong(), 7);
    EXPECT_EQ(params[1].toLongLong(), 3);

    // The first appearance of an id fixes its place: 5, 2, 5, 9, 2 becomes 5, 2, 9, without
    // sorting.
    EXPECT_EQ(Batch::Distinct({5, 2, 5, 9, 2}), (QList<qint64>{5, 2, 9}));
    EXPECT_TRUE(Batch::Distinct({}).isEmpty());

    const std::vector<QList<qint64>> chunks = Batch::Chunks({1, 2, 3, 4, 5}, 2);
    EXPECT_EQ(chunks, (std::vector<QList<qint64>>{{1, 2}, {3, 4}, {5}}));
    // An empty list gives no chunk, not one empty chunk, so a loop over the chunks makes no
    // statement with an empty list of marks.
    EXPECT_TRUE(Batch::Chunks({}).empty());
    QList<qint64> many;
    // With the default size of 500, 1001 ids make chunks of 500, 500 and 1; the last holds just
    // the id 1000.
    for (qint64 i = 0; i < 1001; ++i) many << i;
    const std::vector<QList<qint64>> pieces = Batch::Chunks(many);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 500);
    EXPECT_EQ(pieces[2], QList<qint64>{1000});
}

class BatchWrites : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The tests look for this number again as UpdateBy in the rows and UserID in the journal.
        Data::CurrentUserID = 4;
    }
};

TEST_F(BatchWrites, InsertRowStampsTheRowAndFillsTheDefaults)
{
    // A second is taken off because the stored time may have lost its fraction and would then lie
    // before the moment of the call.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    // Three things in one call: a column name in another letter case is matched, a column the
    // table lacks is passed over without failing the insert, and a given value wins over the
    // default.
    const qint64 id = Batch::InsertRow(ItemType::Dept, {{QStringLiteral("name"), QStringLiteral("Waterfront")},
                                                        {QStringLiteral("NoSuchColumn"), 5},
                                                        {QStringLiteral("ShowRecurring"), 1}});
    ASSERT_GT(id, 0);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM dept WHERE DeptID=?"), {id});
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Waterfront"))
        << "a column named in another letter case";
    // Not given in the call, so this is the default text filled in for a new record.
    EXPECT_EQ(row.Column(QStringLiteral("Description")).StringValue(), QStringLiteral("[New]"));
    EXPECT_EQ(row.Column(QStringLiteral("ShowRecurring")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("HeadStaffID")).IntegerValue(), 0);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), 4);
    EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), 0);
    const QDateTime stamped = row.Column(QStringLiteral("UpdateDate")).DateTimeValue();
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime());
}

TEST_F(BatchWrites, ARefusedValueLeavesNoRowBehind)
{
    ScopedPrompter prompter;
    // Just the start is compared, as the rest of the message depends on the database's own error.
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    // One character over the column's width. The failed insert is reported as id 0, the value
    // callers must test for.
    EXPECT_EQ(Batch::InsertRow(ItemType::Dept, {{QStringLiteral("Name"), QString(16, QLatin1Char('x'))}}), 0)
        << "Name holds 15 characters";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM dept")), 0);
}

TEST_F(BatchWrites, InsertRowsGoInInTheirOrderWithAsFewStatementsAsTheLimitAllows)
{
    // The shapes are counted from traced statements, so tracing must be on before the captures
    // begin.
    Data::DebugSQL = true;
    // A dept row binds 10 values (7 columns and the stamps): 3 rows a statement
    // of tuples. More go in one statement from documents, of at most 40 bytes
    // in the small cases (a row's array takes 8 or 9); a column whose values
    // are of two kinds keeps the tuples.
    const struct {
        // Statements lists the shape of each INSERT expected, in order. No rows means no statement
        // at all.
        int Rows;
        // The first number is the most values a statement may bind, and the third, where given,
        // the bytes of a document. With 30 values, 3 rows of 10 just fit as tuples, while 4 rows
        // need 40 and go as a document.
        Batch::Limits Limits;
        // Puts the text "1" among whole numbers in the second row, so the column has two kinds of
        // value. Its 4 rows then go as tuples, 3 and 1. A limit of 5 bytes, by contrast, is less
        // than any row takes, so 7 rows need 7 documents.
        bool Mixed;
        std::vector<QString> Statements;
    } cases[] = {
        {0, {30, 1 << 20}, false, {}},
        {3, {30, 1 << 20}, false, {QStringLiteral("3 rows")}},
        {4, {30, 1 << 20}, false, {QStringLiteral("1 documents")}},
        {7, {30, 1 << 20}, false, {QStringLiteral("1 documents")}},
        {7, {30, 1 << 20, 40}, false, {QStringLiteral("2 documents")}},
        {7, {30, 1 << 20, 5}, false, {QStringLiteral("7 documents")}},
        {4, {30, 1 << 20}, true, {QStringLiteral("3 rows"), QStringLiteral("1 rows")}},
    };
    // Numbers the rows across the cases, so that the names run from D0 to D31 and one pass over
    // the table can check them all at the end. The mixed case starts at 28; its second row is
    // number 29, which is odd, so its text "1" agrees with that check.
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rows << " rows, documents of " << c.Limits.Document << " bytes"
                                        << (c.Mixed ? ", mixed" : ""));
        std::vector<QVariantList> rows;
        for (int i = 0; i < c.Rows; ++i)
            rows.push_back({c.Mixed && i == 1 ? QVariant(QStringLiteral("1")) : QVariant((made + i) % 2),
                            QStringLiteral("D%1").arg(made + i)});
        const Batch::ScopedLimits limits(c.Limits);
        TraceCapture trace;
        // The columns are given in another order than they are checked in, and NAME in capitals,
        // so they must be matched by name without regard to letter case.
        ASSERT_TRUE(Batch::InsertRows(ItemType::Dept, {QStringLiteral("ShowRecurring"), QStringLiteral("NAME")}, rows));
        EXPECT_EQ(StatementShapes(trace, QStringLiteral("INSERT")), c.Statements);
        made += c.Rows;
    }

    Data::RowSet stored = Select(QStringLiteral("SELECT Name, Description, ShowRecurring, UpdateBy, Seq FROM dept "
                                                "ORDER BY DeptID"));
    ASSERT_EQ(stored.RowCount(), made);
    // Rows read by key must come back in the order they were given, across statements and
    // documents alike. One bad row ends the loop, as a shift would otherwise report every row
    // after it.
    for (int i = 0; !stored.AfterLastRow(); stored.MoveNext(), ++i) {
        if (stored.Column(QStringLiteral("Name")).StringValue() != QStringLiteral("D%1").arg(i) ||
            stored.Column(QStringLiteral("ShowRecurring")).IntegerValue() != i % 2 ||
            stored.Column(QStringLiteral("Description")).StringValue() != QStringLiteral("[New]") ||
            stored.Column(QStringLiteral("UpdateBy")).IntegerValue() != 4 || stored.Column(QStringLiteral("Seq")).IntegerValue() != 0) {
            ADD_FAILURE() << "row " << i << " is not as given";
            break;
        }
    }
}

// Values read from a document are stored as the same values bound in tuples:
// the rows go in once each way and compare column by column.
TEST_F(BatchWrites, RowsFromDocumentsAreStoredAsBoundRowsAre)
{
    // Quotes, backslashes and control characters are what a JSON document must escape and the
    // server turn back; the accented text checks the character set, and the null string that a
    // missing text is treated alike both ways.
    const QString texts[] = {QString(),
                             QStringLiteral("plain"),
                             QStringLiteral("quote \" and ' and back\\slash \\\\ \\n"),
                             QStringLiteral("line\nbreak\ttab\r\x01\x1f end"),
                             QStringLiteral("Zoë – Ærøskøbing ½ €"),
                             QString(149, QLatin1Char('w'))};
    // Integers of two sizes and a boolean, with the ends of the signed 32-bit range. They differ
    // in type but still go by document, unlike a number mixed with text.
    const QVariant days[] = {0, -7, true, qint64(2147483647), qint64(-2147483648LL), 12};
    const QVariant flags[] = {0, 1, true, false, 255u, quint64(7)};
    // Fractions that have no exact binary form, very small and very large values and a float: the
    // number written into the document must lead to the same stored value as the bound one.
    const QVariant costs[] = {0.1, 2.5, -1e-7, 1e20, 123456.789, 1.0f / 3};
    // Date-times, plain dates and texts in one column, one with 600 milliseconds, so that whatever
    // happens to the fraction must happen the same both ways.
    const QVariant times[] = {QDateTime(QDate(2025, 7, 4), QTime(13, 5, 9)), QDate(2025, 8, 1),
                              QStringLiteral("2025-06-30 23:59:59"), QDateTime(QDate(2025, 7, 4), QTime(1, 2, 3, 600)),
                              QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QStringLiteral("2025-07-04")};
    std::vector<QVariantList> events, outs;
    for (size_t i = 0; i < std::size(texts); ++i) {
        // Notes takes the next text along, wrapping at the end, so each text is tried in two
        // columns and no row has the same text in both.
        events.push_back({texts[i], texts[(i + 1) % std::size(texts)], days[i], flags[i], costs[i]});
        outs.push_back({times[i], times[(i + 3) % std::size(times)], texts[i], qint64(i + 1)});
    }
    const QStringList eventColumns{QStringLiteral("Custom"), QStringLiteral("Notes"), QStringLiteral("DayOfCamp"),
                                   QStringLiteral("Chained"), QStringLiteral("Cost")};
    const QStringList outColumns{QStringLiteral("OutDate"), QStringLiteral("InDate"), QStringLiteral("Notes"),
                                 QStringLiteral("StaffID")};
    Data::DebugSQL = true;
    // Tuples go first, so by key the first six rows are the bound ones and the next six those from
    // documents.
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "from documents" : "as tuples");
        // 40 values are too few for six rows as tuples, which forces documents; the protocol's
        // maximum leaves room for them all in one statement.
        const Batch::ScopedLimits limits({documents ? 40 : Batch::kProtocolMaxValues, 1 << 20});
        TraceCapture trace;
        ASSERT_TRUE(Batch::InsertRows(ItemType::Event, eventColumns, events));
        ASSERT_TRUE(Batch::InsertRows(ItemType::OutOfCamp, outColumns, outs));
        EXPECT_EQ(Statements(trace, QStringLiteral("INSERT INTO `event` (")), 1);
        bool read = false;
        // Makes sure that each pass went the way it claims. If both used tuples, the comparison
        // below would pass and prove nothing.
        for (const QString& line : trace.Lines()) read = read || line.contains(QStringLiteral("JSON_TABLE"));
        EXPECT_EQ(read, documents);
    }
    // Reads a whole result as text, with nulls written as "<null>" so that they are not taken for
    // empty strings.
    const auto halves = [&](const QString& sql) {
        Data::RowSet rows = Select(sql);
        std::vector<QStringList> all;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            QStringList values;
            for (int c = 0; c < int(rows.Columns().size()); ++c)
                values << (rows.Column(c).IsNull() ? QStringLiteral("<null>") : rows.Column(c).StringValue());
            all.push_back(values);
        }
        return all;
    };
    // HEX compares the stored bytes, which plain text might hide after conversion. Week, ActID and
    // InCamp were not given, so their defaults are compared too.
    for (const QString& sql :
         {QStringLiteral("SELECT Custom, Notes, DayOfCamp, Chained, Cost, HEX(Custom), HEX(Notes), Week, ActID "
                         "FROM event ORDER BY EventID"),
          QStringLiteral("SELECT OutDate, InDate, Notes, StaffID, InCamp, HEX(Notes) FROM outofcamp ORDER BY ID")}) {
        SCOPED_TRACE(sql.toStdString());
        const std::vector<QStringList> all = halves(sql);
        ASSERT_EQ(all.size(), 2 * std::size(texts));
        // Row i of the tuples is set against row i + 6, the same values from a document.
        for (size_t i = 0; i < std::size(texts); ++i)
            EXPECT_EQ(all[i], all[i + std::size(texts)]) << "row " << i;
    }
}

// A value the column refuses in a statement from documents fails the whole
// statement with the message a bound value gets: no row of it is left.
TEST_F(BatchWrites, ARefusedValueInADocumentLeavesNoRow)
{
    // The snowman lies within the basic plane and the tent beyond it; the column can store
    // neither, and both must give the same message.
    const struct {
        qint64 ItemType;
        QString Column, Refused, Message;
    } cases[] = {
        {ItemType::Dept, QStringLiteral("Name"), QString(16, QLatin1Char('x')), QStringLiteral("Database error")},
        {ItemType::Event, QStringLiteral("Notes"), QStringLiteral("a ☃ snowman"),
         QStringLiteral("The field Notes holds a character the database cannot store.")},
        {ItemType::Event, QStringLiteral("Notes"), QStringLiteral("a \U0001F3D5 camp"),
         QStringLiteral("The field Notes holds a character the database cannot store.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column.toStdString());
        std::vector<QVariantList> rows;
        // The bad value is the fifth of six, so there are good rows before and after it that must
        // not be left behind.
        for (int i = 0; i < 6; ++i) rows.push_back({i == 4 ? c.Refused : QStringLiteral("D%1").arg(i)});
        // Two dept rows of 10 values would fill a statement of tuples, so six rows go by document.
        const Batch::ScopedLimits limits({20, 1 << 20});
        ScopedPrompter prompter;
        prompter->ExpectPrefix(c.Message);
        EXPECT_FALSE(Batch::InsertRows(c.ItemType, {c.Column}, rows));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM `") + Data::GetTableName(c.ItemType) + QLatin1Char('`')), 0);
    }
}

// Replicated and multi-primary servers hand out keys in steps of more than
// one: the keys given back are the ones the server gave each row.
TEST_F(BatchWrites, TheKeysOfNewRowsAreTheServersWhateverItsStep)
{
    // A step of 1 is the plain case. With increment 3 and offset 2 the server hands out keys from
    // the series 2, 5, 8, so counting up by one from the first key would give wrong ids.
    for (const auto& [increment, offset] : {std::pair{1, 1}, {2, 1}, {3, 2}}) {
        SCOPED_TRACE(testing::Message() << "increment " << increment << ", offset " << offset);
        const TestDB::ScopedKeyStep step(increment, offset);
        std::vector<QVariantList> rows;
        for (int i = 0; i < 5; ++i) rows.push_back({QStringLiteral("S%1 %2").arg(increment).arg(i)});
        QList<qint64> keys;
        {
            // In statements of two rows: each statement's keys follow the last's.
            const Batch::ScopedLimits limits({20, 1 << 20});
            // Five rows in statements of two make three statements, and the keys of all three must
            // end up in one list in row order.
            ASSERT_TRUE(Batch::InsertRowsWithKeys(ItemType::Dept, {QStringLiteral("Name")}, rows, keys));
        }
        ASSERT_EQ(keys.size(), 5);
        // Each key is looked up in the table and must lead to the name of the row at the same
        // place. A guessed key would find no row or another one.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM dept WHERE DeptID=?"), {keys[i]}).Column(0).StringValue(),
                      rows[size_t(i)][0].toString());
    }
}

TEST_F(BatchWrites, LogEntriesAreWrittenInTheirOrderAtOneTime)
{
    Data::DebugSQL = true;
    {
        TraceCapture trace;
        // Nothing to write counts as success.
        EXPECT_TRUE(Batch::WriteLogEntries({}));
        EXPECT_EQ(Statements(trace, QStringLiteral("INSERT")), 0) << "no statement for no entries";
    }

    // One statement: of tuples where one carries the rows (at most 14 values
    // here: two rows), else from as many documents as the bytes need. A row's
    // array takes its two texts' bytes (two for each é) and some 30 more; a
    // row longer than a document alone goes alone.
    const auto entry = [](qint64 i, qsizetype textLength) {
        // Odd entries are deletes and each third has an image, with escaped quotes inside, so
        // neighbouring rows differ. The text is padded to the length with é, two bytes apiece,
        // which makes bytes and characters differ: 1000 characters take nearly 2000 bytes.
        return Batch::LogEntry{i % 2 ? kLogDelete : kLogUpdate, ItemType::Dept, 100 + i,
                               QStringLiteral("Entry %1 ").arg(i).leftJustified(textLength, QChar(0xe9)),
                               i % 3 ? QString() : QStringLiteral("{\"DeptID\":%1,\"Name\":\"a \\\"b\\\"\"}").arg(100 + i)};
    };
    // Five texts of 1000 take a little over 10000 bytes, so the fifth needs a second document. Two
    // of 3000 come to about 12000 and cannot share one. A text of 6000 goes alone, and the short
    // entries around it cannot be joined without breaking the order, which makes three.
    const struct {
        qint64 Document;
        std::vector<qsizetype> Texts;
        QString Statement;
    } cases[] = {
        {1 << 20, {10, 10}, QStringLiteral("2 rows")},
        {1 << 20, {10, 10, 10}, QStringLiteral("1 documents")},
        {10000, {1000, 1000, 1000, 1000, 1000}, QStringLiteral("2 documents")},
        {10000, {2000, 2000, 10}, QStringLiteral("1 documents")},
        {10000, {3000, 3000, 3000}, QStringLiteral("3 documents")},
        {10000, {10, 4000, 10}, QStringLiteral("1 documents")},
        {10000, {10, 6000, 10}, QStringLiteral("3 documents")},
    };
    std::vector<Batch::LogEntry> entries;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Texts.size() << " entries, documents of " << c.Document << " bytes");
        std::vector<Batch::LogEntry> these;
        // The number counts on over the cases, so that each entry has its own RecordID and text in
        // the final comparison.
        for (qsizetype length : c.Texts) these.push_back(entry(qint64(entries.size() + these.size()), length));
        const Batch::ScopedLimits limits({14, 1 << 20, c.Document});
        TraceCapture trace;
        ASSERT_TRUE(Batch::WriteLogEntries(these));
        // Exactly one statement is expected in each case, whatever the number of documents it
        // reads.
        EXPECT_EQ(StatementShapes(trace, QStringLiteral("INSERT INTO log")), std::vector<QString>{c.Statement});
        entries.insert(entries.end(), these.begin(), these.end());
    }

    const std::vector<LogRow> log = LogRows();
    ASSERT_EQ(log.size(), entries.size());
    for (size_t i = 0; i < log.size(); ++i) {
        const LogRow& row = log[i];
        const Batch::LogEntry& entry = entries[i];
        // QString treats null and empty as equal, so an entry without an image matches whether the
        // column holds NULL or an empty text.
        if (row.FN != entry.Function || row.ItemType != entry.ItemType || row.RecordID != entry.RecordID ||
            row.Info != entry.Text || row.Image != entry.Image || row.AllowUndo != 1 || row.UserID != 4) {
            ADD_FAILURE() << "journal row " << i << " is not as given";
            break;
        }
    }
}

// A journal text with a character beyond the basic plane, which the
// journal's columns cannot hold, fails the write as it does bound in tuples,
// with the same message and no row; the entries with it go in once its
// character is gone.
TEST_F(BatchWrites, AJournalTextBeyondTheBasicPlaneIsRefusedFromDocumentsAsInTuples)
{
    std::vector<Batch::LogEntry> entries;
    for (qint64 i = 0; i < 3; ++i)
        entries.push_back({kLogUpdate, ItemType::Dept, i + 1, QStringLiteral("Zoë %1").arg(i), QStringLiteral("{}")});
    // Both text columns of the journal are tried, one at a time, with the bad text in the middle
    // entry so that a good one stands on either side.
    for (const QString& column : {QStringLiteral("LogInfo"), QStringLiteral("JournalBI")}) {
        // A copy is spoiled, as the entries themselves must stay good for the write at the end.
        std::vector<Batch::LogEntry> refused = entries;
        (column == QLatin1String("LogInfo") ? refused[1].Text : refused[1].Image) = QStringLiteral("a \U0001F3D5 camp");
        QString messages[2];
        for (const bool documents : {false, true}) {
            SCOPED_TRACE(testing::Message() << column.toStdString() << (documents ? " from documents" : " as tuples"));
            const Batch::ScopedLimits limits({documents ? 14 : Batch::kProtocolMaxValues, 1 << 20});
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QString());
            EXPECT_FALSE(Batch::WriteLogEntries(refused));
            // Collected by way of writing, tuples at 0 and documents at 1, to be compared once
            // both have run.
            for (const MessageRequest& seen : prompter->Seen()) messages[documents] += seen.Message;
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
        }
        // Without this, two writes that failed without a message would count as agreeing.
        EXPECT_FALSE(messages[0].isEmpty());
        EXPECT_EQ(messages[0], messages[1]);
    }
    const Batch::ScopedLimits limits({14, 1 << 20});
    // Three entries of 7 values exceed 14, so these go by document as well; the ë in their texts
    // must come through unchanged.
    ASSERT_TRUE(Batch::WriteLogEntries(entries));
    const std::vector<LogRow> log = LogRows();
    ASSERT_EQ(log.size(), entries.size());
    for (size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i].Info, entries[i].Text);
}

TEST_F(BatchWrites, LogEntriesOfOneCallShareOneTime)
{
    std::vector<Batch::LogEntry> entries;
    for (qint64 i = 0; i < 5; ++i) entries.push_back({kLogUpdate, ItemType::Dept, i + 1, QStringLiteral("e"), QString()});
    // Five entries need 35 values and so cannot go as one statement of tuples; the shared time
    // must hold under this small limit too.
    const Batch::ScopedLimits limits({14, 1 << 20});
    ASSERT_TRUE(Batch::WriteLogEntries(entries));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT LogDate) FROM log")), 1) << "one time stamp for all";
}

// Long images fill the server's packet long before the bound values run out:
// the entries go in as many statements as their bytes need, none refused.
TEST_F(BatchWrites, LongJournalImagesStayWithinTheServersPacket)
{
    // Asked of the server, since the setting differs between installations and the amount of data
    // below has to exceed it.
    const qint64 packet = Count(QStringLiteral("SELECT @@max_allowed_packet"));
    const qsizetype length = 60000;
    std::vector<Batch::LogEntry> entries;
    // Adds entries until their images outgrow the packet by at least four images. With a packet of
    // 4194304 bytes that takes 74 entries, 4440000 bytes. Each image is padded to length - 2 and
    // closed with two characters, so it is exactly 60000 bytes.
    for (qint64 i = 0; qint64(entries.size()) * length < packet + 4 * length; ++i)
        entries.push_back({kLogDelete, ItemType::Dept, i + 1, QStringLiteral("Entry %1").arg(i),
                           QStringLiteral("{\"DeptID\":%1,\"Notes\":\"").arg(i + 1).leftJustified(length - 2, QLatin1Char('n')) +
                               QStringLiteral("\"}")});
    // No limits are set here, so it is the default ones that must keep each statement within the
    // packet.
    ASSERT_TRUE(Batch::WriteLogEntries(entries));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), qint64(entries.size()));
    // The row count alone would not show an image that was cut short; the sum of the lengths does.
    EXPECT_EQ(Count(QStringLiteral("SELECT SUM(LENGTH(JournalBI)) FROM log")), qint64(entries.size()) * length);
}

TEST_F(BatchWrites, TheRowsAreToldToTheChangeFeedOneDeliveryForEachKind)
{
    // A copy of what one delivery carried, so that whole sequences can be compared, order
    // included.
    struct Told {
        qint64 ItemType;
        QList<qint64> IDs;
        qint64 Part;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> told;
    // Declared after the vector it fills, so it is destroyed first and cannot deliver into a
    // vector that is gone.
    const Data::ChangeSubscription feed(
        [&](const Data::RecordChange& change) { told.push_back({change.ItemType, change.IDs, change.Part}); });

    // Journal rows: each item type once, and the events the tickets' images name.
    const auto ticket = [](qint64 id, qint64 event) {
        return QStringLiteral(R"({"StktID":%1,"EventID":%2})").arg(id).arg(event);
    };
    // The three Stkt rows make one delivery although a Dept row lies between them. Their images
    // name events 5, 6 and 5, told once each as {5, 6} right after the tickets, with Part giving
    // the ticket type. The Ctkt image names no event, so none is told for it.
    ASSERT_TRUE(Batch::WriteLogEntries({{kLogDelete, ItemType::Stkt, 10, "a", ticket(10, 5)},
                                        {kLogUpdate, ItemType::Dept, 3, "b", QString()},
                                        {kLogDelete, ItemType::Stkt, 11, "c", ticket(11, 6)},
                                        {kLogDelete, ItemType::Stkt, 12, "d", ticket(12, 5)},
                                        {kLogDelete, ItemType::Ctkt, 13, "e", QStringLiteral("{}")}}));
    EXPECT_TRUE(told == (std::vector<Told>{{ItemType::Stkt, {10, 11, 12}, 0},
                                           {ItemType::Event, {5, 6}, ItemType::Stkt},
                                           {ItemType::Dept, {3}, 0},
                                           {ItemType::Ctkt, {13}, 0}}));

    // A new row, a new ticket with its event; new tickets in bulk as their events.
    told.clear();
    // A single insert is told with the id of its new row, and a ticket also with its event.
    const qint64 dept = Batch::InsertRow(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}});
    const qint64 btkt =
        Batch::InsertRow(ItemType::Btkt, {{QStringLiteral("EventID"), 8}, {QStringLiteral("BunkID"), 2}});
    // For tickets made in bulk just the events are told, without the new tickets' ids: 8, 9 and 8
    // become one delivery of {8, 9}.
    ASSERT_TRUE(Batch::InsertRows(ItemType::Stkt, {QStringLiteral("EventID"), QStringLiteral("StaffID")},
                                  {{8, 1}, {9, 1}, {8, 2}}));
    // Dept rows have no event, so this bulk insert adds no delivery; the list below ends with the
    // events of the Stkt rows.
    ASSERT_TRUE(Batch::InsertRows(ItemType::Dept, {QStringLiteral("Name")}, {{QStringLiteral("Music")}}));
    EXPECT_TRUE(told == (std::vector<Told>{{ItemType::Dept, {dept}, 0},
                                           {ItemType::Btkt, {btkt}, 0},
                                           {ItemType::Event, {8}, ItemType::Btkt},
                                           {ItemType::Event, {8, 9}, ItemType::Stkt}}));
}

}  // namespace
