/*
 * Runs locking reads inside the caller's transaction; it neither begins nor commits one, so the
 * locks last until the caller ends it. A ticket write locks its event rows first and the holder's
 * row second, and the same order everywhere keeps two writers from waiting on each other. The
 * return value tells only whether the statements ran; what still exists comes back through the
 * output argument.
 */
#include "model/EventLocks.h"

#include "data/Batch.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <algorithm>

namespace Events {

bool LockEvents(const QList<qint64>& eventIds, QSet<qint64>* existing)
{
    QList<qint64> ids = Batch::Distinct(eventIds);
    // Sorted before the list is cut into pieces, so that the ascending order holds from one
    // statement to the next and not only within each.
    std::sort(ids.begin(), ids.end());
    if (existing) existing->clear();
    for (const QList<qint64>& piece : Batch::Chunks(ids, Batch::kMaxBoundValues)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID FROM event WHERE EventID IN (") + Batch::Marks(piece.size()) +
                                 QStringLiteral(") ORDER BY EventID FOR UPDATE"),
                             Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            if (existing) existing->insert(rows.Column(QStringLiteral("EventID")).IntegerValue());
    }
    return true;
}

bool LockTicketHolder(qint64 itemType, qint64 id, bool& present)
{
    present = false;
    const bool bunk = itemType == ItemType::Bunk;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         bunk ? QStringLiteral("SELECT BunkID FROM bunk WHERE BunkID=? FOR UPDATE")
                              : QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=? FOR UPDATE"),
                         {QVariant::fromValue<qlonglong>(id)}))
        return false;
    present = !rows.AfterLastRow();
    return true;
}

}  // namespace Events
