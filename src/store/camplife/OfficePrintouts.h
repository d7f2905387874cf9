#pragma once
// The office's camp-life printouts, each a report routine of the reports
// window: the missing and extra people of a day's events, and the departing
// campers' activities for their parents.
//
// Options are read typed and go into the statements as bound values only. A
// failed query has been reported; the routine returns false at once and the
// engine discards the output.

#include "orvo/Orvo.h"

namespace CampLife {

// Options "DayOfCamp" (a day of camp) and "PeriodList" (period ids joined by
// commas). Every report of a person missing from, or extra at, an event of
// that day and those periods, open or resolved, grouped by the person's unit
// (people without one first). A report whose reporting user is gone is listed
// with the reporter "(Unknown)".
bool PrintMissingPeople(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace CampLife

namespace CampLife {

// Options "BunkList" (bunk ids joined by commas), "DayBegin" and "DayEnd"
// (days of camp) and "DepartDate" (a date, or a date and time). For every
// active camper of the bunks who stays within the day range and leaves on the
// departure date, a page of the activities of the stay: the bunk's (of the
// camper's present bunk) first, then the camper's own; hidden events and
// hidden tickets left out. Pages in the order of the bunk list, then by first
// and last name. A bunk with nobody in the range gets no page and the next
// bunk goes on.
bool PrintCamperActivities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace CampLife
