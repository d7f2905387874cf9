#pragma once
// Season maintenance: the bulk operations between two seasons that act on the
// whole database at once (clearing marks and records, unscheduling, promoting
// staff, regrouping all events, deleting temporary events and people).
//
// Every operation checks its rights itself (administrator and update rights,
// no department restriction; the medical ones also the medical right), asks
// its question before anything is written, then writes its journal line and
// its statements in one transaction: a failure or a Cancel of the progress
// rolls all of it back, journal line included. The completion message comes
// only after a commit. What changed is announced on the change feed.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Maintenance {

// The operations whose whole work is one fixed statement.
enum class SeasonOperation {
    UnHide,
    ClearLiveCheck,
    ClearMealPrep,
    ResetMinMax,
    UnscheduleStaff,
    RemoveDeptHeads,
    RemoveUnitLeaders,
    RemoveSlackIDs,
    UnscheduleCampers,
    ClearSignupsComplete,
    DeleteRequests,
    DeletePermissions,
    ClearMissing,
    ClearOutOfCamp,
    ClearBarcodes,
    RemoveUnusedGroups,
    DeleteSlackMsg,
    DeleteLog,
    ClearMedPrep,
    DeleteAllMeds,
};

// Every one of them, in the order of the window's pages.
const QList<SeasonOperation>& SeasonOperations();

struct SeasonOperationTexts {
    QString Question;    // asked through Confirm
    QString Journal;     // the journal line's text
    QString Completion;  // the completion message
};
// The texts of an operation, with the unit word as it is now.
SeasonOperationTexts TextsOf(SeasonOperation operation);
// The operations of the medical page, which also need the medical right.
bool IsMedicalOperation(SeasonOperation operation);

// Whether the user may use season maintenance: administrator and update
// rights, no department restriction.
bool MaySeasonMaintenance();
// The medical right as well.
bool MaySeasonMedical();

// The caution box: the question, "CAUTION: You cannot undo this action!",
// "Continue" (the default) and "Cancel". True for Continue.
bool Confirm(const QString& question);

// The label describing what promoting staff does, with the camp's words.
QString PromoteSummary();

// Runs one of the single-statement operations. Without the rights it tells
// the refusal (a medical one without the medical right does nothing at all).
// True when it was done (committed and told).
bool RunSeasonOperation(SeasonOperation operation);

// Regroups all events (Events::AutoGroupAll) after its own question, with the
// journal line in the same transaction; the progress is the regrouping's.
bool RegroupAllEvents();

// Promotes the active people but the default staff: junior trainees become
// senior trainees, senior trainees bunk counselors (former trainee, their
// parents' permissions deleted), everyone else a veteran; all of them become
// inactive and lose departments, unit, bunk, time off, contract and update
// status; their short names are made again without nickname.
bool PromoteStaff();

// Deletes every temporary event with every row that names it; the events that
// continued into one end their chain.
bool DeleteTemporaryEvents();

// Deletes every camper and trainee (StaffType 10 and above) with every row
// that names one of them, and every request, go-with row, camper ticket and
// parents' permission.
bool DeleteAllCampers();

// Deletes the chosen people as People::DeletePerson does, in one
// transaction (People::DeletePeople). With tellCount, "Deleted n Staff"
// follows, n the number deleted (nothing when none was chosen). The number
// deleted; -1 when refused, cancelled or failed.
qsizetype DeleteChosenPeople(const QList<qint64>& staffIds, bool tellCount);

}  // namespace Maintenance
