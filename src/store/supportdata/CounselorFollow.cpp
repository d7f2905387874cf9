#include "supportdata/CounselorFollow.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Departments.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <limits>
#include <utility>

namespace CounselorFollow {

namespace {

// At most this many ids go into one IN list: with the query's other values
// well under the bound-value limit of one statement.
constexpr qsizetype kIdsPerStatement = 10000;

using Slot = std::pair<qint64, qint64>;  // day of camp, period

ReadHook& BeforeReadHook()
{
    static ReadHook hook;
    return hook;
}

void BeforeRead(Read read, const QList<qint64>& staffIds)
{
    if (BeforeReadHook()) BeforeReadHook()(read, staffIds);
}

// A bunk event that passes the choices.
struct BunkEvent {
    qint64 EventID = 0;
    Slot At;
};

// The bunks' events that pass the choices, each bunk's ordered by day of camp,
// period and event. False after a failed query (reported).
bool BunkEvents(const Choices& choices, const QList<qint64>& bunks, QHash<qint64, std::vector<BunkEvent>>& events)
{
    for (const QList<qint64>& piece : Batch::Chunks(bunks, kIdsPerStatement)) {
        QString sql = QStringLiteral(
            "SELECT btkt.BunkID, event.EventID, event.DayOfCamp, event.PeriodID FROM event INNER JOIN btkt ON "
            "event.EventID=btkt.EventID LEFT JOIN etype ON event.ETypeID=etype.ETypeID WHERE btkt.BunkID IN (");
        sql += Batch::Marks(piece.size()) + QStringLiteral(") AND event.DayOfCamp>=? AND event.DayOfCamp<=?");
        QVariantList params = Batch::IdParams(piece);
        params << Data::Id(choices.DayBegin) << Data::Id(choices.DayEnd);
        if (!choices.EveryDay) {
            sql += QStringLiteral(" AND event.Day IN (") + Batch::Marks(choices.Weekdays.size()) + QLatin1Char(')');
            params += Batch::IdParams(choices.Weekdays);
        }
        if (!choices.AllDay) {
            sql += QStringLiteral(" AND event.PeriodID IN (") + Batch::Marks(choices.PeriodIDs.size()) +
                   QLatin1Char(')');
            params += Batch::IdParams(choices.PeriodIDs);
        }
        if (choices.ETypeID != -1) {
            sql += QStringLiteral(" AND event.ETypeID=?");
            params << Data::Id(choices.ETypeID);
        }
        if (!choices.Signups) sql += QStringLiteral(" AND (etype.CamperSignup<>1 OR etype.CamperSignup IS NULL)");
        sql += QStringLiteral(" ORDER BY btkt.BunkID, event.DayOfCamp, event.PeriodID, event.EventID");
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, params)) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            events[rows.Column(0).IntegerValue()].push_back(
                {rows.Column(1).IntegerValue(), {rows.Column(2).IntegerValue(), rows.Column(3).IntegerValue()}});
    }
    return true;
}

// The days and periods between the two days of camp at which each person holds
// a staff ticket, on any event (hidden ones too). False after a failed query
// (reported).
bool BusySlots(const QList<qint64>& people, qint64 firstDay, qint64 lastDay, QSet<std::pair<qint64, Slot>>& busy)
{
    for (const QList<qint64>& piece : Batch::Chunks(people, kIdsPerStatement)) {
        QVariantList params = Batch::IdParams(piece);
        params << Data::Id(firstDay) << Data::Id(lastDay);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT DISTINCT stkt.StaffID, busy.DayOfCamp, busy.PeriodID FROM stkt "
                                            "INNER JOIN event AS busy ON stkt.EventID=busy.EventID WHERE stkt.StaffID "
                                            "IN (") +
                                 Batch::Marks(piece.size()) +
                                 QStringLiteral(") AND busy.DayOfCamp>=? AND busy.DayOfCamp<=?"),
                             params))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            busy.insert({rows.Column(0).IntegerValue(), {rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue()}});
    }
    return true;
}

// Inside a person's write transaction: locks the events (in ascending EventID
// order, as every ticket writer does) and gives the day and period at which
// each that still exists stands now. The ids go as one bound list, read first
// (STRAIGHT_JOIN) and in its order, so the events are locked one by one in
// the list's ascending order, by a statement whose text is the same for every
// person. False after a failure (reported).
bool LockEventsAtTheirTimes(QList<qint64> eventIds, QHash<qint64, Slot>& at)
{
    std::sort(eventIds.begin(), eventIds.end());
    eventIds.erase(std::unique(eventIds.begin(), eventIds.end()), eventIds.end());
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT event.EventID, event.DayOfCamp, event.PeriodID FROM ") +
                             QLatin1String(Batch::kIdArrayTable) +
                             QStringLiteral(" AS ids STRAIGHT_JOIN event ON event.EventID=ids.Id FOR UPDATE"),
                         {Batch::IdArray(eventIds)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        at.insert(rows.Column(0).IntegerValue(), {rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue()});
    return true;
}

// Then, once the events are held: locks the person's row, which the save
// holds alone (Events::HolderLock::Exclusive) since it decides on the person's
// times, and gives the days and periods between the two days of camp at which
// the person holds a staff ticket now (on any event, hidden ones too). The
// times are read by the statement that locks the person, after the lock is
// had (its subquery reads the committed rows of that moment), so a ticket
// another writer of the person committed first is seen; they come as one list
// of [day, period] pairs, read in one pass over the person's tickets. present
// tells whether the person's row is still there. False after a failure
// (reported; unreadable when the list came cut short, to be told once the
// transaction is rolled back).
bool LockPersonWithBusySlots(qint64 staffId, qint64 firstDay, qint64 lastDay, QSet<Slot>& busy, bool& present,
                             bool& unreadable)
{
    present = false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT staff.StaffID, (SELECT JSON_ARRAYAGG(JSON_ARRAY(busy.DayOfCamp, "
                                        "busy.PeriodID)) FROM stkt INNER JOIN event AS busy ON "
                                        "stkt.EventID=busy.EventID WHERE stkt.StaffID=staff.StaffID AND "
                                        "busy.DayOfCamp>=? AND busy.DayOfCamp<=?) AS Busy FROM staff WHERE "
                                        "staff.StaffID=? FOR UPDATE"),
                         {Data::Id(firstDay), Data::Id(lastDay), Data::Id(staffId)}))
        return false;
    if (rows.AfterLastRow()) return true;
    present = true;
    if (rows.Column(1).IsNull()) return true;
    QJsonParseError error;
    const QJsonDocument pairs = QJsonDocument::fromJson(rows.Column(1).StringValue().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !pairs.isArray()) {
        // Cut short by the server's bound on aggregated texts
        // (group_concat_max_len): nothing is decided on a partial list.
        unreadable = true;
        return false;
    }
    for (const QJsonValue& pair : pairs.array()) {
        const QJsonArray slot = pair.toArray();
        busy.insert({slot.at(0).toInteger(), slot.at(1).toInteger()});
    }
    return true;
}

// Writes the person's tickets on the events of the id list (Batch::IdArray),
// in its order: the statement's text is the same for every person and length
// of list, and the server reads the ids from the one bound list rather than
// from four bound values a ticket. False after a failure (reported).
bool InsertTickets(qint64 staffId, const QString& eventIds, qint64 level)
{
    return Data::SQLExecute(QStringLiteral("INSERT INTO stkt (EventID, StaffID, Level, Flagged, UpdateBy, UpdateDate, "
                                           "Seq) SELECT ids.Id, ?, ?, 0, ?, ?, 0 FROM JSON_TABLE(?, '$[*]' COLUMNS "
                                           "(Pos FOR ORDINALITY, Id BIGINT PATH '$')) AS ids ORDER BY ids.Pos"),
                            {Data::Id(staffId), Data::Id(level), Data::Id(Data::CurrentUserID), Data::SQLNow(),
                             eventIds});
}

bool Ask(qint64 eventId, qint64 staffId, const QString& reasons)
{
    const QString message = Events::EventDescription(eventId, 1, true, true) + QStringLiteral("   ") +
                            People::PersonName(staffId, false, false) + QStringLiteral(": ") + reasons;
    return MessageBox(kIconQuestion, message, QStringLiteral("Do you want to schedule anyway?"),
                      QStringLiteral("Schedule"), QString(), QStringLiteral("Skip"), 1) == 1;
}

// Tells that the run was refused by its lock; nothing was read or written.
void TellRefusal(const Data::JobLock& lock)
{
    MessageBox(kIconStop, lock.Refusal(), QString(), QString(), QString(), QString(), 1);
}

// What the run knows of a person from the person's row.
struct PersonRow {
    qint64 BunkID = 0;
    Events::StaffStay Stay;
    bool Inside = false;  // in the user's departments
};

// One person's decided tickets, in a transaction of their own so that a
// failure leaves the other people's saved. The events are locked, then the
// person's row, and the person's times read again: an event gone, or a day and
// period where the person got a ticket meanwhile, is passed over and traced;
// a person deleted meanwhile gets nothing (Gone, traced). unreadable tells that
// the person's times came cut short (nothing written; not told yet).
void SavePersonTickets(qint64 staffId, const QList<qint64>& chosen, qint64 level, PersonResult& result,
                       bool& unreadable)
{
    const auto failed = [&result] {
        result.Failed = true;
        result.Inserted = 0;
        result.SkippedMeanwhile.clear();
    };
    Data::BeforeDecidedWrite(kJob);
    Data::Transaction transaction;
    if (transaction.Failed()) return failed();
    QHash<qint64, Slot> at;  // the events still there, at their day and period now
    QSet<Slot> busy;         // where the person holds a ticket now
    bool present = false;
    if (!LockEventsAtTheirTimes(chosen, at)) return failed();
    if (!at.isEmpty()) {
        qint64 firstDay = std::numeric_limits<qint64>::max(), lastDay = std::numeric_limits<qint64>::min();
        for (const Slot& slot : std::as_const(at)) {
            firstDay = std::min(firstDay, slot.first);
            lastDay = std::max(lastDay, slot.first);
        }
        if (!LockPersonWithBusySlots(staffId, firstDay, lastDay, busy, present, unreadable)) return failed();
    }
    if (!at.isEmpty() && !present) {
        result.Gone = true;
        result.SkippedMeanwhile = chosen;
        Debug::Print(kJob + QStringLiteral(": skipped, the person was deleted meanwhile: StaffID ") +
                     QString::number(staffId));
        transaction.NothingToDo();
        return;
    }
    QList<qint64> written;
    for (const qint64 eventId : chosen) {
        const auto slot = at.constFind(eventId);
        if (slot != at.constEnd() && !busy.contains(*slot)) {
            written << eventId;
            continue;
        }
        result.SkippedMeanwhile << eventId;
        Debug::Print(kJob + QStringLiteral(": skipped, the person was scheduled there meanwhile or the event is "
                                           "gone: StaffID ") +
                     QString::number(staffId) + QStringLiteral(", EventID ") + QString::number(eventId));
    }
    if (written.isEmpty()) {
        transaction.NothingToDo();
        return;
    }
    // The events' cached quality is cleared and the tickets written, each
    // from the one bound list; open windows hear of the tickets once the
    // transaction commits.
    const QString writtenIds = Batch::IdArray(written);
    if (!Data::SQLExecute(QStringLiteral("DELETE evq FROM ") + QLatin1String(Batch::kIdArrayTable) +
                              QStringLiteral(" AS ids STRAIGHT_JOIN evq ON evq.EventID=ids.Id"),
                          {writtenIds}) ||
        !InsertTickets(staffId, writtenIds, level))
        return failed();
    Data::RecordsChanged(ItemType::Event, written, ItemType::Stkt);
    if (!transaction.Commit()) return failed();
    result.Inserted = written.size();
}

// SavePersonTickets, with the failure to read the person's times told once its
// transaction has been rolled back.
void WritePersonTickets(qint64 staffId, const QList<qint64>& chosen, qint64 level, PersonResult& result)
{
    bool unreadable = false;
    SavePersonTickets(staffId, chosen, level, result, unreadable);
    if (unreadable)
        MessageBox(kIconStop, QStringLiteral("Database error: the times of StaffID %1 came cut short.").arg(staffId),
                   QStringLiteral("Nothing was scheduled for the person."), QString(), QString(), QString(), 1);
}

// The people's rows: their bunks, stays and departments. False after a failed
// query (reported).
bool PersonRows(const QList<qint64>& ids, QHash<qint64, PersonRow>& rows)
{
    BeforeRead(Read::People, ids);
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT StaffID, BunkID, StaffType, StartDate, EndDate, Dept1ID, Dept2ID, Dept3ID FROM "
                       "staff WHERE StaffID IN (%IN%)"),
        ids, [&rows](Data::RowSet& row) {
            rows.insert(row.Column(QStringLiteral("StaffID")).IntegerValue(),
                        {row.Column(QStringLiteral("BunkID")).IntegerValue(),
                         {row.Column(QStringLiteral("StaffType")).IntegerValue(),
                          row.Column(QStringLiteral("StartDate")).DateTimeValue().date(),
                          row.Column(QStringLiteral("EndDate")).DateTimeValue().date()},
                         Departments::PersonRowInUserDept(row)});
        });
}

// Schedules people none of whom comes twice (the rights and choices checked)
// under the run's job lock. Each read is made for all of them at once; once
// one fails (told), that read and the reads after it are made for each person
// alone at the person's turn: a person whose own read fails (told) gets nothing
// (Failed) and the run goes on with the next. A run that lost its lock (to
// another workstation's run while a message waited, or with the connection)
// stops there: the people from there on are Refused or Failed.
std::vector<PersonResult> ScheduleDistinct(const std::vector<PersonRequest>& people, const Choices& choices,
                                           const EventStatus& status, const PersonStatus& personStatus,
                                           const Data::JobLock& lock)
{
    std::vector<PersonResult> results(people.size());
    // Nobody from the person at i on gets anything once the lock is lost.
    const auto stopFrom = [&](size_t i) {
        const bool refused = !lock.Refusal().isEmpty();  // else the connection was lost (told)
        for (size_t j = i; j < people.size(); ++j) (refused ? results[j].Refused : results[j].Failed) = true;
        return results;
    };

    // The people, once: their bunks, stays and departments.
    QList<qint64> ids;
    for (const PersonRequest& person : people) ids << person.StaffID;
    QHash<qint64, PersonRow> rows;
    const bool peopleRead = PersonRows(ids, rows);
    if (!peopleRead) rows.clear();
    // The bunk the person follows (noted in the result); 0 without one or
    // without the person's row. Outside the user's departments nobody is
    // scheduled, and nothing is said.
    const auto bunkOf = [&](size_t i) -> qint64 {
        const auto row = rows.constFind(people[i].StaffID);
        if (row == rows.constEnd()) return 0;
        const qint64 bunk = people[i].BunkID == -1 ? row->BunkID : people[i].BunkID;
        results[i].BunkID = bunk < 1 ? 0 : bunk;
        return row->Inside ? results[i].BunkID : 0;
    };

    // The bunks' events, and the days and periods where each person holds a
    // staff ticket already (on any event, hidden ones too).
    bool eventsRead = peopleRead, busyRead = peopleRead;
    QHash<qint64, std::vector<BunkEvent>> bunkEvents;
    QSet<std::pair<qint64, Slot>> busy;
    if (peopleRead) {
        QList<qint64> bunks, scheduled;
        for (size_t i = 0; i < people.size(); ++i)
            if (const qint64 bunk = bunkOf(i)) {
                bunks << bunk;
                scheduled << people[i].StaffID;
            }
        bunks = Batch::Distinct(bunks);
        scheduled = Batch::Distinct(scheduled);
        if (!bunks.isEmpty()) {
            BeforeRead(Read::Events, scheduled);
            eventsRead = BunkEvents(choices, bunks, bunkEvents);
            if (eventsRead) {
                BeforeRead(Read::Busy, scheduled);
                busyRead = BusySlots(scheduled, choices.DayBegin, choices.DayEnd, busy);
            } else {
                bunkEvents.clear();
                busyRead = false;
            }
            if (!busyRead) busy.clear();
        }
    }
    const bool allRead = peopleRead && eventsRead && busyRead;
    if (!allRead && !lock.StillHeld()) return stopFrom(0);

    // A person's bunk events, less those at a day and period where the person
    // is busy.
    std::vector<std::vector<BunkEvent>> found(people.size());
    const auto findEvents = [&](size_t i, qint64 bunk) {
        const auto events = bunkEvents.constFind(bunk);
        if (events == bunkEvents.constEnd()) return;
        for (const BunkEvent& event : *events)
            if (!busy.contains({people[i].StaffID, event.At})) found[i].push_back(event);
    };
    QHash<qint64, QString> descriptions;
    if (allRead) {
        QList<qint64> foundIds;
        for (size_t i = 0; i < people.size(); ++i) {
            if (const qint64 bunk = bunkOf(i)) findEvents(i, bunk);
            for (const BunkEvent& event : found[i]) foundIds << event.EventID;
        }
        if (status && !foundIds.isEmpty()) descriptions = Events::LevelTwoDescriptions(Batch::Distinct(foundIds), true);
    }
    // The reads that failed for everybody, made for the one person at the
    // person's turn, and the person's events from them. False after a failed
    // read (reported).
    const auto readAlone = [&](size_t i) {
        const qint64 staffId = people[i].StaffID;
        if (!peopleRead && !PersonRows({staffId}, rows)) return false;
        const qint64 bunk = bunkOf(i);
        if (!bunk) return true;
        if (!eventsRead) {
            bunkEvents.remove(bunk);  // read afresh for each person
            BeforeRead(Read::Events, {staffId});
            if (!BunkEvents(choices, {bunk}, bunkEvents)) return false;
        }
        if (!busyRead) {
            BeforeRead(Read::Busy, {staffId});
            if (!BusySlots({staffId}, choices.DayBegin, choices.DayEnd, busy)) return false;
        }
        findEvents(i, bunk);
        QList<qint64> untold;
        for (const BunkEvent& event : found[i])
            if (!descriptions.contains(event.EventID)) untold << event.EventID;
        if (status && !untold.isEmpty())
            descriptions.insert(Events::LevelTwoDescriptions(Batch::Distinct(untold), true));
        return true;
    };
    QHash<qint64, QString> names;
    if (personStatus) names = People::PersonNames(ids);

    // Person by person in the order of their events: the person's questions,
    // then the person's tickets saved before the next person comes. An event
    // whose day and period already went to the person in this run is passed
    // over, so a second bunk event in one slot is requested only when the
    // first got no ticket.
    for (size_t i = 0; i < people.size(); ++i) {
        const qint64 staffId = people[i].StaffID;
        if (personStatus) personStatus(names.value(staffId));
        if (!allRead && !readAlone(i)) {
            results[i].Failed = true;
            if (!lock.StillHeld()) return stopFrom(i);
            continue;
        }
        if (found[i].empty()) continue;
        const Events::StaffStay& stay = rows.value(staffId).Stay;
        QList<qint64> chosen;
        QSet<Slot> taken;
        for (const BunkEvent& event : found[i]) {
            if (taken.contains(event.At)) continue;
            if (status) status(descriptions.value(event.EventID));
            const QString reasons = Events::StaffStayReasons(stay, Data::DateOfDayOfCamp(0, event.At.first).date());
            if (!reasons.isEmpty()) {
                // The job's lock is given up while the user is asked; once
                // another run has it, nothing more is asked.
                const bool anyway = Ask(event.EventID, staffId, reasons);
                if (!lock.Held()) break;
                if (!anyway) continue;
            }
            chosen << event.EventID;
            taken.insert(event.At);
        }
        if (chosen.isEmpty() && lock.Held()) continue;
        // Taken again after the questions: another workstation's run that has
        // it now ends this one here (told); what was saved stays saved.
        if (!lock.StillHeld()) return stopFrom(i);
        WritePersonTickets(staffId, chosen, choices.Level, results[i]);
        // A lost connection stops the run (told): nothing more can be saved.
        if (!lock.Held()) {
            for (size_t j = i + 1; j < people.size(); ++j) results[j].Failed = true;
            return results;
        }
    }
    return results;
}

}  // namespace

void SetBeforeReadHook(ReadHook hook) { BeforeReadHook() = std::move(hook); }

bool HasSomethingToSchedule(const Choices& choices)
{
    return (choices.EveryDay || !choices.Weekdays.isEmpty()) && (choices.AllDay || !choices.PeriodIDs.isEmpty());
}

std::vector<PersonResult> ScheduleCounselors(const std::vector<PersonRequest>& people, const Choices& choices,
                                             const EventStatus& status, const PersonStatus& personStatus)
{
    if (!Data::UpdatePriv) {
        MessageBox(kIconStop, QStringLiteral("You are not allowed to change this record."), QString(), QString(),
                   QString(), QString(), 1);
        PersonResult failed;
        failed.Failed = true;
        return std::vector<PersonResult>(people.size(), failed);
    }
    if (!HasSomethingToSchedule(choices)) return std::vector<PersonResult>(people.size());
    // One run at a time, here and on every workstation; the lock is given up
    // while a question waits and taken again after it.
    const Data::JobLock lock(kJob);
    if (!lock.Held()) {
        TellRefusal(lock);
        PersonResult refused;
        refused.Refused = true;
        return {refused};  // the run ends at its first person
    }
    // A person who comes again is scheduled after the earlier turn has been
    // written, as one run after another: the list is cut before each repeat.
    std::vector<PersonResult> results;
    for (size_t from = 0; from < people.size() && lock.Held();) {
        QSet<qint64> seen;
        size_t to = from;
        while (to < people.size() && !seen.contains(people[to].StaffID)) seen.insert(people[to++].StaffID);
        const std::vector<PersonResult> part = ScheduleDistinct(
            std::vector<PersonRequest>(people.begin() + qsizetype(from), people.begin() + qsizetype(to)), choices,
            status, personStatus, lock);
        results.insert(results.end(), part.begin(), part.end());
        from = to;
    }
    // The people a run stopped before (the lock taken elsewhere, the
    // connection lost) get nothing, as the last one it came to.
    if (!results.empty())
        while (results.size() < people.size()) {
            PersonResult rest;
            rest.Refused = results.back().Refused;
            rest.Failed = !rest.Refused;
            results.push_back(rest);
        }
    return results;
}

PersonResult ScheduleCounselor(qint64 staffId, qint64 bunkId, const Choices& choices, const EventStatus& status)
{
    const std::vector<PersonResult> results = ScheduleCounselors({{staffId, bunkId}}, choices, status);
    return results.empty() ? PersonResult{} : results.front();
}

QString Summary(qint64 people, qint64 events)
{
    QString text;
    if (people > 0)
        text = QString::number(people) + Plural(QStringLiteral(" Counselor"), people) + QStringLiteral(", ");
    return text + QString::number(events) + Plural(QStringLiteral(" Event"), events) + QStringLiteral(" scheduled");
}

std::optional<QList<PeriodRow>> Periods()
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `PeriodID`,`Name` FROM period ORDER BY `DisplayOrder`")))
        return std::nullopt;
    QList<PeriodRow> periods;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        periods.append({rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                        rows.Column(QStringLiteral("Name")).StringValue()});
    return periods;
}

std::optional<PersonBunk> BunkOfPerson(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT staff.BunkID, bunk.`Name` AS BunkName FROM staff LEFT JOIN bunk ON "
                                        "staff.BunkID=bunk.BunkID WHERE StaffID=?"),
                         {Data::Id(staffId)}))
        return std::nullopt;
    PersonBunk bunk;
    if (!rows.AfterLastRow()) {
        bunk.BunkID = rows.Column(QStringLiteral("BunkID")).IntegerValue();
        bunk.BunkName = rows.Column(QStringLiteral("BunkName")).StringValue();
    }
    return bunk;
}

std::optional<bool> IsSignupType(qint64 etypeId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT CamperSignup FROM etype WHERE ETypeID=?"), {Data::Id(etypeId)}) ||
        rows.AfterLastRow())
        return std::nullopt;
    return rows.Column(QStringLiteral("CamperSignup")).IntegerValue() == 1;
}

}  // namespace CounselorFollow
