// The request entry windows' lists, saving a request and removing one.

#include "requests/RequestEntry.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"

#include <QDateTime>

namespace Requests {

using Data::Id;

namespace {

// Fills the request entry windows' lists from joined queries over the active day range, and writes
// or removes one request at a time. A list function returns nullopt only when its query fails, so
// an empty list means that no row matched. Both writes test the update right before they open a
// transaction, and each failure on the way returns without reaching Commit. The small helpers here
// build the activity and time texts, so that a request and an event read alike in both lists.
bool MayEnterRequests() { return Data::UpdatePriv; }

QString Column(const Data::RowSet& rows, const char* name) { return rows.Column(QLatin1String(name)).StringValue(); }

QString ActivityText(const Data::RowSet& rows)
{
    // The trim drops the joining space when either name is empty.
    return (Column(rows, "ActName") + QLatin1Char(' ') + Column(rows, "ActLocName")).trimmed();
}

QString TimeText(const Data::RowSet& rows)
{
    return Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(), 0, Column(rows, "PeriodName"));
}

// Turns a day number of camp into an ISO date text, the form in which ListRequestCampers hands it
// to DATE(?).
QString SQLDay(qint64 dayOfCamp) { return Data::DateOfDayOfCamp(0, dayOfCamp).date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// ---------------------------------------------------------------- lists

std::optional<std::vector<EnteredRequest>> ListEnteredRequests(qint64 eTypeId, bool shortList)
{
    // The joins are inner ones, so a request is listed only when its event, camper, bunk, period,
    // activity and location rows are all there. RequestID breaks ties between equal update times,
    // which keeps the order, and the cut made by LIMIT, the same from one call to the next.
    QString sql = QStringLiteral(
        "SELECT request.RequestID, request.Choice, staff.Firstname, staff.Lastname, bunk.`Name` AS BunkName, "
        "act.`Name` AS ActName, actloc.`Name` AS ActLocName, event.DayOfCamp, period.`Name` AS PeriodName FROM "
        "(((((request INNER JOIN event ON request.EventID = event.EventID) INNER JOIN staff ON request.CamperStaffID = "
        "staff.StaffID) INNER JOIN period ON event.PeriodID = period.PeriodID) INNER JOIN act ON event.ActID = "
        "act.ActID) INNER JOIN actloc ON event.ActLocID = actloc.ActLocID) INNER JOIN bunk ON staff.BunkID = "
        "bunk.BunkID WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND event.ETypeID=? ORDER BY request.UpdateDate "
        "DESC, request.RequestID DESC");
    QVariantList params{Id(Data::DayBegin), Id(Data::DayEnd), Id(eTypeId)};
    if (shortList) {
        // LIMIT is the last placeholder, so its value must be appended after the day range and the
        // type.
        sql += QStringLiteral(" LIMIT ?");
        params << Id(kShortListRows);
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return std::nullopt;
    std::vector<EnteredRequest> list;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        EnteredRequest r;
        r.RequestID = rows.Column(QStringLiteral("RequestID")).IntegerValue();
        r.Camper = Column(rows, "Firstname") + QLatin1Char(' ') + Column(rows, "Lastname") + QStringLiteral(" (") +
                   Column(rows, "BunkName") + QLatin1Char(')');
        r.Choice = Column(rows, "Choice").trimmed();
        r.Activity = ActivityText(rows);
        r.Time = TimeText(rows);
        list.push_back(r);
    }
    return list;
}

std::optional<std::vector<PopupRow>> ListRequestEvents(qint64 eTypeId)
{
    Data::RowSet rows;
    // The subquery looks at the whole event table, not just the day range, so an event continued
    // from a day outside the range is left out too. It relies on ChainEventID never being NULL: in
    // SQL, one NULL among the values makes NOT IN match no row.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT event.EventID, act.`Name` AS ActName, actloc.`Name` AS ActLocName, event.DayOfCamp, "
                           "period.`Name` AS PeriodName FROM ((event INNER JOIN period ON event.PeriodID = "
                           "period.PeriodID) INNER JOIN act ON event.ActID = act.ActID) INNER JOIN actloc ON "
                           "event.ActLocID = actloc.ActLocID WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? AND "
                           "event.ETypeID=? AND event.EventID NOT IN (SELECT ChainEventID FROM event) ORDER BY "
                           "act.Name, actloc.Name, event.DayOfCamp, period.DisplayOrder"),
            {Id(Data::DayBegin), Id(Data::DayEnd), Id(eTypeId)}))
        return std::nullopt;
    std::vector<PopupRow> list;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        list.push_back({ActivityText(rows) + QLatin1Char(' ') + TimeText(rows),
                        rows.Column(QStringLiteral("EventID")).IntegerValue()});
    return list;
}

std::optional<std::vector<PopupRow>> ListRequestCampers(bool firstNameFirst)
{
    Data::RowSet rows;
    // The first date is the range's first day and the second its last, so a camper's stay must
    // cover both ends: with days 8 to 14 active, one who leaves on day 12 is not listed. The LEFT
    // JOIN keeps campers without a bunk row, whom ListEnteredRequests would drop.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT staff.StaffID, staff.Firstname, staff.Lastname, staff.Nickname, "
                                        "bunk.`Name` AS BunkName FROM staff LEFT JOIN bunk ON staff.BunkID=bunk.BunkID "
                                        "WHERE Active<>0 AND StaffType>=? AND StartDate<=DATE(?) AND EndDate>=DATE(?) ") +
                             (firstNameFirst ? QStringLiteral("ORDER BY FirstName,Bunkname,Lastname")
                                             : QStringLiteral("ORDER BY LastName,FirstName")),
                         {Id(10), SQLDay(Data::DayBegin), SQLDay(Data::DayEnd)}))
        return std::nullopt;
    std::vector<PopupRow> list;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        QString text = firstNameFirst ? Column(rows, "Firstname") + QLatin1Char(' ') + Column(rows, "Lastname")
                                      : Column(rows, "Lastname") + QStringLiteral(", ") + Column(rows, "Firstname");
        const QString nick = Column(rows, "Nickname");
        // An empty nickname adds no brackets, while the bunk's brackets are added in either case.
        if (!nick.isEmpty()) text += QStringLiteral(" (") + nick + QLatin1Char(')');
        text += QStringLiteral(" (") + Column(rows, "BunkName") + QLatin1Char(')');
        list.push_back({text, rows.Column(QStringLiteral("StaffID")).IntegerValue()});
    }
    return list;
}

// ---------------------------------------------------------------- saving

QString FormatGoWith(const std::vector<GoWith>& friends)
{
    QStringList names;
    for (const GoWith& f : friends) names << f.Name;
    return names.join(QStringLiteral(", "));
}

// For a single choice the text says 1 whatever ChoiceText holds, matching the 1 that SaveRequest
// stores, and it stops after "Go with:". Otherwise the journal takes ChoiceText and the row takes
// Choice, so the caller must keep the two in step.
QString RequestJournalText(const RequestToSave& r)
{
    QString text = QStringLiteral("Added/Updated ") + r.CamperText + QStringLiteral("; Camper: ") + r.CamperText +
                   QStringLiteral("; Choice: ") + (r.SingleChoice ? QStringLiteral("1") : r.ChoiceText) +
                   QStringLiteral("; Activity: ") + r.EventText + QStringLiteral("; Go with:");
    if (!r.SingleChoice) text += QLatin1Char(' ') + FormatGoWith(r.GoWiths);
    return text;
}

SaveResult SaveRequest(const RequestToSave& r)
{
    // The result starts out as Failed, so each bare return of it below reports a failure.
    SaveResult result;
    if (!MayEnterRequests()) {
        result.Outcome = Events::Outcome::Refused;
        return result;
    }
    if (!Events::CanScheduleCamper(r.CamperStaffID, r.EventID, true)) {
        result.Outcome = Events::Outcome::Skipped;
        // CheckMessage is shared by the eligibility checks, so it is copied right after the call
        // that set it.
        result.Reasons = Events::CheckMessage;
        return result;
    }
    Data::Transaction transaction;
    if (transaction.Failed()) return result;
    // The row is inserted without values just to get its id, which the journal line, the update
    // and the go-with rows need; 0 means that the insert failed.
    const qint64 id = Batch::InsertRow(ItemType::Request, {});
    if (id == 0) return result;
    // The journal keeps the row as inserted: undoing the line puts it back so.
    WriteLog(1, ItemType::Request, QStringLiteral("U"), id, RequestJournalText(r));
    if (Data::DebugInfo)
        Debug::Print(QStringLiteral("Adding request for ") + Events::EventDescription(r.EventID, 1, true, true));
    // Seq+1 gives the promised Seq 1 only because a fresh row starts at 0. The DELETE runs only
    // after a successful update and clears go-with rows that already carry the new id, before the
    // friends are added.
    if (!Data::SQLExecute(QStringLiteral("UPDATE request SET EventID=?, Choice=?, CamperStaffID=?, Seq=Seq+1, "
                                         "UpdateBy=?, UpdateDate=? WHERE RequestID=?"),
                          {Id(r.EventID), Id(r.SingleChoice ? 1 : r.Choice), Id(r.CamperStaffID),
                           Id(Data::CurrentUserID), QDateTime::currentDateTime(), Id(id)}) ||
        !Data::SQLExecute(QStringLiteral("DELETE FROM gowith WHERE RequestID=?"), {Id(id)}))
        return result;
    if (!r.SingleChoice)
        for (const GoWith& f : r.GoWiths)
            if (People::AddGoWith(id, f.StaffID) == 0) return result;
    if (!transaction.Commit()) return result;
    result.Outcome = Events::Outcome::Done;
    // The id is handed out only after the commit, so a caller does not get the id of a row that
    // was never kept.
    result.RequestID = id;
    return result;
}

// ---------------------------------------------------------------- removing

Events::Outcome RemoveRequest(qint64 requestId, const QString& camperText, const QString& activityText)
{
    // Works from the dependent rows inwards: the friends' go-with rows go first, then the journal
    // line, then the request itself.
    if (!MayEnterRequests()) return Events::Outcome::Refused;
    Data::Transaction transaction;
    if (transaction.Failed()) return Events::Outcome::Failed;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT RequestID FROM request WHERE `RequestID`=?"), {Id(requestId)}))
        return Events::Outcome::Failed;
    if (rows.AfterLastRow()) {
        // The request is gone already, so the transaction is told that there is nothing to write
        // before it ends without a commit.
        transaction.NothingToDo();
        return Events::Outcome::NothingToDo;
    }
    rows.Close();
    // The go-with ids are gathered and the row set closed before the first deletion, so that no
    // rows are being read from the table while DeleteGoWith changes it.
    QList<qint64> friends;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT GoWithID FROM gowith WHERE RequestID=?"), {Id(requestId)}))
        return Events::Outcome::Failed;
    for (; !rows.AfterLastRow(); rows.MoveNext()) friends << rows.Column(QStringLiteral("GoWithID")).IntegerValue();
    rows.Close();
    for (qint64 goWith : friends)
        if (!People::DeleteGoWith(goWith)) return Events::Outcome::Failed;
    // Journalled while the row still stands, because the journal keeps an image of the row.
    WriteLog(11, ItemType::Request, QStringLiteral("D"), requestId,
             QStringLiteral("Reqest ") + camperText + QStringLiteral(" for ") + activityText + QStringLiteral(" Deleted"));
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM request WHERE RequestID=?"), {Id(requestId)})) return Events::Outcome::Failed;
    return transaction.Commit() ? Events::Outcome::Done : Events::Outcome::Failed;
}

}  // namespace Requests
