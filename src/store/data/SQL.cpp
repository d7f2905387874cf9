#include "data/SQL.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/ScopedFlag.h"
#include "data/SeqRule.h"
#include "data/WaitCursor.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <optional>
#include <utility>

namespace Data {

namespace {

// The schema's recreation of the stored functions, and the one in use.
RecreateFunctionsHook gSchemaRecreateFunctions = nullptr;
RecreateFunctionsHook gRecreateFunctions = nullptr;
// The connect sequence's rest after a reconnect.
ReopenedHook gReopened = nullptr;

// Sets Data::Busy for a statement and puts back what it found on every way
// out, exceptions included: a statement run while a resize holds the grid back
// leaves it held.
struct BusyScope : ScopedFlag {
    BusyScope() : ScopedFlag(Busy)
    {
        if (depth_++ == 0) timer_.start();
    }
    ~BusyScope()
    {
        if (--depth_ == 0) gWaitNanoseconds += quint64(timer_.nsecsElapsed());
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

    static inline quint64 gWaitNanoseconds = 0;

private:
    static inline int depth_ = 0;
    QElapsedTimer timer_;
};

void TraceStatement(const QString& sql)
{
    if (DebugSQL) Debug::Print(QStringLiteral("Sql: ") + sql);
}

// The server refuses a text with a character outside its column's set (the
// item tables are latin1) with this error and "Incorrect string value".
constexpr int kErrIncorrectValue = 1366;

// The column named in the server's refusal: "for column `db`.`table`.`Name`"
// (MariaDB) or "for column 'Name'" (MySQL).
QString RefusedColumn(const QString& message)
{
    static const QRegularExpression column(QStringLiteral("for column (?:`[^`]*`\\.)*[`']([^`']+)[`']"));
    const QRegularExpressionMatch match = column.match(message);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(unknown)");
}

// Such a text is the user's input, not a fault: a plain message naming the
// field. True when the error was that refusal and has been shown.
bool ShowRefusedText(const DatabaseError& error)
{
    if (error.ErrorNumber() != kErrIncorrectValue || !error.Message().startsWith(QLatin1String("Incorrect string value")))
        return false;
    MessageBox(kIconCaution,
               QStringLiteral("The field %1 holds a character the database cannot store.")
                   .arg(RefusedColumn(error.Message())),
               QStringLiteral("Replace that character (letters such as \u0141 or \u0151 have no place in this "
                              "field) and save again. Nothing of this change was saved."),
               QString(), QString(), QString(), 1);
    return true;
}

void ShowDatabaseError(const DatabaseError& error, const QString& sql)
{
    if (ShowRefusedText(error)) return;
    MessageBox(kIconStop, QStringLiteral("Database error ") + error.Message(), sql, QString(), QString(), QString(), 1);
}

bool InTransaction() { return DB && DB->TransactionDepth() > 0; }

// A failure inside a transaction: the whole transaction is undone on the server
// and every later write of it is refused.
void FailTransaction()
{
    if (!DB) return;
    DB->MarkTransactionFailed();
    DB->Rollback();
}

// A lost connection inside a transaction is not retried: whatever was written
// before it is gone with the server's session, so the user must be told.
void ReportLostTransaction(const DatabaseError& error, const QString& sql)
{
    const bool alreadyReported = DB && DB->TransactionFailed();
    FailTransaction();
    if (alreadyReported) return;
    Globals::SetPointerCursor();
    MessageBox(kIconStop, QStringLiteral("Database error ") + error.Message(),
               QStringLiteral("The connection to the database was lost in the middle of a change. "
                              "Nothing of that change was saved; please do it again.\n\n") +
                   sql,
               QString(), QString(), QString(), 1);
}

Connection& DBRef()
{
    if (!DB) DB = std::make_unique<Connection>();
    return *DB;
}

// A lost session is opened again on the same server, port, user and database
// (kept with the connection when it connected), never from the connection
// entry chosen in the options: that entry may name another database by now,
// and the connection may be one that no entry describes. The parameters read
// when the database was connected still hold; where its connect had failed
// (nothing was read), the connect sequence's rest runs now. Whether the
// session is open again for the statement: else what failed (told by the
// caller), or nothing when the sequence's rest refused and has told so.
struct Reopening {
    bool Open = false;
    std::optional<DatabaseError> Failed;
};

Reopening Reconnect()
{
    if (DebugInfo) Debug::Print(QStringLiteral("Sql server reconnecting"));
    try {
        DBRef().Reconnect();
    } catch (const DatabaseError& error) {
        return Reopening{false, error};
    }
    return Reopening{!gReopened || gReopened(), std::nullopt};
}

// The session of a connection that must not come back by itself is gone:
// the loss is told once (any open transaction failed first), and every later
// statement on it is refused without another message.
void ReportLostForGood(const DatabaseError& error, const QString& sql)
{
    if (InTransaction() && !DBRef().TransactionFailed()) FailTransaction();
    if (DBRef().Lost()) return;
    DBRef().MarkLost();
    Globals::SetPointerCursor();
    ShowDatabaseError(error, sql);
}

// The connection was lost while a job held its lock: its named lock died with
// the session, so the job is not let go on over a new one. The loss is told
// once (any open transaction failed first); every later statement of the job
// fails without another message, and once the job has ended an ordinary
// statement connects again.
void ReportLostDuringJob(const DatabaseError& error, const QString& sql)
{
    if (InTransaction() && !DBRef().TransactionFailed()) FailTransaction();
    const QString job = RunningJob();
    if (!JobConnectionLostFirst()) return;
    Globals::SetPointerCursor();
    MessageBox(kIconStop, QStringLiteral("Database error ") + error.Message(),
               QStringLiteral("The connection to the database was lost while %1 was running, so it was stopped "
                              "there: what it had not saved by then is not saved. Please check and run it "
                              "again.\n\n")
                       .arg(job) +
                   sql,
               QString(), QString(), QString(), 1);
}

// A write (or a transaction) asked for while a progress report is being
// delivered came in from the event loop (a posted event, a timer) in the
// middle of other work, perhaps inside that work's open transaction: it is
// refused and writes nothing, and the user is told once the work has ended.
bool RefusedDuringWork(const QString& sql)
{
    if (!DeliveringProgress()) return false;
    if (DebugInfo) Debug::Print(QStringLiteral("Refused while other work runs: ") + sql);
    TellWhenWorkEnds([] {
        MessageBox(kIconStop, QStringLiteral("A change was not saved because other work was running."),
                   QStringLiteral("Please make that change again now that the work has ended."), QString(), QString(),
                   QString(), 1);
    });
    return true;
}

// The statement's connection was lost. Outside a transaction the connection
// is made again and the statement (run) tried once more; a second failure is
// reported, rolled back first so that the message never waits with a lock
// held. Inside a transaction nothing is retried: the transaction is reported
// lost. A connection that may not reconnect, or one given up for good (its
// database refused), fails the statement instead. What run gives, or false.
template <typename Run>
bool RetryAfterLostConnection(const DatabaseError& error, const QString& sql, const Run& run)
{
    if (!DBRef().ReconnectWhenLost() || DBRef().Lost()) {
        ReportLostForGood(error, sql);
        return false;
    }
    if (!RunningJob().isEmpty()) {
        ReportLostDuringJob(error, sql);
        return false;
    }
    if (InTransaction()) {
        ReportLostTransaction(error, sql);
        return false;
    }
    if (const Reopening reopened = Reconnect(); !reopened.Open) {
        if (reopened.Failed) {
            Globals::SetPointerCursor();
            ShowDatabaseError(*reopened.Failed, sql);
        }
        return false;
    }
    try {
        return run();
    } catch (const DatabaseError& again) {
        DBRef().Rollback();
        Globals::SetPointerCursor();
        ShowDatabaseError(again, sql);
        return false;
    }
}

}  // namespace

quint64 SQLWaitNanoseconds() { return BusyScope::gWaitNanoseconds; }

void SetRecreateFunctionsHook(RecreateFunctionsHook hook)
{
    gRecreateFunctions = hook ? hook : gSchemaRecreateFunctions;
}

void SetReopenedHook(ReopenedHook hook) { gReopened = hook; }

void SetSchemaRecreateFunctions(RecreateFunctionsHook hook)
{
    // A replacement in place stays until it is put back.
    if (gRecreateFunctions == gSchemaRecreateFunctions) gRecreateFunctions = hook;
    gSchemaRecreateFunctions = hook;
}

bool SQLSelect(RowSet& rows, const QString& sql, const QVariantList& params)
{
    BusyScope busy;
    TraceStatement(sql);

    auto deliver = [&](RowSet&& result) {
        if (result.Columns().empty()) {
            // The statement produced no row set at all.
            MessageBox(kIconStop, QStringLiteral("Database error: Nil Rowset"), sql, QString(), QString(), QString(), 1);
            return false;
        }
        rows = std::move(result);
        return true;
    };

    const auto run = [&] { return deliver(DBRef().Select(sql, params)); };
    try {
        return run();
    } catch (const DatabaseError& error) {
        if (error.IsLostConnection()) return RetryAfterLostConnection(error, sql, run);
        // Recreating the functions is DDL, which would commit an open
        // transaction half-way; inside one the error is reported instead.
        if (error.ErrorNumber() == kErrNoSuchFunction && !InTransaction()) {
            if (gRecreateFunctions) gRecreateFunctions(true);
            try {
                return run();
            } catch (const DatabaseError& again) {
                ShowDatabaseError(again, sql);
                return false;
            }
        }
        // A failed read inside a transaction ends it: the work cannot go on
        // soundly, and the message must not wait with the locks held.
        if (InTransaction()) FailTransaction();
        Globals::SetPointerCursor();
        ShowDatabaseError(error, sql);
        return false;
    }
}

SelectAhead::SelectAhead(const QString& sql, const QVariantList& params) : sql_(sql), params_(params)
{
    if (!DB || !DB->IsOpen()) return;
    TraceStatement(sql);
    try {
        ticket_ = DB->SendSelect(sql, params);
    } catch (const DatabaseError&) {
        ticket_ = 0;  // Receive runs it again and reports
    }
}

SelectAhead::~SelectAhead()
{
    if (ticket_ != 0 && DB) DB->DropSelect(ticket_);
}

bool SelectAhead::Receive(RowSet& rows)
{
    if (const quint64 ticket = std::exchange(ticket_, 0); ticket != 0 && DB) {
        BusyScope busy;
        try {
            if (std::optional<RowSet> answer = DB->ReceiveSelect(ticket); answer && !answer->Columns().empty()) {
                rows = std::move(*answer);
                return true;
            }
        } catch (const DatabaseError&) {
            // Run again below, where a lost connection is mended and a
            // failure reported.
        }
    }
    return SQLSelect(rows, sql_, params_);
}

bool SQLExecute(const QString& sql, const QVariantList& params)
{
    BusyScope busy;
    if (DB && DB->TransactionFailed()) return false;  // the failure has been shown already
    if (RefusedDuringWork(sql)) return false;
    if (!RunningJobsHoldTheirLocks()) return false;  // a job that lost its lock writes nothing more (told)
    TraceStatement(sql);
    // Autocommit is on: a statement outside a transaction is permanent once it
    // ran, and one inside a transaction waits for the transaction's commit.
    const auto run = [&] {
        DBRef().Execute(sql, params);
        return true;
    };
    try {
        return run();
    } catch (const DatabaseError& error) {
        if (error.IsLostConnection()) return RetryAfterLostConnection(error, sql, run);
        // Rolled back first: the message never waits with the locks held.
        if (InTransaction()) FailTransaction();
        else DBRef().Rollback();
        Globals::SetPointerCursor();
        ShowDatabaseError(error, sql);
        return false;
    }
}

bool SQLExecuteScript(const QString& sql)
{
    BusyScope busy;
    if (RefusedDuringWork(sql)) return false;
    TraceStatement(sql);
    try {
        DBRef().ExecuteScript(sql);
        return true;
    } catch (const DatabaseError& error) {
        if (error.IsLostConnection() && (!DBRef().ReconnectWhenLost() || DBRef().Lost())) {
            ReportLostForGood(error, sql);
            return false;
        }
        Globals::SetPointerCursor();
        ShowDatabaseError(error, sql);
        return false;
    }
}

namespace {

QString KeyCondition(const RowSet& rows, QVariantList& params)
{
    QStringList conditions;
    for (const QString& key : rows.KeyColumns()) conditions << BackQuoted(key) + QStringLiteral("=?");
    params << rows.OriginalKeyValues();
    return conditions.join(QStringLiteral(" AND "));
}

}  // namespace

bool SaveRecord(RowSet& rows)
{
    if (DB && (DB->TransactionFailed() || DB->Lost())) return false;  // the failure has been told already
    if (RefusedDuringWork(QStringLiteral("UPDATE ") + rows.SourceTable())) return false;
    try {
        const auto changed = rows.ChangedColumns();
        if (!changed.empty()) {
            const QString table = rows.SourceTable();
            // A changed row of a record table moves its Seq on, so that an
            // editor that read the row before refuses to save over this change.
            const bool movesSeq = TableCarriesSeq(table);
            const QString seq = QStringLiteral("Seq");
            QStringList assignments;
            QVariantList params;
            for (const auto& [column, value] : changed) {
                if (movesSeq && column.compare(seq, Qt::CaseInsensitive) == 0) continue;
                assignments << BackQuoted(column) + QStringLiteral("=?");
                params << value;
            }
            if (movesSeq) assignments << QStringLiteral("`Seq`=`Seq`+1");
            const QString sql = QStringLiteral("UPDATE ") + BackQuoted(table) + QStringLiteral(" SET ") +
                                assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") +
                                KeyCondition(rows, params);
            DBRef().Execute(sql, params);
            // The row set follows: its Seq as read, one on (never more than
            // the stored one, so that no later guarded save from it passes wrongly).
            if (movesSeq && rows.HasColumn(seq))
                rows.SetColumn(seq, QVariant::fromValue<qlonglong>(rows.Column(seq).IntegerValue() + 1));
        }
        rows.AcceptEdit();
        return true;
    } catch (const DatabaseError& error) {
        if (InTransaction()) FailTransaction();
        else DBRef().Rollback();
        Globals::SetPointerCursor();
        if (!ShowRefusedText(error))
            MessageBox(kIconStop, QStringLiteral("Unable to save record"), error.Message(), QString(), QString(),
                       QString(), 1);
        return false;
    }
}

bool DeleteRecord(RowSet& rows)
{
    QVariantList params;
    QString sql;
    try {
        sql = QStringLiteral("DELETE FROM ") + BackQuoted(rows.SourceTable()) + QStringLiteral(" WHERE ") +
              KeyCondition(rows, params);
    } catch (const DatabaseError& error) {
        Globals::SetPointerCursor();
        MessageBox(kIconStop, QStringLiteral("Unable to delete record"), error.Message(), QString(), QString(),
                   QString(), 1);
        return false;
    }
    if (!SQLExecute(sql, params)) return false;
    rows.DropCurrentRow();
    return true;
}

bool SQLSelectInChunks(const QString& sql, const QList<qint64>& ids, const std::function<void(RowSet&)>& take)
{
    // As many as a statement binds: one statement for any camp's list.
    constexpr qsizetype kChunk = Batch::kMaxBoundValues;
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const QList<qint64> chunk = ids.mid(from, kChunk);
        QStringList marks;
        QVariantList params;
        for (qint64 id : chunk) {
            marks << QStringLiteral("?");
            params << QVariant::fromValue<qlonglong>(id);
        }
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), marks.join(QLatin1Char(',')));
        RowSet rows;
        if (!SQLSelect(rows, text, params)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
        rows.Close();
    }
    return true;
}

QVariant SQLSelectValue(const QString& column, const QString& sql)
{
    RowSet rows;
    if (!SQLSelect(rows, sql, {})) return QVariant(false);
    if (rows.AfterLastRow()) {
        rows.Close();
        return QVariant();  // a query that succeeded without a row gives no value
    }
    QVariant value = rows.Column(column).Value();
    rows.Close();
    return value;
}

QString BackQuoted(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('`'), QStringLiteral("``"));
    return QLatin1Char('`') + quoted + QLatin1Char('`');
}

QString EscapeQuotes(const QString& text) { return DBRef().Escape(text); }

QString QuoteSQL(const QString& text) { return QLatin1Char('\'') + EscapeQuotes(text) + QLatin1Char('\''); }

// ---------------------------------------------------------------- transactions

Transaction::Transaction()
{
    // Refused as a transaction that could not start: nothing joins the work
    // that is reporting its progress.
    if (RefusedDuringWork(QStringLiteral("START TRANSACTION"))) return;
    // A job whose lock was taken elsewhere while a question waited, or lost
    // with the connection, writes nothing more (its refusal is told).
    if (!InTransaction() && !RunningJobsHoldTheirLocks()) return;
    try {
        DBRef().BeginTransaction();
        started_ = true;
    } catch (const DatabaseError& error) {
        // Could not even start: behave as a transaction that already failed.
        // A connection given up for good has told so; a job that lost its
        // connection here is stopped and told so once, as at any statement
        // of the job.
        if (error.IsLostConnection() && DBRef().Lost()) return;
        if (error.IsLostConnection() && !RunningJob().isEmpty()) {
            ReportLostDuringJob(error, QStringLiteral("START TRANSACTION"));
            return;
        }
        Globals::SetPointerCursor();
        ShowDatabaseError(error, QStringLiteral("START TRANSACTION"));
    }
}

Transaction::~Transaction()
{
    if (started_ && !done_) {
        DBRef().RollbackTransaction();
        EndedWithoutCommit();
    }
}

void Transaction::NothingToDo()
{
    if (!started_ || done_) return;
    done_ = true;
    DBRef().LeaveTransaction();
    EndedWithoutCommit();
}

bool Transaction::Failed() const { return !started_ || DBRef().TransactionFailed(); }

bool Transaction::Commit()
{
    if (!started_ || done_) return false;
    done_ = true;
    if (DBRef().TransactionFailed()) {
        DBRef().RollbackTransaction();
        EndedWithoutCommit();
        return false;
    }
    try {
        DBRef().CommitTransaction();
    } catch (const DatabaseError& error) {
        DBRef().Rollback();
        DropWaitingChanges();
        Globals::SetPointerCursor();
        ShowDatabaseError(error, QStringLiteral("COMMIT"));
        return false;
    }
    // The outermost commit: what the transaction changed is told now.
    if (DBRef().TransactionDepth() == 0) {
        DeliverWaitingChanges();
        ShowHeldMessages();
    }
    return true;
}

void Transaction::EndedWithoutCommit()
{
    // Once the outermost scope has ended everything was rolled back.
    if (DBRef().TransactionDepth() == 0) {
        DropWaitingChanges();
        ShowHeldMessages();
    }
}

}  // namespace Data
