// The camper count of events, one statement for many events.

#include "model/CamperCount.h"

#include "model/EventTexts.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/SQL.h"

namespace Events {

namespace {

// The count of each event of the IN list; the two values before the list are
// the opening date (day of camp 0) as SQL date text.
const QString kCamperCountSQL = QStringLiteral(
    "SELECT event.EventID, "
    "(SELECT Count(*) FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID "
    "WHERE ctkt.EventID=event.EventID AND ctkt.Hidden=0 AND staff.Active<>0) + "
    "(SELECT Count(*) FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID "
    "WHERE staff.Active<>0 AND staff.StaffType>=10 "
    "AND staff.StartDate<=DATE_ADD(?, INTERVAL event.DayOfCamp DAY) "
    "AND staff.EndDate>=DATE_ADD(?, INTERVAL event.DayOfCamp DAY) "
    "AND bunk.BunkID IN (SELECT BunkID FROM btkt WHERE btkt.EventID=event.EventID) "
    "AND NOT EXISTS (SELECT * FROM ctkt AS busy INNER JOIN event AS other ON busy.EventID=other.EventID "
    "WHERE busy.CamperStaffID=staff.StaffID AND busy.Hidden=0 AND other.DayOfCamp=event.DayOfCamp "
    "AND other.PeriodID=event.PeriodID)) AS CamperCount "
    "FROM event WHERE event.EventID IN (%IN%)");

}  // namespace

std::optional<QHash<qint64, qint64>> CamperCounts(const QList<qint64>& eventIds)
{
    QHash<qint64, qint64> counts;
    const std::vector<QList<qint64>> pieces = Batch::Chunks(Batch::Distinct(eventIds));
    if (pieces.empty()) return counts;
    const QString open = Data::DateOfDayOfCamp(0, 0).date().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QList<qint64>& piece : pieces) {
        QString sql = kCamperCountSQL;
        sql.replace(QStringLiteral("%IN%"), Batch::Marks(piece.size()));
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, QVariantList{open, open} + Batch::IdParams(piece))) return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            counts.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(),
                          rows.Column(QStringLiteral("CamperCount")).IntegerValue());
        rows.Close();
    }
    return counts;
}

qint64 CamperCount(qint64 eventId)
{
    const auto counts = CamperCounts({eventId});
    return counts ? counts->value(eventId) : 0;
}

}  // namespace Events
