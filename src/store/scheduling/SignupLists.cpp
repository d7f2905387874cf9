// Pages (2) and (5) of camper scheduling: their lists and their writes.

#include "scheduling/SignupLists.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventChanges.h"
#include "model/EventTexts.h"
#include "model/EventTickets.h"
#include "model/Quality.h"
#include "scheduling/CamperPhases.h"

namespace Scheduling {

using Data::Id;

namespace {

bool MayChangeSchedule() { return Data::UpdatePriv || Data::AdminPriv; }

const QString kOpenRequest = QStringLiteral(
    "request.EventID=event.EventID AND request.CamperStaffID NOT IN (SELECT CamperStaffID FROM ctkt WHERE Hidden=0 AND "
    "ctkt.EventID=request.EventID)");

}  // namespace

std::optional<QHash<qint64, qint64>> CamperCounts(const QList<qint64>& eventIds)
{
    QHash<qint64, qint64> counts;
    const QString open = Data::OpenDate.date().toString(QStringLiteral("yyyy-MM-dd"));
    for (const QList<qint64>& chunk : Batch::Chunks(Batch::Distinct(eventIds))) {
        const QString in = Batch::Marks(chunk.size());
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM event WHERE EventID IN (") + in + QLatin1Char(')'),
                             Batch::IdParams(chunk)))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext()) counts.insert(rows.Column(0).IntegerValue(), 0);
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ctkt.EventID, Count(CtktID) AS CamperCount FROM ctkt INNER JOIN "
                                            "staff ON ctkt.CamperStaffID=staff.StaffID WHERE staff.Active<>0 AND "
                                            "ctkt.Hidden=0 AND ctkt.EventID IN (") +
                                 in + QStringLiteral(") GROUP BY ctkt.EventID"),
                             Batch::IdParams(chunk)))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            if (counts.contains(rows.Column(0).IntegerValue())) counts[rows.Column(0).IntegerValue()] += rows.Column(1).IntegerValue();
        // The campers of the events' bunks in camp that day without a visible ticket then.
        if (!Data::SQLSelect(
                rows,
                QStringLiteral(
                    "SELECT event.EventID, Count(DISTINCT staff.StaffID) AS CamperCount FROM ((event INNER JOIN btkt "
                    "ON btkt.EventID=event.EventID) INNER JOIN bunk ON bunk.BunkID=btkt.BunkID) INNER JOIN staff ON "
                    "staff.BunkID=bunk.BunkID WHERE event.EventID IN (") +
                    in +
                    QStringLiteral(") AND staff.Active<>0 AND staff.StaffType>=10 AND staff.StartDate<=DATE_ADD(?, "
                                   "INTERVAL event.DayOfCamp DAY) AND staff.EndDate>=DATE_ADD(?, INTERVAL "
                                   "event.DayOfCamp DAY) AND NOT EXISTS (SELECT 1 FROM ctkt INNER JOIN event AS other "
                                   "ON ctkt.EventID=other.EventID WHERE ctkt.CamperStaffID=staff.StaffID AND "
                                   "ctkt.Hidden=0 AND other.DayOfCamp=event.DayOfCamp AND "
                                   "other.PeriodID=event.PeriodID) GROUP BY event.EventID"),
                Batch::IdParams(chunk) + QVariantList{open, open}))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext()) counts[rows.Column(0).IntegerValue()] += rows.Column(1).IntegerValue();
    }
    return counts;
}

std::optional<std::vector<SignupEventRow>> ListSignupEvents(qint64 eTypeId, bool showAll)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT EventID, MaxCampers, (SELECT Count(RequestID) FROM request WHERE ") +
                             kOpenRequest +
                             QStringLiteral(") AS RequestCount, (SELECT Count(RequestID) FROM request WHERE "
                                            "request.Choice=1 AND ") +
                             kOpenRequest +
                             QStringLiteral(") AS FirstChoiceRequestCount FROM event WHERE HiddenEvent=0 AND "
                                            "MaxCampers>0 AND ETypeID=? AND DayOfCamp>=? AND DayOfCamp<=? AND (SELECT "
                                            "Count(RequestID) FROM request WHERE ") +
                             kOpenRequest + QStringLiteral(") >0 ORDER BY DayOfCamp, EventID"),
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
                         rows.Column(QStringLiteral("FirstChoiceRequestCount")).IntegerValue()});
        ids << found.back().EventID;
    }
    const auto counts = CamperCounts(ids);
    if (!counts) return std::nullopt;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(ids, true);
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
    const auto counts = CamperCounts(ids);
    if (!counts) return std::nullopt;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(ids, true);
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
    Data::Transaction transaction;
    if (transaction.Failed()) {
        result.Outcome = Events::Outcome::Failed;
        return result;
    }
    for (const RequestToSchedule& r : requests) {
        // The list may be stale: the same time is tested too unless left out.
        if (!Events::CanScheduleCamper(r.CamperStaffID, r.EventID, skipTimeConflict)) {
            result.Refusals << Events::CheckMessage;
            continue;
        }
        const auto choice = static_cast<quint8>(r.Choice);
        const Events::Outcome outcome =
            scheduleGroup ? Events::AddCamperToGroupEvents(r.EventID, r.CamperStaffID, false, choice, kAutoSchedPhase2)
                          : Events::AddCamperTicket(r.EventID, r.CamperStaffID, false, choice, kAutoSchedPhase2);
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
