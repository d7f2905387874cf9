#pragma once
// A camper's requests as the camper requests window lists them: one row per
// request in the order of day, period and choice, marked when the camper holds
// a ticket (hidden or not) on the request's event, and the share of each
// choice 1 to 3 that is scheduled. Reads only.

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

namespace People {

struct CamperRequestRow {
    QString DayTime;            // Data::DayPeriodText of the event's day and period
    QString Activity;           // the activity's name, a blank, the event type's name
    qint64 Choice = 0;
    qint64 ScheduledEventID = 0;  // the event when the camper holds a ticket on it, else 0
};

struct ChoiceTally {
    qint64 Listed = 0;
    qint64 Scheduled = 0;
};

struct CamperRequestList {
    QString CamperName;                   // first name, a blank, last name; empty without rows
    std::vector<CamperRequestRow> Rows;
    std::array<ChoiceTally, 3> Choices;   // choices 1, 2 and 3; other choices are not counted
};

// The "Activity" cell: the two names with one blank between them, none when
// the event has no type.
QString RequestActivityText(const QString& actName, const QString& eTypeName);
// "1: 75%      2: 25%": for each choice with listed requests its number and
// its scheduled share as a whole percent (rounded; 0 shows "0"), entries
// six blanks apart, no blanks at either end.
QString ChoiceShareText(const std::array<ChoiceTally, 3>& choices);

// The camper's requests; nullopt when the query failed (the user has been told).
std::optional<CamperRequestList> LoadCamperRequests(qint64 camperStaffId);

}  // namespace People
