// The database check as a whole: rights, the repair's job lock and
// transaction, the run of the groups with their progress points, headings and
// finding lines, the closing line; and the two groups that report counts
// only, unused event groups and dead events.

#include "maintenance/DatabaseCheck.h"
#include "maintenance/DatabaseCheckRun.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "orvo/Orvo.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Maintenance {

namespace CheckParts {

CheckRun::CheckRun(orvo::Graphics& g, bool repair, ProgressRun& progress)
    : g_(&g), repair_(repair), progress_(&progress)
{
}

bool CheckRun::Point(int point, const QString& status)
{
    if (progress_->Report(point, kLastPoint, status)) return true;
    cancelled_ = true;
    return false;
}

void CheckRun::Heading(const QString& text, bool blankLineBefore)
{
    if (blankLineBefore) orvo::NewLine(*g_, 1);
    orvo::Print(*g_, text, 0, false);
    orvo::NewLine(*g_, 1);
}

void CheckRun::Finding(const QString& text, qint64 errors)
{
    errors_ += errors;
    orvo::Print(*g_, text, 0, false);
    orvo::NewLine(*g_, 1);
}

void CheckRun::Closing(const QString& text)
{
    orvo::NewLine(*g_, 1);
    orvo::Print(*g_, text, 0, false);
}

void CheckRun::Changed(qint64 itemType, const QList<qint64>& ids, qint64 part)
{
    if (!ids.isEmpty()) Data::RecordsChanged(itemType, Batch::Distinct(ids), part);
}

bool CheckRun::Fail()
{
    failed_ = true;
    return false;
}

bool ExecuteForIds(const QString& sql, const QList<qint64>& ids, qint64* affected)
{
    // As many ids in one statement as its bound values allow.
    const qsizetype marks = std::max<qsizetype>(1, sql.count(QStringLiteral("%IN%")));
    for (const QList<qint64>& chunk : Batch::Chunks(ids, Batch::kMaxBoundValues / marks)) {
        QString statement = sql;
        statement.replace(QStringLiteral("%IN%"), Batch::Marks(chunk.size()));
        if (!Data::SQLExecute(statement, Batch::IdParams(chunk))) return false;
        if (affected) *affected += Data::DB->AffectedRows();
    }
    return true;
}

bool CountOutcome(CheckRun& run, Events::Outcome outcome)
{
    switch (outcome) {
    case Events::Outcome::Done:
        run.Repaired(1);
        run.QualityChanged = true;
        return true;
    case Events::Outcome::Failed:
    case Events::Outcome::Refused:
    case Events::Outcome::ChangedMeanwhile: return run.Fail();
    // Gone already, or kept under a department restriction: no repair.
    case Events::Outcome::NothingToDo:
    case Events::Outcome::Skipped:
    case Events::Outcome::OutsideDept:
    case Events::Outcome::Gone: return true;
    }
    return run.Fail();
}

bool DeleteEvents(CheckRun& run, const QList<qint64>& events)
{
    if (Data::UserDeptID != 0) {
        // Each refusal under the department restriction is told as it comes.
        for (const qint64 event : events)
            if (!CountOutcome(run, Events::DeleteEvent(event))) return false;
    } else if (!events.isEmpty()) {
        // Deleted as by hand, all in one transaction and a few statements.
        qint64 deleted = 0;
        const Events::Outcome outcome = Events::DeleteEventsTogether(events, &deleted);
        if (outcome == Events::Outcome::Failed || outcome == Events::Outcome::Refused) return run.Fail();
        if (deleted > 0) {
            run.Repaired(deleted);
            run.QualityChanged = true;
        }
    }
    // Deleting by hand leaves the meal-preparation marks; none may name an
    // event this repair deleted.
    if (!ExecuteForIds(QStringLiteral("DELETE FROM mealprep WHERE EventID IN (%IN%) AND EventID NOT IN (SELECT EventID "
                                      "FROM event)"),
                       events, nullptr))
        return run.Fail();
    return true;
}

// ---- Unused event groups ----------------------------------------------------------------

bool CheckOrphanEventGroups(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Orphan Event Groups");
    if (!run.Point(1, status)) return false;
    run.Heading(status, false);
    Data::RowSet rows;
    // A failed count leaves the group out of a check; a repair cannot go on.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(egroup.GroupID) AS GrpCnt FROM egroup LEFT JOIN event ON "
                                              "egroup.GroupID = event.GroupID WHERE event.GroupID Is Null")))
        return run.Repair() ? run.Fail() : true;
    const qint64 unused = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("GrpCnt")).IntegerValue();
    rows.Close();
    if (unused == 0) return true;
    run.Finding(QString::number(unused) + QStringLiteral(" unused Event Group(s) found"), unused);
    if (!run.Repair()) return true;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM egroup WHERE GroupID NOT IN (SELECT GroupID FROM event)")))
        return run.Fail();
    run.Repaired(Data::DB->AffectedRows());
    return true;
}

// ---- Dead events ---------------------------------------------------------------------------

namespace {

// Every table whose rows hang on an event by its EventID: what deleting an
// event by hand removes, and the meal-preparation marks, so that no row names
// a deleted event.
const char* const kDeadEventDependents[] = {"gowith", "request",   "missingperson", "btkt",    "stkt",    "ctkt",
                                             "signupunit", "medprep", "livecheck", "mealprep"};

// Deletes the events with everything that hangs on them; events that continued
// into one of them continue into nothing. Adds the events deleted.
bool DeleteDeadEvents(const QList<qint64>& events, qint64& deleted)
{
    for (const char* table : kDeadEventDependents) {
        if (!ExecuteForIds(QStringLiteral("DELETE FROM `%1` WHERE EventID IN (%IN%)").arg(QLatin1String(table)), events,
                           nullptr))
            return false;
    }
    return ExecuteForIds(QStringLiteral("UPDATE event SET ChainEventID=0, Seq=Seq+1 WHERE ChainEventID IN (%IN%)"),
                         events, nullptr) &&
           ExecuteForIds(QStringLiteral("DELETE FROM event WHERE EventID IN (%IN%) AND ActID=0 AND Custom=''"), events,
                         &deleted);
}

}  // namespace

bool CheckDeadEvents(CheckRun& run)
{
    const QString status = QStringLiteral("Checking Dead Events");
    if (!run.Point(21, status)) return false;
    run.Heading(status, false);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID FROM event WHERE event.ActID=0 AND event.Custom='' ORDER BY EventID")))
        return run.Fail();
    QList<qint64> dead;
    for (; !rows.AfterLastRow(); rows.MoveNext()) dead << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    if (dead.isEmpty()) return true;
    run.Finding(QString::number(dead.size()) + QStringLiteral(" Events without Activity found"), dead.size());
    if (!run.Repair()) return true;
    qint64 deleted = 0;
    if (!DeleteDeadEvents(dead, deleted)) return run.Fail();
    run.Repaired(deleted);
    run.QualityChanged = true;
    run.Changed(ItemType::Event, dead);
    return true;
}

}  // namespace CheckParts

// ---- The run ---------------------------------------------------------------------------------

namespace {

using CheckParts::CheckRun;

bool MayRepairDatabase() { return Data::AdminPriv && Data::UpdatePriv && Data::UserDeptID == 0; }

bool RunCheckGroups(CheckRun& run)
{
    using namespace CheckParts;
    return CheckOrphanEventGroups(run) && CheckDuplicateChains(run) && CheckContinuations(run) && CheckPeriods(run) &&
           CheckActivities(run) && CheckPreparationAndAttendance(run) && CheckTickets(run) &&
           CheckBunkEventsInSessions(run) && CheckAreas(run) && CheckETypeSets(run) && CheckDeadEvents(run);
}

void TellStop(const QString& message) { MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1); }

}  // namespace

QString RepairRefusedText() { return QStringLiteral("You are not authorized to repair the database."); }

bool CheckDatabase(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const bool repair = params.Value(kRepairKey, false).toBool();
    if (repair && !MayRepairDatabase()) {
        TellStop(RepairRefusedText());
        return false;
    }
    std::optional<Data::JobLock> lock;
    if (repair) {
        lock.emplace(kDatabaseRepairJob);
        if (!lock->Held()) {
            TellStop(lock->Refusal());
            return false;
        }
    }

    const std::unique_ptr<ProgressRun> progress = BeginProgress(
        QStringLiteral("Database Errors"),
        repair ? QStringLiteral("Repairing the database...") : QStringLiteral("Checking the database..."));
    CheckRun run(g, repair, *progress);
    QString result;
    if (!repair) {
        if (RunCheckGroups(run))
            result = QStringLiteral("Database check complete, ") + QString::number(run.ErrorCount()) +
                     QStringLiteral(" errors found");
        else if (run.Cancelled())
            result = QStringLiteral("Database check cancelled");
        // A failed query stops the check where it is: the lines so far stay, no result follows.
    } else {
        bool committed = false;
        {
            Data::Transaction transaction;
            if (!transaction.Failed() && RunCheckGroups(run)) {
                committed = transaction.Commit();
            }
        }
        if (committed) {
            // The cached qualities follow the committed tickets and activities.
            if (run.QualityChanged) Events::ClearEventQuality(ItemType::Event, 0);
            result = QStringLiteral("Database repair complete, repaired ") + QString::number(run.RepairCount()) +
                     QStringLiteral(" records");
        } else if (run.Cancelled()) {
            result = QStringLiteral("Database repair cancelled, nothing was repaired");
        } else {
            result = QStringLiteral("Database repair failed, nothing was repaired");
        }
    }
    if (result.isEmpty()) return true;
    run.Closing(result);
    // The result is the run's last status; a Cancel now comes too late to matter.
    progress->Report(0, CheckParts::kLastPoint, result);
    return true;
}

}  // namespace Maintenance
