#pragma once
// Opening the request windows: the request entry windows and the scan window
// from the main window's menu, the per-event request window from the event
// editor, and the move window from a camper's grid cell.

namespace RequestWindows {

void RegisterWindowOpeners();

}  // namespace RequestWindows
