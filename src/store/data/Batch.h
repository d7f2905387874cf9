#pragma once
// Set-based statements: lists of bound values, rows inserted whole, many rows
// inserted with few statements, and journal rows written together. For work
// that would otherwise run one statement per row.
//
// Each writer runs through the SQL helpers (Data::SQLExecute): a failure has
// been reported to the user when it returns, and inside a Data::Transaction it
// dooms the transaction as every failed write does. Callers that write several
// statements that belong together open the transaction themselves.

#include "data/Records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Batch {

// The server's prepared-statement protocol counts a statement's bound values
// in two bytes: no statement binds more.
inline constexpr qsizetype kProtocolMaxValues = 65535;
// At most this many values of a list go into one statement: the protocol's
// limit less room for the few values a statement binds beside its lists (a
// user, a time, a key). Lists of whole numbers stay far under any server's
// packet size with it; the writers below also count the bytes of what they
// bind (StatementLimits).
inline constexpr qsizetype kMaxBoundValues = 65000;

// What the writers below put into one statement at most: bound values, and
// bytes of the statement's text and bound values together. The bytes are a
// part of the server's max_allowed_packet (read from the server once for the
// open database; forgotten at every connect and log-out), so that a statement
// carrying long texts (a journal image, a person's notes) is never refused for
// its size. A row whose bytes alone pass it goes alone into its statement.
// Document: the bytes of one bound JSON document of rows (see InsertRows and
// WriteLogEntries), which the connection sends ahead of its statement when it
// is long (Data::Connection): the server takes each bound value up to its
// max_allowed_packet, whatever the statement's other values.
struct Limits {
    qsizetype Values = kProtocolMaxValues;
    qint64 Bytes = std::numeric_limits<qint64>::max() / 2;
    qint64 Document = std::numeric_limits<qint64>::max() / 2;
};
// The limits for the open database; false after a failure to read them (told
// to the user).
bool StatementLimits(Limits& limits);
// The bytes one bound value takes in a statement's packet (its type, its
// length and its bytes as sent).
qint64 BoundBytes(const QVariant& value);
// Tests set smaller limits for as long as the object lives (they write a few
// rows where a statement would otherwise need thousands).
class ScopedLimits {
public:
    explicit ScopedLimits(Limits limits);
    ~ScopedLimits();
    ScopedLimits(const ScopedLimits&) = delete;
    ScopedLimits& operator=(const ScopedLimits&) = delete;
};

// "?,?,?" for n values (empty for 0): the marks of an IN list or a row.
QString Marks(qsizetype n);
// The ids as bound values (whole numbers), in their order.
QVariantList IdParams(const QList<qint64>& ids);
// The ids without repeats, in first-seen order.
QList<qint64> Distinct(const QList<qint64>& ids);
// The ids in their order, in pieces of at most size (size > 0), so that an IN
// list never binds too many values. No piece for an empty list.
std::vector<QList<qint64>> Chunks(const QList<qint64>& ids, qsizetype size = 500);
// The ids as one JSON array text ("[4,7,9]"), bound as a single value where a
// statement reads it through kIdArrayTable: one statement for any number of
// ids. The server takes such a table for a few dozen rows when it plans.
QString IdArray(const QList<qint64>& ids);
// The table of the ids of one bound IdArray, a row per id in column Id.
inline constexpr char kIdArrayTable[] = "JSON_TABLE(?, '$[*]' COLUMNS (Id BIGINT PATH '$'))";
// Pairs of whole numbers (a key and its value) as one JSON array text
// ("[[4,7],[9,2]]"), bound as a single value where a statement reads them
// through kPairArrayTable: one statement for any number of pairs.
QString PairArray(const std::vector<std::pair<qint64, qint64>>& pairs);
// The table of one bound PairArray, a row per pair in its order: its place
// PairPos (1, 2, ...), PairKey and PairValue.
inline constexpr char kPairArrayTable[] =
    "JSON_TABLE(?, '$[*]' COLUMNS (PairPos FOR ORDINALITY, PairKey BIGINT PATH '$[0]', PairValue BIGINT PATH '$[1]'))";

// Rows as JSON documents, each bound as one value and read by its statement
// through JSON_TABLE: for rows that tuples of bound values would spread over
// several statements. A column holds values of one kind, read as the type
// JsonColumnType gives, so that the server converts each to the table's
// column as it converts the value bound (Data::Connection): whole numbers as
// BIGINT, floating-point numbers as DOUBLE, texts and dates (as their SQL
// texts) as text; nulls go with any kind.
enum class JsonKind { Null, Integer, Real, Text };
// The kind of the value; nothing where JSON has no exact form for it (bytes,
// a whole number beyond BIGINT, NaN and infinities).
std::optional<JsonKind> JsonKindOf(const QVariant& value);
// Appends the value in JSON (a value without a JSON form as its text).
void AppendJsonValue(QByteArray& json, const QVariant& value);
// Appends the UTF-8 text as a JSON string: quotes, backslashes and control
// characters escaped, everything else as it is.
void AppendJsonText(QByteArray& json, const QByteArray& utf8);
// The JSON_TABLE column type that reads values of the kind.
QString JsonColumnType(JsonKind kind);

// Inserts one row of the item type's table: every column in use at its
// default, the given values (column names in any letter case; names that are
// no column are ignored) in their place, stamped with the current user, now
// and Seq 0. One statement, so that no row of defaults is left behind when a
// value is refused. The new key, 0 on failure. The new record is reported to
// the change feed (a ticket also as a change of its event). New events, here
// and in the writers below, lose what the quality cache held for their keys
// (Events::ClearEventQualityOfNewEvents).
qint64 InsertRow(qint64 itemType, const Data::ColumnValues& values);

// Inserts many rows of the item type's table that set the same columns (each
// row holds one value per name in columns, in that order; the other columns
// get their defaults), stamped like InsertRow, in as few statements as
// StatementLimits allow. Rows go in in their order; no statement for an empty
// list. Rows that one statement of bound tuples cannot carry go in one
// statement that reads them from bound JSON documents (each within the
// limits' Document bytes), where every column's values are of one kind (whole
// numbers, floating-point numbers or texts and dates; nulls anywhere): the
// server converts each to its column as it converts a bound value. (Such an
// INSERT ... SELECT does not know its number of rows beforehand: the server
// may leave unused keys after its rows, never between them.) False after a
// failure; without a transaction the statements before it stay written. New
// tickets are reported to the change feed as one change of their events;
// other new rows are not reported (their keys are not known).
bool InsertRows(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows);

// InsertRows, also giving the new rows' keys in the rows' order. A multi-row
// INSERT takes keys in one run from the server's auto-increment (its
// consecutive lock mode), each the server's step after the one before
// (@@auto_increment_increment: more than one on replicated servers); each
// statement's keys are checked against the rows it made, and a mismatch is a
// failure (nothing is assumed). Call it inside a transaction, which a failure
// leaves to roll back.
bool InsertRowsWithKeys(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows,
                        QList<qint64>& keys);

// The keys of the INSERT just run, which made count rows of the item type's
// table stamped by the current user with Seq 0 (Data::DB->LastInsertID() and
// the count-1 after it in the server's step), appended to keys; false when
// the statement's keys were not those (checked on the rows, as
// InsertRowsWithKeys checks).
bool StatementKeys(qint64 itemType, qint64 count, QList<qint64>& keys);

// One journal row: function code (kLogDelete / kLogUpdate, data/Journal.h),
// item type, record id, text and the record image (JournalRecord) taken while
// the row still existed.
struct LogEntry {
    qint64 Function = 0;
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    QString Text;
    QString Image;
};
// Writes the entries to the journal in their order, each open to undo, by the
// current user at one time stamp (now), in one statement: of bound tuples
// where one carries them all within StatementLimits, else one that reads them
// from bound JSON documents (as many as the limits' Document bytes need). No
// statement for an empty list. False after a failure. The records are
// reported to the change feed together (ReportJournalled).
bool WriteLogEntries(const std::vector<LogEntry>& entries);
// The round trips WriteLogEntries takes for the entries where none of its
// statements has been prepared before (a statement each, and a preparation of
// each of their texts); -1 after a failure to read the limits (told).
qsizetype LogRoundTrips(const std::vector<LogEntry>& entries);

}  // namespace Batch
