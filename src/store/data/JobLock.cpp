#include "data/JobLock.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"

#include <QCryptographicHash>
#include <QList>

#include <algorithm>
#include <utility>

namespace Data {

namespace {

// The jobs running in this program, by their locks.
QList<JobLock*>& HeldLocks()
{
    static QList<JobLock*> held;
    return held;
}

DecidedWriteHook& Hook()
{
    static DecidedWriteHook hook;
    return hook;
}

}  // namespace

QString JobLockName(const QString& job)
{
    const QString database = DB ? DB->Settings.DatabaseName : QString();
    const QString name = QStringLiteral("brellwick:%1:%2").arg(database, job);
    if (name.size() <= 64) return name;
    // Too long for the server: a digest of the whole name keeps it one of a kind.
    return QStringLiteral("brellwick:") +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
}

JobLock::JobLock(const QString& job) : job_(job)
{
    const auto sameJob = [&job](const JobLock* held) { return held->job_ == job; };
    if (std::any_of(HeldLocks().begin(), HeldLocks().end(), sameJob)) {
        refusal_ = job + QStringLiteral(" is already running.");
        if (DebugInfo) Debug::Print(QStringLiteral("Job refused, already running: ") + job);
        return;
    }
    serverName_ = JobLockName(job);
    RowSet rows;
    if (!SQLSelect(rows, QStringLiteral("SELECT GET_LOCK(?, 0) AS Got"), {serverName_})) {
        refusal_ = job + QStringLiteral(" could not be started.");
        return;
    }
    if (rows.AfterLastRow() || rows.Column(QStringLiteral("Got")).IntegerValue() != 1) {
        refusal_ = job + QStringLiteral(" is being run by another user.");
        if (DebugInfo) Debug::Print(QStringLiteral("Job refused, run elsewhere: ") + job);
        return;
    }
    serverHeld_ = true;
    held_ = true;
    HeldLocks().append(this);
}

JobLock::~JobLock()
{
    if (!held_) return;
    HeldLocks().removeOne(this);
    ReleaseServerLock();
}

void JobLock::ReleaseServerLock()
{
    if (!std::exchange(serverHeld_, false) || !DB || !DB->IsOpen()) return;
    try {
        // A session lost meanwhile took its lock with it.
        DB->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {serverName_});
    } catch (const DatabaseError&) {
    }
}

void TellJobRefusal(const JobLock& lock)
{
    const QString refusal = lock.Refusal();
    TellWhenWorkEnds([refusal] { MessageBox(kIconStop, refusal, QString(), QString(), QString(), QString(), 1); });
}

QList<WaitedLock*>& HeldWaitedLocks()
{
    static QList<WaitedLock*> held;
    return held;
}

WaitedLock::WaitedLock(const QString& nameSql, int waitSeconds) : nameSql_(nameSql)
{
    RowSet rows;
    if (!SQLSelect(rows, QStringLiteral("SELECT GET_LOCK(") + nameSql_ + QStringLiteral(", ?) AS Got"),
                   {QVariant::fromValue<qlonglong>(waitSeconds)}))
        return;
    held_ = !rows.AfterLastRow() && rows.Column(QStringLiteral("Got")).IntegerValue() == 1;
    busy_ = !held_;
    if (held_) HeldWaitedLocks().append(this);
}

WaitedLock::~WaitedLock() { Release(); }

void WaitedLock::Release()
{
    if (!std::exchange(held_, false)) return;
    HeldWaitedLocks().removeOne(this);
    if (!DB || !DB->IsOpen()) return;
    try {
        DB->Select(QStringLiteral("SELECT RELEASE_LOCK(") + nameSql_ + QStringLiteral(")"), {});
    } catch (const DatabaseError&) {
    }
}

void ReleaseJobLocksForMessage()
{
    for (JobLock* lock : HeldLocks()) lock->ReleaseServerLock();
    const QList<WaitedLock*> waited = HeldWaitedLocks();
    for (WaitedLock* lock : waited) lock->Release();
}

void SetBeforeDecidedWriteHook(DecidedWriteHook hook) { Hook() = std::move(hook); }

void BeforeDecidedWrite(const QString& job)
{
    if (Hook()) Hook()(job);
}

}  // namespace Data
