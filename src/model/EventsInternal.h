#pragma once
// Small helpers shared by the files of the event operations.

#include "data/Data.h"
#include "session/Debug.h"

#include <QString>
#include <QVariant>

namespace Events::Internal {

// An id as a bound SQL value.
inline QVariant Id(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

// Writes need the update right (or the administrator's); without it the
// routine changes nothing and says so only in the trace.
inline bool MayWrite(const QString& call)
{
    if (Data::UpdatePriv || Data::AdminPriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the update right: ") + call);
    return false;
}

inline bool MayWrite(const char* routine, qint64 id)
{
    return MayWrite(QLatin1String(routine) + QLatin1Char('(') + QString::number(id) + QLatin1Char(')'));
}

}  // namespace Events::Internal
