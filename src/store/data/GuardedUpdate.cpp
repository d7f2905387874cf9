/*
 * Builds and runs the UPDATE that writes a row only while its Seq is unchanged, and tells from the
 * affected row count whether it did. The row set variant takes table, key and changed columns from
 * the row, passes them through the same statement and then brings the row in line with what was
 * stored. A replaceable hook runs just before the write.
 */
#include "data/GuardedUpdate.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QStringList>

namespace Data {

namespace {

GuardedWriteHook& BeforeWrite()
{
    static GuardedWriteHook hook;
    return hook;
}

// These columns are set by the guarded write itself; letter case is ignored, as the server ignores
// it in column names.
bool IsStampColumn(const QString& column)
{
    return column.compare(QLatin1String("Seq"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("UpdateBy"), Qt::CaseInsensitive) == 0 ||
           column.compare(QLatin1String("UpdateDate"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void SetBeforeGuardedWriteHook(GuardedWriteHook hook) { BeforeWrite() = std::move(hook); }

void BeforeGuardedWrite(const QString& table, qint64 key)
{
    if (BeforeWrite()) BeforeWrite()(table, key);
}

GuardedWrite UpdateIfUnchanged(const QString& table, const QString& keyColumn, qint64 key, qint64 seq,
                               const ColumnValues& values)
{
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : values) {
        // A caller's own value would assign the column twice in one statement and could override
        // the raised Seq.
        if (IsStampColumn(column)) continue;
        assignments << BackQuoted(column) + QStringLiteral("=?");
        params << value;
    }
    assignments << QStringLiteral("`Seq`=`Seq`+1") << QStringLiteral("`UpdateBy`=?") << QStringLiteral("`UpdateDate`=?");
    params << QVariant::fromValue<qlonglong>(CurrentUserID) << QDateTime::currentDateTime();
    // Parameters are bound by position: values first, then user and time, then key and Seq for the
    // WHERE clause.
    params << QVariant::fromValue<qlonglong>(key) << QVariant::fromValue<qlonglong>(seq);
    const QString sql = QStringLiteral("UPDATE ") + BackQuoted(table) + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + BackQuoted(keyColumn) +
                        QStringLiteral("=? AND `Seq`=?");
    if (const auto& hook = BeforeWrite()) hook(table, key);
    if (!SQLExecute(sql, params)) return GuardedWrite::Failed;
    // Raising Seq changes a matched row even when all other values equal the stored ones, so a
    // count of 0 means that no row had this key and Seq.
    return DB->AffectedRows() == 1 ? GuardedWrite::Written : GuardedWrite::ChangedMeanwhile;
}

GuardedWrite SaveRecordIfUnchanged(RowSet& rows, qint64 seq)
{
    const QStringList keys = rows.KeyColumns();
    const QVariantList keyValues = rows.OriginalKeyValues();
    // The WHERE clause compares one key column, so a row set with a joined key or none is rejected
    // before anything is written.
    if (keys.size() != 1 || keyValues.size() != 1) {
        throw DatabaseError(0, QStringLiteral("A guarded save needs a row with a single key column"));
    }
    const GuardedWrite result =
        UpdateIfUnchanged(rows.SourceTable(), keys.front(), keyValues.front().toLongLong(), seq, rows.ChangedColumns());
    // The row set keeps its edits as they were when nothing was written.
    if (result != GuardedWrite::Written) return result;
    // Only the database has the raised Seq so far: after a save with seq 7 the row set must show
    // 8, or a later save based on it would be taken for a conflict.
    rows.SetColumn(QStringLiteral("Seq"), QVariant::fromValue<qlonglong>(seq + 1));
    rows.SetColumn(QStringLiteral("UpdateBy"), QVariant::fromValue<qlonglong>(CurrentUserID));
    rows.AcceptEdit();
    return result;
}

qint64 RowUpdatedBy(const QString& table, const QString& keyColumn, qint64 key)
{
    RowSet rows;
    if (!SQLSelect(rows,
                   QStringLiteral("SELECT `UpdateBy` FROM ") + BackQuoted(table) + QStringLiteral(" WHERE ") +
                       BackQuoted(keyColumn) + QStringLiteral("=?"),
                   {QVariant::fromValue<qlonglong>(key)}))
        return 0;
    // 0 also stands for a failed read, so it doesn't prove that the row is gone.
    return rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
}

}  // namespace Data
