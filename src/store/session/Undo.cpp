// Undo of journal entries. The record image comes from the shared log table, so
// it is checked before any of it reaches SQL: only columns that the item type's
// table has are accepted, names are back-quoted, every value is bound. An
// entry writes back only where its row still holds what it wrote (Undo.h).

#include "session/Undo.h"

#include "data/Journal.h"

#include "data/App.h"
#include "data/Batch.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "session/UserStore.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>

namespace {

using Data::SQLNow;
using Undo::Check;
using Undo::Decide;
using Undo::Finding;

struct TableColumn {
    QString Name;       // as the column definitions spell it
    QVariant Default;   // bound when a restored row's image lacks the column
    qint64 DataType = BackupRestore::kVarchar;  // its type code (data/FieldInfo.h)
};

// The columns an undo may write for the item type, by lower-cased name: the
// column definitions in use plus the bookkeeping columns.
QHash<QString, TableColumn> WritableColumns(qint64 itemType)
{
    QHash<QString, TableColumn> columns;
    const qint64 row = itemType - 10000;
    if (row < 1 || row > BackupRestore::FieldTable::kMaxRow) return columns;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const auto& entry = App().Fields.Entry(row, field);
        if (!entry.InUse || entry.Name.isEmpty()) continue;
        columns.insert(entry.Name.toLower(), {entry.Name, entry.DefaultValue, entry.DataType});
    }
    if (columns.isEmpty()) return columns;
    columns.insert(QStringLiteral("updateby"),
                   {QStringLiteral("UpdateBy"), QVariant::fromValue<qlonglong>(Data::CurrentUserID)});
    columns.insert(QStringLiteral("updatedate"), {QStringLiteral("UpdateDate"), SQLNow()});
    columns.insert(QStringLiteral("seq"), {QStringLiteral("Seq"), QVariant::fromValue<qlonglong>(0)});
    return columns;
}

// The password pair is never written back: not the digest, which images leave
// out, and not the method that belongs to it. A restored deleted account gets
// the defaults (no password), so it cannot log in until one is set.
bool NeverRestored(const QString& table, const QString& column)
{
    return IsPasswordDigestColumn(table, column) ||
           (table == QLatin1String("user") && column.compare(QLatin1String("PwdMethod"), Qt::CaseInsensitive) == 0);
}

QVariant BoundValue(const QJsonValue& value, qint64 logId, const QString& column)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QVariant();
    case QJsonValue::Bool:
        return QVariant::fromValue<qlonglong>(value.toBool() ? 1 : 0);
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::fabs(number) < 9007199254740992.0)
            return QVariant::fromValue<qlonglong>(qlonglong(number));
        return number;
    }
    case QJsonValue::String:
        return value.toString();
    default:
        throw UndoError(QStringLiteral("Journal entry %1 holds a value for %2 that is not a column value")
                            .arg(logId)
                            .arg(column));
    }
}

qint64 KeyOfImage(const QJsonValue& value)
{
    if (value.isDouble()) return qint64(value.toDouble());
    if (value.isString()) return value.toString().trimmed().toLongLong();
    return 0;
}

// ---------------------------------------------------------------------------
// The plan of an undo run: the entries as read, the rows as they are, and
// what the run writes.

// One journal entry as read.
struct LoggedEntry {
    qint64 LogID = 0;
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    qint64 Kind = 0;
    qint64 UserID = 0;
    bool AllowUndo = false;
    QString Info;
    QString Image;
};

// A later entry of a record: who changed it, and the row as that change found it.
struct LaterEntry {
    qint64 LogID = 0;
    qint64 UserID = 0;
    qint64 Kind = 0;      // kLogUpdate or kLogDelete
    bool Undone = false;  // undone since (a deletion: the row is back)
    QJsonObject Image;
};

// The item type's table, key and the columns an undo may write.
struct TableOf {
    QString Table;
    QString Key;
    QHash<QString, TableColumn> Writable;
};

// One row's write: a re-insert with every column, or an update of some.
struct RowWrite {
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    bool Insert = false;
    QStringList Names;
    QVariantList Values;

    void Set(const QString& name, const QVariant& value)
    {
        const qsizetype at = Names.indexOf(name);
        if (at >= 0) {
            Values[at] = value;
            return;
        }
        Names << name;
        Values << value;
    }
};

using RecordKey = QPair<qint64, qint64>;  // item type, record id

struct Plan {
    std::vector<Check> Checks;
    QList<qint64> Undone;            // the entries the run marks undone
    std::vector<RowWrite> Writes;    // in the order first planned
    QHash<RecordKey, qsizetype> WriteOf;
};

bool IsBookkeeping(const QString& lowerName)
{
    return lowerName == QLatin1String("seq") || lowerName == QLatin1String("updateby") ||
           lowerName == QLatin1String("updatedate");
}

const TableOf& TableFor(QHash<qint64, TableOf>& tables, qint64 itemType, qint64 logId)
{
    auto found = tables.find(itemType);
    if (found != tables.end()) return *found;
    TableOf table;
    table.Writable = WritableColumns(itemType);
    table.Table = Data::GetTableName(itemType);
    if (!table.Writable.isEmpty()) table.Key = Data::GetKeyField(itemType);
    if (table.Writable.isEmpty() || table.Table.startsWith(QLatin1String("<<")) ||
        table.Key.startsWith(QLatin1String("<<")))
        throw UndoError(
            QStringLiteral("Journal entry %1 names item type %2, which has no table").arg(logId).arg(itemType));
    return *tables.insert(itemType, table);
}

// The image of an entry, checked member by member against its table.
QJsonObject CheckedImage(const LoggedEntry& entry, const TableOf& table)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(entry.Image.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw UndoError(QStringLiteral("Journal entry %1 holds no readable record").arg(entry.LogID));
    const QJsonObject record = document.object();
    for (auto member = record.begin(); member != record.end(); ++member) {
        const QString name = member.key();
        if (name.compare(table.Key, Qt::CaseInsensitive) == 0) {
            if (KeyOfImage(member.value()) != entry.RecordID)
                throw UndoError(QStringLiteral("Journal entry %1 holds the record of another key").arg(entry.LogID));
            continue;
        }
        if (NeverRestored(table.Table, name)) continue;
        if (!table.Writable.contains(name.toLower()))
            throw UndoError(QStringLiteral("Journal entry %1 names the column \"%2\", which table %3 does not have")
                                .arg(entry.LogID)
                                .arg(name, table.Table));
        BoundValue(member.value(), entry.LogID, name);
    }
    return record;
}

QJsonObject ParsedObject(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The columns of an image that an undo compares and writes back: all but the
// key, the save stamps and the password pair.
bool IsCompared(const TableOf& table, const QString& name)
{
    return name.compare(table.Key, Qt::CaseInsensitive) != 0 && !NeverRestored(table.Table, name) &&
           !IsBookkeeping(name.toLower());
}

// The Seq a row or image holds; none when it holds no number there.
std::optional<qint64> SeqOf(const QJsonObject& row)
{
    for (auto member = row.begin(); member != row.end(); ++member)
        if (member.key().compare(QLatin1String("Seq"), Qt::CaseInsensitive) == 0)
            return member.value().isDouble() ? std::optional<qint64>(qint64(member.value().toDouble())) : std::nullopt;
    return std::nullopt;
}

bool SameCompared(const QJsonObject& image, const QJsonObject& row, const TableOf& table)
{
    for (auto member = image.begin(); member != image.end(); ++member)
        if (IsCompared(table, member.key()) && member.value() != row.value(member.key())) return false;
    return true;
}

// True when the image is the row as an Add leaves it (Data::NewRecord): Seq 0
// and every compared column at its default. Date columns are not compared:
// theirs is the day the program that made the row was started.
bool IsNewRecordImage(const QJsonObject& image, const TableOf& table)
{
    if (SeqOf(image) != 0) return false;
    for (auto member = image.begin(); member != image.end(); ++member) {
        if (!IsCompared(table, member.key())) continue;
        const auto column = table.Writable.constFind(member.key().toLower());
        if (column == table.Writable.constEnd()) return false;
        if (column->DataType == BackupRestore::kDateTime) continue;
        const QString made = column->Default.toString();
        if (column->DataType == BackupRestore::kVarchar) {
            if (!member.value().isString() || member.value().toString() != made) return false;
            continue;
        }
        bool number = false;
        const double value = made.toDouble(&number);
        if (!number || !member.value().isDouble() || member.value().toDouble() != value) return false;
    }
    return true;
}

// What became of an update entry's row since the entry.
enum class Since {
    Known,        // the first state after the entry carries the Seq the entry left: what it wrote is known
    Unlogged,     // a change that no journal entry shows came between the entry and the next state
    OtherRecord,  // the record was deleted since, or the key holds a row whose Seq went back: another record
};

// first: the next state after the entry (the next entry's image, else the
// row), which is what the entry wrote when Known. undoneNow: the entries this
// run takes back before this one (a deletion among them brings the row back).
Since RowSince(const QJsonObject& image, const std::vector<LaterEntry>& later, const QSet<qint64>& undoneNow,
               const QJsonObject& row, const TableOf& table, const QJsonObject*& first)
{
    first = later.empty() ? &row : &later.front().Image;
    for (const LaterEntry& entry : later)
        if (entry.Kind == kLogDelete && !entry.Undone && !undoneNow.contains(entry.LogID)) return Since::OtherRecord;
    const std::optional<qint64> seq = SeqOf(image);
    if (!seq) return Since::Unlogged;
    // Seq never goes back on one record.
    qint64 floor = *seq;
    for (const LaterEntry& entry : later) {
        const std::optional<qint64> at = SeqOf(entry.Image);
        if (!at) return Since::Unlogged;
        if (*at < floor) return Since::OtherRecord;
        floor = *at;
    }
    const std::optional<qint64> now = SeqOf(row);
    if (!now) return Since::Unlogged;
    if (*now < floor) return Since::OtherRecord;
    // Every write moves Seq on by one: the entry's own write left seq + 1.
    const qint64 next = *SeqOf(*first);
    if (next == *seq + 1) return Since::Known;
    if (next == *seq && SameCompared(image, *first, table)) return Since::Known;  // the entry wrote nothing
    return next > *seq ? Since::Unlogged : Since::OtherRecord;
}

// Runs sql once per chunk of ids, "%IN%" standing for the chunk's marks, the
// leading values bound before them.
bool SelectChunks(const QString& sql, const QVariantList& leading, const QList<qint64>& ids,
                  const std::function<void(Data::RowSet&)>& take)
{
    for (const QList<qint64>& chunk : Batch::Chunks(ids, 1000)) {
        QString text = sql;
        text.replace(QStringLiteral("%IN%"), Batch::Marks(chunk.size()));
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, text, leading + Batch::IdParams(chunk))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) take(rows);
    }
    return true;
}

QString FirstItem(const QString& info)
{
    return info.section(QStringLiteral("; "), 0, 0).trimmed();
}

// Who wrote a later change into one of the columns: the newest later entry
// whose change touched one of them, else the row's UpdateBy.
qint64 LaterChanger(const std::vector<LaterEntry>& later, const std::optional<QJsonObject>& present,
                    const QStringList& columns, const QJsonObject& state)
{
    for (auto it = later.rbegin(); it != later.rend(); ++it) {
        const QJsonObject* next = nullptr;
        if (it != later.rbegin()) next = &std::prev(it)->Image;
        else if (present) next = &*present;
        if (!next) continue;
        for (const QString& column : columns)
            if (it->Image.value(column) != next->value(column)) return it->UserID;
    }
    return qint64(state.value(QStringLiteral("UpdateBy")).toDouble());
}

// Reads the entries (newest first), their rows and the later entries of those
// rows, and decides entry by entry. lock: inside the write's transaction.
bool MakePlan(const std::vector<qint64>& logIds, bool lock, const Decide& decide, Plan& plan, ProgressRun* progress,
              bool& cancelled)
{
    cancelled = false;
    std::vector<qint64> ids = logIds;
    std::sort(ids.begin(), ids.end(), std::greater<>());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    const QString forUpdate = lock ? QStringLiteral(" FOR UPDATE") : QString();
    const qint64 total = qint64(ids.size()) * 2;

    QHash<qint64, LoggedEntry> entries;
    const QList<qint64> idList(ids.begin(), ids.end());
    if (!SelectChunks(QStringLiteral("SELECT LogID, ItemType, RecordID, FN, UserID, AllowUndo, LogInfo, JournalBI "
                                     "FROM log WHERE LogID IN (%IN%)") +
                          forUpdate,
                      {}, idList, [&](Data::RowSet& rows) {
                          LoggedEntry entry;
                          entry.LogID = rows.Column(QStringLiteral("LogID")).IntegerValue();
                          entry.ItemType = rows.Column(QStringLiteral("ItemType")).IntegerValue();
                          entry.RecordID = rows.Column(QStringLiteral("RecordID")).IntegerValue();
                          entry.Kind = rows.Column(QStringLiteral("FN")).IntegerValue();
                          entry.UserID = rows.Column(QStringLiteral("UserID")).IntegerValue();
                          entry.AllowUndo = rows.Column(QStringLiteral("AllowUndo")).BooleanValue();
                          entry.Info = rows.Column(QStringLiteral("LogInfo")).StringValue();
                          entry.Image = rows.Column(QStringLiteral("JournalBI")).StringValue();
                          entries.insert(entry.LogID, entry);
                      }))
        return false;

    // Every undoable entry is checked before any row is read, so that a
    // refused image stops the run before it asks anything.
    QHash<qint64, TableOf> tables;
    QHash<qint64, QJsonObject> images;
    QHash<qint64, QList<qint64>> recordsOf;  // item type -> record ids
    QSet<RecordKey> seen;
    QHash<qint64, qint64> oldestOf;          // item type -> its oldest chosen LogID
    for (qint64 id : ids) {
        const auto found = entries.constFind(id);
        if (found == entries.constEnd() || !found->AllowUndo) continue;
        if (found->Kind != kLogUpdate && found->Kind != kLogDelete)
            throw UndoError(QStringLiteral("Journal entry %1 is of kind %2, which cannot be undone")
                                .arg(id)
                                .arg(found->Kind));
        const TableOf& table = TableFor(tables, found->ItemType, id);
        images.insert(id, CheckedImage(*found, table));
        if (!seen.contains({found->ItemType, found->RecordID})) {
            seen.insert({found->ItemType, found->RecordID});
            recordsOf[found->ItemType] << found->RecordID;
        }
        oldestOf[found->ItemType] = id;  // ids run newest first
    }
    if (progress && !progress->Report(qint64(ids.size()) / 2, total)) {
        cancelled = true;
        return true;
    }

    // The rows as they are, and the later entries of each record.
    QHash<RecordKey, QJsonObject> present;
    QHash<RecordKey, std::vector<LaterEntry>> laterOf;
    for (auto type = recordsOf.constBegin(); type != recordsOf.constEnd(); ++type) {
        const TableOf& table = tables[type.key()];
        const qint64 itemType = type.key();
        if (!SelectChunks(QStringLiteral("SELECT * FROM ") + Data::BackQuoted(table.Table) + QStringLiteral(" WHERE ") +
                              Data::BackQuoted(table.Key) + QStringLiteral(" IN (%IN%)") + forUpdate,
                          {}, type.value(), [&](Data::RowSet& rows) {
                              const qint64 key = rows.Column(table.Key).IntegerValue();
                              present.insert({itemType, key}, ParsedObject(JournalRecord(rows)));
                          }))
            return false;
        // One pass over the journal after the oldest chosen entry (its key
        // range), the records picked out here: the journal has no index by record.
        const QSet<qint64> wanted(type.value().begin(), type.value().end());
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT LogID, UserID, RecordID, FN, AllowUndo, JournalBI FROM log WHERE "
                                            "LogID>? AND ItemType=? AND FN IN (105,106) ORDER BY LogID") +
                                 forUpdate,
                             {QVariant::fromValue<qlonglong>(oldestOf.value(itemType)),
                              QVariant::fromValue<qlonglong>(itemType)}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const qint64 recordId = rows.Column(QStringLiteral("RecordID")).IntegerValue();
            if (!wanted.contains(recordId)) continue;
            LaterEntry later;
            later.LogID = rows.Column(QStringLiteral("LogID")).IntegerValue();
            later.UserID = rows.Column(QStringLiteral("UserID")).IntegerValue();
            later.Kind = rows.Column(QStringLiteral("FN")).IntegerValue();
            later.Undone = !rows.Column(QStringLiteral("AllowUndo")).BooleanValue();
            later.Image = ParsedObject(rows.Column(QStringLiteral("JournalBI")).StringValue());
            laterOf[{itemType, recordId}].push_back(std::move(later));
        }
    }
    if (progress && !progress->Report(qint64(ids.size()), total)) {
        cancelled = true;
        return true;
    }

    // Newest first, each agreed undo changing the rows the older ones meet.
    QHash<RecordKey, std::optional<QJsonObject>> state;
    QHash<qint64, QString> names;
    QSet<qint64> undoneNow;
    for (qint64 id : ids) {
        Check check;
        check.LogID = id;
        const auto found = entries.constFind(id);
        if (found == entries.constEnd() || !found->AllowUndo) {
            plan.Checks.push_back(check);
            continue;
        }
        const LoggedEntry& entry = *found;
        const TableOf& table = tables[entry.ItemType];
        const QJsonObject& image = images[id];
        const RecordKey record{entry.ItemType, entry.RecordID};
        if (!state.contains(record)) {
            const auto row = present.constFind(record);
            state.insert(record, row == present.constEnd() ? std::nullopt : std::optional<QJsonObject>(*row));
        }
        std::optional<QJsonObject>& row = state[record];
        check.Record = Data::GetRecordName(entry.ItemType) + QLatin1Char(' ') + QString::number(entry.RecordID);
        check.Change = FirstItem(entry.Info);

        std::vector<LaterEntry> later;
        for (const LaterEntry& candidate : laterOf.value(record))
            if (candidate.LogID > id) later.push_back(candidate);

        RowWrite write;
        write.ItemType = entry.ItemType;
        write.RecordID = entry.RecordID;
        QJsonObject restored;
        if (entry.Kind == kLogDelete) {
            check.Is = Finding::Clear;
            write.Insert = true;
            QSet<QString> given;
            qint64 imageSeq = 0;
            for (auto member = image.begin(); member != image.end(); ++member) {
                const QString lower = member.key().toLower();
                if (member.key().compare(table.Key, Qt::CaseInsensitive) == 0 || NeverRestored(table.Table, member.key()))
                    continue;
                const TableColumn& column = table.Writable[lower];
                const QVariant value = BoundValue(member.value(), id, member.key());
                if (lower == QLatin1String("seq")) {
                    imageSeq = value.toLongLong();
                    continue;
                }
                write.Set(column.Name, value);
                given.insert(lower);
            }
            write.Set(QStringLiteral("Seq"), QVariant::fromValue<qlonglong>(imageSeq + 1));
            given.insert(QStringLiteral("seq"));
            // Columns the image lacks (the password pair, a column added
            // since) get their defaults, as a new row would.
            for (auto column = table.Writable.constBegin(); column != table.Writable.constEnd(); ++column) {
                if (given.contains(column.key()) || column->Name.compare(table.Key, Qt::CaseInsensitive) == 0) continue;
                write.Set(column->Name, column->Default);
            }
            restored = image;
            // As written: the image's Seq one on.
            restored.insert(QStringLiteral("Seq"), double(imageSeq + 1));
        } else if (IsNewRecordImage(image, table)) {
            // The entry gave a new record its first values: taking them back
            // would leave a row of defaults; the user deletes the record instead.
            check.Is = Finding::FirstValues;
        } else if (!row) {
            check.Is = Finding::Gone;
        } else {
            const QJsonObject* after = nullptr;
            const Since since = RowSince(image, later, undoneNow, *row, table, after);
            // What the entry changed: the columns it wrote other values into.
            // After a change no journal entry shows, its own cannot be told
            // from that one's: each of them counts, and the user is asked.
            QStringList changed;
            QStringList conflicting;
            for (auto member = image.begin(); member != image.end(); ++member) {
                const QString& name = member.key();
                if (!IsCompared(table, name) || member.value() == after->value(name)) continue;
                changed << name;
                if (since == Since::Known ? row->value(name) != after->value(name) : row->value(name) != member.value())
                    conflicting << name;
            }
            if (since == Since::OtherRecord) {
                check.Is = Finding::Gone;
            } else if (conflicting.isEmpty()) {
                check.Is = Finding::Clear;
            } else {
                check.Is = Finding::ChangedSince;
                QJsonObject shown;
                for (const QString& name : conflicting) shown.insert(name, row->value(name));
                check.Present = QString::fromUtf8(QJsonDocument(shown).toJson(QJsonDocument::Compact));
                if (since == Since::Unlogged) {
                    check.Unlogged = true;
                } else {
                    const qint64 changer = LaterChanger(later, present.value(record).isEmpty()
                                                                   ? std::nullopt
                                                                   : std::optional<QJsonObject>(present.value(record)),
                                                        conflicting, *row);
                    if (!names.contains(changer)) names.insert(changer, UserFullName(changer));
                    check.ChangedBy = names.value(changer);
                }
            }
            for (const QString& name : changed) {
                write.Set(table.Writable[name.toLower()].Name, BoundValue(image.value(name), id, name));
                restored.insert(name, image.value(name));
            }
            for (const QString& bookkeeping : {QStringLiteral("UpdateBy"), QStringLiteral("UpdateDate")}) {
                for (auto member = image.begin(); member != image.end(); ++member) {
                    if (member.key().compare(bookkeeping, Qt::CaseInsensitive) != 0) continue;
                    write.Set(bookkeeping, BoundValue(member.value(), id, member.key()));
                    restored.insert(member.key(), member.value());
                }
            }
        }

        check.Agreed = decide(check);
        plan.Checks.push_back(check);
        if (!check.Agreed || check.Is == Finding::Gone || check.Is == Finding::FirstValues) continue;

        // The agreed undo: its row as the older entries will meet it, and its write.
        if (write.Insert) row = restored;
        else
            for (auto member = restored.begin(); member != restored.end(); ++member) row->insert(member.key(), *member);
        plan.Undone << id;
        undoneNow.insert(id);
        const auto planned = plan.WriteOf.constFind(record);
        if (planned == plan.WriteOf.constEnd()) {
            plan.WriteOf.insert(record, qsizetype(plan.Writes.size()));
            plan.Writes.push_back(std::move(write));
        } else {
            RowWrite& earlier = plan.Writes[size_t(*planned)];
            for (qsizetype i = 0; i < write.Names.size(); ++i) earlier.Set(write.Names[i], write.Values[i]);
        }
    }
    return true;
}

// Rows of one UPDATE: the server walks a CASE per column for each row, so
// its cost grows with the square of this.
constexpr size_t kRowsPerUpdate = 500;

// Writes the planned rows in statements of many rows each: re-inserts by
// table and column list, updates by table with one CASE per column.
bool WritePlan(const Plan& plan, QHash<qint64, TableOf>& tables, ProgressRun* progress, qint64 done, qint64 total)
{
    QHash<QString, std::vector<const RowWrite*>> inserts;  // table + columns -> rows
    QHash<qint64, std::vector<const RowWrite*>> updates;   // item type -> rows
    QList<QString> insertOrder;
    QList<qint64> updateOrder;
    for (const RowWrite& write : plan.Writes) {
        if (write.Insert) {
            const QString group = QString::number(write.ItemType) + QLatin1Char(':') + write.Names.join(QLatin1Char(','));
            if (!inserts.contains(group)) insertOrder << group;
            inserts[group].push_back(&write);
        } else {
            if (!updates.contains(write.ItemType)) updateOrder << write.ItemType;
            updates[write.ItemType].push_back(&write);
        }
    }
    const auto report = [&](qsizetype rows) {
        done += rows;
        return !progress || progress->Report(done, total);
    };

    for (const QString& group : insertOrder) {
        const std::vector<const RowWrite*>& rows = inserts[group];
        const TableOf& table = TableFor(tables, rows.front()->ItemType, 0);
        QStringList quoted{Data::BackQuoted(table.Key)};
        for (const QString& name : rows.front()->Names) quoted << Data::BackQuoted(name);
        const qsizetype perRow = quoted.size();
        const qsizetype perStatement = std::max<qsizetype>(1, Batch::kMaxBoundValues / perRow);
        const QString tuple = QLatin1Char('(') + Batch::Marks(perRow) + QLatin1Char(')');
        for (size_t from = 0; from < rows.size(); from += size_t(perStatement)) {
            const size_t to = std::min(rows.size(), from + size_t(perStatement));
            QStringList tuples;
            QVariantList values;
            for (size_t i = from; i < to; ++i) {
                tuples << tuple;
                values << QVariant::fromValue<qlonglong>(rows[i]->RecordID);
                values << rows[i]->Values;
            }
            Data::DB->Execute(QStringLiteral("INSERT INTO ") + Data::BackQuoted(table.Table) + QStringLiteral(" (") +
                                  quoted.join(QLatin1Char(',')) + QStringLiteral(") VALUES ") +
                                  tuples.join(QLatin1Char(',')),
                              values);
            if (!report(qsizetype(to - from))) return false;
        }
    }

    for (qint64 itemType : updateOrder) {
        const std::vector<const RowWrite*>& rows = updates[itemType];
        const TableOf& table = TableFor(tables, itemType, 0);
        const QString key = Data::BackQuoted(table.Key);
        size_t from = 0;
        while (from < rows.size()) {
            // As many rows as the bound values allow: two for each column of a
            // row, one for its key in the IN list.
            size_t to = from;
            qsizetype bound = 0;
            while (to < rows.size() && to - from < kRowsPerUpdate &&
                   (to == from || bound + rows[to]->Names.size() * 2 + 1 <= Batch::kMaxBoundValues)) {
                bound += rows[to]->Names.size() * 2 + 1;
                ++to;
            }
            QStringList columns;
            for (size_t i = from; i < to; ++i)
                for (const QString& name : rows[i]->Names)
                    if (!columns.contains(name)) columns << name;
            QStringList assignments;
            QVariantList values;
            for (const QString& name : columns) {
                QString cases = Data::BackQuoted(name) + QStringLiteral("=CASE ") + key;
                for (size_t i = from; i < to; ++i) {
                    const qsizetype at = rows[i]->Names.indexOf(name);
                    if (at < 0) continue;
                    cases += QStringLiteral(" WHEN ? THEN ?");
                    values << QVariant::fromValue<qlonglong>(rows[i]->RecordID) << rows[i]->Values[at];
                }
                assignments << cases + QStringLiteral(" ELSE ") + Data::BackQuoted(name) + QStringLiteral(" END");
            }
            assignments << QStringLiteral("`Seq`=`Seq`+1");
            QList<qint64> keys;
            for (size_t i = from; i < to; ++i) keys << rows[i]->RecordID;
            values << Batch::IdParams(keys);
            Data::DB->Execute(QStringLiteral("UPDATE ") + Data::BackQuoted(table.Table) + QStringLiteral(" SET ") +
                                  assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + key +
                                  QStringLiteral(" IN (") + Batch::Marks(keys.size()) + QLatin1Char(')'),
                              values);
            if (!report(qsizetype(to - from))) return false;
            from = to;
        }
    }
    return true;
}

}  // namespace

namespace Undo {

bool CheckEntries(const std::vector<qint64>& logIds, const Decide& decide, std::vector<Check>& checks)
{
    checks.clear();
    Plan plan;
    bool cancelled = false;
    const Decide ask = [&](const Check& check) { return check.Is == Finding::NothingToDo ? false : decide(check); };
    if (!MakePlan(logIds, false, ask, plan, nullptr, cancelled)) return false;
    checks = std::move(plan.Checks);
    return true;
}

WriteResult WriteEntries(const std::vector<Check>& checks, ProgressRun* progress)
{
    QHash<qint64, const Check*> agreed;
    std::vector<qint64> ids;
    for (const Check& check : checks)
        if (check.Agreed && check.Is != Finding::NothingToDo) {
            agreed.insert(check.LogID, &check);
            ids.push_back(check.LogID);
        }
    if (ids.empty()) return WriteResult::Written;
    // Accounts undone keep the rule of the last account with both rights
    // (UserStore::kLastKeeper): an undo that would break it throws UndoError.
    bool accounts = false;
    if (!UserStore::LockKeepersForUndo(ids, accounts)) return WriteResult::Failed;

    // The same decision again, now over locked rows: an entry goes ahead only
    // as the check found it (clear, or changed since as the question showed).
    bool differs = false;
    const Decide verify = [&](const Check& now) {
        if (now.Is == Finding::NothingToDo) return false;  // undone meanwhile by someone else
        const Check* then = agreed.value(now.LogID);
        const bool same = now.Is == Finding::Clear ||
                          (now.Is == Finding::ChangedSince && then->Is == Finding::ChangedSince &&
                           now.Present == then->Present);
        if (!same) differs = true;
        return same;
    };
    Plan plan;
    bool cancelled = false;
    if (!MakePlan(ids, true, verify, plan, progress, cancelled)) return WriteResult::Failed;
    if (cancelled) return WriteResult::Cancelled;
    if (differs) return WriteResult::Differs;

    QHash<qint64, TableOf> tables;
    for (const RowWrite& write : plan.Writes) TableFor(tables, write.ItemType, 0);
    const qint64 total = qint64(ids.size()) * 2;
    if (!WritePlan(plan, tables, progress, qint64(ids.size()), total)) return WriteResult::Cancelled;
    bool keeper = true;
    if (accounts && !UserStore::KeeperRemains(keeper)) return WriteResult::Failed;
    if (!keeper) throw UndoError(UserStore::kLastKeeper);

    for (const QList<qint64>& chunk : Batch::Chunks(plan.Undone, 1000)) {
        QVariantList values{QVariant::fromValue<qlonglong>(Data::CurrentUserID), SQLNow()};
        values << Batch::IdParams(chunk);
        if (!Data::SQLExecute(QStringLiteral("UPDATE log SET AllowUndo=0, UndoUserID=?, UndoDate=? WHERE LogID IN (") +
                                  Batch::Marks(chunk.size()) + QLatin1Char(')'),
                              values))
            return WriteResult::Failed;
    }
    if (progress && !progress->Report(total, total)) return WriteResult::Cancelled;
    return WriteResult::Written;
}

Decide AskOverLaterChanges(bool ask, bool skip, QStringList& notes, bool& cancelled)
{
    return [ask, skip, &notes, &cancelled](const Check& check) {
        if (cancelled) return false;
        switch (check.Is) {
        case Finding::Clear:
            return true;
        case Finding::Gone:
            notes << GoneNote(check);
            return false;
        case Finding::FirstValues:
            notes << FirstValuesNote(check);
            return false;
        case Finding::ChangedSince:
            if (!ask) {
                notes << SkippedNote(check);
                return false;
            }
            switch (MessageBox(kIconQuestion, ChangedSinceQuestion(check), {}, QStringLiteral("Overwrite"),
                               skip ? QStringLiteral("Skip") : QString(), QStringLiteral("Cancel"), skip ? 2 : 3)) {
            case 1:
                return true;
            case 2:
                notes << SkippedNote(check);
                return false;
            default:
                cancelled = true;
                return false;
            }
        case Finding::NothingToDo:
            break;
        }
        return false;
    };
}

namespace {

// Who changed the record later, as the question and the note name it.
QString ChangedByText(const Check& check)
{
    return check.Unlogged ? QString() : QStringLiteral(" by ") + check.ChangedBy;
}
// A change no journal entry shows, as they name it.
const QString kUnloggedChange = QStringLiteral(" by a change the log does not show");

}  // namespace

QString ChangedSinceQuestion(const Check& check)
{
    return check.Record + QStringLiteral(" was changed") + ChangedByText(check) + QStringLiteral(" after \"") +
           check.Change + QStringLiteral("\"") + (check.Unlogged ? kUnloggedChange : QString()) +
           QStringLiteral(". Undo it anyway and overwrite that later change?");
}

QString GoneNote(const Check& check)
{
    return QStringLiteral("\"") + check.Change + QStringLiteral("\" was not undone: ") + check.Record +
           QStringLiteral(" no longer exists.");
}

QString FirstValuesNote(const Check& check)
{
    return QStringLiteral("\"") + check.Change + QStringLiteral("\" was not undone: it gave ") + check.Record +
           QStringLiteral(" its first values. Delete the record instead.");
}

QString SkippedNote(const Check& check)
{
    return QStringLiteral("\"") + check.Change + QStringLiteral("\" was not undone: ") + check.Record +
           QStringLiteral(" was changed") + ChangedByText(check) + QStringLiteral(" since") +
           (check.Unlogged ? kUnloggedChange : QString()) + QLatin1Char('.');
}

}  // namespace Undo

bool UndoLogEntry(qint64 logId)
{
    // Asked only outside a transaction: inside the caller's, a later change
    // leaves the entry not undone and is told once the work has ended.
    const bool mayAsk = Data::DB->TransactionDepth() == 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QStringList notes;
        bool stopped = false;
        const Undo::Decide decide = Undo::AskOverLaterChanges(mayAsk, false, notes, stopped);
        std::vector<Undo::Check> checks;
        if (!Undo::CheckEntries({logId}, decide, checks)) return false;
        const auto tell = [&notes] {
            for (const QString& note : notes) TellWhenWorkEnds([note] { MessageBox(kIconCaution, note, {}, {}, {}, {}, 1); });
        };
        if (!notes.isEmpty() || stopped) {
            tell();
            return false;
        }
        const bool anything = std::any_of(checks.begin(), checks.end(), [](const Undo::Check& c) { return c.Agreed; });
        if (!anything) return true;  // gone, a login or bulk entry, undone already

        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        const Undo::WriteResult result = Undo::WriteEntries(checks, nullptr);
        if (result == Undo::WriteResult::Differs) {
            transaction.NothingToDo();
            continue;
        }
        if (result != Undo::WriteResult::Written) return false;
        return transaction.Commit();
    }
    TellWhenWorkEnds([] {
        MessageBox(kIconCaution, QStringLiteral("The record kept changing while it was undone; nothing was undone."), {},
                   {}, {}, {}, 1);
    });
    return false;
}
