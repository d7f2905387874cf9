#pragma once
// Every pick of records from a modal list goes through PickRecord or
// PickRecords, on the one shared selector window frmSelect. The answer comes
// back from the call; nothing of it stays behind for the caller to read.

#include <QList>
#include <QtGlobal>

#include <optional>

namespace Data {

// The grid cell whose free activity-locations list code 10107 shows.
struct GridCell {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};

// Shows the selector for a list code (an ItemType; 10107 lists the findable
// activity-locations free at a grid cell, 10111 the activities with a findable
// activity-location) with the row preselectedId selected, for one record.
// Returns the chosen key; nullopt after a cancel, the close box, or OK with no
// row chosen. Without a cell, 10107 lists the cell of the program's main window.
std::optional<qint64> PickRecord(qint64 listCode, qint64 preselectedId = 0);
std::optional<qint64> PickRecord(qint64 listCode, qint64 preselectedId, GridCell cell);

// The same for one record or several: the chosen keys in list order (empty
// when OK was pressed with no row chosen); nullopt after a cancel or the close box.
std::optional<QList<qint64>> PickRecords(qint64 listCode, qint64 preselectedId = 0);
std::optional<QList<qint64>> PickRecords(qint64 listCode, qint64 preselectedId, GridCell cell);

}  // namespace Data
