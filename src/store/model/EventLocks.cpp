#include "model/EventLocks.h"

#include "data/Batch.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

#include <algorithm>

namespace Events {

bool LockEvents(const QList<qint64>& eventIds, QSet<qint64>* existing)
{
    QList<qint64> ids = Batch::Distinct(eventIds);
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

bool LockEventChains(const QList<qint64>& eventIds, QSet<qint64>* existing)
{
    // The chains are read first, without locks, so that all their events are
    // locked at once in the one order; a link another user changes in between
    // is locked by the write when it comes to it.
    QList<qint64> chained;
    for (const QList<qint64>& piece : Batch::Chunks(Batch::Distinct(eventIds), Batch::kMaxBoundValues)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("WITH RECURSIVE chain (EventID) AS (SELECT EventID FROM event WHERE "
                                            "EventID IN (") +
                                 Batch::Marks(piece.size()) +
                                 QStringLiteral(") UNION SELECT event.ChainEventID FROM event INNER JOIN chain ON "
                                                "event.EventID=chain.EventID WHERE event.ChainEventID<>0) SELECT "
                                                "EventID FROM chain"),
                             Batch::IdParams(piece)))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) chained << rows.Column(QStringLiteral("EventID")).IntegerValue();
    }
    return LockEvents(eventIds + chained, existing);
}

bool LockTicketHolder(qint64 itemType, qint64 id, bool& present, HolderLock mode)
{
    present = false;
    const bool bunk = itemType == ItemType::Bunk;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         (bunk ? QStringLiteral("SELECT BunkID FROM bunk WHERE BunkID=?")
                               : QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=?")) +
                             (mode == HolderLock::Exclusive ? QStringLiteral(" FOR UPDATE")
                                                            : QStringLiteral(" LOCK IN SHARE MODE")),
                         {QVariant::fromValue<qlonglong>(id)}))
        return false;
    present = !rows.AfterLastRow();
    return true;
}

}  // namespace Events
