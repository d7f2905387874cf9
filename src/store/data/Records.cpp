#include "data/Records.h"

#include "data/App.h"
#include "data/Data.h"
#include "data/EventNames.h"
#include "data/EventQuality.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QDateTime>

namespace Data {

namespace {

// The in-use column definitions of an item type, in field-number order.
std::vector<const BackupRestore::FieldInfo*> ColumnsOf(qint64 itemType)
{
    std::vector<const BackupRestore::FieldInfo*> columns;
    for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
        const auto& entry = App().Fields.Entry(itemType - 10000, field);
        if (entry.InUse) columns.push_back(&entry);
    }
    return columns;
}

// The key of the row just inserted. A new event's key first loses what the
// quality cache holds for it: a rating worked out before the event existed.
// 0 when that fails (reported).
qint64 InsertedKey(qint64 itemType)
{
    const qint64 key = DB ? DB->LastInsertID() : 0;
    if (itemType == ItemType::Event && key > 0 && !Events::ClearEventQualityOfNewEvents({key})) return 0;
    return key;
}

}  // namespace

qint64 NewRecord(qint64 itemType, const QString& fieldName, qint64 value)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const auto* column : ColumnsOf(itemType)) {
        if (column->DataType == BackupRestore::kAutoIncrement) continue;
        names << column->Name;
        marks << QStringLiteral("?");
        if (!fieldName.isEmpty() && column->Name.compare(fieldName, Qt::CaseInsensitive) == 0) {
            params << QVariant::fromValue<qlonglong>(value);
        } else {
            params << column->DefaultValue;
        }
    }
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("0");
    params << QVariant::fromValue<qlonglong>(CurrentUserID) << SQLDateTimeText(QDateTime::currentDateTime());

    const QString sql = QStringLiteral("INSERT INTO `") + GetTableName(itemType) + QStringLiteral("` (") +
                        names.join(QLatin1Char(',')) + QStringLiteral(") VALUE (") + marks.join(QLatin1Char(',')) +
                        QStringLiteral(")");
    if (!SQLExecute(sql, params)) return 0;
    return InsertedKey(itemType);
}

qint64 DuplicateRecord(qint64 itemType, qint64 sourceId, const ColumnValues& overrides)
{
    const QDateTime moment = QDateTime::currentDateTime();
    const auto columns = ColumnsOf(itemType);

    // Overrides may only name columns of the table.
    for (const auto& [name, value] : overrides) {
        const bool known = std::any_of(columns.begin(), columns.end(), [&](const BackupRestore::FieldInfo* c) {
            return c->Name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known) {
            MessageBox(kIconStop, QStringLiteral("Unable to copy record"),
                       QStringLiteral("The table ") + GetTableName(itemType) + QStringLiteral(" has no column ") + name,
                       QString(), QString(), QString(), 1);
            return 0;
        }
    }

    const QString table = GetTableName(itemType);
    const QString key = GetKeyField(itemType);
    RowSet source;
    if (!SQLSelect(source, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE `") + key + QStringLiteral("`=?"),
                   {QVariant::fromValue<qlonglong>(sourceId)}))
        return 0;
    if (source.AfterLastRow()) return 0;

    // The copy is made whole or not at all: one INSERT of the source's values
    // with the overrides in their place, a new row like any other (Seq 0).
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const auto* column : columns) {
        if (column->DataType == BackupRestore::kAutoIncrement) continue;
        names << BackQuoted(column->Name);
        marks << QStringLiteral("?");
        const auto given = std::find_if(overrides.begin(), overrides.end(), [&](const auto& entry) {
            return entry.first.compare(column->Name, Qt::CaseInsensitive) == 0;
        });
        if (given != overrides.end()) params << given->second;
        else if (column->IsKey) params << column->DefaultValue;
        else params << source.Column(column->Name).Value();
    }
    source.Close();
    names << QStringLiteral("UpdateBy") << QStringLiteral("UpdateDate") << QStringLiteral("Seq");
    marks << QStringLiteral("?") << QStringLiteral("DATE(?)") << QStringLiteral("0");
    params << QVariant::fromValue<qlonglong>(CurrentUserID) << SQLDateTimeText(moment);
    if (!SQLExecute(QStringLiteral("INSERT INTO `") + table + QStringLiteral("` (") + names.join(QLatin1Char(',')) +
                        QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    params))
        return 0;
    return InsertedKey(itemType);
}

bool DeleteETypeSetEntry(qint64 eTypeSetId)
{
    // The journal row and the deletion are kept together or not at all.
    Transaction transaction;
    if (transaction.Failed()) return false;
    RowSet rows;
    if (!SQLSelect(rows, QStringLiteral("SELECT * FROM etypeset WHERE `ETypeSetID`=? FOR UPDATE"),
                   {QVariant::fromValue<qlonglong>(eTypeSetId)}))
        return false;
    if (rows.AfterLastRow()) {
        transaction.NothingToDo();
        return true;
    }
    const qint64 id = rows.Column(QStringLiteral("ETypeSetID")).IntegerValue();
    const qint64 eTypeId = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
    const qint64 actLocId = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
    const QString text = Events::GetETypeName(eTypeId) + QStringLiteral(" Deleted ") +
                         Events::GetActLocName(actLocId, true) + QStringLiteral(" from Event Set");
    // A failed journal row fails the transaction, so the deletion is refused too.
    WriteLog(11, ItemType::ETypeSet, QStringLiteral("D"), id, text);
    if (!DeleteRecord(rows)) return false;
    return transaction.Commit();
}

}  // namespace Data
