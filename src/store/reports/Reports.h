#pragma once
// The schedule printouts: report routines that draw through the report
// engine (orvo) on whatever output their caller opened. Each routine is a
// report callback and never asks which output it draws on; its caller opens
// the output and puts the routine under "Callback" so that a preview can run
// it again.
//
// List options ("BunkList", "StaffList", "List", "DeptList") hold decimal IDs
// separated by ","; one grid or table is printed per piece in list order (a
// repeated ID twice), and a piece that is not a whole number is skipped.
// Every key a routine reads must be in the params (a missing one throws).
// A failed query has been reported by the SQL routines; the routine stops
// there and returns false, without going on to its next subject, and the
// engine then discards the whole output (no file kept, the preview closed,
// the print job aborted). A routine returns true only when it printed all it
// was asked for; an item that no longer exists, or a list or query that finds
// nothing, is no failure. Names looked up one at a time through the model
// (a department's description, a bunk's staff) keep those lookups' own
// answer for a failed query.

#include "orvo/Orvo.h"

namespace Reports {

// The subject of a roster table that is one camper's sign-up requests.
constexpr qint64 kCamperSignups = 10106;

// ---- Schedule grids (periods by days) ----

// "BunkList", "DayBegin", "DayEnd", "ShowStaff": a grid per bunk. These
// three stop at the first grid that fails (PrintScheduleGrid false).
bool PrintBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "StaffList", "DayBegin", "DayEnd": a grid per staff member.
bool PrintStaffSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "StaffList", "DayBegin", "DayEnd": a grid per camper.
bool PrintCamperSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "sql" (a SELECT with a StaffID column, built by the program from fixed
// text), "sqlvalues" (its bound values), "DayBegin", "DayEnd": a grid per
// camper the query returns. False when the query or one of the grids failed.
bool PrintCamperScheduleFromSQL(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The grid of one bunk (ItemType::Bunk), staff member (ItemType::Staff) or
// camper (ItemType::Camper) over the days, from the cursor: report heading,
// the item's heading, the day headings, a row per period and the footer.
// showBunkStaff: a bunk's staff under its heading. An item that no longer
// exists prints nothing. False when a query failed (reported).
bool PrintScheduleGrid(orvo::Graphics& g, qint64 itemType, qint64 itemId, qint64 firstDay, qint64 lastDay,
                       bool showBunkStaff);

// ---- Roster tables (events of a period by day) ----

// Each stops at the first table that fails (PrintRosterTable false).
// "List", "DayBegin", "DayEnd", "ShowStaff": a table per activity-location.
bool PrintActivitySchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "DeptList", "DayBegin", "DayEnd", "ShowStaff": a table per department.
bool PrintDeptTimeSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "StaffList", "DayBegin", "DayEnd": a table of sign-ups per camper.
bool PrintSignupSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The roster table of one subject: ItemType::ActLoc, ItemType::Dept or
// kCamperSignups. False when one of its queries failed (reported); the table
// is then unfinished and the caller gives up.
bool PrintRosterTable(orvo::Graphics& g, qint64 itemType, qint64 id, qint64 firstDay, qint64 lastDay, bool showStaff);

// ---- People by day ----

// Each stops at the first table whose query failed.
// "DeptList", "DayBegin", "DayEnd": per department, a row per staff member.
bool PrintDeptStaffSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "BunkList", "DayBegin", "DayEnd": per bunk, a row per camper.
bool PrintCamperBunkSchedules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// The table of the campers of one bunk (ItemType::Bunk) or unit
// (ItemType::Unit). False when its query failed (reported).
bool PrintCamperText(orvo::Graphics& g, qint64 itemType, qint64 id, qint64 firstDay, qint64 lastDay);

// ---- Day lists ----

// Each is false when one of its queries failed (reported): the main query or
// one reading the events' staff, campers, counts, chains or period headers.
// "DeptList", "DayOfCamp", "EType" (-1: every type), "ShowStaff",
// "IncludeCampers", "Chains", "PageBreaks": each department's events of the
// day by area; stops at the first department that fails.
bool PrintDeptEvents(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "DayOfCamp", "ShowStaff": a page per event of the day that needs medications.
bool PrintMedicalEvents(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "sql" and "sqlvalues" (a SELECT with EventID and HiddenEvent columns, built
// by the program from fixed text), "RainyDay", "HotDay" (read when not rainy),
// "ShowStaff", "IncludeCampers": a block per event.
bool PrintEventList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
