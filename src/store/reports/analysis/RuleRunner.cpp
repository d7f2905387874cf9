// Running a custom rule on a read-only session of its own.

#include "reports/analysis/RuleRunner.h"

#include "reports/analysis/RuleText.h"

#include "data/Data.h"

namespace Reports {

namespace {

constexpr qint64 kDefaultRuleTimeLimitMs = 30000;
// Seconds the client waits past the server's limit before it gives up.
constexpr int kRuleReadMarginSeconds = 5;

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

RuleRun RunRuleStatement(const QString& sql, qint64 limitMs)
{
    RuleRun run;
    if (!Data::DB) {
        run.Error = QStringLiteral("Not connected to the database server");
        return run;
    }
    Data::Connection session;
    session.Settings = Data::DB->Settings;
    session.Settings.ReadTimeoutSeconds = int((limitMs + 999) / 1000) + kRuleReadMarginSeconds;
    try {
        session.Connect();
        LimitRuleSession(session, limitMs);
        session.Execute(QStringLiteral("START TRANSACTION READ ONLY"), {});
        run.Rows = session.PreparedSelect(sql);
        run.Ran = true;
    } catch (const Data::DatabaseError& error) {
        run.Error = error.Message();
    }
    if (session.IsOpen()) {
        try {
            session.Execute(QStringLiteral("ROLLBACK"), {});
        } catch (const Data::DatabaseError&) {
            // The session is closed next, which ends the transaction as well.
        }
    }
    run.RoundTrips = session.RoundTrips();
    ruleRoundTrips += run.RoundTrips;
    session.Close();
    return run;
}

RuleRun RunRule(const QString& storedSql, qint64 dayBegin, qint64 dayEnd, qint64 limitMs)
{
    const QString sql = RuleTextForDays(storedSql, dayBegin, dayEnd);
    if (!IsReadOnlyRuleText(sql)) {
        RuleRun refused;
        refused.Error = RuleRefusalText();
        return refused;
    }
    return RunRuleStatement(sql, limitMs);
}

}  // namespace Reports
