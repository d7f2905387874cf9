#pragma once
// The custom rules report: the checks the camp office keeps in table rule,
// each a SELECT over the day range giving the columns ID and Info. Every row
// a rule gives becomes an issue tagged with the rule's record type and the
// row's ID on the issue list, or one printed line elsewhere; an empty line
// follows each rule. Rules run through the rule runner
// (reports/analysis/RuleRunner.h), never on the shared connection.
//
// Options: "DayBegin" and "DayEnd" (required) fill the placeholders
// "%DAYBEGIN%" and "%DAYEND%"; "RuleID" runs that one rule whether enabled or
// not, else every enabled rule runs, in the order of their keys.
//
// No rule to run: "No Custom Rules are enabled", nothing output (false). A
// rule refused or failing, or whose rows lack ID or Info: after its session
// has closed, "Error in Rule " and its name, with the server's message or the
// runner's refusal as the explanation; later rules do not run, no footer is
// printed, and what was added or printed stays (true). A failed read of the
// rule table has been told by the SQL routines (false). No rule runs when
// the rule account is not ready (RuleAccountReady, false).
//
// The run shows its progress ("Rule 2 of 5: " and the rule's name) while
// each statement runs on its own thread; a cancel ends the run at once,
// whatever the server does (RuleRunner.h), keeping what the rules before it
// added or printed, and then tells which rule was stopped
// (RuleStoppedMessage) (true).

#include "orvo/Orvo.h"

#include <QString>

namespace Reports {

bool PrintCustomRules(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The message of a run stopped at the rule of this name.
QString RuleStoppedMessage(const QString& name);

// Rules run as the database's rule account (reports/analysis/RuleAccount.h):
// true when it is there for a run. An administrator's call makes it, or gives
// it the grants for tables added since; where that cannot be done, or the
// account was never made, the user is told so ("Custom Rules cannot run on
// this database"), with the statements the server's administrator must run
// where the connected account may not create accounts or grant, and false.
// PrintCustomRules asks it before any rule runs; saving a rule asks it too.
bool RuleAccountReady();

}  // namespace Reports
