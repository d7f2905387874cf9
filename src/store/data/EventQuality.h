#pragma once
// The event quality cache (table evq): what of it a change makes stale.

#include <QList>
#include <QtGlobal>

namespace Events {

// Forgets the cached quality of the events that the record touches: an event (0:
// every event), the events of an event type, the event of a staff, bunk or
// camper ticket (call it while the ticket row exists), every temporary event
// (ItemTypeTempEvents). Other item types: nothing. False only when the
// statement failed (reported).
bool ClearEventQuality(qint64 itemType, qint64 id);

// Forgets what the cache holds for the keys of events just made: a rating
// worked out while no event had the key (a rule may ask for any key) belongs
// to no record. Every statement that makes events calls it with their keys;
// other events' ratings stay. False only when the statement failed (reported).
bool ClearEventQualityOfNewEvents(const QList<qint64>& eventIds);

}  // namespace Events
