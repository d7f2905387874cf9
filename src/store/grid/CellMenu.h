#pragma once
// What the grid's contextual menu shows of a cell's event and of the record
// around it: the event's type (for its "Find" entry), the records the menu
// leads to (the event's activity-location, its bunks, the staff of a bunk or
// of the event, the person's bunk) and the people "Show Staff" and "Show
// Campers" open. Each is one query; nullopt after a failed query, which the
// SQL routines have reported. "Staff" here are the staff kinds only (StaffType
// below 10: no campers, no trainees).

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace CellMenu {

// A record the menu leads to.
struct Record {
    qint64 ID = 0;
    QString Name;
};

// A person the menu leads to, with the parts of the name it shows.
struct Person {
    qint64 StaffID = 0;
    bool UseNickname = false;
    QString Nickname;
    QString Firstname;
    QString Lastname;
};

// The event's type: ETypeID 0 when the event has none or does not exist.
struct EventType {
    qint64 ETypeID = 0;
    QString Description;
};
std::optional<EventType> TypeOfEvent(qint64 eventId);

// The event's activity-location, named "activity activity-location" (trimmed);
// ID 0 when the event does not exist.
std::optional<Record> ActLocOfEvent(qint64 eventId);

// How many bunk tickets the event has.
std::optional<qint64> BunkTicketCount(qint64 eventId);
// The bunks on the event, in display order (named by the bunk's name).
std::optional<std::vector<Record>> BunksOfEvent(qint64 eventId);

// The active staff living in the bunk, by last and first name.
std::optional<std::vector<Person>> StaffOfBunk(qint64 bunkId);
// The staff on the event, by last and first name.
std::optional<std::vector<Person>> StaffOfEvent(qint64 eventId);

// The bunk the person lives in; ID 0 for none.
std::optional<Record> PersonsBunk(qint64 staffId);

// The people on the event: its campers (visible tickets) or its staff
// members (any kind), in the order the database gives them.
std::optional<QList<qint64>> PeopleOnEvent(qint64 eventId, bool campers);

}  // namespace CellMenu
