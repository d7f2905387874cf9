#pragma once
// The lists of staff records that still lack a piece of data: time off, a
// first department, an e-mail address, skills, a birth date, a gender or a
// Slack ID. Each lists every active person who is not a camper and lacks that
// piece, a staff line per person under the list's heading, and ends with the
// footer; an empty list still prints its heading and footer. They read no
// option and add nothing to the issue list.
//
// A line shows the name with the nickname, the veteran or former-trainee
// mark, the bunk, the type with its unit or bunk, the departments with their
// shares ("Arts50%") and, below it, the dates of a stay shorter than the
// season. The bunk, type and department columns are left out, tabs and all,
// when staff information is confidential for the user (read once per run).
//
// A failed query has been reported by the SQL routines; the routine returns
// false at once (no footer follows) and the engine discards the output.

#include "orvo/Orvo.h"

namespace Reports {

// "Staff with no time off": no special time off, no time-off plan, and the
// day off or the night off (or both) not set.
bool PrintStaffWithNoTimeOff(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no department": the first department slot names no existing
// department (the other two slots are not looked at).
bool PrintStaffWithNoDepartment(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no email address": an empty e-mail address.
bool PrintStaffWithNoEMail(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no skills": no skill row at all. The line starts at the left
// edge and shows the e-mail address after the name (a landscape list).
bool PrintStaffWithNoSkills(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no birthdate": no birth date, or one more than thirteen years
// after today (a date typed with the wrong century).
bool PrintStaffWithNoBirthDate(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no gender selected": gender code 0.
bool PrintStaffWithNoGender(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// "Staff with no Slack ID": an empty Slack ID; listed by type, then by name
// (the other lists go by name alone).
bool PrintStaffWithNoSlackID(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
