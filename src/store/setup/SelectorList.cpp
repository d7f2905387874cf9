/*
 * Fetches the rows of a selection list, either with SQL the caller supplies for one use or with a
 * query built from the item type. ListRows gets the statement from ListQuery, runs it and picks
 * the key and text columns by name. QuickRows stands apart, with its own fixed entries and query.
 */
#include "setup/SelectorList.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/Lists.h"

#include <utility>

namespace Selector {

Query ListQuery(qint64 itemType, QString& sql, QVariantList& params)
{
    Query query;
    if (!sql.isEmpty()) {
        // Taking the statement and its parameters empties the caller's variables, so the next call
        // with them builds the standard query again.
        query.Sql = std::exchange(sql, QString());
        query.Params = std::exchange(params, QVariantList());
        return query;
    }
    // Parameters left without a statement are dropped, so they cannot be bound to a later one.
    params.clear();
    if (itemType == ItemType::Bunk) {
        // The two conditions test overlap: a session counts when it starts by the last active day
        // and ends no earlier than the first. For active days 7 to 13, a session of days 0 to 7
        // counts and one of 14 to 20 does not. DISTINCT keeps a bunk with several matching
        // sessions to one row. DayEnd is bound first, following the order of the placeholders.
        query.Sql = QStringLiteral(
            "SELECT DISTINCT bunk.BunkID, bunk.Name, bunk.DisplayOrder FROM (bunk INNER JOIN bunksession ON "
            "bunk.BunkID = bunksession.BunkID) INNER JOIN session ON bunksession.SessionID = session.SessionID "
            "WHERE session.DayBegin<=? AND session.DayEnd>=? ORDER BY bunk.DisplayOrder");
        query.Params = {Data::Id(Data::DayEnd), Data::Id(Data::DayBegin)};
        return query;
    }
    query.WithSelectWithAll = itemType == ItemType::Act || itemType == ItemType::ActActLoc;
    query.Sql = QStringLiteral("SELECT ") + Lists::GetListFields(itemType) +
                (query.WithSelectWithAll ? QStringLiteral(", SelectWithAll") : QString()) + QStringLiteral(" FROM ") +
                Data::GetTableName(itemType) + QStringLiteral(" ORDER BY ") + Data::GetListOrderBy(itemType);
    return query;
}

bool ListRows(qint64 itemType, QString& sql, QVariantList& params, QList<Row>& out, bool& usingSelectWithAll)
{
    // Cleared before the query runs, so after a failure the list is empty instead of holding old
    // rows.
    out.clear();
    const Query query = ListQuery(itemType, sql, params);
    usingSelectWithAll = query.WithSelectWithAll;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, query.Sql, query.Params)) return false;
    const int key = rows.ColumnIndex(Data::GetKeyField(itemType));
    const int shown = rows.ColumnIndex(itemType == ItemType::Dept ? QStringLiteral("Description") : QStringLiteral("Name"));
    const int withAll = usingSelectWithAll ? rows.ColumnIndex(QStringLiteral("SelectWithAll")) : -1;
    out.reserve(rows.RowCount());
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // When a column is not found by name, the first column serves as the key and the second as
        // the text, so a supplied statement should select them in that order.
        Row row{rows.Column(key >= 0 ? key : 0).IntegerValue(), rows.Column(shown >= 0 ? shown : 1).StringValue(),
                std::nullopt};
        if (withAll >= 0) row.SelectWithAll = rows.Column(withAll).IntegerValue();
        out.push_back(std::move(row));
    }
    rows.Close();
    return true;
}

bool QuickRows(QList<Row>& out)
{
    // The two fixed entries are in place before the query, so they remain in the list even when it
    // fails and false is returned.
    out = {{kQuickUnschedule, QStringLiteral("[Unschedule]"), std::nullopt},
           {kQuickWithBunk, QStringLiteral("[With ") + Data::BunkWord + QLatin1Char(']'), std::nullopt}};
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActLocID,`Name` FROM actactloc ORDER BY `Name`"))) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        out.push_back({rows.Column(QStringLiteral("ActLocID")).IntegerValue(),
                       rows.Column(QStringLiteral("Name")).StringValue(), std::nullopt});
    rows.Close();
    return true;
}

}  // namespace Selector
