#include "model/EventIdSpan.h"

#include "data/Connection.h"

namespace Events {

namespace {

// What a day without events gives as its lowest EventID: above every
// EventID (an unsigned 32-bit column).
constexpr qint64 kAboveAll = qint64(1) << 32;

}  // namespace

bool BoundedDays(qint64 firstDay, qint64 lastDay)
{
    return lastDay >= firstDay && lastDay - firstDay < kMostBoundedDays;
}

QString EventIdBoundsColumns(qint64 firstDay, qint64 lastDay)
{
    // The lowest or highest EventID of a single day the server takes from the
    // day index alone while it plans the statement, however many events the
    // day holds, and anew at every run of the prepared statement (a grouping
    // over a range of days is planned that way only at its first run, and
    // later runs read every event of the days).
    QString lowest = QStringLiteral(", LEAST(%1").arg(kAboveAll);
    QString highest = QStringLiteral(", GREATEST(0");
    for (qint64 day = firstDay; day <= lastDay; ++day) {
        lowest += QStringLiteral(", IFNULL((SELECT MIN(EventID) FROM event WHERE DayOfCamp=?), %1)").arg(kAboveAll);
        highest += QStringLiteral(", IFNULL((SELECT MAX(EventID) FROM event WHERE DayOfCamp=?), 0)");
    }
    return lowest + QStringLiteral(") AS LowestEventID") + highest + QStringLiteral(") AS HighestEventID");
}

QVariantList EventIdBoundsValues(qint64 firstDay, qint64 lastDay)
{
    QVariantList days;
    for (qint64 day = firstDay; day <= lastDay; ++day) days << day;
    return days + days;
}

EventIdBounds EventIdBoundsOf(const Data::RowSet& row)
{
    const Data::DatabaseField lowest = row.Column(QStringLiteral("LowestEventID"));
    const Data::DatabaseField highest = row.Column(QStringLiteral("HighestEventID"));
    if (lowest.IsNull() || highest.IsNull()) return EventIdBounds{};
    const EventIdBounds read{lowest.IntegerValue(), highest.IntegerValue()};
    return read.Highest < read.Lowest ? EventIdBounds{} : read;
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
