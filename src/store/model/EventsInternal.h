#pragma once
// Small helpers shared by the files of the event operations.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/SQL.h"

#include <QString>
#include <QVariant>

namespace Events::Internal {

// An id as a bound SQL value.
using Data::Id;

// Writes need the update right, the right to change data; the administrator
// right alone does not do. Without it the routine changes nothing and says so
// only in the trace.
inline bool MayWrite(const QString& call)
{
    if (Data::UpdatePriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the update right: ") + call);
    return false;
}

inline bool MayWrite(const char* routine, qint64 id)
{
    return MayWrite(QLatin1String(routine) + QLatin1Char('(') + QString::number(id) + QLatin1Char(')'));
}

// A transaction is open on the connection (the caller's, or one of our own).
inline bool InTransaction() { return Data::DB && Data::DB->TransactionDepth() > 0; }

// A statement of the running transaction failed: the rest is refused anyway.
inline bool TransactionBroken() { return Data::DB && Data::DB->TransactionFailed(); }

// A step that stopped short outside a transaction scope of its own: a caller's
// transaction, when there is one, must not be committed half-done.
inline void FailCallersTransaction()
{
    if (Data::DB) Data::DB->MarkTransactionFailed();
}

// Tells, once no transaction is open, that a ticket was not written: what it
// was for had been deleted by another user meanwhile.
void TellTicketHolderGone(const QString& message);

}  // namespace Events::Internal
