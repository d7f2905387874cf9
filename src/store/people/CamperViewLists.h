#pragma once
// The lists of the camper schedule viewer: the bunks with a session in a day
// range, and the campers of a bunk whose stay overlaps it. Reads only.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace People {

struct ViewerListEntry {
    QString Text;
    qint64 ID = 0;
};

// Bunks with at least one session overlapping days dayBegin..dayEnd of camp
// (both ends counted), each once, in display order. nullopt when the query
// failed (the user has been told).
std::optional<std::vector<ViewerListEntry>> BunksOfDayRange(qint64 dayBegin, qint64 dayEnd);

// The active people of the bunk with StaffType 10 or more whose stay
// (StartDate..EndDate) overlaps the dates of the day range, both ends counted;
// "First Last", ordered by StaffType, last and first name.
std::optional<std::vector<ViewerListEntry>> CampersOfBunk(qint64 bunkId, qint64 dayBegin, qint64 dayEnd);

}  // namespace People
