#pragma once
// What File > Print's schedules read beyond the grid's own drawing: the
// campers whose schedules a printout of whole bunks covers.

#include <QList>
#include <QtGlobal>

namespace SchedulePrint {

// The active campers (StaffType 10 and above) of each bunk, bunk by bunk in
// the order given (a bunk given twice comes twice), each bunk's campers by
// last name, first name and StaffID. One query for all bunks (in chunks for a
// very long list); none for an empty list. False after a reported failure
// (staffIds is then untouched).
bool CampersOfBunks(const QList<qint64>& bunkIds, QList<qint64>& staffIds);

}  // namespace SchedulePrint
