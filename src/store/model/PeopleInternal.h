#pragma once
// Helpers shared by the files of the People module: the right checks of the
// writers and the barcode drawing. The set-based statement helpers they use
// are public (data/Batch.h), as are the event texts (model/EventTexts.h).

#include "data/Data.h"
#include "data/Debug.h"
#include "data/SQL.h"

#include <QString>
#include <QVariant>

namespace Data {
class Connection;
}

namespace People::Detail {

using Data::Id;

// Writes need the update right; the administrator right alone does not do.
// Without it the routine changes nothing and says so only in the trace.
inline bool MayWrite(const QString& call)
{
    if (Data::UpdatePriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the update right: ") + call);
    return false;
}

// Camper qualifications need the qualification right as well as the update right.
inline bool MayWriteQualification(const QString& call)
{
    if (!MayWrite(call)) return false;
    if (Data::PermissionPriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the camper qualification right: ") + call);
    return false;
}

// Gives the person the next free barcode on that session, holding the database's
// barcode lock meanwhile; the number, or 0 when the person has no row. Throws
// Data::DatabaseError.
qint64 DrawBarcodeOn(Data::Connection& connection, qint64 staffId);

}  // namespace People::Detail
