/*
 * Writes one row into table log for a journalled action. For an update or a deletion, WriteLog
 * first reads the record as it stands in the database and JournalRecord turns it into JSON for the
 * same log row, so the call has to come before the change itself is written. Bulk operations and
 * logins carry no record and are stored with AllowUndo 0.
 */
#include "session/Journal.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

QString JournalRecord(const Data::RowSet& rows)
{
    QJsonObject object;
    for (int i = 0; i < static_cast<int>(rows.Columns().size()); ++i) {
        const auto field = rows.Column(i);
        const QVariant& value = field.Value();
        // The type of the value decides its JSON form: integers and doubles become numbers, while
        // the rest, dates for instance, become text.
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Int:
        case QMetaType::UInt:
            object.insert(rows.Columns()[static_cast<size_t>(i)].Name, field.IntegerValue());
            break;
        case QMetaType::Double:
            object.insert(rows.Columns()[static_cast<size_t>(i)].Name, field.DoubleValue());
            break;
        default:
            object.insert(rows.Columns()[static_cast<size_t>(i)].Name, field.StringValue());
            break;
        }
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void WriteLog(qint64 mode, qint64 itemType, const QString& function, qint64 recordId, const QString& text)
{
    if (mode == 2) return;
    qint64 code = 0;
    bool allowUndo = false;
    qint64 storedType = itemType;
    qint64 storedRecord = recordId;
    QString journal;
    // The item type is tested before the function, so these two are journalled whatever function
    // is passed, with type and record stored as 0.
    if (itemType == ItemType::Special || itemType == ItemType::Login) {
        code = itemType == ItemType::Special ? kLogBulk : kLogLogin;
        storedType = 0;
        storedRecord = 0;
    } else if (function == QLatin1String("D") || function == QLatin1String("U")) {
        code = function == QLatin1String("D") ? kLogDelete : kLogUpdate;
        allowUndo = true;
        Data::RowSet rows;
        // Table and column names cannot be bound as parameters, so they are joined into the text;
        // the record id is bound.
        const QString sql = QStringLiteral("SELECT * FROM `") + Data::GetTableName(itemType) + QStringLiteral("` WHERE `") +
                            Data::GetKeyField(itemType) + QStringLiteral("`=?");
        if (Data::SQLSelect(rows, sql, {QVariant::fromValue<qlonglong>(recordId)}) && !rows.AfterLastRow())
            journal = JournalRecord(rows);
    } else {
        return;
    }
    // LogDate is the local time of this computer, not the clock of the database server.
    Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, "
                                    "JournalBI) VALUES (?,?,?,?,?,?,?,?);"),
                     {QVariant::fromValue<qlonglong>(code), QVariant::fromValue<qlonglong>(storedType),
                      QVariant::fromValue<qlonglong>(storedRecord), allowUndo ? 1 : 0,
                      QVariant::fromValue<qlonglong>(Data::CurrentUserID),
                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), text, journal});
}
