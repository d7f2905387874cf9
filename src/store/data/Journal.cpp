#include "data/Journal.h"

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/Version.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Text as QJsonDocument writes a string's letters: quotes, backslashes and
// control characters escaped, a lone surrogate as \uXXXX, all else as it is.
void AppendJsonLetters(QString& json, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    const auto escapeCode = [&json](char16_t u) {
        const QChar escaped[] = {QLatin1Char('\\'), QLatin1Char('u'), QLatin1Char(kHex[(u >> 12) & 0xf]),
                                 QLatin1Char(kHex[(u >> 8) & 0xf]), QLatin1Char(kHex[(u >> 4) & 0xf]),
                                 QLatin1Char(kHex[u & 0xf])};
        json.append(escaped, 6);
    };
    const qsizetype size = text.size();
    qsizetype plain = 0;  // the start of the letters not yet written, which need no escape
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u != u'"' && u != u'\\' && (u < 0xd800 || u > 0xdfff)) continue;
        if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;  // a pair stays as it is
            continue;
        }
        json.append(text.mid(plain, i - plain));
        plain = i + 1;
        switch (u) {
        case u'"': json.append(QLatin1String("\\\"")); break;
        case u'\\': json.append(QLatin1String("\\\\")); break;
        case 0x8: json.append(QLatin1String("\\b")); break;
        case 0xc: json.append(QLatin1String("\\f")); break;
        case 0xa: json.append(QLatin1String("\\n")); break;
        case 0xd: json.append(QLatin1String("\\r")); break;
        case 0x9: json.append(QLatin1String("\\t")); break;
        default: escapeCode(u); break;  // another control character, or a surrogate without its pair
        }
    }
    json.append(text.mid(plain));
}

void AppendJsonString(QString& json, QStringView text)
{
    json.append(QLatin1Char('"'));
    AppendJsonLetters(json, text);
    json.append(QLatin1Char('"'));
}

void AppendJsonDouble(QString& json, double value)
{
    if (qIsFinite(value))
        json.append(QLatin1String(QByteArray::number(value, 'g', QLocale::FloatingPointShortest)));
    else
        json.append(QLatin1String("null"));
}

// A value as QJsonDocument writes it: NULL as null, whole numbers and
// Booleans as numbers, other numbers as the shortest text that reads back the
// same, everything else (dates and date-times as "yyyy-MM-dd HH:mm:ss", which
// binds back unchanged) as a string.
void AppendJsonValue(QString& json, const Data::DatabaseField& field)
{
    const QVariant& value = field.Value();
    if (value.isNull() || !value.isValid()) {
        json.append(QLatin1String("null"));
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        json.append(QString::number(field.IntegerValue()));
        return;
    case QMetaType::ULongLong:
        AppendJsonDouble(json, double(value.toULongLong()));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        AppendJsonDouble(json, field.DoubleValue());
        return;
    default:
        AppendJsonString(json, field.StringValue());
        return;
    }
}

// The members of a row set's image: its columns but the password digest, in
// the order a QJsonObject keeps its keys, a name given twice by its last
// column. Worked out once for a result's columns and kept while the next
// image is of rows with the same columns.
struct ImageMembers {
    std::vector<Data::ColumnInfo> Of;  // the columns they were worked out for
    std::vector<QString> Keys;         // the members in their order,
    std::vector<size_t> Columns;       // and the column of each
};

bool SameColumns(const Data::ColumnInfo& a, const Data::ColumnInfo& b)
{
    return a.Name == b.Name && a.OrgName == b.OrgName && a.OrgTable == b.OrgTable;
}

thread_local ImageMembers tKept;

// Checked against the columns at every use, and still forgotten with the
// database it was worked out on.
void ForgetImageMembers() { tKept = ImageMembers(); }
const bool kImageMembersRegistered =
    Data::RegisterDatabaseState("the journal's members of the last result's columns", &ForgetImageMembers);

const ImageMembers& MembersOf(const std::vector<Data::ColumnInfo>& columns)
{
    ImageMembers& kept = tKept;
    if (std::equal(columns.begin(), columns.end(), kept.Of.begin(), kept.Of.end(), SameColumns)) return kept;
    kept = ImageMembers();
    kept.Of = columns;
    QJsonObject order;
    QHash<QString, size_t> last;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Data::ColumnInfo& column = columns[i];
        if (IsPasswordDigestColumn(column.OrgTable, column.OrgName.isEmpty() ? column.Name : column.OrgName)) continue;
        order.insert(column.Name, QJsonValue());
        last.insert(column.Name, i);
    }
    for (const QString& key : order.keys()) {
        kept.Keys.push_back(key);
        kept.Columns.push_back(last.value(key));
    }
    return kept;
}

}  // namespace

bool IsPasswordDigestColumn(const QString& table, const QString& column)
{
    return table.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

QString JournalRecord(const Data::RowSet& rows)
{
    if (rows.AfterLastRow()) return QString();
    // Written straight from the values, as QJsonDocument's compact form of a
    // QJsonObject of them reads: the journal of a bulk change writes
    // thousands of these.
    const ImageMembers& members = MembersOf(rows.Columns());
    QString json;
    json.reserve(qsizetype(members.Keys.size()) * 24 + 2);
    json.append(QLatin1Char('{'));
    for (size_t m = 0; m < members.Keys.size(); ++m) {
        if (m > 0) json.append(QLatin1Char(','));
        AppendJsonString(json, members.Keys[m]);
        json.append(QLatin1Char(':'));
        AppendJsonValue(json, rows.Column(int(members.Columns[m])));
    }
    json.append(QLatin1Char('}'));
    return json;
}

QString JournalRecord(qint64 itemType, qint64 recordId)
{
    QString key;
    try {
        key = Data::GetKeyField(itemType);
    } catch (const std::out_of_range&) {
        return QString();
    }
    const QString table = Data::GetTableName(itemType);
    if (table.startsWith(QLatin1String("<<")) || key.startsWith(QLatin1String("<<"))) return QString();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` WHERE `") + key +
                             QStringLiteral("`=?"),
                         {QVariant::fromValue<qlonglong>(recordId)}))
        return QString();
    const QString image = JournalRecord(rows);
    rows.Close();
    return image;
}

bool IsTicketItemType(qint64 itemType)
{
    return itemType == ItemType::Stkt || itemType == ItemType::Btkt || itemType == ItemType::Ctkt;
}

namespace {

// The whole number that the member "EventID" of an image (JSON as
// JournalRecord writes it) holds, read in place: the member named once, its
// value a plain whole number. Nothing when the image is not so; the JSON
// reader then reads it.
std::optional<qint64> EventMemberInPlace(QStringView image)
{
    static const QString kMember = QStringLiteral("\"EventID\":");
    const qsizetype at = image.indexOf(kMember);
    if (at < 0 || image.indexOf(kMember, at + 1) >= 0) return std::nullopt;
    const qsizetype start = at + kMember.size();
    qsizetype digits = start;
    if (digits < image.size() && image[digits] == QLatin1Char('-')) ++digits;
    qsizetype end = digits;
    while (end < image.size() && image[end] >= QLatin1Char('0') && image[end] <= QLatin1Char('9')) ++end;
    // Digits (no leading zero), then the end of the member.
    if (end == digits || end >= image.size() || (image[end] != QLatin1Char(',') && image[end] != QLatin1Char('}')) ||
        (image[digits] == QLatin1Char('0') && end - digits > 1))
        return std::nullopt;
    bool ok = false;
    const qint64 value = image.mid(start, end - start).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace

qint64 TicketEventInImage(qint64 itemType, const QString& image)
{
    if (!IsTicketItemType(itemType) || image.isEmpty()) return 0;
    if (const std::optional<qint64> event = EventMemberInPlace(image)) return *event;
    return QJsonDocument::fromJson(image.toUtf8()).object().value(QLatin1String("EventID")).toInteger();
}

void ReportJournalled(const std::vector<JournalledRecord>& records)
{
    // One report per item type (and per ticket type for the events), in the
    // order the types first appear.
    QList<qint64> order;
    std::map<qint64, QList<qint64>> ids;
    std::map<qint64, QList<qint64>> events;
    for (const JournalledRecord& record : records) {
        if (!ids.contains(record.ItemType)) order << record.ItemType;
        ids[record.ItemType] << record.RecordID;
        if (const qint64 event = TicketEventInImage(record.ItemType, record.Image)) events[record.ItemType] << event;
    }
    for (const qint64 itemType : order) {
        Data::RecordsChanged(itemType, ids[itemType]);
        if (events.contains(itemType)) Data::RecordsChanged(ItemType::Event, events[itemType], itemType);
    }
}

void WriteLog(qint64 mode, qint64 itemType, const QString& function, qint64 recordId, const QString& text)
{
    if (mode == 2) {
        // The call after a save: nothing to journal, the record has changed.
        Data::RecordChanged(itemType, recordId);
        return;
    }
    const QString now = Data::SQLNow();
    const QVariant user = QVariant::fromValue<qlonglong>(Data::CurrentUserID);

    if (itemType == ItemType::Special || itemType == ItemType::Login) {
        const bool login = itemType == ItemType::Login;
        const QString info = login ? QStringLiteral("Brellwick Version ") + VersionText() + QStringLiteral(" Login ") + text
                                   : text;
        Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo) "
                                        "VALUES (?, 0, 0, 0, ?, ?, ?);"),
                         {QVariant::fromValue<qlonglong>(login ? kLogLogin : kLogBulk), user, now, info});
        return;
    }

    qint64 code = 0;
    if (function == QLatin1String("U"))
        code = kLogUpdate;
    else if (function == QLatin1String("D"))
        code = kLogDelete;
    else
        return;

    const QString image = JournalRecord(itemType, recordId);
    ReportJournalled({{itemType, recordId, image}});
    Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, "
                                    "JournalBI) VALUES (?,?,?,?,?,?,?,?);"),
                     {QVariant::fromValue<qlonglong>(code), QVariant::fromValue<qlonglong>(itemType),
                      QVariant::fromValue<qlonglong>(recordId), QVariant::fromValue<qlonglong>(1), user, now, text,
                      image});
}
