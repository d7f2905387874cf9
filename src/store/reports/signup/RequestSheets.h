#pragma once
// Group sign-up request sheets: for every camper with requests for events of
// the chosen event types, a block headed by the camper's code: the name and
// bunk, then a section per event type with the camper's choices, by day and
// period, or once per event group for a type scheduled by whole groups.

#include "reports/launchers/Statements.h"

#include "orvo/Orvo.h"

namespace Reports {

// "sql" / "sqlvalues": the request rows (RequestSheetRows' columns, in its
// order). Blocks go one below the other, five lines apart; a block that does
// not fit under the cursor starts a new page, and one taller than a page
// goes on over the next pages, broken at a line end. No heading, no footer.
// False after a failed query.
bool PrintRequestSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The requests with a choice above 0 for events of the types within the days:
// StaffID, Barcode, FirstName, LastName, Nickname, BunkName, ETypeDesc,
// SchedCampersForGroup, EventTime, GroupID, DayOfCamp, Week, Day, PeriodName,
// Choice, ActName; by camper, type description, day, the period's display
// order and choice.
BoundStatement RequestSheetRows(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd);
// Prints the request sheets on the current output, titled "Requests".
bool PrintCamperRequests(const QList<qint64>& eTypeIds, qint64 dayBegin, qint64 dayEnd);

}  // namespace Reports
