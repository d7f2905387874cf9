#pragma once
// Camper ticket writes of the request windows: moving a camper from one
// sign-up event to another, and taking the ticked campers off an event.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Requests {

struct MoveResult {
    // Done when the camper got the new ticket (and lost the old one); Skipped
    // when the camper may not join the event (Reasons tell why); NothingToDo
    // when no ticket was made (already there, kept off by an overlay event:
    // Reasons tell which), nothing changed; Refused without the update right;
    // Failed after a reported failure.
    Events::Outcome Outcome = Events::Outcome::Failed;
    QString Reasons;
};
// Gives the camper a visible ticket on the event with the choice and code 0
// (made by hand), after the eligibility check without the same-time test;
// then, when that ticket was made on an event other than the old ticket's,
// takes the old ticket away with its continuation. One transaction, which
// locks the event before the check, so that the check and the ticket already
// there are read as they are then.
MoveResult MoveCamper(qint64 camperStaffId, qint64 eventId, qint64 choice, qint64 ctktToDelete);

// Takes the camper tickets away, each with the camper's tickets along its
// event's continuation; ids not above 0 are passed over. One transaction;
// NothingToDo when none was there; Refused without the update right.
Events::Outcome RemoveCamperTickets(const QList<qint64>& ctktIds);

}  // namespace Requests
