#pragma once
// The join window's data: the events a bunk or person can be put on in one
// grid cell (the events of an activity for a bunk, of an activity-location for
// a person, or every visible event with the person's skill and the staffing
// figures when finding an event for a staff member), putting the bunk or
// person on one of them, or on a new event at the activity-location.

#include "data/ItemTypes.h"
#include "model/EventOutcome.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace JoinEvent {

// What the window was opened for.
struct Target {
    qint64 ItemType = 0;  // ItemType::Bunk, ItemType::Staff or ItemType::FindEvent; any other lists nothing
    qint64 RecordID = 0;  // the BunkID or StaffID to put on an event
    qint64 ActID = 0;     // bunk: the activity whose events are listed
    qint64 ActLocID = 0;  // person: the activity-location whose events are listed; where New makes its event
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
};

// Find mode shows more columns.
inline bool FindMode(const Target& target) { return target.ItemType == ItemType::FindEvent; }

struct Row {
    qint64 EventID = 0;
    QString Text;      // the level-1 description; " (Hidden)" after a hidden event (bunk and person)
    QString Skill;     // find mode: level "/" interest mark
    QString Staffing;  // find mode: minimum, target and maximum staff joined by "/"
    QString StaffCount;
};
// The events of the cell. Bunk: every event of ActID (none while ActID is 0);
// person: every event at ActLocID (none while it is 0), hidden ones included
// in both. Find mode: every visible event, restricted to the person's three
// departments when inDept; an event of an activity the person has a skill row
// for is listed twice, with that skill and with 0/0. nullopt when a query failed
// (reported) or the kind lists nothing.
std::optional<std::vector<Row>> Rows(const Target& target, bool inDept);

// Puts the bunk (bunk mode) or the person at level 1 (the eligibility question
// first) on the event. What the ticket routine did; NothingToDo for event 0.
Events::Outcome Join(const Target& target, qint64 eventId);

// What New did.
enum class NewResult {
    Done,         // the event and the ticket were written
    Skipped,      // the person was skipped (asked first): nothing written
    OutsideDept,  // the activity-location or the person is outside the user's department: nothing written
    Failed,       // refused or failed (reported): nothing written
};
// A new event at ActLocID, the day and period with the bunk's ticket or the
// person's ticket at level 1; the question comes first, then both in one
// transaction, so no empty event is left behind.
NewResult New(const Target& target);

}  // namespace JoinEvent
