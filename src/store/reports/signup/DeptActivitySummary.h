#pragma once
// The department activity summary: for chosen departments, the activities
// campers can sign up for in a range of days, under which sign-up event types
// or, for events without a type, for which units' bunks.

#include "orvo/Orvo.h"

namespace Reports {

// "DeptList" (DeptIDs joined by ","), "DayBegin", "DayEnd": a row per
// department, activity and sign-up form, ordered by those texts, under the
// report heading and the range's dates. False when the query failed
// (reported; nothing printed).
bool PrintDeptActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
