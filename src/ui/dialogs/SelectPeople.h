#pragma once
// Picking people: the one way windows let the user choose people, through the
// shared person picker frmStaffSelect. The answer comes back from the call.

#include <QList>
#include <QtGlobal>

#include <optional>

namespace People {

// The person kinds a pick offers.
constexpr int kPickStaff = 1;
constexpr int kPickEveryone = 2;
constexpr int kPickCampers = 3;

struct PeoplePickRequest {
    bool Multiple = false;  // several people may be chosen
    // kPickStaff, kPickEveryone, kPickCampers; any other leaves the person types as they are.
    int Kind = kPickStaff;
    bool SlackIdRequired = false;  // only people with a Slack user id
};

// The people chosen, in list order, each person once: one for a single choice.
struct PeoplePick {
    QList<qint64> StaffIDs;
    // The person of a single choice.
    qint64 StaffID() const { return StaffIDs.value(0); }
};

// Prepares the picker for the request, shows it modally and returns the choice;
// nullopt after Cancel, Escape or the close box.
std::optional<PeoplePick> PickPeople(const PeoplePickRequest& request);

}  // namespace People
