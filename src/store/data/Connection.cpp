/*
 * Talks to a MariaDB or MySQL server over one session and keeps the answers in memory as row sets.
 * SQL without parameters goes as plain text, SQL with parameters through a cache of prepared
 * statements, and both paths type their values by the same column metadata. One select may be sent
 * ahead and read later; as the session carries one answer at a time, the other calls that use the
 * server read that answer first. Transactions nest by a depth counter, and only the outermost
 * level reaches the server. Database failures are thrown as DatabaseError, wrong columns or rows
 * as std::out_of_range.
 */
#include "data/Connection.h"

#include "data/Numbers.h"
#include "data/ServerDates.h"

#include <mysql.h>
#include <errmsg.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>

#include <algorithm>
#include <iterator>
#include <cstring>
#include <stdexcept>

namespace Data {

// ---------------------------------------------------------------- errors

DatabaseError::DatabaseError(int number, const QString& message)
    : std::runtime_error(QStringLiteral("Database error %1: %2").arg(number).arg(message).toStdString()),
      number_(number),
      message_(message)
{
}

// Only the number is compared, so errors raised here without a server's answer count too:
// RequireOpen throws kErrNotConnected, and a connect broken off early throws kErrServerLost.
bool DatabaseError::IsLostConnection() const
{
    return number_ == kErrServerGone || number_ == kErrServerLost || number_ == kErrNotConnected ||
           number_ == kErrConnectionKilled || number_ == kErrTlsBroken;
}

// ---------------------------------------------------------------- date-times as text

QString SQLDateTimeFormat() { return QStringLiteral("yyyy-MM-dd HH:mm:ss"); }

QString SQLDateTimeText(const QDateTime& moment) { return ServerDateTimeText(moment); }

QString SQLDateText(const QDate& date) { return ServerDateText(date); }

BoundKind BoundKindOf(const QVariant& value)
{
    // Asked before the type, because a null variant can still carry one: a null of type Int would
    // otherwise be bound as the number 0 instead of NULL.
    if (value.isNull() || !value.isValid()) return BoundKind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
        return BoundKind::Signed;
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        return BoundKind::Unsigned;
    case QMetaType::Double:
    case QMetaType::Float:
        return BoundKind::Real;
    case QMetaType::QDateTime:
        return BoundKind::DateTime;
    case QMetaType::QDate:
        return BoundKind::Date;
    case QMetaType::QByteArray:
        return BoundKind::Bytes;
    // Whatever is not listed, QString and QTime among them, is bound as the text its toString
    // gives.
    default:
        return BoundKind::Text;
    }
}

// The moment is that of this machine's local clock, not the server's, so the two may differ.
QString SQLNow() { return SQLDateTimeText(QDateTime::currentDateTime()); }

// ---------------------------------------------------------------- field values

QString DatabaseField::StringValue() const
{
    if (value_.isNull()) return QString();
    switch (value_.typeId()) {
    case QMetaType::QDateTime:
        return SQLDateTimeText(value_.toDateTime());
    case QMetaType::QDate:
        return SQLDateText(value_.toDate());
    // BooleanValue reads this "True" back as true, whatever its case.
    case QMetaType::Bool:
        return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value_.toString();
    }
}

qint64 DatabaseField::IntegerValue() const
{
    switch (value_.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return value_.toLongLong();
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        // The 64 bits are kept as they are, so an unsigned value above qint64's range comes out
        // negative: 18446744073709551615 gives -1.
        return static_cast<qint64>(value_.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The fraction is cut toward zero, not rounded: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<qint64>(value_.toDouble());
    default:
        // Texts, dates and the number types not listed above are read from their StringValue text.
        return LeadingInteger(StringValue());
    }
}

double DatabaseField::DoubleValue() const
{
    switch (value_.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return value_.toDouble();
    default:
        return LeadingNumber(StringValue());
    }
}

bool DatabaseField::BooleanValue() const
{
    if (value_.typeId() == QMetaType::Bool) return value_.toBool();
    if (value_.typeId() == QMetaType::QString &&
        value_.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    // The number is asked as a double, so 0.5 counts as true; IntegerValue would cut it to 0.
    return DoubleValue() != 0;
}

// Tries the strict forms first and the lenient ones after, and gives an invalid QDateTime when
// none of them can read the text. A value without a time of day becomes midnight.
QDateTime DatabaseField::DateTimeValue() const
{
    if (value_.typeId() == QMetaType::QDateTime) return value_.toDateTime();
    if (value_.typeId() == QMetaType::QDate) return QDateTime(value_.toDate(), QTime(0, 0));
    const QString text = StringValue().trimmed();
    // Nothing to read in an empty text, and the server's fixed forms read as
    // they stand; any other text as it always was.
    if (text.isEmpty()) return QDateTime();
    SteadyDays days;
    // Nineteen characters is the length of "yyyy-MM-dd HH:mm:ss". A text of that length that
    // ServerDateTime does not settle falls through to the general parser below.
    if (text.size() == 19) {
        const QDateTime fixed = ServerDateTime(QStringView(text), days);
        if (fixed.isValid()) return fixed;
    } else if (const QDate date = ServerDate(QStringView(text)); date.isValid() && days.Steady(date)) {
        return QDateTime(date, QTime(0, 0));
    }
    QDateTime dt = QDateTime::fromString(text, SQLDateTimeFormat());
    // Takes months, days, hours and so on of one digit, such as "2024-5-1 7:3:0"; the next attempt
    // does the same for a bare "2024-5-1".
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-M-d H:m:s"));
    if (!dt.isValid()) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
        if (date.isValid()) dt = QDateTime(date, QTime(0, 0));
    }
    return dt;
}

// ---------------------------------------------------------------- row sets

void RowSet::SetData(std::vector<ColumnInfo> columns, std::vector<std::vector<QVariant>> rows)
{
    std::vector<QVariant> cells;
    const size_t width = columns.size();
    cells.reserve(rows.size() * width);
    for (std::vector<QVariant>& row : rows) {
        // A cell is found by row times width plus column, so each row has to be exactly width long
        // before it joins the others: a short one is filled up with null values, a long one is
        // cut.
        row.resize(width);
        std::move(row.begin(), row.end(), std::back_inserter(cells));
    }
    const qsizetype count = static_cast<qsizetype>(rows.size());
    SetCells(std::move(columns), std::move(cells));
    rowCount_ = count;  // rows without columns count too
}

// Takes the cells row after row in one vector and derives the row count from it. An incomplete
// last row is dropped: 7 cells in 3 columns give 2 rows and 6 cells. The set is then open, on its
// first row, with no edit under way.
void RowSet::SetCells(std::vector<ColumnInfo> columns, std::vector<QVariant> cells)
{
    columns_ = std::move(columns);
    cells_ = std::move(cells);
    rowCount_ = columns_.empty() ? 0 : static_cast<qsizetype>(cells_.size() / columns_.size());
    cells_.resize(size_t(rowCount_) * columns_.size());
    current_ = 0;
    open_ = true;
    editing_ = false;
}

// Sorts a list of row numbers first and moves the cells once at the end, so that comparing never
// shifts whole rows. Earlier names in columns weigh more, and rows equal in all of them keep their
// order because the sort is stable.
void RowSet::SortByIntegers(const QStringList& columns)
{
    std::vector<int> indexes;
    for (const QString& name : columns) {
        const int index = ColumnIndex(name);
        // The names are resolved before a cell is moved, so an unknown one throws with the rows
        // still as they were.
        if (index < 0) throw std::out_of_range("No column " + name.toStdString());
        indexes.push_back(index);
    }
    std::vector<qsizetype> order(static_cast<size_t>(rowCount_));
    for (qsizetype r = 0; r < rowCount_; ++r) order[size_t(r)] = r;
    std::stable_sort(order.begin(), order.end(), [this, &indexes](qsizetype a, qsizetype b) {
        for (int i : indexes) {
            const QVariant& x = Cell(a, size_t(i));
            const QVariant& y = Cell(b, size_t(i));
            if (x.isNull() || y.isNull()) {
                // A null sorts before any number. Two nulls count as equal, and the next column
                // decides.
                if (x.isNull() != y.isNull()) return x.isNull();
                continue;
            }
            const qlonglong u = x.toLongLong(), v = y.toLongLong();
            if (u != v) return u < v;
        }
        return false;
    });
    // With a width of 2, an order of 2, 0, 1 takes the cells 4, 5, then 0, 1, then 2, 3.
    const size_t width = columns_.size();
    std::vector<QVariant> sorted;
    sorted.reserve(cells_.size());
    for (const qsizetype r : order)
        std::move(cells_.begin() + qsizetype(size_t(r) * width), cells_.begin() + qsizetype(size_t(r + 1) * width),
                  std::back_inserter(sorted));
    cells_ = std::move(sorted);
    current_ = 0;
}

// Gives the first match, so of two columns with the same name, as a join can return, only the
// first is reached by name. An unknown name gives -1, which callers here turn into an exception.
int RowSet::ColumnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QString& column = columns_[i].Name;
        // Names that differ in length never match, and the same letters need
        // no folding: the case-insensitive comparison is the slow one.
        if (column.size() != name.size()) continue;
        if (column == name || column.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

DatabaseField RowSet::Column(int index) const
{
    if (index < 0 || index >= static_cast<int>(columns_.size()))
        throw std::out_of_range("Row set has no column number " + std::to_string(index));
    if (AfterLastRow()) throw std::out_of_range("Row set has no current row");
    // During an edit the edited copy is read, so a value given to SetColumn is seen at once,
    // before AcceptEdit puts it into the row.
    if (editing_) return DatabaseField(editValues_[static_cast<size_t>(index)]);
    return DatabaseField(Cell(current_, static_cast<size_t>(index)));
}

DatabaseField RowSet::Column(const QString& name) const
{
    const int index = ColumnIndex(name);
    if (index < 0) throw std::out_of_range("Row set has no column " + name.toStdString());
    return Column(index);
}

// Works on a copy of the current row and leaves the stored cells alone until AcceptEdit. Called
// again during an edit it copies the row afresh, and the changes made so far are lost.
void RowSet::Edit()
{
    if (AfterLastRow()) throw std::out_of_range("Row set has no current row to edit");
    editing_ = true;
    const auto row = cells_.begin() + qsizetype(size_t(current_) * columns_.size());
    editValues_.assign(row, row + qsizetype(columns_.size()));
    editChanged_.assign(columns_.size(), false);
}

void RowSet::SetColumn(const QString& name, const QVariant& value)
{
    // The first SetColumn starts the edit by itself. If the name then proves unknown, the
    // exception leaves that edit open.
    if (!editing_) Edit();
    const int index = ColumnIndex(name);
    if (index < 0) throw std::out_of_range("Row set has no column " + name.toStdString());
    editValues_[static_cast<size_t>(index)] = value;
    // Marked even when the new value equals the old one, so ChangedColumns lists it either way.
    editChanged_[static_cast<size_t>(index)] = true;
}

// Finds the one table a row can be written back to. Computed columns name no table and are passed
// over; columns from two tables, or from none, throw, since the row then has no single place to
// go.
QString RowSet::SourceTable() const
{
    QString table;
    for (const auto& column : columns_) {
        if (column.OrgTable.isEmpty()) continue;
        if (table.isEmpty()) {
            table = column.OrgTable;
        } else if (table != column.OrgTable) {
            throw DatabaseError(0, QStringLiteral("The row comes from more than one table"));
        }
    }
    if (table.isEmpty()) throw DatabaseError(0, QStringLiteral("The row does not come from a table"));
    return table;
}

QStringList RowSet::KeyColumns() const
{
    QStringList keys;
    for (const auto& column : columns_) {
        // The table's own column name is taken, not the alias: a key selected as "id AS k" is
        // listed as id, the name a statement on the table needs.
        if (column.IsPrimaryKey) keys << column.OrgName;
    }
    if (keys.isEmpty()) throw DatabaseError(0, QStringLiteral("The row set does not hold the table's key"));
    return keys;
}

// Reads the stored cells and not the edited copy, so a row whose key is being changed can still be
// found under its old key. The values come in the same order as KeyColumns gives the names;
// without a current row the list is empty.
QVariantList RowSet::OriginalKeyValues() const
{
    QVariantList values;
    if (AfterLastRow()) return values;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].IsPrimaryKey) values << Cell(current_, i);
    }
    return values;
}

// Pairs the table's own column names with the edited values, in column order; empty when no edit
// is under way.
std::vector<std::pair<QString, QVariant>> RowSet::ChangedColumns() const
{
    std::vector<std::pair<QString, QVariant>> changed;
    if (!editing_) return changed;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (editChanged_[i]) changed.emplace_back(columns_[i].OrgName, editValues_[i]);
    }
    return changed;
}

// Puts the edited values into the row in memory; nothing is sent to the server. ChangedColumns and
// OriginalKeyValues have to be asked before it, because it clears the marks and overwrites the old
// key.
void RowSet::AcceptEdit()
{
    if (!editing_) return;
    std::copy(editValues_.begin(), editValues_.end(), cells_.begin() + qsizetype(size_t(current_) * columns_.size()));
    CancelEdit();
}

void RowSet::CancelEdit()
{
    editing_ = false;
    editValues_.clear();
    editChanged_.clear();
}

// Removes the row from memory only. The row number stays, so the row that followed becomes the
// current one.
void RowSet::DropCurrentRow()
{
    if (AfterLastRow()) return;
    CancelEdit();
    const auto row = cells_.begin() + qsizetype(size_t(current_) * columns_.size());
    cells_.erase(row, row + qsizetype(columns_.size()));
    // Counted down by hand, since a set without columns has no cells to derive the count from.
    --rowCount_;
}

void RowSet::Close()
{
    columns_.clear();
    cells_.clear();
    rowCount_ = 0;
    current_ = 0;
    open_ = false;
    CancelEdit();
}

// ---------------------------------------------------------------- conversions

namespace {

// Tells whether a column type holds numbers, and through isFloat whether its values are read as
// double. Decimals are, so they carry no more than a double's precision.
bool IsNumericType(int type, bool& isFloat)
{
    isFloat = false;
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_YEAR:
    case MYSQL_TYPE_BIT:
        return true;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
        isFloat = true;
        return true;
    default:
        return false;
    }
}

// The column types of whole numbers (not bit fields, which come as bytes).
bool IsWholeNumberType(int type)
{
    bool isFloat = false;
    return type != MYSQL_TYPE_BIT && IsNumericType(type, isFloat) && !isFloat;
}

// A whole number as every row set holds it: qlonglong, and qulonglong for an
// unsigned one above qlonglong's range.
QVariant WholeNumberValue(long long value, bool isUnsigned)
{
    // A negative value from an unsigned column is one beyond qlonglong's range whose bits were
    // only carried in a signed variable: -1 stands for 18446744073709551615.
    if (isUnsigned && value < 0) return QVariant::fromValue<qulonglong>(static_cast<qulonglong>(value));
    return QVariant::fromValue<qlonglong>(value);
}

// Types one value from the text the server sent. A null pointer is SQL NULL; an empty text has a
// pointer and a length of 0, so it stays apart from NULL.
QVariant TypedValue(const char* data, unsigned long length, const ColumnInfo& column, SteadyDays& days)
{
    if (data == nullptr) return QVariant();
    // Read in place: only a value kept as bytes is copied.
    const QByteArrayView bytes(data, static_cast<qsizetype>(length));
    bool isFloat = false;
    if (column.Type == MYSQL_TYPE_BIT) {
        quint64 bits = 0;
        // A bit field arrives as raw bytes, the highest first, not as digits: the bytes 1 and 2
        // give 1 * 256 + 2 = 258.
        for (char c : bytes) bits = (bits << 8) | static_cast<unsigned char>(c);
        return QVariant::fromValue<qlonglong>(static_cast<qlonglong>(bits));
    }
    if (IsNumericType(column.Type, isFloat)) {
        if (isFloat) return bytes.toDouble();
        // Parsed as unsigned first, because toLongLong fails on digits above its range and would
        // give 0.
        if (column.IsUnsigned) return WholeNumberValue(static_cast<long long>(bytes.toULongLong()), true);
        return WholeNumberValue(bytes.toLongLong(), false);
    }
    switch (column.Type) {
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: {
        // The server's fixed form, read as it stands (a fraction of a second
        // is not read); only what that cannot settle meets the general parser.
        const QDateTime fixed = ServerDateTime(bytes, days);
        if (fixed.isValid()) return fixed;
        // Cuts a fraction of a second off, as the format below has no place for it. The minimum is
        // needed because first() must not ask for more bytes than there are.
        const QByteArrayView seconds = bytes.first(std::min<qsizetype>(19, bytes.size()));
        QDateTime dt = QDateTime::fromString(QString::fromLatin1(seconds), SQLDateTimeFormat());
        if (!dt.isValid()) return QString::fromLatin1(bytes);  // zero dates and the like stay text
        return dt;
    }
    case MYSQL_TYPE_DATE: {
        const QDate fixed = ServerDate(bytes);
        // A DATE column gives a QDateTime at midnight, not a QDate, so dates and date-times reach
        // callers as one type.
        if (fixed.isValid() && days.Steady(fixed)) return QDateTime(fixed, QTime(0, 0));
        const QDate d = QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return QString::fromLatin1(bytes);
        return QDateTime(d, QTime(0, 0));
    }
    default:
        break;
    }
    // Only columns marked binary stay bytes. The rest is decoded as UTF-8, which holds because
    // Connect asks for utf8mb4 as the session's character set.
    if (column.IsBinary) return bytes.toByteArray();
    return QString::fromUtf8(bytes);
}

// Types the values of a result's rows. A date met before in its column (a
// row joined to many, the stamp of a bulk change) is typed once: a local
// date-time costs the most of any value to make.
class RowValues {
public:
    explicit RowValues(const std::vector<ColumnInfo>& columns) : columns_(columns), seen_(columns.size()) {}

    QVariant Value(size_t column, const char* data, unsigned long length)
    {
        const ColumnInfo& info = columns_[column];
        const bool date = info.Type == MYSQL_TYPE_DATETIME || info.Type == MYSQL_TYPE_TIMESTAMP ||
                          info.Type == MYSQL_TYPE_DATE;
        // Nulls and values that are not dates skip the lookup: a null has no text to look up, and
        // numbers and texts gain nothing from being kept.
        if (data == nullptr || !date) return TypedValue(data, length, info, days_);
        QHash<QByteArray, QVariant>& seen = seen_[column];
        // Looked up in place; only a text kept is copied.
        const auto found = seen.constFind(QByteArray::fromRawData(data, static_cast<qsizetype>(length)));
        if (found != seen.cend()) return found.value();
        QVariant value = TypedValue(data, length, info, days_);
        // The key is a copy of its own, because data points into a row buffer that does not
        // outlive the reading. Past the limit, values are still typed, just not remembered.
        if (seen.size() < kKeptPerColumn) seen.insert(QByteArray(data, static_cast<qsizetype>(length)), value);
        return value;
    }

private:
    // Enough for the stamps a result repeats; a column of all different
    // moments stops keeping them there.
    static constexpr qsizetype kKeptPerColumn = 1024;
    // A reference, so the column list has to stay in place until the last value is typed. Both
    // readers therefore move their columns into the row set only after the loop over the rows.
    const std::vector<ColumnInfo>& columns_;
    std::vector<QHash<QByteArray, QVariant>> seen_;
    SteadyDays days_;
};

// Copies what is needed out of the library's metadata, so the caller may free meta straight
// afterwards.
std::vector<ColumnInfo> ColumnsOf(MYSQL_RES* meta)
{
    std::vector<ColumnInfo> columns;
    const unsigned count = mysql_num_fields(meta);
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    columns.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo c;
        c.Name = QString::fromUtf8(fields[i].name, static_cast<qsizetype>(fields[i].name_length));
        c.OrgName = QString::fromUtf8(fields[i].org_name, static_cast<qsizetype>(fields[i].org_name_length));
        c.OrgTable = QString::fromUtf8(fields[i].org_table, static_cast<qsizetype>(fields[i].org_table_length));
        c.Type = fields[i].type;
        c.IsPrimaryKey = (fields[i].flags & PRI_KEY_FLAG) != 0;
        c.IsUnsigned = (fields[i].flags & UNSIGNED_FLAG) != 0;
        // The type is asked besides the character set number, so that a number or date column
        // reported with the same set is not taken for bytes.
        c.IsBinary = fields[i].charsetnr == 63 &&
                     (fields[i].type == MYSQL_TYPE_BLOB || fields[i].type == MYSQL_TYPE_TINY_BLOB ||
                      fields[i].type == MYSQL_TYPE_MEDIUM_BLOB || fields[i].type == MYSQL_TYPE_LONG_BLOB ||
                      fields[i].type == MYSQL_TYPE_STRING || fields[i].type == MYSQL_TYPE_VAR_STRING);
        columns.push_back(c);
    }
    return columns;
}

}  // namespace

// Types a single value without a result around it, by the same rules as the rows of a select.
QVariant ValueFromText(const char* data, unsigned long length, const ColumnInfo& column)
{
    SteadyDays days;
    return TypedValue(data, length, column, days);
}

// A bound parameter value and the storage its MYSQL_BIND points into (kept
// with a select sent ahead, so not of this file alone).
// A bound text or byte string longer than this is sent ahead of its
// statement, in pieces of this size.
constexpr qsizetype kLongValueBytes = 1 << 20;

// Backs one parameter. Depending on the kind, integer, real or bytes is filled, and integer also
// carries the bits of unsigned values. The bind keeps addresses into this object, so it must
// neither move nor change until the execution has been sent.
struct BoundValue {
    long long integer = 0;
    double real = 0;
    QByteArray bytes;
    unsigned long length = 0;
    my_bool isNull = 0;
};

namespace {

// Fills bind so that it points into store; the value itself need not live on. Numbers go as 64-bit
// integers or doubles, dates as text in the server's form.
void BindParameter(const QVariant& value, MYSQL_BIND& bind, BoundValue& store)
{
    std::memset(&bind, 0, sizeof bind);
    switch (BoundKindOf(value)) {
    case BoundKind::Null:
        bind.buffer_type = MYSQL_TYPE_NULL;
        store.isNull = 1;
        bind.is_null = &store.isNull;
        return;
    case BoundKind::Signed:
        store.integer = value.toLongLong();
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.buffer = &store.integer;
        return;
    case BoundKind::Unsigned:
        // Only the bits matter: 18446744073709551615 is stored as -1, and is_unsigned tells the
        // server to read it as the large number again.
        store.integer = static_cast<long long>(value.toULongLong());
        bind.buffer_type = MYSQL_TYPE_LONGLONG;
        bind.is_unsigned = 1;
        bind.buffer = &store.integer;
        return;
    case BoundKind::Real:
        store.real = value.toDouble();
        bind.buffer_type = MYSQL_TYPE_DOUBLE;
        bind.buffer = &store.real;
        return;
    case BoundKind::DateTime:
        store.bytes = SQLDateTimeText(value.toDateTime()).toUtf8();
        break;
    case BoundKind::Date:
        store.bytes = SQLDateText(value.toDate()).toUtf8();
        break;
    case BoundKind::Bytes:
        store.bytes = value.toByteArray();
        store.length = static_cast<unsigned long>(store.bytes.size());
        // Sent as a blob and not as a string, so that the server does not treat the bytes as text
        // in the session's character set.
        bind.buffer_type = MYSQL_TYPE_BLOB;
        bind.buffer = store.bytes.data();
        bind.buffer_length = store.length;
        bind.length = &store.length;
        return;
    case BoundKind::Text:
        store.bytes = value.toString().toUtf8();
        break;
    }
    store.length = static_cast<unsigned long>(store.bytes.size());
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = store.bytes.data();
    bind.buffer_length = store.length;
    bind.length = &store.length;
}

// How many prepared statements a session keeps open. When one more is prepared, PreparedStatement
// closes the one unused for longest.
constexpr qsizetype kMaxCachedStatements = 128;

// The session's own settings, not the server's defaults: autocommit on, and a
// strict mode that refuses a value a column cannot hold (a character outside a
// latin1 column's set, a text too long) instead of storing "?" or a cut text.
// ONLY_FULL_GROUP_BY stays off: the views group by key columns only. Every
// mode named here is known to MariaDB 10 and MySQL 8 alike. Lists joined in
// one text (GROUP_CONCAT) may be up to 4096 bytes long.
constexpr const char* kSessionSettings =
    "SET SESSION autocommit=1, sql_mode='STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION', "
    "group_concat_max_len=4096";

}  // namespace

// ---------------------------------------------------------------- connection

struct Connection::BoundParameters {
    // Each bind points into the store entry of the same index, so neither vector may be resized
    // once the binds are filled.
    std::vector<MYSQL_BIND> binds;
    std::vector<BoundValue> store;
};

// The one select sent ahead. SendSelect makes it, SettleSent reads its answer into Rows or Error,
// and ReceiveSelect hands that over or DropSelect throws it away.
struct Connection::SentSelect {
    quint64 Ticket = 0;
    QByteArray Sql;
    MYSQL_STMT* Handle = nullptr;
    BoundParameters Bound;  // read by the library until the execution is sent whole
    int Waiting = 0;        // what the execution under way waits for; 0 once answered
    int Failed = 0;         // the execution's result, non-zero on failure
    bool Settled = false;   // the answer is read: Rows or Error
    RowSet Rows;
    std::optional<DatabaseError> Error;
};

// ---------------------------------------------------------------- breaking a wait off

namespace {

// The breaker of the breakable connection connected on this thread.
thread_local std::shared_ptr<WaitBreaker> tBreaker;

// The library's wait for the server's socket, for a connection with a
// breaker: it watches the breaker too, and a broken one ends the wait as a
// time-out would, which gives the session up.
int WaitOrBreak(my_socket socket, my_bool isRead, int timeoutMs)
{
    pollfd waits[2]{};
    waits[0].fd = socket;
    waits[0].events = isRead ? POLLIN : POLLOUT;
    // poll passes over a negative descriptor, so without a breaker only the socket is watched. The
    // breaker is looked up per thread: a wait sees it only on the thread that called Connect.
    waits[1].fd = tBreaker ? tBreaker->Descriptor() : -1;
    waits[1].events = POLLIN;
    int ready = 0;
    do {
        // A signal that interrupts the wait starts it again, with the whole of timeoutMs.
        ready = poll(waits, 2, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // The breaker is asked first, so it ends the wait even when the socket became ready at the
    // same moment. 0 is what poll gives for a time-out, and the library takes it as one.
    if (ready > 0 && (waits[1].revents & POLLIN) != 0) return 0;
    return ready;
}

// What a breakable connection waits at most where its settings name no time-out.
constexpr unsigned int kBreakableWaitSeconds = 3600;

}  // namespace

// Non-blocking, so that Break returns at once even when the counter is full. If no descriptor can
// be had it is negative; Break then does nothing and Broken says false.
WaitBreaker::WaitBreaker() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

WaitBreaker::~WaitBreaker()
{
    if (descriptor_ >= 0) close(descriptor_);
}

// Raises the event counter, which wakes a wait on another thread. Nothing here reads the counter
// back, so a breaker stays broken, and later waits and connects with it end too.
void WaitBreaker::Break()
{
    const quint64 one = 1;
    if (descriptor_ >= 0 && write(descriptor_, &one, sizeof one) < 0) {
        // The counter is full: it is broken already.
    }
}

// Asks with a time-out of 0: it neither waits nor takes the event away from the wait it is meant
// for.
bool WaitBreaker::Broken() const
{
    pollfd wait{descriptor_, POLLIN, 0};
    return descriptor_ >= 0 && poll(&wait, 1, 0) > 0 && (wait.revents & POLLIN) != 0;
}

// ---------------------------------------------------------------- connection

Connection::Connection() = default;

Connection::~Connection() { Close(); }

void Connection::CloseStatements()
{
    for (auto it = statements_.begin(); it != statements_.end(); ++it) mysql_stmt_close(it->stmt);
    statements_.clear();
}

// Gives the statement kept under exactly this SQL text, or prepares it at the cost of a round
// trip. The cache owns the handle, and preparing another statement may close it, so it has to be
// used before that.
MYSQL_STMT* Connection::PreparedStatement(const QByteArray& sql)
{
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        it->lastUse = ++useCounter_;
        return it->stmt;
    }
    MYSQL_STMT* stmt = mysql_stmt_init(mysql_);
    if (!stmt) ThrowError();
    ++roundTrips_;
    if (mysql_stmt_prepare(stmt, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
        // Copied before the close, because the number and text belong to the handle being closed.
        const DatabaseError error(static_cast<int>(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt)));
        mysql_stmt_close(stmt);
        throw error;
    }
    // Room is made only after the new statement was prepared, so SQL that fails pushes nothing
    // out. The lowest lastUse marks the statement unused for longest.
    if (statements_.size() >= kMaxCachedStatements) {
        auto oldest = statements_.begin();
        for (auto i = statements_.begin(); i != statements_.end(); ++i) {
            if (i->lastUse < oldest->lastUse) oldest = i;
        }
        mysql_stmt_close(oldest->stmt);
        statements_.erase(oldest);
    }
    statements_.insert(sql, CachedStatement{stmt, ++useCounter_});
    return stmt;
}

void Connection::ForgetStatement(const QByteArray& sql)
{
    auto it = statements_.find(sql);
    if (it == statements_.end()) return;
    mysql_stmt_close(it->stmt);
    statements_.erase(it);
}

// A CALL of a procedure answers with its own result sets and a final status;
// everything after the first result is read and dropped, so the session is
// ready for the next statement.
void Connection::DrainResults()
{
    // Unread results would make the server session refuse the next statement as out of order. A
    // plain status has no result set, so there is nothing to free for it.
    while (mysql_more_results(mysql_)) {
        if (mysql_next_result(mysql_) > 0) ThrowError();
        if (MYSQL_RES* extra = mysql_store_result(mysql_)) mysql_free_result(extra);
    }
}

void Connection::DrainStatementResults(MYSQL_STMT* stmt)
{
    for (;;) {
        // Gives 0 for another result, -1 when there are none left and a positive number for an
        // error. A result with columns has to be fetched before it can be released.
        const int rc = mysql_stmt_next_result(stmt);
        if (rc == -1) return;
        if (rc > 0) {
            const DatabaseError error(static_cast<int>(mysql_stmt_errno(stmt)), QString::fromUtf8(mysql_stmt_error(stmt)));
            throw error;
        }
        if (mysql_stmt_field_count(stmt) > 0) mysql_stmt_store_result(stmt);
        mysql_stmt_free_result(stmt);
    }
}

// Goes from the inside out: the select sent ahead is read, the statements are closed while their
// session still exists, then the session itself. It may be called on a closed connection, and it
// keeps session_ so that Reconnect can still use it.
void Connection::Close()
{
    if (IsOpen()) SettleSent();
    sent_.reset();
    CloseStatements();
    if (mysql_) {
        mysql_close(mysql_);
        mysql_ = nullptr;
    }
    // Another connection made on this thread since may have put its own breaker there; that one is
    // left in place.
    if (breaker_ && tBreaker == breaker_) tBreaker.reset();
    open_ = false;
    transactionDepth_ = 0;
    transactionFailed_ = false;
}

bool Connection::IsOpen() const { return open_ && mysql_ != nullptr; }

void Connection::RequireOpen() const
{
    if (!IsOpen()) throw DatabaseError(kErrNotConnected, QStringLiteral("Not connected to the database server"));
}

// Reads the session's latest error, so it has to be called before another library call replaces
// it.
void Connection::ThrowError() const
{
    const int number = mysql_ ? static_cast<int>(mysql_errno(mysql_)) : kErrNotConnected;
    const QString message = mysql_ ? QString::fromUtf8(mysql_error(mysql_)) : QStringLiteral("No connection");
    throw DatabaseError(number, message);
}

void Connection::Connect()
{
    Close();
    // Kept whatever the outcome: a server that refuses now may take them later.
    session_ = Settings;
    lost_ = false;
    // Asked before any network work, so a breaker broken earlier stops the connect at once instead
    // of after a wait.
    if (breaker_ && breaker_->Broken())
        throw DatabaseError(kErrServerLost, QStringLiteral("The connect was broken off"));
    mysql_ = mysql_init(nullptr);
    if (!mysql_) throw DatabaseError(CR_OUT_OF_MEMORY, QStringLiteral("Cannot create a database connection"));

    my_bool off = 0;
    mysql_options(mysql_, MYSQL_OPT_RECONNECT, &off);
    // Lets a select be sent ahead of its reading (SendSelect). Its answer is
    // read on a stack of the library's own, given room for the TLS layer.
    const size_t sentStack = 256 * 1024;
    mysql_options(mysql_, MYSQL_OPT_NONBLOCK, &sentStack);
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Sent with the login, so a reconnected session gets the same settings.
    mysql_options(mysql_, MYSQL_INIT_COMMAND, kSessionSettings);
    // A breakable connection waits with time-outs: only then does the
    // library wait for the socket through WaitOrBreak.
    const auto timeout = [this](int seconds, mysql_option option) {
        // With a breaker, a setting of 0 becomes 3600 seconds; without one, the option is left
        // unset and the library's own default holds.
        if (seconds <= 0 && !breaker_) return;
        const unsigned int set = seconds > 0 ? static_cast<unsigned int>(seconds) : kBreakableWaitSeconds;
        mysql_options(mysql_, option, &set);
    };
    timeout(Settings.ReadTimeoutSeconds, MYSQL_OPT_READ_TIMEOUT);
    timeout(Settings.ConnectTimeoutSeconds, MYSQL_OPT_CONNECT_TIMEOUT);
    timeout(Settings.WriteTimeoutSeconds, MYSQL_OPT_WRITE_TIMEOUT);
    if (breaker_) {
        tBreaker = breaker_;
        mysql_optionsv(mysql_, MARIADB_OPT_IO_WAIT, reinterpret_cast<void*>(&WaitOrBreak));
    }
    if (Settings.SSL) {
        if (!Settings.SSLCAFile.isEmpty()) {
            const QByteArray ca = Settings.SSLCAFile.toLocal8Bit();
            mysql_ssl_set(mysql_, nullptr, nullptr, ca.constData(), nullptr, nullptr);
            // With a CA file the server's certificate is checked and TLS is demanded, so a server
            // that offers none is refused.
            my_bool on = 1;
            mysql_options(mysql_, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
            mysql_options(mysql_, MYSQL_OPT_SSL_ENFORCE, &on);
        } else {
            // TLS when the server offers it; no certificate is checked.
            mysql_ssl_set(mysql_, nullptr, nullptr, nullptr, nullptr, nullptr);
        }
    }

    const QByteArray host = Settings.Host.toUtf8();
    const QByteArray user = Settings.User.toUtf8();
    const QByteArray password = Settings.Password.toUtf8();
    const QByteArray database = Settings.DatabaseName.toUtf8();
    // A port outside 1 to 65535 becomes 0, which lets the library choose its default port.
    const unsigned port = Settings.Port > 0 && Settings.Port < 65536 ? static_cast<unsigned>(Settings.Port) : 0;
    ++roundTrips_;
    // CLIENT_FOUND_ROWS makes the affected rows count those an UPDATE matched, not those it
    // changed: setting a row to the values it already has reports 1, not 0. CLIENT_MULTI_RESULTS
    // lets a CALL answer with result sets.
    if (!mysql_real_connect(mysql_, host.constData(), user.constData(), password.constData(),
                            database.isEmpty() ? nullptr : database.constData(), port, nullptr,
                            CLIENT_MULTI_RESULTS | CLIENT_FOUND_ROWS)) {
        const DatabaseError error(static_cast<int>(mysql_errno(mysql_)), QString::fromUtf8(mysql_error(mysql_)));
        mysql_close(mysql_);
        mysql_ = nullptr;
        throw error;
    }
    open_ = true;
}

// Goes back to the settings of the last Connect, kept in session_ even if that attempt failed;
// changes made to Settings since then are overwritten.
void Connection::Reconnect()
{
    if (!session_) {
        Close();
        throw DatabaseError(kErrNotConnected, QStringLiteral("No connection to open again"));
    }
    Settings = *session_;
    Connect();
}

void Connection::UseDatabase(const QString& name)
{
    RequireOpen();
    SettleSent();
    // Statements prepared so far were prepared for the database before.
    CloseStatements();
    ++roundTrips_;
    if (mysql_select_db(mysql_, name.toUtf8().constData()) != 0) ThrowError();
    // Noted only after the server accepted the change, and in session_ too, so that a later
    // Reconnect lands in this database and not in the earlier one.
    Settings.DatabaseName = name;
    if (session_) session_->DatabaseName = name;
}

// Runs SQL as plain text and serves selects and writes alike. A statement without a result set
// gives an empty row set and leaves its affected rows and insert id in the members.
RowSet Connection::SelectText(const QByteArray& sql)
{
    SettleSent();
    ++roundTrips_;
    if (mysql_real_query(mysql_, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) ThrowError();
    MYSQL_RES* result = mysql_store_result(mysql_);
    RowSet rows;
    if (!result) {
        // No result can mean a statement that has none or an answer that could not be read; a
        // field count above 0 shows that rows were due.
        if (mysql_field_count(mysql_) != 0) ThrowError();
        // Taken before the remaining results are drained, since each of those brings its own
        // counts.
        affectedRows_ = static_cast<qint64>(mysql_affected_rows(mysql_));
        lastInsertId_ = static_cast<qint64>(mysql_insert_id(mysql_));
        DrainResults();
        rows.SetData({}, {});
        return rows;
    }
    std::vector<ColumnInfo> columns = ColumnsOf(result);
    std::vector<QVariant> cells;
    cells.reserve(static_cast<size_t>(mysql_num_rows(result)) * columns.size());
    RowValues typed(columns);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
        const unsigned long* lengths = mysql_fetch_lengths(result);
        // The lengths are passed along because a value may contain zero bytes, where a plain C
        // string would end.
        for (size_t i = 0; i < columns.size(); ++i) cells.push_back(typed.Value(i, row[i], lengths[i]));
    }
    mysql_free_result(result);
    DrainResults();
    rows.SetCells(std::move(columns), std::move(cells));
    return rows;
}

// The error is copied first, because forgetting the statement closes the handle that holds it. The
// next use of the same SQL prepares it anew.
void Connection::ThrowStatementError(const QByteArray& sql, MYSQL_STMT* handle)
{
    // A statement that failed is not kept: its session may be gone.
    const DatabaseError error(static_cast<int>(mysql_stmt_errno(handle)), QString::fromUtf8(mysql_stmt_error(handle)));
    ForgetStatement(sql);
    throw error;
}

// Prepares or finds the statement and binds its values, but does not execute it. The caller has to
// keep bound alive and unmoved until the execution is sent, as the library reads the values from
// there.
MYSQL_STMT* Connection::BoundStatement(const QByteArray& sql, const QVariantList& params, BoundParameters& bound)
{
    MYSQL_STMT* const handle = PreparedStatement(sql);
    const unsigned long expected = mysql_stmt_param_count(handle);
    // The library takes the number of binds from the statement, not from the vector, so too few
    // values would make it read past the end.
    if (expected != static_cast<unsigned long>(params.size())) {
        mysql_stmt_reset(handle);
        throw DatabaseError(0, QStringLiteral("The statement has %1 placeholders but %2 values were given")
                                   .arg(expected)
                                   .arg(params.size()));
    }
    // Both vectors get their full size before the first bind is filled; growing them later would
    // move the values the binds point to.
    bound.binds.assign(static_cast<size_t>(params.size()), MYSQL_BIND{});
    bound.store.assign(static_cast<size_t>(params.size()), BoundValue{});
    for (qsizetype i = 0; i < params.size(); ++i)
        BindParameter(params[i], bound.binds[static_cast<size_t>(i)], bound.store[static_cast<size_t>(i)]);
    if (!bound.binds.empty() && mysql_stmt_bind_param(handle, bound.binds.data()) != 0)
        ThrowStatementError(sql, handle);
    // Long texts go ahead of the statement, in pieces the server answers not
    // at all (no round trip): the statement's own packet then stays small, and
    // each value may take up to the server's max_allowed_packet by itself.
    for (size_t i = 0; i < bound.binds.size(); ++i) {
        const BoundValue& value = bound.store[i];
        const MYSQL_BIND& bind = bound.binds[i];
        if ((bind.buffer_type != MYSQL_TYPE_STRING && bind.buffer_type != MYSQL_TYPE_BLOB) ||
            value.bytes.size() <= kLongValueBytes)
            continue;
        // A value of 2621440 bytes goes as two pieces of 1048576 and one of 524288. One of exactly
        // 1048576 bytes is not sent ahead but travels with the statement.
        for (qsizetype at = 0; at < value.bytes.size(); at += kLongValueBytes) {
            const qsizetype piece = std::min<qsizetype>(kLongValueBytes, value.bytes.size() - at);
            if (mysql_stmt_send_long_data(handle, static_cast<unsigned>(i), value.bytes.constData() + at,
                                          static_cast<unsigned long>(piece)) != 0)
                ThrowStatementError(sql, handle);
        }
    }
    return handle;
}

RowSet Connection::SelectPrepared(const QByteArray& sql, const QVariantList& params, bool wantRows)
{
    SettleSent();
    BoundParameters bound;
    MYSQL_STMT* const handle = BoundStatement(sql, params, bound);
    ++roundTrips_;
    if (mysql_stmt_execute(handle) != 0) ThrowStatementError(sql, handle);
    return StatementResult(sql, handle, wantRows);
}

// Reads the answer of an executed statement, both for SelectPrepared and for a select sent ahead.
// It leaves the handle released, so the cached statement can be executed again.
RowSet Connection::StatementResult(const QByteArray& sql, MYSQL_STMT* handle, bool wantRows)
{
    auto stmtError = [&]() { ThrowStatementError(sql, handle); };
    RowSet rows;
    MYSQL_RES* meta = mysql_stmt_result_metadata(handle);
    if (!meta) {
        affectedRows_ = static_cast<qint64>(mysql_stmt_affected_rows(handle));
        lastInsertId_ = static_cast<qint64>(mysql_stmt_insert_id(handle));
        rows.SetData({}, {});
        return rows;
    }
    std::vector<ColumnInfo> columns = ColumnsOf(meta);
    mysql_free_result(meta);
    // The caller wants no rows, but they still have to be released, or the session would not take
    // another statement.
    if (!wantRows) {
        mysql_stmt_free_result(handle);
        DrainStatementResults(handle);
        rows.SetData(std::move(columns), {});
        return rows;
    }

    // Has to be set before the result is stored: the library then measures the longest value of
    // each column, which sizes the buffers below.
    my_bool updateMax = 1;
    mysql_stmt_attr_set(handle, STMT_ATTR_UPDATE_MAX_LENGTH, &updateMax);
    if (mysql_stmt_store_result(handle) != 0) stmtError();

    // Fetch every column as text and type it by the column's metadata, as the
    // plain-text path does, so both give the same values; whole numbers come
    // as the 64-bit numbers they are (their text would only be read back).
    meta = mysql_stmt_result_metadata(handle);
    // The metadata is asked for a second time because max_length is filled in only while the
    // result is stored.
    MYSQL_FIELD* fields = mysql_fetch_fields(meta);
    const size_t count = columns.size();
    std::vector<MYSQL_BIND> out(count);
    std::vector<QByteArray> buffers(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    std::vector<long long> numbers(count);
    std::vector<char> isWhole(count);
    for (size_t i = 0; i < count; ++i) {
        std::memset(&out[i], 0, sizeof(MYSQL_BIND));
        out[i].length = &lengths[i];
        out[i].is_null = &nulls[i];
        isWhole[i] = IsWholeNumberType(columns[i].Type);
        if (isWhole[i]) {
            out[i].buffer_type = MYSQL_TYPE_LONGLONG;
            out[i].buffer = &numbers[i];
            out[i].is_unsigned = columns[i].IsUnsigned;
            continue;
        }
        // One byte more than the longest value, and at least 65 bytes: a max_length of 10 gives
        // 65, one of 200 gives 201. A value that fits is therefore shorter than its buffer, which
        // the test after the fetch relies on.
        buffers[i].resize(static_cast<qsizetype>(std::max<unsigned long>(fields[i].max_length, 64)) + 1);
        out[i].buffer_type = MYSQL_TYPE_STRING;
        out[i].buffer = buffers[i].data();
        out[i].buffer_length = static_cast<unsigned long>(buffers[i].size());
    }
    mysql_free_result(meta);
    if (count > 0 && mysql_stmt_bind_result(handle, out.data()) != 0) stmtError();

    std::vector<QVariant> cells;
    cells.reserve(static_cast<size_t>(mysql_stmt_num_rows(handle)) * count);
    RowValues typed(columns);
    for (;;) {
        const int rc = mysql_stmt_fetch(handle);
        if (rc == MYSQL_NO_DATA) break;
        // Only 1 is an error. MYSQL_DATA_TRUNCATED passes as a row, and the length test below
        // picks out the column that was cut.
        if (rc == 1) stmtError();
        for (size_t i = 0; i < count; ++i) {
            // Asked first, because for a null the number, the buffer and the length say nothing
            // about this row.
            if (nulls[i]) {
                cells.emplace_back();
                continue;
            }
            if (isWhole[i]) {
                cells.push_back(WholeNumberValue(numbers[i], columns[i].IsUnsigned));
                continue;
            }
            if (lengths[i] >= static_cast<unsigned long>(buffers[i].size())) {
                // Longer than the buffer (MYSQL_DATA_TRUNCATED): read the column whole.
                QByteArray whole(static_cast<qsizetype>(lengths[i]) + 1, '\0');
                MYSQL_BIND one;
                std::memset(&one, 0, sizeof one);
                unsigned long len = 0;
                one.buffer_type = MYSQL_TYPE_STRING;
                one.buffer = whole.data();
                one.buffer_length = static_cast<unsigned long>(whole.size());
                one.length = &len;
                // Fetches this one column of the current row again, from offset 0, into the larger
                // buffer.
                if (mysql_stmt_fetch_column(handle, &one, static_cast<unsigned>(i), 0) != 0) stmtError();
                cells.push_back(typed.Value(i, whole.constData(), len));
            } else {
                cells.push_back(typed.Value(i, buffers[i].constData(), lengths[i]));
            }
        }
    }
    mysql_stmt_free_result(handle);
    DrainStatementResults(handle);
    rows.SetCells(std::move(columns), std::move(cells));
    return rows;
}

// ---------------------------------------------------------------- selects sent ahead

namespace {

// Waits until the session's socket is ready for what the library waits for
// (MYSQL_WAIT_* flags) and tells what it is ready for.
int WaitForSocket(MYSQL* mysql, int waitFor)
{
    pollfd socket{};
    socket.fd = mysql_get_socket(mysql);
    if (waitFor & MYSQL_WAIT_READ) socket.events |= POLLIN;
    if (waitFor & MYSQL_WAIT_WRITE) socket.events |= POLLOUT;
    if (waitFor & MYSQL_WAIT_EXCEPT) socket.events |= POLLPRI;
    // Without the time-out flag the wait has no limit.
    const int timeout = (waitFor & MYSQL_WAIT_TIMEOUT) ? static_cast<int>(mysql_get_timeout_value_ms(mysql)) : -1;
    int ready = -1;
    if (socket.fd >= 0) {
        do {
            ready = poll(&socket, 1, timeout);
        } while (ready < 0 && errno == EINTR);
    }
    // No socket to wait on, or no waiting possible: the library tries its
    // reading or writing and meets the failure itself.
    if (ready < 0) return waitFor & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE);
    if (ready == 0) return MYSQL_WAIT_TIMEOUT;
    int what = 0;
    // A hang-up or an error counts as readable, so that the library reads and finds the failure
    // itself.
    if (socket.revents & (POLLIN | POLLHUP | POLLERR)) what |= MYSQL_WAIT_READ;
    if (socket.revents & POLLOUT) what |= MYSQL_WAIT_WRITE;
    if (socket.revents & POLLPRI) what |= MYSQL_WAIT_EXCEPT;
    return what;
}

}  // namespace

// Sends a select without waiting for its answer, so that the caller can do other work meanwhile.
// Gives the ticket for ReceiveSelect, or 0 when nothing was sent: another select is still
// unclaimed, or the session uses TLS.
quint64 Connection::SendSelect(const QString& sql, const QVariantList& params)
{
    RequireOpen();
    if (sent_ || UsesTls()) return 0;
    auto sent = std::make_unique<SentSelect>();
    sent->Sql = sql.toUtf8();
    // The parameters are bound inside the heap object, so their addresses stay the same when the
    // pointer is moved into sent_ below.
    sent->Handle = BoundStatement(sent->Sql, params, sent->Bound);
    ++roundTrips_;
    sent->Waiting = mysql_stmt_execute_start(&sent->Failed, sent->Handle);
    sent->Ticket = ++lastTicket_;
    sent_ = std::move(sent);
    return sent_->Ticket;
}

// Reads the answer of the select sent ahead to its end, which frees the session for another
// statement. A second call does nothing, and the result stays until its ticket is claimed or
// dropped.
void Connection::SettleSent()
{
    if (!sent_ || sent_->Settled) return;
    SentSelect& sent = *sent_;
    sent.Settled = true;
    while (sent.Waiting != 0)
        sent.Waiting = mysql_stmt_execute_cont(&sent.Failed, sent.Handle, WaitForSocket(mysql_, sent.Waiting));
    try {
        if (sent.Failed != 0) ThrowStatementError(sent.Sql, sent.Handle);
        sent.Rows = StatementResult(sent.Sql, sent.Handle, true);
    } catch (const DatabaseError& error) {
        // Kept for ReceiveSelect and not thrown here, because the caller is often an unrelated
        // statement that only needs the session free.
        sent.Error = error;
    }
}

// Gives nothing for a ticket that is not the one outstanding, such as 0 or one already claimed. A
// failure of the select itself is thrown here.
std::optional<RowSet> Connection::ReceiveSelect(quint64 ticket)
{
    if (!sent_ || sent_->Ticket != ticket) return std::nullopt;
    SettleSent();
    // Taken out of sent_ before the error is thrown, so that the next SendSelect can go ahead in
    // either case.
    const std::unique_ptr<SentSelect> sent = std::move(sent_);
    if (sent->Error) throw *sent->Error;
    return std::move(sent->Rows);
}

void Connection::DropSelect(quint64 ticket)
{
    if (!sent_ || sent_->Ticket != ticket) return;
    // The answer is read even though nobody wants it: it is on its way, and the session takes no
    // other statement before it.
    SettleSent();
    sent_.reset();
}

RowSet Connection::Select(const QString& sql, const QVariantList& params)
{
    RequireOpen();
    const QByteArray text = sql.toUtf8();
    if (params.isEmpty()) return SelectText(text);
    return SelectPrepared(text, params, true);
}

void Connection::Execute(const QString& sql, const QVariantList& params)
{
    RequireOpen();
    const QByteArray text = sql.toUtf8();
    if (params.isEmpty()) {
        SelectText(text);
        return;
    }
    SelectPrepared(text, params, false);
}

// Uses a prepared statement even without parameters, so repeated SQL is prepared only once while
// it stays in the cache.
RowSet Connection::PreparedSelect(const QString& sql, const QVariantList& params)
{
    RequireOpen();
    return SelectPrepared(sql.toUtf8(), params, true);
}

// Prepares the SQL without running it and tells how many columns it would return; 0 for a
// statement without a result set.
int Connection::PreparedColumnCount(const QString& sql)
{
    RequireOpen();
    SettleSent();
    return static_cast<int>(mysql_stmt_field_count(PreparedStatement(sql.toUtf8())));
}

void Connection::ExecuteScript(const QString& sql)
{
    RequireOpen();
    SettleSent();
    const QByteArray text = sql.toUtf8();
    if (mysql_set_server_option(mysql_, MYSQL_OPTION_MULTI_STATEMENTS_ON) != 0) ThrowError();
    // Switches multiple statements off again on each way out, exceptions included, so that the
    // text given to Select or Execute stays limited to one statement.
    struct MultiOff {
        MYSQL* m;
        ~MultiOff() { mysql_set_server_option(m, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
    } restore{mysql_};
    ++roundTrips_;
    if (mysql_real_query(mysql_, text.constData(), static_cast<unsigned long>(text.size())) != 0) ThrowError();
    for (;;) {
        if (MYSQL_RES* result = mysql_store_result(mysql_)) mysql_free_result(result);
        else if (mysql_field_count(mysql_) != 0) ThrowError();
        // An error in a later statement shows only here, after the ones before it have already
        // run. The script as a whole is not undone.
        const int next = mysql_next_result(mysql_);
        if (next == -1) break;
        if (next > 0) ThrowError();
    }
}

// The value was noted when the last statement without a result set ran through Select or Execute;
// selects and scripts leave it as it was.
qint64 Connection::LastInsertID() const { return lastInsertId_; }

void Connection::Commit()
{
    RequireOpen();
    SettleSent();
    ++roundTrips_;
    if (mysql_commit(mysql_) != 0) ThrowError();
}

// Unlike Commit it does not throw on a closed connection, so a clean-up after a lost session can
// call it.
void Connection::Rollback()
{
    if (!IsOpen()) return;
    SettleSent();
    ++roundTrips_;
    mysql_rollback(mysql_);
}

QString Connection::Escape(const QString& text) const
{
    const QByteArray in = text.toUtf8();
    // At worst each byte gets a backslash, and the library adds a closing zero: 7 bytes need room
    // for 15. The text O'Brien comes back as 8 bytes, without quotes around it.
    QByteArray out(in.size() * 2 + 1, '\0');
    unsigned long n;
    if (mysql_ && open_) {
        n = mysql_real_escape_string(mysql_, out.data(), in.constData(), static_cast<unsigned long>(in.size()));
    } else {
        n = mysql_escape_string(out.data(), in.constData(), static_cast<unsigned long>(in.size()));
    }
    out.truncate(static_cast<qsizetype>(n));
    return QString::fromUtf8(out);
}

QString Connection::ServerVersion() const
{
    return mysql_ && open_ ? QString::fromUtf8(mysql_get_server_info(mysql_)) : QString();
}

bool Connection::UsesTls() const { return mysql_ && open_ && mysql_get_ssl_cipher(mysql_) != nullptr; }

qint64 Connection::ThreadID() const { return mysql_ && open_ ? static_cast<qint64>(mysql_thread_id(mysql_)) : 0; }

// Only the outermost call starts a transaction on the server; inner ones just raise the depth. The
// depth rises after the start succeeded, so a failed start needs no matching end.
void Connection::BeginTransaction()
{
    if (transactionDepth_ == 0) {
        RequireOpen();
        SettleSent();
        ++roundTrips_;
        const char* begin = "START TRANSACTION";
        if (mysql_real_query(mysql_, begin, static_cast<unsigned long>(std::strlen(begin))) != 0) ThrowError();
        transactionFailed_ = false;
    }
    ++transactionDepth_;
}

void Connection::CommitTransaction()
{
    if (transactionDepth_ <= 0) return;
    if (--transactionDepth_ > 0) return;
    // An inner scope gave up earlier, so the whole cannot be kept: begin, begin, rollback, commit
    // takes the depth to 1, 2, 1, 0 and ends here with a rollback. The exception tells the outer
    // caller that nothing was saved.
    if (transactionFailed_) {
        transactionFailed_ = false;
        Rollback();
        throw DatabaseError(0, QStringLiteral("The transaction failed and was rolled back"));
    }
    Commit();
}

// An inner rollback cannot undo its part alone, so it only marks the transaction as failed; the
// outermost end then undoes everything.
void Connection::RollbackTransaction()
{
    if (transactionDepth_ <= 0) return;
    transactionFailed_ = true;
    if (--transactionDepth_ == 0) {
        transactionFailed_ = false;
        Rollback();
    }
}

// Ends a scope that only read. Unlike RollbackTransaction it does not mark a failure, so as an
// inner scope it leaves the outer one free to commit.
void Connection::LeaveTransaction()
{
    if (transactionDepth_ <= 0) return;
    if (--transactionDepth_ == 0) {
        // Nothing was written; a failure marked by an inner scope still counts.
        transactionFailed_ = false;
        Rollback();
    }
}

void Connection::MarkTransactionFailed()
{
    // Dooms the open transaction without ending a scope: CommitTransaction will then roll back and
    // throw. Outside a transaction the mark is not set, so it cannot spoil the next one.
    if (transactionDepth_ > 0) transactionFailed_ = true;
}

}  // namespace Data
