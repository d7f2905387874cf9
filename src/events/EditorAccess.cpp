/*
 * Decides whether the current user may change an event: an update or admin privilege is needed,
 * and a user with a department of their own reaches only events of that department.
 */
#include "events/EditorAccess.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QVariant>

namespace Events {

bool ClosedByDepartment(qint64 eventDeptId)
{
    return Data::UserDeptID != 0 && eventDeptId != Data::UserDeptID;
}

bool EditorMayChange(qint64 eventDeptId)
{
    return (Data::UpdatePriv || Data::AdminPriv) && !ClosedByDepartment(eventDeptId);
}

qint64 EventDepartment(qint64 eventId)
{
    Data::RowSet rs;
    // An event without an activity reads as department 0. A failed query or an unknown event gives
    // -1, which EditorMayChangeEvent refuses.
    if (!Data::SQLSelect(rs,
                         QStringLiteral("SELECT IFNULL(act.DeptID, 0) AS DeptID FROM event "
                                        "LEFT JOIN act ON event.ActID=act.ActID WHERE event.EventID=?"),
                         {QVariant::fromValue<qlonglong>(eventId)}))
        return -1;
    if (rs.AfterLastRow()) return -1;
    return rs.Column(QStringLiteral("DeptID")).IntegerValue();
}

bool EditorMayChangeEvent(qint64 eventId)
{
    const qint64 dept = EventDepartment(eventId);
    return dept >= 0 && EditorMayChange(dept);
}

}  // namespace Events
