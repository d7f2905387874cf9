// Moving a camper between sign-up events, and taking campers off an event.

#include "requests/CamperMoves.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "model/EventLocks.h"
#include "model/EventTickets.h"
#include "model/Quality.h"

namespace Requests {

namespace {

bool MayMoveCampers() { return Data::UpdatePriv; }

// Why no ticket was made on the event: the camper holds one there already, or
// else an overlay event at that time keeps the camper off.
QString NotMovedReason(qint64 camperStaffId, qint64 eventId)
{
    Data::RowSet rows;
    if (Data::SQLSelect(rows,
                        QStringLiteral("SELECT COUNT(*) AS n FROM ctkt WHERE EventID=? AND CamperStaffID=? AND Hidden=0"),
                        {Data::Id(eventId), Data::Id(camperStaffId)}) &&
        rows.Column(QStringLiteral("n")).IntegerValue() > 0)
        return QStringLiteral("The camper is on this event already.");
    return QStringLiteral("An overlay event at this time keeps the camper off this event.");
}

}  // namespace

MoveResult MoveCamper(qint64 camperStaffId, qint64 eventId, qint64 choice, qint64 ctktToDelete)
{
    MoveResult result;
    if (!MayMoveCampers()) {
        result.Outcome = Events::Outcome::Refused;
        return result;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return result;
    // The new event locked before anything is read: the check below sees the
    // tickets other users committed on it, and nobody adds one until this ends.
    if (!Events::LockEvents({eventId})) return result;
    if (!Events::CanScheduleCamper(camperStaffId, eventId, true)) {
        result.Outcome = Events::Outcome::Skipped;
        result.Reasons = Events::CheckMessage;
        transaction.NothingToDo();
        return result;
    }
    qint64 oldEvent = 0;
    if (ctktToDelete > 0) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM ctkt WHERE CtktID=? FOR UPDATE"),
                             {Data::Id(ctktToDelete)}))
            return result;
        if (!rows.AfterLastRow()) oldEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    }
    const Events::Outcome added = Events::AddCamperTicket(eventId, camperStaffId, false,
                                                          static_cast<quint8>(choice), Events::kAutoSchedByHand);
    if (added != Events::Outcome::Done) {
        result.Outcome = added;
        if (added == Events::Outcome::NothingToDo) result.Reasons = NotMovedReason(camperStaffId, eventId);
        if (Events::Succeeded(added)) transaction.NothingToDo();
        return result;
    }
    if (oldEvent != 0 && oldEvent != eventId &&
        !Events::Succeeded(Events::RemoveCamperTicket(ctktToDelete, true)))
        return result;
    result.Outcome = transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
    return result;
}

Events::Outcome RemoveCamperTickets(const QList<qint64>& ctktIds)
{
    if (!MayMoveCampers()) return Events::Outcome::Refused;
    Data::Transaction transaction;
    if (transaction.Failed()) return Events::Outcome::Failed;
    bool removed = false;
    for (qint64 ctkt : ctktIds) {
        if (ctkt <= 0) continue;
        const Events::Outcome outcome = Events::RemoveCamperTicket(ctkt, true);
        if (!Events::Succeeded(outcome)) return outcome;
        removed = removed || outcome == Events::Outcome::Done;
    }
    if (!removed) {
        transaction.NothingToDo();
        return Events::Outcome::NothingToDo;
    }
    return transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
}

}  // namespace Requests
