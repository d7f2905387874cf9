#pragma once
// Tools > Validate Database and Repair Database: one report routine that walks
// the scheduling tables in a fixed order of check groups and prints every
// broken reference and broken event chain as a line of the report "Database
// Errors"; in repair mode it also deletes or mends the broken rows.
//
// A repair is one transaction, committed after the last group: a failed
// statement or a Cancel rolls every repair back, and the report's last line
// says so. Each group start is reported through the progress seam
// (data/Progress.h) with its status text, so Cancel is offered and input is
// held while the check runs; a window that follows the status shows it, and
// the last status is the run's result ("Database check complete, 0 errors
// found"). A check stopped by a failed query reports no result.
//
// Every line counts as an error, a line that counts rows as that many. The
// repairs are set-based and journal nothing of their own, except where an
// event is deleted or a bunk taken off an event as by hand (journalled there);
// rows they write move their Seq on. A repair that changed tickets or an
// event's activity empties the event-quality cache after its commit.

#include "orvo/ReportParams.h"

#include <QString>

namespace orvo {
class Graphics;
class IssueSink;
}

namespace Maintenance {

// The option that selects repair mode (a Boolean; false or missing: check mode).
inline const QString kRepairKey = QStringLiteral("Repair");
// The job lock a repair holds (data/JobLock.h): one repair at a time, on
// every workstation.
inline const QString kDatabaseRepairJob = QStringLiteral("Database Repair");

// The report routine (an orvo::ReportCallback). Repair needs the
// administrator and update rights without a department restriction; anyone
// else is refused with a message and nothing is printed (false, so the output
// is dropped), as is a repair while another one runs. Otherwise true: the
// report holds what was found, also after a failure or a Cancel.
bool CheckDatabase(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// The stop message of a repair refused for want of rights.
QString RepairRefusedText();

}  // namespace Maintenance
