#pragma once
// The report routines by name. A report button names the routine it starts,
// and the routine is looked up when the button is pressed: a report built
// later only registers itself here, and a name without a routine is a report
// that is not available yet.

#include "orvo/ReportParams.h"

#include <QString>
#include <QStringList>

namespace Reports {

// Registers the routine under name, replacing one registered before; an empty
// routine removes the name.
void RegisterRoutine(const QString& name, orvo::ReportCallback routine);
// The routine registered under name; an empty function when there is none.
orvo::ReportCallback FindRoutine(const QString& name);
// The names that have a routine, in no set order.
QStringList RoutineNames();
// Back to the routines the program is built with (tests replace some).
void ResetRoutines();

}  // namespace Reports
