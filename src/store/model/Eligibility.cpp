// Whether a person may be scheduled as staff on an event, and whether a camper
// may be signed up to one, with the reasons in Events::CheckMessage.

#include "model/Quality.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/People.h"
#include "model/EventTexts.h"
#include "model/QualityInternal.h"

#include <QPair>
#include <QSet>
#include <QVariantList>

#include <optional>

namespace Events {

using QualityDetail::Id;

namespace {

// Each reason becomes a line of its own in CheckMessage, which the checks share, so a check has to
// clear the message first or reasons from an earlier call would stay in it.
void Add(const QString& line) { CheckMessage += line + PlatformLineEnd(); }

// The staff check turns away this one type only, while CanScheduleCamper accepts every type from
// 10 up. Types 10 to 13 therefore pass the type test of both.
constexpr qint64 kCamperType = 14;

// The person's side of the staff check for the date of a day of camp. eventId
// is read for that day first when dayOfCamp is not given (the reasons keep the
// order: the person, then the event, then the dates).
bool StaffCheck(qint64 staffId, qint64 eventId, std::optional<qint64> dayOfCamp)
{
    // Cleared before the first query, so that a false result after a failed query carries no
    // reason left over from an earlier check.
    CheckMessage.clear();
    Data::RowSet person;
    if (!Data::SQLSelect(person, QStringLiteral("SELECT StaffType, StartDate, EndDate FROM staff WHERE StaffID=?"),
                         {Id(staffId)}))
        return false;
    if (person.AfterLastRow()) {
        Add(QStringLiteral("Staff member not found"));
        return false;
    }
    // Only the days of the stay are kept: the time of day of an arrival or departure plays no part
    // in the comparison.
    const StaffStay stay{person.Column(QStringLiteral("StaffType")).IntegerValue(),
                         person.Column(QStringLiteral("StartDate")).DateTimeValue().date(),
                         person.Column(QStringLiteral("EndDate")).DateTimeValue().date()};
    person.Close();

    // Refused before any event is read. The empty date does no harm, because StaffStayReasons
    // returns on the camper type before it looks at the date.
    if (stay.StaffType == kCamperType) {
        CheckMessage = StaffStayReasons(stay, QDate());
        return false;
    }

    // Reached only through CanScheduleStaff. CanScheduleStaffOnDay brings its day along, so the 0
    // it passes as event is never looked up.
    if (!dayOfCamp) {
        Data::RowSet event;
        if (!Data::SQLSelect(event, QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {Id(eventId)}))
            return false;
        if (event.AfterLastRow()) {
            Add(QStringLiteral("Event not found"));
            return false;
        }
        dayOfCamp = event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        event.Close();
    }
    // The verdict is simply whether a reason was found, so a reason added to StaffStayReasons
    // refuses the person here without further change.
    CheckMessage = StaffStayReasons(stay, Data::DateOfDayOfCamp(0, *dayOfCamp).date());
    return CheckMessage.isEmpty();
}

}  // namespace

// Works from its arguments alone and leaves CheckMessage to the caller, so it can also be used on
// a stay that was read elsewhere.
QString StaffStayReasons(const StaffStay& stay, const QDate& date)
{
    const QString end = PlatformLineEnd();
    if (stay.StaffType == kCamperType) return QStringLiteral("Cannot schedule Camper as Staff") + end;
    QString reasons;
    // An empty date sets no limit. The departure limit lets the day after the
    // departure date pass.
    const QDate departureLimit = stay.Departure.isValid() ? stay.Departure.addDays(1) : QDate();
    if (stay.Arrival.isValid() && stay.Arrival > date) reasons += QStringLiteral("Event occurs before staff arrives") + end;
    // The validity test is needed because Qt orders an empty date before every real one, so a
    // missing departure would otherwise refuse every event. With a departure on 10 July the limit
    // is 11 July: an event on the 11th passes, one on the 12th is refused.
    if (departureLimit.isValid() && departureLimit < date) reasons += QStringLiteral("Event occurs after staff departs") + end;
    return reasons;
}

bool CanScheduleStaff(qint64 staffId, qint64 eventId) { return StaffCheck(staffId, eventId, std::nullopt); }

bool CanScheduleStaffOnDay(qint64 staffId, qint64 dayOfCamp) { return StaffCheck(staffId, 0, dayOfCamp); }

// The return value only says whether the check could be made; the answer is in fit. A clash inside
// the group is looked for first, in memory, and only a group without one costs a query.
bool CamperFitsGroupTimes(qint64 camperStaffId, qint64 groupId, const QList<QPair<qint64, qint64>>& times,
                          GroupFit& fit)
{
    // Set before anything can fail, so after a false return fit still reads Free and must not be
    // used.
    fit = GroupFit::Free;
    if (times.isEmpty()) return true;
    QSet<QPair<qint64, qint64>> seen;
    for (const QPair<qint64, qint64>& time : times) {
        // For the times (3,2), (3,4), (3,2) the third is already in the set, and the result is
        // GroupClash whatever tickets the camper holds.
        if (seen.contains(time)) {
            fit = GroupFit::GroupClash;  // the group itself is at two places at once
            return true;
        }
        seen.insert(time);
    }

    // A visible ticket on a visible event at one of those times, other than
    // on the group's own events.
    QString atTimes;
    // The values must follow the order of the placeholders: camper, group, then day and period of
    // each time. The loop adds a condition and its two values together, so the unordered set does
    // no harm; two times give six values.
    QVariantList values{Id(camperStaffId), Id(groupId)};
    for (const QPair<qint64, qint64>& time : seen) {
        if (!atTimes.isEmpty()) atTimes += QStringLiteral(" OR ");
        atTimes += QStringLiteral("(event.DayOfCamp=? AND event.PeriodID=?)");
        values << Id(time.first) << Id(time.second);
    }
    Data::RowSet busy;
    if (!Data::SQLSelect(busy,
                         QStringLiteral("SELECT ctkt.CtktID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID "
                                        "WHERE ctkt.Hidden=0 AND event.HiddenEvent=0 AND ctkt.CamperStaffID=? AND "
                                        "event.GroupID<>? AND (") +
                             atTimes + QStringLiteral(") LIMIT 1"),
                         values))
        return false;
    if (!busy.AfterLastRow()) fit = GroupFit::CamperBusy;
    return true;
}

// Collects the times of the group's visible events between Data::DayBegin and Data::DayEnd and
// hands them to CamperFitsGroupTimes. False means a query failed; whether the camper is free is in
// the last argument.
bool CamperFreeForGroup(qint64 camperStaffId, qint64 eventId, bool& free)
{
    free = true;
    Data::RowSet group;
    // Without GroupID<>0 all events that belong to no group would be taken for one large group.
    if (!Data::SQLSelect(group,
                         QStringLiteral("SELECT GroupID, DayOfCamp, PeriodID FROM event WHERE GroupID<>0 AND "
                                        "GroupID=(SELECT GroupID FROM event WHERE EventID=?) AND HiddenEvent=0 AND "
                                        "DayOfCamp>=? AND DayOfCamp<=?"),
                         {Id(eventId), Id(Data::DayBegin), Id(Data::DayEnd)}))
        return false;
    // No row means there is no group to check, for instance because the event has no group or does
    // not exist, and the camper counts as free.
    if (group.AfterLastRow()) return true;
    const qint64 groupId = group.Column(QStringLiteral("GroupID")).IntegerValue();
    QList<QPair<qint64, qint64>> times;
    for (; !group.AfterLastRow(); group.MoveNext())
        times << qMakePair(group.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                           group.Column(QStringLiteral("PeriodID")).IntegerValue());
    group.Close();
    GroupFit fit = GroupFit::Free;
    if (!CamperFitsGroupTimes(camperStaffId, groupId, times, fit)) return false;
    // A clash within the group and a busy camper both end as not free here; the difference is lost
    // to the caller.
    free = fit == GroupFit::Free;
    return true;
}

// A missing camper, bunk or event, or a wrong type, ends the check at once. After that the tests
// only lower ok and go on, so the message lists every reason found. A failed query still returns
// false straight away, possibly with some reasons already listed.
bool CanScheduleCamper(qint64 camperStaffId, qint64 eventId, bool skipTimeConflict, bool wholeGroup)
{
    CheckMessage.clear();

    Data::RowSet camper;
    if (!Data::SQLSelect(camper,
                         QStringLiteral("SELECT BunkID, StaffType, Gender, StartDate, EndDate, BirthDate FROM "
                                        "staff WHERE StaffID=?"),
                         {Id(camperStaffId)}) ||
        camper.AfterLastRow())
        return false;
    const qint64 bunkId = camper.Column(QStringLiteral("BunkID")).IntegerValue();
    const qint64 staffType = camper.Column(QStringLiteral("StaffType")).IntegerValue();
    const qint64 gender = camper.Column(QStringLiteral("Gender")).IntegerValue();
    const QDate arrival = camper.Column(QStringLiteral("StartDate")).DateTimeValue().date();
    const QDate departure = camper.Column(QStringLiteral("EndDate")).DateTimeValue().date();
    const QDate birth = camper.Column(QStringLiteral("BirthDate")).DateTimeValue().date();
    camper.Close();

    if (bunkId == 0) {
        Add(QStringLiteral("Camper is not in a ") + Data::BunkWord);
        return false;
    }
    if (staffType < 10) {
        Add(QStringLiteral("Not a Camper"));
        return false;
    }

    Data::RowSet event;
    if (!Data::SQLSelect(event,
                         QStringLiteral(
                             "SELECT event.DayOfCamp, event.PeriodID, event.GenderCamper, event.ActID, "
                             "event.MinAgeCamper, act.MinAgeCamper AS ActMinAgeCamper, etype.Overlay, "
                             "etype.Description FROM (event LEFT JOIN act ON event.ActID=act.ActID) LEFT JOIN "
                             "etype ON event.ETypeID=etype.ETypeID WHERE event.EventID=?"),
                         {Id(eventId)}))
        return false;
    if (event.AfterLastRow()) {
        Add(QStringLiteral("Event not found"));
        return false;
    }
    const qint64 dayOfCamp = event.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    const qint64 periodId = event.Column(QStringLiteral("PeriodID")).IntegerValue();
    const qint64 genderCamper = event.Column(QStringLiteral("GenderCamper")).IntegerValue();
    const qint64 actId = event.Column(QStringLiteral("ActID")).IntegerValue();
    qint64 minAge = event.Column(QStringLiteral("MinAgeCamper")).IntegerValue();
    // The event's own minimum wins, even when it is lower: 9 on the event and 12 on the activity
    // gives 9, while 0 on the event gives 12.
    if (minAge == 0) minAge = event.Column(QStringLiteral("ActMinAgeCamper")).IntegerValue();
    const bool overlay = event.Column(QStringLiteral("Overlay")).BooleanValue();
    const QString typeDescription = event.Column(QStringLiteral("Description")).StringValue();
    event.Close();

    bool ok = true;

    // The query leaves out the asked event itself, so a camper who already holds a ticket on it is
    // not in conflict with it.
    if (!skipTimeConflict && !overlay) {
        Data::RowSet other;
        if (!Data::SQLSelect(other,
                             QStringLiteral(
                                 "SELECT CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID "
                                 "WHERE ctkt.Hidden=0 AND ctkt.CamperStaffID=? AND event.EventID<>? AND "
                                 "DayOfCamp=? AND PeriodID=? LIMIT 1"),
                             {Id(camperStaffId), Id(eventId), Id(dayOfCamp), Id(periodId)}))
            return false;
        if (!other.AfterLastRow()) {
            Add(QStringLiteral("Camper is already scheduled at this time"));
            ok = false;
        }
    }
    // Must be taken before the tests below, while a time conflict is still the only thing that can
    // have cleared ok.
    const bool timeConflict = !ok;

    // An empty date sets no limit; the days of arrival and departure pass.
    const QDate date = Data::DateOfDayOfCamp(0, dayOfCamp).date();
    if (arrival.isValid() && arrival > date) {
        Add(QStringLiteral("Event occurs before camper arrives"));
        ok = false;
    }
    if (departure.isValid() && departure < date) {
        Add(QStringLiteral("Event occurs after camper departs"));
        ok = false;
    }

    // A camper gender of 0 on the event admits everyone.
    if (genderCamper != 0 && genderCamper != gender) {
        Add(genderCamper == 1 ? QStringLiteral("Event is for boys only") : QStringLiteral("Event is for girls only"));
        ok = false;
    }

    if (!People::HasPermission(camperStaffId, actId)) {
        Add(QStringLiteral("Camper is not qualified"));
        ok = false;
    }

    // Old enough on the birthday that reaches the minimum age. Without a birth
    // date a minimum age cannot be shown to be reached.
    if (birth.isValid() ? birth.addYears(static_cast<int>(minAge)) > date : minAge > 0) {
        // With a minimum age of 12, a camper born on 10 July is refused on 9 July of the year of
        // the twelfth birthday and passes on the 10th.
        Add(QStringLiteral("Camper is not old enough"));
        ok = false;
    }

    // One visible event at this day and period with a ticket of the camper's bunk is enough, and
    // the asked event itself may be that one.
    if (!overlay) {
        Data::RowSet bunkEvents;
        if (!Data::SQLSelect(bunkEvents,
                             QStringLiteral(
                                 "SELECT event.EventID FROM ((event INNER JOIN etype ON "
                                 "event.ETypeID=etype.ETypeID) INNER JOIN btkt ON event.EventID=btkt.EventID) "
                                 "INNER JOIN (staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID) ON "
                                 "btkt.BunkID=bunk.BunkID WHERE staff.StaffID=? AND event.DayOfCamp=? AND "
                                 "event.PeriodID=? AND event.HiddenEvent=0 LIMIT 1"),
                             {Id(camperStaffId), Id(dayOfCamp), Id(periodId)}))
            return false;
        if (bunkEvents.AfterLastRow()) {
            Add(Data::BunkWord + QStringLiteral(" does not have a ") +
                (typeDescription.isEmpty() ? QStringLiteral("signup event") : typeDescription) +
                QStringLiteral(" at this time"));
            ok = false;
        }
    }
    // Skipped after a time conflict, since the same line would then appear twice. With
    // skipTimeConflict set it still runs, because no conflict was looked for above.
    if (wholeGroup && !timeConflict) {
        bool free = true;
        if (!CamperFreeForGroup(camperStaffId, eventId, free)) return false;
        if (!free) {
            Add(QStringLiteral("Camper is already scheduled at this time"));
            ok = false;
        }
    }
    return ok;
}

}  // namespace Events
