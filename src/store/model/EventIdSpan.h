#pragma once
// Narrowing a reading of one holder's tickets to the events of some days.
// A bunk's or a person's tickets run through the whole season, and each
// costs a look at its event to learn its day. Event IDs grow as events are
// made, mostly week by week, so the lowest and highest ID among the days'
// events bound the tickets worth looking at, and the ticket indexes by
// holder and event reach just those. The bounds only narrow: every event of
// the days lies within them. They are read once, with what a reader reads
// first, and given to its later statements as plain values; an event another
// user makes or moves into the days in between, outside the bounds, shows
// from the next reading on, as one made a moment later would.

#include <QString>
#include <QVariantList>

#include <optional>

namespace Data {
class RowSet;
}

namespace Events {

struct EventIdBounds {
    qint64 Lowest = 1;
    qint64 Highest = 0;  // below Lowest: the days hold no event
};

// The most days whose bounds are read: each day costs two looks into the
// day index. A longer run of days is read without bounds.
constexpr qint64 kMostBoundedDays = 14;
// Whether days first..last are few enough to be bounded.
bool BoundedDays(qint64 firstDay, qint64 lastDay);

// Two columns for a select list, LowestEventID and HighestEventID, of the
// events of days first..last (BoundedDays); its values: EventIdBoundsValues.
// Starts with ", ".
QString EventIdBoundsColumns(qint64 firstDay, qint64 lastDay);
QVariantList EventIdBoundsValues(qint64 firstDay, qint64 lastDay);
// The bounds in the current row of a reading with those columns.
EventIdBounds EventIdBoundsOf(const Data::RowSet& row);

// " AND <column> BETWEEN ? AND ?" with bounds, nothing without; and its values.
QString WithinEventIds(const QString& column, bool bounded);
QVariantList WithinEventIdsValues(const std::optional<EventIdBounds>& bounds);

}  // namespace Events
