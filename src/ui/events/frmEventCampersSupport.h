#pragma once
// What the camper pane's handlers (frmEventCampers.cpp, frmEventScan.cpp)
// share: reading the pane's controls and redrawing the camper list.

#include "events/EditorCampers.h"

class frmEvent;

namespace EventCampers {

// The values of the choice buttons and the Hidden and No-Show boxes, with
// which of them the user changed since a camper was shown.
Events::CamperPaneValues PaneValues(const frmEvent& window);

// Forgets a change held in the pane's controls (CtktModified and what was touched).
void ClearPendingEdit(frmEvent& window);

// Rebuilds lstCampers and lblCampers from the camper rows, selects the row that
// shows the camper row selectCtkt (none when it is not listed or -1) and shows
// that camper in the pane's controls (or clears them).
void ShowCamperRows(frmEvent& window, qint64 selectCtkt);

}  // namespace EventCampers
