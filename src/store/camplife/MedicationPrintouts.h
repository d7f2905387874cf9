#pragma once
// The health centre's medication printouts: the medication times of chosen
// bunks, the medication list by bunk, every medication over a date range
// (without names), and the people with medications by meal time. All four are
// report callbacks started from the reports window and run again from the
// preview.
//
// Options "BeginDate" and "EndDate": the report's range as YYYY-MM-DD; a
// medication counts when its period overlaps the range, both ends included.
// Both are bound as values; a range that does not read as two dates prints
// nothing. The list by bunk, the list by date and the meal-time lists print
// nothing without the medical right; the times printout names people and times
// only and asks no right. Medication texts are deciphered under each person's
// key, built once per person per run. A failed query has been reported: the
// routine returns false at once.

#include "orvo/Orvo.h"

namespace Reports {

// Option "BunkList": the chosen bunks' ids, comma-separated. One page per
// bunk that has anyone, in list order: the times of day, under each the
// active campers of the bunk taking a medication then, with birth dates.
bool PrintMedicationTimes(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Bunk by bunk (a page each), every active person with a medication in the
// range: the person line, a line per medication, its notes when any.
bool PrintMedicationList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// A line per medication record in the range, by start and end date: dates,
// medication, dose, times of day and as-needed instructions; no names.
bool PrintMedicationListByDate(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Per meal time (a page each) the people, staff too, with a medication then,
// by bunk order, last and first name, with their bunk.
bool PrintCampersWithMedications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
