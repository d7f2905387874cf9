#pragma once
// Events of the active day range that could move to a better free
// activity-location of their activity, and the move itself.

#include "model/EventOutcome.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace Scheduling {

// One offer: the event and one better activity-location for it.
struct BetterLocation {
    qint64 EventID = 0;
    qint64 MoveToActLocID = 0;
    QString Text;  // activity, type, location, day and period, bunks, "  --> " and the target
};

// Every visible first event of the day range with an activity-location of its
// activity of strictly higher quality whose location no event uses in the
// event's day and period; with sameArea only targets in the area of the
// event's location. By activity, event type, day, the periods' display order
// (then EventID and the target's key). Nothing when the query failed (reported).
std::optional<std::vector<BetterLocation>> ListBetterLocations(bool sameArea);

// Moves the event to the activity-location (Events::SetEventActLoc) and
// passes its outcome on: Done; NothingToDo for no event (eventId 0) or when
// the event or the activity-location is gone meanwhile (nothing moved);
// Failed after a reported failure (nothing moved). Refused without the
// update right (the administrator right alone does not do), nothing written.
Events::Outcome MoveToBetterLocation(qint64 eventId, qint64 actLocId);

}  // namespace Scheduling
