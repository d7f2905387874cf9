#pragma once
// The camper printouts of the reports window: bunk lists, the parents'
// permissions by activity, duplicate names, the camper lists and the
// birthdays in camp. Each is a report callback that draws through the report
// engine on whatever output its caller opened.
//
// Day options ("DayBegin", "DayEnd") are days of camp; list options
// ("BunkList", "ActList") hold decimal ids joined by ",", a piece that is no
// whole number skipped and a repeated id printed twice, in list order. Every
// key a routine reads must be in the params (a missing one throws). Each
// routine reads its whole list with one query (or one per few hundred ids),
// whatever the length of the list. A failed query has been reported by the
// SQL routines; the routine returns false at once and the engine discards the
// output. Dates print as M/d/yyyy; a date a row lacks prints as nothing.

#include "orvo/Orvo.h"

namespace Reports {

// "BunkList", "DayBegin", "DayEnd": per bunk, from a new page, the bunk and
// the day range under the report heading, then the bunk's active campers
// (StaffType 10 and up) whose stay meets the range, numbered from 1 by last
// and first name: name (nickname), arrival - departure, birth date and diet,
// one empty line and the footer. A bunk with no one listed prints nothing.
bool PrintCamperBunkLists(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "ActList", "BunkList", "DayBegin", "DayEnd": per activity, from a new page,
// "Camper Qualification: " and the activity's description, then the active
// campers of the chosen bunks who hold a skill row of the activity and are in
// camp the whole range (arrived by its first day, leaving on or after its
// last), grouped under a line per bunk in the bunks' display order, by last
// and first name (once per skill row); "No campers are qualified" when there
// is none; then the footer.
bool PrintCamperQualifications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Reads no option. "Duplicate Camper Names": every active person (staff as
// well as campers) whose first and last name are shared by another active
// person, each name's people after an empty line, with birth date, name, kind
// and bunk, arrival and departure; the footer after them. "No duplicate names
// found" (without a footer) when no name is shared.
bool PrintDuplicateCamperNames(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "sql" and "sqlvalues" (the statement of CamperList in
// reports/launchers/Statements.h, or one with its columns), "DaysInfo":
// under "Camper List - " and the day text, a line per person in the
// statement's order with name (nickname), birth date, bunk and stay, one
// empty line and the footer. Nothing at all when the statement finds no one.
bool PrintCamperList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "DayBegin", "DayEnd": "Birthdays in Camp" and the day range, then everyone
// active (staff and campers) in camp on some day of the range whose birthday
// in the year of the range's first day falls within the range, ends
// included, by month and day of birth, last and first name: birth date,
// name (nickname) and bunk; one empty line and the footer. A birthday on the
// 29th of February counts as the 28th. Nothing at all when no one is in camp
// during the range; a person without a birth date is never listed.
bool PrintBirthdays(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
