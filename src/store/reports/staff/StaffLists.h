#pragma once
// The staff lists: the active staff list of a query, the counselors of
// chosen units by bunk, the staff of chosen departments, the time-off staff
// list and the name placards. Each is a report callback that draws through
// the report engine on whatever output its caller opened.
//
// List options ("UnitList", "DeptList", "StaffList") hold decimal ids joined
// by ","; a piece that is no whole number is skipped and a repeated id is
// printed twice, in list order. Each routine reads what it needs for the
// whole list with a few queries, whatever the length of the list. A failed
// query has been reported by the SQL routines; the routine returns false at
// once (no footer follows) and the engine discards the output.

#include "orvo/Orvo.h"

namespace Reports {

// "sql" and "sqlvalues": the statement of the staff to list, in its order,
// with staff.* and TimeOffPlanName, BunkName, UnitName, Dept1Name ..
// Dept3Name. Under the heading "Active Staff List" a line per person with
// name, mark, bunk, type, departments with shares and time off, the dates of
// a partial season below it; the footer ends the report. Nothing at all when
// the statement finds no one.
bool PrintActiveStaffList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "UnitList" (0: the staff without a unit), "TimeOffNotes": per unit, from a
// new page, the unit with its leader and assistant leader, then the unit's
// active counselors (bunk counselors and the two other counselor types) by
// bunk, each bunk after an empty line, and the footer. With "TimeOffNotes"
// the time off shows the person's own choices. A unit that no longer exists
// prints its block with an empty name.
bool PrintUnitRosters(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "DeptList": per department that has active staff (campers left out; a
// person holding it in any slot, once), from a new page under "Department "
// and its description, a line per person by last and first name and the
// footer. A department without such staff prints nothing.
bool PrintDeptStaffList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "StaffList": a page per person (any kind, active or not): "Last, First"
// and the bunk at the top, the name in 72 points across the middle and the
// bunk's name below it, each shrunk to fit the width. An id without a person
// gives no page. No heading, no footer.
bool PrintPlacards(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Reads no option. Under the heading "Staff List" every active person who is
// not a camper, special time off first, then by plan (no plan first), day
// off, night off, last and first name: a line with name, bunk, type,
// departments and time off, the dates of a partial season below it, and the
// footer. Nothing at all when there is no one.
bool PrintTimeOffStaffList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
