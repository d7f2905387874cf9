// The journal's record images, written straight from a row's values, are the
// texts QJsonDocument wrote for a QJsonObject of them, character for
// character: for every kind of value and letter, for every table's rows, and
// the event a ticket's image names is read from it as the JSON reader read it.

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "support/DatabaseFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

using Data::ColumnInfo;
using Data::RowSet;

// The image as the journal wrote it through QJsonObject and QJsonDocument.
QString QJsonImage(const RowSet& rows)
{
    if (rows.AfterLastRow()) return QString();
    QJsonObject object;
    const auto& columns = rows.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnInfo& column = columns[i];
        if (IsPasswordDigestColumn(column.OrgTable, column.OrgName.isEmpty() ? column.Name : column.OrgName)) continue;
        const Data::DatabaseField field = rows.Column(int(i));
        const QVariant& value = field.Value();
        QJsonValue json;
        if (value.isNull() || !value.isValid()) {
            json = QJsonValue(QJsonValue::Null);
        } else {
            switch (value.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Bool: json = QJsonValue(field.IntegerValue()); break;
            case QMetaType::ULongLong: json = QJsonValue(double(value.toULongLong())); break;
            case QMetaType::Double:
            case QMetaType::Float: json = QJsonValue(field.DoubleValue()); break;
            default: json = QJsonValue(field.StringValue()); break;
            }
        }
        object.insert(column.Name, json);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

ColumnInfo Column(const QString& name, const QString& table = QStringLiteral("t"))
{
    ColumnInfo column;
    column.Name = name;
    column.OrgName = name;
    column.OrgTable = table;
    return column;
}

// Every image of the rows, both ways, row by row.
void ExpectSameImages(RowSet& rows)
{
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const QString expected = QJsonImage(rows);
        EXPECT_EQ(JournalRecord(rows).toStdString(), expected.toStdString()) << "row " << rows.CurrentRow();
    }
}

QString Letters(std::initializer_list<char16_t> units)
{
    QString text;
    for (const char16_t u : units) text.append(QChar(u));
    return text;
}

TEST(JournalImages, EveryKindOfValueIsWrittenAsQJsonDocumentWroteIt)
{
    QString controls;
    for (char16_t u = 0; u < 0x80; ++u) controls.append(QChar(u));
    const std::vector<QVariant> values{
        QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QString()), QVariant(QStringLiteral("plain")),
        QVariant::fromValue<qlonglong>(-7), QVariant::fromValue<qlonglong>(std::numeric_limits<qlonglong>::max()),
        QVariant(int(12)), QVariant(uint(4000000000U)), QVariant(true), QVariant(false),
        QVariant::fromValue<qulonglong>(std::numeric_limits<qulonglong>::max()), QVariant(0.1), QVariant(2.5),
        QVariant(100.0), QVariant(-0.0), QVariant(1.0 / 3.0), QVariant(1e21), QVariant(5e-324), QVariant(123456789.125),
        QVariant(std::nan("")), QVariant(std::numeric_limits<double>::infinity()), QVariant(float(0.3f)),
        QVariant(controls), QVariant(QStringLiteral("say \"hi\"\\ and / then \x7f")),
        QVariant(QString::fromUtf8("Zoë, Łódź, 東京, \xF0\x9F\x8F\x95 camp")),
        QVariant(Letters({u'a', 0xd83c, u'b'})),          // a high surrogate without its low one
        QVariant(Letters({u'a', 0xdfd5, u'b'})),          // a low one alone
        QVariant(Letters({0xd83c, 0xd83c, 0xdfd5})),      // a lone one before a pair
        QVariant(Letters({u'x', 0xd83c})),                // one at the end
        QVariant(QDateTime(QDate(2025, 7, 4), QTime(9, 5, 3))), QVariant(QDateTime(QDate(999, 1, 2), QTime(3, 4, 5))),
        QVariant(QDate(2024, 2, 29)), QVariant(QDateTime()), QVariant(QByteArray("bytes\x01\"")),
        QVariant(QByteArray("\xff\xfe not UTF-8")), QVariant(QTime(10, 30))};
    // One row per value, under names in and out of order, a name given
    // twice, names that need escaping, and the password digest of the
    // accounts (left out) beside a column of that name elsewhere (kept).
    const std::vector<ColumnInfo> columns{Column(QStringLiteral("Value")),
                                          Column(QStringLiteral("a")),
                                          Column(QStringLiteral("B")),
                                          Column(QStringLiteral("Value")),
                                          Column(QStringLiteral("say \"x\"\t")),
                                          Column(QStringLiteral("Pwd"), QStringLiteral("user")),
                                          Column(QStringLiteral("Pwd"), QStringLiteral("other")),
                                          Column(QStringLiteral("Ünïcode"))};
    std::vector<std::vector<QVariant>> data;
    for (size_t i = 0; i < values.size(); ++i) {
        std::vector<QVariant> row;
        for (size_t c = 0; c < columns.size(); ++c) row.push_back(values[(i + c * 7) % values.size()]);
        data.push_back(row);
    }
    RowSet rows;
    rows.SetData(columns, data);
    ExpectSameImages(rows);

    // Other columns after those: the members are worked out for them anew.
    RowSet other;
    other.SetData({Column(QStringLiteral("Value")), Column(QStringLiteral("Pwd"), QStringLiteral("user"))},
                  {{QVariant(1), QVariant(QStringLiteral("secret"))}});
    ExpectSameImages(other);
    RowSet none;
    none.SetData({}, {{}});
    ExpectSameImages(none);
    rows.MoveFirst();
    ExpectSameImages(rows);
}

class JournalImagesOfRows : public DatabaseTest {};

TEST_F(JournalImagesOfRows, TheRowsOfEveryTableAndEveryServerTypeAreWrittenAsBefore)
{
    int tables = 0;
    for (qint64 itemType = ItemType::Dept; itemType <= ItemType::SlackMsg; ++itemType) {
        const QString table = Data::GetTableName(itemType);
        if (!Data::IsRecordTable(table)) continue;
        SCOPED_TRACE(table.toStdString());
        // Every column at its default, the keys of other records given (the
        // names a table lacks are not used).
        Batch::InsertRow(itemType, {{QStringLiteral("EventID"), 1},
                                    {QStringLiteral("StaffID"), 1},
                                    {QStringLiteral("LiveCheckUserID"), 1},
                                    {QStringLiteral("LiveCheckDate"), QStringLiteral("2025-07-04 09:05:03")}});
        RowSet rows;
        ASSERT_TRUE(Data::SQLSelect(rows, QStringLiteral("SELECT * FROM `") + table + QLatin1Char('`')));
        ASSERT_GT(rows.RowCount(), 0);
        ExpectSameImages(rows);
        ++tables;
    }
    EXPECT_GT(tables, 30);
    RowSet types;
    ASSERT_TRUE(Data::SQLSelect(
        types, QStringLiteral(
                   "SELECT CAST(12.5 AS DECIMAL(10,3)) AS Dec1, CAST(-0.001 AS DECIMAL(10,3)) AS Dec2, "
                   "CAST(1.5 AS FLOAT) AS F, CAST(1e300 AS DOUBLE) AS D, 18446744073709551615 AS Big, "
                   "CAST(255 AS UNSIGNED) AS U, b'101' AS Bits, CAST('10:30:15' AS TIME) AS T, "
                   "CAST('-838:59:59' AS TIME) AS T2, CAST('2025-07-04' AS DATE) AS Day, "
                   "CAST('2025-07-04 09:05:03.250' AS DATETIME(3)) AS Moment, _binary'\\0\\1\\2' AS Bytes, "
                   "JSON_OBJECT('a', 1) AS J, 'tab\\there' AS Tab, NULL AS Nothing, ? AS Bound"),
        {QStringLiteral("Zoë \"Z\"")}));
    ExpectSameImages(types);
}

// What TicketEventInImage gave through the JSON reader.
qint64 JsonReaderEvent(const QString& image)
{
    if (image.isEmpty()) return 0;
    return QJsonDocument::fromJson(image.toUtf8()).object().value(QLatin1String("EventID")).toInteger();
}

TEST(JournalImages, TheEventOfATicketsImageIsTheOneTheJsonReaderFound)
{
    const QStringList images{
        QStringLiteral(R"({"CamperStaffID":3,"EventID":4711,"Seq":0})"),
        QStringLiteral(R"({"EventID":12})"),
        QStringLiteral(R"({"EventID":-5,"X":1})"),
        QStringLiteral(R"({"EventID":0,"X":1})"),
        QStringLiteral(R"({"EventID":007,"X":1})"),
        QStringLiteral(R"({"EventID":null,"X":1})"),
        QStringLiteral(R"({"EventID":"12","X":1})"),
        QStringLiteral(R"({"EventID":1.5,"X":1})"),
        QStringLiteral(R"({"EventID":3e2,"X":1})"),
        QStringLiteral(R"({"EventID":99999999999999999999,"X":1})"),
        QStringLiteral(R"({"EventID":1,"EventID":2})"),
        QStringLiteral(R"({"EventID" : 8})"),
        QStringLiteral(R"({"Note":"\"EventID\":9","EventID":10})"),
        QStringLiteral(R"({"Note":"EventID\":9"})"),
        QStringLiteral(R"({"XEventID":9})"),
        QStringLiteral(R"({"EventID":)"),
        QStringLiteral(R"({"EventID":-})"),
        QStringLiteral(R"({})"),
        QString(),
    };
    for (const QString& image : images) {
        SCOPED_TRACE(image.toStdString());
        for (const qint64 itemType : {ItemType::Ctkt, ItemType::Stkt, ItemType::Btkt})
            EXPECT_EQ(TicketEventInImage(itemType, image), JsonReaderEvent(image));
        EXPECT_EQ(TicketEventInImage(ItemType::Staff, image), 0);
    }
}

}  // namespace
