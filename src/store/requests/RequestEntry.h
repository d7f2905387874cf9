#pragma once
// The request entry windows' store: the lists they show (the requests entered
// for an event type, its events, the campers), saving one request with its
// friends to go with and removing one, each write in one transaction with its
// journal rows.

#include "model/EventOutcome.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace Requests {

// ---- lists ---------------------------------------------------------------------

// One entered request as the list shows it.
struct EnteredRequest {
    qint64 RequestID = 0;
    QString Camper;    // "First Last (Bunk)"
    QString Choice;
    QString Activity;  // "Activity Location"
    QString Time;      // "Week n Day m/d Period"
};
// How many requests the short list shows.
constexpr int kShortListRows = 51;
// The requests for events of the type in the active day range, the most
// recently changed first; with shortList at most kShortListRows of them.
// Nothing after a failed query (reported).
std::optional<std::vector<EnteredRequest>> ListEnteredRequests(qint64 eTypeId, bool shortList);

// A row of a popup: its text and the record it stands for.
struct PopupRow {
    QString Text;
    qint64 ID = 0;
};
// The events of the type in the active day range that no event continues
// into, by activity, location, day and period order; "Activity Location Week
// n Day m/d Period". Nothing after a failed query.
std::optional<std::vector<PopupRow>> ListRequestEvents(qint64 eTypeId);
// The active campers in camp for the whole active day range: "Last, First
// (Nick) (Bunk)" by last and first name, or with firstNameFirst "First Last
// (Nick) (Bunk)" by first name, bunk and last name. Nothing after a failed query.
std::optional<std::vector<PopupRow>> ListRequestCampers(bool firstNameFirst);

// ---- saving ---------------------------------------------------------------------

// A friend to go with: the camper and the name shown.
struct GoWith {
    qint64 StaffID = 0;
    QString Name;
};
// The names of the friends joined by ", ".
QString FormatGoWith(const std::vector<GoWith>& friends);

// What a request window holds when it saves.
struct RequestToSave {
    bool SingleChoice = false;  // the window of one choice: always choice 1, no friends
    qint64 CamperStaffID = 0;
    qint64 EventID = 0;
    qint64 Choice = 0;
    QString CamperText;         // the texts shown, for the journal
    QString ChoiceText;
    QString EventText;
    std::vector<GoWith> GoWiths;
};
// The journal text of the save: "Added/Updated <camper>; Camper: <camper>;
// Choice: <text>; Activity: <event>; Go with: <friends>".
QString RequestJournalText(const RequestToSave& request);

struct SaveResult {
    // Done; Skipped when the camper may not join the event (Reasons tell why);
    // Refused without the update right; Failed after a reported failure. Only
    // Done wrote anything.
    Events::Outcome Outcome = Events::Outcome::Failed;
    QString Reasons;
    qint64 RequestID = 0;
};
// Saves a new request after the eligibility check (the same-time test left
// out): the row, the journal row whose image is the row as inserted, then
// the friends' go-with rows; all in one transaction. The row has Seq 1.
SaveResult SaveRequest(const RequestToSave& request);

// ---- removing --------------------------------------------------------------------

// Removes the request and its go-with rows, each journalled first ("Reqest
// <camper> for <activity> Deleted" for the request), in one transaction.
// Done when removed; NothingToDo when it is gone already; Refused without the
// update right; Failed after a reported failure (nothing removed).
Events::Outcome RemoveRequest(qint64 requestId, const QString& camperText, const QString& activityText);

}  // namespace Requests
