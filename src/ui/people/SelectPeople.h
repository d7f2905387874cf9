#pragma once
// Picking people: the one way windows let the user choose people, through the
// shared person picker frmStaffSelect.

#include <QtGlobal>

namespace People {

// The person kinds a pick offers.
constexpr int kPickStaff = 1;
constexpr int kPickEveryone = 2;
constexpr int kPickCampers = 3;

// Prepares the picker for the kind of person (kPickStaff, kPickEveryone,
// kPickCampers; any other leaves the person types as they are), for one person
// or several, and optionally only people with a Slack user id; shows it
// modally and returns the choice.
// Single choice: the chosen StaffID, 0 after a cancel or the close box.
// Multiple choice: -1 when confirmed (the people are then in the picker's
// SelectedStaffIDs and SelectedStaffIDList), 0 after a cancel or the close box.
qint64 SelectPeople(bool multiple, int kind, bool slackIdRequired);

}  // namespace People
