#include "model/EventIdSpan.h"

#include "data/Connection.h"

namespace Events {

QString EventIdBoundsColumns()
{
    // Each day's lowest and highest EventID: one look into the day index per day.
    const QString days = QStringLiteral(
        "(SELECT MIN(spanned.EventID) AS Lowest, MAX(spanned.EventID) AS Highest FROM event AS spanned WHERE "
        "spanned.DayOfCamp>=? AND spanned.DayOfCamp<=? GROUP BY spanned.DayOfCamp)");
    return QStringLiteral(", (SELECT MIN(Lowest) FROM ") + days +
           QStringLiteral(" AS lowest) AS LowestEventID, (SELECT MAX(Highest) FROM ") + days +
           QStringLiteral(" AS highest) AS HighestEventID");
}

QVariantList EventIdBoundsValues(qint64 firstDay, qint64 lastDay)
{
    return {firstDay, lastDay, firstDay, lastDay};
}

EventIdBounds EventIdBoundsOf(const Data::RowSet& row)
{
    const Data::DatabaseField lowest = row.Column(QStringLiteral("LowestEventID"));
    const Data::DatabaseField highest = row.Column(QStringLiteral("HighestEventID"));
    if (lowest.IsNull() || highest.IsNull()) return EventIdBounds{};
    return EventIdBounds{lowest.IntegerValue(), highest.IntegerValue()};
}

QString WithinEventIds(const QString& column, bool bounded)
{
    return bounded ? QStringLiteral(" AND ") + column + QStringLiteral(" BETWEEN ? AND ?") : QString();
}

QVariantList WithinEventIdsValues(const std::optional<EventIdBounds>& bounds)
{
    return bounds ? QVariantList{bounds->Lowest, bounds->Highest} : QVariantList{};
}

}  // namespace Events
