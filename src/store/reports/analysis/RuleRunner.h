#pragma once
// The one way a custom rule's SQL reaches the server. The text is checked
// (reports/analysis/RuleText.h), its day placeholders filled, and it runs as
// one prepared statement inside START TRANSACTION READ ONLY on a session of
// its own: a second connection with the settings of Data::DB (TLS included),
// opened for the run and closed after it, under the program's sql_mode and a
// time limit. The transaction is rolled back whatever happened, so no
// variable, named lock, row lock or temporary table outlives the run, and the
// shared connection is never touched.

#include "data/Connection.h"

#include <QString>

namespace Reports {

// The time a rule's statement may take, in milliseconds (30 s unless set).
// The client gives the session up a little after it.
qint64 RuleTimeLimitMs();
void SetRuleTimeLimitMs(qint64 ms);
void ResetRuleRunner();

struct RuleRun {
    bool Ran = false;    // the statement ran; Rows holds its answer
    QString Error;       // else why not: the server's message or RuleRefusalText()
    Data::RowSet Rows;
    quint64 RoundTrips = 0;  // sent on the rule's session, connecting included
};

// Runs the rule's stored text over the day range: refused with
// RuleRefusalText() unless it reads as one read-only SELECT, else run as
// RunRuleStatement runs it.
RuleRun RunRule(const QString& storedSql, qint64 dayBegin, qint64 dayEnd, qint64 limitMs = RuleTimeLimitMs());

// The lower layer: runs the text as it is, without reading it first, on a
// session of its own as described above. The server's refusal or error, or a
// failure to connect, comes back in Error.
RuleRun RunRuleStatement(const QString& sql, qint64 limitMs = RuleTimeLimitMs());

// Statements sent on rule sessions since the program started (benchmarks).
quint64 RuleRoundTrips();

}  // namespace Reports
