// Running a custom rule as the rule account, on a session and a thread of its own.

#include "reports/analysis/RuleRunner.h"

#include "reports/analysis/RuleAccount.h"
#include "reports/analysis/RuleText.h"

#include "data/Data.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace Reports {

namespace {

constexpr qint64 kDefaultRuleTimeLimitMs = 30000;
// Seconds the client waits past the server's limit before it gives up.
constexpr int kRuleReadMarginSeconds = 5;
// Seconds a rule's session waits for the server to take its login or what it
// sends; the statement that stops a rule waits as long for everything.
constexpr int kRuleConnectTimeoutSeconds = 10;
constexpr int kRuleWriteTimeoutSeconds = 10;
constexpr int kRuleStopTimeoutSeconds = 5;

qint64 ruleTimeLimitMs = kDefaultRuleTimeLimitMs;
quint64 ruleRoundTrips = 0;

// The server's own limit for each statement of the session: seconds on
// MariaDB, milliseconds on MySQL.
void LimitRuleSession(Data::Connection& session, qint64 limitMs)
{
    if (session.ServerVersion().contains(QStringLiteral("MariaDB"), Qt::CaseInsensitive))
        session.Execute(QStringLiteral("SET SESSION max_statement_time=?"), {double(limitMs) / 1000.0});
    else
        session.Execute(QStringLiteral("SET SESSION max_execution_time=?"), {QVariant::fromValue<qlonglong>(limitMs)});
}

}  // namespace

qint64 RuleTimeLimitMs() { return ruleTimeLimitMs; }

void SetRuleTimeLimitMs(qint64 ms) { ruleTimeLimitMs = ms > 0 ? ms : kDefaultRuleTimeLimitMs; }

void ResetRuleRunner() { ruleTimeLimitMs = kDefaultRuleTimeLimitMs; }

quint64 RuleRoundTrips() { return ruleRoundTrips; }

namespace {

// How often the waiting side looks at the statement and asks whether to go on.
constexpr std::chrono::milliseconds kRuleWaitStep{50};

// What the rule's thread and the waiting side share.
struct RuleWork {
    std::mutex Lock;
    std::condition_variable Finished;
    bool Done = false;
    bool Stop = false;      // the waiting side asked to stop
    bool Sent = false;      // a statement is out on the rule's session, not yet answered
    qint64 ThreadID = 0;    // the server's id of the rule's session, once open
    // Broken by the waiting side on a stop: whatever the server does, the
    // rule's session then gives up the wait under way and every later one.
    std::shared_ptr<Data::WaitBreaker> Breaker = std::make_shared<Data::WaitBreaker>();
    RuleRun Run;
};

// Stops the statement of the session with the server id, from a session of the
// same account of its own (an account may always stop its own statements), on
// a thread of its own: the caller goes on at once, whatever the server does.
// The thread holds only its copies and ends within its time-outs.
void StopRuleStatement(const Data::ConnectionSettings& settings, qint64 threadId)
{
    Data::ConnectionSettings own = settings;
    own.ConnectTimeoutSeconds = own.ReadTimeoutSeconds = own.WriteTimeoutSeconds = kRuleStopTimeoutSeconds;
    std::thread([own, threadId] {
        Data::Connection killer;
        killer.Settings = own;
        try {
            killer.Connect();
            killer.Execute(QStringLiteral("KILL QUERY ") + QString::number(threadId), {});
        } catch (const Data::DatabaseError&) {
            // The session has ended meanwhile, or the server is gone: either way
            // the statement no longer runs or ends with its session, within its
            // time limit at the latest.
        }
        killer.Close();
    }).detach();
}

// Runs one statement of the rule's session unless the waiting side has asked
// to stop: nothing is sent after a stop, and what is out is known.
template <typename Statement>
bool SendUnlessStopped(RuleWork& work, const Statement& statement)
{
    {
        const std::lock_guard<std::mutex> lock(work.Lock);
        if (work.Stop) return false;
        work.Sent = true;
    }
    statement();
    const std::lock_guard<std::mutex> lock(work.Lock);
    work.Sent = false;
    return true;
}

// The rule's own thread: opens the session, runs the one statement, closes.
void RunOnRuleSession(RuleWork& work, const Data::ConnectionSettings& settings, const QString& sql, qint64 limitMs)
{
    RuleRun run;
    Data::Connection session;
    session.Settings = settings;
    session.Settings.ReadTimeoutSeconds = int((limitMs + 999) / 1000) + kRuleReadMarginSeconds;
    session.Settings.ConnectTimeoutSeconds = kRuleConnectTimeoutSeconds;
    session.Settings.WriteTimeoutSeconds = kRuleWriteTimeoutSeconds;
    session.SetWaitBreaker(work.Breaker);
    try {
        session.Connect();
        {
            const std::lock_guard<std::mutex> lock(work.Lock);
            work.ThreadID = session.ThreadID();
        }
        int columns = 0;
        // Only a statement that answers with rows is a SELECT by itself.
        if (SendUnlessStopped(work, [&] { LimitRuleSession(session, limitMs); }) &&
            SendUnlessStopped(work, [&] { columns = session.PreparedColumnCount(sql); })) {
            if (columns == 0)
                run.Error = RuleRefusalText();
            else
                run.Ran = SendUnlessStopped(work, [&] { run.Rows = session.PreparedSelect(sql); });
        }
    } catch (const Data::DatabaseError& error) {
        run.Error = error.Message();
        run.ErrorNumber = error.ErrorNumber();
    }
    run.RoundTrips = session.RoundTrips();
    session.Close();
    const std::lock_guard<std::mutex> lock(work.Lock);
    work.Run = std::move(run);
    work.Done = true;
    work.Finished.notify_all();
}

}  // namespace

QString RuleStoppedText() { return QStringLiteral("The rule was stopped."); }

QString RuleAccountMissingText()
{
    return QStringLiteral("The rules' own server account has not been made for this database yet; an administrator's "
                          "first run of a rule makes it.");
}

RuleRun RunRuleStatement(const QString& sql, qint64 limitMs, const std::function<bool()>& keepGoing)
{
    RuleRun run;
    if (!Data::DB) {
        run.Error = QStringLiteral("Not connected to the database server");
        return run;
    }
    std::optional<Data::ConnectionSettings> settings;
    try {
        settings = RuleSessionSettings(*Data::DB, Data::DB->Settings.DatabaseName);
    } catch (const Data::DatabaseError& error) {
        run.Error = error.Message();
        return run;
    }
    if (!settings) {
        run.Error = RuleAccountMissingText();
        return run;
    }

    RuleWork work;
    std::thread rule([&work, &settings, &sql, limitMs] { RunOnRuleSession(work, *settings, sql, limitMs); });
    {
        std::unique_lock<std::mutex> lock(work.Lock);
        while (!work.Done) {
            work.Finished.wait_for(lock, kRuleWaitStep);
            if (work.Done || work.Stop || !keepGoing) continue;
            lock.unlock();
            const bool goOn = keepGoing();
            lock.lock();
            if (goOn || work.Done) continue;
            // Stopped: the rule's session gives up at once, whatever the
            // server does, and its thread ends without sending more.
            work.Stop = true;
            work.Breaker->Break();
        }
    }
    rule.join();
    // A statement that was out when the session gave up may run on: it is
    // stopped on the server (a server that never took the login has none).
    if (work.Stop && work.Sent && work.ThreadID != 0) StopRuleStatement(*settings, work.ThreadID);
    run = std::move(work.Run);
    if (work.Stop) {
        run.Cancelled = true;
        run.Ran = false;
        run.Rows = Data::RowSet();
        run.Error = RuleStoppedText();
    } else if (const QString instead = RuleReadRefusalText(*Data::DB, Data::DB->Settings.DatabaseName, run.ErrorNumber,
                                                           run.Error);
               !instead.isEmpty()) {
        run.Error += QStringLiteral("\n\n") + instead;
    }
    ruleRoundTrips += run.RoundTrips;
    return run;
}

RuleRun RunRule(const QString& storedSql, qint64 dayBegin, qint64 dayEnd, qint64 limitMs,
                const std::function<bool()>& keepGoing)
{
    const QString sql = RuleTextForDays(storedSql, dayBegin, dayEnd);
    QString database;
    QStringList others;
    if (Data::DB) {
        database = Data::DB->Settings.DatabaseName;
        try {
            for (Data::RowSet rows = Data::DB->Select(QStringLiteral("SHOW DATABASES"), {}); !rows.AfterLastRow();
                 rows.MoveNext())
                others << rows.Column(0).StringValue();
        } catch (const Data::DatabaseError&) {
            // The server's grants keep the rule to its database all the same.
        }
        others.removeAll(database);
    }
    const QString refusal = RuleTextRefusal(sql, database, others);
    if (!refusal.isEmpty()) {
        RuleRun refused;
        refused.Error = refusal;
        return refused;
    }
    return RunRuleStatement(sql, limitMs, keepGoing);
}

}  // namespace Reports
