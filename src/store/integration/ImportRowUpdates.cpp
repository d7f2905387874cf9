// Many rows of one table updated in one statement: the rows' new values go to
// the server as one bound JSON document, joined to the table by key. Values
// JSON cannot carry as they would be bound go in CASE lists instead, a few
// hundred rows a statement.

#include "integration/ImportRowUpdates.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

namespace Integration {

namespace {

// Rows per CASE statement: a CASE list is searched row by row, so short lists
// keep the server's work linear in the number of rows.
constexpr size_t kRowUpdatesPerStatement = 400;

// The rows with each key once, in the order of their first row: a key given
// again adds only the columns its earlier rows do not name, and a column a
// row names twice keeps its first value (as the first WHEN of a key wins in a
// CASE list).
std::vector<RowUpdate> FirstValuesOfEachKey(const std::vector<RowUpdate>& rows)
{
    std::vector<RowUpdate> merged;
    merged.reserve(rows.size());
    std::unordered_map<qint64, size_t> rowOfKey;
    rowOfKey.reserve(rows.size());
    for (const RowUpdate& row : rows) {
        const auto [found, fresh] = rowOfKey.try_emplace(row.Key, merged.size());
        if (fresh) merged.push_back({row.Key, {}});
        Data::ColumnValues& values = merged[found->second].Values;
        for (const auto& [name, value] : row.Values)
            if (std::none_of(values.begin(), values.end(), [&](const auto& named) { return named.first == name; }))
                values.emplace_back(name, value);
    }
    return merged;
}

bool UpdateRowChunk(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows, size_t from,
                    size_t to)
{
    QStringList columns;
    for (size_t i = from; i < to; ++i)
        for (const auto& [name, value] : rows[i].Values)
            if (!columns.contains(name)) columns << name;
    const QString key = Data::BackQuoted(keyColumn);
    QStringList sets;
    QVariantList params;
    for (const QString& column : columns) {
        QString set = Data::BackQuoted(column) + QStringLiteral("=CASE ") + key;
        for (size_t i = from; i < to; ++i)
            for (const auto& [name, value] : rows[i].Values)
                if (name == column) {
                    set += QStringLiteral(" WHEN ? THEN ?");
                    params << Data::Id(rows[i].Key) << value;
                }
        sets << set + QStringLiteral(" ELSE ") + Data::BackQuoted(column) + QStringLiteral(" END");
    }
    sets << QStringLiteral("UpdateBy=?") << QStringLiteral("UpdateDate=?");
    params << Data::Id(Data::CurrentUserID) << Data::SQLNow();
    QList<qint64> keys;
    for (size_t i = from; i < to; ++i) keys << rows[i].Key;
    params << Batch::IdParams(keys);
    return Data::SQLExecute(QStringLiteral("UPDATE ") + Data::BackQuoted(table) + QStringLiteral(" SET ") +
                                sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + key + QStringLiteral(" IN (") +
                                Batch::Marks(keys.size()) + QLatin1Char(')'),
                            params);
}

// The rows in CASE lists of bound values, as many rows a statement as
// the bound values allow (two per value, one for the key list).
bool UpdateRowsWithCase(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows)
{
    size_t from = 0;
    while (from < rows.size()) {
        size_t to = from;
        qsizetype bound = 2;
        while (to < rows.size() && to - from < kRowUpdatesPerStatement) {
            const qsizetype more = 2 * qsizetype(rows[to].Values.size()) + 1;
            if (to > from && bound + more > Batch::kMaxBoundValues) break;
            bound += more;
            ++to;
        }
        if (!UpdateRowChunk(table, keyColumn, rows, from, to)) return false;
        from = to;
    }
    return true;
}

// What a column's values are in the JSON document, each read by the
// statement as the connection binds it: whole numbers as BIGINT, doubles as
// DOUBLE, texts (dates as their SQL texts) as utf8mb4 text. A column of only
// nulls reads no value.
enum class JsonKind { Null, Whole, Real, Text };

// The text as a JSON string: quotes, backslashes and control characters
// escaped, every other character as it is (sent as UTF-8 with the document).
void AppendJsonText(QString& json, const QString& text)
{
    static const char kHex[] = "0123456789abcdef";
    json += QLatin1Char('"');
    qsizetype plain = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\') continue;
        json += QStringView(text).sliced(plain, i - plain);
        plain = i + 1;
        switch (c) {
        case u'"': json += QLatin1String("\\\""); break;
        case u'\\': json += QLatin1String("\\\\"); break;
        case u'\n': json += QLatin1String("\\n"); break;
        case u'\r': json += QLatin1String("\\r"); break;
        case u'\t': json += QLatin1String("\\t"); break;
        default:
            json += QLatin1String("\\u00");
            json += QLatin1Char(kHex[c >> 4]);
            json += QLatin1Char(kHex[c & 0xf]);
        }
    }
    json += QStringView(text).sliced(plain);
    json += QLatin1Char('"');
}

// Appends the value to the JSON text in the form that reads back as what
// Data::Connection binds for it; nothing where JSON has no such form (bytes,
// doubles that are no number, unsigned numbers past the signed range).
std::optional<JsonKind> AppendJsonValue(QString& json, const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        json += QLatin1String("null");
        return JsonKind::Null;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        json += QString::number(value.toLongLong());
        return JsonKind::Whole;
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qulonglong whole = value.toULongLong();
        if (whole > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
        json += QString::number(whole);
        return JsonKind::Whole;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = value.toDouble();
        if (!std::isfinite(real)) return std::nullopt;
        json += QLatin1String(QByteArray::number(real, 'g', QLocale::FloatingPointShortest));
        return JsonKind::Real;
    }
    case QMetaType::QDateTime: AppendJsonText(json, Data::SQLDateTimeText(value.toDateTime())); return JsonKind::Text;
    case QMetaType::QDate: AppendJsonText(json, Data::SQLDateText(value.toDate())); return JsonKind::Text;
    case QMetaType::QByteArray: return std::nullopt;
    default: AppendJsonText(json, value.toString()); return JsonKind::Text;
    }
}

// The rows as JSON objects ({"k":key,"v0":value,...}, a row naming the
// columns it sets by their place in columns), each followed by a comma; ends
// receives where each row's text ends. False where a value has no JSON form or
// a column mixes kinds of values.
bool RowsAsJson(const std::vector<RowUpdate>& rows, QStringList& columns, std::vector<JsonKind>& kinds, QString& json,
                std::vector<qsizetype>& ends)
{
    QHash<QString, qsizetype> place;
    for (const RowUpdate& row : rows) {
        json += QLatin1String("{\"k\":");
        json += QString::number(row.Key);
        for (const auto& [name, value] : row.Values) {
            auto found = place.constFind(name);
            if (found == place.constEnd()) {
                found = place.insert(name, columns.size());
                columns << name;
                kinds.push_back(JsonKind::Null);
            }
            const qsizetype at = *found;
            json += QLatin1String(",\"v");
            json += QString::number(at);
            json += QLatin1String("\":");
            const std::optional<JsonKind> kind = AppendJsonValue(json, value);
            if (!kind) return false;
            JsonKind& columnKind = kinds[size_t(at)];
            if (*kind == JsonKind::Null) continue;
            if (columnKind == JsonKind::Null) columnKind = *kind;
            else if (columnKind != *kind) return false;
        }
        json += QLatin1String("},");
        ends.push_back(json.size());
    }
    return true;
}

// One statement for the rows: the table joined to the rows of the bound
// document (read first, each finding its row by the key), every column set to
// the row's value where the row names it and kept where not. Its text depends
// on the columns and their kinds alone, never on the number of rows.
QString JsonUpdateStatement(const QString& table, const QString& keyColumn, const QStringList& columns,
                            const std::vector<JsonKind>& kinds)
{
    QStringList read{QStringLiteral("k BIGINT PATH '$.k'")};
    QStringList sets;
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const QString value = QStringLiteral("v") + QString::number(c);
        const QString path = QStringLiteral(" PATH '$.") + value + QLatin1Char('\'');
        const QString named = QStringLiteral("n") + QString::number(c);
        switch (kinds[size_t(c)]) {
        case JsonKind::Null: break;
        case JsonKind::Whole: read << value + QStringLiteral(" BIGINT") + path; break;
        case JsonKind::Real: read << value + QStringLiteral(" DOUBLE") + path; break;
        case JsonKind::Text: read << value + QStringLiteral(" LONGTEXT CHARACTER SET utf8mb4") + path; break;
        }
        read << named + QStringLiteral(" INT EXISTS") + path;
        const QString column = QStringLiteral("t.") + Data::BackQuoted(columns[c]);
        sets << column + QStringLiteral("=IF(j.") + named + QLatin1Char(',') +
                    (kinds[size_t(c)] == JsonKind::Null ? QStringLiteral("NULL") : QStringLiteral("j.") + value) +
                    QLatin1Char(',') + column + QLatin1Char(')');
    }
    sets << QStringLiteral("t.UpdateBy=?") << QStringLiteral("t.UpdateDate=?");
    return QStringLiteral("UPDATE JSON_TABLE(?, '$[*]' COLUMNS (") + read.join(QLatin1Char(',')) +
           QStringLiteral(")) AS j STRAIGHT_JOIN ") + Data::BackQuoted(table) + QStringLiteral(" AS t ON t.") +
           Data::BackQuoted(keyColumn) + QStringLiteral("=j.k SET ") + sets.join(QLatin1Char(','));
}

}  // namespace

bool UpdateRows(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows)
{
    if (rows.empty()) return true;
    const std::vector<RowUpdate> merged = FirstValuesOfEachKey(rows);
    QStringList columns;
    std::vector<JsonKind> kinds;
    QString json;
    std::vector<qsizetype> ends;
    if (!RowsAsJson(merged, columns, kinds, json, ends)) return UpdateRowsWithCase(table, keyColumn, merged);

    const QString sql = JsonUpdateStatement(table, keyColumn, columns, kinds);
    const QVariant user = Data::Id(Data::CurrentUserID);
    const QVariant now = Data::SQLNow();
    const auto write = [&](qsizetype from, qsizetype to) {
        // The rows' texts without the last comma, as one array.
        QString array;
        array.reserve(to - from + 1);
        array += QLatin1Char('[');
        array += QStringView(json).sliced(from, to - from - 1);
        array += QLatin1Char(']');
        return Data::SQLExecute(sql, {array, user, now});
    };
    // Within the share of the server's packet a statement may take (a UTF-16
    // unit is at most three bytes of UTF-8); rarely more than one statement,
    // and a row past it alone goes alone.
    Batch::Limits limits;
    if (!Batch::StatementLimits(limits)) return false;
    const qint64 room = limits.Bytes - Batch::BoundBytes(QString()) - Batch::BoundBytes(user) -
                        Batch::BoundBytes(now) - 2 - Batch::BoundBytes(sql);
    if (3 * qint64(json.size()) <= room) return write(0, json.size());
    qsizetype from = 0;
    qint64 bytes = 0;
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        const qint64 row = QStringView(json).sliced(start, end - start).toUtf8().size();
        if (start > from && bytes + row > room) {
            if (!write(from, start)) return false;
            from = start;
            bytes = 0;
        }
        bytes += row;
        start = end;
    }
    return write(from, json.size());
}

}  // namespace Integration
