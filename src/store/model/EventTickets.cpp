// Bunk and staff tickets: adding, changing and removing the rows of btkt and
// stkt, with the department restriction, the staff eligibility question (asked
// before any transaction), the cache clear of the event and the journal.

#include "model/Events.h"
#include "model/EventsInternal.h"

#include "data/Batch.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "data/TextHelpers.h"
#include "model/Departments.h"
#include "model/EventLocks.h"
#include "model/People.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <optional>

namespace Events {

void Internal::TellTicketHolderGone(const QString& message)
{
    TellWhenWorkEnds([message] {
        MessageBox(kIconStop, message, QStringLiteral("Nothing was added."), QString(), QString(), QString(), 1);
    });
}

using Internal::Id;
using Internal::MayWrite;

using Internal::FailCallersTransaction;
using Internal::InTransaction;
using Internal::TransactionBroken;

namespace {

using Departments::Gate;

// The department restriction (Departments), told to the trace when it keeps
// the routine from writing.
Gate Traced(Gate gate, const QString& call)
{
    if (gate == Gate::Outside && Data::DebugInfo)
        Debug::Print(QStringLiteral("Silent fail due to department restriction: ") + call);
    return gate;
}

QString Call(const QString& routine, qint64 first, qint64 second)
{
    return routine + QLatin1Char('(') + QString::number(first) + QLatin1Char(',') + QString::number(second) +
           QLatin1Char(')');
}

Gate PersonGate(qint64 eventId, qint64 staffId, const QString& routine)
{
    return Traced(Departments::PersonGate(staffId), Call(routine, eventId, staffId));
}

Gate TicketGate(qint64 stktId, const QString& routine)
{
    return Traced(Departments::StaffTicketGate(stktId),
                  routine + QLatin1Char('(') + QString::number(stktId) + QLatin1Char(')'));
}

// Inserts the staff ticket, filled and journalled; no restriction and no check.
// False after a failure (the caller's transaction then rolls back).
bool InsertStaffRow(qint64 eventId, qint64 staffId, qint64 level, bool flagged)
{
    if (!ClearEventQuality(ItemType::Event, eventId)) return false;
    const qint64 stktId = Data::NewRecord(ItemType::Stkt);
    if (stktId == 0) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM stkt WHERE `StktID`=?"), {Id(stktId)})) return false;
    if (rows.AfterLastRow()) return false;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(eventId));
    rows.SetColumn(QStringLiteral("StaffID"), Id(staffId));
    rows.SetColumn(QStringLiteral("Level"), Id(level));
    rows.SetColumn(QStringLiteral("Flagged"), Id(NormalizeBoolean(flagged)));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return false;
    const qint64 savedEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    WriteLog(2, ItemType::Stkt, QStringLiteral("I"), stktId,
             QStringLiteral("Add Staff ") + People::PersonName(staffId, false, false) + QStringLiteral(" to Event ") +
                 EventDescription(savedEvent, 1, true, true));
    Data::RecordChanged(ItemType::Event, savedEvent, ItemType::Stkt);
    rows.Close();
    return !TransactionBroken();
}

// The name of the event a new event at the activity-location, day and period
// would have (its level-1 description with the date); false when the query failed.
bool NewEventText(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, QString& text)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT act.`Name` AS ActName, actloc.`Name` AS ActLocName, (SELECT `Name` "
                                        "FROM period WHERE PeriodID=?) AS PeriodName FROM actloc LEFT JOIN act ON "
                                        "actloc.ActID = act.ActID WHERE actloc.ActLocID=?"),
                         {Id(periodId), Id(actLocId)}))
        return false;
    QString name;
    QString period;
    if (!rows.AfterLastRow()) {
        // A new event has no type: the activity's name, a blank and the place.
        name = rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
               rows.Column(QStringLiteral("ActLocName")).StringValue();
        period = rows.Column(QStringLiteral("PeriodName")).StringValue();
    }
    rows.Close();
    text = ToUTF8(name + QLatin1Char(' ') + Data::DayPeriodText(dayOfCamp, 0, period));
    return true;
}

// The end of a decision for a person who failed the eligibility check: quiet
// skips, otherwise the user is asked, never inside an open transaction.
StaffDecision AskAboutIneligible(const QString& eventText, qint64 staffId, bool quiet)
{
    // A failed query leaves the check without a reason.
    if (CheckMessage.isEmpty()) return StaffDecision::Failed;
    if (quiet) return StaffDecision::Skip;
    const QString message =
        eventText + QStringLiteral("   ") + People::PersonName(staffId, false, false) + QStringLiteral(": ") + CheckMessage;
    if (InTransaction()) {
        if (Data::DebugInfo) Debug::Print(QStringLiteral("Not asked inside a transaction, skipped: ") + message);
        return StaffDecision::Skip;
    }
    const int answer = MessageBox(kIconQuestion, message, QStringLiteral("Do you want to schedule anyway?"),
                                  QStringLiteral("Schedule"), QString(), QStringLiteral("Skip"), 1);
    return answer == 1 ? StaffDecision::Schedule : StaffDecision::Skip;
}

// The update right and the department restriction of scheduling the person.
std::optional<StaffDecision> MayScheduleStaff(qint64 eventId, qint64 staffId)
{
    if (!MayWrite(Call(QStringLiteral("AddStaffTicket"), eventId, staffId))) return StaffDecision::Refused;
    switch (PersonGate(eventId, staffId, QStringLiteral("AddStaffTicket"))) {
    case Gate::Failed: return StaffDecision::Failed;
    case Gate::Outside: return StaffDecision::OutsideDept;
    case Gate::Inside: break;
    }
    return std::nullopt;
}

// The eligibility part of a decision on an existing event.
StaffDecision DecideEligibility(qint64 eventId, qint64 staffId, bool quiet)
{
    if (CanScheduleStaff(staffId, eventId)) return StaffDecision::Schedule;
    return AskAboutIneligible(EventDescription(eventId, 1, true, true), staffId, quiet);
}

// The eligibility part of a decision on an event not made yet.
StaffDecision DecideEligibilityAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, bool quiet)
{
    if (CanScheduleStaffOnDay(staffId, dayOfCamp)) return StaffDecision::Schedule;
    QString eventText;
    if (!NewEventText(actLocId, dayOfCamp, periodId, eventText)) return StaffDecision::Failed;
    return AskAboutIneligible(eventText, staffId, quiet);
}

// What a decision that does not schedule tells the caller; Refused and Failed
// also fail a caller's transaction.
Outcome NotScheduled(StaffDecision decision)
{
    switch (decision) {
    case StaffDecision::Skip: return Outcome::Skipped;
    case StaffDecision::OutsideDept: return Outcome::OutsideDept;
    case StaffDecision::Refused: FailCallersTransaction(); return Outcome::Refused;
    case StaffDecision::Schedule:
    case StaffDecision::Failed: break;
    }
    FailCallersTransaction();
    return Outcome::Failed;
}

// The name the decided write of a staff ticket goes by for the test seam
// (Data::BeforeDecidedWrite).
const QString kAddStaffWrite = QStringLiteral("Add Staff Ticket");

// Where the person stands at each event's time: for every event, the person's
// tickets (StktIDs) on the event itself and on the visible events of its day
// and period. One query for all the events; nothing when it failed (reported).
using TicketsAtTime = QHash<qint64, QSet<qint64>>;
std::optional<TicketsAtTime> PersonTicketsAt(const QList<qint64>& eventIds, qint64 staffId)
{
    TicketsAtTime found;
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(eventIds))) {
        QVariantList params = Batch::IdParams(chunk);
        params << Id(staffId);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT here.EventID, stkt.StktID FROM event AS here INNER JOIN event AS "
                                            "busy ON busy.DayOfCamp=here.DayOfCamp AND busy.PeriodID=here.PeriodID "
                                            "INNER JOIN stkt ON stkt.EventID=busy.EventID WHERE here.EventID IN (") +
                                 Batch::Marks(chunk.size()) +
                                 QStringLiteral(") AND stkt.StaffID=? AND (busy.EventID=here.EventID OR "
                                                "busy.HiddenEvent=0)"),
                             params))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            found[rows.Column(QStringLiteral("EventID")).IntegerValue()].insert(
                rows.Column(QStringLiteral("StktID")).IntegerValue());
    }
    return found;
}

// The person's tickets on the visible events of a day and period (for an
// event still to be made there). Nothing when the query failed (reported).
std::optional<QSet<qint64>> PersonTicketsAtTime(qint64 staffId, qint64 dayOfCamp, qint64 periodId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT stkt.StktID FROM stkt INNER JOIN event ON stkt.EventID=event.EventID "
                                        "WHERE stkt.StaffID=? AND event.DayOfCamp=? AND event.PeriodID=? AND "
                                        "event.HiddenEvent=0"),
                         {Id(staffId), Id(dayOfCamp), Id(periodId)}))
        return std::nullopt;
    QSet<qint64> found;
    for (; !rows.AfterLastRow(); rows.MoveNext()) found.insert(rows.Column(QStringLiteral("StktID")).IntegerValue());
    return found;
}

const QString kStaffGone =
    QStringLiteral("The staff member was not added: another user has deleted this person meanwhile.");

// Inside a staff ticket write's transaction, its events locked: locks the
// person's row. False with outcome set when the write must end: Failed
// (reported), or Gone (the person deleted meanwhile: the scope ends as nothing
// to do, so that a caller's transaction may go on, and it is told).
bool PersonStillThere(qint64 staffId, Data::Transaction& transaction, Outcome& outcome)
{
    bool present = false;
    if (!LockTicketHolder(ItemType::Staff, staffId, present)) {
        outcome = Outcome::Failed;
        return false;
    }
    if (present) return true;
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Staff ticket not added, the person is gone: StaffID ") + QString::number(staffId));
    transaction.NothingToDo();
    Internal::TellTicketHolderGone(kStaffGone);
    outcome = Outcome::Gone;
    return false;
}

// Tells, after the write was given up, that the person's place was taken
// meanwhile; never inside a caller's transaction (the caller tells).
void TellTakenMeanwhile(qint64 staffId, const QList<qint64>& eventIds)
{
    if (InTransaction()) return;
    QStringList events;
    for (qint64 eventId : eventIds) events << EventDescription(eventId, 1, true, true);
    MessageBox(kIconStop,
               People::PersonName(staffId, false, false) +
                   QStringLiteral(" was not added: another user has scheduled this person at that time, or changed "
                                  "the event, meanwhile."),
               (QStringList{QStringLiteral("Nothing was added.")} + events).join(QLatin1Char(' ')), QString(),
               QString(), QString(), 1);
}

// The staff tickets in one transaction. The events are locked first and the
// person's place at their times read again: when an event has gone, or the
// person holds a ticket there now that was not held when the write was decided
// (before), nothing is written and the events concerned go to takenMeanwhile.
Outcome WriteStaffTickets(const QList<qint64>& eventIds, qint64 staffId, qint64 level, bool flagged,
                          const TicketsAtTime& before, QList<qint64>& takenMeanwhile)
{
    Data::BeforeDecidedWrite(kAddStaffWrite);
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    QSet<qint64> existing;
    if (!LockEvents(eventIds, &existing)) return Outcome::Failed;
    Outcome gone = Outcome::Failed;
    if (!PersonStillThere(staffId, transaction, gone)) return gone;
    const std::optional<TicketsAtTime> now = PersonTicketsAt(eventIds, staffId);
    if (!now) return Outcome::Failed;
    for (qint64 eventId : eventIds) {
        const QSet<qint64> added = now->value(eventId) - before.value(eventId);
        if (!existing.contains(eventId) || !added.isEmpty()) takenMeanwhile << eventId;
    }
    if (!takenMeanwhile.isEmpty()) {
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Staff ticket not added, the place was taken meanwhile: ") +
                         Call(QStringLiteral("AddStaffTicket"), takenMeanwhile.front(), staffId));
        return Outcome::ChangedMeanwhile;  // leaving the scope rolls back, a caller's transaction too
    }
    for (qint64 eventId : eventIds)
        if (!InsertStaffRow(eventId, staffId, level, flagged)) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

// Decided on the person's place as it was read before, written only where it
// still holds; the user is told when it did not.
Outcome WriteDecidedStaffTickets(const QList<qint64>& eventIds, qint64 staffId, qint64 level, bool flagged,
                                 const TicketsAtTime& before)
{
    QList<qint64> taken;
    const Outcome outcome = WriteStaffTickets(eventIds, staffId, level, flagged, before, taken);
    if (outcome == Outcome::ChangedMeanwhile) TellTakenMeanwhile(staffId, taken);
    return outcome;
}

}  // namespace

// ---------------------------------------------------------------- bunk tickets

Outcome AddBunkTicket(qint64 eventId, qint64 bunkId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(Call(QStringLiteral("AddBunkTicket"), eventId, bunkId))) return Outcome::Refused;
    // The event and the bunk, locked: either deleted meanwhile writes nothing.
    QSet<qint64> existing;
    bool present = false;
    if (!LockEvents({eventId}, &existing) || !LockTicketHolder(ItemType::Bunk, bunkId, present))
        return Outcome::Failed;
    if (existing.isEmpty() || !present) {
        if (Data::DebugInfo)
            Debug::Print(QStringLiteral("Bunk ticket not added, gone: ") +
                         Call(QStringLiteral("AddBunkTicket"), eventId, bunkId));
        transaction.NothingToDo();
        Internal::TellTicketHolderGone(QStringLiteral("The ") + Data::BunkWord +
                                       QStringLiteral(" was not added: another user has deleted it or the event "
                                                      "meanwhile."));
        return Outcome::Gone;
    }

    if (!ClearEventQuality(ItemType::Event, eventId)) return Outcome::Failed;
    const qint64 btktId = Data::NewRecord(ItemType::Btkt);
    if (btktId == 0) return Outcome::Failed;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM btkt WHERE `BtktID`=?"), {Id(btktId)}))
        return Outcome::Failed;
    if (rows.AfterLastRow()) return Outcome::Failed;
    rows.Edit();
    rows.SetColumn(QStringLiteral("EventID"), Id(eventId));
    rows.SetColumn(QStringLiteral("BunkID"), Id(bunkId));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return Outcome::Failed;
    const qint64 savedEvent = rows.Column(QStringLiteral("EventID")).IntegerValue();
    WriteLog(2, ItemType::Btkt, QStringLiteral("I"), btktId,
             QStringLiteral("Add ") + Data::BunkWord + QLatin1Char(' ') + GetBunkName(bunkId) +
                 QStringLiteral(" to Event ") + EventDescription(savedEvent, 1, true, true));
    Data::RecordChanged(ItemType::Event, savedEvent, ItemType::Btkt);
    rows.Close();
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome RemoveBunkTicket(qint64 btktId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("RemoveBunkTicket(%1)").arg(btktId))) return Outcome::Refused;

    if (!ClearEventQuality(ItemType::Btkt, btktId)) return Outcome::Failed;
    // A ticket whose bunk has gone is removed all the same, with an empty name.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT btkt.BtktID, btkt.EventID, bunk.Name FROM btkt LEFT JOIN bunk ON "
                                        "btkt.BunkID = bunk.BunkID WHERE BtktID=?"),
                         {Id(btktId)}))
        return Outcome::Failed;
    if (rows.AfterLastRow()) {
        // Gone already: nothing to journal or delete.
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QString bunkName = rows.Column(QStringLiteral("Name")).StringValue();
    rows.Close();
    WriteLog(11, ItemType::Btkt, QStringLiteral("D"), btktId,
             QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + bunkName + QStringLiteral(" from Event ") +
                 EventDescription(eventId, 1, false, true));
    if (TransactionBroken()) return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE `BtktID`=?"), {Id(btktId)})) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome RemoveBunkTickets(const QList<qint64>& btktIds, qint64* removed)
{
    if (removed) *removed = 0;
    const QList<qint64> ids = Batch::Distinct(btktIds);
    if (ids.isEmpty()) return Outcome::NothingToDo;
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("RemoveBunkTickets(%1 tickets)").arg(ids.size()))) return Outcome::Refused;

    // Each ticket's record image (as the journal takes it), event and bunk name.
    struct Ticket {
        qint64 EventID = 0;
        QString BunkName, Image;
    };
    QHash<qint64, Ticket> tickets;
    for (const QList<qint64>& piece : Batch::Chunks(ids, Batch::kMaxBoundValues)) {
        const QString in = Batch::Marks(piece.size());
        const QVariantList values = Batch::IdParams(piece);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM btkt WHERE `BtktID` IN (") + in + QLatin1Char(')'), values))
            return Outcome::Failed;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Ticket& ticket = tickets[rows.Column(QStringLiteral("BtktID")).IntegerValue()];
            ticket.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
            ticket.Image = JournalRecord(rows);
        }
        rows.Close();
        // A ticket whose bunk has gone is removed all the same, with an empty name.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT btkt.BtktID, bunk.Name FROM btkt LEFT JOIN bunk ON btkt.BunkID = "
                                            "bunk.BunkID WHERE btkt.BtktID IN (") +
                                 in + QLatin1Char(')'),
                             values))
            return Outcome::Failed;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            tickets[rows.Column(QStringLiteral("BtktID")).IntegerValue()].BunkName =
                rows.Column(QStringLiteral("Name")).StringValue();
        rows.Close();
    }
    QList<qint64> present, events;
    for (const qint64 id : ids)
        if (tickets.contains(id)) {
            present << id;
            events << tickets.value(id).EventID;
        }
    if (present.isEmpty()) {
        transaction.NothingToDo();  // gone already: nothing to journal or delete
        return Outcome::NothingToDo;
    }
    const QHash<qint64, QString> descriptions = EventDescriptions(events, false);
    std::vector<Batch::LogEntry> entries;
    entries.reserve(size_t(present.size()));
    for (const qint64 id : present) {
        const Ticket& ticket = tickets[id];
        entries.push_back({kLogDelete, ItemType::Btkt, id,
                           QStringLiteral("Removed ") + Data::BunkWord + QLatin1Char(' ') + ticket.BunkName +
                               QStringLiteral(" from Event ") + descriptions.value(ticket.EventID),
                           ticket.Image});
    }
    for (const QList<qint64>& piece : Batch::Chunks(present, Batch::kMaxBoundValues)) {
        const QString in = Batch::Marks(piece.size());
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (SELECT EventID FROM btkt WHERE BtktID IN (") +
                                  in + QStringLiteral("))"),
                              Batch::IdParams(piece)))
            return Outcome::Failed;
    }
    if (!Batch::WriteLogEntries(entries)) return Outcome::Failed;
    for (const QList<qint64>& piece : Batch::Chunks(present, Batch::kMaxBoundValues))
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM btkt WHERE `BtktID` IN (") + Batch::Marks(piece.size()) +
                                  QLatin1Char(')'),
                              Batch::IdParams(piece)))
            return Outcome::Failed;
    if (!transaction.Commit()) return Outcome::Failed;
    if (removed) *removed = present.size();
    return Outcome::Done;
}

// ---------------------------------------------------------------- staff tickets

StaffDecision DecideStaffTicket(qint64 eventId, qint64 staffId, bool quiet)
{
    if (const auto refused = MayScheduleStaff(eventId, staffId)) return *refused;
    return DecideEligibility(eventId, staffId, quiet);
}

StaffDecision DecideStaffTicketAt(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, bool quiet)
{
    if (const auto refused = MayScheduleStaff(0, staffId)) return *refused;
    return DecideEligibilityAt(actLocId, dayOfCamp, periodId, staffId, quiet);
}

Outcome AddStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged, bool quiet)
{
    if (const auto refused = MayScheduleStaff(eventId, staffId)) return NotScheduled(*refused);
    // The person's place as the caller found it, before any question.
    const std::optional<TicketsAtTime> before = PersonTicketsAt({eventId}, staffId);
    if (!before) return NotScheduled(StaffDecision::Failed);
    const StaffDecision decision = DecideEligibility(eventId, staffId, quiet);
    if (decision != StaffDecision::Schedule) return NotScheduled(decision);
    // The restriction has been applied above; the row goes in on its own.
    return WriteDecidedStaffTickets({eventId}, staffId, level, flagged, *before);
}

Outcome AddStaffTicketToEvents(const QList<qint64>& eventIds, qint64 staffId, qint64 level, bool flagged, bool quiet)
{
    if (eventIds.isEmpty()) return Outcome::NothingToDo;
    // The right and the restriction concern the person, not the event: once.
    if (const auto refused = MayScheduleStaff(eventIds.front(), staffId)) return NotScheduled(*refused);
    const std::optional<TicketsAtTime> before = PersonTicketsAt(eventIds, staffId);
    if (!before) return NotScheduled(StaffDecision::Failed);
    QList<qint64> chosen;
    for (qint64 eventId : eventIds) {
        const StaffDecision decision = DecideEligibility(eventId, staffId, quiet);
        if (decision == StaffDecision::Schedule)
            chosen << eventId;
        else if (decision != StaffDecision::Skip)
            return NotScheduled(decision);
    }
    if (chosen.isEmpty()) return Outcome::Skipped;
    return WriteDecidedStaffTickets(chosen, staffId, level, flagged, *before);
}

Outcome NewEventWithStaffTicket(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, qint64 staffId, qint64 level,
                                bool flagged, bool quiet, qint64* eventId)
{
    if (eventId) *eventId = 0;
    if (const auto refused = MayScheduleStaff(0, staffId)) return NotScheduled(*refused);
    const std::optional<QSet<qint64>> before = PersonTicketsAtTime(staffId, dayOfCamp, periodId);
    if (!before) return NotScheduled(StaffDecision::Failed);
    const StaffDecision decision = DecideEligibilityAt(actLocId, dayOfCamp, periodId, staffId, quiet);
    if (decision != StaffDecision::Schedule) return NotScheduled(decision);

    Data::BeforeDecidedWrite(kAddStaffWrite);
    const Outcome outcome = [&] {
        Data::Transaction transaction;
        if (transaction.Failed()) return Outcome::Failed;
        Outcome gone = Outcome::Failed;
        if (!PersonStillThere(staffId, transaction, gone)) return gone;
        // The person's place at that time, read again: a ticket there now that
        // was not there before (another user's, meanwhile) makes nothing.
        const std::optional<QSet<qint64>> now = PersonTicketsAtTime(staffId, dayOfCamp, periodId);
        if (!now) return Outcome::Failed;
        if (!(*now - *before).isEmpty()) return Outcome::ChangedMeanwhile;
        const qint64 made = NewEventAt(actLocId, dayOfCamp, periodId);
        if (made == 0) return Outcome::Failed;
        if (!InsertStaffRow(made, staffId, level, flagged)) return Outcome::Failed;
        if (!transaction.Commit()) return Outcome::Failed;
        if (eventId) *eventId = made;
        return Outcome::Done;
    }();
    if (outcome == Outcome::ChangedMeanwhile) TellTakenMeanwhile(staffId, {});
    return outcome;
}

Outcome InsertStaffTicket(qint64 eventId, qint64 staffId, qint64 level, bool flagged)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(Call(QStringLiteral("InsertStaffTicket"), eventId, staffId))) return Outcome::Refused;
    // The event and the person, locked: either deleted meanwhile writes nothing.
    QSet<qint64> existing;
    if (!LockEvents({eventId}, &existing)) return Outcome::Failed;
    if (existing.isEmpty()) {
        transaction.NothingToDo();
        Internal::TellTicketHolderGone(
            QStringLiteral("The staff member was not added: another user has deleted the event meanwhile."));
        return Outcome::Gone;
    }
    Outcome gone = Outcome::Failed;
    if (!PersonStillThere(staffId, transaction, gone)) return gone;
    switch (PersonGate(eventId, staffId, QStringLiteral("InsertStaffTicket"))) {
    case Gate::Failed: return Outcome::Failed;
    case Gate::Outside: transaction.NothingToDo(); return Outcome::OutsideDept;  // a silent refusal, not a failure
    case Gate::Inside: break;
    }
    if (!InsertStaffRow(eventId, staffId, level, flagged)) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome ModifyStaffTicket(qint64 stktId, qint64 level, bool flagged)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("ModifyStaffTicket(%1)").arg(stktId))) return Outcome::Refused;
    switch (TicketGate(stktId, QStringLiteral("ModifyStaffTicket"))) {
    case Gate::Failed: return Outcome::Failed;
    case Gate::Outside: transaction.NothingToDo(); return Outcome::OutsideDept;
    case Gate::Inside: break;
    }

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM stkt WHERE `StktID`=?"), {Id(stktId)}))
        return Outcome::Failed;
    if (rows.AfterLastRow()) {
        transaction.NothingToDo();  // no such ticket: nothing saved, journalled or cleared
        return Outcome::NothingToDo;
    }
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const qint64 staffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    rows.Edit();
    rows.SetColumn(QStringLiteral("Level"), Id(level));
    rows.SetColumn(QStringLiteral("Flagged"), Id(NormalizeBoolean(flagged)));
    rows.SetColumn(QStringLiteral("UpdateBy"), Id(Data::CurrentUserID));
    rows.SetColumn(QStringLiteral("UpdateDate"), QDateTime::currentDateTime());
    if (!Data::SaveRecord(rows)) return Outcome::Failed;
    WriteLog(2, ItemType::Stkt, QStringLiteral("I"), stktId,
             QStringLiteral("Modify Staff Level and/or Flagged ") + People::PersonName(staffId, false, false) +
                 QStringLiteral(" to Event ") + EventDescription(eventId, 1, true, true));
    Data::RecordChanged(ItemType::Event, eventId, ItemType::Stkt);
    rows.Close();
    // The one change whose cache clear comes after it.
    if (!ClearEventQuality(ItemType::Event, eventId)) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

Outcome DeleteStaffTicket(qint64 stktId)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return Outcome::Failed;
    if (!MayWrite(QStringLiteral("DeleteStaffTicket(%1)").arg(stktId))) return Outcome::Refused;
    switch (TicketGate(stktId, QStringLiteral("DeleteStaffTicket"))) {
    case Gate::Failed: return Outcome::Failed;
    case Gate::Outside: transaction.NothingToDo(); return Outcome::OutsideDept;
    case Gate::Inside: break;
    }

    if (!ClearEventQuality(ItemType::Stkt, stktId)) return Outcome::Failed;
    // A ticket whose person has gone is removed all the same, with an empty name.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT stkt.StktID, stkt.EventID, staff.PName FROM stkt LEFT JOIN staff ON "
                                        "stkt.StaffID = staff.StaffID WHERE StktID=?"),
                         {Id(stktId)}))
        return Outcome::Failed;
    if (rows.AfterLastRow()) {
        transaction.NothingToDo();
        return Outcome::NothingToDo;
    }
    const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    const QString shortName = rows.Column(QStringLiteral("PName")).StringValue();
    rows.Close();
    WriteLog(11, ItemType::Stkt, QStringLiteral("D"), stktId,
             QStringLiteral("Removed Staff ") + shortName + QStringLiteral(" from Event ") +
                 EventDescription(eventId, 1, false, true));
    if (TransactionBroken()) return Outcome::Failed;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM stkt WHERE `StktID`=?"), {Id(stktId)})) return Outcome::Failed;
    return transaction.Commit() ? Outcome::Done : Outcome::Failed;
}

}  // namespace Events
