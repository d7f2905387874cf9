// The camper count of events, one statement for many events.

#include "model/CamperCount.h"

#include "model/EventTexts.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/SQL.h"

#include <QSet>

#include <vector>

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

namespace {

// A person of camper type in a bunk as CamperCountsOfDays reads them: the
// days of camp of the stay both ways (from the camp's opening parameter by
// day, and as the stay's times compare with the start of each day from the
// program's opening date), a bound of NULL when the date has none.
struct Present {
    qint64 StaffID = 0;
    qint64 FirstDay = 0, LastDay = -1;          // by the dates' days
    qint64 ListFirstDay = 0, ListLastDay = -1;  // as CamperCounts compares
};

// A person as the ticket counts see them.
struct Holder {
    bool Active = false;
    bool Camper = false;  // active and of camper type
    qint64 Gender = 0;
};

qint64 DayOr(const Data::DatabaseField& field, qint64 none) { return field.IsNull() ? none : field.IntegerValue(); }

}  // namespace

std::optional<RangeCamperCounts> CamperCountsOfDays(qint64 dayBegin, qint64 dayEnd, bool lockRows)
{
    const QString locked = lockRows ? QStringLiteral(" LOCK IN SHARE MODE") : QString();
    const QString open = Data::DateOfDayOfCamp(0, 0).date().toString(QStringLiteral("yyyy-MM-dd"));
    // The people: any active one counts on a visible ticket, those of
    // camper type in their bunks too. A stay that starts after midnight
    // starts the next day as CamperCounts compares it with the day's date.
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT staff.StaffID, staff.BunkID, staff.Active<>0 AND staff.StaffType>=10 AS Camper, "
                "TO_DAYS(staff.StartDate) - (SELECT TO_DAYS(ParamValue) FROM db WHERE ParamName='OpenDate') AS FirstDay, "
                "TO_DAYS(staff.EndDate) - (SELECT TO_DAYS(ParamValue) FROM db WHERE ParamName='OpenDate') AS LastDay, "
                "TO_DAYS(staff.StartDate) - TO_DAYS(?) + (staff.StartDate > DATE(staff.StartDate)) AS ListFirstDay, "
                "TO_DAYS(staff.EndDate) - TO_DAYS(?) AS ListLastDay, staff.Active<>0 AS Active, staff.Gender "
                "FROM staff") + locked,
            {open, open}))
        return std::nullopt;
    QHash<qint64, Holder> people;
    QHash<qint64, std::vector<Present>> bunkCampers;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const bool camper = rows.Column(2).IntegerValue() != 0;
        people.insert(rows.Column(0).IntegerValue(),
                      {rows.Column(7).IntegerValue() != 0, camper, rows.Column(8).IntegerValue()});
        if (!camper) continue;
        bunkCampers[rows.Column(1).IntegerValue()].push_back(
            {rows.Column(0).IntegerValue(), DayOr(rows.Column(3), 0), DayOr(rows.Column(4), -1),
             DayOr(rows.Column(5), 0), DayOr(rows.Column(6), -1)});
    }
    rows.Close();

    // The events of the range, each time of day as a number of its own.
    struct Held {
        qint64 Day = 0;
        qint64 Time = 0;
        qint64 Gender = 0;  // of its campers
    };
    QHash<qint64, Held> events;
    QHash<std::pair<qint64, qint64>, qint64> times;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, DayOfCamp, PeriodID, GenderCamper FROM event "
                                        "WHERE DayOfCamp>=? AND DayOfCamp<=?") + locked,
                         {Data::Id(dayBegin), Data::Id(dayEnd)}))
        return std::nullopt;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 day = rows.Column(1).IntegerValue();
        const std::pair<qint64, qint64> at{day, rows.Column(2).IntegerValue()};
        auto time = times.constFind(at);
        if (time == times.cend()) time = times.insert(at, times.size());
        events.insert(rows.Column(0).IntegerValue(), {day, time.value(), rows.Column(3).IntegerValue()});
    }
    rows.Close();

    // The camper tickets (kind 0 visible, 2 hidden) and the tickets of
    // existing bunks (kind 1) of those events: who is busy at which time,
    // and which bunks each event has. The tickets are read in one pass each
    // and looked up in small keyed tables of the range's events and of the
    // bunks (the LIMIT, which limits nothing, keeps such a table apart):
    // reading them through the event index from each event of a season took
    // twice as long.
    const QString ranged = QStringLiteral(
        " STRAIGHT_JOIN (SELECT event.EventID + 0 AS EventID FROM event WHERE event.DayOfCamp>=? AND "
        "event.DayOfCamp<=? LIMIT 18446744073709551615) AS ranged ON ranged.EventID=");
    if (!Data::SQLSelect(rows,
                         QStringLiteral("(SELECT ctkt.EventID, ctkt.CamperStaffID AS Id, 2 * (ctkt.Hidden<>0) AS "
                                        "Kind FROM ctkt") +
                             ranged + QStringLiteral("ctkt.EventID") + locked +
                             QStringLiteral(") UNION ALL (SELECT btkt.EventID, btkt.BunkID, 1 FROM btkt") + ranged +
                             QStringLiteral("btkt.EventID STRAIGHT_JOIN (SELECT bunk.BunkID + 0 AS BunkID FROM bunk "
                                            "LIMIT 18446744073709551615) AS bunk ON bunk.BunkID=btkt.BunkID") +
                             locked + QLatin1Char(')'),
                         {Data::Id(dayBegin), Data::Id(dayEnd), Data::Id(dayBegin), Data::Id(dayEnd)}))
        return std::nullopt;
    const quint64 timeCount = quint64(std::max<qsizetype>(times.size(), 1));
    QSet<quint64> busy;  // person * timeCount + time
    QHash<qint64, qint64> visible;
    QHash<qint64, QList<qint64>> bunks;
    RangeCamperCounts counts;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 event = rows.Column(0).IntegerValue();
        const qint64 id = rows.Column(1).IntegerValue();
        const qint64 kind = rows.Column(2).IntegerValue();
        const auto held = events.constFind(event);
        if (held == events.cend()) continue;  // added since the events were read
        if (kind == 1) {
            QList<qint64>& list = bunks[event];
            if (!list.contains(id)) list << id;
            continue;
        }
        RangeCamperCounts::Tickets& tickets = counts.CamperTickets[event];
        const auto holder = people.constFind(id);
        if (holder != people.cend() && holder->Gender != held->Gender) ++tickets.WrongGender;
        if (kind != 0) continue;
        ++tickets.Visible;
        busy.insert(quint64(id) * timeCount + quint64(held->Time));
        if (holder == people.cend() || !holder->Active) continue;
        ++visible[event];
        if (!holder->Camper) continue;
        tickets.Boys += int(holder->Gender == 1);
        tickets.Girls += int(holder->Gender == 2);
        tickets.NoGender += int(holder->Gender == 0);
    }
    rows.Close();

    counts.Campers.reserve(events.size());
    for (auto e = events.cbegin(); e != events.cend(); ++e) {
        qint64 members = 0, listed = 0;
        for (const qint64 bunk : bunks.value(e.key())) {
            const auto campers = bunkCampers.constFind(bunk);
            if (campers == bunkCampers.cend()) continue;
            for (const Present& camper : *campers) {
                const bool byDays = camper.FirstDay <= e->Day && camper.LastDay >= e->Day;
                const bool byDate = camper.ListFirstDay <= e->Day && camper.ListLastDay >= e->Day;
                if ((!byDays && !byDate) || busy.contains(quint64(camper.StaffID) * timeCount + quint64(e->Time)))
                    continue;
                members += int(byDays);
                listed += int(byDate);
            }
        }
        counts.Campers.insert(e.key(), visible.value(e.key()) + listed);
        if (members != 0) counts.BunkMembers.insert(e.key(), members);
    }
    return counts;
}

qint64 CamperCount(qint64 eventId)
{
    const auto counts = CamperCounts({eventId});
    return counts ? counts->value(eventId) : 0;
}

}  // namespace Events
