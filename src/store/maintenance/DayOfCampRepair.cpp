// Repair of the stored days of camp: event.DayOfCamp, session.DayBegin/DayEnd
// and timeoffentry.DayOfCamp are worked out again from their weeks and weekdays.
//
// The work is set-based and runs in one transaction: each table gets one
// UPDATE whose WHERE clause picks exactly the rows whose stored day differs
// from the computed one (or is still -1 for sessions), so the affected-row
// counts add up to the number of rows a walk over the tables would write.
// The day is computed in SQL with the same formula as
// Data::DayOfCampFromWeekDay, the opening weekday bound as a value.

#include "maintenance/DayOfCampRepair.h"

#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Events.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace BackupRestore {

namespace {

QVariant Int(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

void Trace(const QString& text)
{
    if (Data::DebugInfo) Debug::Print(text);
}

using Batch::Marks;

// The day of camp of (week, weekday) for a week other than 0, with the
// opening weekday bound twice: weekday + 7 * week - opening, less 7 when the
// weekday is not before the opening weekday. Signed arithmetic, as the
// columns are unsigned.
QString DayExpression(const QString& week, const QString& weekday)
{
    return QStringLiteral("(7*CAST(%1 AS SIGNED)+CAST(%2 AS SIGNED)-?-IF(%2>=?,7,0))").arg(week, weekday);
}

// The columns of an event's level-1 description (Events::LevelOneDescription)
// and the joins that bring them.
const QString kEventDescriptionColumns =
    QStringLiteral("event.Custom, act.`Name` AS ActName, etype.`Name` AS ETypeName, actloc.`Name` AS ActLocName");
const QString kEventDescriptionJoins = QStringLiteral(
    " FROM ((event LEFT JOIN etype ON event.ETypeID = etype.ETypeID) LEFT JOIN act ON event.ActID = act.ActID) "
    "LEFT JOIN actloc ON event.ActLocID = actloc.ActLocID");

// The level-1 description of the current row of a query with those columns,
// without the date.
QString EventDescription(const Data::RowSet& rows)
{
    auto column = [&rows](const char* name) { return rows.Column(QLatin1String(name)).StringValue(); };
    return Events::LevelOneDescription(column("Custom"), column("ActName"), column("ETypeName"), column("ActLocName"));
}

// The opening weekday, read only when some row needs it: without an opening
// date that is the run-time error the repair passes on, and a database in
// which no row needs a day is repaired without one.
class Opening {
public:
    // existsSql selects one column Needed telling whether a row needs a day.
    // False when that query failed.
    bool Require(const QString& existsSql, std::optional<qint64>& weekday)
    {
        if (Data::OpenDate.isValid()) {
            weekday = Data::OpeningWeekday();
            return true;
        }
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, existsSql)) return false;
        if (!rows.AfterLastRow() && rows.Column(QStringLiteral("Needed")).IntegerValue() != 0)
            weekday = Data::OpeningWeekday();  // throws: no opening date
        return true;
    }
};

enum class PassResult { Done, QueryFailed, WriteFailed };

// Runs one UPDATE and adds the rows it wrote. Every row its WHERE picks gets a
// new value, so matched and changed rows are the same count whichever the
// server reports.
bool CountedUpdate(const QString& sql, const QVariantList& params, qint64& count)
{
    if (!Data::SQLExecute(sql, params)) return false;
    count += Data::DB->AffectedRows();
    return true;
}

// ------------------------------------------------------------ undated events

// Removes events that have no week or no weekday with everything attached to
// them, the way an event is deleted by hand: the department restriction is
// checked per event, every removed row is journalled as a deletion before it
// goes, events continuing into a removed one are cut off (journalled as an
// update), and the preparation and attendance marks and the cached rating go
// without a journal entry. Set-based, in the caller's transaction.
class UndatedEvents {
public:
    // Reads the undated events in key order and refuses those the user may not
    // delete (counted in Refused(), told by the caller once the transaction has
    // ended). False when the query failed.
    bool Select()
    {
        Data::RowSet rows;
        if (Data::UserDeptID == 0) {
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT EventID FROM event WHERE Week=0 OR Day=0 ORDER BY EventID")))
                return false;
            for (; !rows.AfterLastRow(); rows.MoveNext())
                ids_.push_back(rows.Column(QStringLiteral("EventID")).IntegerValue());
            return true;
        }
        const QVariant dept = Int(Data::UserDeptID);
        if (!Data::SQLSelect(
                rows,
                QStringLiteral("SELECT event.EventID, "
                               "(SELECT COUNT(*) FROM stkt INNER JOIN staff ON stkt.StaffID = staff.StaffID "
                               "WHERE stkt.EventID = event.EventID AND staff.Dept1ID<>? AND staff.Dept2ID<>? AND "
                               "staff.Dept3ID<>?) "
                               "+ (SELECT COUNT(*) FROM btkt WHERE btkt.EventID = event.EventID) "
                               "+ (SELECT COUNT(*) FROM ctkt WHERE ctkt.EventID = event.EventID) AS Blocking "
                               "FROM event WHERE event.Week=0 OR event.Day=0 ORDER BY event.EventID"),
                {dept, dept, dept}))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            // Kept, and told once the transaction has ended.
            if (rows.Column(QStringLiteral("Blocking")).IntegerValue() > 0) {
                ++refused_;
                continue;
            }
            ids_.push_back(rows.Column(QStringLiteral("EventID")).IntegerValue());
        }
        return true;
    }

    // False when a statement failed (the transaction is then lost).
    bool Delete()
    {
        constexpr size_t kChunk = 500;
        for (size_t first = 0; first < ids_.size(); first += kChunk) {
            const size_t last = std::min(ids_.size(), first + kChunk);
            QVariantList ids;
            for (size_t i = first; i < last; ++i) ids << Int(ids_[i]);
            if (!DeleteChunk(ids)) return false;
        }
        return true;
    }

    // The events the department restriction kept from deletion.
    qint64 Refused() const { return refused_; }

private:
    std::vector<qint64> ids_;
    qint64 refused_ = 0;
    QHash<qint64, QString> descriptions_;

    bool ReadDescriptions(const QString& in, const QVariantList& ids)
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT event.EventID, ") + kEventDescriptionColumns + kEventDescriptionJoins +
                                 QStringLiteral(" WHERE event.EventID IN (") + in +
                                 QStringLiteral(") OR event.ChainEventID IN (") + in + QLatin1Char(')'),
                             ids + ids))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            descriptions_.insert(rows.Column(QStringLiteral("EventID")).IntegerValue(), EventDescription(rows));
        return true;
    }

    // Journals every row of the query as a deletion ("D") or update ("U") of
    // the item type (Batch::WriteLogEntries); text gives each row's journal text.
    template <typename Text>
    bool Journal(qint64 itemType, const QString& function, const QString& keyColumn, const QString& sql,
                 const QVariantList& params, Text text)
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, params)) return false;
        const qint64 code = function == QLatin1String("D") ? kLogDelete : kLogUpdate;
        std::vector<Batch::LogEntry> entries;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            entries.push_back({code, itemType, rows.Column(keyColumn).IntegerValue(), text(rows), JournalRecord(rows)});
        return Batch::WriteLogEntries(entries);
    }

    QString Description(const Data::RowSet& rows, const QString& column = QStringLiteral("EventID")) const
    {
        return descriptions_.value(rows.Column(column).IntegerValue());
    }

    bool DeleteChunk(const QVariantList& ids)
    {
        const QString in = Marks(ids.size());
        if (!ReadDescriptions(in, ids)) return false;
        if (!Data::SQLExecute(QStringLiteral("DELETE FROM evq WHERE EventID IN (") + in + QLatin1Char(')'), ids))
            return false;

        struct Attached {
            qint64 itemType;
            const char* table;
            const char* key;
            std::function<QString(const Data::RowSet&)> text;
        };
        const QString bunkWord = Data::BunkWord;
        const QString unitWord = Data::UnitWord;
        const std::vector<Attached> attached = {
            {ItemType::GoWith, "gowith", "GoWithID",
             [&](const Data::RowSet& r) { return QStringLiteral(" Deleted GoWith for Event ") + Description(r); }},
            {ItemType::Request, "request", "RequestID",
             [&](const Data::RowSet& r) { return QStringLiteral("Deleted Request for  ") + Description(r); }},
            {ItemType::MissingPerson, "missingperson", "MPID",
             [](const Data::RowSet&) { return QStringLiteral("Missing Person Record"); }},
            {ItemType::Btkt, "btkt", "BtktID",
             [&](const Data::RowSet& r) {
                 return QStringLiteral("Removed ") + bunkWord + QStringLiteral(" from Event ") + Description(r);
             }},
            {ItemType::Stkt, "stkt", "StktID",
             [&](const Data::RowSet& r) { return QStringLiteral("Removed Staff from Event ") + Description(r); }},
            {ItemType::Ctkt, "ctkt", "CtktID",
             [&](const Data::RowSet& r) { return QStringLiteral("Removed Camper from Event ") + Description(r); }},
            {ItemType::SignupUnit, "signupunit", "SignupUnitID",
             [&](const Data::RowSet& r) {
                 return QStringLiteral("Removed Signup ") + unitWord + QStringLiteral(" from Event ") + Description(r);
             }},
        };
        for (const Attached& a : attached) {
            const QString table = QString::fromLatin1(a.table);
            const QString key = QString::fromLatin1(a.key);
            if (!Journal(a.itemType, QStringLiteral("D"), key,
                         QStringLiteral("SELECT * FROM `") + table + QStringLiteral("` WHERE EventID IN (") + in +
                             QStringLiteral(") ORDER BY ") + Data::BackQuoted(key),
                         ids, a.text))
                return false;
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM `") + table + QStringLiteral("` WHERE EventID IN (") +
                                      in + QLatin1Char(')'),
                                  ids))
                return false;
        }

        // Events that continued into a removed event continue into nothing.
        if (!Journal(ItemType::Event, QStringLiteral("U"), QStringLiteral("EventID"),
                     QStringLiteral("SELECT * FROM event WHERE ChainEventID IN (") + in +
                         QStringLiteral(") ORDER BY EventID"),
                     ids, [&](const Data::RowSet& r) {
                         return QStringLiteral("Updated Event ") + Description(r) +
                                QStringLiteral("; Event does not continue");
                     }))
            return false;
        if (!Data::SQLExecute(QStringLiteral("UPDATE event SET ChainEventID=0, UpdateBy=?, UpdateDate=?, Seq=Seq+1 "
                                             "WHERE ChainEventID IN (") +
                                  in + QLatin1Char(')'),
                              QVariantList{Int(Data::CurrentUserID), QDateTime::currentDateTime()} + ids))
            return false;

        for (const char* table : {"medprep", "livecheck"}) {
            if (!Data::SQLExecute(QStringLiteral("DELETE FROM `%1` WHERE EventID IN (").arg(QLatin1String(table)) + in +
                                      QLatin1Char(')'),
                                  ids))
                return false;
        }

        if (!Journal(
                ItemType::Event, QStringLiteral("D"), QStringLiteral("EventID"),
                QStringLiteral("SELECT * FROM event WHERE EventID IN (") + in + QStringLiteral(") ORDER BY EventID"),
                ids, [&](const Data::RowSet& r) { return QStringLiteral("Deleted Event ") + Description(r); }))
            return false;
        return Data::SQLExecute(QStringLiteral("DELETE FROM event WHERE EventID IN (") + in + QLatin1Char(')'), ids);
    }
};

// ------------------------------------------------------------------- passes

PassResult FixEvents(qint64& count, qint64& refused)
{
    UndatedEvents undated;
    if (!undated.Select()) return PassResult::QueryFailed;
    refused = undated.Refused();
    if (!undated.Delete()) return PassResult::WriteFailed;

    std::optional<qint64> opening;
    if (!Opening().Require(QStringLiteral("SELECT EXISTS(SELECT 1 FROM event WHERE Week<>0 AND Day<>0) AS Needed"),
                           opening))
        return PassResult::QueryFailed;
    if (!opening) return PassResult::Done;  // no event with a week and a weekday

    const QString day = DayExpression(QStringLiteral("event.Week"), QStringLiteral("event.Day"));
    const QString changed = QStringLiteral(" WHERE event.Week<>0 AND event.Day<>0 AND event.DayOfCamp<>") + day;
    const QVariantList params{Int(*opening), Int(*opening)};

    if (Data::DebugInfo) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ") + kEventDescriptionColumns + kEventDescriptionJoins + changed +
                                 QStringLiteral(" ORDER BY event.EventID"),
                             params))
            return PassResult::QueryFailed;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            Trace(QStringLiteral("Fixed Event DayOfCamp ") + EventDescription(rows));
    }
    return CountedUpdate(QStringLiteral("UPDATE event SET event.Seq=event.Seq+1, event.DayOfCamp=") + day + changed,
                         params + params, count)
               ? PassResult::Done
               : PassResult::WriteFailed;
}

// A day not yet computed (-1) becomes the first day of WeekBegin, 7 * (week - 1),
// or the last day of WeekEnd, 7 * week - 1; week 0 gives 0 and 6. Other values
// stay as they are.
PassResult FixSessions(qint64& count)
{
    std::optional<qint64> opening;
    if (!Opening().Require(
            QStringLiteral("SELECT EXISTS(SELECT 1 FROM session WHERE DayBegin=-1 OR DayEnd=-1) AS Needed"), opening))
        return PassResult::QueryFailed;
    if (!opening) return PassResult::Done;

    if (Data::DebugInfo) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name`, DayBegin, DayEnd FROM session WHERE DayBegin=-1 OR "
                                                  "DayEnd=-1 ORDER BY SessionID")))
            return PassResult::QueryFailed;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const QString name = rows.Column(QStringLiteral("Name")).StringValue();
            if (rows.Column(QStringLiteral("DayBegin")).IntegerValue() == -1)
                Trace(QStringLiteral("Fixed Session Begin DayOfCamp ") + name);
            if (rows.Column(QStringLiteral("DayEnd")).IntegerValue() == -1)
                Trace(QStringLiteral("Fixed Session End DayOfCamp ") + name);
        }
    }
    if (!CountedUpdate(QStringLiteral("UPDATE session SET DayBegin=IF(WeekBegin=0, 0, 7*CAST(WeekBegin AS SIGNED)-7), "
                                      "Seq=Seq+1 WHERE DayBegin=-1"),
                       {}, count))
        return PassResult::WriteFailed;
    if (!CountedUpdate(QStringLiteral("UPDATE session SET DayEnd=IF(WeekEnd=0, 6, 7*CAST(WeekEnd AS SIGNED)-1), "
                                      "Seq=Seq+1 WHERE DayEnd=-1"),
                       {}, count))
        return PassResult::WriteFailed;
    return PassResult::Done;
}

// Entries without a week or a weekday are left alone.
PassResult FixTimeOffEntries(qint64& count)
{
    std::optional<qint64> opening;
    if (!Opening().Require(
            QStringLiteral("SELECT EXISTS(SELECT 1 FROM timeoffentry WHERE Week<>0 AND Day<>0) AS Needed"), opening))
        return PassResult::QueryFailed;
    if (!opening) return PassResult::Done;

    const QString day = DayExpression(QStringLiteral("Week"), QStringLiteral("Day"));
    const QString changed = QStringLiteral(" WHERE Week<>0 AND Day<>0 AND DayOfCamp<>") + day;
    const QVariantList params{Int(*opening), Int(*opening)};

    if (Data::DebugInfo) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT PeriodID, ") + day +
                                 QStringLiteral(" AS NewDay FROM timeoffentry") + changed +
                                 QStringLiteral(" ORDER BY TimeOffEntryID"),
                             params + params))
            return PassResult::QueryFailed;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const QDateTime date = Data::DateOfDayOfCamp(0, rows.Column(QStringLiteral("NewDay")).IntegerValue());
            Trace(QStringLiteral("Fixed time Off Entry DayOfCamp ") + date.toString(QStringLiteral("M/d/yyyy")) +
                  QLatin1Char(' ') + Events::GetPeriodName(rows.Column(QStringLiteral("PeriodID")).IntegerValue()));
        }
    }
    return CountedUpdate(QStringLiteral("UPDATE timeoffentry SET Seq=Seq+1, DayOfCamp=") + day + changed,
                         params + params, count)
               ? PassResult::Done
               : PassResult::WriteFailed;
}

}  // namespace

DayOfCampRepair FixDayOfCamp()
{
    DayOfCampRepair repair;
    qint64 count = 0;
    Data::Transaction transaction;
    if (transaction.Failed()) return repair;

    // Any failed statement rolls the whole repair back: nothing is changed.
    if (FixEvents(count, repair.Refused) != PassResult::Done) return repair;
    for (auto pass : {&FixSessions, &FixTimeOffEntries}) {
        if (pass(count) != PassResult::Done) return repair;
    }
    if (!transaction.Commit()) return repair;
    repair.Completed = true;
    repair.Changed = count;
    return repair;
}

void TellDayOfCampRepair(const DayOfCampRepair& repair)
{
    // Told once the transaction has ended, one message per event kept.
    for (qint64 n = 0; n < repair.Refused; ++n) Events::TellEventNotDeleted();
    if (!repair.Completed) {
        MessageBox(kIconStop, QStringLiteral("Fixing the days of camp failed."),
                   QStringLiteral("Nothing was changed. The database error was shown before this message."), QString(),
                   QString(), QString(), 1);
        return;
    }
    MessageBox(kIconNote,
               QStringLiteral("Fixed ") + QString::number(repair.Changed) + Plural(QStringLiteral(" Event"), repair.Changed),
               QString(), QString(), QString(), QString(), 1);
}

bool FixDayOfCampAndTell()
{
    const DayOfCampRepair repair = FixDayOfCamp();
    TellDayOfCampRepair(repair);
    return repair.Completed;
}

}  // namespace BackupRestore
