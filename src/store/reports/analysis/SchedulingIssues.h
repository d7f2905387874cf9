#pragma once
// The bunk and staff scheduling issue reports: the schedule check of every
// bunk of a session that overlaps the report's days ("DayBegin".."DayEnd"),
// or of every active staff member, and the reasons of each one whose check
// is not good. On paper a subject's name starts its first reason's line, the
// further reasons follow at 20 % and a blank line closes the subject (also
// when a check found fault without naming a reason); in the issue list each
// reason is a row "name: reason" that opens the bunk or the person.
//
// The checks are read for all subjects at once (Events::ScheduleBatch) and
// run one by one from memory, with progress shown; a cancel ends the report
// as a failed query does: false, no footer, and the engine discards the
// output. The wait cursor shows while a report runs.

#include "orvo/Orvo.h"

namespace Reports {

bool PrintBunkSchedulingIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
bool PrintStaffSchedulingIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
