#pragma once
// The camper's choice among the sign-up events of a period, as the grid offers
// it when the camper's schedule is clicked: the sign-up events of the type the
// camper's bunk signs up for (those no bunk holds), how full each is, the
// camper's ticket the choice would replace and the camper's requests for the
// period.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace CamperSignup {

struct EventRow {
    QString Name;     // activity, event type, a blank, activity-location
    QString Limits;   // "min/target/max"
    QString Count;    // "campers/max"
    qint64 EventID = 0;
    bool HasRoom = false;
};

struct RequestRow {
    QString Choice;
    QString Name;
    qint64 EventID = 0;
};

struct Choice {
    QString Caption;  // the sign-up type's description, three blanks, the day and period
    std::vector<EventRow> Events;
    qint64 CamperStaffID = 0;
    // The camper's one visible ticket on the clicked event, replaced when the
    // camper moves; 0 when the camper has none there or several.
    qint64 CtktToDelete = 0;
    std::vector<RequestRow> Requests;
};

enum class Loaded {
    Ready,          // choice holds the events to choose from
    NoSignupEvent,  // the camper's bunk has no visible event in the period (nothing to offer)
    NoRight,        // the user has no update right (nothing more is read)
    NoEvents,       // no visible sign-up event of the type in the period
    Failed,         // a query failed (reported)
};

// Reads the choice of the camper who was clicked on the event at the day of
// camp and period. The events are ordered by type, activity and
// activity-location, the requests (choice above 0, visible events) by choice,
// activity and activity-location. Reads only.
Loaded LoadChoice(qint64 camperStaffId, qint64 clickedEventId, qint64 dayOfCamp, qint64 periodId, Choice& choice);

}  // namespace CamperSignup
