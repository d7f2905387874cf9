#pragma once
// The account windows' openers (the own password and the accounts editor),
// and their closing when their user logs out.

namespace AccountWindows {

void RegisterOpeners();
// Closes the open account windows: they belong to the user who logged out.
void CloseAtLogOut();

}  // namespace AccountWindows
