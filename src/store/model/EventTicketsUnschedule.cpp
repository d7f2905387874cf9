// Unscheduling: a bunk's, staff member's or camper's ticket found on an event
// and taken off it, in one transaction.

#include "model/EventTickets.h"
#include "model/EventsInternal.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace Events {

using Internal::Id;
using Internal::MayWrite;

namespace {

// The first key the query finds for the event and the holder into key (0 for
// none); false when the query failed.
bool FindTicket(const QString& sql, const QString& column, qint64 eventId, qint64 holderId, qint64& key)
{
    key = 0;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(eventId), Id(holderId)})) return false;
    if (!rows.AfterLastRow()) key = rows.Column(column).IntegerValue();
    rows.Close();
    return true;
}

}  // namespace

Outcome Unschedule(qint64 eventId, TicketHolder holder, qint64 holderId, bool followChain)
{
    if (!MayWrite(QStringLiteral("Unschedule(%1,%2)").arg(eventId).arg(holderId))) return Outcome::Refused;
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    qint64 key = 0;
    bool found = false;
    switch (holder) {
    case TicketHolder::Bunk:
        found = FindTicket(QStringLiteral("SELECT BtktID FROM btkt WHERE EventID=? AND BunkID=?"),
                           QStringLiteral("BtktID"), eventId, holderId, key);
        break;
    case TicketHolder::Staff:
        found = FindTicket(QStringLiteral("SELECT StktID FROM stkt WHERE EventID=? AND StaffID=?"),
                           QStringLiteral("StktID"), eventId, holderId, key);
        break;
    case TicketHolder::Camper:
        found = FindTicket(QStringLiteral("SELECT CtktID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=? AND CamperStaffID=?"),
                           QStringLiteral("CtktID"), eventId, holderId, key);
        break;
    }
    if (!found) return Outcome::Failed;
    if (key == 0) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    Outcome outcome = Outcome::Failed;
    switch (holder) {
    case TicketHolder::Bunk: outcome = RemoveBunkTicket(key); break;
    case TicketHolder::Staff: outcome = DeleteStaffTicket(key); break;
    case TicketHolder::Camper: outcome = RemoveCamperTicket(key, followChain); break;
    }
    if (outcome != Outcome::Done) {
        // Nothing was written: the removal refused or failed, or found the ticket gone.
        if (outcome == Outcome::NothingToDo || outcome == Outcome::OutsideDept) transaction.NothingToDo();
        return outcome;
    }
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

}  // namespace Events
