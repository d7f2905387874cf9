#pragma once
// A job that reads, decides and then writes (a scheduler, a batch action, a
// rebuild) holds one JobLock for its run: a second run in this program is
// refused while the first one runs, and a named server lock for the job and
// the database refuses a second workstation's run as well. The lock is taken
// without waiting and is released when the object ends; no message is shown
// here, the caller tells the refusal after its work has ended.
//
// While a message or question waits, the named lock is given up (no other
// workstation waits on a message left open here) and taken again once it has
// been answered. When another workstation's run took it meanwhile, or the
// connection was lost, the lock is no longer Held(): the job writes nothing
// more and says so (StillHeld), and a transaction begun while a running job
// has lost its lock is refused. A job never reconnects: its named lock died
// with the lost session, so the SQL helpers tell the loss and fail every
// later statement of the job instead.

#include <QString>

#include <functional>

namespace Data {

class Connection;

class JobLock {
public:
    // job is the name the user knows the work by ("Phase 1 Scheduling").
    explicit JobLock(const QString& job);
    ~JobLock();
    JobLock(const JobLock&) = delete;
    JobLock& operator=(const JobLock&) = delete;

    // Taken, and not lost since (to another workstation's run while a
    // question waited here, or with the connection).
    bool Held() const { return held_ && !lost_; }
    // Why the lock is not held: "<job> is being run by another user." or
    // "<job> is already running."; empty when held, and after a failure that
    // the SQL helpers have told (the connection lost among them).
    const QString& Refusal() const { return refusal_; }
    // What a job asks before it writes what it decided over a question: true
    // while the lock is held; otherwise its refusal is told (once, when work
    // has ended) and false comes back.
    bool StillHeld() const;

private:
    friend void ReleaseJobLocksForMessage();
    friend void TakeJobLocksAgainAfterMessage();
    friend bool JobConnectionLostFirst();
    friend QString RunningJob();
    void ReleaseServerLock();
    bool TakeServerLockAgain();

    QString job_;
    QString serverName_;
    bool held_ = false;
    bool serverHeld_ = false;
    bool lost_ = false;
    mutable bool told_ = false;
    QString refusal_;
};

// Tells the user why the job did not start (its Refusal()), once no work runs;
// nothing when there is no refusal to tell (a failure told already).
void TellJobRefusal(const JobLock& lock);

// A named server lock that work waits for (up to waitSeconds), such as the
// barcode lock: held for the object's life and, like a job's server lock,
// given back before any message or question waits, so that another
// workstation never waits on a message left open here. Work that tells
// something while holding it is ending (a failure, a refusal). nameSql is a
// fixed SQL expression of the program that gives the lock's name.
class WaitedLock {
public:
    WaitedLock(const QString& nameSql, int waitSeconds);
    ~WaitedLock();
    WaitedLock(const WaitedLock&) = delete;
    WaitedLock& operator=(const WaitedLock&) = delete;

    bool Held() const { return held_; }
    // Not had in time: another holder kept it (false also after a failed query).
    bool Busy() const { return busy_; }
    void Release();

private:
    QString nameSql_;
    bool held_ = false;
    bool busy_ = false;
};

// Gives up the named server locks of the jobs running now before a message
// or question waits (the jobs stay refused within this program): another
// workstation is never kept waiting on a message left open here.
void ReleaseJobLocksForMessage();
// Takes the jobs' named locks again once the message has been answered; a
// lock another workstation holds by then is lost to its job (see Held()).
void TakeJobLocksAgainAfterMessage();

// The job running in this program (the first of them), empty when none.
QString RunningJob();
// The connection of the running jobs was lost: they lose their locks, and
// true comes back the first time (for the SQL helpers, which tell it once).
bool JobConnectionLostFirst();
// Whether a job running now may still write: false when one of them has lost
// its lock (its refusal told, once, when work has ended). Transactions ask it.
bool RunningJobsHoldTheirLocks();

// The camper import's job. Deleting all campers takes it as well, so that
// the two never meet in each other's row locks: the second is told plainly.
inline const QString kCamperImportJob = QStringLiteral("Camper Import");

// The named server lock's name for a job on the current database (at most 64
// characters, as the server allows).
QString JobLockName(const QString& job);
// The same for a job on database `database`, open or not.
QString JobLockNameFor(const QString& database, const QString& job);

// The job of making a new database (the new-database window's "Create New"
// and the command line's --create-database).
inline const QString kDatabaseCreationJob = QStringLiteral("Database Creation");

// A creation's claim of the name it makes a database under: the named server
// lock of kDatabaseCreationJob on that database, held by the creation's own
// session from before it counts what the name holds until it has ended
// (made, refused, or removed again), so that two creations never fill one
// database. It leaves nothing in the database, and nothing stale: the server
// frees it when the session ends, however the program ended. Taking it waits
// at most waitSeconds (0: not at all).
//
// No message waits while it is held: a message given while it is (a schema
// statement's failure) gives it up for good, and the creation, which is
// failing then, sends nothing more to the database it was making
// (CreationClaimGivenUp); what it made is removed under the claim taken anew.
// Release gives it back while its connection is still open: it is released
// before that connection closes, and never outlives it.
class CreationClaim {
public:
    CreationClaim() = default;
    ~CreationClaim() { Release(); }
    CreationClaim(const CreationClaim&) = delete;
    CreationClaim& operator=(const CreationClaim&) = delete;

    // False when another session holds the claim (for waitSeconds). Throws
    // DatabaseError, the server's NULL answer as one too.
    bool Take(Connection& connection, const QString& database, int waitSeconds = 0);
    // RELEASE_LOCK while the session is there; nothing when not held.
    void Release();
    bool Held() const { return connection_ != nullptr && !givenUp_; }

private:
    friend void ReleaseJobLocksForMessage();
    friend bool CreationClaimGivenUp();
    void GiveUp();

    Connection* connection_ = nullptr;
    QString name_;
    bool givenUp_ = false;
};

// Whether a creation's claim taken in this program has been given up for a
// message and not yet released: the creation sends nothing more.
bool CreationClaimGivenUp();

// Test seam: called by every job that decides on what it read, right before it
// opens its write transaction, with the job's name, so that a test can make a
// second user's change in between. An empty function removes it.
using DecidedWriteHook = std::function<void(const QString& job)>;
void SetBeforeDecidedWriteHook(DecidedWriteHook hook);
void BeforeDecidedWrite(const QString& job);

}  // namespace Data
