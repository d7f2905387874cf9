#pragma once
// The locations (table loc): name, area and the three flags, as the location
// editor loads, compares, saves and deletes them, and the activity-locations
// that use a location.

#include "recordeditor/RecordEditor.h"

#include <vector>

namespace LocRecords {

// A save needs an area; the medications flag is compared and written only
// with the medical right (without it the stored value stays); a location
// that activity-locations use cannot be deleted (the refusal names them).
const RecordEditor::RecordTable& Table();

struct UsedByRow {
    qint64 ActID = 0;
    QString Text;   // "<activity> <activity-location>"
};
// The activity-locations at the location, by activity and then by name.
// False after a failed query (reported).
bool LoadUsedBy(qint64 locId, std::vector<UsedByRow>& rows);

}  // namespace LocRecords
