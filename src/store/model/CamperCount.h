#pragma once
// The number of campers of an event: one definition for every count the
// program reads from the database (the grid, the camper scheduler's lists,
// the printouts). The in-memory model of the scheduling steps
// (Scheduling::Detail::CampModel) gives the same number and is tested against it.

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <optional>

namespace Events {

// For every asked event that exists: its visible camper tickets whose holder is
// active, plus the active people of camper type (StaffType 10 or more) in camp
// on the event's day who live in an existing bunk ticketed on the event and
// hold no visible ticket on any event of that day and period. A camper with a
// visible ticket on the event counts once, through the ticket. One statement
// for any number of events; nothing when it failed (reported).
std::optional<QHash<qint64, qint64>> CamperCounts(const QList<qint64>& eventIds);

// The camper figures of every event of a day range, worked out in memory from
// its camper tickets, its bunk tickets and the people, each read once, in
// place of statements that read every ticket of the range for each kind of
// count.
struct RangeCamperCounts {
    // The CamperCounts count of each event of the range, 0 included.
    QHash<qint64, qint64> Campers;
    // The bunk campers of each event as GetEventCamperCount counts them: as
    // in CamperCounts, but a person's stay from the day of camp of the dates'
    // days (the opening date of the camp's own parameters), so that one
    // arriving later on the event's day is in camp. Only the events that
    // have some.
    QHash<qint64, qint64> BunkMembers;
    // The camper tickets of each event as GetEventQuality counts them: every
    // visible one; those of any holder whose gender is not the event's
    // camper gender, hidden ones too; and the visible ones of active people
    // of camper type by gender (1, 2, 0). Only the events that have tickets.
    struct Tickets {
        qint64 Visible = 0, WrongGender = 0, Boys = 0, Girls = 0, NoGender = 0;
    };
    QHash<qint64, Tickets> CamperTickets;
};
// Three statements for any range; nothing when one failed (reported).
// lockRows reads them with shared locks, for a caller that writes what it
// works out from them inside the same transaction: no one changes a ticket,
// event or person read until it ends.
std::optional<RangeCamperCounts> CamperCountsOfDays(qint64 dayBegin, qint64 dayEnd, bool lockRows = false);

}  // namespace Events
