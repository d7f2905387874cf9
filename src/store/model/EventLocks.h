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

}  // namespace Events
