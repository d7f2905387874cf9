#pragma once
// The list of the events of one grid cell (a day of camp and a period) for a
// bunk, a staff member, a camper or an activity-location, and what its window
// does to the chosen event: hide or show it, delete it, take the shown bunk,
// person or camper off it, and the tab of its activity-location.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace CellEventList {

struct Cell {
    qint64 ItemType = 0;  // ItemType::Bunk, Staff, Camper or ActActLoc; any other lists nothing
    qint64 RecordID = 0;  // BunkID, StaffID, the camper's StaffID or ActLocID
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    bool AllInDept = false;  // activity-location only: the events of its department, not of its location
};

struct Row {
    qint64 EventID = 0;
    QString Text;  // the level-1 description, " (Hidden)" after a hidden event
};
// Whether the cell's kind is one the list knows.
bool ListsEvents(qint64 itemType);
// The events of the cell, in the order the database gives them: a bunk's and a
// person's by their tickets, a camper's by the visible camper tickets, an
// activity-location's at its location or, with AllInDept, of its activity's
// department; hidden events included. Two queries whatever the number of rows.
// nullopt when a query failed (reported) or the kind is not listed.
std::optional<std::vector<Row>> Rows(const Cell& cell);

// The chosen event's long description and, on its own line, its camper count.
QString EventInfo(qint64 eventId);

// Whether the user may change the chosen event here: the update right, and the
// event's activity within the user's department (the grid menu's rule).
enum class Permission { Allowed, NoUpdateRight, OutsideDept, Failed };
Permission MayChangeEvent(qint64 eventId);

// Hides or shows the event (after MayChangeEvent).
Events::Outcome SetHidden(qint64 eventId, bool hidden);
// Deletes the event (after MayChangeEvent); the deletion's own department
// refusal is told by Events::DeleteEvent.
Events::Outcome Delete(qint64 eventId);
// Takes the cell's bunk, staff member or camper (a camper along the events its
// ticket continues into) off the event (after MayChangeEvent). NothingToDo for
// an activity-location or when the holder has no ticket there.
Events::Outcome Unschedule(const Cell& cell, qint64 eventId);

// The event's activity-location, whose tab "Show Activity" opens (0 for none).
// The people of "Show Staff" and "Show Campers" come from CellMenu::PeopleOnEvent.
std::optional<qint64> ActLocOf(qint64 eventId);

}  // namespace CellEventList
