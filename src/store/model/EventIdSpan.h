#pragma once
// Narrowing a reading of one holder's tickets to the events of some days.
// A bunk's or a person's tickets run through the whole season, and each
// costs a look at its event to learn its day. Event IDs grow as events are
// made, mostly week by week, so the lowest and highest ID among the days'
// events bound the tickets worth looking at, and the ticket indexes by
// holder and event reach just those. The bound only narrows: every event of
// the days lies within it, so the rows read are the same whatever the IDs.

#include <QString>
#include <QVariantList>

namespace Events {

// " AND <column> BETWEEN <lowest> AND <highest>": the lowest and highest
// EventID of the events of days first..last, each read off the day index a
// day at a time. Its values, in order: EventIdSpanValues.
QString EventIdSpan(const QString& column);
QVariantList EventIdSpanValues(qint64 firstDay, qint64 lastDay);

}  // namespace Events
