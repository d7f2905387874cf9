// The events of a grid cell the grid's editing starts from: one query each.

#include "grid/CellEvents.h"

#include "data/Connection.h"
#include "data/SQL.h"

#include <QString>
#include <QVariant>

namespace CellEvents {

namespace {

using Data::Id;

// The integer column of the first row (0 without a row).
std::optional<qint64> Scalar(const QString& sql, const QVariantList& params, const QString& column)
{
    // nullopt means the query failed, while 0 can be a real value or a missing row. The column
    // name must match the one in the SELECT, which is why the counts below are given the alias
    // EventCount.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    const qint64 value = rows.AfterLastRow() ? 0 : rows.Column(column).IntegerValue();
    rows.Close();
    return value;
}

// The query must return a column named EventID. No rows gives an empty list, not nullopt.
std::optional<QList<qint64>> Keys(const QString& sql, const QVariantList& params)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    QList<qint64> keys;
    for (; !rows.AfterLastRow(); rows.MoveNext()) keys << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    return keys;
}

}  // namespace

std::optional<qint64> BunkOfPerson(qint64 staffId)
{
    return Scalar(QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), {Id(staffId)}, QStringLiteral("BunkID"));
}

std::optional<QList<qint64>> BunkEventsOfCell(qint64 bunkId, qint64 dayOfCamp, qint64 periodId)
{
    // Leaves out events whose type has CamperSignup 1. The LEFT JOIN keeps events without a type;
    // their CamperSignup is NULL, and NULL<>1 is not true in SQL, so without the Is Null test they
    // would be lost. The order is left to the database.
    return Keys(QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                               "INNER JOIN btkt ON event.EventID=btkt.EventID LEFT JOIN etype ON "
                               "event.ETypeID = etype.ETypeID WHERE DayOfCamp=? AND PeriodID=? AND "
                               "BunkID=? AND (CamperSignup<>1 OR CamperSignup Is Null)"),
                {Id(dayOfCamp), Id(periodId), Id(bunkId)});
}

std::optional<QList<qint64>> VisibleEventsAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId)
{
    // Sorted so that the first key is the lowest EventID on each call.
    return Keys(QStringLiteral("SELECT EventID FROM event WHERE HiddenEvent=0 AND DayOfCamp=? AND PeriodID=? AND "
                               "ActLocID=? ORDER BY EventID"),
                {Id(dayOfCamp), Id(periodId), Id(actLocId)});
}

// Hidden events count here, unlike in VisibleEventsAt: two visible events and a hidden one give 3,
// against two keys there.
std::optional<qint64> EventCountAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId)
{
    return Scalar(QStringLiteral("SELECT COUNT(event.EventID) AS EventCount FROM event WHERE DayOfCamp=? AND "
                                 "PeriodID=? AND ActLocID=?"),
                  {Id(dayOfCamp), Id(periodId), Id(actLocId)}, QStringLiteral("EventCount"));
}

// Counts by the event's own activity, wherever it takes place, so events at different
// activity-locations add up.
std::optional<qint64> VisibleEventCountOfAct(qint64 actId, qint64 dayOfCamp, qint64 periodId)
{
    return Scalar(QStringLiteral("SELECT COUNT(event.EventID) AS EventCount FROM event WHERE HiddenEvent=0 AND "
                                 "DayOfCamp=? AND PeriodID=? AND ActID=?"),
                  {Id(dayOfCamp), Id(periodId), Id(actId)}, QStringLiteral("EventCount"));
}

}  // namespace CellEvents
