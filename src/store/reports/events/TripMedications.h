#pragma once
// The medications a trip's people need while they are away: the scheduled
// doses of every event of the trip's chain, by person or by day and medication
// time, then the as-needed (PRN) medications of the same people. Both are
// report callbacks started by the medication window.
//
// Option "EventID": any event of the trip (the window passes its first one).
// Without the medical right nothing at all is printed. The medication texts
// are stored enciphered under a key of each person's own; they are deciphered
// here, one key per person per run, and never traced. A person on an event by
// two kinds of ticket (camper and bunk) gets one line per dose; a person on two
// events of the chain gets a line for each. A dose is listed on the days from
// its start date to its end date, both included; an empty date does not limit
// it. A failed query has been reported; the routine returns false at once and
// the engine discards the output.

#include "orvo/Orvo.h"

namespace Reports {

// The trip's heading, then per person (by last name, first name) the doses by
// day and medication time, then the PRN list and the footer.
bool PrintTripMedications(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The trip's heading, then per event of the chain (by day and medication time)
// a heading with the time and date and a line per dose naming the person, then
// the PRN list and the footer.
bool PrintMedicationsByTime(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
