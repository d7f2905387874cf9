#include "model/EventIdSpan.h"

namespace Events {

QString EventIdSpan(const QString& column)
{
    // Each day's lowest and highest EventID: one look into the day index per
    // day. (Built here, not kept at namespace scope: statements of other
    // files are put together from it while the program starts.)
    const QString days = QStringLiteral(
        "(SELECT MIN(spanned.EventID) AS Lowest, MAX(spanned.EventID) AS Highest FROM event AS spanned WHERE "
        "spanned.DayOfCamp>=? AND spanned.DayOfCamp<=? GROUP BY spanned.DayOfCamp)");
    return QStringLiteral(" AND ") + column + QStringLiteral(" BETWEEN (SELECT MIN(Lowest) FROM ") + days +
           QStringLiteral(" AS lowest) AND (SELECT MAX(Highest) FROM ") + days + QStringLiteral(" AS highest)");
}

QVariantList EventIdSpanValues(qint64 firstDay, qint64 lastDay)
{
    return {firstDay, lastDay, firstDay, lastDay};
}

}  // namespace Events
