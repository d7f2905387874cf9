// Phases 1, 3 and 4 of camper scheduling: the start lists, the steps run on
// the in-memory camp, and the one transaction that writes their outcome.

#include "scheduling/CamperPhases.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "scheduling/CampModel.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace Scheduling {

using Data::Id;
using Detail::CampModel;
using Detail::RequestFact;

namespace {

// The reasons of a refused check without the line end that closes the last one.
QString WithoutLastLineEnd(const QString& reasons)
{
    return reasons.chopped(std::min(reasons.size(), Events::PlatformLineEnd().size()));
}

// One placement the run decided on: what it would write, what it rested on,
// and where the log tells it, so that the write can check it again and the
// log can say when it was left out.
struct Placement {
    qint64 EventID = 0;
    qint64 CamperStaffID = 0;
    qint64 Choice = 0;
    qint64 Code = 0;
    // The camper's visible tickets (their events) at each day and period the
    // placement touches, as they were before it.
    std::vector<std::pair<QPair<qint64, qint64>, QList<qint64>>> Slots;
    // What it wrote on the model: new tickets (event, still alive at its
    // end) and removed tickets (event, CtktID; 0 for a ticket of this run).
    QList<QPair<qint64, bool>> Added;
    QList<QPair<qint64, qint64>> Removed;
    // The log's success text: its place, and the words around the reason
    // that take its place when the placement is not written.
    qsizetype LogAt = 0;
    qsizetype LogLength = 0;
    QString NotWrittenBefore, NotWrittenAfter;
    enum class State { Decided, Written, Changed } Status = State::Decided;
};

// What a placement did on the model since the mark.
void WhatItDid(const CampModel& model, const CampModel::Mark& mark, QList<QPair<qint64, bool>>& added,
               QList<QPair<qint64, qint64>>& removed)
{
    added.clear();
    removed.clear();
    for (size_t i = mark.Tickets; i < model.Tickets.size(); ++i)
        added << qMakePair(model.Tickets[i].EventID, model.Tickets[i].Alive);
    for (size_t i = mark.Removals; i < model.Removals.size(); ++i) {
        const Detail::TicketFact& t = model.Tickets[static_cast<size_t>(model.Removals[i].Ticket)];
        removed << qMakePair(t.EventID, t.CtktID);
    }
}

// One run on the model, writing its log.
class Runner {
public:
    Runner(CampModel& model, const PhaseRequest& request, ProgressRun* progress)
        : model_(model), request_(request), progress_(progress)
    {
    }

    bool Cancelled() const { return cancelled_; }
    QString Log;
    std::vector<Placement> Placements;

    // The names and descriptions the log needs, read before the steps.
    void ReadTexts(const QList<qint64>& events, const QList<qint64>& campers)
    {
        descriptions_ = Events::EventDescriptions(events, true);
        names_ = People::PersonNames(campers);
    }

    void Phase1(const std::vector<PhaseEvent>& events)
    {
        qint64 done = 0;
        for (const PhaseEvent& ev : events) {
            if (!Report(done++, static_cast<qint64>(events.size()))) return;
            const qint64 campers = model_.CamperCount(ev.EventID);
            if (Data::DebugInfo)
                Debug::Print(Description(ev.EventID) + QStringLiteral("   Camper Count: ") + QString::number(campers) +
                             QStringLiteral("   Request Count: ") + QString::number(ev.RequestCount) +
                             QStringLiteral("   Max campers: ") + QString::number(ev.MaxCampers));
            if (!(ev.RequestCount > 0 && ev.RequestCount < ev.MaxCampers - campers)) continue;
            std::vector<RequestFact> open;
            for (const RequestFact& r : model_.RequestsOf(ev.EventID))
                if (r.Choice == 1 && !model_.HasVisibleTicketOn(ev.EventID, r.CamperStaffID)) open.push_back(r);
            Log += Events::PlatformLineEnd() + Description(ev.EventID);
            for (const RequestFact& r : open) {
                Log += Events::PlatformLineEnd() + QStringLiteral("    ") + names_.value(r.CamperStaffID);
                if (model_.CanScheduleCamper(r.CamperStaffID, ev.EventID, false, request_.ScheduleGroup)) {
                    Add(ev.EventID, r.CamperStaffID, 1, kAutoSchedPhase1, QStringLiteral(": Scheduled"),
                        QStringLiteral(": "), QString());
                } else {
                    Log += QStringLiteral(": ") + WithoutLastLineEnd(model_.CheckMessage);
                }
            }
        }
    }

    void Phase3(const std::vector<PhaseEvent>& events)
    {
        qint64 done = 0;
        for (const PhaseEvent& ev : events) {
            if (!Report(done++, static_cast<qint64>(events.size()))) return;
            if (ev.RequestCount <= 0) continue;
            qint64 campers = model_.CamperCount(ev.EventID);
            if (campers >= ev.MaxCampers) continue;
            std::vector<RequestFact> open;
            for (const RequestFact& r : model_.RequestsOf(ev.EventID))
                if (!model_.IsPlacedAt(r.CamperStaffID, ev.DayOfCamp, ev.PeriodID)) open.push_back(r);
            Log += Events::PlatformLineEnd() + Description(ev.EventID);
            for (size_t i = 0; i < open.size() && campers < ev.MaxCampers; ++i) {
                const RequestFact& r = open[i];
                Log += Events::PlatformLineEnd() + QStringLiteral("    ") + names_.value(r.CamperStaffID);
                const QString choice = QStringLiteral(": ") + Ordinal(r.Choice) + QStringLiteral(" Choice ");
                if (model_.CanScheduleCamper(r.CamperStaffID, ev.EventID, true, request_.ScheduleGroup)) {
                    Add(ev.EventID, r.CamperStaffID, r.Choice, kAutoSchedPhase3, choice + QStringLiteral("Scheduled"),
                        choice, QString());
                    ++campers;
                } else {
                    Log += choice + WithoutLastLineEnd(model_.CheckMessage);
                }
            }
        }
    }

    void Phase4(const std::vector<Hole>& holes)
    {
        const QString lineEnd = Events::PlatformLineEnd();
        QSet<QString> taken;
        qint64 done = 0;
        for (const Hole& hole : holes) {
            if (!Report(done++, static_cast<qint64>(holes.size()))) return;
            // Each camper's day and period once, and not when placed meanwhile.
            const QString key = QStringLiteral("%1/%2/%3").arg(hole.CamperStaffID).arg(hole.DayOfCamp).arg(hole.PeriodID);
            if (taken.contains(key)) continue;
            taken.insert(key);
            if (model_.IsPlacedAt(hole.CamperStaffID, hole.DayOfCamp, hole.PeriodID)) continue;
            Log += Description(hole.SignupEventID) + QLatin1Char(' ') + names_.value(hole.CamperStaffID) + lineEnd;
            for (const RequestFact& r : model_.RequestsAt(hole.CamperStaffID, hole.DayOfCamp, hole.PeriodID)) {
                const Detail::EventFact* event = model_.Event(r.EventID);
                if (model_.CamperCount(r.EventID) >= event->MaxCampers) continue;
                if (model_.CanScheduleCamper(hole.CamperStaffID, r.EventID, true, request_.ScheduleGroup)) {
                    const QString requested = Description(r.EventID) + QStringLiteral(" (") +
                                              QString::number(r.Choice) + QLatin1Char(')') + lineEnd;
                    Add(r.EventID, hole.CamperStaffID, r.Choice, kAutoSchedPhase4,
                        QStringLiteral("     -->  ") + requested, QStringLiteral("     "),
                        QStringLiteral(": ") + requested);
                    break;
                }
                Log += QStringLiteral("     ") + model_.CheckMessage + QStringLiteral(": ") + Description(r.EventID) +
                       lineEnd;
            }
        }
    }

private:
    QString Description(qint64 eventId) const { return descriptions_.value(eventId); }

    bool Report(qint64 done, qint64 total)
    {
        if (progress_ && !progress_->Report(done, total)) cancelled_ = true;
        return !cancelled_;
    }

    // Places the camper on the model, keeps what the placement rested on and
    // did, and logs success (the text that a left-out placement's reason
    // stands between replaces it).
    void Add(qint64 eventId, qint64 camperStaffId, qint64 choice, qint64 code, const QString& success,
             const QString& notWrittenBefore, const QString& notWrittenAfter)
    {
        Placement p;
        p.EventID = eventId;
        p.CamperStaffID = camperStaffId;
        p.Choice = choice;
        p.Code = code;
        // Placed once to learn what it touches, taken back to read the
        // camper's tickets there as they were, and placed again.
        const CampModel::Mark mark = model_.Checkpoint();
        Place(model_, request_, p);
        WhatItDid(model_, mark, p.Added, p.Removed);
        QList<qint64> touched{eventId};
        for (const auto& added : p.Added) touched << added.first;
        for (size_t i = mark.Removals; i < model_.Removals.size(); ++i)
            touched << model_.Tickets[static_cast<size_t>(model_.Removals[i].Ticket)].EventID;
        model_.RollBack(mark);
        QSet<QPair<qint64, qint64>> times;
        for (qint64 id : touched) {
            const Detail::EventFact* e = model_.Event(id);
            if (!e) continue;
            const QPair<qint64, qint64> time(e->DayOfCamp, e->PeriodID);
            if (times.contains(time)) continue;
            times.insert(time);
            p.Slots.emplace_back(time, model_.VisibleEventsAt(camperStaffId, time.first, time.second));
        }
        Place(model_, request_, p);

        p.LogAt = Log.size();
        p.LogLength = success.size();
        p.NotWrittenBefore = notWrittenBefore;
        p.NotWrittenAfter = notWrittenAfter;
        Log += success;
        Placements.push_back(std::move(p));
    }

public:
    static void Place(CampModel& model, const PhaseRequest& request, const Placement& p)
    {
        if (request.ScheduleGroup)
            model.AddCamperToGroupEvents(p.EventID, p.CamperStaffID, false, p.Choice, p.Code);
        else
            model.AddCamperTicket(p.EventID, p.CamperStaffID, false, p.Choice, p.Code);
    }

private:
    CampModel& model_;
    const PhaseRequest& request_;
    ProgressRun* progress_;
    bool cancelled_ = false;
    QHash<qint64, QString> descriptions_;
    QHash<qint64, QString> names_;
};

// Inside the write transaction: locks the events the run writes on (and
// takes tickets from), reads the camp again into fresh and places there,
// in the run's order, each placement that still holds; the others are
// marked Changed. Placements of an event that Phase 1 no longer finds room
// for all of go together. False after a failure (reported).
bool CheckAgain(std::vector<Placement>& placements, const PhaseRequest& request, CampModel& fresh)
{
    QList<qint64> events;
    for (const Placement& p : placements) {
        events << p.EventID;
        for (const auto& added : p.Added) events << added.first;
        for (const auto& removed : p.Removed) events << removed.first;
    }
    if (!Events::LockEvents(events)) return false;
    // Then the campers' rows, so that a deletion of one waits for the write
    // or is seen: a camper deleted meanwhile gets no ticket.
    QList<qint64> campers;
    for (const Placement& p : placements) campers << p.CamperStaffID;
    campers = Batch::Distinct(campers);
    std::sort(campers.begin(), campers.end());
    QSet<qint64> present;
    if (!Data::SQLSelectInChunks(
            QStringLiteral("SELECT StaffID FROM staff WHERE StaffID IN (%IN%) ORDER BY StaffID LOCK IN SHARE MODE"),
            campers, [&present](Data::RowSet& rows) { present.insert(rows.Column(0).IntegerValue()); }))
        return false;
    // Read after the locks: what other writers committed before them is seen.
    if (!fresh.Load()) return false;

    QHash<qint64, bool> roomForAll;  // Phase 1: the event's open first choices still fit
    QHash<qint64, qint64> counted;   // Phase 3: the event's campers, counted up as placed
    QList<QPair<qint64, bool>> added;
    QList<QPair<qint64, qint64>> removed;
    for (Placement& p : placements) {
        p.Status = Placement::State::Changed;
        const Detail::EventFact* event = fresh.Event(p.EventID);
        if (!event || event->Hidden || !present.contains(p.CamperStaffID)) continue;
        bool holds = true;
        for (const auto& [time, before] : p.Slots)
            if (fresh.VisibleEventsAt(p.CamperStaffID, time.first, time.second) != before) holds = false;
        if (!holds) continue;
        switch (request.Phase) {
        case CamperPhase::FirstChoices:
            if (!roomForAll.contains(p.EventID)) {
                qint64 open = 0;
                for (const RequestFact& r : fresh.RequestsOf(p.EventID))
                    if (r.Choice == 1 && !fresh.HasVisibleTicketOn(p.EventID, r.CamperStaffID)) ++open;
                roomForAll.insert(p.EventID, open > 0 && open < event->MaxCampers - fresh.CamperCount(p.EventID));
            }
            holds = roomForAll.value(p.EventID);
            break;
        case CamperPhase::ByChoice:
            if (!counted.contains(p.EventID)) counted.insert(p.EventID, fresh.CamperCount(p.EventID));
            holds = counted.value(p.EventID) < event->MaxCampers;
            break;
        case CamperPhase::FillHoles: holds = fresh.CamperCount(p.EventID) < event->MaxCampers; break;
        }
        if (!holds) continue;
        if (!fresh.CanScheduleCamper(p.CamperStaffID, p.EventID, request.Phase != CamperPhase::FirstChoices,
                                      request.ScheduleGroup)) continue;
        const CampModel::Mark mark = fresh.Checkpoint();
        Runner::Place(fresh, request, p);
        WhatItDid(fresh, mark, added, removed);
        if (added != p.Added || removed != p.Removed) {
            fresh.RollBack(mark);
            continue;
        }
        p.Status = Placement::State::Written;
        if (request.Phase == CamperPhase::ByChoice) ++counted[p.EventID];
    }
    return true;
}

// Tells in the log each placement that was not written, and why.
void AmendLog(QString& log, const std::vector<Placement>& placements, bool committed)
{
    for (auto p = placements.rbegin(); p != placements.rend(); ++p) {
        if (committed && p->Status == Placement::State::Written) continue;
        const QString reason =
            p->Status == Placement::State::Changed ? PhaseChangedMeanwhileText() : PhaseNotWrittenText();
        log.replace(p->LogAt, p->LogLength, p->NotWrittenBefore + reason + p->NotWrittenAfter);
    }
}

// Writes what the run did, in the caller's open transaction. False after a
// failure (reported).
bool WriteOutcome(const CampModel& model, qint64& written, qint64& removed)
{
    const QList<qint64> cleared(model.QualityCleared.begin(), model.QualityCleared.end());
    for (const QList<qint64>& chunk : Batch::Chunks(cleared))
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (") + Batch::Marks(chunk.size()) +
                                  QLatin1Char(')'),
                              Batch::IdParams(chunk)))
            return false;

    const QStringList columns{QStringLiteral("EventID"), QStringLiteral("CamperStaffID"), QStringLiteral("Hidden"),
                              QStringLiteral("Choice"), QStringLiteral("AutoSched")};
    const auto valuesOf = [](const Detail::TicketFact& t) {
        return QVariantList{Id(t.EventID), Id(t.CamperStaffID), Id(t.Hidden ? 1 : 0), Id(t.Choice), Id(t.AutoSched)};
    };

    // Removals: the journal rows with the tickets' images, then the deletes.
    // A ticket of this run that an overlay event took away again is written
    // first, so that its journal row names a real row.
    if (!model.Removals.empty()) {
        QList<qint64> existing, removedEvents;
        for (const CampModel::Removal& r : model.Removals) {
            const Detail::TicketFact& t = model.Tickets[static_cast<size_t>(r.Ticket)];
            if (t.CtktID != 0) existing << t.CtktID;
            removedEvents << t.EventID;
        }
        QHash<qint64, QString> images;
        const bool read = Data::SQLSelectInChunks(QStringLiteral("SELECT * FROM ctkt WHERE CtktID IN (%IN%)"), existing,
                                                  [&images](Data::RowSet& rows) {
                                                      images.insert(rows.Column(QStringLiteral("CtktID")).IntegerValue(),
                                                                    JournalRecord(rows));
                                                  });
        if (!read) return false;
        const QHash<qint64, QString> descriptions = Events::EventDescriptions(removedEvents, false);
        std::vector<Batch::LogEntry> entries;
        QList<qint64> gone;
        for (const CampModel::Removal& r : model.Removals) {
            const Detail::TicketFact& t = model.Tickets[static_cast<size_t>(r.Ticket)];
            qint64 id = t.CtktID;
            QString image;
            if (id == 0) {
                const QVariantList values = valuesOf(t);
                Data::ColumnValues row;
                for (qsizetype i = 0; i < columns.size(); ++i) row.emplace_back(columns.at(i), values.at(i));
                id = Batch::InsertRow(ItemType::Ctkt, row);
                if (id == 0) return false;
                image = JournalRecord(ItemType::Ctkt, id);
            } else {
                image = images.value(id);
            }
            entries.push_back({kLogDelete, ItemType::Ctkt, id,
                               QStringLiteral("Removed Camper ") + r.PName + QStringLiteral(" from Event ") +
                                   descriptions.value(t.EventID),
                               image});
            gone << id;
        }
        if (!Batch::WriteLogEntries(entries)) return false;
        for (const QList<qint64>& chunk : Batch::Chunks(gone))
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM ctkt WHERE CtktID IN (") + Batch::Marks(chunk.size()) +
                                      QLatin1Char(')'),
                                  Batch::IdParams(chunk)))
                return false;
        removed = gone.size();
    }

    std::vector<QVariantList> rows;
    for (const Detail::TicketFact& t : model.Tickets)
        if (t.CtktID == 0 && t.Alive) rows.push_back(valuesOf(t));
    if (!Batch::InsertRows(ItemType::Ctkt, columns, rows)) return false;
    written = static_cast<qint64>(rows.size());
    return true;
}

QString PeriodOrderJoin() { return QStringLiteral(" INNER JOIN period ON event.PeriodID=period.PeriodID "); }

}  // namespace

// ---------------------------------------------------------------- start lists

bool PhaseEvents(CamperPhase phase, qint64 eTypeId, std::vector<PhaseEvent>& events)
{
    events.clear();
    const bool first = phase == CamperPhase::FirstChoices;
    const QString choice = first ? QStringLiteral(" AND request.Choice=1") : QString();
    const QString sql =
        QStringLiteral("SELECT DISTINCT event.EventID, event.DayOfCamp, event.PeriodID, period.DisplayOrder, (SELECT "
                       "Count(RequestID) FROM request WHERE request.EventID=event.EventID") +
        choice +
        QStringLiteral(" AND request.CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt WHERE Hidden=0 AND "
                       "ctkt.EventID=request.EventID)) AS RequestCount, event.MaxCampers FROM (event INNER JOIN request "
                       "ON event.EventID = request.EventID)") +
        PeriodOrderJoin() +
        QStringLiteral("WHERE event.HiddenEvent=0") + choice +
        QStringLiteral(" AND event.MaxCampers>0 AND ETypeID=? AND DayOfCamp>=? AND DayOfCamp<=? AND "
                       "request.CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt WHERE Hidden=0 AND "
                       "ctkt.EventID=request.EventID) ORDER BY event.DayOfCamp, period.DisplayOrder, event.EventID");
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, {Id(eTypeId), Id(Data::DayBegin), Id(Data::DayEnd)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        events.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(),
                          rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                          rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                          rows.Column(QStringLiteral("RequestCount")).IntegerValue(),
                          rows.Column(QStringLiteral("MaxCampers")).IntegerValue()});
    return true;
}

bool HoleList(qint64 eTypeId, std::vector<Hole>& holes)
{
    holes.clear();
    const QString first = Data::DateOfDayOfCamp(0, Data::DayBegin).date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString last = Data::DateOfDayOfCamp(0, Data::DayEnd).date().toString(QStringLiteral("yyyy-MM-dd"));
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT event.EventID, event.DayOfCamp, event.PeriodID, staff.StaffID FROM ((staff INNER JOIN (event "
                "INNER JOIN btkt ON event.EventID = btkt.EventID) ON staff.BunkID = btkt.BunkID) INNER JOIN etype ON "
                "event.ETypeID = etype.ParentETypeID)") +
                PeriodOrderJoin() +
                QStringLiteral(
                    "WHERE event.ETypeID=? AND event.DayOfCamp>=? AND event.DayOfCamp<=? AND staff.StartDate<=DATE(?) "
                    "AND staff.EndDate>=DATE(?) AND staff.StaffType>=10 AND etype.CamperSignup=1 AND event.EventID "
                    "NOT IN (SELECT SignupEventID FROM camperscheduledevents WHERE DayOfCamp>=? AND DayOfCamp<=? AND "
                    "camperscheduledevents.CamperStaffID=staff.StaffID) ORDER BY event.DayOfCamp, "
                    "period.DisplayOrder, event.EventID, staff.StaffID"),
            {Id(eTypeId), Id(Data::DayBegin), Id(Data::DayEnd), first, last, Id(Data::DayBegin), Id(Data::DayEnd)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        holes.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(),
                         rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                         rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                         rows.Column(QStringLiteral("StaffID")).IntegerValue()});
    return true;
}

// ---------------------------------------------------------------- a run

QString CamperSchedulingJob() { return QStringLiteral("Camper scheduling"); }

QString PhaseCancelledLine() { return QStringLiteral("Cancelled: nothing was written."); }
QString PhaseFailedLine() { return QStringLiteral("The scheduling failed: nothing was written."); }
QString PhaseChangedMeanwhileText() { return QStringLiteral("not scheduled, changed by another user meanwhile"); }
QString PhaseNotWrittenText() { return QStringLiteral("not scheduled, nothing was written"); }

PhaseResult RunCamperPhase(const PhaseRequest& request, ProgressRun* progress)
{
    PhaseResult result;
    // The phases write tickets: the update right; the administrator right
    // alone does not do.
    if (!Data::UpdatePriv) {
        result.Outcome = PhaseOutcome::Refused;
        return result;
    }
    // One run of camper scheduling at a time, here and on every workstation.
    const Data::JobLock lock(CamperSchedulingJob());
    if (!lock.Held()) {
        result.Outcome = PhaseOutcome::Busy;
        result.Refusal = lock.Refusal();
        return result;
    }
    const auto fail = [&result](PhaseOutcome outcome) {
        result.Outcome = outcome;
        result.Log += Events::PlatformLineEnd() +
                      (outcome == PhaseOutcome::Cancelled ? PhaseCancelledLine() : PhaseFailedLine());
        result.TicketsWritten = result.TicketsRemoved = result.Placed = result.FirstChoicesPlaced = 0;
        return result;
    };

    std::vector<PhaseEvent> events;
    std::vector<Hole> holes;
    if (request.Phase == CamperPhase::FillHoles ? !HoleList(request.ETypeID, holes)
                                                : !PhaseEvents(request.Phase, request.ETypeID, events))
        return fail(PhaseOutcome::Failed);
    CampModel model;
    if (!model.Load()) return fail(PhaseOutcome::Failed);

    // The texts of the log: the visited events, the events requested at the
    // holes, and the campers.
    QList<qint64> eventIds, campers;
    for (const PhaseEvent& ev : events) {
        eventIds << ev.EventID;
        for (const RequestFact& r : model.RequestsOf(ev.EventID)) campers << r.CamperStaffID;
    }
    for (const Hole& hole : holes) {
        eventIds << hole.SignupEventID;
        campers << hole.CamperStaffID;
        for (const RequestFact& r : model.RequestsAt(hole.CamperStaffID, hole.DayOfCamp, hole.PeriodID))
            eventIds << r.EventID;
    }
    Runner runner(model, request, progress);
    runner.ReadTexts(Batch::Distinct(eventIds), Batch::Distinct(campers));

    switch (request.Phase) {
    case CamperPhase::FirstChoices: runner.Phase1(events); break;
    case CamperPhase::ByChoice: runner.Phase3(events); break;
    case CamperPhase::FillHoles: runner.Phase4(holes); break;
    }
    std::vector<Placement>& placements = runner.Placements;
    result.Log = runner.Log;
    if (runner.Cancelled()) {
        AmendLog(result.Log, placements, false);
        return fail(PhaseOutcome::Cancelled);
    }
    // After the last item all is reported done once more, right before the
    // commit: a cancel then still writes nothing.
    const qint64 total = static_cast<qint64>(request.Phase == CamperPhase::FillHoles ? holes.size() : events.size());
    if (placements.empty()) {
        if (progress && !progress->Report(total, total)) return fail(PhaseOutcome::Cancelled);
        return result;
    }
    bool committed = false;
    bool cancelled = false;
    {
        Data::BeforeDecidedWrite(CamperSchedulingJob());
        Data::Transaction transaction;
        CampModel fresh;
        const bool checked = !transaction.Failed() && CheckAgain(placements, request, fresh);
        // The report comes before anything is written: the quality cache
        // that the writing clears lies outside transactions.
        if (checked && progress && !progress->Report(total, total)) {
            cancelled = true;
        } else if (checked && WriteOutcome(fresh, result.TicketsWritten, result.TicketsRemoved)) {
            if (result.TicketsWritten == 0 && result.TicketsRemoved == 0 && fresh.QualityCleared.isEmpty()) {
                transaction.NothingToDo();
                committed = true;
            } else {
                committed = transaction.Commit();
            }
        }
    }
    AmendLog(result.Log, placements, committed);
    if (!committed) return fail(cancelled ? PhaseOutcome::Cancelled : PhaseOutcome::Failed);
    for (const Placement& p : placements) {
        if (p.Status == Placement::State::Written) {
            ++result.Placed;
            if (p.Choice == 1) ++result.FirstChoicesPlaced;
        } else if (Data::DebugInfo) {
            Debug::Print(QStringLiteral("Camper scheduling left out camper %1 on event %2: changed by another user "
                                        "meanwhile")
                             .arg(p.CamperStaffID)
                             .arg(p.EventID));
        }
    }
    return result;
}

}  // namespace Scheduling
