#pragma once
// The one way a custom rule's SQL reaches the server. The text is checked
// (reports/analysis/RuleText.h), its day placeholders filled, and it runs as
// one prepared statement on a session of its own, as the database's rule
// account (reports/analysis/RuleAccount.h), whose grants let it read the
// camp's data and run its routines and nothing else: the server of Data::DB
// (TLS included), opened for the run and closed after it, under the
// program's sql_mode and a time limit, so no variable, named lock, row lock
// or temporary table outlives the run. The statement runs on a thread of its
// own while the caller waits; the session waits for the server's login,
// answers and taking of what it sends within time-outs, and a stop ends the
// run at once, whatever the server does.

#include "data/Connection.h"

#include <QString>

#include <functional>

namespace Reports {

// The time a rule's statement may take, in milliseconds (30 s unless set).
// The client gives the session up a little after it.
qint64 RuleTimeLimitMs();
void SetRuleTimeLimitMs(qint64 ms);
void ResetRuleRunner();

struct RuleRun {
    bool Ran = false;    // the statement ran; Rows holds its answer
    bool Cancelled = false;  // stopped on the caller's word (Error: RuleStoppedText())
    QString Error;       // else why not: the server's message or RuleRefusalText()
    Data::RowSet Rows;
    quint64 RoundTrips = 0;  // sent on the rule's session, connecting included
    int ErrorNumber = 0;     // the server's number of the error in Error, 0 for none or the runner's own
};

// Runs the rule's stored text over the day range: refused with
// RuleRefusalText() unless it reads as one read-only SELECT, else run as
// RunRuleStatement runs it.
// The text check is RuleTextRefusal with Data::DB's database and the other
// databases of the server; its refusal comes back in Error.
RuleRun RunRule(const QString& storedSql, qint64 dayBegin, qint64 dayEnd, qint64 limitMs = RuleTimeLimitMs(),
                const std::function<bool()>& keepGoing = {});

// The lower layer: runs the text as it is, without reading it first, on a
// session of the rule account as described above. A statement that answers
// with no rows (anything but a SELECT by itself) is refused with
// RuleRefusalText() before it runs; the server's refusal or error, or a
// failure to connect, comes back in Error; RuleAccountMissingText() when the
// database has no rule account. A refusal to read a table, view or column
// says what the rule may read instead (RuleReadRefusalText). While the
// session connects and the statement runs on its own thread, keepGoing is
// called on the caller's thread every few hundredths of a second; once it
// returns false the run ends Cancelled at once: the rule's session gives its
// waits up whatever the server does, and a statement it had sent is stopped
// with KILL QUERY from another session of the rule account, on a thread of
// its own.
RuleRun RunRuleStatement(const QString& sql, qint64 limitMs = RuleTimeLimitMs(),
                         const std::function<bool()>& keepGoing = {});

QString RuleStoppedText();
QString RuleAccountMissingText();

// Statements sent on rule sessions since the program started (benchmarks).
quint64 RuleRoundTrips();

}  // namespace Reports
