#pragma once
// Shared by the files that make the views and the stored routines.

#include <QString>

#include <vector>

namespace BackupRestore {

// People with a StaffType from this value on are campers, below it staff members.
inline constexpr int kFirstCamperType = 10;

struct StoredRoutine {
    QString Name;
    bool Procedure = false;
    QString Create;  // the whole CREATE text
};

// The five routines that rate an event, in the order they are made:
// GetEventCamperGender, GetEventMaleCamperCount, GetEventFemaleCamperCount,
// GetEventQuality and GetEventQualityInfo.
std::vector<StoredRoutine> RatingRoutines();

// Replaces {Camper} in a routine text by the first camper StaffType.
QString WithCamperBound(const char* text);

}  // namespace BackupRestore
