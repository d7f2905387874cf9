// Many rows of one table updated with CASE lists, a few hundred rows a statement.

#include "integration/ImportRowUpdates.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QStringList>

#include <algorithm>

namespace Integration {

namespace {

// Rows per statement: a CASE list is searched row by row, so short lists
// keep the server's work linear in the number of rows.
constexpr size_t kRowUpdatesPerStatement = 400;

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

}  // namespace

bool UpdateRows(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows)
{
    size_t from = 0;
    while (from < rows.size()) {
        // As many rows as the statement's bound values allow (two per value, one for the key list).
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

}  // namespace Integration
