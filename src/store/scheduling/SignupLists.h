#pragma once
// The lists of the camper scheduling window's pages "(2) Select Campers" and
// "(5) Close", each read with a few queries for all its events, and the two
// writing actions of those pages: scheduling the ticked requests and hiding
// the chosen events.

#include "model/EventOutcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace Scheduling {

// Whether the event type schedules campers into whole event groups
// (SchedCampersForGroup); a type that is gone counts as not grouped. Nothing
// when the query failed (reported).
std::optional<bool> SchedulesWholeGroups(qint64 eTypeId);

// One row of the sign-up event list.
struct SignupEventRow {
    qint64 EventID = 0;
    QString Description;
    qint64 CamperCount = 0;
    qint64 MaxCampers = 0;
    qint64 RequestCount = 0;  // open requests
};
// The visible events of the type in the active day range with places and open
// requests; without showAll only those with no camper yet and an open first
// choice. By day and EventID. Nothing when a query failed (reported).
std::optional<std::vector<SignupEventRow>> ListSignupEvents(qint64 eTypeId, bool showAll);

// "1st: 12    2nd: 4    " - the event's requests (open or granted) per choice.
// Nothing when the query failed (reported).
std::optional<QString> RequestCountsText(qint64 eventId);

// One row of the list of events to close.
struct CloseEventRow {
    qint64 EventID = 0;
    QString Description;
    qint64 CamperCount = 0;
    QString Limits;  // "min/target/max"
};
// The visible events of the type itself in the active day range.
std::optional<std::vector<CloseEventRow>> ListEventsToClose(qint64 eTypeId);

// A ticked request of the request list.
struct RequestToSchedule {
    qint64 CamperStaffID = 0;
    qint64 EventID = 0;
    qint64 Choice = 0;
};
struct ScheduleRequestsResult {
    Events::Outcome Outcome = Events::Outcome::NothingToDo;
    QStringList Refusals;   // the reasons of each camper refused, in list order
    qint64 Scheduled = 0;
    // Refused because camper scheduling runs elsewhere: why ("<job> is being
    // run by another user."); empty otherwise.
    QString JobRefusal;
};
// Gives each camper who passes Events::CanScheduleCamper (the test for
// another ticket at the same time included unless skipTimeConflict) a ticket
// with the request's own choice and code 102, on the event or its whole group;
// all in one transaction, nothing asked. Refused without the update right, and
// (with JobRefusal) while camper scheduling runs here or elsewhere. The
// requested events are locked first inside the transaction, so eligibility,
// the camper's tickets at the same time and a ticket on the event already are
// read as they are then; a camper on the event already gets nothing more.
ScheduleRequestsResult ScheduleRequests(const std::vector<RequestToSchedule>& requests, bool scheduleGroup,
                                        bool skipTimeConflict = false);

// Hides the events in one transaction. Refused without the update right.
Events::Outcome HideEvents(const QList<qint64>& eventIds);

}  // namespace Scheduling
