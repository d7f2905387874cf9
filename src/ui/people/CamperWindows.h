#pragma once
// The openers of the camper requests window and the camper schedule viewer.

namespace CamperWindows {

// Registers the camper requests window and the schedule viewer with the
// window opener registry; call once at start-up.
void RegisterOpeners();

}  // namespace CamperWindows
