// Deleting the temporary events, all campers, and chosen people.
//
// The two deletions of all records run set-based statements that leave no row
// naming what they deleted: the rows that the deletion of one event or one
// person removes go along, for all of them at once.

#include "maintenance/SeasonMaintenance.h"
#include "maintenance/SeasonSupport.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QStringList>

#include <memory>

namespace Maintenance {

namespace {

// The statements of a deletion in their order, run in the caller's
// transaction with a progress step before each; Cancel ends the run.
bool RunDeletionSteps(ProgressRun& progress, const QStringList& statements, const QVariantList& params)
{
    const qint64 total = statements.size();
    for (qint64 step = 0; step < total; ++step) {
        if (!progress.Report(step, total)) return false;
        const QString& statement = statements[step];
        if (!Data::SQLExecute(statement, statement.contains(QLatin1Char('?')) ? params : QVariantList{})) return false;
    }
    return progress.Report(total, total);
}

const QString kSeasonTempEvents = QStringLiteral("(SELECT EventID FROM event WHERE TempEvent<>0)");
const QString kSeasonCampers = QStringLiteral("(SELECT StaffID FROM staff WHERE StaffType>=?)");

// Every row that names a temporary event, then the events that continued
// into one, then the events.
QStringList TempEventStatements()
{
    QStringList statements{
        QStringLiteral("DELETE FROM gowith WHERE EventID IN %1 OR RequestID IN (SELECT RequestID FROM request WHERE "
                       "EventID IN %1)")
            .arg(kSeasonTempEvents)};
    for (const char* table : {"request", "missingperson", "signupunit", "btkt", "stkt", "ctkt", "livecheck", "medprep",
                              "mealprep", "evq"})
        statements << QStringLiteral("DELETE FROM %1 WHERE EventID IN %2").arg(QLatin1String(table), kSeasonTempEvents);
    // A join, not a subquery on the table being changed.
    statements << QStringLiteral("UPDATE event INNER JOIN event AS target ON event.ChainEventID = target.EventID SET "
                                 "event.ChainEventID = 0, event.Seq = event.Seq + 1 WHERE event.TempEvent=0 AND "
                                 "target.TempEvent<>0");
    statements << QStringLiteral("DELETE FROM event WHERE TempEvent<>0");
    return statements;
}

// The records of every camper and trainee (bound: 10), everything that the
// deletion of one person removes, and the requests, go-withs, camper tickets
// and parents' permissions of the whole camp.
QStringList AllCamperStatements()
{
    QStringList statements{QStringLiteral("DELETE FROM evq WHERE EventID>0"), QStringLiteral("DELETE FROM gowith"),
                           QStringLiteral("DELETE FROM request"), QStringLiteral("DELETE FROM ctkt")};
    statements << QStringLiteral("DELETE FROM missingperson WHERE StaffID IN %1").arg(kSeasonCampers);
    statements << QStringLiteral("DELETE FROM skill WHERE Permission<>0");
    for (const char* table : {"medication", "outofcamp", "skill", "stkt"})
        statements << QStringLiteral("DELETE FROM %1 WHERE StaffID IN %2").arg(QLatin1String(table), kSeasonCampers);
    statements << QStringLiteral("DELETE FROM slackmsg WHERE SentToStaffID IN %1").arg(kSeasonCampers);
    for (const auto& [table, column] : {std::pair{"dept", "HeadStaffID"}, std::pair{"dept", "AsstHeadStaffID"},
                                        std::pair{"unit", "LeaderStaffID"}, std::pair{"unit", "AsstLeaderStaffID"},
                                        std::pair{"unit", "DefaultStaffID"}})
        statements << QStringLiteral("UPDATE %1 SET %2 = 0, Seq = Seq + 1 WHERE %2 IN %3")
                          .arg(QLatin1String(table), QLatin1String(column), kSeasonCampers);
    statements << QStringLiteral("DELETE FROM staff WHERE StaffType>=?");
    return statements;
}

bool TakeSeasonJobLock(const QString& job, std::unique_ptr<Data::JobLock>& lock)
{
    lock = std::make_unique<Data::JobLock>(job);
    if (lock->Held()) return true;
    TellSeasonRefusal(lock->Refusal());
    return false;
}

}  // namespace

bool DeleteTemporaryEvents()
{
    if (!CheckSeasonRights()) return false;
    if (!Confirm(QStringLiteral("Really delete all Temporary Events?"))) return false;
    std::unique_ptr<Data::JobLock> lock;
    if (!TakeSeasonJobLock(QStringLiteral("Delete Temporary Events"), lock)) return false;
    {
        Globals::WaitCursor wait;
        const std::unique_ptr<ProgressRun> progress =
            BeginProgress(QStringLiteral("Delete Temporary Events"), QStringLiteral("Deleting temporary events..."));
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        WriteSeasonJournal(QStringLiteral("Delete all Temporary Events"));
        // The events that go and the events that stop continuing into one.
        if (!AnnounceChanged(ItemType::Event,
                             QStringLiteral("SELECT EventID AS ID FROM event WHERE TempEvent<>0 OR (ChainEventID<>0 AND "
                                            "ChainEventID IN %1) FOR UPDATE")
                                 .arg(kSeasonTempEvents),
                             {}))
            return false;
        if (!RunDeletionSteps(*progress, TempEventStatements(), {})) return false;
        if (!transaction.Commit()) return false;
    }
    TellSeasonDone(QStringLiteral("Complete: Deleted all Temporary Events"));
    return true;
}

bool DeleteAllCampers()
{
    if (!CheckSeasonRights()) return false;
    if (!Confirm(QStringLiteral("Really delete all Campers?"))) return false;
    std::unique_ptr<Data::JobLock> lock;
    if (!TakeSeasonJobLock(QStringLiteral("Delete all Campers"), lock)) return false;
    // Not while campers are being imported (here or elsewhere).
    std::unique_ptr<Data::JobLock> import;
    if (!TakeSeasonJobLock(Data::kCamperImportJob, import)) return false;
    {
        Globals::WaitCursor wait;
        const std::unique_ptr<ProgressRun> progress =
            BeginProgress(QStringLiteral("Delete all Campers"), QStringLiteral("Deleting campers..."));
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        WriteSeasonJournal(QStringLiteral("Delete all Campers"));
        const QVariantList bound{Data::Id(10)};
        if (!AnnounceChanged(ItemType::Staff,
                             QStringLiteral("SELECT StaffID AS ID FROM staff WHERE StaffType>=? FOR UPDATE"), bound) ||
            !AnnounceChanged(ItemType::Event, QStringLiteral("SELECT DISTINCT EventID AS ID FROM ctkt"), {},
                             ItemType::Ctkt) ||
            !AnnounceChanged(ItemType::Event,
                             QStringLiteral("SELECT DISTINCT EventID AS ID FROM stkt WHERE StaffID IN %1").arg(kSeasonCampers),
                             bound, ItemType::Stkt))
            return false;
        if (!RunDeletionSteps(*progress, AllCamperStatements(), bound)) return false;
        if (!transaction.Commit()) return false;
    }
    TellSeasonDone(QStringLiteral("Complete: Delete all Campers"));
    return true;
}

qsizetype DeleteChosenPeople(const QList<qint64>& staffIds, bool tellCount)
{
    if (!CheckSeasonRights()) return -1;
    if (staffIds.isEmpty()) return 0;
    std::unique_ptr<Data::JobLock> lock;
    if (!TakeSeasonJobLock(QStringLiteral("Delete People"), lock)) return -1;
    const qsizetype deleted =
        People::DeletePeople(staffIds, QStringLiteral("Delete People"), QStringLiteral("Deleting people..."));
    lock.reset();
    if (tellCount && deleted > 0)
        TellSeasonDone(QStringLiteral("Deleted ") + QString::number(deleted) + QStringLiteral(" Staff"));
    return deleted;
}

}  // namespace Maintenance
