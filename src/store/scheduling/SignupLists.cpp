// Pages (2) and (5) of camper scheduling: their lists and their writes.

#include "scheduling/SignupLists.h"

#include "data/Data.h"
#include "data/JobLock.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/CamperCount.h"
#include "model/EventChanges.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/Quality.h"
#include "scheduling/CamperPhases.h"

namespace Scheduling {

using Data::Id;

namespace {

// Granting requests and hiding events change the schedule: the update right;
// the administrator right alone does not do.
bool MayChangeSchedule() { return Data::UpdatePriv; }


}  // namespace

std::optional<bool> SchedulesWholeGroups(qint64 eTypeId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT SchedCampersForGroup FROM etype WHERE ETypeID=?"), {Id(eTypeId)}))
        return std::nullopt;
    return !rows.AfterLastRow() && rows.Column(QStringLiteral("SchedCampersForGroup")).BooleanValue();
}

std::optional<std::vector<SignupEventRow>> ListSignupEvents(qint64 eTypeId, bool showAll)
{
    // A request is open while its camper holds no visible ticket on the event;
    // the server counts them per event, so only the listed events travel. The
    // events and their campers' visible tickets are small keyed tables of
    // their own (the LIMIT, which limits nothing, keeps each apart), looked up
    // from one pass over the requests: through the requests' event index each
    // request row would be a lookup of its own. The tables are joined in the
    // order written, so that only the requests of the listed events are
    // looked up among the placed campers.
    Data::RowSet rows;
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "WITH wanted AS (SELECT event.EventID + 0 AS EventID, event.DayOfCamp + 0 AS DayOfCamp, "
                "event.MaxCampers FROM event WHERE event.HiddenEvent=0 AND event.MaxCampers>0 AND "
                "event.ETypeID=? AND event.DayOfCamp>=? AND event.DayOfCamp<=? LIMIT 18446744073709551615) "
                "SELECT STRAIGHT_JOIN wanted.EventID, wanted.MaxCampers, COUNT(*) AS RequestCount, "
                "CAST(SUM(request.Choice=1) AS SIGNED) AS FirstChoices FROM request STRAIGHT_JOIN wanted "
                "ON wanted.EventID=request.EventID LEFT JOIN (SELECT DISTINCT ctkt.EventID + 0 AS EventID, "
                "ctkt.CamperStaffID + 0 AS CamperStaffID FROM wanted STRAIGHT_JOIN ctkt ON ctkt.EventID=wanted.EventID "
                "WHERE ctkt.Hidden=0 LIMIT 18446744073709551615) AS placed ON placed.EventID=request.EventID AND "
                "placed.CamperStaffID=request.CamperStaffID WHERE placed.EventID IS NULL "
                "GROUP BY wanted.DayOfCamp, wanted.EventID, wanted.MaxCampers ORDER BY wanted.DayOfCamp, "
                "wanted.EventID"),
            {Id(eTypeId), Id(Data::DayBegin), Id(Data::DayEnd)}))
        return std::nullopt;
    struct Row {
        qint64 EventID, MaxCampers, RequestCount, FirstChoices;
    };
    std::vector<Row> found;
    QList<qint64> ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        found.push_back({rows.Column(QStringLiteral("EventID")).IntegerValue(),
                         rows.Column(QStringLiteral("MaxCampers")).IntegerValue(),
                         rows.Column(QStringLiteral("RequestCount")).IntegerValue(),
                         rows.Column(QStringLiteral("FirstChoices")).IntegerValue()});
        ids << found.back().EventID;
    }
    rows.Close();
    const auto counts = Events::CamperCounts(ids);
    if (!counts) return std::nullopt;
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(ids, true, &read);
    if (!read) return std::nullopt;
    std::vector<SignupEventRow> result;
    for (const Row& row : found) {
        const qint64 campers = counts->value(row.EventID);
        if (!showAll && !(campers == 0 && row.FirstChoices > 0)) continue;
        result.push_back({row.EventID, descriptions.value(row.EventID), campers, row.MaxCampers, row.RequestCount});
    }
    return result;
}

std::optional<QString> RequestCountsText(qint64 eventId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT Choice, Count(*) AS RecordCount FROM request WHERE EventID=? GROUP BY "
                                        "Choice ORDER BY Choice"),
                         {Id(eventId)}))
        return std::nullopt;
    QString text;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        text += Ordinal(rows.Column(QStringLiteral("Choice")).IntegerValue()) + QStringLiteral(": ") +
                rows.Column(QStringLiteral("RecordCount")).StringValue() + QStringLiteral("    ");
    return text;
}

std::optional<std::vector<CloseEventRow>> ListEventsToClose(qint64 eTypeId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, MinCampers, TargetCampers, MaxCampers FROM event WHERE "
                                        "HiddenEvent=0 AND ETypeID=? AND DayOfCamp>=? AND DayOfCamp<=? ORDER BY "
                                        "DayOfCamp, EventID"),
                         {Id(eTypeId), Id(Data::DayBegin), Id(Data::DayEnd)}))
        return std::nullopt;
    std::vector<CloseEventRow> result;
    QList<qint64> ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        CloseEventRow row;
        row.EventID = rows.Column(QStringLiteral("EventID")).IntegerValue();
        row.Limits = rows.Column(QStringLiteral("MinCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("TargetCampers")).StringValue() + QLatin1Char('/') +
                     rows.Column(QStringLiteral("MaxCampers")).StringValue();
        result.push_back(row);
        ids << row.EventID;
    }
    const auto counts = Events::CamperCounts(ids);
    if (!counts) return std::nullopt;
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(ids, true, &read);
    if (!read) return std::nullopt;
    for (CloseEventRow& row : result) {
        row.Description = descriptions.value(row.EventID);
        row.CamperCount = counts->value(row.EventID);
    }
    return result;
}

ScheduleRequestsResult ScheduleRequests(const std::vector<RequestToSchedule>& requests, bool scheduleGroup,
                                        bool skipTimeConflict)
{
    ScheduleRequestsResult result;
    if (!MayChangeSchedule()) {
        result.Outcome = Events::Outcome::Refused;
        return result;
    }
    if (requests.empty()) return result;
    const Data::JobLock lock(CamperSchedulingJob());
    if (!lock.Held()) {
        result.Outcome = Events::Outcome::Refused;
        result.JobRefusal = lock.Refusal();
        return result;
    }
    Data::BeforeDecidedWrite(CamperSchedulingJob());
    Data::Transaction transaction;
    if (transaction.Failed()) {
        result.Outcome = Events::Outcome::Failed;
        return result;
    }
    // Locked before anything is read, so that every check below sees what
    // other writers of these events committed.
    QList<qint64> events;
    for (const RequestToSchedule& r : requests) events << r.EventID;
    if (!Events::LockEvents(events)) {
        result.Outcome = Events::Outcome::Failed;
        return result;
    }
    for (const RequestToSchedule& r : requests) {
        // The list may be stale: the same time is tested too unless left out.
        if (!Events::CanScheduleCamper(r.CamperStaffID, r.EventID, skipTimeConflict, scheduleGroup)) {
            result.Refusals << Events::CheckMessage;
            continue;
        }
        const auto choice = static_cast<quint8>(r.Choice);
        const Events::Outcome outcome =
            scheduleGroup ? Events::AddCamperToGroupEvents(r.EventID, r.CamperStaffID, false, choice, kAutoSchedPhase2)
                          : Events::AddCamperTicket(r.EventID, r.CamperStaffID, false, choice, kAutoSchedPhase2);
        // A camper or event deleted meanwhile is skipped (told after the commit).
        if (outcome == Events::Outcome::Gone) continue;
        if (!Events::Succeeded(outcome)) {
            result.Outcome = outcome;
            result.Scheduled = 0;
            return result;
        }
        if (outcome == Events::Outcome::Done) ++result.Scheduled;
    }
    if (result.Scheduled == 0) {
        transaction.NothingToDo();
        return result;
    }
    result.Outcome = transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
    if (result.Outcome != Events::Outcome::Done) result.Scheduled = 0;
    return result;
}

Events::Outcome HideEvents(const QList<qint64>& eventIds)
{
    if (!MayChangeSchedule()) return Events::Outcome::Refused;
    if (eventIds.isEmpty()) return Events::Outcome::NothingToDo;
    Data::Transaction transaction;
    if (transaction.Failed()) return Events::Outcome::Failed;
    for (qint64 eventId : eventIds) Events::SetEventHidden(eventId, true);
    if (Data::DB && Data::DB->TransactionFailed()) return Events::Outcome::Failed;
    return transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
}

}  // namespace Scheduling
