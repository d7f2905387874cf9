#include "data/Journal.h"

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/Version.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

QJsonValue JsonValueOf(const Data::DatabaseField& field)
{
    const QVariant& value = field.Value();
    if (value.isNull() || !value.isValid()) return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return QJsonValue(field.IntegerValue());
    case QMetaType::ULongLong:
        return QJsonValue(double(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(field.DoubleValue());
    default:
        // Dates and date-times as "yyyy-MM-dd HH:mm:ss", which binds back unchanged.
        return QJsonValue(field.StringValue());
    }
}

}  // namespace

bool IsPasswordDigestColumn(const QString& table, const QString& column)
{
    return table.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 &&
           column.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

QString JournalRecord(const Data::RowSet& rows)
{
    if (rows.AfterLastRow()) return QString();
    QJsonObject object;
    const auto& columns = rows.Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        const Data::ColumnInfo& column = columns[i];
        if (IsPasswordDigestColumn(column.OrgTable, column.OrgName.isEmpty() ? column.Name : column.OrgName)) continue;
        object.insert(column.Name, JsonValueOf(rows.Column(int(i))));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString JournalRecord(qint64 itemType, qint64 recordId)
{
    QString key;
    try {
        key = Data::GetKeyField(itemType);
    } catch (const std::out_of_range&) {
        return QString();
    }
    const QString table = Data::GetTableName(itemType);
    if (table.startsWith(QLatin1String("<<")) || key.startsWith(QLatin1String("<<"))) return QString();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` WHERE `") + key +
                             QStringLiteral("`=?"),
                         {QVariant::fromValue<qlonglong>(recordId)}))
        return QString();
    const QString image = JournalRecord(rows);
    rows.Close();
    return image;
}

bool IsTicketItemType(qint64 itemType)
{
    return itemType == ItemType::Stkt || itemType == ItemType::Btkt || itemType == ItemType::Ctkt;
}

qint64 TicketEventInImage(qint64 itemType, const QString& image)
{
    if (!IsTicketItemType(itemType) || image.isEmpty()) return 0;
    return QJsonDocument::fromJson(image.toUtf8()).object().value(QLatin1String("EventID")).toInteger();
}

void ReportJournalled(const std::vector<JournalledRecord>& records)
{
    // One report per item type (and per ticket type for the events), in the
    // order the types first appear.
    QList<qint64> order;
    std::map<qint64, QList<qint64>> ids;
    std::map<qint64, QList<qint64>> events;
    for (const JournalledRecord& record : records) {
        if (!ids.contains(record.ItemType)) order << record.ItemType;
        ids[record.ItemType] << record.RecordID;
        if (const qint64 event = TicketEventInImage(record.ItemType, record.Image)) events[record.ItemType] << event;
    }
    for (const qint64 itemType : order) {
        Data::RecordsChanged(itemType, ids[itemType]);
        if (events.contains(itemType)) Data::RecordsChanged(ItemType::Event, events[itemType], itemType);
    }
}

void WriteLog(qint64 mode, qint64 itemType, const QString& function, qint64 recordId, const QString& text)
{
    if (mode == 2) {
        // The call after a save: nothing to journal, the record has changed.
        Data::RecordChanged(itemType, recordId);
        return;
    }
    const QString now = Data::SQLNow();
    const QVariant user = QVariant::fromValue<qlonglong>(Data::CurrentUserID);

    if (itemType == ItemType::Special || itemType == ItemType::Login) {
        const bool login = itemType == ItemType::Login;
        const QString info = login ? QStringLiteral("Brellwick Version ") + VersionText() + QStringLiteral(" Login ") + text
                                   : text;
        Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo) "
                                        "VALUES (?, 0, 0, 0, ?, ?, ?);"),
                         {QVariant::fromValue<qlonglong>(login ? kLogLogin : kLogBulk), user, now, info});
        return;
    }

    qint64 code = 0;
    if (function == QLatin1String("U"))
        code = kLogUpdate;
    else if (function == QLatin1String("D"))
        code = kLogDelete;
    else
        return;

    const QString image = JournalRecord(itemType, recordId);
    ReportJournalled({{itemType, recordId, image}});
    Data::SQLExecute(QStringLiteral("INSERT INTO log (FN, ItemType, RecordID, AllowUndo, UserID, LogDate, LogInfo, "
                                    "JournalBI) VALUES (?,?,?,?,?,?,?,?);"),
                     {QVariant::fromValue<qlonglong>(code), QVariant::fromValue<qlonglong>(itemType),
                      QVariant::fromValue<qlonglong>(recordId), QVariant::fromValue<qlonglong>(1), user, now, text,
                      image});
}
