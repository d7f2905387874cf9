#pragma once
// Turning free times found for a bunk into events: each chosen day, period and
// activity-location becomes a new event with the bunk's ticket.

#include "grid/FindTime.h"

#include <vector>

namespace FindTime {

enum class Created {
    Done,         // every event and ticket was written
    NothingToDo,  // no row given
    OutsideDept,  // an activity-location outside the user's department: nothing written
    Failed,       // refused or failed (reported): nothing written
};
// One new event (Events::NewEventAt) with the bunk's ticket for each row, in
// the rows' order, all in one transaction: a row that cannot be made leaves
// none of them.
Created CreateEvents(qint64 bunkId, const std::vector<Row>& rows);

}  // namespace FindTime
