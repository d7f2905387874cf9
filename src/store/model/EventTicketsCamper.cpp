// Camper tickets: finding, adding (along the continuation chain, under the
// overlay rule, for a whole event group) and removing the rows of ctkt.
//
// An add or a remove is one transaction with everything it does on the way:
// the overlay removals, the tickets along the chain and their journal rows.
// Chains are walked with a set of the events passed, so a chain that leads
// back into itself ends.
//
// Two users (or two jobs) adding the same camper at once must not both write:
// a ticket is added only with its event's row locked, and the camper's ticket
// on it is looked for with a locking read, which sees what another writer
// committed even when the caller's transaction read the table before.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventLocks.h"
#include "model/People.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace Events {

using Internal::Id;
using Internal::MayWrite;
using Internal::TransactionBroken;

namespace {

// The camper's visible ticket on the event into ctktId (0 for none); false
// when the query failed. With locking (inside a transaction) the rows read
// are locked and the newest committed ones are read.
bool FindVisibleTicket(qint64 eventId, qint64 camperStaffId, qint64& ctktId, bool locking = false)
{
    ctktId = 0;
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT ctkt.CtktID FROM ctkt WHERE Hidden=0 AND EventID=? AND CamperStaffID=?") +
                (locking ? QStringLiteral(" FOR UPDATE") : QString()),
            {Id(eventId), Id(camperStaffId)}))
        return false;
    if (!rows.AfterLastRow()) ctktId = rows.Column(QStringLiteral("CtktID")).IntegerValue();
    rows.Close();
    return true;
}

// Removes one ticket and, with followChain, the camper's visible tickets on the
// events that continue its event, counting them in removed. False after a failure.
bool RemoveAlongChain(qint64 ctktId, bool followChain, int& removed)
{
    QSet<qint64> passed;
    while (ctktId != 0) {
        if (!ClearEventQuality(ItemType::Ctkt, ctktId)) return false;
        // Left joins: a ticket whose camper or event has gone is still removed.
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ctkt.CtktID, ctkt.EventID, staff.PName, ctkt.CamperStaffID, "
                                            "event.ChainEventID FROM ctkt LEFT JOIN staff ON "
                                            "ctkt.CamperStaffID=staff.StaffID LEFT JOIN event ON "
                                            "ctkt.EventID=event.EventID WHERE CtktID=?"),
                             {Id(ctktId)}))
            return false;
        if (rows.AfterLastRow()) return true;  // gone already: nothing to journal or delete
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 chainEventId = rows.Column(QStringLiteral("ChainEventID")).IntegerValue();
        const qint64 camperStaffId = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        const QString shortName = rows.Column(QStringLiteral("PName")).StringValue();
        rows.Close();
        passed.insert(eventId);

        WriteLog(11, ItemType::Ctkt, QStringLiteral("D"), ctktId,
                 QStringLiteral("Removed Camper ") + shortName + QStringLiteral(" from Event ") +
                     EventDescription(eventId, 1, false, true));
        if (TransactionBroken()) return false;
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM ctkt WHERE `CtktID`=?"), {Id(ctktId)})) return false;
        ++removed;

        // Forward only: tickets on the events before this one stay.
        if (!followChain || chainEventId == 0 || passed.contains(chainEventId)) return true;
        if (!FindVisibleTicket(chainEventId, camperStaffId, ctktId)) return false;
    }
    return true;
}

enum class ChainStep { Continue, Stop, Failed };

// Adds the camper's ticket on one event (the overlay rule included); with
// Continue, nextEventId is the event that continues this one (0 for none).
// camperName is the camper's name for the journal, read at the first ticket
// of a chain and kept for the rest.
ChainStep AddOnEvent(qint64 eventId, qint64 camperStaffId, std::optional<QString>& camperName, bool hidden,
                     quint8 choice, qint64 autoSched, qint64& nextEventId)
{
    nextEventId = 0;
    // The event's row stays locked until the transaction ends: another writer
    // of a ticket on it waits, and then finds this one.
    QSet<qint64> found;
    if (!LockEvents({eventId}, &found)) return ChainStep::Failed;
    if (found.isEmpty()) return ChainStep::Stop;
    qint64 existing = 0;
    if (!FindVisibleTicket(eventId, camperStaffId, existing, true)) return ChainStep::Failed;
    if (existing != 0) return ChainStep::Stop;  // already on it: the chain is not followed either

    if (!ClearEventQuality(ItemType::Event, eventId)) return ChainStep::Failed;

    // The overlay mark and the link, read together with the count of the
    // camper's visible tickets on visible overlay events of that day and period
    // (what keeps the camper off an ordinary event); an event without a type is
    // an ordinary event, an event that does not exist gets nothing.
    Data::RowSet eventRow;
    if (!Data::SQLSelect(
            eventRow,
            QStringLiteral("SELECT event.ChainEventID, etype.Overlay, (SELECT Count(ctkt.CtktID) FROM (etype INNER "
                           "JOIN (ctkt INNER JOIN event ON ctkt.EventID = event.EventID) ON etype.ETypeID = "
                           "event.ETypeID) INNER JOIN event AS thisevent ON (event.DayOfCamp = thisevent.DayOfCamp) "
                           "AND (event.PeriodID = thisevent.PeriodID) WHERE etype.Overlay=1 AND event.HiddenEvent=0 "
                           "AND thisevent.EventID=? AND ctkt.Hidden=0 AND ctkt.CamperStaffID=?) AS OnOverlay FROM "
                           "event LEFT JOIN etype ON etype.ETypeID=event.ETypeID WHERE event.EventID=?"),
            {Id(eventId), Id(camperStaffId), Id(eventId)}))
        return ChainStep::Failed;
    if (eventRow.AfterLastRow()) return ChainStep::Stop;
    const bool overlay = eventRow.Column(QStringLiteral("Overlay")).IntegerValue() > 0;
    const qint64 chainEventId = eventRow.Column(QStringLiteral("ChainEventID")).IntegerValue();
    const qint64 onOverlay = eventRow.Column(QStringLiteral("OnOverlay")).IntegerValue();
    eventRow.Close();

    if (overlay) {
        // The overlay event wins: the camper's visible tickets on visible ordinary
        // events of that day and period go, each with its continuation.
        Data::RowSet rows;
        if (!Data::SQLSelect(
                rows,
                QStringLiteral("SELECT ctkt.CtktID FROM (etype INNER JOIN (ctkt INNER JOIN event ON ctkt.EventID = "
                               "event.EventID) ON etype.ETypeID = event.ETypeID) INNER JOIN event AS thisevent ON "
                               "(event.DayOfCamp = thisevent.DayOfCamp) AND (event.PeriodID = thisevent.PeriodID) "
                               "WHERE etype.Overlay=0 AND event.HiddenEvent=0 AND thisevent.EventID=? AND "
                               "ctkt.Hidden=0 AND ctkt.CamperStaffID=?"),
                {Id(eventId), Id(camperStaffId)}))
            return ChainStep::Failed;
        QList<qint64> ordinary;
        for (; !rows.AfterLastRow(); rows.MoveNext()) ordinary << rows.Column(QStringLiteral("CtktID")).IntegerValue();
        rows.Close();
        int removed = 0;
        for (qint64 ctktId : ordinary)
            if (!RemoveAlongChain(ctktId, true, removed)) return ChainStep::Failed;
    } else if (onOverlay > 0) {
        // A visible overlay event at that time keeps the camper off ordinary events.
        return ChainStep::Stop;
    }

    const qint64 ctktId = Data::NewRecord(ItemType::Ctkt);
    if (ctktId == 0) return ChainStep::Failed;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM ctkt WHERE `CtktID`=?"), {Id(ctktId)})) return ChainStep::Failed;
    if (rows.AfterLastRow()) return ChainStep::Failed;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(eventId));
    rows.SetColumn(QStringLiteral("CamperStaffID"), Id(camperStaffId));
    rows.SetColumn(QStringLiteral("Choice"), Id(choice));
    rows.SetColumn(QStringLiteral("Hidden"), Id(NormalizeBoolean(hidden)));
    rows.SetColumn(QStringLiteral("AutoSched"), Id(autoSched));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return ChainStep::Failed;
    const qint64 savedEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    if (!camperName) camperName = People::PersonName(camperStaffId, false, false);
    WriteLog(2, ItemType::Ctkt, QStringLiteral("I"), ctktId,
             QStringLiteral("Add Camper ") + *camperName +
                 QStringLiteral(" to Event ") + EventDescription(savedEvent, 1, true, true));
    Data::RecordChanged(ItemType::Event, savedEvent, ItemType::Ctkt);
    rows.Close();
    if (TransactionBroken()) return ChainStep::Failed;

    nextEventId = chainEventId;
    return ChainStep::Continue;
}

// The ticket on the event and on every event that continues it (code 70),
// counting the tickets added in added; name is the camper's for the journal,
// read at the first ticket written and kept; false after a failure.
bool AddAlongChain(qint64 eventId, qint64 camperStaffId, std::optional<QString>& name, bool hidden, quint8 choice,
                   qint64 autoSched, int& added)
{
    QSet<qint64> passed;
    qint64 code = autoSched;
    while (eventId != 0 && !passed.contains(eventId)) {
        passed.insert(eventId);
        qint64 next = 0;
        switch (AddOnEvent(eventId, camperStaffId, name, hidden, choice, code, next)) {
        case ChainStep::Failed: return false;
        case ChainStep::Stop: return true;
        case ChainStep::Continue: break;
        }
        ++added;
        eventId = next;
        code = kAutoSchedEventContinues;
    }
    return true;
}

// Inside an add's transaction: locks the events first, with the events that
// continue them (the add follows their chains), and then the camper's row.
// False with outcome set when the add must end: Failed (reported), or Gone
// (the camper, or every one of the events, deleted meanwhile: the scope ends
// as nothing to do, and it is told).
bool CamperAndEventsThere(const QList<qint64>& events, qint64 camperStaffId, Data::Transaction& transaction,
                          Outcome& outcome)
{
    QSet<qint64> found;
    bool present = false;
    if (!LockEventChains(events, &found) || !LockTicketHolder(ItemType::Staff, camperStaffId, present)) {
        outcome = Outcome::Failed;
        return false;
    }
    const bool someEvent = std::any_of(events.begin(), events.end(), [&found](qint64 id) { return found.contains(id); });
    if (present && someEvent) return true;
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Camper ticket not added, gone: AddCamperTicket(%1,%2)")
                         .arg(events.front())
                         .arg(camperStaffId));
    transaction.NothingToDo();
    Internal::TellTicketHolderGone(
        QStringLiteral("The camper was not added: another user has deleted the camper or the event meanwhile."));
    outcome = Outcome::Gone;
    return false;
}

}  // namespace

qint64 FindCamperTicket(qint64 eventId, qint64 camperStaffId)
{
    qint64 ctktId = 0;
    FindVisibleTicket(eventId, camperStaffId, ctktId);
    return ctktId;
}

Outcome AddCamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("AddCamperTicket(%1,%2)").arg(eventId).arg(camperStaffId))) return Outcome::Refused;
    Outcome gone = Outcome::Failed;
    if (!CamperAndEventsThere({eventId}, camperStaffId, transaction, gone)) return gone;
    int added = 0;
    std::optional<QString> name;  // the camper's, for the journal: read once
    if (!AddAlongChain(eventId, camperStaffId, name, hidden, choice, autoSched, added)) return Outcome::Failed;
    if (added == 0) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome AddCamperToGroupEvents(qint64 eventId, qint64 camperStaffId, bool hidden, quint8 choice, qint64 autoSched)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("AddCamperToGroupEvents(%1,%2)").arg(eventId).arg(camperStaffId)))
        return Outcome::Refused;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID,GroupID FROM event WHERE DayOfCamp>=? AND DayOfCamp<=? AND "
                                        "GroupID <> 0 AND GroupID=(SELECT GroupID FROM event WHERE EventID=?) ORDER BY EventID"),
                         {Id(Data::DayBegin), Id(Data::DayEnd), Id(eventId)}))
        return Outcome::Failed;
    QList<qint64> events;
    for (; !rows.AfterLastRow(); rows.MoveNext()) events << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    // In no group, or none of the group in the day range: the event alone.
    if (events.isEmpty()) events << eventId;
    // The whole group locked at once, in the one order every writer uses,
    // then the camper: either deleted meanwhile writes nothing.
    Outcome gone = Outcome::Failed;
    if (!CamperAndEventsThere(events, camperStaffId, transaction, gone)) return gone;

    // The camper gets the whole group or nothing: refused when busy at the
    // time of one of its events, or when the group is at two places at once.
    bool free = true;
    if (!CamperFreeForGroup(camperStaffId, eventId, free)) return Outcome::Failed;
    if (!free) {
        CheckMessage = QStringLiteral("Camper is already scheduled at this time") + PlatformLineEnd();
        transaction.NothingToDo();
        return Outcome::Skipped;
    }

    // The event the caller chose carries the caller's code; the rest of the
    // group follows with the group's code.
    QList<qint64> order = events;
    if (order.removeOne(eventId)) order.prepend(eventId);
    qint64 code = autoSched;
    int added = 0;
    std::optional<QString> name;  // the camper's, for the journal: read once
    for (qint64 groupEvent : order) {
        if (!AddAlongChain(groupEvent, camperStaffId, name, hidden, choice, code, added)) return Outcome::Failed;
        code = kAutoSchedEventGroup;
    }
    if (added == 0) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome RemoveCamperTicket(qint64 ctktId, bool followChain)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("RemoveCamperTicket(%1)").arg(ctktId))) return Outcome::Refused;
    int removed = 0;
    if (!RemoveAlongChain(ctktId, followChain, removed)) return Outcome::Failed;
    if (removed == 0) {
        transaction.NothingToDo();  // gone already
        return Outcome::NothingToDo;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

}  // namespace Events
