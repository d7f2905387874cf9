#pragma once
// Issue reports about events: the events of the range that need staff and
// fail the event quality check, and the events that share a location which
// takes one event at a time. On paper a block or a line per event; on the
// issue list a row per event that opens the event or the location.

#include "orvo/Orvo.h"

namespace Reports {

// "sql" (with "sqlvalues"): the events with staff issues the report button
// stored (launchers/Statements.h, EventStaffIssues), read for EventID and
// EventQualityInfo; "RatedDayBegin", "RatedDayEnd" (optional, the statement's
// range: StoreEventStaffIssues stores all three): the range whose events are
// rated into the quality cache before it (EventQualityRating), their campers
// counted once for both. It reads no "DayBegin": the days are the statement's.
// Each event with its reason, its staff and its campers. False after a failed
// query (reported).
bool PrintEventStaffIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "NoStaff", "DayBegin", "DayEnd": the locations of the range held more than
// once at one time by events whose type needs staff ("NoStaff" false) or
// needs none ("NoStaff" true), with every visible event there at that time,
// a group per location and time. False after a failed query (reported).
bool PrintOverloadedLocations(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
