#pragma once
// What the check groups of the database check share: the run (mode, the two
// counts, progress points with their status texts, group headings, finding
// lines) and the set-based lookups that answer for all rows at once what a
// lookup per row would.

#include "model/EventOutcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

class ProgressRun;

namespace orvo {
class Graphics;
}

namespace Maintenance::CheckParts {

// One run of the check. A group calls Point at its progress point, Heading
// for its heading, Finding for every line it finds, and Repaired for what it
// mended. A group function returns false when the run must stop: a failed
// statement (Fail, already reported by the SQL routines) or a Cancel.
class CheckRun {
public:
    CheckRun(orvo::Graphics& g, bool repair, ProgressRun& progress);

    bool Repair() const { return repair_; }
    qint64 ErrorCount() const { return errors_; }
    qint64 RepairCount() const { return repaired_; }
    bool Cancelled() const { return cancelled_; }
    bool Failed() const { return failed_; }

    // Progress point n of kLastPoint: the status text names the group (empty:
    // the progress only). False when the user cancelled.
    bool Point(int point, const QString& status = QString());
    // A group heading: a blank line first unless told otherwise.
    void Heading(const QString& text, bool blankLineBefore = true);
    // A finding line; it counts as that many errors (a line that counts
    // rows stands for each of them).
    void Finding(const QString& text, qint64 errors = 1);
    // The run's end text, after one blank line, without a line end.
    void Closing(const QString& text);
    void Repaired(qint64 count) { repaired_ += count; }
    // A statement failed: the run stops (false, for the caller to return).
    bool Fail();

    // Records a repair wrote or deleted, told to the change feed once the
    // repair is committed (part: the ticket type, for an event's tickets).
    void Changed(qint64 itemType, const QList<qint64>& ids, qint64 part = 0);

    // A repair changed tickets or an event's activity or deleted events: the
    // cached qualities are forgotten once the repair is committed.
    bool QualityChanged = false;

private:
    orvo::Graphics* g_;
    bool repair_;
    ProgressRun* progress_;
    qint64 errors_ = 0;
    qint64 repaired_ = 0;
    bool cancelled_ = false;
    bool failed_ = false;
};

inline constexpr int kLastPoint = 21;

// ---- The groups, in the order the run calls them ----

bool CheckOrphanEventGroups(CheckRun& run);   // point 1
bool CheckDuplicateChains(CheckRun& run);     // point 3
bool CheckContinuations(CheckRun& run);       // point 4
bool CheckPeriods(CheckRun& run);             // points 5 to 7
bool CheckActivities(CheckRun& run);          // points 8 to 10
bool CheckPreparationAndAttendance(CheckRun& run);  // points 11 and 12
bool CheckTickets(CheckRun& run);             // points 13 to 17
bool CheckBunkEventsInSessions(CheckRun& run);  // point 18
bool CheckAreas(CheckRun& run);               // point 19
bool CheckETypeSets(CheckRun& run);           // point 20
bool CheckDeadEvents(CheckRun& run);          // point 21

// ---- Set-based statements and lookups ----

// Runs the statement once for each few hundred ids, "%IN%" standing for the
// marks of that chunk; adds the rows it changed to affected (when given).
// False after a reported failure.
bool ExecuteForIds(const QString& sql, const QList<qint64>& ids, qint64* affected);

// For the events that continue into another (ChainEventID not 0), the event
// Events::FindAdjacentPeriodEvent(event, false) finds; events it finds none
// for are left out. False after a failed query.
bool NextPeriodEvents(QHash<qint64, qint64>& next);

// A bunk ticket on a day its bunk's sessions do not cover, for bunks with at
// least one session day from 0 to Data::MaxDay, and only tickets whose event
// and period exist; by the bunks' display order, then day of camp and the
// period's display order.
struct TicketOutsideSessions {
    qint64 BtktID = 0;
    qint64 EventID = 0;
    QString BunkName;
    QString BunkDescription;
};
bool TicketsOutsideSessions(std::vector<TicketOutsideSessions>& tickets);

// Counts an event operation of a repair: Done is one record repaired; a
// refusal or a record gone already is none; a failure stops the run (false).
bool CountOutcome(CheckRun& run, Events::Outcome outcome);
// Deletes the events as by hand (Events::DeleteEvent: with everything that
// hangs on them, journalled), and their meal-preparation marks, which that
// leaves; adds those deleted. False after a failure.
bool DeleteEvents(CheckRun& run, const QList<qint64>& events);

// The pieces of a travel rule's list, split at every comma as they stand (an
// empty list is one empty piece).
QStringList ListPieces(const QString& list);
// The two lists of a travel rule and the table each names.
enum class TravelList { Periods, Areas };
// Which pieces name a row of the list's table: each piece compared by the
// server with the table's integer key, as a bound text. found gets every
// piece asked. False after a failed query.
bool PiecesFound(TravelList list, const QStringList& pieces, QHash<QString, bool>& found);

}  // namespace Maintenance::CheckParts
