/*
 * Refuses or permits event changes by two tests that must both pass, the update right and the
 * department. The department comes either from a fresh query on the stored event or from the flag
 * the editor kept when it loaded, so the second way costs no query but can lag behind the
 * database.
 */
#include "events/EditorAccess.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "events/EventEditorModel.h"
#include "model/Departments.h"

#include <QVariant>

namespace Events {

bool ClosedByDepartment(qint64 eventDeptId)
{
    return !Departments::IsUserDept(eventDeptId);
}

namespace {

// The editor changes events with the update right; the administrator right
// alone does not do.
bool HasUpdateRight() { return Data::UpdatePriv; }

}  // namespace

bool EditorMayChange(qint64 eventDeptId) { return HasUpdateRight() && !ClosedByDepartment(eventDeptId); }

qint64 EventDepartment(qint64 eventId)
{
    // The LEFT JOIN keeps the event's row when it has no activity, and IFNULL turns the missing
    // department into 0. No row at all therefore means that the event is gone.
    Data::RowSet rs;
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
    // The sign is tested first, so that the -1 of a missing event or failed query refuses and
    // never reaches the department rule as if it were a department.
    return dept >= 0 && EditorMayChange(dept);
}

// ClosedByDept is ClosedByDepartment of the department the load read.
bool EditorMayEdit(const EventEditorModel& editor) { return HasUpdateRight() && !editor.ClosedByDept; }

void SayEditorMayNotEdit(const EventEditorModel& editor)
{
    // A user who fails both tests is told only about the department.
    if (editor.ClosedByDept)
        MessageBox(kIconStop, QStringLiteral("This event belongs to another department."),
                   QStringLiteral("It can only be changed by a user of that department."), QString(), QString(),
                   QString(), 1);
    else
        MessageBox(kIconStop, QStringLiteral("You may not change this event"),
                   QStringLiteral("Changing it needs the update right."), QString(), QString(), QString(), 1);
}

}  // namespace Events
