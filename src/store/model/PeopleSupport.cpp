/*
 * Builds and runs inserts, journal entries and name lookups that handle many rows per statement.
 * The inserts take their column list from the application's field table, which must be filled
 * beforehand, and lay the caller's values over its defaults. The lookups drop repeated ids, split
 * the rest into chunks and bind each chunk to a matching run of question marks. No routine here
 * opens a transaction, so when a later statement of a batch fails, undoing the earlier ones is up
 * to a transaction of the caller.
 */
#include "model/PeopleInternal.h"

#include "app/App.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QSet>

namespace People::Detail {

namespace {

// At most this many bound values in one statement (the server allows 65535).
constexpr qsizetype kMaxBoundValues = 20000;

// The default is kept as text for every column type and bound as text, which leaves the conversion
// to the server.
struct ColumnDefault {
    QString Name;
    QString Default;
};

// The columns a new row of the item type gets, with their defaults.
std::vector<ColumnDefault> DefaultColumns(qint64 itemType)
{
    // Field numbers start at 1 and may have gaps, hence the InUse test. Auto-increment columns are
    // left out so that the server numbers the row. Item type 10003 reads the entries of table 3.
    std::vector<ColumnDefault> columns;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const auto& entry = App().Fields.Entry(itemType - 10000, field);
        if (!entry.InUse || entry.DataType == BackupRestore::kAutoIncrement) continue;
        columns.push_back({entry.Name, entry.DefaultValue});
    }
    return columns;
}

// Ignores case and returns the first match, or -1. Both insert routines look up table columns
// among the given names, so a given name that the table lacks is dropped without an error.
qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// Marks(3) gives "?,?,?". Zero gives an empty text, which would make IN () invalid; the lookups
// avoid that because an empty id list yields no chunk.
QString Marks(qsizetype n)
{
    QString marks;
    marks.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return marks;
}

QVariantList IdParams(const QList<qint64>& ids)
{
    QVariantList params;
    params.reserve(ids.size());
    for (qint64 id : ids) params << Id(id);
    return params;
}

// Keeps the first appearance of each id in its place: 5, 3, 5 becomes 5, 3. The set serves only
// the membership test, as it has no order of its own.
QList<qint64> Distinct(const QList<qint64>& ids)
{
    QList<qint64> result;
    QSet<qint64> seen;
    for (qint64 id : ids)
        if (!seen.contains(id)) {
            seen.insert(id);
            result << id;
        }
    return result;
}

// Five ids with size 2 give chunks of 2, 2 and 1. The size must be above zero, or the loop would
// not advance.
std::vector<QList<qint64>> Chunks(const QList<qint64>& ids, qsizetype size)
{
    std::vector<QList<qint64>> chunks;
    for (qsizetype i = 0; i < ids.size(); i += size) chunks.push_back(ids.mid(i, size));
    return chunks;
}

// This is the local time of this machine, not the server's, to the second.
QString NowText() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Returns the new row's id, or 0 when the insert fails.
qint64 InsertRow(qint64 itemType, const Data::ColumnValues& values)
{
    QStringList columns;
    QVariantList row;
    for (const auto& [name, value] : values) {
        columns << name;
        row << value;
    }
    QStringList names;
    QVariantList params;
    for (const ColumnDefault& column : DefaultColumns(itemType)) {
        names << Data::BackQuoted(column.Name);
        // The default applies only when the column was not given at all; a null that was given is
        // bound as null.
        const qsizetype given = IndexOfName(columns, column.Name);
        params << (given >= 0 ? row[given] : QVariant(column.Default));
    }
    // These three follow the table's columns in both lists, in the same order. The field table
    // must not supply them as well, since an INSERT may name a column only once.
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    params << Id(Data::CurrentUserID) << NowText() << Id(0);
    const QString sql = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + Marks(params.size()) +
                        QLatin1Char(')');
    if (!Data::SQLExecute(sql, params)) return 0;
    // The id has to be read before another insert on this connection replaces it.
    return Data::DB ? Data::DB->LastInsertID() : 0;
}

// Every row must hold its values in the order of the given columns and be as long as that list,
// because the values are fetched by index without a check. No rows counts as success.
bool InsertRows(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    if (rows.empty()) return true;
    const auto defaults = DefaultColumns(itemType);
    QStringList names;
    // For each table column: the index of the given value, or -1 for the default.
    std::vector<qsizetype> source;
    // With StaffID, ActID given and table columns ActID, Level, StaffID, the sources are 1, -1, 0.
    // Working this out once spares a name search per row.
    for (const ColumnDefault& column : defaults) {
        names << Data::BackQuoted(column.Name);
        source.push_back(IndexOfName(columns, column.Name));
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    const qsizetype perRow = names.size();
    const QString tuple = QLatin1Char('(') + Marks(perRow) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
    // With 12 table columns a row binds 15 values, so a statement takes 1333 rows and 19995
    // values; 3000 rows then go out as 1333, 1333 and 334. The lower limit of 1 keeps the loop
    // below advancing.
    const qsizetype rowsPerStatement = std::max<qsizetype>(1, kMaxBoundValues / perRow);
    const QString now = NowText();

    for (size_t start = 0; start < rows.size(); start += size_t(rowsPerStatement)) {
        const size_t end = std::min(rows.size(), start + size_t(rowsPerStatement));
        QStringList tuples;
        QVariantList params;
        params.reserve(qsizetype(end - start) * perRow);
        for (size_t r = start; r < end; ++r) {
            for (size_t c = 0; c < defaults.size(); ++c)
                params << (source[c] >= 0 ? rows[r][source[c]] : QVariant(defaults[c].Default));
            params << Id(Data::CurrentUserID) << now << Id(0);
            tuples << tuple;
        }
        if (!Data::SQLExecute(head + tuples.join(QLatin1Char(',')), params)) return false;
    }
    return true;
}

// Each statement takes up to 2500 entries, 20000 divided by 8. That 8 has to match the marks and
// the column list below. All entries of a call share one time and are marked as undoable; an empty
// list runs nothing and succeeds.
bool WriteLogEntries(const std::vector<LogEntry>& entries)
{
    constexpr qsizetype kPerRow = 8;
    const qsizetype rowsPerStatement = kMaxBoundValues / kPerRow;
    const QString now = NowText();
    for (size_t start = 0; start < entries.size(); start += size_t(rowsPerStatement)) {
        const size_t end = std::min(entries.size(), start + size_t(rowsPerStatement));
        QStringList tuples;
        QVariantList params;
        for (size_t i = start; i < end; ++i) {
            const LogEntry& e = entries[i];
            tuples << QStringLiteral("(?,?,?,?,?,?,?,?)");
            params << Id(e.Function) << Id(e.ItemType) << Id(e.RecordID) << Id(1) << Id(Data::CurrentUserID) << now
                   << e.Text << e.Image;
        }
        if (!Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, "
                                             "LogInfo, JournalBI) VALUES ") +
                                  tuples.join(QLatin1Char(',')),
                              params))
            return false;
    }
    return true;
}

// An empty result may mean a failed read, an unknown id or an empty name.
QString ActName(qint64 actId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name` FROM act WHERE ActID=?"), {Id(actId)})) return QString();
    const QString name = rows.AfterLastRow() ? QString() : rows.Column(QStringLiteral("Name")).StringValue();
    rows.Close();
    return name;
}

// Ids without a row get no entry. A failed chunk ends the work and returns the names read so far,
// so a gap does not prove that the activity is missing.
QHash<qint64, QString> ActNames(const QList<qint64>& actIds)
{
    QHash<qint64, QString> names;
    for (const QList<qint64>& chunk : Chunks(Distinct(actIds))) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ActID, `Name` FROM act WHERE ActID IN (") + Marks(chunk.size()) +
                                 QLatin1Char(')'),
                             IdParams(chunk)))
            return names;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            names.insert(rows.Column(QStringLiteral("ActID")).IntegerValue(),
                         rows.Column(QStringLiteral("Name")).StringValue());
        rows.Close();
    }
    return names;
}

QHash<qint64, QString> EventDescriptions(const QList<qint64>& eventIds, bool withDate)
{
    QHash<qint64, QString> texts;
    for (const QList<qint64>& chunk : Chunks(Distinct(eventIds))) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID, event.Custom, event.DayOfCamp, etype.`Name` AS ETypeName, "
                                            "act.`Name` AS ActName, actloc.`Name` AS ActLocName, period.`Name` AS PeriodName "
                                            "FROM event LEFT JOIN etype ON event.ETypeID=etype.ETypeID "
                                            "LEFT JOIN act ON event.ActID=act.ActID "
                                            "LEFT JOIN actloc ON event.ActLocID=actloc.ActLocID "
                                            "LEFT JOIN period ON event.PeriodID=period.PeriodID WHERE event.EventID IN (") +
                                 Marks(chunk.size()) + QLatin1Char(')'),
                             IdParams(chunk)))
            return texts;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const QString custom = rows.Column(QStringLiteral("Custom")).StringValue();
            // A custom text replaces the built one entirely. Otherwise activity and event type are
            // joined with no space between them: "Swim", an empty type and "Lake" give "Swim
            // Lake".
            QString text = !custom.isEmpty()
                               ? custom
                               : rows.Column(QStringLiteral("ActName")).StringValue() +
                                     rows.Column(QStringLiteral("ETypeName")).StringValue() + QLatin1Char(' ') +
                                     rows.Column(QStringLiteral("ActLocName")).StringValue();
            // The day and period are added to custom texts too.
            if (withDate)
                text += QLatin1Char(' ') + Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0,
                                                              rows.Column(QStringLiteral("PeriodName")).StringValue());
            texts.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(), text);
        }
        rows.Close();
    }
    return texts;
}

// An event that is unknown or could not be read gives an empty text.
QString EventDescription(qint64 eventId, bool withDate)
{
    return EventDescriptions({eventId}, withDate).value(eventId);
}

}  // namespace People::Detail
