#pragma once
// The details of one schedule-grid cell as the main window's hover shows them:
// the cell's heading and its one event in full, the shown record's several
// events there, or, in an empty cell of a person, the events of the person's
// bunk.

#include <QString>
#include <QtGlobal>

namespace HoverDetails {

// The cell and what the grid shows.
struct CellInput {
    qint64 ItemType = 0;      // GridQuery::kBunk, kPerson or kActLoc
    qint64 RecordID = 0;
    bool StaffShown = false;  // a person shown as a staff member (else as a camper)
    bool AllEvents = false;   // an activity-location shown with every event at its location
    bool AllDept = false;     // an activity-location shown with the events of its department
    bool ShowHidden = false;  // hidden events count among several
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    // The cell of the drawing: 0 no event, an EventID, or minus the number of
    // the record's events when two or more.
    qint64 Cell = 0;
};

// The text, lines ended by "\n", starting with "<column heading> <period>":
// - one event: a line with its full description (level 4) and a line
//   "<n> Camper(s)";
// - no event: ": no events" after the heading; for a person with a bunk,
//   "<bunk word> <bunk>:" and a line per event of the bunk in the cell
//   (level 3), hidden ones included, when it has any;
// - several: a line per event of the shown record in the cell (level 2),
//   hidden ones only while they show.
// False, text untouched, when a query failed (told) or several events are in
// the cell of an item type without a grid.
bool CellDetails(const CellInput& in, QString& text);

}  // namespace HoverDetails
