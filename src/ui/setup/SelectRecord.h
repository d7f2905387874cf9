#pragma once
// Every pick of records from a modal list goes through SelectRecord, on the one
// shared selector window frmSelect.

#include <QtGlobal>

namespace Data {

// Shows the selector for a list code (an ItemType; 10107 lists the findable
// activity-locations free at the main window's grid cell, 10111 the activities
// with a findable activity-location) with the row preselectedId selected.
// Single pick: the chosen key, 0 after a cancel. Multiple pick: -1 when
// confirmed (the keys are in frmSelect's SelectList and SelectedIDs), 0 after
// a cancel. Callers never act on a key of 0.
qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId);

// The grid cell whose free activity-locations list code 10107 shows.
struct GridCell {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};
// The same for a command of one main window: the free activity-locations are
// those of that window's cell (the form above reads the program's main window).
qint64 SelectRecord(qint64 listCode, bool multiple, qint64 preselectedId, GridCell cell);

}  // namespace Data
