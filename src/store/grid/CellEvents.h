#pragma once
// The events of one cell of the schedule grid (a day of camp and a period)
// that the grid's editing starts from: the bunk events of the cell, the events
// of an activity-location or an activity there, and the bunk of the person
// shown. Each is one query; nullopt after a failed query, which the SQL
// routines have reported.

#include <QList>
#include <QtGlobal>

#include <optional>

namespace CellEvents {

// The person's BunkID: 0 when the person lives in no bunk or does not exist.
std::optional<qint64> BunkOfPerson(qint64 staffId);

// The bunk events of the cell: the events holding the bunk's ticket on the day
// and period whose event type is not a camper sign-up type (events without a
// type count, hidden events too), in the order the database gives them.
std::optional<QList<qint64>> BunkEventsOfCell(qint64 bunkId, qint64 dayOfCamp, qint64 periodId);

// The visible events of the activity-location in the cell, by EventID.
std::optional<QList<qint64>> VisibleEventsAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId);
// How many events (hidden ones too) the activity-location has in the cell.
std::optional<qint64> EventCountAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId);
// How many visible events the activity has in the cell.
std::optional<qint64> VisibleEventCountOfAct(qint64 actId, qint64 dayOfCamp, qint64 periodId);

}  // namespace CellEvents
