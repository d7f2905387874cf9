#pragma once
// The one connection to the MySQL/MariaDB server, over MariaDB Connector/C.
// Every result is read whole into a RowSet; values are read by column name.
// Values reach SQL only as bound parameters of prepared statements.

#include <QByteArray>
#include <QHash>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct st_mysql;
struct st_mysql_stmt;

namespace Data {

// Error numbers the SQL helpers act on.
constexpr int kErrServerGone = 2006;
constexpr int kErrServerLost = 2013;
constexpr int kErrNotConnected = -1;
constexpr int kErrConnectionKilled = 1927;  // MariaDB: "Connection was killed"
constexpr int kErrTlsBroken = 2026;         // the TLS layer of a session failed (a server gone shows so)
constexpr int kErrNoSuchFunction = 1305;

// Date-times as SQL text: the form the server gives DATETIME values in and
// takes them back in, "yyyy-MM-dd HH:mm:ss". Every date-time the program
// writes as text (update stamps, journal dates, bound values) uses it.
QString SQLDateTimeFormat();
// The moment in that form; empty for an invalid one.
QString SQLDateTimeText(const QDateTime& moment);
// A date as "yyyy-MM-dd" (the server's DATE form); empty for an invalid one.
QString SQLDateText(const QDate& date);
// Now in that form.
QString SQLNow();

// How a connection binds a value: null; a whole number (signed or unsigned)
// or a floating-point number as such; a date-time or date as its SQL text;
// bytes as they are; anything else as its text, in UTF-8.
enum class BoundKind { Null, Signed, Unsigned, Real, DateTime, Date, Bytes, Text };
BoundKind BoundKindOf(const QVariant& value);

// A failure reported by the server or the client library.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(int number, const QString& message);
    int ErrorNumber() const { return number_; }
    QString Message() const { return message_; }
    bool IsLostConnection() const;

private:
    int number_;
    QString message_;
};

struct ColumnInfo {
    QString Name;       // name as selected (alias)
    QString OrgName;    // column name in its table
    QString OrgTable;   // table the column comes from, empty for expressions
    int Type = 0;       // MYSQL_TYPE_*
    bool IsPrimaryKey = false;
    bool IsUnsigned = false;
    bool IsBinary = false;
};

// The value of a column's text as the server sends it (NULL as a null
// data pointer), typed by the column: whole numbers and bit fields as
// qlonglong (qulonglong above its range), other numbers as double,
// DATETIME, TIMESTAMP and DATE as a local QDateTime (a text that names no
// date-time, a zero date, stays text), binary strings as bytes, the rest as
// text. Every row set is filled through it.
QVariant ValueFromText(const char* data, unsigned long length, const ColumnInfo& column);

// One column value of the current row, with lenient conversions.
class DatabaseField {
public:
    explicit DatabaseField(QVariant value = QVariant()) : value_(std::move(value)) {}
    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }
    QString StringValue() const;
    qint64 IntegerValue() const;   // the number the text begins with, 0 when none
    double DoubleValue() const;
    bool BooleanValue() const;     // a number other than 0, or the text "True"
    QDateTime DateTimeValue() const;

private:
    QVariant value_;
};

// A fully buffered result: column metadata and every row.
// The current row can be edited and saved back (Data::SaveRecord) or removed.
class RowSet {
public:
    RowSet() = default;

    const std::vector<ColumnInfo>& Columns() const { return columns_; }
    qsizetype RowCount() const { return rowCount_; }
    bool IsOpen() const { return open_; }

    // True when there is no current row (past the last row, or no rows at all).
    bool AfterLastRow() const { return current_ >= RowCount(); }
    void MoveNext() { if (!AfterLastRow()) ++current_; }
    void MoveFirst() { current_ = 0; }
    void MoveTo(qsizetype row) { current_ = row; }
    qsizetype CurrentRow() const { return current_; }

    int ColumnIndex(const QString& name) const;   // -1 when missing (no case)
    bool HasColumn(const QString& name) const { return ColumnIndex(name) >= 0; }
    // Value of the named column in the current row; throws std::out_of_range for
    // an unknown column or when there is no current row.
    DatabaseField Column(const QString& name) const;
    DatabaseField Column(int index) const;

    // Editing the current row.
    void Edit();
    void SetColumn(const QString& name, const QVariant& value);
    bool IsEditing() const { return editing_; }
    // The table the edited row belongs to and its key, from the column metadata.
    // Throws DatabaseError when the row set does not come from one keyed table.
    QString SourceTable() const;
    QStringList KeyColumns() const;
    QVariantList OriginalKeyValues() const;
    // Columns that SetColumn changed, with their new values, in column order.
    std::vector<std::pair<QString, QVariant>> ChangedColumns() const;
    void AcceptEdit();   // the save went through: the new values become the row's
    void CancelEdit();

    void Close();

    // Puts the rows in ascending order of the named integer columns, the first
    // deciding, as ORDER BY does (NULL before any number); rows that tie keep
    // their order. The first row becomes the current one. Throws
    // std::out_of_range for an unknown column.
    void SortByIntegers(const QStringList& columns);

    // Filled by the connection: rows of a value for each column (a row
    // shorter than the columns is filled with nulls), or every row's values
    // one after the other (as many rows as the cells fill).
    void SetData(std::vector<ColumnInfo> columns, std::vector<std::vector<QVariant>> rows);
    void SetCells(std::vector<ColumnInfo> columns, std::vector<QVariant> cells);
    // Takes the current row out of the buffered rows (after it was deleted).
    void DropCurrentRow();

private:
    // The value of a column of a row (both in range).
    const QVariant& Cell(qsizetype row, size_t column) const { return cells_[size_t(row) * columns_.size() + column]; }

    std::vector<ColumnInfo> columns_;
    std::vector<QVariant> cells_;  // row after row, a value for each column
    qsizetype rowCount_ = 0;
    qsizetype current_ = 0;
    bool open_ = false;
    bool editing_ = false;
    std::vector<QVariant> editValues_;
    std::vector<bool> editChanged_;
};

struct ConnectionSettings {
    QString Host;
    qint64 Port = 0;
    QString User;
    QString Password;
    QString DatabaseName;
    bool SSL = true;
    QString SSLCAFile;  // when set, the server's certificate is verified against it
    // Seconds the client waits for an answer before it gives the session up
    // (error 2013); 0 waits as long as the library's default.
    int ReadTimeoutSeconds = 0;
    // Seconds the client waits for the server to take the login; 0 waits as
    // long as the library's default.
    int ConnectTimeoutSeconds = 0;
    // Seconds the client waits for the server to take what it sends; 0 waits
    // as long as the library's default.
    int WriteTimeoutSeconds = 0;
};

// Lets another thread end a connection's waiting on the server at once,
// whatever the server does (a server that took the connection and never
// answers included): the login, a statement's answer, its sending. Given to
// a connection before it connects (Connection::SetWaitBreaker); once Break is
// called, the wait under way and every later one of that connection ends at
// once as a lost connection (kErrServerLost), and the connection gives its
// session up as after any loss. Break may be called from any thread, and
// more than once.
class WaitBreaker {
public:
    WaitBreaker();
    ~WaitBreaker();
    WaitBreaker(const WaitBreaker&) = delete;
    WaitBreaker& operator=(const WaitBreaker&) = delete;

    void Break();
    bool Broken() const;
    // What the connection's waits watch besides the server's socket.
    int Descriptor() const { return descriptor_; }

private:
    int descriptor_ = -1;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionSettings Settings;

    // Opens a new session with Settings, closing any earlier one. The session
    // runs with autocommit on and a strict sql_mode of the program's own, so a
    // value a column cannot hold is refused, never cut or turned into "?".
    // The settings it tried are kept with the connection for Reconnect, also
    // when the connect fails (the server may take them again later).
    // Throws DatabaseError.
    void Connect();
    // Opens a session again with the settings the last Connect tried
    // (Settings become those again, whatever they were changed to since): the
    // same server, port, user and database; a Reconnect that fails keeps them
    // for the next. Throws DatabaseError, with kErrNotConnected when the
    // connection was never connected.
    void Reconnect();
    // Makes database `name` the session's own (as USE does) without opening
    // another session: what the session holds, its named locks among them,
    // stays. Settings, and the settings a Reconnect opens, name it from now
    // on. Throws DatabaseError.
    void UseDatabase(const QString& name);
    // Closes the session; a later Reconnect opens the same one again.
    void Close();
    bool IsOpen() const;

    // The connection's waits on the server end at once when the breaker is
    // broken (see WaitBreaker). Set before Connect; the connection is then
    // used on the thread that connects it, and no other connection with a
    // breaker is connected on that thread while it is open. Every time-out
    // left at 0 in Settings waits an hour.
    void SetWaitBreaker(std::shared_ptr<WaitBreaker> breaker) { breaker_ = std::move(breaker); }

    // Whether the SQL helpers may open this connection again by themselves
    // when its session is lost (true unless set off). A connection that must
    // not come back on its own (one that is creating a database) is set off:
    // the statement that meets the loss fails, and so does every later one
    // until the connection is connected again.
    void SetReconnectWhenLost(bool reconnect) { reconnectWhenLost_ = reconnect; }
    bool ReconnectWhenLost() const { return reconnectWhenLost_; }
    // The session was lost, or given up, for good and that has been told: the
    // SQL helpers refuse further statements without another message and
    // never open the connection again by themselves (whether or not it may
    // reconnect otherwise). Cleared by Connect.
    void MarkLost() { lost_ = true; }
    bool Lost() const { return lost_; }

    // One statement each. With parameters it runs as a prepared statement with the
    // values bound to the ?s; without, as plain text. Throw DatabaseError.
    RowSet Select(const QString& sql, const QVariantList& params);
    void Execute(const QString& sql, const QVariantList& params);
    // One statement, always prepared, values or none: the server takes a
    // single statement only, so a text of several is refused whole.
    RowSet PreparedSelect(const QString& sql, const QVariantList& params = {});
    // The number of columns the statement answers with, read from the server's
    // preparation of it (kept for a PreparedSelect of the same text) without
    // running it: 0 for a statement that gives no rows. Throws DatabaseError.
    int PreparedColumnCount(const QString& sql);
    // Several statements in one text (schema creation only). Throws DatabaseError.
    void ExecuteScript(const QString& sql);

    // Key given by the server to the row inserted by the last statement, 0 for none.
    qint64 LastInsertID() const;
    qint64 AffectedRows() const { return affectedRows_; }
    void Commit();
    void Rollback();
    // Escapes a text for use inside a single-quoted literal on this connection.
    QString Escape(const QString& text) const;
    QString ServerVersion() const;
    // Whether the session runs over TLS.
    bool UsesTls() const;
    // The server's id of this session (CONNECTION_ID()).
    qint64 ThreadID() const;

    // Transactions: Begin at depth 0 starts one, inner Begins join it.
    void BeginTransaction();
    void CommitTransaction();
    void RollbackTransaction();
    // Leaves one level without dooming the transaction: the scope found nothing
    // to write. At the outermost level the (unwritten) transaction is ended.
    void LeaveTransaction();
    int TransactionDepth() const { return transactionDepth_; }
    bool TransactionFailed() const { return transactionDepth_ > 0 && transactionFailed_; }
    void MarkTransactionFailed();

    // A select sent ahead: the server works on it while the program does
    // something else, and ReceiveSelect reads its rows. One is out at a time;
    // any other use of the connection first reads its answer and keeps it for
    // ReceiveSelect. SendSelect returns the select's ticket, 0 when it was not
    // sent because another is out or the session runs over TLS, whose layer
    // in the client library reads the answer at once (the caller then runs
    // it as usual). Throws DatabaseError.
    quint64 SendSelect(const QString& sql, const QVariantList& params);
    // The rows of the select with this ticket; nothing when it is not out
    // (the session was closed meanwhile). Throws the select's DatabaseError.
    std::optional<RowSet> ReceiveSelect(quint64 ticket);
    // Reads and drops the answer of a select no longer wanted.
    void DropSelect(quint64 ticket);

    // Counts statements sent to the server (benchmarks read it).
    quint64 RoundTrips() const { return roundTrips_; }

private:
    [[noreturn]] void ThrowError() const;
    RowSet SelectText(const QByteArray& sql);
    RowSet SelectPrepared(const QByteArray& sql, const QVariantList& params, bool wantRows);
    // The parts of a prepared statement's run: the cached statement with the
    // values bound (their storage in bound), and the reading of its answer.
    struct BoundParameters;
    st_mysql_stmt* BoundStatement(const QByteArray& sql, const QVariantList& params, BoundParameters& bound);
    RowSet StatementResult(const QByteArray& sql, st_mysql_stmt* handle, bool wantRows);
    [[noreturn]] void ThrowStatementError(const QByteArray& sql, st_mysql_stmt* handle);
    // Reads the answer of the select out, if any, and keeps it.
    void SettleSent();
    struct SentSelect;
    std::unique_ptr<SentSelect> sent_;
    quint64 lastTicket_ = 0;
    void RequireOpen() const;
    // Prepared statements are kept by their text and reused, so a repeated
    // statement costs one round trip; they belong to the session they were made on.
    st_mysql_stmt* PreparedStatement(const QByteArray& sql);
    void ForgetStatement(const QByteArray& sql);
    void DrainResults();
    void DrainStatementResults(st_mysql_stmt* stmt);
    void CloseStatements();
    struct CachedStatement {
        st_mysql_stmt* stmt = nullptr;
        quint64 lastUse = 0;
    };
    QHash<QByteArray, CachedStatement> statements_;
    quint64 useCounter_ = 0;

    st_mysql* mysql_ = nullptr;
    bool open_ = false;
    // The settings the open (or last) session was opened with, or the last
    // Connect tried; none before the first Connect.
    std::optional<ConnectionSettings> session_;
    std::shared_ptr<WaitBreaker> breaker_;
    bool reconnectWhenLost_ = true;
    bool lost_ = false;
    qint64 affectedRows_ = 0;
    qint64 lastInsertId_ = 0;
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
    quint64 roundTrips_ = 0;
};

}  // namespace Data
