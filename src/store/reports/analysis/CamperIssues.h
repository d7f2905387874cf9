#pragma once
// The camper schedule issues: six checks of the campers' schedules over the
// day range the report was started with, one section per check, each a
// SELECT the report button stored with its values (launchers/Statements.h,
// CamperChecks). On paper a caption per section and a line per finding; on
// the issue list a row per finding that opens the camper or the event.

#include "orvo/Orvo.h"

namespace Reports {

// Keys "sql_unscheduled", "sql_multi", "sql_different_campers",
// "sql_toomuch", "sql_gender", "sql_overmaxcampers", each with its values
// under the key followed by "values". Shows its progress section by section;
// false after a failed query (reported) or when the user stops it.
bool PrintCamperScheduleIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
