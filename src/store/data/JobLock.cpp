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

QString JobLockName(const QString& job) { return JobLockNameFor(DB ? DB->Settings.DatabaseName : QString(), job); }

QString JobLockNameFor(const QString& database, const QString& job)
{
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

bool JobLock::TakeServerLockAgain()
{
    if (!held_ || lost_ || serverHeld_) return true;
    RowSet rows;
    // A failed query (a lost connection among them) has been told.
    if (!DB || !DB->IsOpen() || !SQLSelect(rows, QStringLiteral("SELECT GET_LOCK(?, 0) AS Got"), {serverName_})) {
        lost_ = true;
        return false;
    }
    if (rows.AfterLastRow() || rows.Column(QStringLiteral("Got")).IntegerValue() != 1) {
        lost_ = true;
        refusal_ = job_ + QStringLiteral(" is being run by another user.");
        if (DebugInfo) Debug::Print(QStringLiteral("Job lock taken elsewhere while a message waited: ") + job_);
        return false;
    }
    serverHeld_ = true;
    return true;
}

bool JobLock::StillHeld() const
{
    if (Held()) return true;
    if (!std::exchange(told_, true)) TellJobRefusal(*this);
    return false;
}

void TellJobRefusal(const JobLock& lock)
{
    const QString refusal = lock.Refusal();
    if (refusal.isEmpty()) return;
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

namespace {

// The creations' claims taken in this program and not released yet, as the
// lists of held job locks keep theirs: each claim is here only while it holds
// its lock, and takes itself out when it is released or destroyed, so
// nothing of a database outlives the claim on it.
QList<CreationClaim*>& Claims()
{
    static QList<CreationClaim*> claims;
    return claims;
}

}  // namespace

bool CreationClaim::Take(Connection& connection, const QString& database, int waitSeconds)
{
    Release();
    const QString name = JobLockNameFor(database, kDatabaseCreationJob);
    const RowSet got = connection.Select(QStringLiteral("SELECT GET_LOCK(?, ?) AS Got"),
                                         {name, QVariant::fromValue<qlonglong>(waitSeconds)});
    const QVariant answer = got.AfterLastRow() ? QVariant() : got.Column(QStringLiteral("Got")).Value();
    if (answer.isNull())
        throw DatabaseError(0, QStringLiteral("The server did not answer the claim of database ") + database);
    if (answer.toLongLong() != 1) return false;
    connection_ = &connection;
    name_ = name;
    givenUp_ = false;
    Claims().append(this);
    return true;
}

void CreationClaim::GiveUp()
{
    if (!connection_ || std::exchange(givenUp_, true)) return;
    if (DebugInfo) Debug::Print(QStringLiteral("A creation's claim is given up for a message: ") + name_);
    if (!connection_->IsOpen() || connection_->Lost()) return;
    try {
        connection_->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {name_});
    } catch (const DatabaseError&) {
        // A session lost meanwhile took the lock with it.
    }
}

void CreationClaim::Release()
{
    if (!connection_) return;
    Claims().removeOne(this);
    Connection* const connection = std::exchange(connection_, nullptr);
    if (std::exchange(givenUp_, false) || !connection->IsOpen() || connection->Lost()) return;
    try {
        connection->Select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {name_});
    } catch (const DatabaseError&) {
        // A session lost meanwhile took the lock with it.
    }
}

bool CreationClaimGivenUp()
{
    return std::any_of(Claims().begin(), Claims().end(), [](const CreationClaim* claim) { return claim->givenUp_; });
}

void ReleaseJobLocksForMessage()
{
    for (JobLock* lock : HeldLocks()) lock->ReleaseServerLock();
    const QList<WaitedLock*> waited = HeldWaitedLocks();
    for (WaitedLock* lock : waited) lock->Release();
    for (CreationClaim* claim : Claims()) claim->GiveUp();
}

void TakeJobLocksAgainAfterMessage()
{
    // A message told while the locks are taken again (a failed query) gives
    // up those taken so far: they are taken again in the next round.
    static bool taking = false;
    if (taking) return;
    taking = true;
    for (int round = 0; round < 3; ++round) {
        bool given = false;
        const QList<JobLock*> held = HeldLocks();
        for (JobLock* lock : held) lock->TakeServerLockAgain();
        for (JobLock* lock : HeldLocks()) given = given || (lock->held_ && !lock->lost_ && !lock->serverHeld_);
        if (!given) break;
    }
    taking = false;
}

QString RunningJob() { return HeldLocks().isEmpty() ? QString() : HeldLocks().front()->job_; }

bool JobConnectionLostFirst()
{
    bool first = false;
    for (JobLock* lock : HeldLocks()) {
        // The session's named locks went with it.
        lock->serverHeld_ = false;
        if (!std::exchange(lock->lost_, true)) first = true;
        // Told with the loss itself: nothing more to tell.
        lock->refusal_.clear();
        lock->told_ = true;
    }
    return first;
}

bool RunningJobsHoldTheirLocks()
{
    bool held = true;
    for (const JobLock* lock : HeldLocks()) held = lock->StillHeld() && held;
    return held;
}

void SetBeforeDecidedWriteHook(DecidedWriteHook hook) { Hook() = std::move(hook); }

void BeforeDecidedWrite(const QString& job)
{
    if (Hook()) Hook()(job);
}

}  // namespace Data
