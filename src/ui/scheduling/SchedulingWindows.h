#pragma once
// The scheduling assistants' windows as the main window opens them.

namespace Scheduling {

// Registers the openers of the staff assistant (with the activity-location),
// the better-locations window and the camper scheduling window.
void RegisterWindowOpeners();

}  // namespace Scheduling
