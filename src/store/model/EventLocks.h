#pragma once
// Ticket writers lock the events they place people on inside their write
// transaction, so that two users deciding on the same free places cannot both
// take them: the second waits for the first's commit and then reads again.

#include <QList>
#include <QSet>
#include <QtGlobal>

namespace Events {

// Inside a transaction: locks the rows of these events (SELECT ... FOR UPDATE,
// in ascending EventID order, so that two writers never wait on each other in
// a circle) until the transaction ends. existing, when given, receives the
// events that still exist. False after a failure (reported; the transaction
// is then failed).
bool LockEvents(const QList<qint64>& eventIds, QSet<qint64>* existing = nullptr);

// Inside a ticket write's transaction, after its events are locked: locks the
// row of the person (ItemType::Staff) or bunk (ItemType::Bunk) the ticket is
// for, so that another user's deletion of it waits for the write, or the
// write finds it gone. present tells whether it still exists. False after a
// failure (reported; the transaction is then failed).
bool LockTicketHolder(qint64 itemType, qint64 id, bool& present);

}  // namespace Events
