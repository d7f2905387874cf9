// The camper count of events, one statement for many events.

#include "model/CamperCount.h"

#include "model/EventTexts.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/SQL.h"

namespace Events {

namespace {

// The count of each event of the IN list: the holders of its visible tickets,
// then the present, active campers of its bunks who hold no visible ticket at
// its time. The list comes twice (%IN% both times); between the two, the
// opening date (day of camp 0) as SQL date text, twice. The tickets held at
// each time are read once for the statement and looked up by camper, day and
// period: a per-camper search for every bunk member of every event took
// seconds for a few hundred events.
const QString kCamperCountSQL = QStringLiteral(
    "SELECT event.EventID, "
    "(SELECT Count(*) FROM ctkt INNER JOIN staff ON ctkt.CamperStaffID=staff.StaffID "
    "WHERE ctkt.EventID=event.EventID AND ctkt.Hidden=0 AND staff.Active<>0) + COALESCE(members.Cnt, 0) "
    "AS CamperCount "
    "FROM event LEFT JOIN (SELECT counted.EventID, COUNT(DISTINCT staff.StaffID) AS Cnt "
    "FROM event AS counted INNER JOIN btkt ON btkt.EventID=counted.EventID "
    "INNER JOIN bunk ON bunk.BunkID=btkt.BunkID INNER JOIN staff ON staff.BunkID=bunk.BunkID "
    "LEFT JOIN (SELECT DISTINCT busy.CamperStaffID, other.DayOfCamp, other.PeriodID "
    "FROM ctkt AS busy INNER JOIN event AS other ON busy.EventID=other.EventID WHERE busy.Hidden=0) AS held "
    "ON held.CamperStaffID=staff.StaffID AND held.DayOfCamp=counted.DayOfCamp "
    "AND held.PeriodID=counted.PeriodID "
    "WHERE counted.EventID IN (%IN%) AND held.CamperStaffID IS NULL "
    "AND staff.Active<>0 AND staff.StaffType>=10 "
    "AND staff.StartDate<=DATE_ADD(?, INTERVAL counted.DayOfCamp DAY) "
    "AND staff.EndDate>=DATE_ADD(?, INTERVAL counted.DayOfCamp DAY) "
    "GROUP BY counted.EventID) AS members ON members.EventID=event.EventID "
    "WHERE event.EventID IN (%IN%)");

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
        const QVariantList ids = Batch::IdParams(piece);
        if (!Data::SQLSelect(rows, sql, ids + QVariantList{open, open} + ids)) return std::nullopt;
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
