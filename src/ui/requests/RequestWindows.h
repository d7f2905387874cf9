#pragma once
// Opening the request windows: the request entry windows and the scan window
// from the main window's menu and the per-event request window from the event
// editor. The move window (frmSelectCamperEvent::OpenChoice) opens from a
// camper's grid cell, where start-up binds it.

namespace RequestWindows {

void RegisterWindowOpeners();

}  // namespace RequestWindows
