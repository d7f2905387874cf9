#include "data/Batch.h"

#include "data/App.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/EventQuality.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"

#include <QSet>

#include <algorithm>

namespace Batch {

namespace {

struct ColumnDefault {
    QString Name;
    QString Default;
};

// The columns a new row of the item type gets, with their defaults.
std::vector<ColumnDefault> DefaultColumns(qint64 itemType)
{
    std::vector<ColumnDefault> columns;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const auto& entry = App().Fields.Entry(itemType - 10000, field);
        if (!entry.InUse || entry.DataType == BackupRestore::kAutoIncrement) continue;
        columns.push_back({entry.Name, entry.DefaultValue});
    }
    return columns;
}

using Data::Id;

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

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

std::vector<QList<qint64>> Chunks(const QList<qint64>& ids, qsizetype size)
{
    std::vector<QList<qint64>> chunks;
    for (qsizetype i = 0; i < ids.size(); i += size) chunks.push_back(ids.mid(i, size));
    return chunks;
}

QString IdArray(const QList<qint64>& ids)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i) text += QLatin1Char(',');
        text += QString::number(ids[i]);
    }
    return text + QLatin1Char(']');
}

QString PairArray(const std::vector<std::pair<qint64, qint64>>& pairs)
{
    QString text = QStringLiteral("[");
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i) text += QLatin1Char(',');
        text += QLatin1Char('[') + QString::number(pairs[i].first) + QLatin1Char(',') + QString::number(pairs[i].second) +
                QLatin1Char(']');
    }
    return text + QLatin1Char(']');
}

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
        const qsizetype given = IndexOfName(columns, column.Name);
        params << (given >= 0 ? row[given] : QVariant(column.Default));
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    params << Id(Data::CurrentUserID) << Data::SQLNow() << Id(0);
    const QString sql = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                        names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") + Marks(params.size()) +
                        QLatin1Char(')');
    if (!Data::SQLExecute(sql, params)) return 0;
    const qint64 key = Data::DB ? Data::DB->LastInsertID() : 0;
    // A rating cached for the key before the event existed goes.
    if (itemType == ItemType::Event && key > 0 && !Events::ClearEventQualityOfNewEvents({key})) return 0;
    Data::RecordChanged(itemType, key);
    if (IsTicketItemType(itemType)) {
        const qsizetype event = IndexOfName(columns, QStringLiteral("EventID"));
        if (event >= 0) Data::RecordChanged(ItemType::Event, row[event].toLongLong(), itemType);
    }
    return key;
}

namespace {

// After one multi-row INSERT of count rows: its keys are LAST_INSERT_ID()
// and the count-1 after it in the server's step. Replicated and multi-primary
// servers step by @@auto_increment_increment (the first key already carries
// @@auto_increment_offset), so the step is read with the check. Checked by
// counting the rows at those keys that this connection's user stamped just
// now, so a server that interleaves keys of concurrent inserts fails the
// insertion rather than misnaming rows.
bool AppendStatementKeys(qint64 itemType, qint64 count, QList<qint64>& keys)
{
    const qint64 first = Data::DB ? Data::DB->LastInsertID() : 0;
    if (first <= 0) return false;
    const QString key = Data::BackQuoted(Data::GetKeyField(itemType));
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT @@SESSION.auto_increment_increment AS Step, (SELECT COUNT(*) FROM `") +
                             Data::GetTableName(itemType) + QStringLiteral("` WHERE ") + key + QStringLiteral(">=? AND ") +
                             key + QStringLiteral("<=? + (? - 1) * @@SESSION.auto_increment_increment AND MOD(CAST(") +
                             key + QStringLiteral(" AS SIGNED) - ?, @@SESSION.auto_increment_increment)=0 AND "
                                                  "UpdateBy=? AND Seq=0) AS Made"),
                         {Id(first), Id(first), Id(count), Id(first), Id(Data::CurrentUserID)}))
        return false;
    const qint64 step = rows.Column(QStringLiteral("Step")).IntegerValue();
    if (step < 1 || rows.Column(QStringLiteral("Made")).IntegerValue() != count) {
        Debug::Print(QStringLiteral("Batch insert: the new keys were not the server's steps"));
        return false;
    }
    for (qint64 k = 0; k < count; ++k) keys << first + k * step;
    return true;
}

// The body of InsertRows; keys, when given, receive the new keys.
bool InsertRowsInto(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows,
                    QList<qint64>* keys)
{
    if (rows.empty()) return true;
    // New events lose the ratings cached for their keys before they existed,
    // so their keys are needed whether the caller asks for them or not.
    QList<qint64> eventKeys;
    if (!keys && itemType == ItemType::Event) keys = &eventKeys;
    const qsizetype keysBefore = keys ? keys->size() : 0;
    const auto defaults = DefaultColumns(itemType);
    QStringList names;
    // For each table column: the index of the given value, or -1 for the default.
    std::vector<qsizetype> source;
    for (const ColumnDefault& column : defaults) {
        names << Data::BackQuoted(column.Name);
        source.push_back(IndexOfName(columns, column.Name));
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    const qsizetype perRow = names.size();
    const QString tuple = QLatin1Char('(') + Marks(perRow) + QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO `") + Data::GetTableName(itemType) + QStringLiteral("` (") +
                         names.join(QLatin1Char(',')) + QStringLiteral(") VALUES ");
    const qsizetype rowsPerStatement = std::max<qsizetype>(1, kMaxBoundValues / perRow);
    const QString now = Data::SQLNow();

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
        if (keys && !AppendStatementKeys(itemType, qint64(end - start), *keys)) return false;
    }
    if (itemType == ItemType::Event && !Events::ClearEventQualityOfNewEvents(keys->mid(keysBefore))) return false;
    // New tickets are reported as changes of their events.
    const qsizetype event = IsTicketItemType(itemType) ? IndexOfName(columns, QStringLiteral("EventID")) : -1;
    if (event >= 0) {
        QList<qint64> events;
        for (const QVariantList& row : rows) events << row[event].toLongLong();
        Data::RecordsChanged(ItemType::Event, events, itemType);
    }
    return true;
}

}  // namespace

bool StatementKeys(qint64 itemType, qint64 count, QList<qint64>& keys)
{
    return AppendStatementKeys(itemType, count, keys);
}

bool InsertRows(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows)
{
    return InsertRowsInto(itemType, columns, rows, nullptr);
}

bool InsertRowsWithKeys(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows,
                        QList<qint64>& keys)
{
    keys.clear();
    return InsertRowsInto(itemType, columns, rows, &keys);
}

bool WriteLogEntries(const std::vector<LogEntry>& entries)
{
    const qsizetype rowsPerStatement = kLogEntriesPerStatement;
    const QString now = Data::SQLNow();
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
    std::vector<JournalledRecord> journalled;
    journalled.reserve(entries.size());
    for (const LogEntry& e : entries) journalled.push_back({e.ItemType, e.RecordID, e.Image});
    ReportJournalled(journalled);
    return true;
}

}  // namespace Batch
