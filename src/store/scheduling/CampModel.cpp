// The in-memory camp of one scheduling run: loaded in a fixed number of
// queries, then changed only by the operations that mirror the ticket
// routines of the event operations.

#include "scheduling/CampModel.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"

#include <algorithm>

namespace Scheduling::Detail {

using Data::Id;

namespace {

// Packs a day and a period into one hash key: day 3 and period 5 give 3 * 2^40 + 5. Keys of
// different slots stay distinct as long as period ids lie between 0 and 2^40 - 1.
qint64 SlotKey(qint64 dayOfCamp, qint64 periodId) { return (dayOfCamp << 40) ^ periodId; }

QDate DateOf(qint64 dayOfCamp) { return Data::DateOfDayOfCamp(0, dayOfCamp).date(); }

// A NULL column becomes an invalid QDate, which the readers test with isValid(). They differ in
// what it means: CanScheduleCamper takes a missing start or end as no limit, CamperCount leaves
// the person out.
QDate DateColumn(const Data::RowSet& rows, const QString& name)
{
    return rows.Column(name).IsNull() ? QDate() : rows.Column(name).DateTimeValue().date();
}

// RequestID breaks ties between equal choices, so the order is total and std::sort, which is not
// stable, gives the same result on each run.
bool ByChoice(const RequestFact& a, const RequestFact& b)
{
    return a.Choice != b.Choice ? a.Choice < b.Choice : a.RequestID < b.RequestID;
}

}  // namespace

// ---------------------------------------------------------------- loading

bool CampModel::Load()
{
    // The days of the range and every day a chain of their events reaches.
    Data::RowSet dayRows;
    // The plain UNION drops days already found, so the recursion ends even when chains form a
    // circle. With a range of days 3 to 4 and an event on day 4 chained to one on day 6, day 6
    // joins the list, and the chains of day 6's events are then followed too.
    if (!Data::SQLSelect(dayRows,
                         QStringLiteral("WITH RECURSIVE days (d) AS (SELECT DISTINCT DayOfCamp FROM event WHERE "
                                        "DayOfCamp>=? AND DayOfCamp<=? UNION SELECT target.DayOfCamp FROM days INNER "
                                        "JOIN event AS source ON source.DayOfCamp=days.d INNER JOIN event AS target ON "
                                        "target.EventID=source.ChainEventID) SELECT d FROM days"),
                         {Id(Data::DayBegin), Id(Data::DayEnd)}))
        return false;
    QList<qint64> days;
    for (; !dayRows.AfterLastRow(); dayRows.MoveNext()) days << dayRows.Column(0).IntegerValue();
    if (days.isEmpty()) days << Data::DayBegin;  // keeps the IN lists valid
    const QString inDays = QStringLiteral(" IN (") + Batch::Marks(days.size()) + QLatin1Char(')');
    const QVariantList dayParams = Batch::IdParams(days);

    Data::RowSet rows;
    // Events are read before bunk tickets and requests because those loops look their events up in
    // events_. The outer joins keep an event whose activity or type row does not exist.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.DayOfCamp, event.PeriodID, event.ETypeID, "
                                        "event.MaxCampers, event.ChainEventID, event.GroupID, event.GenderCamper, "
                                        "event.ActID, event.MinAgeCamper, act.MinAgeCamper AS ActMinAgeCamper, "
                                        "event.HiddenEvent, etype.ETypeID AS TypeFound, etype.Overlay, "
                                        "etype.Description FROM (event LEFT JOIN act ON event.ActID=act.ActID) LEFT "
                                        "JOIN etype ON event.ETypeID=etype.ETypeID WHERE event.DayOfCamp") +
                             inDays,
                         dayParams))
        return false;
    // Load only adds to the containers and empties none of them, so it expects a newly made model;
    // a second call would append the same ids and tickets again.
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        EventFact e;
        e.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        e.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        e.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        e.ETypeID = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
        e.MaxCampers = rows.Column(QStringLiteral("MaxCampers")).IntegerValue();
        e.ChainEventID = rows.Column(QStringLiteral("ChainEventID")).IntegerValue();
        e.GroupID = rows.Column(QStringLiteral("GroupID")).IntegerValue();
        e.GenderCamper = rows.Column(QStringLiteral("GenderCamper")).IntegerValue();
        e.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
        e.MinAge = rows.Column(QStringLiteral("MinAgeCamper")).IntegerValue();
        // An own minimum of 0 counts as not set: 0 on the event and 12 on the activity give 12,
        // while 9 on the event stays 9.
        if (e.MinAge == 0) e.MinAge = rows.Column(QStringLiteral("ActMinAgeCamper")).IntegerValue();
        e.Hidden = rows.Column(QStringLiteral("HiddenEvent")).IntegerValue() != 0;
        // Tests the joined row's key, not event.ETypeID, so an event that names a type without a
        // row counts as having none.
        e.HasType = !rows.Column(QStringLiteral("TypeFound")).IsNull();
        e.Overlay = rows.Column(QStringLiteral("Overlay")).IntegerValue() > 0;
        e.TypeDescription = rows.Column(QStringLiteral("Description")).StringValue();
        events_.insert(e.EventID, e);
        slots_[SlotKey(e.DayOfCamp, e.PeriodID)] << e.EventID;
        // Events on days reached through chains alone stay out of the groups, so group checks and
        // group placements keep to the active range.
        if (e.GroupID != 0 && e.DayOfCamp >= Data::DayBegin && e.DayOfCamp <= Data::DayEnd)
            groupEvents_[e.GroupID] << e.EventID;
    }
    // The query has no ORDER BY, so the sort is what fixes the order in which
    // AddCamperToGroupEvents places the group.
    for (QList<qint64>& group : groupEvents_) std::sort(group.begin(), group.end());

    // DISTINCT matters for CamperCount, which walks this list: a bunk listed twice would have its
    // campers counted twice. The join to bunk drops tickets whose bunk does not exist.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT DISTINCT btkt.EventID, btkt.BunkID FROM (btkt INNER JOIN bunk ON "
                                        "btkt.BunkID=bunk.BunkID) INNER JOIN event ON btkt.EventID=event.EventID WHERE "
                                        "event.DayOfCamp") +
                             inDays,
                         dayParams))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 bunkId = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        bunksOf_[eventId] << bunkId;
        const EventFact& e = events_[eventId];
        // A hidden or typeless event gives its bunk no signup slot. CanScheduleCamper refuses a
        // camper for a non-overlay event when the bunk is missing from this set.
        if (!e.Hidden && e.HasType) signupBunks_[SlotKey(e.DayOfCamp, e.PeriodID)].insert(bunkId);
    }

    // Reads all people, not just campers, since CamperCount looks up the holder of each ticket.
    // Who counts as a camper is decided later by StaffType, from 10 upwards.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID, BunkID, StaffType, Gender, Active, StartDate, EndDate, "
                                              "BirthDate, PName FROM staff")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        CamperFact c;
        c.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        c.BunkID = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        c.StaffType = rows.Column(QStringLiteral("StaffType")).IntegerValue();
        c.Gender = rows.Column(QStringLiteral("Gender")).IntegerValue();
        c.Active = rows.Column(QStringLiteral("Active")).IntegerValue() != 0;
        c.Start = DateColumn(rows, QStringLiteral("StartDate"));
        c.End = DateColumn(rows, QStringLiteral("EndDate"));
        c.Birth = DateColumn(rows, QStringLiteral("BirthDate"));
        c.PName = rows.Column(QStringLiteral("PName")).StringValue();
        campers_.insert(c.StaffID, c);
        // BunkID 0 means no bunk; indexing it would make one large false bunk.
        if (c.BunkID != 0) bunkCampers_[c.BunkID] << c.StaffID;
    }

    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActID, PermissionRequired FROM act"))) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        actPermission_.insert(rows.Column(QStringLiteral("ActID")).IntegerValue(),
                              rows.Column(QStringLiteral("PermissionRequired")).IntegerValue() != 0);
    // Skills are read just for activities that require a permission, because HasPermission answers
    // for the others before it looks at a skill.
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT skill.StaffID, skill.ActID, skill.Permission FROM skill INNER "
                                              "JOIN act ON skill.ActID=act.ActID WHERE act.PermissionRequired<>0 "
                                              "ORDER BY skill.SkillID")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QPair<qint64, qint64> key(rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                        rows.Column(QStringLiteral("ActID")).IntegerValue());
        // The lowest SkillID decides and later rows for the same person and activity are ignored:
        // rows with Permission 0, then 1, give false.
        if (!skillPermission_.contains(key))
            skillPermission_.insert(key, rows.Column(QStringLiteral("Permission")).IntegerValue() > 0);
    }

    // Hidden tickets are loaded as well, so readers have to test Hidden themselves. The order by
    // CtktID makes a lower index mean an older id, so a search that takes the first hit finds the
    // lowest CtktID among loaded tickets.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ctkt.CtktID, ctkt.EventID, ctkt.CamperStaffID, ctkt.Hidden, "
                                        "ctkt.Choice, ctkt.AutoSched FROM ctkt INNER JOIN event ON "
                                        "ctkt.EventID=event.EventID WHERE event.DayOfCamp") +
                             inDays + QStringLiteral(" ORDER BY ctkt.CtktID"),
                         dayParams))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        TicketFact t;
        t.CtktID = rows.Column(QStringLiteral("CtktID")).IntegerValue();
        t.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        t.CamperStaffID = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        t.Hidden = rows.Column(QStringLiteral("Hidden")).IntegerValue() != 0;
        t.Choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
        t.AutoSched = rows.Column(QStringLiteral("AutoSched")).IntegerValue();
        AddTicket(t);
    }

    // Covers the day range alone, without the days reached through chains. The query's order is
    // what RequestsOf promises, since the rows are appended to each event's list as they come.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT request.RequestID, request.EventID, request.CamperStaffID, "
                                        "request.Choice FROM request INNER JOIN event ON request.EventID=event.EventID "
                                        "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? ORDER BY request.Choice, "
                                        "request.RequestID"),
                         {Id(Data::DayBegin), Id(Data::DayEnd)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        RequestFact r;
        r.RequestID = rows.Column(QStringLiteral("RequestID")).IntegerValue();
        r.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        r.CamperStaffID = rows.Column(QStringLiteral("CamperStaffID")).IntegerValue();
        r.Choice = rows.Column(QStringLiteral("Choice")).IntegerValue();
        requests_[r.EventID].push_back(r);
        const auto e = events_.constFind(r.EventID);
        // Requests on hidden events remain in requests_ but not in the camper's list, so
        // RequestsAt cannot offer them.
        if (e != events_.constEnd() && !e->Hidden) camperRequests_[r.CamperStaffID].push_back(r);
    }
    rows.Close();
    return true;
}

// Loaded and new tickets both pass through here, which keeps the two indexes in step with Tickets.
// Indexes are appended in rising order, and RollBack relies on that when it trims the lists from
// the back. The push may move the vector's storage, so no reference into Tickets may be held
// across this call.
void CampModel::AddTicket(const TicketFact& ticket)
{
    const int index = static_cast<int>(Tickets.size());
    Tickets.push_back(ticket);
    byCamper_[ticket.CamperStaffID].push_back(index);
    byEvent_[ticket.EventID].push_back(index);
}

// The set answers whether an event is in, the vector remembers when it came in. The early return
// keeps an event out of the vector a second time: if event 7 was cleared before a mark and again
// after it, RollBack leaves it cleared.
void CampModel::ClearQuality(qint64 eventId)
{
    if (QualityCleared.contains(eventId)) return;
    QualityCleared.insert(eventId);
    cleared_.push_back(eventId);
}

// Returns to the sizes stored in the mark. With a mark at 40 tickets and 2 removals, followed by 3
// new tickets and 1 removal, the removed ticket comes alive again and the lists shrink back to 40
// and 2. Marks taken later than this one are void afterwards. CheckMessage is not restored.
void CampModel::RollBack(const Mark& mark)
{
    // Removals first: they may name tickets made after the mark.
    for (size_t i = mark.Removals; i < Removals.size(); ++i)
        Tickets[static_cast<size_t>(Removals[i].Ticket)].Alive = true;
    Removals.resize(mark.Removals);
    // The tickets made after the mark sit at the end of each camper's and event's list.
    const auto drop = [&mark](std::vector<int>& list) {
        while (!list.empty() && static_cast<size_t>(list.back()) >= mark.Tickets) list.pop_back();
    };
    // Has to run before Tickets is cut, because it reads the camper and event of the tickets about
    // to go. A list visited twice is already trimmed and stays as it is.
    for (size_t i = mark.Tickets; i < Tickets.size(); ++i) {
        drop(byCamper_[Tickets[i].CamperStaffID]);
        drop(byEvent_[Tickets[i].EventID]);
    }
    Tickets.resize(mark.Tickets);
    for (size_t i = mark.Cleared; i < cleared_.size(); ++i) QualityCleared.remove(cleared_[i]);
    cleared_.resize(mark.Cleared);
}

// ---------------------------------------------------------------- reading

const EventFact* CampModel::Event(qint64 eventId) const
{
    // The pointer leads into events_, which nothing but Load changes, so callers may keep it while
    // tickets are added, removed or rolled back.
    const auto it = events_.constFind(eventId);
    return it == events_.constEnd() ? nullptr : &*it;
}

const CamperFact* CampModel::Camper(qint64 staffId) const
{
    const auto it = campers_.constFind(staffId);
    return it == campers_.constEnd() ? nullptr : &*it;
}

const std::vector<RequestFact>& CampModel::RequestsOf(qint64 eventId) const
{
    // A shared empty list lets the method return a reference for an event without requests too.
    static const std::vector<RequestFact> none;
    const auto it = requests_.constFind(eventId);
    return it == requests_.constEnd() ? none : *it;
}

std::vector<RequestFact> CampModel::RequestsAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const
{
    std::vector<RequestFact> result;
    for (const RequestFact& r : camperRequests_.value(camperStaffId)) {
        const EventFact* e = Event(r.EventID);
        if (e && e->DayOfCamp == dayOfCamp && e->PeriodID == periodId) result.push_back(r);
    }
    // Phase4 takes the first request that fits, so this order decides the placement: choice 1 with
    // RequestID 80 comes before choice 2 with RequestID 15.
    std::sort(result.begin(), result.end(), ByChoice);
    return result;
}

// Searches the camper's tickets and returns the lowest matching index. The -1 for no match also
// ends the loop in RemoveAlongChain.
int CampModel::VisibleTicketOn(qint64 eventId, qint64 camperStaffId) const
{
    for (int i : byCamper_.value(camperStaffId)) {
        const TicketFact& t = Tickets[static_cast<size_t>(i)];
        if (t.Alive && !t.Hidden && t.EventID == eventId) return i;
    }
    return -1;
}

bool CampModel::HasVisibleTicketOn(qint64 eventId, qint64 camperStaffId) const
{
    return VisibleTicketOn(eventId, camperStaffId) >= 0;
}

// A visible ticket on a hidden event does not count as placed here, although it does count in
// VisibleEventsAt and in the time conflict test of CanScheduleCamper.
bool CampModel::IsPlacedAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const
{
    for (int i : byCamper_.value(camperStaffId)) {
        const TicketFact& t = Tickets[static_cast<size_t>(i)];
        const EventFact* e = Event(t.EventID);
        if (t.Alive && !t.Hidden && e && !e->Hidden && e->DayOfCamp == dayOfCamp && e->PeriodID == periodId)
            return true;
    }
    return false;
}

QList<qint64> CampModel::VisibleEventsAt(qint64 camperStaffId, qint64 dayOfCamp, qint64 periodId) const
{
    QList<qint64> events;
    for (int i : byCamper_.value(camperStaffId)) {
        const TicketFact& t = Tickets[static_cast<size_t>(i)];
        const EventFact* e = Event(t.EventID);
        if (t.Alive && !t.Hidden && e && e->DayOfCamp == dayOfCamp && e->PeriodID == periodId) events << t.EventID;
    }
    // Sorted so that the lists of two separately loaded models compare equal whatever the order of
    // their tickets; CheckAgain compares them to see whether the camper's slot has changed. An
    // event with two visible tickets appears twice.
    std::sort(events.begin(), events.end());
    return events;
}

// Adds the active holders of visible tickets to the bunk campers who have nothing else then. With
// 5 ticket holders and a bunk of 8 campers in camp, 3 of them ticketed in this slot, the result is
// 5 + 5 = 10. Nobody is counted in both parts, since a visible ticket on this event also makes a
// bunk camper busy.
qint64 CampModel::CamperCount(qint64 eventId) const
{
    const EventFact* event = Event(eventId);
    if (!event) return 0;
    qint64 count = 0;
    for (int i : byEvent_.value(eventId)) {
        const TicketFact& t = Tickets[static_cast<size_t>(i)];
        const CamperFact* c = Camper(t.CamperStaffID);
        // Ticket holders need only be active; their StaffType and dates of stay are not tested,
        // unlike those of the bunk campers below.
        if (t.Alive && !t.Hidden && c && c->Active) ++count;
    }
    // The campers of its bunks in camp that day without a visible ticket then.
    const QDate date = DateOf(event->DayOfCamp);
    for (qint64 bunkId : bunksOf_.value(eventId)) {
        for (qint64 staffId : bunkCampers_.value(bunkId)) {
            const CamperFact& c = campers_[staffId];
            // Both dates must be known here, and the days of arrival and departure count as in
            // camp.
            if (!c.Active || c.StaffType < 10 || !c.Start.isValid() || !c.End.isValid() || c.Start > date ||
                c.End < date)
                continue;
            bool busy = false;
            for (int i : byCamper_.value(staffId)) {
                const TicketFact& t = Tickets[static_cast<size_t>(i)];
                const EventFact* e = Event(t.EventID);
                // A ticket on a hidden event keeps the camper busy too; only the ticket itself has
                // to be visible.
                if (t.Alive && !t.Hidden && e && e->DayOfCamp == event->DayOfCamp && e->PeriodID == event->PeriodID) {
                    busy = true;
                    break;
                }
            }
            if (!busy) ++count;
        }
    }
    return count;
}

// ---------------------------------------------------------------- eligibility

void CampModel::Add(const QString& reason) { CheckMessage += reason + Events::PlatformLineEnd(); }

// An unknown activity gives false, one that needs no permission gives true, and otherwise the
// person's first skill row decides. A person without a skill row is not permitted.
bool CampModel::HasPermission(qint64 staffId, qint64 actId) const
{
    const auto act = actPermission_.constFind(actId);
    if (act == actPermission_.constEnd()) return false;
    if (!*act) return true;
    return skillPermission_.value(qMakePair(staffId, actId), false);
}

// First collects the times of the group's visible events, then looks for a visible ticket
// elsewhere at one of them. For a group at periods 2 and 4, a ticket on an outside visible event
// at period 4 gives false, while a ticket on a member of the group does not.
bool CampModel::GroupIsFree(qint64 camperStaffId, const EventFact& event) const
{
    if (event.GroupID == 0) return true;
    const QList<qint64> group = groupEvents_.value(event.GroupID);
    QSet<QPair<qint64, qint64>> times;
    for (qint64 id : group) {
        const EventFact* e = Event(id);
        if (!e || e->Hidden) continue;
        const QPair<qint64, qint64> time(e->DayOfCamp, e->PeriodID);
        if (times.contains(time)) return false;  // the group itself is at two places at once
        times.insert(time);
    }
    // A visible ticket on a visible event at one of those times, other than
    // on the group's own events.
    for (int i : byCamper_.value(camperStaffId)) {
        const TicketFact& t = Tickets[static_cast<size_t>(i)];
        const EventFact* e = Event(t.EventID);
        if (t.Alive && !t.Hidden && e && !e->Hidden && e->GroupID != event.GroupID &&
            times.contains(qMakePair(e->DayOfCamp, e->PeriodID)))
            return false;
    }
    return true;
}

// Answers yes or no and leaves the reasons in CheckMessage, one per line and each closed by a line
// end. The first checks return at once because the later ones need the camper and the event; from
// there on the reasons add up. An unknown camper gives false with an empty message.
bool CampModel::CanScheduleCamper(qint64 camperStaffId, qint64 eventId, bool skipTimeConflict, bool wholeGroup)
{
    CheckMessage.clear();
    const CamperFact* camper = Camper(camperStaffId);
    if (!camper) return false;
    if (camper->BunkID == 0) {
        Add(QStringLiteral("Camper is not in a ") + Data::BunkWord);
        return false;
    }
    if (camper->StaffType < 10) {
        Add(QStringLiteral("Not a Camper"));
        return false;
    }
    const EventFact* event = Event(eventId);
    if (!event) {
        Add(QStringLiteral("Event not found"));
        return false;
    }
    bool ok = true;
    // An overlay event skips this test because AddOnEvent removes the camper's ordinary events in
    // that slot. A ticket the camper already holds on this same event is no conflict.
    if (!skipTimeConflict && !event->Overlay) {
        for (int i : byCamper_.value(camperStaffId)) {
            const TicketFact& t = Tickets[static_cast<size_t>(i)];
            const EventFact* e = Event(t.EventID);
            if (t.Alive && !t.Hidden && e && t.EventID != eventId && e->DayOfCamp == event->DayOfCamp &&
                e->PeriodID == event->PeriodID) {
                Add(QStringLiteral("Camper is already scheduled at this time"));
                ok = false;
                break;
            }
        }
    }
    // So far ok can be false only through a time conflict. Keeping that fact stops the group check
    // at the end from adding the same sentence again.
    const bool timeConflict = !ok;
    const QDate date = DateOf(event->DayOfCamp);
    // A missing date sets no limit, and an event on the day of arrival or departure itself is
    // allowed.
    if (camper->Start.isValid() && camper->Start > date) {
        Add(QStringLiteral("Event occurs before camper arrives"));
        ok = false;
    }
    if (camper->End.isValid() && camper->End < date) {
        Add(QStringLiteral("Event occurs after camper departs"));
        ok = false;
    }
    if (event->GenderCamper != 0 && event->GenderCamper != camper->Gender) {
        Add(event->GenderCamper == 1 ? QStringLiteral("Event is for boys only") : QStringLiteral("Event is for girls only"));
        ok = false;
    }
    if (!HasPermission(camperStaffId, event->ActID)) {
        Add(QStringLiteral("Camper is not qualified"));
        ok = false;
    }
    // The birthday that reaches the minimum must not lie after the event: with a minimum of 12, an
    // event on the twelfth birthday passes and one on the day before does not. Without a birth
    // date, any minimum above 0 refuses.
    if (camper->Birth.isValid() ? camper->Birth.addYears(static_cast<int>(event->MinAge)) > date : event->MinAge > 0) {
        Add(QStringLiteral("Camper is not old enough"));
        ok = false;
    }
    // The bunk may be on another visible typed event in the slot; it need not be on the requested
    // one.
    if (!event->Overlay && !signupBunks_.value(SlotKey(event->DayOfCamp, event->PeriodID)).contains(camper->BunkID)) {
        Add(Data::BunkWord + QStringLiteral(" does not have a ") +
            (event->TypeDescription.isEmpty() ? QStringLiteral("signup event") : event->TypeDescription) +
            QStringLiteral(" at this time"));
        ok = false;
    }
    // Runs even when skipTimeConflict is set, so with wholeGroup an outside visible event in a
    // group slot still refuses the camper.
    if (wholeGroup && !timeConflict && !GroupIsFree(camperStaffId, *event)) {
        Add(QStringLiteral("Camper is already scheduled at this time"));
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------- tickets

void CampModel::RemoveAlongChain(int ticket)
{
    // Events already visited, so that a circular chain such as 5 to 6 to 5 ends after one round.
    QSet<qint64> passed;
    while (ticket >= 0) {
        TicketFact& t = Tickets[static_cast<size_t>(ticket)];
        ClearQuality(t.EventID);
        const EventFact* e = Event(t.EventID);
        const qint64 chainEventId = e ? e->ChainEventID : 0;
        passed.insert(t.EventID);
        const CamperFact* c = Camper(t.CamperStaffID);
        // The index stays usable because removal just marks the ticket and never erases it from
        // Tickets. The name is kept for the journal text and is empty for an unknown person.
        Removals.push_back({ticket, c ? c->PName : QString()});
        t.Alive = false;
        if (chainEventId == 0 || passed.contains(chainEventId)) return;
        // Goes on only while the camper holds a visible ticket on the next event. On the chain 5,
        // 6, 7 with tickets on 5 and 7, removing 5 stops at 6 and the ticket on 7 stays.
        ticket = VisibleTicketOn(chainEventId, t.CamperStaffID);
    }
}

CampModel::Step CampModel::AddOnEvent(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice,
                                      qint64 autoSched, qint64& nextEventId)
{
    nextEventId = 0;
    // An existing visible ticket ends the step before the quality cache is touched, so repeating a
    // placement records nothing.
    if (HasVisibleTicketOn(eventId, camperStaffId)) return Step::Stop;
    // Comes before the remaining tests, so the event's quality is cleared even when one of them
    // stops the step without a ticket.
    ClearQuality(eventId);
    const EventFact* event = Event(eventId);
    if (!event) return Step::Stop;
    if (event->Overlay) {
        // The overlay event wins over the camper's ordinary visible events then.
        std::vector<int> ordinary;
        for (int i : byCamper_.value(camperStaffId)) {
            const TicketFact& t = Tickets[static_cast<size_t>(i)];
            const EventFact* e = Event(t.EventID);
            if (t.Alive && !t.Hidden && e && e->HasType && !e->Overlay && !e->Hidden &&
                e->DayOfCamp == event->DayOfCamp && e->PeriodID == event->PeriodID)
                ordinary.push_back(i);
        }
        // Removing one ticket follows its chain and may already have taken another ticket of this
        // list; the Alive test keeps that one from being recorded as removed twice.
        for (int i : ordinary)
            if (Tickets[static_cast<size_t>(i)].Alive) RemoveAlongChain(i);
    } else {
        // The reverse case: where the camper already has a visible overlay event, an ordinary
        // event gets no ticket, and the Stop ends the chain there.
        for (int i : byCamper_.value(camperStaffId)) {
            const TicketFact& t = Tickets[static_cast<size_t>(i)];
            const EventFact* e = Event(t.EventID);
            if (t.Alive && !t.Hidden && e && e->HasType && e->Overlay && !e->Hidden &&
                e->DayOfCamp == event->DayOfCamp && e->PeriodID == event->PeriodID)
                return Step::Stop;
        }
    }
    // CtktID stays 0, which is how WriteOutcome recognises the tickets it has to insert.
    TicketFact ticket;
    ticket.EventID = eventId;
    ticket.CamperStaffID = camperStaffId;
    ticket.Hidden = hidden;
    ticket.Choice = static_cast<quint8>(choice);
    ticket.AutoSched = autoSched;
    AddTicket(ticket);
    nextEventId = event->ChainEventID;
    return Step::Continue;
}

// The first ticket carries the caller's code, those further along the chain
// kAutoSchedEventContinues. The first Stop ends the walk: on the chain 5, 6, 7 with a visible
// ticket already on 6, only 5 is written, 7 is not reached and the result is 1.
int CampModel::AddAlongChain(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched)
{
    QSet<qint64> passed;
    qint64 code = autoSched;
    int added = 0;
    while (eventId != 0 && !passed.contains(eventId)) {
        passed.insert(eventId);
        qint64 next = 0;
        if (AddOnEvent(eventId, camperStaffId, hidden, choice, code, next) == Step::Stop) break;
        ++added;
        eventId = next;
        code = Events::kAutoSchedEventContinues;
    }
    return added;
}

int CampModel::AddCamperTicket(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice, qint64 autoSched)
{
    return AddAlongChain(eventId, camperStaffId, hidden, choice, autoSched);
}

int CampModel::AddCamperToGroupEvents(qint64 eventId, qint64 camperStaffId, bool hidden, qint64 choice,
                                      qint64 autoSched)
{
    const EventFact* event = Event(eventId);
    QList<qint64> group;
    if (event && event->GroupID != 0) group = groupEvents_.value(event->GroupID);
    // An event without a group, or one that is unknown, is handled as a group of one.
    if (group.isEmpty()) group << eventId;
    // The chosen event first, with the caller's code; the rest with the group's.
    if (group.removeOne(eventId)) group.prepend(eventId);
    // For the group 11, 12, 13 with 12 chosen, the order is 12, 11, 13, and just the tickets
    // started from 12 begin with the caller's code.
    qint64 code = autoSched;
    int added = 0;
    for (qint64 groupEvent : group) {
        // A member that gets no ticket adds 0 and the loop goes on with the next. That also covers
        // a member which the chain of an earlier one has already reached.
        added += AddAlongChain(groupEvent, camperStaffId, hidden, choice, code);
        code = Events::kAutoSchedEventGroup;
    }
    return added;
}

}  // namespace Scheduling::Detail
