#pragma once
// The scheduling assistants' windows as the main window opens them.

namespace Scheduling {

// Registers the openers of the staff assistant (with the activity-location),
// the better-locations window, the camper scheduling window, the custom rule
// editor and the time-off rebuild window.
void RegisterWindowOpeners();

}  // namespace Scheduling
