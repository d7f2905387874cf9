#pragma once
// The facility and bunk checks: the activity-locations still free in a
// period, the events none of whose bunks has a counselor of its own on them,
// and the people living in a bunk of the other gender. Each is a report
// callback: false after a failed query (reported), and the output is then
// dropped.

#include "orvo/Orvo.h"

namespace Reports {

// "Heading" (the day and period, shown after the title) and the statement
// under "sql" / "sqlvalues" (rows with ActName and ActLocName): one line per
// row, activity and location name. Writes nothing to the issue list.
bool PrintAvailableFacilities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "DayBegin" and "DayEnd", read at every run (a re-run with another range
// reports the new days): one line per bunk of each visible event of the range
// whose type is not a camper sign-up type (or that has none) and that has no
// active staff member of one of its bunks on it. Day and period, bunk,
// activity; by day, period and bunk order. Writes nothing to the issue list.
bool PrintEventsWithoutBunkCounselors(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "DayBegin" and "DayEnd": every active person living in a boys' or girls'
// bunk without being of that gender, for the bunks with a session overlapping
// the range, each person once whatever the number of such sessions. Staff
// kinds before campers within a bunk. One line each, or one issue row that
// opens the person.
bool PrintBunkGenderIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
