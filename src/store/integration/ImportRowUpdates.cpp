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
#include <QHash>
#include <QStringList>
#include <QVariant>

#include <algorithm>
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

using Batch::JsonKind;

// The rows as UTF-8 JSON objects ({"k":key,"v0":value,...}, a row naming the
// columns it sets by their place in columns; values as Batch::AppendJsonValue
// writes them), each followed by a comma; ends receives where each row's text
// ends. False where a value has no JSON form or a column mixes kinds of values.
bool RowsAsJson(const std::vector<RowUpdate>& rows, QStringList& columns, std::vector<JsonKind>& kinds, QByteArray& json,
                std::vector<qsizetype>& ends)
{
    QHash<QString, qsizetype> place;
    for (const RowUpdate& row : rows) {
        json += "{\"k\":";
        json += QByteArray::number(row.Key);
        for (const auto& [name, value] : row.Values) {
            auto found = place.constFind(name);
            if (found == place.constEnd()) {
                found = place.insert(name, columns.size());
                columns << name;
                kinds.push_back(JsonKind::Null);
            }
            const qsizetype at = *found;
            const std::optional<JsonKind> kind = Batch::JsonKindOf(value);
            if (!kind) return false;
            json += ",\"v";
            json += QByteArray::number(at);
            json += "\":";
            Batch::AppendJsonValue(json, value);
            JsonKind& columnKind = kinds[size_t(at)];
            if (*kind == JsonKind::Null) continue;
            if (columnKind == JsonKind::Null) columnKind = *kind;
            else if (columnKind != *kind) return false;
        }
        json += "},";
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
        if (kinds[size_t(c)] != JsonKind::Null)
            read << value + QLatin1Char(' ') + Batch::JsonColumnType(kinds[size_t(c)]) + path;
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
    QByteArray json;
    std::vector<qsizetype> ends;
    if (!RowsAsJson(merged, columns, kinds, json, ends)) return UpdateRowsWithCase(table, keyColumn, merged);

    const QString sql = JsonUpdateStatement(table, keyColumn, columns, kinds);
    const QVariant user = Data::Id(Data::CurrentUserID);
    const QVariant now = Data::SQLNow();
    const auto write = [&](qsizetype from, qsizetype to) {
        // The rows' texts without the last comma, as one array.
        QByteArray array;
        array.reserve(to - from + 1);
        array += '[';
        array.append(json.constData() + from, to - from - 1);
        array += ']';
        return Data::SQLExecute(sql, {array, user, now});
    };
    // Within the share of the server's packet a statement may take; rarely
    // more than one statement, and a row past it alone goes alone.
    Batch::Limits limits;
    if (!Batch::StatementLimits(limits)) return false;
    const qint64 room = limits.Bytes - Batch::BoundBytes(QByteArray()) - Batch::BoundBytes(user) -
                        Batch::BoundBytes(now) - 2 - Batch::BoundBytes(sql);
    if (json.size() <= room) return write(0, json.size());
    qsizetype from = 0;
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        if (start > from && end - from > room) {
            if (!write(from, start)) return false;
            from = start;
        }
        start = end;
    }
    return write(from, json.size());
}

}  // namespace Integration
