// The department gate of the user: one query per record asked about, none
// without a restriction.

#include "model/Departments.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QString>
#include <QVariant>

namespace Departments {

namespace {

using Data::Id;

// The department of the record the query reads (its one "?" the key, its
// column DeptID); a record without a row is outside.
Gate DeptGate(const QString& sql, qint64 key)
{
    if (!Restricted()) return Gate::Inside;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(key)})) return Gate::Failed;
    const bool inside = !rows.AfterLastRow() && IsUserDept(rows.Column(QStringLiteral("DeptID")).IntegerValue());
    rows.Close();
    return inside ? Gate::Inside : Gate::Outside;
}

// The person the query reads (its one "?" the key, its columns the three
// department slots); a record without a row is outside.
Gate PersonSlotsGate(const QString& sql, qint64 key)
{
    if (!Restricted()) return Gate::Inside;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(key)})) return Gate::Failed;
    const bool inside = !rows.AfterLastRow() && PersonRowInUserDept(rows);
    rows.Close();
    return inside ? Gate::Inside : Gate::Outside;
}

}  // namespace

bool Restricted() { return Data::UserDeptID != 0; }

bool IsUserDept(qint64 deptId) { return !Restricted() || deptId == Data::UserDeptID; }

bool PersonSlotsInUserDept(qint64 dept1Id, qint64 dept2Id, qint64 dept3Id)
{
    if (!Restricted()) return true;
    const qint64 dept = Data::UserDeptID;
    return dept1Id == dept || dept2Id == dept || dept3Id == dept;
}

bool PersonRowInUserDept(const Data::RowSet& person)
{
    return PersonSlotsInUserDept(person.Column(QStringLiteral("Dept1ID")).IntegerValue(),
                                 person.Column(QStringLiteral("Dept2ID")).IntegerValue(),
                                 person.Column(QStringLiteral("Dept3ID")).IntegerValue());
}

Gate PersonGate(qint64 staffId)
{
    return PersonSlotsGate(QStringLiteral("SELECT Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID=?"), staffId);
}

Gate StaffTicketGate(qint64 stktId)
{
    return PersonSlotsGate(QStringLiteral("SELECT staff.Dept1ID, staff.Dept2ID, staff.Dept3ID FROM stkt INNER JOIN "
                                          "staff ON stkt.StaffID=staff.StaffID WHERE stkt.StktID=?"),
                           stktId);
}

Gate ActLocGate(qint64 actLocId)
{
    return DeptGate(QStringLiteral("SELECT dept.DeptID FROM dept INNER JOIN act ON act.DeptID=dept.DeptID INNER JOIN "
                                   "actloc ON actloc.ActID=act.ActID WHERE actloc.ActLocID=?"),
                    actLocId);
}

Gate EventGate(qint64 eventId)
{
    return DeptGate(QStringLiteral("SELECT dept.DeptID FROM dept INNER JOIN act ON act.DeptID=dept.DeptID INNER JOIN "
                                   "event ON event.ActID=act.ActID WHERE event.EventID=?"),
                    eventId);
}

bool PersonInUserDept(qint64 staffId) { return PersonGate(staffId) == Gate::Inside; }
bool ActLocInUserDept(qint64 actLocId) { return ActLocGate(actLocId) == Gate::Inside; }
bool EventInUserDept(qint64 eventId) { return EventGate(eventId) == Gate::Inside; }

}  // namespace Departments
