#include "data/Batch.h"

#include "data/App.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DatabaseState.h"
#include "data/Debug.h"
#include "data/EventQuality.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace Batch {

namespace {

struct ColumnDefault {
    QString Name;
    QString Default;
};

// The columns a new row of the item type gets, with their defaults.
std::vector<ColumnDefault> DefaultColumns(qint64 itemType)
{
    std::vector<ColumnDefault> columns;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const auto& entry = App().Fields.Entry(itemType - 10000, field);
        if (!entry.InUse || entry.DataType == BackupRestore::kAutoIncrement) continue;
        columns.push_back({entry.Name, entry.DefaultValue});
    }
    return columns;
}

using Data::Id;

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The open database's max_allowed_packet, 0 until read.
qint64 ServerPacketBytes = 0;
// The limits a test has set, while it has.
std::optional<Limits> TestLimits;

void ForgetServerPacket() { ServerPacketBytes = 0; }

const bool kServerPacketRegistered =
    Data::RegisterDatabaseState("the server's largest statement packet", &ForgetServerPacket);

// The bytes of the text as UTF-8 (what the connection sends for it).
qint64 Utf8Bytes(const QString& text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += u < 0x80 ? 1 : (u < 0x800 || c.isSurrogate()) ? 2 : 3;
    }
    return bytes;
}

// The round trips of the statements that end at ends, none of them prepared
// before (a statement each and a preparation of each number of rows), and the
// statements.
std::pair<size_t, size_t> RoundTripsOf(const std::vector<size_t>& ends)
{
    QSet<size_t> sizes;
    for (size_t i = 0, from = 0; i < ends.size(); from = ends[i++]) sizes.insert(ends[i] - from);
    return {ends.size() + size_t(sizes.size()), ends.size()};
}

// Where rows go into statements within the limits, as the end of each
// statement's rows (no statement for no rows). A row whose bytes alone pass
// the limit goes alone into its statement. Statements of one number of rows
// share their text, and so one prepared statement, also from one call to the
// next: as many rows a statement as the values allow where their bytes fit
// (each statement but the last of the most rows); else, of each statement
// filled as far as its bytes allow and the fewest statements of one size
// whose bytes fit, the one of fewer statements and texts together (ties to
// the fewer statements). rowBytes gives a row's bound bytes and its text in
// the statement. False after a failure to read the limits (told).
bool PieceEnds(size_t count, qsizetype valuesPerRow, qint64 fixedBytes, const std::function<qint64(size_t)>& rowBytes,
               std::vector<size_t>& ends)
{
    ends.clear();
    if (count == 0) return true;
    Limits limits;
    if (!StatementLimits(limits)) return false;
    std::vector<qint64> before(count + 1, 0);  // the bytes of the rows before each
    for (size_t r = 0; r < count; ++r) before[r + 1] = before[r] + rowBytes(r);
    const auto fits = [&](size_t from, size_t to) {
        return to - from == 1 || (qsizetype(to - from) * valuesPerRow <= limits.Values &&
                                  fixedBytes + before[to] - before[from] <= limits.Bytes);
    };
    // Statements of size rows each, while they fit.
    const auto evenly = [&](size_t size) {
        std::vector<size_t> pieces;
        for (size_t from = 0; from < count && fits(from, std::min(count, from + size)); from += size)
            pieces.push_back(std::min(count, from + size));
        if (pieces.empty() || pieces.back() != count) pieces.clear();
        return pieces;
    };
    const size_t most = size_t(std::max<qsizetype>(1, limits.Values / std::max<qsizetype>(1, valuesPerRow)));
    ends = evenly(most);
    if (!ends.empty()) return true;
    // Each statement filled as far as it goes.
    for (size_t from = 0, to = 1; to <= count; ++to)
        if (to == count || !fits(from, to + 1)) {
            ends.push_back(to);
            from = to;
        }
    // Statements of one size, the fewest that fit.
    for (size_t pieces = (count + most - 1) / most; pieces <= ends.size(); ++pieces) {
        const std::vector<size_t> even = evenly((count + pieces - 1) / pieces);
        if (even.empty()) continue;
        if (RoundTripsOf(even) < RoundTripsOf(ends)) ends = even;
        break;
    }
    return true;
}

// The rows as JSON arrays of arrays, each document within bytes (a row longer
// alone goes alone). appendRow writes one row's array.
std::vector<QByteArray> RowDocuments(size_t count, qint64 bytes,
                                     const std::function<void(QByteArray&, size_t)>& appendRow)
{
    std::vector<QByteArray> documents;
    QByteArray row;
    for (size_t r = 0; r < count; ++r) {
        row.truncate(0);
        appendRow(row, r);
        if (documents.empty() || (documents.back().size() > 1 && documents.back().size() + row.size() + 1 > bytes)) {
            if (!documents.empty()) documents.back() += ']';
            documents.emplace_back("[");
        }
        QByteArray& document = documents.back();
        if (document.size() > 1) document += ',';
        document += row;
    }
    if (!documents.empty()) documents.back() += ']';
    return documents;
}

// Whether the text has a character beyond the basic plane (one that takes
// four bytes in UTF-8).
bool BeyondBasicPlane(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isHighSurrogate(); });
}

// The same for a value as its document holds it (dates are their SQL texts).
bool ValueBeyondBasicPlane(const QVariant& value)
{
    switch (Data::BoundKindOf(value)) {
    case Data::BoundKind::Text:
        if (value.typeId() == QMetaType::QString)
            return BeyondBasicPlane(QStringView(*static_cast<const QString*>(value.constData())));
        return BeyondBasicPlane(QStringView(value.toString()));
    case Data::BoundKind::Bytes:
        return true;
    default:
        return false;
    }
}

// The table of the documents' rows for a statement's FROM: the columns c0,
// c1, ... of their kinds, in the rows' order; one bound document for each.
// A text column none of whose texts has a character beyond the basic plane
// (narrow) is read as utf8mb3: its characters are the same bytes as in
// utf8mb4, so every column takes them as it takes them in utf8mb4, and a
// utf8mb3 column (the journal's texts) takes them without converting each.
QString DocumentsTable(const std::vector<JsonKind>& kinds, size_t documents, const std::vector<bool>& narrow = {})
{
    QStringList columns;
    for (size_t c = 0; c < kinds.size(); ++c) {
        const bool basic = kinds[c] == JsonKind::Text && c < narrow.size() && narrow[c];
        columns << QStringLiteral("c%1 %2 PATH '$[%1]'")
                       .arg(c)
                       .arg(basic ? QStringLiteral("LONGTEXT CHARACTER SET utf8mb3") : JsonColumnType(kinds[c]));
    }
    const QString table =
        QStringLiteral("JSON_TABLE(?, '$[*]' COLUMNS (") + columns.join(QStringLiteral(", ")) + QStringLiteral("))");
    if (documents <= 1) return table + QStringLiteral(" AS j");
    QStringList parts;
    for (size_t d = 0; d < documents; ++d) parts << QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" AS d");
    return QLatin1Char('(') + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") AS j");
}

const QString kLogHead = QStringLiteral(
    "INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, JournalBI) VALUES ");
const QString kLogTuple = QStringLiteral("(?,?,?,1,?,?,?,?)");
// The bound values of a journal row of tuples.
constexpr qsizetype kLogValuesPerEntry = 7;

// The statements of tuples of the entries' journal rows at the time now.
bool LogPieceEnds(const std::vector<LogEntry>& entries, const QString& now, std::vector<size_t>& ends)
{
    // Each row's numbers, user and time, and its place in the statement's text.
    const qint64 rowFixed = 4 * BoundBytes(Id(0)) + BoundBytes(now) + kLogTuple.size() + 1;
    return PieceEnds(entries.size(), kLogValuesPerEntry, kLogHead.size(),
                     [&](size_t i) { return rowFixed + BoundBytes(entries[i].Text) + BoundBytes(entries[i].Image); },
                     ends);
}

const QString kLogInsert = QStringLiteral(
    "INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, JournalBI) "
    "SELECT j.c0, j.c1, j.c2, 1, ?, ?, j.c3, j.c4 FROM ");
const std::vector<JsonKind> kLogKinds = {JsonKind::Integer, JsonKind::Integer, JsonKind::Integer, JsonKind::Text,
                                         JsonKind::Text};

// The journal rows of the entries as documents within the limits; narrow
// tells of each column whether its texts keep to the basic plane.
bool LogDocuments(const std::vector<LogEntry>& entries, std::vector<QByteArray>& documents, std::vector<bool>& narrow)
{
    documents.clear();
    narrow.assign(kLogKinds.size(), true);
    for (const LogEntry& e : entries) {
        if (BeyondBasicPlane(QStringView(e.Text))) narrow[3] = false;
        if (BeyondBasicPlane(QStringView(e.Image))) narrow[4] = false;
    }
    if (entries.empty()) return true;
    Limits limits;
    if (!StatementLimits(limits)) return false;
    documents = RowDocuments(entries.size(), limits.Document, [&](QByteArray& row, size_t i) {
        const LogEntry& e = entries[i];
        row += '[';
        row += QByteArray::number(e.Function);
        row += ',';
        row += QByteArray::number(e.ItemType);
        row += ',';
        row += QByteArray::number(e.RecordID);
        row += ',';
        AppendJsonText(row, e.Text.toUtf8());
        row += ',';
        AppendJsonText(row, e.Image.toUtf8());
        row += ']';
    });
    return true;
}

}  // namespace

std::optional<JsonKind> JsonKindOf(const QVariant& value)
{
    switch (Data::BoundKindOf(value)) {
    case Data::BoundKind::Null:
        return JsonKind::Null;
    case Data::BoundKind::Signed:
        return JsonKind::Integer;
    case Data::BoundKind::Unsigned:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return JsonKind::Integer;
    case Data::BoundKind::Real:
        if (!std::isfinite(value.toDouble())) return std::nullopt;
        return JsonKind::Real;
    case Data::BoundKind::Bytes:
        return std::nullopt;
    case Data::BoundKind::DateTime:
    case Data::BoundKind::Date:
    case Data::BoundKind::Text:
        break;
    }
    return JsonKind::Text;
}

namespace {

// The kinds of the columns of the rows (value(row, column)), nothing where a
// column mixes kinds or a value has no JSON form.
std::optional<std::vector<JsonKind>> ColumnKinds(size_t rows, size_t columns,
                                                 const std::function<const QVariant&(size_t, size_t)>& value)
{
    std::vector<JsonKind> kinds(columns, JsonKind::Null);
    for (size_t r = 0; r < rows; ++r)
        for (size_t c = 0; c < columns; ++c) {
            const std::optional<JsonKind> kind = JsonKindOf(value(r, c));
            if (!kind) return std::nullopt;
            if (*kind == JsonKind::Null) continue;
            if (kinds[c] == JsonKind::Null) kinds[c] = *kind;
            else if (kinds[c] != *kind) return std::nullopt;
        }
    return kinds;
}

}  // namespace

void AppendJsonText(QByteArray& json, const QByteArray& utf8)
{
    static const char kHex[] = "0123456789abcdef";
    // Written in place: room for every byte escaped, cut to what was written.
    const qsizetype at = json.size();
    json.resize(at + 2 + 6 * utf8.size());
    char* out = json.data() + at;
    *out++ = '"';
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != '"' && u != '\\') {
            *out++ = c;
        } else if (u < 0x20) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[u >> 4];
            *out++ = kHex[u & 15];
        } else {
            *out++ = '\\';
            *out++ = c;
        }
    }
    *out++ = '"';
    json.truncate(out - json.constData());
}

void AppendJsonValue(QByteArray& json, const QVariant& value)
{
    switch (Data::BoundKindOf(value)) {
    case Data::BoundKind::Null:
        json += "null";
        return;
    case Data::BoundKind::Signed:
        json += QByteArray::number(value.toLongLong());
        return;
    case Data::BoundKind::Unsigned:
        json += QByteArray::number(value.toULongLong());
        return;
    case Data::BoundKind::Real:
        json += QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        return;
    case Data::BoundKind::DateTime:
        AppendJsonText(json, Data::SQLDateTimeText(value.toDateTime()).toUtf8());
        return;
    case Data::BoundKind::Date:
        AppendJsonText(json, Data::SQLDateText(value.toDate()).toUtf8());
        return;
    case Data::BoundKind::Bytes:
    case Data::BoundKind::Text:
        break;
    }
    if (value.typeId() == QMetaType::QString) AppendJsonText(json, static_cast<const QString*>(value.constData())->toUtf8());
    else AppendJsonText(json, value.toString().toUtf8());
}

QString JsonColumnType(JsonKind kind)
{
    switch (kind) {
    case JsonKind::Real: return QStringLiteral("DOUBLE");
    case JsonKind::Text: return QStringLiteral("LONGTEXT CHARACTER SET utf8mb4");
    case JsonKind::Null:
    case JsonKind::Integer: break;
    }
    return QStringLiteral("BIGINT");
}

bool StatementLimits(Limits& limits)
{
    if (TestLimits) {
        limits = *TestLimits;
        return true;
    }
    if (ServerPacketBytes <= 0) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT @@max_allowed_packet AS Packet"))) return false;
        ServerPacketBytes = rows.Column(QStringLiteral("Packet")).IntegerValue();
        // The server's least: a statement of a row or two at a time.
        ServerPacketBytes = std::max<qint64>(ServerPacketBytes, 1024);
    }
    limits.Values = kProtocolMaxValues;
    // A quarter of the packet: room for the packet's own framing and for the
    // server's reading of it, whatever the texts' characters.
    limits.Bytes = ServerPacketBytes / 4;
    // A document goes as one value (ahead of its statement when long): the
    // packet less room for the value's framing.
    limits.Document = std::max<qint64>(ServerPacketBytes - 1024, 512);
    return true;
}

qint64 BoundBytes(const QVariant& value)
{
    // Its type (two bytes) and its null bit; a text's length takes up to nine.
    constexpr qint64 kType = 2;
    constexpr qint64 kLength = 9;
    switch (Data::BoundKindOf(value)) {
    case Data::BoundKind::Null:
        return kType;
    case Data::BoundKind::Signed:
    case Data::BoundKind::Unsigned:
    case Data::BoundKind::Real:
        return kType + 8;
    case Data::BoundKind::DateTime:
    case Data::BoundKind::Date:
        return kType + kLength + 19;
    case Data::BoundKind::Bytes:
        return kType + kLength + static_cast<const QByteArray*>(value.constData())->size();
    case Data::BoundKind::Text:
        break;
    }
    if (value.typeId() == QMetaType::QString)
        return kType + kLength + Utf8Bytes(*static_cast<const QString*>(value.constData()));
    return kType + kLength + Utf8Bytes(value.toString());
}

ScopedLimits::ScopedLimits(Limits limits) { TestLimits = limits; }

ScopedLimits::~ScopedLimits() { TestLimits.reset(); }

QString Marks(qsizetype n)
{
    QString marks;
    marks.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return marks;
}

QVariantList IdParams(const QList<qint64>& ids)
{
    QVariantList params;
    params.reserve(ids.size());
    for (qint64 id : ids) params << Id(id);
    return params;
}

QList<qint64> Distinct(const QList<qint64>& ids)
{
    QList<qint64> result;
    QSet<qint64> seen;
    for (qint64 id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            result << id;
        }
    return result;
}

std::vector<QList<qint64>> Chunks(const QList<qint64>& ids, qsizetype size)
{
    std::vector<QList<qint64>> chunks;
    for (qsizetype i = 0; i < ids.size(); i += size) chunks.push_back(ids.mid(i, size));
    return chunks;
}

QString IdArray(const QList<qint64>& ids)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i) text += QLatin1Char(',');
        text += QString::number(ids[i]);
    }
    return text + QLatin1Char(']');
}

QString PairArray(const std::vector<std::pair<qint64, qint64>>& pairs)
{
    QString text = QStringLiteral("[");
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i) text += QLatin1Char(',');
        text += QLatin1Char('[') + QString::number(pairs[i].first) + QLatin1Char(',') + QString::number(pairs[i].second) +
                QLatin1Char(']');
    }
    return text + QLatin1Char(']');
}

qint64 InsertRow(qint64 itemType, const Data::ColumnValues& values)
{
    QStringList columns;
    QVariantList row;
    for (const auto& [name, value] : values) {
        columns << name;
        row << value;
    }
    QStringList names;
    QVariantList params;
    for (const ColumnDefault& column : DefaultColumns(itemType)) {
        names << Data::BackQuoted(column.Name);
        const qsizetype given = IndexOfName(columns, column.Name);
        params << (given >= 0 ? row[given] : QVariant(column.Default));
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    params << Id(Data::CurrentUserID) << Data::SQLNow() << Id(0);
    const QString sql = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + Marks(params.size()) +
                        QLatin1Char(')');
    if (!Data::SQLExecute(sql, params)) return 0;
    const qint64 key = Data::DB ? Data::DB->LastInsertID() : 0;
    // A rating cached for the key before the event existed goes.
    if (itemType == ItemType::Event && key > 0 && !Events::ClearEventQualityOfNewEvents({key})) return 0;
    Data::RecordChanged(itemType, key);
    if (IsTicketItemType(itemType)) {
        const qsizetype event = IndexOfName(columns, QStringLiteral("EventID"));
        if (event >= 0) Data::RecordChanged(ItemType::Event, row[event].toLongLong(), itemType);
    }
    return key;
}

namespace {

// After one multi-row INSERT of count rows: its keys are LAST_INSERT_ID()
// and the count-1 after it in the server's step. Replicated and multi-primary
// servers step by @@auto_increment_increment (the first key already carries
// @@auto_increment_offset), so the step is read with the check. Checked by
// counting the rows at those keys that this connection's user stamped just
// now, so a server that interleaves keys of concurrent inserts fails the
// insertion rather than misnaming rows.
bool AppendStatementKeys(qint64 itemType, qint64 count, QList<qint64>& keys)
{
    const qint64 first = Data::DB ? Data::DB->LastInsertID() : 0;
    if (first <= 0) return false;
    const QString key = Data::BackQuoted(Data::GetKeyField(itemType));
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT @@SESSION.auto_increment_increment AS Step, (SELECT COUNT(*) FROM `") +
                             Data::GetTableName(itemType) + QStringLiteral("` WHERE ") + key + QStringLiteral(">=? AND ") +
                             key + QStringLiteral("<=? + (? - 1) * @@SESSION.auto_increment_increment AND MOD(CAST(") +
                             key + QStringLiteral(" AS SIGNED) - ?, @@SESSION.auto_increment_increment)=0 AND "
                                                  "UpdateBy=? AND Seq=0) AS Made"),
                         {Id(first), Id(first), Id(count), Id(first), Id(Data::CurrentUserID)}))
        return false;
    const qint64 step = rows.Column(QStringLiteral("Step")).IntegerValue();
    if (step < 1 || rows.Column(QStringLiteral("Made")).IntegerValue() != count) {
        Debug::Print(QStringLiteral("Batch insert: the new keys were not the server's steps"));
        return false;
    }
    for (qint64 k = 0; k < count; ++k) keys << first + k * step;
    return true;
}

// The body of InsertRows; keys, when given, receive the new keys.
bool InsertRowsInto(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows,
                    QList<qint64>* keys)
{
    if (rows.empty()) return true;
    // New events lose the ratings cached for their keys before they existed,
    // so their keys are needed whether the caller asks for them or not.
    QList<qint64> eventKeys;
    if (!keys && itemType == ItemType::Event) keys = &eventKeys;
    const qsizetype keysBefore = keys ? keys->size() : 0;
    const auto defaults = DefaultColumns(itemType);
    QStringList names;
    // For each table column: the index of the given value, or -1 for the default.
    std::vector<qsizetype> source;
    for (const ColumnDefault& column : defaults) {
        names << Data::BackQuoted(column.Name);
        source.push_back(IndexOfName(columns, column.Name));
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    const qsizetype perRow = names.size();
    const QString tuple = QLatin1Char('(') + Marks(perRow) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
    const QString now = Data::SQLNow();
    std::vector<QVariant> defaultValues;
    qint64 stampBytes = BoundBytes(Id(Data::CurrentUserID)) + BoundBytes(now) + BoundBytes(Id(0)) + tuple.size() + 1;
    for (size_t c = 0; c < defaults.size(); ++c) {
        defaultValues.push_back(QVariant(defaults[c].Default));
        if (source[c] < 0) stampBytes += BoundBytes(defaultValues.back());
    }
    const auto rowBytes = [&](size_t r) {
        qint64 bytes = stampBytes;
        for (size_t c = 0; c < defaults.size(); ++c)
            if (source[c] >= 0) bytes += BoundBytes(rows[r][source[c]]);
        return bytes;
    };
    const auto write = [&](size_t start, size_t end) {
        QStringList tuples;
        QVariantList params;
        params.reserve(qsizetype(end - start) * perRow);
        for (size_t r = start; r < end; ++r) {
            for (size_t c = 0; c < defaults.size(); ++c)
                params << (source[c] >= 0 ? rows[r][source[c]] : defaultValues[c]);
            params << Id(Data::CurrentUserID) << now << Id(0);
            tuples << tuple;
        }
        if (!Data::SQLExecute(head + tuples.join(QLatin1Char(',')), params)) return false;
        return !keys || AppendStatementKeys(itemType, qint64(end - start), *keys);
    };
    std::vector<size_t> ends;
    if (!PieceEnds(rows.size(), perRow, head.size(), rowBytes, ends)) return false;
    // Rows that take more than one statement of tuples go in one statement
    // from documents, where their values have JSON forms.
    const auto given = [&](size_t r, size_t c) -> const QVariant& { return rows[r][c]; };
    const std::optional<std::vector<JsonKind>> kinds =
        ends.size() > 1 ? ColumnKinds(rows.size(), size_t(columns.size()), given) : std::nullopt;
    if (kinds) {
        Limits limits;
        if (!StatementLimits(limits)) return false;
        std::vector<QByteArray> documents = RowDocuments(rows.size(), limits.Document, [&](QByteArray& json, size_t r) {
            json += '[';
            for (qsizetype c = 0; c < columns.size(); ++c) {
                if (c) json += ',';
                AppendJsonValue(json, rows[r][c]);
            }
            json += ']';
        });
        QStringList items;
        QVariantList params;
        for (size_t c = 0; c < defaults.size(); ++c) {
            if (source[c] >= 0) {
                items << QStringLiteral("j.c%1").arg(source[c]);
            } else {
                items << QStringLiteral("?");
                params << defaultValues[c];
            }
        }
        items << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("?");
        params << Id(Data::CurrentUserID) << now << Id(0);
        for (QByteArray& document : documents) params << QVariant(std::move(document));
        std::vector<bool> narrow(size_t(columns.size()), true);
        for (const QVariantList& row : rows)
            for (qsizetype c = 0; c < columns.size(); ++c)
                if (narrow[size_t(c)] && (*kinds)[size_t(c)] == JsonKind::Text && ValueBeyondBasicPlane(row[c]))
                    narrow[size_t(c)] = false;
        const QString sql = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                            names.join(QLatin1Char(',')) + QStringLiteral(") SELECT ") + items.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM ") + DocumentsTable(*kinds, documents.size(), narrow);
        if (!Data::SQLExecute(sql, params)) return false;
        if (keys && !AppendStatementKeys(itemType, qint64(rows.size()), *keys)) return false;
    } else {
        size_t from = 0;
        for (const size_t to : ends) {
            if (!write(from, to)) return false;
            from = to;
        }
    }
    if (itemType == ItemType::Event && !Events::ClearEventQualityOfNewEvents(keys->mid(keysBefore))) return false;
    // New tickets are reported as changes of their events.
    const qsizetype event = IsTicketItemType(itemType) ? IndexOfName(columns, QStringLiteral("EventID")) : -1;
    if (event >= 0) {
        QList<qint64> events;
        for (const QVariantList& row : rows) events << row[event].toLongLong();
        Data::RecordsChanged(ItemType::Event, events, itemType);
    }
    return true;
}

}  // namespace

bool StatementKeys(qint64 itemType, qint64 count, QList<qint64>& keys)
{
    return AppendStatementKeys(itemType, count, keys);
}

bool InsertRows(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    return InsertRowsInto(itemType, columns, rows, nullptr);
}

bool InsertRowsWithKeys(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows,
                        QList<qint64>& keys)
{
    keys.clear();
    return InsertRowsInto(itemType, columns, rows, &keys);
}

qsizetype LogRoundTrips(const std::vector<LogEntry>& entries)
{
    std::vector<size_t> ends;
    if (!LogPieceEnds(entries, Data::SQLNow(), ends)) return -1;
    // One statement of tuples or from documents, and its preparation.
    return ends.size() <= 1 ? qsizetype(RoundTripsOf(ends).first) : 2;
}

bool WriteLogEntries(const std::vector<LogEntry>& entries)
{
    const QString now = Data::SQLNow();
    std::vector<size_t> ends;
    if (!LogPieceEnds(entries, now, ends)) return false;
    if (ends.empty()) return true;
    QVariantList params;
    QString sql;
    if (ends.size() == 1) {
        // Rows that one statement of tuples carries go as tuples.
        QStringList tuples;
        params.reserve(qsizetype(entries.size()) * kLogValuesPerEntry);
        for (const LogEntry& e : entries) {
            tuples << kLogTuple;
            params << Id(e.Function) << Id(e.ItemType) << Id(e.RecordID) << Id(Data::CurrentUserID) << now << e.Text
                   << e.Image;
        }
        sql = kLogHead + tuples.join(QLatin1Char(','));
    } else {
        std::vector<QByteArray> documents;
        std::vector<bool> narrow;
        if (!LogDocuments(entries, documents, narrow)) return false;
        params << Id(Data::CurrentUserID) << now;
        for (QByteArray& document : documents) params << QVariant(std::move(document));
        sql = kLogInsert + DocumentsTable(kLogKinds, documents.size(), narrow);
    }
    if (!Data::SQLExecute(sql, params)) return false;
    std::vector<JournalledRecord> journalled;
    journalled.reserve(entries.size());
    for (const LogEntry& e : entries) journalled.push_back({e.ItemType, e.RecordID, e.Image});
    ReportJournalled(journalled);
    return true;
}

}  // namespace Batch
