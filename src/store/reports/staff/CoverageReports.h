#pragma once
// Staff coverage tables: how often each bunk's own counselors work with their
// bunk, and how each multi-department staff member's events split across
// departments against the targets. Both are report callbacks drawn as ruled
// tables; both read "DayBegin" and "DayEnd" (days of camp, both included) and
// return false, with the output to be discarded, when their query fails.

#include "orvo/Orvo.h"

#include <QString>

namespace Reports {

// A row per bunk and counselor (staff whose own bunk it is) with the count of
// their tickets at levels 1, 2 and 3 on visible events of the range that the
// bunk is on; bunks in display order, a double rule between bunks.
bool PrintCounselorCoverage(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// A row per active person with a second department who has tickets in the
// range on activities of their departments: a score of how closely the split
// follows the targets and, per department slot, its name, target and count.
bool PrintStaffDeptMix(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
