#pragma once
// The time-off reports of the staff: days and nights off and time-off plans
// counted by unit, department and camp (count grids), and the bunks whose
// whole staff is off at once. Each is a report callback: its caller opens the
// output and keeps the routine under "Callback" for a preview to run again;
// false after a failed query (reported), and the output is then dropped.

#include "orvo/Orvo.h"

namespace Reports {

// "AdjustPartTime": how many active staff members have their weekly day off
// and night off on each weekday, from the camp's opening weekday on ("days +
// nights" per cell); department rows count shares when adjusted.
bool PrintDaysNightsOff(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "AdjustPartTime": how many active staff members follow each time-off plan
// (a column per plan in name order); department rows count shares, with two
// decimals, when adjusted.
bool PrintTimeOffPlans(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// No options: a line per bunk, day and period in which every active staff
// member of the bunk holds a ticket of a time-off activity, over the season.
bool PrintTimeOffConflicts(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
