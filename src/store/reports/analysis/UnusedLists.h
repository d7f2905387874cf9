#pragma once
// Catalogue tidying: the activity-locations that no event uses and the
// activities without any activity-location. Each entry is an issue tagged
// with its activity (ItemType::Act), so the issue list opens the activity
// editor on it; on a printed output each entry is a line.
//
// Season maintenance runs them into an issue list: ListUnusedActivityLocations
// and ListUnusedActivities do the whole run; the statements and the routine
// are there for a caller that builds its own run (the routine reads "sql" and
// "sqlvalues", so a refresh runs the same statement again).

#include "orvo/Orvo.h"
#include "reports/launchers/Statements.h"

namespace Reports {

// ActID and Activity ("Activity Location", or the activity's name alone when
// the location has no name) of every activity-location that no event holds,
// on any day and of any kind, hidden ones too; by activity and location name.
BoundStatement UnusedActivityLocationsStatement();
// ActID and Activity (the name) of every activity that no activity-location
// holds, by name.
BoundStatement UnusedActivitiesStatement();

// The routines: the statement under "sql", an entry per row in its order,
// its text trimmed of white space at both ends. They differ in their title.
bool PrintUnusedActivityLocations(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
bool PrintUnusedActivities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// A new issue list ("Unused Activity Locations" / "Unused Activities") filled
// by the routine with its statement, re-runnable, without a day range. The
// output kind is put back afterwards. False when the run did not finish.
bool ListUnusedActivityLocations();
bool ListUnusedActivities();

}  // namespace Reports
