#include "supportdata/CounselorFollow.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Departments.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "model/Quality.h"

#include <QSet>

#include <utility>

namespace CounselorFollow {

namespace {

// The bunk's events that pass the choices and fall where the person is free.
QString EventQuery(const Choices& choices, QVariantList& params, qint64 bunkId, qint64 staffId)
{
    QString sql = QStringLiteral(
        "SELECT event.EventID, event.DayOfCamp, event.PeriodID FROM event INNER JOIN btkt ON "
        "event.EventID=btkt.EventID LEFT JOIN etype ON event.ETypeID=etype.ETypeID WHERE btkt.BunkID=? AND "
        "event.DayOfCamp>=? AND event.DayOfCamp<=?");
    params = {Data::Id(bunkId), Data::Id(choices.DayBegin), Data::Id(choices.DayEnd)};
    if (!choices.EveryDay) {
        sql += QStringLiteral(" AND event.Day IN (") + Batch::Marks(choices.Weekdays.size()) + QLatin1Char(')');
        params += Batch::IdParams(choices.Weekdays);
    }
    if (!choices.AllDay) {
        sql += QStringLiteral(" AND event.PeriodID IN (") + Batch::Marks(choices.PeriodIDs.size()) + QLatin1Char(')');
        params += Batch::IdParams(choices.PeriodIDs);
    }
    if (choices.ETypeID != -1) {
        sql += QStringLiteral(" AND event.ETypeID=?");
        params << Data::Id(choices.ETypeID);
    }
    if (!choices.Signups) sql += QStringLiteral(" AND (etype.CamperSignup<>1 OR etype.CamperSignup IS NULL)");
    // A staff ticket in that day and period, on any event (hidden ones too),
    // keeps the person off; so does one on the event itself.
    sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM stkt INNER JOIN event AS busy ON stkt.EventID=busy.EventID "
                          "WHERE stkt.StaffID=? AND busy.DayOfCamp=event.DayOfCamp AND busy.PeriodID=event.PeriodID)"
                          " ORDER BY event.DayOfCamp, event.PeriodID, event.EventID");
    params << Data::Id(staffId);
    return sql;
}

bool Ask(qint64 eventId, qint64 staffId, const QString& reasons)
{
    const QString message = Events::EventDescription(eventId, 1, true, true) + QStringLiteral("   ") +
                            People::PersonName(staffId, false, false) + QStringLiteral(": ") + reasons;
    return MessageBox(kIconQuestion, message, QStringLiteral("Do you want to schedule anyway?"),
                      QStringLiteral("Schedule"), QString(), QStringLiteral("Skip"), 1) == 1;
}

// Inside the write's transaction, with the events locked: the chosen events
// at whose day and period the person holds a staff ticket now (on any event,
// hidden ones too). Nothing when the query failed (reported).
std::optional<QSet<qint64>> BusyNow(const QList<qint64>& chosen, qint64 staffId)
{
    QSet<qint64> busy;
    for (const QList<qint64>& piece : Batch::Chunks(chosen)) {
        QVariantList params = Batch::IdParams(piece);
        params << Data::Id(staffId);
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT DISTINCT event.EventID FROM event INNER JOIN event AS busy ON "
                                            "busy.DayOfCamp=event.DayOfCamp AND busy.PeriodID=event.PeriodID INNER "
                                            "JOIN stkt ON stkt.EventID=busy.EventID WHERE event.EventID IN (") +
                                 Batch::Marks(piece.size()) + QStringLiteral(") AND stkt.StaffID=?"),
                             params))
            return std::nullopt;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            busy.insert(rows.Column(QStringLiteral("EventID")).IntegerValue());
    }
    return busy;
}

// Tells that the run was refused by its lock; nothing was read or written.
void TellRefusal(const Data::JobLock& lock)
{
    MessageBox(kIconStop, lock.Refusal(), QString(), QString(), QString(), QString(), 1);
}

}  // namespace

bool HasSomethingToSchedule(const Choices& choices)
{
    return (choices.EveryDay || !choices.Weekdays.isEmpty()) && (choices.AllDay || !choices.PeriodIDs.isEmpty());
}

PersonResult ScheduleCounselor(qint64 staffId, qint64 bunkId, const Choices& choices, const EventStatus& status)
{
    PersonResult result;
    if (!Data::UpdatePriv) {
        MessageBox(kIconStop, QStringLiteral("You are not allowed to change this record."), QString(), QString(),
                   QString(), QString(), 1);
        result.Failed = true;
        return result;
    }
    if (!HasSomethingToSchedule(choices)) return result;
    // One run at a time, here and on every workstation; the lock is let go
    // while a question waits and taken again for the write.
    std::optional<Data::JobLock> lock(std::in_place, kJob);
    if (!lock->Held()) {
        TellRefusal(*lock);
        result.Refused = true;
        return result;
    }

    // The person, once: the bunk, the stay and the departments.
    Data::RowSet person;
    if (!Data::SQLSelect(person,
                         QStringLiteral("SELECT BunkID, StaffType, StartDate, EndDate, Dept1ID, Dept2ID, Dept3ID FROM "
                                        "staff WHERE StaffID=?"),
                         {Data::Id(staffId)})) {
        result.Failed = true;
        return result;
    }
    if (person.AfterLastRow()) return result;
    result.BunkID = bunkId == -1 ? person.Column(QStringLiteral("BunkID")).IntegerValue() : bunkId;
    const Events::StaffStay stay{person.Column(QStringLiteral("StaffType")).IntegerValue(),
                                 person.Column(QStringLiteral("StartDate")).DateTimeValue().date(),
                                 person.Column(QStringLiteral("EndDate")).DateTimeValue().date()};
    const bool inside = Departments::PersonRowInUserDept(person);
    person.Close();
    if (result.BunkID < 1) {
        result.BunkID = 0;
        return result;
    }

    QVariantList params;
    const QString sql = EventQuery(choices, params, result.BunkID, staffId);
    Data::RowSet events;
    if (!Data::SQLSelect(events, sql, params)) {
        result.Failed = true;
        return result;
    }
    // Outside the user's departments nobody is scheduled, and nothing is said.
    if (!inside || events.AfterLastRow()) return result;

    std::vector<std::pair<qint64, std::pair<qint64, qint64>>> found;  // event, (day, period)
    for (; !events.AfterLastRow(); events.MoveNext())
        found.push_back({events.Column(QStringLiteral("EventID")).IntegerValue(),
                         {events.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                          events.Column(QStringLiteral("PeriodID")).IntegerValue()}});
    events.Close();
    QHash<qint64, QString> descriptions;
    if (status) {
        QList<qint64> ids;
        for (const auto& event : found) ids << event.first;
        descriptions = Events::LevelTwoDescriptions(ids, true);
    }

    // Every question first, in the order of the events.
    QSet<std::pair<qint64, qint64>> taken;
    QList<qint64> chosen;
    for (const auto& [eventId, slot] : found) {
        if (taken.contains(slot)) continue;
        if (status) status(descriptions.value(eventId));
        const QString reasons = Events::StaffStayReasons(stay, Data::DateOfDayOfCamp(0, slot.first).date());
        if (!reasons.isEmpty()) {
            lock.reset();  // no lock is held while the user is asked
            if (!Ask(eventId, staffId, reasons)) continue;
        }
        chosen << eventId;
        taken.insert(slot);
    }
    if (chosen.isEmpty()) return result;
    if (!lock) {
        lock.emplace(kJob);
        if (!lock->Held()) {
            TellRefusal(*lock);
            result.Refused = true;
            return result;
        }
    }

    QList<qint64> written;
    Data::BeforeDecidedWrite(kJob);
    {
        Data::Transaction transaction;
        if (transaction.Failed()) {
            result.Failed = true;
            return result;
        }
        // The decisions are checked again on the locked events: an event gone,
        // or a day and period where the person got a ticket meanwhile, is
        // passed over and traced.
        QSet<qint64> existing;
        if (!Events::LockEvents(chosen, &existing)) {
            result.Failed = true;
            return result;
        }
        const std::optional<QSet<qint64>> busy = BusyNow(chosen, staffId);
        if (!busy) {
            result.Failed = true;
            return result;
        }
        for (qint64 eventId : chosen) {
            if (existing.contains(eventId) && !busy->contains(eventId)) {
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
            return result;
        }
        std::vector<QVariantList> rows;
        rows.reserve(size_t(written.size()));
        for (qint64 eventId : written)
            rows.push_back({Data::Id(eventId), Data::Id(staffId), Data::Id(choices.Level), 0});
        for (const QList<qint64>& piece : Batch::Chunks(written)) {
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (") + Batch::Marks(piece.size()) +
                                      QLatin1Char(')'),
                                  Batch::IdParams(piece))) {
                result.Failed = true;
                return result;
            }
        }
        if (!Batch::InsertRows(ItemType::Stkt,
                               {QStringLiteral("EventID"), QStringLiteral("StaffID"), QStringLiteral("Level"),
                                QStringLiteral("Flagged")},
                               rows) ||
            !transaction.Commit()) {
            result.Failed = true;
            return result;
        }
    }
    result.Inserted = written.size();
    return result;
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
