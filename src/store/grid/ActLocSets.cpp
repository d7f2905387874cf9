/*
 * Finds the activity-locations that have events in a range of days, by event type or by
 * department. Both public functions hand their query and key to ActLocsOf, which binds key, first
 * day and last day in that order.
 */
#include "grid/ActLocSets.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace ActLocSets {

namespace {

// Three events at one activity-location join to three rows, which DISTINCT folds into one.
// act.Name is selected because the sort uses it; only column 0 is read.
const char* const kActLocsOfEType =
    "SELECT DISTINCT actloc.ActLocID, actloc.Name, act.Name FROM event INNER JOIN actloc ON "
    "event.ActLocID=actloc.ActLocID INNER JOIN act ON actloc.ActID=act.ActID WHERE ETypeID=? AND DayOfCamp>=? "
    "AND DayOfCamp<=? ORDER BY act.Name, actloc.Name";
const char* const kActLocsOfDept =
    "SELECT DISTINCT actloc.ActLocID, actloc.Name, act.Name FROM event INNER JOIN actloc ON "
    "event.ActLocID=actloc.ActLocID INNER JOIN act ON actloc.ActID=act.ActID WHERE DeptID=? AND DayOfCamp>=? "
    "AND DayOfCamp<=? ORDER BY act.Name, actloc.Name";

// The ActLocIDs of the first column of the query over the days.
bool ActLocsOf(const char* sql, qint64 key, qint64 dayBegin, qint64 dayEnd, QList<qint64>& ids)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QLatin1String(sql), {key, dayBegin, dayEnd})) return false;
    // Replaces the caller's list rather than adding to it; no match gives an empty list and true.
    QList<qint64> found;
    for (; !rows.AfterLastRow(); rows.MoveNext()) found << rows.Column(0).IntegerValue();
    rows.Close();
    ids = found;
    return true;
}

}  // namespace

bool ActLocsOfEType(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd, QList<qint64>& ids)
{
    return ActLocsOf(kActLocsOfEType, eTypeId, dayBegin, dayEnd, ids);
}

bool ActLocsOfDept(qint64 deptId, qint64 dayBegin, qint64 dayEnd, QList<qint64>& ids)
{
    return ActLocsOf(kActLocsOfDept, deptId, dayBegin, dayEnd, ids);
}

}  // namespace ActLocSets
