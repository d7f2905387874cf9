// Setting an event's camper limits back to those of its activity.

#include "model/EventChanges.h"
#include "model/EventsInternal.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

namespace Events {

using Internal::Id;
using Internal::MayWrite;

const QString& ResetCamperLimitsText()
{
    static const QString text = QStringLiteral("Reset Min, Target, Max");
    return text;
}

void ResetCamperLimits(qint64 eventId)
{
    if (!MayWrite("ResetCamperLimits", eventId)) {
        Internal::FailCallersTransaction();
        return;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return;
    if (!ClearEventQuality(ItemType::Event, eventId)) return;
    // Journalled with the row as it stands; the journal row goes with the
    // update, so a failed update leaves no entry behind.
    WriteLog(1, ItemType::Event, QStringLiteral("U"), eventId, ResetCamperLimitsText());
    // Seq moves on, so that an editor that read the event before refuses to
    // save its older limits over these.
    if (!Data::SQLExecute(QStringLiteral("UPDATE event INNER JOIN act ON event.ActID=act.ActID SET "
                                         "event.MinCampers = act.MinCampers, event.MaxCampers = act.MaxCampers, "
                                         "event.TargetCampers = act.TargetCampers, event.UpdateBy=?, event.UpdateDate=?, "
                                         "event.Seq=event.Seq+1 WHERE event.EventID=?"),
                          {Id(Data::CurrentUserID), Data::SQLNow(), Id(eventId)}))
        return;
    transaction.Commit();
}

}  // namespace Events
