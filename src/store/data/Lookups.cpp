/*
 * Each lookup sends its SELECT through Data::SQLSelect and reduces the result to a plain value.
 * Those that can treat a failed query like a missing row share FirstValue and differ only in their
 * fallback; ReadActIDOfActLoc and PeriodIDList work on the row set themselves. Nothing is cached,
 * so every call that gets past its shortcut for 0 or equal ids goes to the database.
 */
#include "data/Lookups.h"

#include "data/DateTexts.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"

#include <optional>

namespace {

// The first row's column, or nothing when the query failed or found no row.
std::optional<Data::DatabaseField> FirstValue(const QString& sql, const QVariant& param, const QString& column)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {param})) return std::nullopt;
    std::optional<Data::DatabaseField> value;
    // Stays empty when no row came, so callers cannot tell that from a failed query.
    if (!rows.AfterLastRow()) value = rows.Column(column);
    rows.Close();
    return value;
}

}  // namespace

QString UserFullName(qint64 userId)
{
    const auto value = FirstValue(QStringLiteral("SELECT `Fullname` FROM user WHERE `UserID`=?"), userId,
                                  QStringLiteral("Fullname"));
    return value ? ToUTF8(value->StringValue()) : QStringLiteral("(Unknown)");
}

QString UpdatedByText(qint64 userId, const QDateTime& updated)
{
    return UserFullName(userId) + QLatin1Char('\n') + DateTimeText(updated);
}

QString UnitName(qint64 unitId)
{
    if (unitId == 0) return QString();
    const auto value =
        FirstValue(QStringLiteral("SELECT `Name` FROM unit WHERE `UnitID`=?"), unitId, QStringLiteral("Name"));
    return value ? value->StringValue() : QString();
}

QString SessionName(qint64 sessionId)
{
    if (sessionId == 0) return QString();
    const auto value = FirstValue(QStringLiteral("SELECT `Name` FROM session WHERE SessionID=?"), sessionId,
                                  QStringLiteral("Name"));
    return value ? value->StringValue() : QString();
}

qint64 ActIDOfActLoc(qint64 actLocId)
{
    const auto value =
        FirstValue(QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), actLocId, QStringLiteral("ActID"));
    return value ? value->IntegerValue() : 0;
}

// Queries directly because FirstValue would merge the two cases this one keeps apart.
std::optional<qint64> ReadActIDOfActLoc(qint64 actLocId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActID FROM actloc WHERE ActLocID=?"), {actLocId}))
        return std::nullopt;
    const qint64 actId = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("ActID")).IntegerValue();
    rows.Close();
    return actId;
}

qint64 ActIDByAbbrev(const QString& abbrev)
{
    const auto value =
        FirstValue(QStringLiteral("SELECT ActID FROM act WHERE Abbrev=?"), abbrev, QStringLiteral("ActID"));
    return value ? value->IntegerValue() : 0;
}

QString PeriodIDList(qint64 firstPeriodId, qint64 lastPeriodId)
{
    // Answered without a query, so the id is not checked against the table.
    if (firstPeriodId == lastPeriodId) return QString::number(firstPeriodId);

    Data::RowSet rows;
    // PeriodID breaks ties in DisplayOrder, which keeps the order the same from call to call.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT GROUP_CONCAT(PeriodID ORDER BY DisplayOrder, PeriodID "
                                              "SEPARATOR ',') AS ListPeriodID FROM period")))
        return QString();
    const QString list = rows.AfterLastRow() ? QString() : rows.Column(QStringLiteral("ListPeriodID")).StringValue();
    rows.Close();
    if (list.isEmpty()) return QString();
    const QStringList items = list.split(QLatin1Char(','));

    const qsizetype last = items.size() - 1;
    // The search stops short of the last item, since nothing can follow it: in "3,9,4,7" a first
    // of 7 ends at p = 3 and gives empty.
    qsizetype p = 0;
    while (p < last && Data::LeadingInteger(items[p]) != firstPeriodId) ++p;
    if (p >= last) return QString();
    QString result = items[p];
    // With "3,9,4,7", 9 through 7 grows "9", "9,4", "9,4,7" and returns; 9 through 3 runs off the
    // end, and the partial text is dropped.
    while (p < last) {
        result += QLatin1Char(',') + items[p + 1];
        ++p;
        if (Data::LeadingInteger(items[p]) == lastPeriodId) return result;
    }
    return QString();
}
