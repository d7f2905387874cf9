#pragma once
// Choice sheets: the events of one event type, each with its event code,
// under a header of the nine choice codes ("1st" to "9th"), from which
// request entry scans a ranked choice and an event.

#include "reports/launchers/Statements.h"

#include "orvo/Orvo.h"

namespace Reports {

// "sql" / "sqlvalues" (the events to list, an EventID column, in order) and
// "ETypeDesc" (the sheet's title). Every sheet, the first and each begun for
// lack of room for an event, starts with the header. False after a failed query.
bool PrintChoiceSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// A new sheet (when the page holds something): the report heading, the
// title, and the nine choice codes in three rows of three.
void PrintChoiceSheetHeader(orvo::Graphics& g, const QString& title);

// The visible first events of the chains of an event type over the days, by
// day, the period's display order and the activity's name.
BoundStatement ChoiceSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);
// Prints the choice sheets of the event type over the days on the current
// output, titled "Events", portrait unless the user's option says otherwise.
bool PrintEventListChoices(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

}  // namespace Reports
