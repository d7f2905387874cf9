#pragma once
// The skills reports: who can lead an activity (a page per chosen activity,
// highest level first) and every skill at or above a level. Both are report
// callbacks that draw through the report engine on whatever output their
// caller opened, and return false (the engine then keeps nothing) when a
// query failed; the SQL routines have told the user.

#include "orvo/Orvo.h"

namespace Reports {

// "SkillList" (activity keys joined by ","; a piece that is not a whole number
// is skipped, a repeated key prints its page twice) and "DeptID" (-1: every
// department; else only people who hold it in one of their three department
// slots). A page per activity in list order: the heading, the activity's name
// and description, the department's description when one is chosen, then one
// entry per active non-camper holding a skill in the activity (its own or one
// borrowed through the activity's alternate-skill activity, never a mere
// permission), by level, interest, last and first name, and the footer.
// Bunk and person type are left out while staff information is confidential
// to the user.
bool PrintSkills(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// "MinLevel": every skill of an active person at that level or above, one
// line each ("Activity Level" and the name), by activity name, level
// (highest first), last and first name.
bool PrintSkillLevel(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace Reports
