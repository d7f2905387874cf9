// Undo of journal entries. The record image comes from the shared log table, so
// it is checked before any of it reaches SQL: only columns that the item type's
// table has are accepted, names are back-quoted, every value is bound.

#include "session/Journal.h"

#include "app/App.h"
#include "data/Data.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cmath>

namespace {

using Data::SQLNow;

struct TableColumn {
    QString Name;       // as the column definitions spell it
    QVariant Default;   // bound when a restored row's image lacks the column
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
        columns.insert(entry.Name.toLower(), {entry.Name, entry.DefaultValue});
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

}  // namespace

bool UndoLogEntry(qint64 logId)
{
    // The entry stays locked until its restore and its marking are committed
    // together, so two users undoing it at once cannot restore it twice.
    Data::Transaction transaction;
    if (transaction.Failed()) return false;

    Data::RowSet entry;
    if (!Data::SQLSelect(entry, QStringLiteral("SELECT * FROM log WHERE LogID=? FOR UPDATE"),
                         {QVariant::fromValue<qlonglong>(logId)}))
        return false;
    // Gone (the journal was emptied since it was listed), a login or bulk entry,
    // or undone already: nothing to do.
    // The scope ends without dooming an outer transaction it may have joined.
    if (entry.AfterLastRow() || !entry.Column(QStringLiteral("AllowUndo")).BooleanValue()) {
        transaction.NothingToDo();
        return true;
    }

    const qint64 itemType = entry.Column(QStringLiteral("ItemType")).IntegerValue();
    const qint64 recordId = entry.Column(QStringLiteral("RecordID")).IntegerValue();
    const qint64 kind = entry.Column(QStringLiteral("FN")).IntegerValue();
    const QString image = entry.Column(QStringLiteral("JournalBI")).StringValue();
    entry.Close();

    if (kind != kLogUpdate && kind != kLogDelete)
        throw UndoError(QStringLiteral("Journal entry %1 is of kind %2, which cannot be undone").arg(logId).arg(kind));

    const QHash<QString, TableColumn> writable = WritableColumns(itemType);
    const QString table = Data::GetTableName(itemType);
    QString key;
    if (!writable.isEmpty()) key = Data::GetKeyField(itemType);
    if (writable.isEmpty() || table.startsWith(QLatin1String("<<")) || key.startsWith(QLatin1String("<<")))
        throw UndoError(QStringLiteral("Journal entry %1 names item type %2, which has no table").arg(logId).arg(itemType));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(image.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        throw UndoError(QStringLiteral("Journal entry %1 holds no readable record").arg(logId));
    const QJsonObject record = document.object();

    QStringList names;
    QVariantList values;
    QSet<QString> present;
    qint64 imageSeq = 0;
    for (auto member = record.begin(); member != record.end(); ++member) {
        const QString name = member.key();
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            if (KeyOfImage(member.value()) != recordId)
                throw UndoError(QStringLiteral("Journal entry %1 holds the record of another key").arg(logId));
            continue;
        }
        if (NeverRestored(table, name)) continue;
        const auto column = writable.constFind(name.toLower());
        if (column == writable.constEnd())
            throw UndoError(QStringLiteral("Journal entry %1 names the column \"%2\", which table %3 does not have")
                                .arg(logId)
                                .arg(name, table));
        const QVariant value = BoundValue(member.value(), logId, name);
        // Seq is never put back: an editor that read the row before the undo
        // must find it changed (see below).
        if (column.key() == QLatin1String("seq")) {
            imageSeq = value.toLongLong();
            continue;
        }
        names << column->Name;
        values << value;
        present.insert(column->Name.toLower());
    }

    // The row comes back as it was, but its Seq moves on past every value it
    // has had: a re-inserted row takes the Seq of its image plus one, an
    // updated row its present Seq plus one. So a save from an editor that read
    // the row before the undo (or before the change it undoes) is refused as a
    // save over another user's change, rather than writing over the restored row.
    QString sql;
    if (kind == kLogDelete) {
        names << QStringLiteral("Seq");
        values << QVariant::fromValue<qlonglong>(imageSeq + 1);
        present.insert(QStringLiteral("seq"));
        // Back under its old key; columns the image lacks (the password pair, a
        // column added since) get their defaults, as a new row would.
        for (auto column = writable.constBegin(); column != writable.constEnd(); ++column) {
            if (present.contains(column.key()) || column->Name.compare(key, Qt::CaseInsensitive) == 0) continue;
            names << column->Name;
            values << column->Default;
        }
        QStringList quoted{Data::BackQuoted(key)};
        QStringList marks{QStringLiteral("?")};
        for (const QString& name : names) {
            quoted << Data::BackQuoted(name);
            marks << QStringLiteral("?");
        }
        values.prepend(QVariant::fromValue<qlonglong>(recordId));
        sql = QStringLiteral("INSERT INTO ") + Data::BackQuoted(table) + QStringLiteral(" (") + quoted.join(QLatin1Char(',')) +
              QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    } else if (!names.isEmpty()) {
        QStringList assignments;
        for (const QString& name : names) assignments << Data::BackQuoted(name) + QStringLiteral("=?");
        assignments << QStringLiteral("`Seq`=`Seq`+1");
        values << QVariant::fromValue<qlonglong>(recordId);
        sql = QStringLiteral("UPDATE ") + Data::BackQuoted(table) + QStringLiteral(" SET ") +
              assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE ") + Data::BackQuoted(key) + QStringLiteral("=?");
    }

    // Straight to the connection: a refusal is the caller's to report, and the
    // transaction's scope rolls everything back on the way out.
    if (!sql.isEmpty()) Data::DB->Execute(sql, values);

    // An update whose row was deleted in the meantime restores nothing and is
    // still marked: there is nothing left to put back.
    if (!Data::SQLExecute(QStringLiteral("UPDATE log SET AllowUndo=0, UndoUserID=?, UndoDate=? WHERE LogID=?"),
                          {QVariant::fromValue<qlonglong>(Data::CurrentUserID), SQLNow(),
                           QVariant::fromValue<qlonglong>(logId)}))
        return false;
    return transaction.Commit();
}
