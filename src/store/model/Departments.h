#pragma once
// The department gate: whether a record lies within the logged-in user's
// department (Data::UserDeptID; 0 means no restriction, and then everything
// is inside). A person is inside when one of the three department slots of the
// person holds the user's department; an activity-location or an event is
// inside when its activity belongs to the user's department.
//
// Every check that limits a user to a department asks here. The gates read
// only: the refusal message, when there is one, is the caller's to show, and
// never inside an open transaction.

#include <QtGlobal>

namespace Data {
class RowSet;
}

namespace Departments {

// Whether the user works under a department restriction.
bool Restricted();

// The department id is the user's (always so without a restriction).
bool IsUserDept(qint64 deptId);
// A person's three department slots: one of them is the user's (always so
// without a restriction).
bool PersonSlotsInUserDept(qint64 dept1Id, qint64 dept2Id, qint64 dept3Id);
// The same for a person row already read, with the columns Dept1ID, Dept2ID
// and Dept3ID.
bool PersonRowInUserDept(const Data::RowSet& person);

// What a gate found for a record by its key. Without a restriction every
// gate is Inside at once (no query); a record that does not exist is Outside;
// Failed after a query failure the SQL routines have reported.
enum class Gate { Inside, Outside, Failed };

Gate PersonGate(qint64 staffId);
Gate ActLocGate(qint64 actLocId);
Gate EventGate(qint64 eventId);
// The person of the staff ticket.
Gate StaffTicketGate(qint64 stktId);

// The gates as yes or no: true only for Inside (a failure counts as outside).
bool PersonInUserDept(qint64 staffId);
bool ActLocInUserDept(qint64 actLocId);
bool EventInUserDept(qint64 eventId);

}  // namespace Departments
