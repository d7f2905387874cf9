// The batch event editor's actions: change, copy, delete and reset many
// events in one transaction each, under the job's lock, with the choices and
// the department rule decided on the locked rows, progress with cancel, and
// what to tell the user afterwards.
//
// Change, Reset and Delete work set-based (a few statements for all the
// events, as many in each as the bound values allow, events/BatchPieces.h);
// Copy duplicates the events together (Events::DuplicateEvents) and changes
// the copies together.

#include "events/BatchActions.h"
#include "events/BatchPieces.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "data/WaitCursor.h"
#include "model/EventLocks.h"
#include "model/Events.h"
#include "session/Globals.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace BatchEvents {

using Detail::InList;
using Detail::TransactionBroken;

namespace {

// The first column of a select run for each piece of the ids, as many in a
// piece as a statement binding the ids lists times allows; statement gives
// the text and the values for one piece.
using PieceStatement = std::function<std::pair<QString, QVariantList>(const QList<qint64>& piece)>;
std::optional<QSet<qint64>> SelectIds(const QList<qint64>& ids, int lists, const PieceStatement& statement)
{
    QSet<qint64> found;
    for (const QList<qint64>& piece : Batch::Chunks(Batch::Distinct(ids), (Batch::kMaxBoundValues - 3) / lists)) {
        const auto [sql, params] = statement(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext()) found.insert(rows.Column(0).IntegerValue());
        rows.Close();
    }
    return found;
}

// The events whose activity lies in the user's department (all of them
// without a restriction), as the grid's menu decides it.
std::optional<QSet<qint64>> InUserDept(const QList<qint64>& ids)
{
    if (Data::UserDeptID == 0) return QSet<qint64>(ids.begin(), ids.end());
    return SelectIds(ids, 1, [](const QList<qint64>& piece) {
        QVariantList params{Data::Id(Data::UserDeptID)};
        params << Batch::IdParams(piece);
        return std::pair{QStringLiteral("SELECT event.EventID FROM event INNER JOIN act ON event.ActID=act.ActID "
                                        "INNER JOIN dept ON act.DeptID=dept.DeptID WHERE dept.DeptID=? AND "
                                        "event.EventID IN ") +
                             InList(piece),
                         params};
    });
}

// The events a restricted user may not delete: staff of other departments,
// or any bunk or camper on them (the rule of Events::DeleteEvent).
std::optional<QSet<qint64>> DeletionRefused(const QList<qint64>& ids)
{
    if (Data::UserDeptID == 0) return QSet<qint64>();
    return SelectIds(ids, 3, [](const QList<qint64>& piece) {
        const QVariant dept = Data::Id(Data::UserDeptID);
        QVariantList params = Batch::IdParams(piece);
        params << dept << dept << dept << Batch::IdParams(piece) << Batch::IdParams(piece);
        return std::pair{QStringLiteral("SELECT stkt.EventID FROM stkt LEFT JOIN staff ON stkt.StaffID=staff.StaffID "
                                        "WHERE stkt.EventID IN ") +
                             InList(piece) +
                             QStringLiteral(" AND IFNULL(staff.Dept1ID,0)<>? AND IFNULL(staff.Dept2ID,0)<>? AND "
                                            "IFNULL(staff.Dept3ID,0)<>? UNION SELECT EventID FROM btkt WHERE EventID IN ") +
                             InList(piece) + QStringLiteral(" UNION SELECT EventID FROM ctkt WHERE EventID IN ") +
                             InList(piece),
                         params};
    });
}

// The ids in their order without those of the set (or only those, with keep).
QList<qint64> Filtered(const QList<qint64>& ids, const QSet<qint64>& set, bool keep)
{
    QList<qint64> result;
    for (qint64 id : Batch::Distinct(ids))
        if (set.contains(id) == keep) result << id;
    return result;
}

// One run: the transaction, the progress and the result, ended as the run ends.
class Run {
public:
    Run(const QString& caption, qint64 total) : progress_(BeginProgress(QStringLiteral("Events"), caption)), total_(total)
    {
    }
    Data::Transaction& Transaction() { return transaction_; }
    // Steps behind; false when the user asked to stop (the result says so).
    bool Step(qint64 steps, BatchResult& result)
    {
        done_ += steps;
        if (progress_->Report(done_, total_)) return true;
        result.Status = BatchStatus::Cancelled;
        return false;
    }
    // A cancel asked for after the last step still counts: the run reports
    // its end once more and commits only when that is not refused.
    bool Commit(BatchResult& result)
    {
        if (!progress_->Report(total_, total_)) {
            result.Status = BatchStatus::Cancelled;
            return false;
        }
        if (transaction_.Commit()) return true;
        result.Status = BatchStatus::Failed;
        return false;
    }

private:
    // The wait cursor for the whole action, put back on every way out; the
    // operations it runs keep it meanwhile.
    Globals::WaitCursor wait_{Globals::WaitCursor::kHold};
    Data::Transaction transaction_;
    std::unique_ptr<ProgressRun> progress_;
    qint64 total_ = 0;
    qint64 done_ = 0;
};

BatchResult Failure(const QList<qint64>& events)
{
    BatchResult result;
    result.Status = BatchStatus::Failed;
    result.FailedEvents = events;
    return result;
}

BatchResult Refusal()
{
    BatchResult result;
    result.Status = BatchStatus::Refused;
    return result;
}

BatchResult Declined(const QString& message)
{
    BatchResult result;
    result.Status = BatchStatus::Declined;
    result.Message = message;
    return result;
}

// The choices of a change, checked inside the run's transaction, and the plan
// they make; nullopt when the run ends here (the result says why).
std::optional<ChangePlan> CheckedPlan(const ChangeChoices& choices, BatchResult& result)
{
    qint64 actId = 0;
    const std::optional<QString> refusal = Detail::CheckChoices(choices, actId);
    if (!refusal) {
        result = Failure({});
        return std::nullopt;
    }
    if (!refusal->isEmpty()) {
        result = Declined(*refusal);
        return std::nullopt;
    }
    return PlanChange(choices, actId);
}

bool ChangeAll(Run& run, const QList<qint64>& ids, const ChangeChoices& choices, const ChangePlan& plan,
               BatchResult& result)
{
    // A continuation is looked for among the events as the changes before it
    // left them: with one chosen the events go one at a time. Otherwise as
    // many as a statement's bound values allow (three for each event at most).
    for (const QList<qint64>& piece : Batch::Chunks(ids, plan.Continue >= 0 ? 1 : Batch::kMaxBoundValues / 3)) {
        if (!Detail::ChangeTogether(piece, choices, plan, result.Written, result.Gone)) {
            result = Failure(piece);
            return false;
        }
        if (!run.Step(piece.size(), result)) return false;
    }
    return true;
}

// The events an action writes, decided inside its transaction on the locked
// rows: the selected events are locked (so that no other writer changes their
// tickets or their activity until the commit), those deleted since they were
// listed are counted as gone, and those the department rule leaves out as
// outside; nullopt after a failure (the result says Failed).
enum class DeptRule { ActivityInDept, MayDelete };
std::optional<QList<qint64>> LockedToWrite(const QList<qint64>& eventIds, DeptRule rule, BatchResult& result)
{
    const QList<qint64> selected = Batch::Distinct(eventIds);
    QSet<qint64> existing;
    if (!Events::LockEvents(selected, &existing)) {
        result = Failure({});
        return std::nullopt;
    }
    const QList<qint64> present = Filtered(selected, existing, true);
    result.Gone = selected.size() - present.size();
    const bool inDept = rule == DeptRule::ActivityInDept;
    const std::optional<QSet<qint64>> set = inDept ? InUserDept(present) : DeletionRefused(present);
    if (!set) {
        result = Failure({});
        return std::nullopt;
    }
    QList<qint64> ids = Filtered(present, *set, inDept);
    result.OutsideDept = present.size() - ids.size();
    return ids;
}

// What comes before an action's transaction, once the update right has been
// checked: the job's lock, held by the caller until the action returns (so
// that its refusal is told afterwards, with no lock held). False when the
// action must not run (the result says why).
bool MayRun(const Data::JobLock& lock, BatchResult& result)
{
    if (!lock.Held()) {
        result = Declined(lock.Refusal());
        return false;
    }
    // Another user's change between the window's lists and this run is what
    // the transaction reads again.
    Data::BeforeDecidedWrite(JobName());
    return true;
}

}  // namespace

// The batch editor is the update right's: the administrator right alone does
// not change events here.
bool MayChangeEvents() { return Data::UpdatePriv; }

Confirmation ConfirmationOf(BatchAction action)
{
    switch (action) {
    case BatchAction::Change: return {QStringLiteral("Really change all the selected events?"), QStringLiteral("Change Events")};
    case BatchAction::Delete: return {QStringLiteral("Really delete all the selected events?"), QStringLiteral("Delete")};
    case BatchAction::Copy:
        return {QStringLiteral("Really copy/change the selected events?"), QStringLiteral("Copy/Change Events")};
    case BatchAction::Reset:
        return {QStringLiteral("Really reset Minimum, Target and Maximum campers on all the selected events?"),
                QStringLiteral("Reset")};
    }
    return {};
}

QString JobName() { return QStringLiteral("Batch event changes"); }

// ---- the actions

BatchResult ChangeEvents(const QList<qint64>& eventIds, const ChangeChoices& choices)
{
    BatchResult result;
    if (!MayChangeEvents()) return Refusal();
    if (const std::optional<QString> misfit = Detail::PlanMisfit(choices); !misfit || !misfit->isEmpty())
        return misfit ? Declined(*misfit) : Failure({});
    const Data::JobLock lock(JobName());
    if (!MayRun(lock, result)) return result;
    Run run(QStringLiteral("Changing events..."), Batch::Distinct(eventIds).size());
    if (run.Transaction().Failed()) return Failure({});
    const std::optional<ChangePlan> plan = CheckedPlan(choices, result);
    if (!plan) return result;
    const std::optional<QList<qint64>> ids = LockedToWrite(eventIds, DeptRule::ActivityInDept, result);
    if (!ids) return result;
    if (!run.Step(result.Gone + result.OutsideDept, result)) return result;
    if (!ChangeAll(run, *ids, choices, *plan, result)) return result;
    run.Commit(result);
    return result;
}

BatchResult CopyEvents(const QList<qint64>& eventIds, const ChangeChoices& choices)
{
    BatchResult result;
    if (!MayChangeEvents()) return Refusal();
    if (const std::optional<QString> misfit = Detail::PlanMisfit(choices); !misfit || !misfit->isEmpty())
        return misfit ? Declined(*misfit) : Failure({});
    const Data::JobLock lock(JobName());
    if (!MayRun(lock, result)) return result;
    Run run(QStringLiteral("Copying events..."), 2 * Batch::Distinct(eventIds).size());
    if (run.Transaction().Failed()) return Failure({});
    const std::optional<ChangePlan> plan = CheckedPlan(choices, result);
    if (!plan) return result;
    const std::optional<QList<qint64>> sources = LockedToWrite(eventIds, DeptRule::ActivityInDept, result);
    if (!sources) return result;
    if (!run.Step(2 * (result.Gone + result.OutsideDept), result)) return result;
    QList<qint64> copies;
    if (!Events::DuplicateEvents(*sources, copies) || TransactionBroken()) return Failure(*sources);
    if (!run.Step(sources->size(), result)) return result;
    BatchResult changed = result;
    if (!ChangeAll(run, copies, choices, *plan, changed)) {
        // A failure on a copy is told as one on its source.
        if (changed.Status == BatchStatus::Failed) {
            QList<qint64> failedSources;
            for (qint64 copy : changed.FailedEvents) {
                const qsizetype at = copies.indexOf(copy);
                if (at >= 0) failedSources << sources->value(at);
            }
            changed.FailedEvents = failedSources;
        }
        return changed;
    }
    // The copies are the events written; a copy's change never finds it gone.
    changed.Written = copies.size();
    changed.Gone = result.Gone;
    run.Commit(changed);
    return changed;
}

BatchResult DeleteEvents(const QList<qint64>& eventIds)
{
    BatchResult result;
    if (!MayChangeEvents()) return Refusal();
    const Data::JobLock lock(JobName());
    if (!MayRun(lock, result)) return result;
    Run run(QStringLiteral("Deleting events..."), Batch::Distinct(eventIds).size());
    if (run.Transaction().Failed()) return Failure({});
    const std::optional<QList<qint64>> ids = LockedToWrite(eventIds, DeptRule::MayDelete, result);
    if (!ids) return result;
    if (!run.Step(result.Gone + result.OutsideDept, result)) return result;
    if (!Detail::DeleteTogether(*ids, result.Written, result.Gone)) return Failure(*ids);
    if (!run.Step(ids->size(), result)) return result;
    run.Commit(result);
    return result;
}

BatchResult ResetEvents(const QList<qint64>& eventIds)
{
    BatchResult result;
    if (!MayChangeEvents()) return Refusal();
    const Data::JobLock lock(JobName());
    if (!MayRun(lock, result)) return result;
    Run run(QStringLiteral("Resetting events..."), Batch::Distinct(eventIds).size());
    if (run.Transaction().Failed()) return Failure({});
    const std::optional<QList<qint64>> ids = LockedToWrite(eventIds, DeptRule::ActivityInDept, result);
    if (!ids) return result;
    if (!run.Step(result.Gone + result.OutsideDept, result)) return result;
    for (const QList<qint64>& piece : Batch::Chunks(*ids)) {
        QHash<qint64, QString> images;
        if (!Detail::ReadImages(piece, images)) return Failure(piece);
        QList<qint64> present;
        std::vector<Batch::LogEntry> entries;
        for (qint64 id : piece) {
            if (!images.contains(id)) {
                ++result.Gone;
                continue;
            }
            present << id;
            entries.push_back({kLogUpdate, ItemType::Event, id, Events::ResetCamperLimitsText(), images.value(id)});
        }
        if (!present.isEmpty()) {
            if (!Batch::WriteLogEntries(entries) || !Detail::ClearQuality(present)) return Failure(present);
            QVariantList params{Data::Id(Data::CurrentUserID), Data::SQLNow()};
            params << Batch::IdParams(present);
            if (!Data::SQLExecute(QStringLiteral("UPDATE event INNER JOIN act ON event.ActID=act.ActID SET "
                                                 "event.MinCampers = act.MinCampers, event.MaxCampers = act.MaxCampers, "
                                                 "event.TargetCampers = act.TargetCampers, event.UpdateBy=?, "
                                                 "event.UpdateDate=?, event.Seq=event.Seq+1 WHERE event.EventID IN ") +
                                      InList(present),
                                  params))
                return Failure(present);
            result.Written += present.size();
        }
        if (!run.Step(piece.size(), result)) return result;
    }
    run.Commit(result);
    return result;
}

QString OutcomeMessage(BatchAction action, const BatchResult& result)
{
    const char* verb = "changed";
    switch (action) {
    case BatchAction::Change: verb = "changed"; break;
    case BatchAction::Copy: verb = "copied"; break;
    case BatchAction::Delete: verb = "deleted"; break;
    case BatchAction::Reset: verb = "reset"; break;
    }
    const QString nothing = QStringLiteral("No events were ") + QLatin1String(verb);
    switch (result.Status) {
    case BatchStatus::Refused: return QStringLiteral("You are not authorized to change events.");
    case BatchStatus::Declined: return result.Message + QLatin1Char('\n') + nothing + QLatin1Char('.');
    case BatchStatus::Cancelled: return QStringLiteral("Cancelled: ") + nothing.at(0).toLower() + nothing.mid(1) + '.';
    case BatchStatus::Failed: {
        if (result.FailedEvents.isEmpty()) return nothing + QLatin1Char('.');
        const QString first = Events::EventDescription(result.FailedEvents.first(), 1, true, true);
        if (result.FailedEvents.size() == 1)
            return nothing + QStringLiteral(": it failed on ") + first + QLatin1Char('.');
        return nothing + QStringLiteral(": it failed on one of ") + QString::number(result.FailedEvents.size()) +
               QStringLiteral(" events written together, the first of them ") + first + QLatin1Char('.');
    }
    case BatchStatus::Done: break;
    }
    QStringList lines;
    if (result.OutsideDept > 0) {
        const QString count = QString::number(result.OutsideDept) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.OutsideDept);
        if (action == BatchAction::Delete)
            lines << count + QStringLiteral(" not deleted: they contain staff outside your department, or contain ") +
                         Data::BunkWordPlural + QStringLiteral(" or campers.");
        else
            lines << count + QStringLiteral(" left out: their activity is outside your department.");
    }
    if (result.Gone > 0)
        lines << QString::number(result.Gone) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.Gone) +
                     QStringLiteral(" no longer there.");
    if (lines.isEmpty()) return QString();
    lines.prepend(QString::number(result.Written) + QLatin1Char(' ') + Plural(QStringLiteral("Event"), result.Written) +
                  QLatin1Char(' ') + QLatin1String(verb) + QLatin1Char('.'));
    return lines.join(QLatin1Char('\n'));
}

}  // namespace BatchEvents
