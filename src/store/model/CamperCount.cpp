// The camper count of events, one statement for many events.

#include "model/CamperCount.h"

#include "model/EventTexts.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/SQL.h"

namespace Events {

namespace {

// The camper tickets joined with the keyed table (its text and name; its
// EventID the ticket's event): read from the table through the tickets' event
// index, or in one pass over the tickets with a lookup in the table.
QString Joined(const QString& table, const QString& name, bool throughIndex)
{
    const QString on = QStringLiteral(" ON ctkt.EventID=") + name + QStringLiteral(".EventID");
    return throughIndex ? table + QStringLiteral(" STRAIGHT_JOIN ctkt") + on
                        : QStringLiteral("ctkt STRAIGHT_JOIN ") + table + on;
}

// Up to this many asked events the tickets are read through the event index;
// beyond it a pass over all the tickets costs less.
constexpr qsizetype kThroughIndexEvents = 3000;

// The count of each asked event (wanted, the bound id array): the holders of
// its visible tickets, then the present, active campers of its bunks who hold
// no visible ticket at its time. The campers of a bunk are counted per day
// (present) and per time (busy: present and holding a visible ticket then),
// and an event's bunk campers are the difference summed over its bunks: a
// search of each bunk member's tickets for every event took seconds for a
// season. The tickets are read for the asked events (the visible holders)
// and for the events of the wanted days (the times held): throughIndex (a
// week's lists), through the ticket's event index from a small table of the
// events at the times of the bunks' events (the only times whose busy campers
// are counted), so that only their tickets are read; otherwise (a season's reports)
// in one pass over all tickets, each looked up in that table. The asked ids,
// the events of the wanted days, the active people and the bunks are small
// tables of their own, each filled once with a key of its own; the LIMIT,
// which limits nothing, keeps each such table apart instead of being merged
// into the join, since a lookup in it costs far less than one in the table's
// own index. The date of each day is worked out once per day or event, not
// once per camper or ticket. The grouped tables are joined on computed
// columns, so that the server fills each once instead of once per event and
// bunk. The values: the id array twice, then the opening date (day of camp 0)
// as SQL date text twice.
QString CamperCountSQL(bool throughIndex)
{
    const QLatin1String ids(Batch::kIdArrayTable);
    return QStringLiteral("WITH wanted AS (SELECT DISTINCT event.EventID + 0 AS EventID, event.DayOfCamp + 0 AS "
                          "DayOfCamp, event.PeriodID + 0 AS PeriodID FROM ") +
           ids +
           QStringLiteral(
               " AS ids INNER JOIN event ON event.EventID=ids.Id LIMIT 18446744073709551615), "
               "campers AS (SELECT staff.StaffID + 0 AS StaffID, staff.BunkID + 0 AS BunkID, staff.StartDate, "
               "staff.EndDate FROM staff WHERE staff.Active<>0 AND staff.StaffType>=10 LIMIT 18446744073709551615), "
               "visible AS (SELECT ctkt.EventID + 0 AS EventID, COUNT(*) AS Cnt FROM ") +
           Joined(QStringLiteral("(SELECT DISTINCT ids.Id + 0 AS EventID FROM ") + ids +
                      QStringLiteral(" AS ids LIMIT 18446744073709551615) AS asked"),
                  QStringLiteral("asked"), throughIndex) +
           QStringLiteral(
               " STRAIGHT_JOIN (SELECT staff.StaffID + 0 AS StaffID FROM staff WHERE staff.Active<>0 "
               "LIMIT 18446744073709551615) AS active ON active.StaffID=ctkt.CamperStaffID "
               "WHERE ctkt.Hidden=0 GROUP BY ctkt.EventID), "
               "tagged AS (SELECT DISTINCT wanted.EventID, btkt.BunkID, wanted.DayOfCamp, wanted.PeriodID FROM wanted "
               "STRAIGHT_JOIN btkt ON btkt.EventID=wanted.EventID STRAIGHT_JOIN (SELECT bunk.BunkID + 0 AS BunkID "
               "FROM bunk LIMIT 18446744073709551615) AS bunk ON bunk.BunkID=btkt.BunkID), "
               "present AS (SELECT campers.BunkID, days.DayOfCamp, COUNT(*) AS Cnt "
               "FROM (SELECT DayOfCamp + 0 AS DayOfCamp, CAST(DATE_ADD(?, INTERVAL DayOfCamp DAY) AS DATE) AS DayDate "
               "FROM wanted GROUP BY DayOfCamp) AS days INNER JOIN campers "
               "ON campers.StartDate<=days.DayDate AND campers.EndDate>=days.DayDate "
               "GROUP BY campers.BunkID, days.DayOfCamp), "
               "busy AS (SELECT campers.BunkID, held.DayOfCamp, held.PeriodID, COUNT(*) AS Cnt "
               "FROM (SELECT DISTINCT ctkt.CamperStaffID, other.DayOfCamp, other.PeriodID, other.DayDate FROM ") +
           Joined(QStringLiteral("(SELECT event.EventID + 0 AS EventID, event.DayOfCamp + 0 AS DayOfCamp, "
                                 "event.PeriodID + 0 AS PeriodID, CAST(DATE_ADD(?, INTERVAL event.DayOfCamp DAY) AS "
                                 "DATE) AS DayDate FROM ") +
                      (throughIndex ? QStringLiteral("(SELECT DISTINCT DayOfCamp, PeriodID FROM tagged) AS slots "
                                                     "STRAIGHT_JOIN event ON event.DayOfCamp=slots.DayOfCamp AND "
                                                     "event.PeriodID=slots.PeriodID")
                                    : QStringLiteral("event WHERE event.DayOfCamp IN (SELECT DayOfCamp FROM wanted)")) +
                      QStringLiteral(" LIMIT 18446744073709551615) AS other"),
                  QStringLiteral("other"), throughIndex) +
           QStringLiteral(
               " WHERE ctkt.Hidden=0) AS held "
               "INNER JOIN campers ON campers.StaffID=held.CamperStaffID "
               "WHERE campers.StartDate<=held.DayDate AND campers.EndDate>=held.DayDate "
               "GROUP BY campers.BunkID, held.DayOfCamp, held.PeriodID), "
               "members AS (SELECT tagged.EventID + 0 AS EventID, "
               "SUM(COALESCE(present.Cnt, 0) - COALESCE(busy.Cnt, 0)) AS Cnt "
               "FROM tagged LEFT JOIN present ON present.BunkID=tagged.BunkID AND present.DayOfCamp=tagged.DayOfCamp "
               "LEFT JOIN busy ON busy.BunkID=tagged.BunkID AND busy.DayOfCamp=tagged.DayOfCamp "
               "AND busy.PeriodID=tagged.PeriodID GROUP BY tagged.EventID) "
               "SELECT wanted.EventID, CAST(COALESCE(visible.Cnt, 0) + COALESCE(members.Cnt, 0) AS SIGNED) AS "
               "CamperCount FROM wanted LEFT JOIN visible ON visible.EventID=wanted.EventID "
               "LEFT JOIN members ON members.EventID=wanted.EventID");
}

}  // namespace

std::optional<QHash<qint64, qint64>> CamperCounts(const QList<qint64>& eventIds)
{
    QHash<qint64, qint64> counts;
    if (eventIds.isEmpty()) return counts;
    const QString open = Data::DateOfDayOfCamp(0, 0).date().toString(QStringLiteral("yyyy-MM-dd"));
    Data::RowSet rows;
    const QList<qint64> distinct = Batch::Distinct(eventIds);
    const QString ids = Batch::IdArray(distinct);
    if (!Data::SQLSelect(rows, CamperCountSQL(distinct.size() <= kThroughIndexEvents), {ids, ids, open, open}))
        return std::nullopt;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        counts.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(),
                      rows.Column(QStringLiteral("CamperCount")).IntegerValue());
    rows.Close();
    return counts;
}

qint64 CamperCount(qint64 eventId)
{
    const auto counts = CamperCounts({eventId});
    return counts ? counts->value(eventId) : 0;
}

}  // namespace Events
