/*
 * Looks up the names of event types, activity places and periods in the database. GetActLocName
 * remembers its last answer, which ResetNameMemos drops. GetPeriodName reads from PeriodNameCache,
 * which has to exist before the first valid lookup; RefillPeriodNameCache creates it when needed,
 * and ResetNameMemos does not touch it.
 */
#include "model/Events.h"

#include "data/Calendar.h"
#include "data/SQL.h"

namespace Events {

std::unique_ptr<QHash<qint64, QString>> PeriodNameCache;

namespace {
struct ActLocMemo {
    bool valid = false;
    qint64 id = 0;
    bool withActivity = false;
    QString name;
} gActLocMemo;
}  // namespace

void ResetNameMemos() { gActLocMemo = ActLocMemo(); }

QString GetETypeName(qint64 eTypeId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name` FROM etype WHERE ETypeID=?"),
                         {QVariant::fromValue<qlonglong>(eTypeId)}))
        return QString();
    const QString name = rows.AfterLastRow() ? QString() : rows.Column(QStringLiteral("Name")).StringValue();
    rows.Close();
    return name;
}

QString GetActLocName(qint64 actLocId, bool withActivity)
{
    // The flag has to match as well as the ID, because one place has two names, such as "Lake" and
    // "Swimming Lake".
    if (gActLocMemo.valid && gActLocMemo.id == actLocId && gActLocMemo.withActivity == withActivity)
        return gActLocMemo.name;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name`,ActID FROM actloc WHERE ActLocID=?"),
                         {QVariant::fromValue<qlonglong>(actLocId)}))
        return QString();
    QString name;
    if (!rows.AfterLastRow()) {
        name = rows.Column(QStringLiteral("Name")).StringValue();
        if (withActivity) {
            Data::RowSet act;
            if (Data::SQLSelect(act, QStringLiteral("SELECT `Name` FROM act WHERE ActID=?"),
                                {rows.Column(QStringLiteral("ActID")).Value()}) &&
                !act.AfterLastRow())
                name = act.Column(QStringLiteral("Name")).StringValue() + QLatin1Char(' ') + name;
        }
    }
    rows.Close();
    // An unknown ID is remembered too, with an empty name. A failed actloc query has returned
    // before this and is tried again on the next call.
    gActLocMemo = ActLocMemo{true, actLocId, withActivity, name};
    return name;
}

void RefillPeriodNameCache()
{
    if (!PeriodNameCache) PeriodNameCache = std::make_unique<QHash<qint64, QString>>();
    // Clearing comes before the query, so a failed one leaves an empty cache, not old names.
    PeriodNameCache->clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID, `Name` FROM period"))) return;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        PeriodNameCache->insert(rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                                rows.Column(QStringLiteral("Name")).StringValue());
}

QString GetPeriodName(qint64 periodId)
{
    if (periodId < 1) return QStringLiteral("<Invalid PeriodID>");
    if (!PeriodNameCache) throw Data::MissingObjectError("The period-name cache does not exist");
    auto it = PeriodNameCache->constFind(periodId);
    // A miss reloads the whole table, so a period added since the last fill is found. The refill
    // invalidates the iterator, hence the second search; an ID still absent gives "?".
    if (it == PeriodNameCache->constEnd()) {
        RefillPeriodNameCache();
        it = PeriodNameCache->constFind(periodId);
        if (it == PeriodNameCache->constEnd()) return QStringLiteral("?");
    }
    return *it;
}

}  // namespace Events
