#pragma once
// The number of campers of an event: one definition for every count the
// program reads from the database (the grid, the camper scheduler's lists,
// the printouts). The in-memory model of the scheduling steps
// (Scheduling::Detail::CampModel) gives the same number and is tested against it.

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace Events {

// For every asked event that exists: its visible camper tickets whose holder is
// active, plus the active people of camper type (StaffType 10 or more) in camp
// on the event's day who live in an existing bunk ticketed on the event and
// hold no visible ticket on any event of that day and period. A camper with a
// visible ticket on the event counts once, through the ticket. One statement
// for any number of events; nothing when it failed (reported).
std::optional<QHash<qint64, qint64>> CamperCounts(const QList<qint64>& eventIds);

}  // namespace Events
