#pragma once
// How well the schedule meets the campers' requests: the campers whose first
// choice of an activity was not met, and the share of requests met by
// choice and, for first choices, by activity. Each is a report callback that
// draws through the report engine on whatever output its caller opened. A
// failed query has been reported by the SQL routines; the routine returns
// false at once (no footer follows) and the engine discards the output.

#include "orvo/Orvo.h"

namespace Reports {

// "SQL" and "SQLvalues" (the report button's first-choice statement, see
// FirstChoiceShortfall in launchers/Statements.h): under the captions
// activity, bunk, camper and count, each activity's name in bold (a change
// of name, letter case aside, starts a new one), then a line per camper with
// the bunk, the name ("Nickname (First Last)" for a camper who goes by the
// nickname) and the number of first-choice requests that were not met. The
// day range is part of the statement, so the routine prints none.
bool PrintCampersWithoutFirstChoice(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Reads no option; the active day range (Data::DayBegin .. DayEnd) is read
// at every run and printed under the title. "Overall Scores": for the first,
// second and third choices of requests for events in the range, the share
// whose camper holds a ticket on the very event asked for. "First Choices by
// Activity": per activity (whatever the day) the first choices, those met
// and their share, lowest share first. Shares are whole percents, rounded.
bool PrintRequestScores(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
