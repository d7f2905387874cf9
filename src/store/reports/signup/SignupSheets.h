#pragma once
// The sign-up sheets of one event type: the sheets campers stick their
// barcode labels on, the overview of the sign-up events by time slot, and the
// period sheets with a choice code per event and choice. Each routine reads
// its events from the statement under "sql" (its values under "sqlvalues"),
// which the sign-up preparation window builds with the statements below, so
// a preview's refresh runs the same statement again. On text and CSV files
// the sheets write their texts only: rules and codes need a page.

#include "orvo/Orvo.h"
#include "reports/launchers/Statements.h"

namespace Reports {

// Every column of the visible events of the type whose day lies in the range,
// with the activity's Description; by GroupID (ungrouped events first), day,
// activity description and EventID.
BoundStatement SignupSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

// A sheet per ungrouped event and one per event group (the group's first
// event in the statement's order gives its head code and camper limits), each
// on a page of its own: the title, the head code, the limits, twenty-four
// numbered boxes in two columns (bold up to the minimum, none past the
// maximum), the instructions and the foot code. "ETypeID" names the type on a
// group's title, "DaysInfo" is the day range's text there. No footer.
bool PrintSignupSheetsWithBarcodes(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Description (the type's), EventID, DayOfCamp, PeriodID, PeriodName,
// ActName, Location, DisplayOrder, MinCampers, MaxCampers, TargetCampers,
// Grp ("W<week>D<day>P<period>"), ChainEventID and BunkCount of the visible
// events of the type in the range; by type description, day, period display
// order, activity name and EventID.
BoundStatement ActivitySignupListEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

// Per time slot (week, day and period) its heading, a line per event (limits,
// campers now of the maximum, bunks) and the slot's totals of the limits;
// "ETypeID" and "DaysInfo" make the title. The camper counts are
// Events::CamperCounts of the listed events.
bool PrintActivitySignupList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// EventID, DayOfCamp, Week, Day, PeriodID and PeriodName of the visible first
// events of their chains of the type in the range; by day, period display
// order, activity name and EventID.
BoundStatement PeriodSignupSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

// A page per day and period, headed by the day, the period and "ETypeDesc";
// per event its level-one description and its three choice codes four lines
// below it. A period that fills its page goes on under the same heading. No
// footer.
bool PrintPeriodSignupSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The heading of a period sheet, on a new page: the report heading and the
// text centred, two points larger.
void PrintPeriodSheetHeading(orvo::Graphics& g, const QString& heading);

}  // namespace Reports
