/*
 * Fills the gaps in an event type's schedule: it works out which members lack an event where the
 * type already has one, and creates those events with their journal entries. ScheduleSet reads the
 * set and the events, lets Plan compute the gaps, then repeats both inside a transaction and keeps
 * only what both plans contain. The events are inserted bare, then completed by MakePiece in two
 * updates. Plan, keys and journal are parallel lists, so index i must mean the same event in each
 * of them.
 */
#include "supportdata/SetScheduling.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/EventLocks.h"
#include "model/EventTexts.h"
#include "session/Globals.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_set>

namespace SetScheduling {

namespace {

using Data::Id;

struct Member {
    qint64 ActID = 0;
    QString ActName;
    QString LocName;   // the activity-location's own name
    qint64 MinCampers = 0;
    qint64 MaxCampers = 0;
    qint64 TargetCampers = 0;
};

// Uses the same three fields as Slot's equality, as a hash set requires. The multipliers keep
// equal numbers from cancelling out: without them a slot with day 3 and period 3 would lose both
// in the XOR, as would 4 and 4.
struct SlotHash {
    size_t operator()(const Slot& s) const noexcept
    {
        return qHash(s.DayOfCamp) ^ (qHash(s.PeriodID) * 31) ^ (qHash(s.ActLocID) * 131);
    }
};

QString PeriodNameOrEmpty(qint64 periodId)
{
    if (periodId <= 0) return QString();
    const QString name = Events::GetPeriodName(periodId);
    // A name of "?" is turned into an empty text, so the description carries no question mark for
    // a period without a name.
    return name == QStringLiteral("?") ? QString() : name;
}

// "Updated Event " and the event's level-1 description with its day and period, as the row stands.
QString UpdatedEventText(const Data::RowSet& row, const QHash<qint64, QString>& actNames,
                         const QHash<qint64, QString>& locNames, const QString& eTypeName, qint64 eTypeId)
{
    // The name of the type being scheduled is passed in, which saves a lookup for each event; type
    // 0 gets no name. An activity or location absent from the maps yields an empty text, as
    // QHash::value does for an unknown key.
    const qint64 type = row.Column(QStringLiteral("ETypeID")).IntegerValue();
    const QString description = Events::LevelOneDescription(
        row.Column(QStringLiteral("Custom")).StringValue(), actNames.value(row.Column(QStringLiteral("ActID")).IntegerValue()),
        type == eTypeId ? eTypeName : (type == 0 ? QString() : Events::GetETypeName(type)),
        locNames.value(row.Column(QStringLiteral("ActLocID")).IntegerValue()));
    return QStringLiteral("Updated Event ") +
           Events::WithDayAndPeriod(description, row.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                                    PeriodNameOrEmpty(row.Column(QStringLiteral("PeriodID")).IntegerValue())) +
           QStringLiteral("; ");
}

// Reads the new events in key order; false after a failure.
bool ReadEvents(const QList<qint64>& ids, Data::RowSet& rows)
{
    // The callers step through the rows and the list of keys side by side, so the keys must be in
    // ascending order to match ORDER BY EventID.
    QVariantList params = Batch::IdParams(ids);
    return Data::SQLSelect(rows,
                           QStringLiteral("SELECT * FROM event WHERE EventID IN (") + Batch::Marks(ids.size()) +
                               QStringLiteral(") ORDER BY EventID"),
                           params);
}

// One UPDATE for all the new events: each gets its own values of the columns.
bool UpdateEach(const QList<qint64>& ids, const QStringList& columns, const std::vector<QVariantList>& values,
                const QString& now)
{
    // Builds a derived table with one SELECT for each event and joins it to event by key. Two
    // events and two columns give two SELECTs of EventID, V0 and V1, and the update then sets the
    // first column from V0 and the second from V1. There must be one row of values for each key
    // and one value for each column; neither is checked here.
    QStringList selects;
    QVariantList params;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        QStringList fields{QStringLiteral("? AS EventID")};
        params << Id(ids[i]);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            fields << QStringLiteral("? AS V%1").arg(c);
            params << values[size_t(i)][c];
        }
        selects << QStringLiteral("SELECT ") + fields.join(QLatin1Char(','));
    }
    QStringList sets;
    for (qsizetype c = 0; c < columns.size(); ++c)
        sets << QStringLiteral("e.") + Data::BackQuoted(columns[c]) + QStringLiteral("=v.V%1").arg(c);
    sets << QStringLiteral("e.UpdateBy=?") << QStringLiteral("e.UpdateDate=?") << QStringLiteral("e.Seq=e.Seq+1");
    // The markers are bound by position, so the user and the time come after the values of all
    // rows, just as SET follows the joined table in the statement.
    params << Id(Data::CurrentUserID) << now;
    return Data::SQLExecute(QStringLiteral("UPDATE event e INNER JOIN (") + selects.join(QStringLiteral(" UNION ALL ")) +
                                QStringLiteral(") v ON e.EventID=v.EventID SET ") + sets.join(QLatin1Char(',')),
                            params);
}

// The two steps of the events of one piece of the plan, with their journal
// entries: the first values (the place, then the activity-location, as
// Events::NewEventAt gives them in one entry), then the type.
bool MakePiece(const std::vector<Slot>& plan, const QList<qint64>& ids, const QHash<qint64, Member>& members,
               const QHash<qint64, QString>& actNames, const QHash<qint64, QString>& locNames, qint64 eTypeId,
               const QString& eTypeName, const QString& now, std::array<Batch::LogEntry, 2>* journal)
{
    // No cached quality may outlive a key reused for a new event.
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (") + Batch::Marks(ids.size()) +
                              QLatin1Char(')'),
                          Batch::IdParams(ids)))
        return false;

    // The first values: day of camp, week, weekday and period, then the
    // activity-location with its activity's camper limits.
    Data::RowSet rows;
    // The rows are read before the update because the journal entry holds the record as it stood
    // before this step, next to a text naming the new values.
    if (!ReadEvents(ids, rows)) return false;
    std::vector<QVariantList> firstValues;
    // Plan entry, key and row advance together; the row at position i belongs to ids[i].
    for (size_t i = 0; i < plan.size(); ++i, rows.MoveNext()) {
        const Slot& slot = plan[i];
        // An activity-location missing from members would give a blank Member with zero limits, so
        // the caller has to pass the members from which this plan was kept.
        const Member m = members.value(slot.ActLocID);
        // Week and weekday are derived from the day of camp, so the three stored columns agree
        // with each other.
        const qint64 week = Data::WeekOfDay(slot.DayOfCamp);
        const qint64 weekday = Data::WeekdayOf(Data::DateOfDayOfCamp(0, slot.DayOfCamp).date());
        const QString text = UpdatedEventText(rows, actNames, locNames, eTypeName, eTypeId) + QStringLiteral("Week: ") +
                             QString::number(week) + QStringLiteral("; Day: ") + WeekdayName(weekday, 1) +
                             QStringLiteral("; Day of Camp: ") + QString::number(slot.DayOfCamp) +
                             QStringLiteral("; Period: ") + Events::GetPeriodName(slot.PeriodID) +
                             QStringLiteral("; Activity/Location: ") + m.ActName + QLatin1Char(' ') + m.LocName +
                             QStringLiteral("; Min Campers: ") + QString::number(m.MinCampers) +
                             QStringLiteral("; Max Campers: ") + QString::number(m.MaxCampers) +
                             QStringLiteral("; Target Campers: ") + QString::number(m.TargetCampers);
        journal[i][0] = {kLogUpdate, ItemType::Event, ids[qsizetype(i)], text, JournalRecord(rows)};
        // These nine values must stay in the order of the column names given to UpdateEach below,
        // which pairs the two lists by position alone.
        firstValues.push_back({Id(week), Id(weekday), Id(slot.DayOfCamp), Id(slot.PeriodID), Id(m.ActID),
                               Id(slot.ActLocID), Id(m.MinCampers), Id(m.MaxCampers), Id(m.TargetCampers)});
    }
    rows.Close();
    if (!UpdateEach(ids,
                    {QStringLiteral("Week"), QStringLiteral("Day"), QStringLiteral("DayOfCamp"), QStringLiteral("PeriodID"),
                     QStringLiteral("ActID"), QStringLiteral("ActLocID"), QStringLiteral("MinCampers"),
                     QStringLiteral("MaxCampers"), QStringLiteral("TargetCampers")},
                    firstValues, now))
        return false;

    // The event type.
    if (!ReadEvents(ids, rows)) return false;
    // The second reading finds the place and activity-location written just above, so this entry's
    // description and record show the event between its two steps, still without the new type.
    for (size_t i = 0; i < plan.size(); ++i, rows.MoveNext())
        journal[i][1] = {kLogUpdate, ItemType::Event, ids[qsizetype(i)],
                         UpdatedEventText(rows, actNames, locNames, eTypeName, eTypeId) + QStringLiteral("Event Type: ") +
                             eTypeName + QStringLiteral("; "),
                         JournalRecord(rows)};
    rows.Close();
    // The order follows the markers in the statement: type, user and time for SET, then the keys
    // for IN.
    QVariantList params{Id(eTypeId), Id(Data::CurrentUserID), now};
    params << Batch::IdParams(ids);
    if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ETypeID=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE "
                                         "EventID IN (") +
                              Batch::Marks(ids.size()) + QLatin1Char(')'),
                          params))
        return false;

    return true;
}

// The members of the type's set whose activity-location and activity exist.
struct Members {
    QList<qint64> Ids;   // in ActLocID order, each once
    QHash<qint64, Member> ByActLoc;
    QHash<qint64, QString> ActNames;
    QHash<qint64, QString> LocNames;
};

bool ReadMembers(qint64 eTypeId, Members& members)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT DISTINCT etypeset.ActLocID, actloc.ActID, actloc.`Name` AS LocName, "
                                        "act.`Name` AS ActName, act.MinCampers, act.MaxCampers, act.TargetCampers "
                                        "FROM etypeset INNER JOIN actloc ON etypeset.ActLocID=actloc.ActLocID "
                                        "INNER JOIN act ON actloc.ActID=act.ActID WHERE etypeset.ETypeID=? "
                                        "ORDER BY etypeset.ActLocID"),
                         {Id(eTypeId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 id = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
        // The values are listed in the order in which Member declares its fields, so a change
        // there has to be repeated here.
        Member m{rows.Column(QStringLiteral("ActID")).IntegerValue(),
                 rows.Column(QStringLiteral("ActName")).StringValue(),
                 rows.Column(QStringLiteral("LocName")).StringValue(),
                 rows.Column(QStringLiteral("MinCampers")).IntegerValue(),
                 rows.Column(QStringLiteral("MaxCampers")).IntegerValue(),
                 rows.Column(QStringLiteral("TargetCampers")).IntegerValue()};
        // The ascending order of the query passes through Ids into the plan, and with it into the
        // order in which a place's new events are made.
        members.Ids << id;
        members.ActNames.insert(m.ActID, m.ActName);
        members.LocNames.insert(id, m.LocName);
        members.ByActLoc.insert(id, m);
    }
    rows.Close();
    return true;
}

// The type's events in the days: their places and keys.
struct Existing {
    // Slots and EventIds are filled row by row in step. Both keep events whose period Plan will
    // pass over, so those events are locked as well.
    std::vector<Slot> Slots;
    QList<qint64> EventIds;
    qint64 MaxPeriodID = 0;   // the largest PeriodID of table period; 0 without periods
};

// A message shown with the normal pointer, whatever the caller shows around the run.
void Tell(int icon, const QString& message, const QString& explanation = QString())
{
    // The normal pointer is set before the box opens, as the user has to answer it while the
    // caller may still be showing the wait cursor.
    Globals::SetPointerCursor();
    MessageBox(icon, message, explanation, QString(), QString(), QString(), 1);
}

bool ReadExisting(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd, Existing& existing)
{
    Data::RowSet largest;
    if (!Data::SQLSelect(largest, QStringLiteral("SELECT MAX(PeriodID) AS MaxPeriodID FROM period"))) return false;
    // MAX over an empty table still returns one row, holding NULL; the test covers a result
    // without any row. With 0 as the largest period Plan finds no place to fill.
    existing.MaxPeriodID = largest.AfterLastRow() ? 0 : largest.Column(0).IntegerValue();
    largest.Close();

    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT DayOfCamp, PeriodID, ActLocID, EventID FROM event WHERE ETypeID=? AND "
                                        "DayOfCamp>=? AND DayOfCamp<=?"),
                         {Id(eTypeId), Id(dayBegin), Id(dayEnd)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        // The columns are read by number in the order of the SELECT. Rows are appended, so the
        // caller must hand in an empty Existing.
        existing.Slots.push_back(
            {rows.Column(0).IntegerValue(), rows.Column(1).IntegerValue(), rows.Column(2).IntegerValue()});
        existing.EventIds << rows.Column(3).IntegerValue();
    }
    rows.Close();
    return true;
}

}  // namespace

std::vector<Slot> Plan(const QList<qint64>& members, const std::vector<Slot>& existing, qint64 dayBegin, qint64 dayEnd,
                       qint64 maxPeriodId)
{
    // With members 7 and 9 and one event at day 3, period 2, member 7, taken holds that slot and
    // used holds (3, 2). Member 7 is then found in taken, and the plan is the single slot (3, 2,
    // 9).
    std::unordered_set<Slot, SlotHash> taken;
    std::map<std::pair<qint64, qint64>, bool> used;   // (day, period) with an event of the type, in order
    for (const Slot& slot : existing) {
        if (slot.DayOfCamp < dayBegin || slot.DayOfCamp > dayEnd) continue;
        if (slot.PeriodID < 1 || slot.PeriodID > maxPeriodId) continue;
        taken.insert(slot);
        // An event marks its place as used even when its activity-location is not in the set. The
        // map serves as an ordered set, so its value is not looked at.
        used[{slot.DayOfCamp, slot.PeriodID}] = true;
    }
    QList<qint64> distinct;
    // Keeps the first occurrence of each member and the given order, since a repeated member would
    // otherwise put the same slot into the plan twice.
    for (const qint64 member : members)
        if (!distinct.contains(member)) distinct << member;
    std::vector<Slot> plan;
    for (const auto& [place, unused] : used) {
        for (const qint64 member : distinct) {
            const Slot slot{place.first, place.second, member};
            if (!taken.count(slot)) plan.push_back(slot);
        }
    }
    return plan;
}

Result ScheduleSet(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    // The result starts out as Failed, so each early return that sets no outcome reports a
    // failure.
    Result result;
    if (!Data::UpdatePriv) {
        Tell(kIconStop, QStringLiteral("You are not allowed to change events."));
        result.Outcome = Outcome::Refused;
        return result;
    }
    // One run at a time, here and on every workstation.
    std::optional<Data::JobLock> lock(std::in_place, kJob);
    if (!lock->Held()) {
        Tell(kIconStop, lock->Refusal());
        result.Outcome = Outcome::Refused;
        return result;
    }
    Members members;
    Existing existing;
    if (!ReadMembers(eTypeId, members) || !ReadExisting(eTypeId, dayBegin, dayEnd, existing)) return result;
    // This first plan is made without locks and decides whether a transaction is needed at all. If
    // there is nothing to add, the run ends as Done with no events made.
    std::vector<Slot> plan = Plan(members.Ids, existing.Slots, dayBegin, dayEnd, existing.MaxPeriodID);
    if (plan.empty()) {
        result.Outcome = Outcome::Done;
        return result;
    }
    const QString eTypeName = Events::GetETypeName(eTypeId);

    // Written in one transaction; a failure is told after it has rolled back.
    bool keysLost = false;
    Data::BeforeDecidedWrite(kJob);
    // The lambda bounds the life of the transaction: any return destroys it before the job lock is
    // released and before a message can wait for the user.
    const bool written = [&]() -> bool {
        Data::Transaction transaction;
        if (transaction.Failed()) return false;
        // The plan is checked again with the type's events locked: a place
        // whose event of the type was made meanwhile, whose day and period no
        // longer hold one, or whose member has gone is left out and traced.
        if (!Events::LockEvents(existing.EventIds)) return false;
        // Fresh structures are needed because both readers append to what they are given.
        Members membersNow;
        Existing existingNow;
        if (!ReadMembers(eTypeId, membersNow) || !ReadExisting(eTypeId, dayBegin, dayEnd, existingNow)) return false;
        const std::vector<Slot> planNow =
            Plan(membersNow.Ids, existingNow.Slots, dayBegin, dayEnd, existingNow.MaxPeriodID);
        const std::unordered_set<Slot, SlotHash> stillWanted(planNow.begin(), planNow.end());
        std::vector<Slot> kept;
        // Only slots in both plans survive. If the first plan was A, B, C and the new one is B, C,
        // D, then B and C are made, A counts as skipped, and D is left for a later run.
        for (const Slot& slot : plan) {
            if (stillWanted.count(slot)) {
                kept.push_back(slot);
                continue;
            }
            ++result.Skipped;
            Debug::Print(kJob + QStringLiteral(": skipped, changed meanwhile: day of camp %1, PeriodID %2, ActLocID %3")
                                    .arg(slot.DayOfCamp)
                                    .arg(slot.PeriodID)
                                    .arg(slot.ActLocID));
        }
        plan = kept;
        // Names and camper limits now come from the second reading. It covers each kept slot,
        // because a slot can only be kept if its member was read again.
        members = membersNow;
        // Counts as success: the run ends as Done with 0 made, and the skipped slots are still
        // reported.
        if (plan.empty()) {
            transaction.NothingToDo();
            return true;
        }
        // The events are made at their defaults first, as one insertion each would make them.
        QList<qint64> ids;
        // No columns are named, so each planned event is just an empty list of values. The keys
        // come back in ids, whose position ties each new event to its slot.
        if (!Batch::InsertRowsWithKeys(ItemType::Event, {}, std::vector<QVariantList>(plan.size()), ids)) {
            // Tells apart new events whose keys could not be found from a failure of the
            // transaction itself. The message waits until the lambda has ended.
            keysLost = !transaction.Failed();
            return false;
        }

        // Taken once, so all events of the run carry the same update time, whatever piece they
        // fall in.
        const QString now = Data::SQLDateTimeText(QDateTime::currentDateTime());
        std::vector<std::array<Batch::LogEntry, 2>> journal(plan.size());
        // In pieces that keep every statement under the limit of bound values
        // (the first values bind ten a row).
        constexpr size_t kPiece = 1800;
        // A plan of 4000 slots runs in pieces of 1800, 1800 and 400. The largest statement of a
        // full piece binds 1800 times 10 values plus the user and the time, 18002 in all.
        for (size_t from = 0; from < plan.size(); from += kPiece) {
            const size_t to = std::min(plan.size(), from + kPiece);
            const std::vector<Slot> piece(plan.begin() + qsizetype(from), plan.begin() + qsizetype(to));
            // The journal pointer is moved on by the same offset as the slots and keys, so each
            // piece fills its own stretch of the list.
            if (!MakePiece(piece, ids.mid(qsizetype(from), qsizetype(to - from)), members.ByActLoc, members.ActNames,
                           members.LocNames, eTypeId, eTypeName, now, journal.data() + from))
                return false;
        }

        std::vector<Batch::LogEntry> entries;
        entries.reserve(plan.size() * 2);
        // Puts each event's two entries next to each other, first values before type, in the order
        // of the plan.
        for (const auto& steps : journal)
            for (const Batch::LogEntry& entry : steps) entries.push_back(entry);
        // Written inside the transaction, so events and journal entries are stored together or not
        // at all.
        if (!Batch::WriteLogEntries(entries)) return false;
        return transaction.Commit();
    }();
    lock.reset();  // the run has ended: nothing is held while it is told
    if (keysLost)
        Tell(kIconStop, QStringLiteral("Unable to save record"), QStringLiteral("The new events were not found."));
    if (!written) {
        // Slots may have been counted before the failure; the count is cleared because a failed
        // run has left nothing out of a finished schedule.
        result.Skipped = 0;
        return result;
    }
    result.Outcome = Outcome::Done;
    // By now the plan has been cut down to the slots that were kept, so its size is the number of
    // events made.
    result.Made = qint64(plan.size());
    return result;
}

}  // namespace SetScheduling
