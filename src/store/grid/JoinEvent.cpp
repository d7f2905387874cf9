/*
 * Lists the events of a day and period that a bunk or a staff member could join, adds the record
 * to a chosen one, or makes a new event with the record in it. The target's item type steers all
 * three entry points: it decides which query lists the events, which kind of ticket is added and
 * whether a new event is possible. RecordID is therefore a bunk for ItemType::Bunk and a staff
 * member otherwise. Joining and creating are left to the event functions, whose outcomes are
 * passed on or narrowed to NewResult.
 */
#include "grid/JoinEvent.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "grid/GridEditing.h"
#include "grid/ListedEvents.h"
#include "model/Events.h"
#include "model/People.h"

#include <QHash>
#include <QList>

namespace JoinEvent {

using Data::Id;

namespace {

// The events of an activity (bunk) or an activity-location (person) in the cell.
std::optional<std::vector<Row>> PlainRows(const QString& column, qint64 key, const Target& target)
{
    // The column name becomes part of the SQL text, so it must be a fixed name as Rows passes it;
    // the values are bound. Hidden events are listed too, with their flag read along.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.HiddenEvent FROM event WHERE event.DayOfCamp=? "
                                        "AND event.PeriodID=? AND event.") +
                             column + QStringLiteral("=?"),
                         {Id(target.DayOfCamp), Id(target.PeriodID), Id(key)}))
        return std::nullopt;
    return GridLists::ListedRows<Row>(rows, false);
}

// Every visible event of the cell with the person's skill in its activity.
std::optional<std::vector<Row>> FindRows(const Target& target, bool inDept)
{
    // Both stay empty without inDept, so the statement and its parameters can be put together the
    // same way in either case.
    QString dept;
    QVariantList deptParams;
    if (inDept) {
        Data::RowSet person;
        if (!Data::SQLSelect(person, QStringLiteral("SELECT Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID=?"),
                             {Id(target.RecordID)}))
            return std::nullopt;
        // A person without a row has no departments: no event is in them.
        if (person.AfterLastRow()) return std::vector<Row>{};
        // Three markers for the three department columns read below. The condition goes into both
        // halves of the UNION, so deptParams is added twice as well.
        dept = QStringLiteral(" AND act.DeptID IN (?,?,?)");
        for (const char* column : {"Dept1ID", "Dept2ID", "Dept3ID"})
            deptParams << Id(person.Column(QLatin1String(column)).IntegerValue());
    }
    const QString when = QStringLiteral(" AND event.DayOfCamp=? AND event.PeriodID=?");
    const QString sql =
        QStringLiteral("SELECT event.EventID, skill.Level, skill.Interest, event.MinStaff, event.TargetStaff, "
                       "event.MaxStaff, GetStaffCount(event.EventID) AS StaffCount FROM event INNER JOIN skill ON "
                       "event.ActID = skill.ActID LEFT JOIN act ON event.ActID=act.ActID WHERE event.HiddenEvent=0") +
        dept + QStringLiteral(" AND skill.StaffID=?") + when +
        QStringLiteral(" UNION ALL SELECT event.EventID, 0 AS Level, 0 AS Interest, event.MinStaff, "
                       "event.TargetStaff, event.MaxStaff, GetStaffCount(event.EventID) AS StaffCount FROM event "
                       "LEFT JOIN act ON event.ActID=act.ActID WHERE event.HiddenEvent=0") +
        dept + when;
    QVariantList params = deptParams;
    // The values must follow the markers from left to right: departments, person, day and period
    // for the first half, then departments, day and period for the second, which has no person.
    // That makes 11 values with inDept and 5 without.
    params << Id(target.RecordID) << Id(target.DayOfCamp) << Id(target.PeriodID);
    params << deptParams << Id(target.DayOfCamp) << Id(target.PeriodID);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    std::vector<Row> list;
    QList<qint64> ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Row row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        // Level and interest share one text: level 3 gives "3/" followed by the mark for the
        // interest.
        row.Skill = rows.Column(QStringLiteral("Level")).StringValue() + QLatin1Char('/') +
                    People::InterestMark(rows.Column(QStringLiteral("Interest")).IntegerValue(), 0);
        // Minimum, target and maximum in that order, so 1, 2 and 4 show as "1/2/4".
        row.Staffing = rows.Column(QStringLiteral("MinStaff")).StringValue() + QLatin1Char('/') +
                       rows.Column(QStringLiteral("TargetStaff")).StringValue() + QLatin1Char('/') +
                       rows.Column(QStringLiteral("MaxStaff")).StringValue();
        row.StaffCount = rows.Column(QStringLiteral("StaffCount")).StringValue();
        // The IDs are gathered so that one call after the loop fetches the descriptions of the
        // whole list.
        ids << row.EventID;
        list.push_back(std::move(row));
    }
    rows.Close();
    const QHash<qint64, QString> texts = Events::EventDescriptions(ids, false);
    // An event for which no description came back stays in the list with an empty text.
    for (Row& row : list) row.Text = texts.value(row.EventID);
    return list;
}

}  // namespace

std::optional<std::vector<Row>> Rows(const Target& target, bool inDept)
{
    switch (target.ItemType) {
    case ItemType::Bunk:
        // A bunk's list needs an activity and a staff member's an activity-location. Without it
        // the answer is nullopt, the same as for a failed query, and not an empty list.
        if (target.ActID == 0) return std::nullopt;
        return PlainRows(QStringLiteral("ActID"), target.ActID, target);
    case ItemType::Staff:
        if (target.ActLocID == 0) return std::nullopt;
        return PlainRows(QStringLiteral("ActLocID"), target.ActLocID, target);
    case ItemType::FindEvent: return FindRows(target, inDept);
    default: return std::nullopt;
    }
}

Events::Outcome Join(const Target& target, qint64 eventId)
{
    // No event chosen: nothing is written, whatever the item type.
    if (eventId == 0) return Events::Outcome::NothingToDo;
    switch (target.ItemType) {
    case ItemType::Bunk: return Events::AddBunkTicket(eventId, target.RecordID);
    case ItemType::Staff:
    // A staff member picked through the event search gets the same ticket as one joining from the
    // plain list.
    case ItemType::FindEvent: return Events::AddStaffTicket(eventId, target.RecordID, 1, false, false);
    default: return Events::Outcome::NothingToDo;
    }
}

NewResult New(const Target& target)
{
    // Both kinds of new event are made at an activity-location, so without one nothing is tried.
    if (target.ActLocID == 0) return NewResult::Failed;
    if (target.ItemType == ItemType::Bunk) {
        switch (GridEditing::NewEventWithBunk(target.ActLocID, target.DayOfCamp, target.PeriodID, target.RecordID)) {
        case GridEditing::BunkEvent::Done: return NewResult::Done;
        case GridEditing::BunkEvent::OutsideDept: return NewResult::OutsideDept;
        case GridEditing::BunkEvent::Failed: return NewResult::Failed;
        }
        // Reached only by a value outside the three named ones; it counts as a failure.
        return NewResult::Failed;
    }
    // FindEvent serves to join events that exist, so it ends here with Failed, as does any type
    // other than a bunk or staff member.
    if (target.ItemType != ItemType::Staff) return NewResult::Failed;
    switch (Events::NewEventWithStaffTicket(target.ActLocID, target.DayOfCamp, target.PeriodID, target.RecordID, 1,
                                            false, false)) {
    case Events::Outcome::Done: return NewResult::Done;
    case Events::Outcome::Skipped: return NewResult::Skipped;
    case Events::Outcome::OutsideDept: return NewResult::OutsideDept;
    // NewResult has no finer value for the remaining outcomes, so a refusal or another user's
    // change also reaches the caller as Failed.
    default: return NewResult::Failed;
    }
}

}  // namespace JoinEvent
