#pragma once
// The rows of the record selector and of the quick activity-location chooser.
// The selector lists the records of an item type (its pick-list columns, in
// its list order), or the rows of a statement its opener gives for one filling.

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <optional>

namespace Selector {

// One row: the record's key, the text shown and, for activities and the
// activity-locations by their combined name, the record's SelectWithAll flag
// (the rows Select All takes).
struct Row {
    qint64 Key = 0;
    QString Text;
    std::optional<qint64> SelectWithAll;
};

// The query a filling runs, with its bound values. A statement of the opener's
// own (sql) serves this one filling: sql and params are emptied whether it
// runs well or not. Otherwise by item type: bunks (10005) of the sessions that
// overlap the active days, each once, by display order; activities (10003) and
// activity-locations by combined name (10109) with their SelectWithAll flag;
// every other item type by its pick-list columns. Every statement's rows carry
// the item type's key column and Name (Description for departments).
struct Query {
    QString Sql;
    QVariantList Params;
    bool WithSelectWithAll = false;
};
Query ListQuery(qint64 itemType, QString& sql, QVariantList& params);

// Runs the filling's query and reads its rows; false after a reported failure
// (rows then empty). usingSelectWithAll tells whether the rows carry the flag.
bool ListRows(qint64 itemType, QString& sql, QVariantList& params, QList<Row>& rows, bool& usingSelectWithAll);

// The quick chooser's rows: "[Unschedule]" (-2), "[With <bunk word>]" (-1),
// then every activity-location by its combined name. False after a reported
// failure of the query; rows then hold the two fixed rows.
bool QuickRows(QList<Row>& rows);
constexpr qint64 kQuickUnschedule = -2;
constexpr qint64 kQuickWithBunk = -1;

}  // namespace Selector
