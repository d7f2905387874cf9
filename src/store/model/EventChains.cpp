// Continuation chains: finding the event that continues another in the next
// period, linking and unlinking it, and walking the links.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace Events {

using Internal::Id;
using Internal::MayWrite;

namespace {

// The BunkIDs of the event's bunk tickets, in BunkID order; false after a
// failed query (already reported).
bool ReadBunkList(qint64 eventId, QList<qint64>& bunks)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM btkt WHERE `EventID`=? ORDER BY BunkID"), {Id(eventId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) bunks << rows.Column(QStringLiteral("BunkID")).IntegerValue();
    rows.Close();
    return true;
}

// The first candidate row whose bunks are the same as the event's; 0 for none.
qint64 FirstFullMatch(qint64 eventId, Data::RowSet& candidates)
{
    for (; !candidates.AfterLastRow(); candidates.MoveNext()) {
        const qint64 candidate = candidates.Column(QStringLiteral("EventID")).IntegerValue();
        if (CompareBunkLists(eventId, candidate) == 100) {
            candidates.Close();
            return candidate;
        }
    }
    candidates.Close();
    return 0;
}

// Reads the event's row for editing; false when the query failed or found nothing.
bool ReadEventRow(qint64 eventId, Data::RowSet& rows)
{
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM event WHERE `EventID`=?"), {Id(eventId)})) return false;
    if (rows.AfterLastRow()) {
        rows.Close();
        return false;
    }
    return true;
}

// Journals the link change, then writes the new link with the user's stamp, in
// one transaction (joining the caller's when there is one).
bool SaveLink(qint64 eventId, Data::RowSet& rows, qint64 target, const QString& text)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    WriteLog(1, ItemType::Event, QStringLiteral("U"), eventId, text);
    rows.Edit();
    rows.SetColumn(QStringLiteral("ChainEventID"), Id(target));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return false;
    rows.Close();
    return transaction.Commit();
}

}  // namespace

qint64 BunkListScore(const QList<qint64>& first, const QList<qint64>& other)
{
    if (first.isEmpty() && other.isEmpty()) return 100;
    if (first.isEmpty() || other.isEmpty()) return 0;
    // A bunk of the other list is a match when the map holds it already, so a
    // bunk listed twice on the other event matches its own first row.
    QHash<qint64, int> marks;
    for (qint64 bunk : first) marks.insert(bunk, 1);
    for (qint64 bunk : other) marks.insert(bunk, marks.contains(bunk) ? 2 : 1);
    const qint64 bunkCount = marks.size();
    qint64 matchCount = 0;
    for (int mark : std::as_const(marks))
        if (mark == 2) ++matchCount;
    const qint64 score = matchCount * 100 / bunkCount;
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("        MatchCount=") + QString::number(matchCount) + QStringLiteral("  BunkCount=") +
                     QString::number(bunkCount) + QStringLiteral("  Value=") + QString::number(score));
    return score;
}

qint64 CompareBunkLists(qint64 eventId, qint64 otherEventId)
{
    QList<qint64> first;
    QList<qint64> other;
    if (!ReadBunkList(eventId, first)) return 0;
    if (!ReadBunkList(otherEventId, other)) return 0;
    return BunkListScore(first, other);
}

qint64 FindAdjacentPeriodEvent(qint64 eventId, bool previous)
{
    // Same day, hidden state, activity-location and event type, in the period
    // next to the event's by display order.
    const QString adjacentPeriod =
        previous ? QStringLiteral("PeriodID = (SELECT PeriodID FROM period WHERE DisplayOrder<(SELECT DisplayOrder FROM "
                                  "event INNER JOIN period ON event.PeriodID = period.PeriodID WHERE EventID=?) "
                                  "ORDER BY DisplayOrder DESC LIMIT 1) AND ")
                 : QStringLiteral("PeriodID = (SELECT PeriodID FROM period WHERE DisplayOrder>(SELECT DisplayOrder FROM "
                                  "event INNER JOIN period ON event.PeriodID = period.PeriodID WHERE EventID=?) "
                                  "ORDER BY DisplayOrder LIMIT 1) AND ");
    const QVariant id = Id(eventId);
    Data::RowSet candidates;
    if (!Data::SQLSelect(candidates,
                         QStringLiteral("SELECT EventID FROM event WHERE HiddenEvent = (SELECT HiddenEvent FROM event "
                                        "WHERE EventID=?) AND ") +
                             adjacentPeriod +
                             QStringLiteral("DayOfCamp = (SELECT DayOfCamp FROM event WHERE EventID=?) AND "
                                            "ActLocID = (SELECT ActLocID FROM event WHERE EventID=?) AND "
                                            "ETypeID = (SELECT ETypeID FROM event WHERE EventID=?)"),
                         {id, id, id, id, id}))
        return 0;
    // Candidates that do not match never lead into the adjacent day.
    if (!candidates.AfterLastRow()) return FirstFullMatch(eventId, candidates);
    candidates.Close();

    // Nothing in the adjacent period of the day: from the first period look into
    // the last one of the day before, from the last into the first of the next day.
    Data::RowSet event;
    if (!Data::SQLSelect(event, QStringLiteral("SELECT DayOfCamp, PeriodID FROM event WHERE EventID=?"), {id})) return 0;
    if (event.AfterLastRow()) return 0;  // no such event
    const qint64 day = event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    const qint64 period = event.Column(QStringLiteral("PeriodID")).IntegerValue();
    event.Close();
    qint64 searchPeriod = 0;
    qint64 searchDay = 0;
    if (previous) {
        if (period != FirstPeriodID) return 0;
        searchPeriod = LastPeriodID;
        searchDay = day - 1;
    } else {
        if (period != LastPeriodID) return 0;
        searchPeriod = FirstPeriodID;
        searchDay = day + 1;
    }
    if (!Data::SQLSelect(candidates,
                         QStringLiteral("SELECT EventID FROM event WHERE HiddenEvent = (SELECT HiddenEvent FROM event "
                                        "WHERE EventID=?) AND PeriodID = ? AND DayOfCamp = ? AND "
                                        "ActLocID = (SELECT ActLocID FROM event WHERE EventID=?) AND "
                                        "ETypeID = (SELECT ETypeID FROM event WHERE EventID=?)"),
                         {id, Id(searchPeriod), Id(searchDay), id, id}))
        return 0;
    return FirstFullMatch(eventId, candidates);
}

qint64 SetEventContinues(qint64 eventId, bool continues)
{
    if (!MayWrite("SetEventContinues", eventId)) return 0;
    Data::RowSet rows;
    if (!ReadEventRow(eventId, rows)) return 0;
    const qint64 current = rows.Column(QStringLiteral("ChainEventID")).IntegerValue();
    qint64 target = 0;
    QString text;
    if (continues) {
        target = FindAdjacentPeriodEvent(eventId, false);
        if (current == target) {
            rows.Close();
            return 0;
        }
        text = target != 0 ? QStringLiteral("Event Continues to next Period; ")
                           : QStringLiteral("Event does not Continue to next Period; ");
    } else {
        if (current == 0) {
            rows.Close();
            return 0;
        }
        text = QStringLiteral("Event does not Continue to next Period; ");
    }
    if (!SaveLink(eventId, rows, target, text)) return 0;
    return target;
}

void EndChain(qint64 eventId)
{
    if (!MayWrite("EndChain", eventId)) return;
    Data::RowSet rows;
    if (!ReadEventRow(eventId, rows)) return;
    const QString text = QStringLiteral("Updated Event ") + EventDescription(eventId, 1, true, true) +
                         QStringLiteral("; ") + QStringLiteral("Event does not continue");
    SaveLink(eventId, rows, 0, text);
}

qint64 GetChainEventID(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ChainEventID FROM event WHERE EventID=?"), {Id(eventId)})) return 0;
    const qint64 next = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("ChainEventID")).IntegerValue();
    rows.Close();
    return next;
}

qint64 PreviousInChain(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM event WHERE ChainEventID=?"), {Id(eventId)})) return 0;
    const qint64 previous = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    return previous;
}

qint64 EventChainLast(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventChainLast(?) AS LastEventID"), {Id(eventId)})) return 0;
    const qint64 last = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("LastEventID")).IntegerValue();
    rows.Close();
    return last;
}

QString ChainEventIDList(qint64 eventId)
{
    // Links that run in a circle would keep both walks going: each stops at an
    // event it has listed already.
    QStringList ids{QString::number(eventId)};
    QSet<qint64> listed{eventId};
    for (qint64 next = GetChainEventID(eventId); next != 0 && !listed.contains(next); next = GetChainEventID(next)) {
        listed.insert(next);
        ids << QString::number(next);
    }
    for (qint64 previous = PreviousInChain(eventId); previous != 0 && !listed.contains(previous);
         previous = PreviousInChain(previous)) {
        listed.insert(previous);
        ids << QString::number(previous);
    }
    return ids.join(QLatin1Char(','));
}

}  // namespace Events
