/*
 * Deletes rows of table evq, either for the events that an item of some kind leads to or for a
 * list of event ids. Both routines return whether the SQL succeeded, and neither opens a
 * transaction itself.
 */
#include "data/EventQuality.h"

#include "data/Batch.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"

namespace Events {

using Data::Id;

bool ClearEventQuality(qint64 itemType, qint64 id)
{
    switch (itemType) {
    case ItemType::Event:
        // Id 0 stands for all events here; rows whose EventID is not above 0 stay.
        if (id != 0) return Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE `EventID`=?;"), {Id(id)});
        return Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE `EventID`>0;"));
    case ItemType::EType:
        // The events are found through their own table, so this must run while the event rows
        // still exist; afterwards the subselect finds none and their evq rows stay.
        return Data::SQLExecute(
            QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM event WHERE ETypeID=?);"), {Id(id)});
    case ItemType::Stkt:
        return Data::SQLExecute(
            QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM stkt WHERE StktID=?);"), {Id(id)});
    case ItemType::Btkt:
        return Data::SQLExecute(
            QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM btkt WHERE BtktID=?);"), {Id(id)});
    case ItemType::Ctkt:
        return Data::SQLExecute(
            QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM ctkt WHERE CtktID=?);"), {Id(id)});
    // The id plays no part for this kind.
    case ItemTypeTempEvents:
        return Data::SQLExecute(
            QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM event WHERE TempEvent<>0);"));
    // Other kinds run no SQL and count as success.
    default: return true;
    }
}

bool ClearEventQualityOfNewEvents(const QList<qint64>& eventIds)
{
    // Each id takes one bound value, hence the split. A failure ends the loop, and chunks already
    // deleted are not restored here.
    for (const QList<qint64>& chunk : Batch::Chunks(eventIds, Batch::kMaxBoundValues))
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE `EventID` IN (") + Batch::Marks(chunk.size()) +
                                  QLatin1Char(')'),
                              Batch::IdParams(chunk)))
            return false;
    return true;
}

}  // namespace Events
