// The records around a grid cell's event that the contextual menu offers.

#include "grid/CellMenu.h"

#include "data/Connection.h"
#include "data/SQL.h"

#include <QVariant>

namespace CellMenu {

namespace {

using Data::Id;

// Staff kinds only: campers and trainees have a StaffType of 10 or more.
constexpr qint64 kStaffTypeBound = 10;

// Reads the records around an event, a bunk or a person, one query per call, and copies the rows
// into plain structs, so nothing is kept between calls. StaffOfBunk and StaffOfEvent send their
// SQL through this helper, so both must select the five columns it reads by name; the other
// functions run and unpack their own query. Callers have two cases to tell apart: nullopt for a
// failed query, and a query without rows, which gives an empty list, a zero count or a record
// whose ID stays 0.
std::optional<std::vector<Person>> People(const QString& sql, const QVariantList& params)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    std::vector<Person> people;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Person person;
        person.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        person.UseNickname = rows.Column(QStringLiteral("UseNickname")).BooleanValue();
        person.Nickname = rows.Column(QStringLiteral("Nickname")).StringValue();
        person.Firstname = rows.Column(QStringLiteral("Firstname")).StringValue();
        person.Lastname = rows.Column(QStringLiteral("Lastname")).StringValue();
        people.push_back(person);
    }
    rows.Close();
    return people;
}

}  // namespace

// The inner join drops an event whose ETypeID matches no etype row, so such an event gives the
// same default EventType as an unknown one.
std::optional<EventType> TypeOfEvent(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT etype.ETypeID, etype.Description FROM event INNER JOIN etype ON "
                                        "event.ETypeID=etype.ETypeID WHERE event.EventID=?"),
                         {Id(eventId)}))
        return std::nullopt;
    EventType type;
    if (!rows.AfterLastRow()) {
        type.ETypeID = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
        type.Description = rows.Column(QStringLiteral("Description")).StringValue();
    }
    rows.Close();
    return type;
}

// Both joins are inner: an event whose act or actloc row is missing also comes back with ID 0. The
// activity is taken from the event's own ActID, not from the activity-location.
std::optional<Record> ActLocOfEvent(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT actloc.ActLocID, act.`Name` AS ActName, actloc.`Name` AS ActLocName "
                                        "FROM event INNER JOIN act ON event.ActID=act.ActID INNER JOIN actloc ON "
                                        "event.ActLocID=actloc.ActLocID WHERE EventID=?"),
                         {Id(eventId)}))
        return std::nullopt;
    Record actLoc;
    if (!rows.AfterLastRow()) {
        actLoc.ID = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
        // Both tables call their column Name, hence the aliases in the query. Trimming removes the
        // joining space when one part is empty: "Archery" with an empty location name gives
        // "Archery", not "Archery ".
        actLoc.Name = (rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                       rows.Column(QStringLiteral("ActLocName")).StringValue())
                          .trimmed();
    }
    rows.Close();
    return actLoc;
}

// Counts btkt rows without joining bunk, so a ticket whose bunk row is missing counts here but
// does not appear in BunksOfEvent.
std::optional<qint64> BunkTicketCount(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Count(*) AS BunkCount FROM btkt WHERE EventID=?"), {Id(eventId)}))
        return std::nullopt;
    const qint64 count = rows.AfterLastRow() ? 0 : rows.Column(QStringLiteral("BunkCount")).IntegerValue();
    rows.Close();
    return count;
}

// One record per ticket, without DISTINCT: a bunk with two tickets on the event would be listed
// twice.
std::optional<std::vector<Record>> BunksOfEvent(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT btkt.BunkID, bunk.Name FROM btkt INNER JOIN bunk ON "
                                        "btkt.BunkID=bunk.BunkID WHERE EventID=? ORDER BY DisplayOrder"),
                         {Id(eventId)}))
        return std::nullopt;
    std::vector<Record> bunks;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        bunks.push_back(
            {rows.Column(QStringLiteral("BunkID")).IntegerValue(), rows.Column(QStringLiteral("Name")).StringValue()});
    rows.Close();
    return bunks;
}

// The parameters are bound by position, so the StaffType bound must stay ahead of the bunk in both
// the SQL and the list.
std::optional<std::vector<Person>> StaffOfBunk(qint64 bunkId)
{
    return People(QStringLiteral("SELECT StaffID, Firstname, Lastname, UseNickname, Nickname FROM staff WHERE "
                                 "StaffType<? AND Active<>0 AND BunkID=? ORDER BY Lastname, Firstname"),
                  {Id(kStaffTypeBound), Id(bunkId)});
}

// Unlike StaffOfBunk this does not filter on Active, so a staff member who is no longer active
// still shows on the events they hold a ticket for.
std::optional<std::vector<Person>> StaffOfEvent(qint64 eventId)
{
    return People(QStringLiteral("SELECT staff.StaffID, Firstname, Lastname, UseNickname, Nickname FROM stkt "
                                 "INNER JOIN staff ON stkt.StaffID=staff.StaffID WHERE StaffType<? AND "
                                 "EventID=? ORDER BY Lastname, Firstname"),
                  {Id(kStaffTypeBound), Id(eventId)});
}

// Filters neither on StaffType nor on Active, so it answers for campers too. A BunkID without a
// matching bunk row counts as no bunk.
std::optional<Record> PersonsBunk(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT bunk.BunkID, bunk.`Name` FROM staff INNER JOIN bunk ON "
                                        "staff.BunkID=bunk.BunkID WHERE `StaffID`=?"),
                         {Id(staffId)}))
        return std::nullopt;
    Record bunk;
    if (!rows.AfterLastRow()) {
        bunk.ID = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        bunk.Name = rows.Column(QStringLiteral("Name")).StringValue();
    }
    rows.Close();
    return bunk;
}

// The staff branch reads stkt alone, so it can return people StaffOfEvent leaves out, namely those
// with a StaffType of 10 or more. Only camper tickets are filtered on Hidden.
std::optional<QList<qint64>> PeopleOnEvent(qint64 eventId, bool campers)
{
    // Must name the column that the matching SELECT below returns, since the rows are read by this
    // key.
    const QString key = campers ? QStringLiteral("CamperStaffID") : QStringLiteral("StaffID");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         campers ? QStringLiteral("SELECT CamperStaffID FROM ctkt WHERE ctkt.Hidden=0 AND EventID=?")
                                 : QStringLiteral("SELECT StaffID FROM stkt WHERE EventID=?"),
                         {Id(eventId)}))
        return std::nullopt;
    QList<qint64> people;
    for (; !rows.AfterLastRow(); rows.MoveNext()) people << rows.Column(key).IntegerValue();
    rows.Close();
    return people;
}

}  // namespace CellMenu
