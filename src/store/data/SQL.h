#pragma once
// Every SQL statement of the program runs through these routines on the one
// shared connection Data::DB. They own the policy for database failures:
// reconnect (to the same server, user and database the lost session had) and
// one retry on a lost connection, recreating the stored functions when one is
// missing, and telling the user.

#include "data/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace Data {

// A key or number as a bound SQL value.
inline QVariant Id(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

// The time spent inside the SQL helpers since the program started (statements
// sent, answers read, failures shown), in nanoseconds: what a benchmark
// subtracts from a run to see the time of the work around the statements.
quint64 SQLWaitNanoseconds();

// Runs a query. True when a row set was produced (it may hold no row).
// False after a failure that has been shown to the user; rows is then untouched.
// Inside a transaction a failure rolls the transaction back before the user is
// told, so no lock is held while the message waits.
bool SQLSelect(RowSet& rows, const QString& sql, const QVariantList& params = {});
// A select sent ahead of its reading, so that the server works on it while
// the program does something else (draws): sent when made, answered by
// Receive as SQLSelect answers. One that could not be sent ahead (another is
// out) or whose sending or answer failed runs in Receive as SQLSelect runs
// it, which reports what fails. An answer never received is read and dropped.
class SelectAhead {
public:
    SelectAhead(const QString& sql, const QVariantList& params);
    ~SelectAhead();
    SelectAhead(const SelectAhead&) = delete;
    SelectAhead& operator=(const SelectAhead&) = delete;
    bool Receive(RowSet& rows);

private:
    QString sql_;
    QVariantList params_;
    quint64 ticket_ = 0;
};
// Runs one statement that returns no rows. False after a reported failure.
bool SQLExecute(const QString& sql, const QVariantList& params = {});
// Runs a text of several statements (schema creation and repair only).
bool SQLExecuteScript(const QString& sql);
// Writes back the row that the caller put in edit mode and changed.
bool SaveRecord(RowSet& rows);
// Deletes the current row of the row set from its table.
bool DeleteRecord(RowSet& rows);
// Runs the query once for each chunk of ids, with "%IN%" in sql standing for
// that chunk's list of bound values ("?,?,?"), so that a statement never binds
// too many values; every row of every chunk is handed to take. No query runs
// for an empty list. False after a reported failure.
bool SQLSelectInChunks(const QString& sql, const QList<qint64>& ids, const std::function<void(RowSet&)>& take);
// Value of the named column in the first row, or the Boolean false on failure.
QVariant SQLSelectValue(const QString& column, const QString& sql);

QString EscapeQuotes(const QString& text);
// An identifier (table, column) in backticks, inner backticks doubled. Only for
// names the program chose from its own lists; values go in as bound parameters.
QString BackQuoted(const QString& name);
QString QuoteSQL(const QString& text);

// Several writes that belong together. The first scope starts a transaction;
// scopes made inside it join it. Commit() makes the work permanent when called
// on the outermost scope; a scope left without Commit() rolls everything back.
// Inside a transaction a lost connection is not retried: the work is rolled
// back and the user is told. After any failure inside it, further writes of
// the transaction are refused and Commit() returns false. Changes reported to
// the change feed (data/ChangeFeed.h) while it is open are delivered after the
// outermost commit and dropped with a rollback.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Commit();
    bool Failed() const;
    // Ends this scope as "nothing to do": it wrote nothing, so an inner scope
    // leaves the outer transaction able to commit (a plain early return would
    // doom it) and the outermost one simply ends. A real failure still dooms
    // the transaction; this is only for the scope that found no work.
    void NothingToDo();

private:
    // Rolled back: once no scope is left the changes it reported are dropped.
    void EndedWithoutCommit();

    bool started_ = false;
    bool done_ = false;
};

// What the select routine calls when a stored function is missing: the
// schema's recreation of the stored functions unless replaced (nullptr puts
// the schema's back). The schema installs its own with SetSchemaRecreateFunctions
// when it defines its fields at start-up; until then nothing is recreated.
using RecreateFunctionsHook = void (*)(bool silent);
void SetRecreateFunctionsHook(RecreateFunctionsHook hook);
void SetSchemaRecreateFunctions(RecreateFunctionsHook hook);

// What a reconnect of the SQL routines runs once the session is open again,
// before the statement is tried once more: the connect sequence's rest
// (schema/Connect.h) where the database was never opened by it, because its
// connect failed. False when that rest refused the database (and has told
// the user so); the statement then fails without another message. Installed
// by the connect sequence; until then nothing runs.
using ReopenedHook = bool (*)();
void SetReopenedHook(ReopenedHook hook);

}  // namespace Data
