// Phases 1, 3 and 4 of camper scheduling: the start lists, the steps run on
// the in-memory camp, and the one transaction that writes their outcome.

#include "scheduling/CamperPhases.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "scheduling/CampModel.h"
#include "session/Debug.h"
#include "session/Journal.h"

#include <QHash>
#include <QSet>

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

// One run on the model, writing its log.
class Runner {
public:
    Runner(CampModel& model, const PhaseRequest& request, ProgressRun* progress)
        : model_(model), request_(request), progress_(progress)
    {
    }

    bool Cancelled() const { return cancelled_; }
    QString Log;
    qint64 Placed = 0;
    qint64 FirstChoices = 0;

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
                if (model_.CanScheduleCamper(r.CamperStaffID, ev.EventID, false)) {
                    Add(ev.EventID, r.CamperStaffID, 1, kAutoSchedPhase1);
                    Log += QStringLiteral(": Scheduled");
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
                if (model_.CanScheduleCamper(r.CamperStaffID, ev.EventID, true)) {
                    Add(ev.EventID, r.CamperStaffID, r.Choice, kAutoSchedPhase3);
                    ++campers;
                    Log += QStringLiteral(": ") + Ordinal(r.Choice) + QStringLiteral(" Choice Scheduled");
                } else {
                    Log += QStringLiteral(": ") + Ordinal(r.Choice) + QStringLiteral(" Choice ") +
                           WithoutLastLineEnd(model_.CheckMessage);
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
                if (model_.CanScheduleCamper(hole.CamperStaffID, r.EventID, true)) {
                    Add(r.EventID, hole.CamperStaffID, r.Choice, kAutoSchedPhase4);
                    Log += QStringLiteral("     -->  ") + Description(r.EventID) + QStringLiteral(" (") +
                           QString::number(r.Choice) + QLatin1Char(')') + lineEnd;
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

    void Add(qint64 eventId, qint64 camperStaffId, qint64 choice, qint64 code)
    {
        if (request_.ScheduleGroup)
            model_.AddCamperToGroupEvents(eventId, camperStaffId, false, choice, code);
        else
            model_.AddCamperTicket(eventId, camperStaffId, false, choice, code);
        ++Placed;
        if (choice == 1) ++FirstChoices;
    }

    CampModel& model_;
    const PhaseRequest& request_;
    ProgressRun* progress_;
    bool cancelled_ = false;
    QHash<qint64, QString> descriptions_;
    QHash<qint64, QString> names_;
};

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

QString PhaseCancelledLine() { return QStringLiteral("Cancelled: nothing was written."); }
QString PhaseFailedLine() { return QStringLiteral("The scheduling failed: nothing was written."); }

PhaseResult RunCamperPhase(const PhaseRequest& request, ProgressRun* progress)
{
    PhaseResult result;
    if (!Data::UpdatePriv && !Data::AdminPriv) {
        result.Outcome = PhaseOutcome::Refused;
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
    result.Log = runner.Log;
    if (runner.Cancelled()) return fail(PhaseOutcome::Cancelled);

    {
        Data::Transaction transaction;
        if (transaction.Failed()) return fail(PhaseOutcome::Failed);
        if (!WriteOutcome(model, result.TicketsWritten, result.TicketsRemoved)) return fail(PhaseOutcome::Failed);
        if (result.TicketsWritten == 0 && result.TicketsRemoved == 0 && model.QualityCleared.isEmpty())
            transaction.NothingToDo();
        else if (!transaction.Commit())
            return fail(PhaseOutcome::Failed);
    }
    result.Placed = runner.Placed;
    result.FirstChoicesPlaced = runner.FirstChoices;
    return result;
}

}  // namespace Scheduling
