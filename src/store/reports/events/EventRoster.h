#pragma once
// The roster of one event ("Event Report"): its staff with ticket level,
// veteran mark, bunk or type and departments; its campers twice side by side,
// alphabetically and by bunk; then the diets and out-of-camp notes of everyone
// listed. Started from the grid's menu, the list of a cell's events and the
// medication window's trip list, all through EventRosterLaunch.

#include "orvo/Orvo.h"

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Events {

// The StaffIDs of the event's campers joined by the separator, empty for
// none: the holders of a visible ticket of the event (whatever their state),
// and the active campers and trainees of its bunks who are in camp on its day
// and hold no visible ticket of any event of its day and period. Empty when
// the event does not exist or a query failed (reported).
QString CamperIDsOfEvent(qint64 eventId, const QString& separator);

// A report routine: the roster of the event of the option "EventID". False
// when a query failed (reported): after a failed staff query nothing is
// printed, after a failed camper list the headings stand and the notes and
// footer do not follow.
bool PrintEventRoster(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// How the roster of an event is sent to the current output: titled
// "Event Report", portrait unless the user's option says otherwise,
// re-runnable, the options "EventID" and "Callback".
struct RosterLaunch {
    QString Title;
    qint64 Orientation = 0;
    bool Force = false;
    orvo::ReportParams Params;
};
RosterLaunch EventRosterLaunch(qint64 eventId);
// Prints the event's roster on the current output; true when it came out.
bool RunEventRoster(qint64 eventId);

// Runs between the reading of the two camper lists (tests: another user's
// change in between). Returns the hook it replaces.
using RosterListsHook = std::function<void()>;
RosterListsHook SetBetweenRosterListsHook(RosterListsHook hook);

}  // namespace Events
