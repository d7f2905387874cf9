#pragma once
// The sets of activity-locations the main window's selection panel opens as
// tabs at once: those with events of one event type, or of the activities of
// one department, within a range of days.

#include <QList>
#include <QtGlobal>

namespace ActLocSets {

// The ActLocIDs with an event of the event type (or of an activity of the
// department) on a day of dayBegin..dayEnd, each once, ordered by activity
// name, then activity-location name. False after a reported failure (ids is
// then untouched).
bool ActLocsOfEType(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd, QList<qint64>& ids);
bool ActLocsOfDept(qint64 deptId, qint64 dayBegin, qint64 dayEnd, QList<qint64>& ids);

}  // namespace ActLocSets
