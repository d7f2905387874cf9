// Rebuilding staff members' time-off tickets over a range of days of camp.
//
// Time off is ordinary staff tickets on time-off events: events at the day-off
// or night-off activity-location, or of an activity marked Off. A rebuild
// removes a person's time-off tickets in the range and adds them again from the
// person's time-off plan or weekly day off and night off.
//
// The work is done set-wise for all people of one call: what needs a question
// is read first (with the progress shown), the questions are asked, and then
// everything is read again and every change written in one transaction, so
// that a change saved meanwhile is followed and a failure or a refused
// statement leaves all as it was.

#include "model/People.h"

#include "data/App.h"
#include "data/Batch.h"
#include "data/Calendar.h"
#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "data/FieldInfo.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/Departments.h"
#include "model/EventTexts.h"
#include "model/PeopleInternal.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace People {

using Detail::Id;
using Batch::LogEntry;

namespace {

// Every period row of a day belongs to the pattern, whatever its type.
const QString kPeriodsFrom = QStringLiteral(
    "SELECT PeriodID FROM period WHERE DisplayOrder>=(SELECT DisplayOrder FROM period WHERE PeriodID=?) "
    "ORDER BY DisplayOrder, PeriodID");
const QString kPeriodsUpTo = QStringLiteral(
    "SELECT PeriodID FROM period WHERE DisplayOrder<=(SELECT DisplayOrder FROM period WHERE PeriodID=?) "
    "ORDER BY DisplayOrder, PeriodID");

// One period of one day at one activity-location.
struct Slot {
    qint64 ActLocID = 0;
    qint64 Day = 0;
    qint64 PeriodID = 0;
    auto Key() const { return std::make_tuple(ActLocID, Day, PeriodID); }
    bool operator<(const Slot& other) const { return Key() < other.Key(); }
};

struct Wanted {
    Slot At;
    bool Quiet = false;  // plan entries: skipped without a question when the person may not be there
};

struct Person {
    qint64 StaffID = 0;
    bool Exists = false;
    bool Special = false;
    bool InUserDept = true;
    qint64 DayOff = 0, NitOff = 0, Plan = 0;
    QDate Start, End;
    QString ShortName;
    std::vector<Wanted> Slots;
};

struct Settings {
    qint64 DayOffActLoc = 0, NitOffActLoc = 0;
    QString DayOffPeriod, DayOffEndPeriod, NitOffPeriod;
    qint64 FirstOffDay = 0, LastOffDay = 0;
};

// The database parameters of the rebuild, read as Data::GetDBParam would give
// them; a date that cannot be read is told when tell is on. False after a
// reported failure.
bool ReadSettings(Settings& settings, bool tell)
{
    const QStringList names = {QStringLiteral("DayOffActLocID"), QStringLiteral("NitOffActLocID"),
                               QStringLiteral("DayOffPeriodID"), QStringLiteral("DayOffEndPeriodID"),
                               QStringLiteral("NitOffPeriodID"), QStringLiteral("TimeOffBegins"),
                               QStringLiteral("TimeOffEnds")};
    Data::RowSet rows;
    QVariantList params;
    for (const QString& name : names) params << name;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ParamName, ParamValue FROM db WHERE ParamName IN (") +
                             Batch::Marks(names.size()) + QLatin1Char(')'),
                         params))
        return false;
    QHash<QString, QString> values;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString name = rows.Column(QStringLiteral("ParamName")).StringValue();
        if (!values.contains(name)) values.insert(name, rows.Column(QStringLiteral("ParamValue")).StringValue());
    }
    rows.Close();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    auto value = [&](const QString& name, const QString& fallback) {
        if (values.contains(name)) return values.value(name);
        return fallback.isEmpty() ? QStringLiteral("ERROR: Database parameter '") + name + QStringLiteral("' not found")
                                  : fallback;
    };
    settings.DayOffActLoc = Data::LeadingInteger(value(names[0], QString()));
    settings.NitOffActLoc = Data::LeadingInteger(value(names[1], QString()));
    settings.DayOffPeriod = value(names[2], QString());
    settings.DayOffEndPeriod = value(names[3], QString());
    settings.NitOffPeriod = value(names[4], QString());

    auto day = [&](const QString& name, const QString& which) {
        const QString text = value(name, today).trimmed();
        QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid()) date = QDate::fromString(text.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-M-d"));
        if (!date.isValid() && tell) {
            MessageBox(kIconStop,
                       QStringLiteral("Cannot read time off ") + which +
                           QStringLiteral(" date, it may be in the wrong format. It has been reset to today."),
                       QString(), QString(), QString(), QString(), 1);
        }
        if (!date.isValid()) date = QDate::currentDate();
        return Data::DayOfCampFromWeekDay(0, 0, QDateTime(date, QTime(0, 0)));
    };
    settings.FirstOffDay = day(names[5], QStringLiteral("begins"));
    settings.LastOffDay = day(names[6], QStringLiteral("ends"));
    return true;
}

// The periods of a pattern part, read once per rebuild.
class PeriodLists {
public:
    // Nothing when the query failed (reported).
    std::optional<QList<qint64>> Get(const QString& sql, const QString& periodText)
    {
        const auto key = std::make_pair(sql, periodText);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, sql, {periodText})) return std::nullopt;
        QList<qint64> periods;
        for (; !rows.AfterLastRow(); rows.MoveNext()) periods << rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        rows.Close();
        cache_[key] = periods;
        return periods;
    }

private:
    std::map<std::pair<QString, QString>, QList<qint64>> cache_;
};

// The weekly day off and night off of a person, in the order the row-by-row
// rebuild adds them. False when a period query failed.
bool WeeklySlots(const Person& person, const Settings& s, PeriodLists& periods, std::vector<Wanted>& out)
{
    auto inOffDays = [&](qint64 day) { return day >= s.FirstOffDay && day <= s.LastOffDay; };
    if (person.DayOff > 0) {
        const qint64 nextWeekday = person.DayOff + 1 == 8 ? 1 : person.DayOff + 1;
        const qint64 weekShift = nextWeekday == Data::OpeningWeekday() ? 1 : 0;
        const auto start = periods.Get(kPeriodsFrom, s.DayOffPeriod);
        if (!start) return false;
        for (qint64 period : *start)
            for (qint64 week = Data::WeekBegin; week <= Data::WeekEnd; ++week) {
                const qint64 day = Data::DayOfCampFromWeekDay(week, person.DayOff);
                if (inOffDays(day)) out.push_back({{s.DayOffActLoc, day, period}, false});
            }
        if (s.DayOffEndPeriod != QLatin1String("0")) {
            const auto end = periods.Get(kPeriodsUpTo, s.DayOffEndPeriod);
            if (!end) return false;
            for (qint64 period : *end)
                for (qint64 week = Data::WeekBegin; week <= Data::WeekEnd; ++week) {
                    // The test is on the day off itself, not on the morning after.
                    const qint64 day = Data::DayOfCampFromWeekDay(week, person.DayOff);
                    if (inOffDays(day))
                        out.push_back(
                            {{s.DayOffActLoc, Data::DayOfCampFromWeekDay(week + weekShift, nextWeekday), period}, false});
                }
        }
    }
    if (person.NitOff > 0) {
        const auto start = periods.Get(kPeriodsFrom, s.NitOffPeriod);
        if (!start) return false;
        for (qint64 period : *start)
            for (qint64 week = Data::WeekBegin; week <= Data::WeekEnd; ++week) {
                const qint64 day = Data::DayOfCampFromWeekDay(week, person.NitOff);
                if (inOffDays(day)) out.push_back({{s.NitOffActLoc, day, period}, false});
            }
    }
    return true;
}

// Why the person may not be scheduled on that day; empty when the person may.
QString StayReason(const Person& person, qint64 day)
{
    const QDate date = Data::OpenDate.date().addDays(day);
    QStringList reasons;
    if (person.Start.isValid() && person.Start > date) reasons << QStringLiteral("Event occurs before staff arrives");
    if (person.End.isValid() && person.End.addDays(1) < date) reasons << QStringLiteral("Event occurs after staff departs");
    return reasons.join(QStringLiteral(", "));
}

// The journal image of a new event as it stood before the given columns were
// set: those columns back at their defaults.
QString ImageBefore(const QString& image, const QStringList& columns)
{
    QJsonObject object = QJsonDocument::fromJson(image.toUtf8()).object();
    for (const QString& column : columns) {
        QString fallback;
        for (qint64 field = 1; field <= BackupRestore::FieldTable::kMaxField; ++field) {
            const auto& entry = App().Fields.Entry(ItemType::Event - 10000, field);
            if (entry.InUse && entry.Name.compare(column, Qt::CaseInsensitive) == 0) fallback = entry.DefaultValue;
        }
        if (object.value(column).isDouble())
            object.insert(column, double(fallback.toLongLong()));
        else
            object.insert(column, fallback);
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

struct ActLocInfo {
    qint64 ActID = 0;
    QString Name;  // activity name, a blank and the location name
    qint64 Min = 0, Max = 0, Target = 0;
};

// Makes the time-off events that do not exist yet, all in one multi-row insert
// (their keys the server's, in its step), and journals them as the event
// operations journal a new event: first its move to the day and period, then
// its activity-location. False after a reported failure.
bool CreateEvents(const std::vector<Slot>& missing, const QHash<qint64, QString>& periodNames,
                  std::map<Slot, qint64>& eventAt)
{
    if (missing.empty()) return true;
    QList<qint64> actLocIds;
    for (const Slot& slot : missing) actLocIds << slot.ActLocID;
    actLocIds = Batch::Distinct(actLocIds);
    QHash<qint64, ActLocInfo> actLocs;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT actloc.ActLocID, actloc.ActID, actloc.`Name` AS ActLocName, act.`Name` AS "
                                        "ActName, act.MinCampers, act.MaxCampers, act.TargetCampers FROM actloc LEFT JOIN "
                                        "act ON actloc.ActID=act.ActID WHERE actloc.ActLocID IN (") +
                             Batch::Marks(actLocIds.size()) + QLatin1Char(')'),
                         Batch::IdParams(actLocIds)))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        ActLocInfo info;
        info.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
        info.Name = rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                    rows.Column(QStringLiteral("ActLocName")).StringValue();
        info.Min = rows.Column(QStringLiteral("MinCampers")).IntegerValue();
        info.Max = rows.Column(QStringLiteral("MaxCampers")).IntegerValue();
        info.Target = rows.Column(QStringLiteral("TargetCampers")).IntegerValue();
        actLocs.insert(rows.Column(QStringLiteral("ActLocID")).IntegerValue(), info);
    }
    rows.Close();

    std::vector<QVariantList> values;
    values.reserve(missing.size());
    for (const Slot& slot : missing) {
        const ActLocInfo info = actLocs.value(slot.ActLocID);
        const QDate date = Data::OpenDate.date().addDays(slot.Day);
        values.push_back({Id(Data::WeekOfDay(slot.Day)), Id(Data::WeekdayOf(date)), Id(slot.Day), Id(slot.PeriodID),
                          Id(info.ActID), Id(slot.ActLocID), Id(info.Min), Id(info.Max), Id(info.Target)});
    }
    QList<qint64> newIds;
    if (!Batch::InsertRowsWithKeys(ItemType::Event,
                                   {QStringLiteral("Week"), QStringLiteral("Day"), QStringLiteral("DayOfCamp"),
                                    QStringLiteral("PeriodID"), QStringLiteral("ActID"), QStringLiteral("ActLocID"),
                                    QStringLiteral("MinCampers"), QStringLiteral("MaxCampers"),
                                    QStringLiteral("TargetCampers")},
                                   values, newIds))
        return false;
    QHash<qint64, Slot> slotOf;
    for (size_t i = 0; i < missing.size(); ++i) {
        eventAt[missing[i]] = newIds[qsizetype(i)];
        slotOf.insert(newIds[qsizetype(i)], missing[i]);
    }
    Data::RecordsChanged(ItemType::Event, newIds);

    // A new event has no name, type or activity-location of its own yet: it is
    // described by blanks and its day and period.
    const QString unnamed = QStringLiteral("  ");
    const qint64 defaultDay = -1;
    std::vector<LogEntry> entries;
    for (const QList<qint64>& chunk : Batch::Chunks(newIds, Batch::kMaxBoundValues)) {
        Data::RowSet created;
        if (!Data::SQLSelect(created,
                             QStringLiteral("SELECT * FROM event WHERE EventID IN (") + Batch::Marks(chunk.size()) +
                                 QStringLiteral(") ORDER BY EventID"),
                             Batch::IdParams(chunk)))
            return false;
        for (; !created.AfterLastRow(); created.MoveNext()) {
            const qint64 id = created.Column(QStringLiteral("EventID")).IntegerValue();
            const Slot slot = slotOf.value(id);
            const ActLocInfo info = actLocs.value(slot.ActLocID);
            const QString periodName = periodNames.value(slot.PeriodID, QStringLiteral("?"));
            const QDate date = Data::OpenDate.date().addDays(slot.Day);
            const QString moved = ImageBefore(JournalRecord(created), {QStringLiteral("ActID"), QStringLiteral("ActLocID"),
                                                                       QStringLiteral("MinCampers"), QStringLiteral("MaxCampers"),
                                                                       QStringLiteral("TargetCampers")});
            const QString fresh = ImageBefore(moved, {QStringLiteral("Week"), QStringLiteral("Day"),
                                                      QStringLiteral("DayOfCamp"), QStringLiteral("PeriodID")});
            entries.push_back({kLogUpdate, ItemType::Event, id,
                               QStringLiteral("Updated Event ") + unnamed + Data::DayPeriodText(defaultDay, 0, QString()) +
                                   QStringLiteral("; Week: %1; Day: ").arg(Data::WeekOfDay(slot.Day)) +
                                   WeekdayName(Data::WeekdayOf(date), 1) +
                                   QStringLiteral("; Day of Camp: %1; Period: ").arg(slot.Day) + periodName +
                                   QStringLiteral("; "),
                               fresh});
            entries.push_back({kLogUpdate, ItemType::Event, id,
                               QStringLiteral("Updated Event ") + unnamed + Data::DayPeriodText(slot.Day, 0, periodName) +
                                   QStringLiteral("; Activity/Location: ") + info.Name +
                                   QStringLiteral("; Min Campers: %1; Max Campers: %2; Target Campers: %3")
                                       .arg(info.Min)
                                       .arg(info.Max)
                                       .arg(info.Target),
                               moved});
        }
        created.Close();
    }
    return Batch::WriteLogEntries(entries);
}

// What a rebuild decides on: the settings, the people and the slots each one
// is to have. Read once before the questions (with the progress shown) and
// again inside the write's transaction, so that the write follows what is
// stored then, a change saved meanwhile included.
struct Gathered {
    Settings settings;
    std::vector<Person> people;
    QHash<qint64, size_t> indexOf;
    QList<qint64> worked;  // the people whose time off is rebuilt
};

enum class Gathering { Done, Cancelled, Failed };

// Reads the settings (without a word about them) and the people, and works
// out each worked person's slots in the range. progress, when given, is told
// of each person, with the person's name as the status; its cancel stops here.
Gathering Gather(const QList<qint64>& ids, qint64 firstDay, qint64 lastDay, ProgressRun* progress, Gathered& g)
{
    if (!ReadSettings(g.settings, false)) return Gathering::Failed;
    const Settings& settings = g.settings;
    std::vector<Person>& people = g.people;
    QHash<qint64, size_t>& indexOf = g.indexOf;
    QList<qint64>& worked = g.worked;
    // The people. Only active staff have time off; for anybody else the
    // rebuild only removes.
    for (qint64 id : ids) {
        indexOf.insert(id, people.size());
        Person person;
        person.StaffID = id;
        people.push_back(person);
    }
    for (const QList<qint64>& chunk : Batch::Chunks(ids)) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT StaffID, Active, StaffType, DayOff, NitOff, TimeOffPlanID, SpecialOff, "
                                            "StartDate, EndDate, Pname, Dept1ID, Dept2ID, Dept3ID FROM staff WHERE StaffID IN (") +
                                 Batch::Marks(chunk.size()) + QLatin1Char(')'),
                             Batch::IdParams(chunk)))
            return Gathering::Failed;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            Person& p = people[indexOf.value(rows.Column(QStringLiteral("StaffID")).IntegerValue())];
            p.Exists = true;
            p.ShortName = rows.Column(QStringLiteral("Pname")).StringValue();
            p.Start = rows.Column(QStringLiteral("StartDate")).DateTimeValue().date();
            p.End = rows.Column(QStringLiteral("EndDate")).DateTimeValue().date();
            p.InUserDept = Departments::PersonRowInUserDept(rows);
            if (rows.Column(QStringLiteral("Active")).BooleanValue() &&
                rows.Column(QStringLiteral("StaffType")).IntegerValue() < 10) {
                p.DayOff = rows.Column(QStringLiteral("DayOff")).IntegerValue();
                p.NitOff = rows.Column(QStringLiteral("NitOff")).IntegerValue();
                p.Plan = rows.Column(QStringLiteral("TimeOffPlanID")).IntegerValue();
                p.Special = rows.Column(QStringLiteral("SpecialOff")).BooleanValue();
            }
        }
        rows.Close();
    }
    // People whose time off is kept by hand are left alone, and so, under a
    // department restriction, are people outside the user's department (their
    // tickets can be neither removed nor added).
    for (const Person& p : people)
        if (!p.Special && (Data::UserDeptID == 0 || (p.Exists && p.InUserDept))) worked << p.StaffID;
    if (worked.isEmpty()) return Gathering::Done;

    // The slots each person is to have, inside the range only and never twice.
    PeriodLists periods;
    QList<qint64> plans;
    for (qint64 id : worked)
        if (people[indexOf.value(id)].Plan > 0) plans << people[indexOf.value(id)].Plan;
    QHash<qint64, std::vector<Slot>> planSlots;
    if (!plans.isEmpty()) {
        plans = Batch::Distinct(plans);
        Data::RowSet rows;
        QVariantList params = Batch::IdParams(plans);
        params << Id(firstDay) << Id(lastDay);
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT * FROM timeoffentry WHERE TimeOffPlanID IN (") +
                                 Batch::Marks(plans.size()) +
                                 QStringLiteral(") AND DayOfCamp>=? AND DayOfCamp<=? ORDER BY TimeOffEntryID"),
                             params))
            return Gathering::Failed;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            planSlots[rows.Column(QStringLiteral("TimeOffPlanID")).IntegerValue()].push_back(
                {rows.Column(QStringLiteral("ActLocID")).IntegerValue(),
                 rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                 rows.Column(QStringLiteral("PeriodID")).IntegerValue()});
        rows.Close();
    }
    // Each person's step is reported with the person's name.
    const QHash<qint64, QString> names = progress ? PersonNames(worked) : QHash<qint64, QString>();
    qint64 done = 0;
    for (qint64 id : worked) {
        // Nothing is written yet: a cancel leaves everything as it was.
        if (progress && !progress->Report(done++, worked.size(), names.value(id))) return Gathering::Cancelled;
        Person& p = people[indexOf.value(id)];
        std::vector<Wanted> wanted;
        if (p.Plan > 0) {
            for (const Slot& slot : planSlots.value(p.Plan)) wanted.push_back({slot, true});
        } else if (!WeeklySlots(p, settings, periods, wanted)) {
            return Gathering::Failed;
        }
        std::set<Slot> seen;
        for (const Wanted& w : wanted) {
            // Only inside the range that was cleared, and at a real activity-location.
            if (w.At.Day < firstDay || w.At.Day > lastDay || w.At.ActLocID <= 0) continue;
            if (!seen.insert(w.At).second) continue;
            p.Slots.push_back(w);
        }
    }
    return Gathering::Done;
}

// The person has slots outside the dates at camp that are not skipped without
// a question (the weekly pattern's).
bool AsksAboutStay(const Person& person)
{
    for (const Wanted& w : person.Slots)
        if (!w.Quiet && !StayReason(person, w.At.Day).isEmpty()) return true;
    return false;
}

// Keeps the slots inside the dates at camp, and the asked ones outside them
// when the user answered "Schedule" (anyway).
void KeepInsideStay(Person& person, bool anyway)
{
    std::vector<Wanted> kept;
    for (const Wanted& w : person.Slots)
        if (StayReason(person, w.At.Day).isEmpty() || (anyway && !w.Quiet)) kept.push_back(w);
    person.Slots = kept;
}

// Inside the write's transaction: locks the people's rows, so that a save of
// one of them waits for the rebuild and the rebuild reads what was saved
// before it. False after a reported failure.
bool LockPeople(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT StaffID FROM staff WHERE StaffID IN (%IN%) ORDER BY StaffID FOR UPDATE"), ids,
        [](Data::RowSet&) {});
}

void TellRefusal(const Data::JobLock& lock)
{
    MessageBox(kIconStop, lock.Refusal(), QString(), QString(), QString(), QString(), 1);
}

}  // namespace

bool UpdateTimeOff(qint64 staffId, qint64 firstDay, qint64 lastDay)
{
    return UpdateTimeOff(QList<qint64>{staffId}, firstDay, lastDay);
}

bool UpdateTimeOff(const QList<qint64>& staffIds, qint64 firstDay, qint64 lastDay)
{
    // The right comes first, before any message about the settings.
    if (!Detail::MayWrite(QStringLiteral("UpdateTimeOff(%1 people, %2, %3)")
                              .arg(staffIds.size())
                              .arg(firstDay)
                              .arg(lastDay)))
        return false;
    const QList<qint64> ids = Batch::Distinct(staffIds);
    if (ids.isEmpty()) return true;
    // A settings date that cannot be read is told now, before any lock is taken.
    {
        Settings told;
        if (!ReadSettings(told, true)) return false;
    }
    // One rebuild at a time, here and on every workstation; the lock is let
    // go while a question waits and taken again for the write.
    std::optional<Data::JobLock> lock(std::in_place, kTimeOffJob);
    if (!lock->Held()) {
        TellRefusal(*lock);
        return false;
    }

    // First what needs the user: slots outside a person's dates at camp.
    // Plan entries there are skipped, the weekly pattern asks once for the
    // person (the answer counts for the write below).
    QHash<qint64, bool> anyway;
    {
        Gathered first;
        {
            const std::unique_ptr<ProgressRun> progress =
                BeginProgress(QStringLiteral("Time Off"), QStringLiteral("Rebuilding time off..."));
            if (Gather(ids, firstDay, lastDay, progress.get(), first) != Gathering::Done) return false;
        }
        if (first.worked.isEmpty()) return true;
        QList<qint64> asking;
        for (qint64 id : first.worked)
            if (AsksAboutStay(first.people[first.indexOf.value(id)])) asking << id;
        if (!asking.isEmpty()) {
            lock.reset();  // no lock is held while the user is asked
            std::vector<Person>& people = first.people;
            QHash<qint64, size_t>& indexOf = first.indexOf;
            const QHash<qint64, QString> names = PersonNames(asking);
            for (qint64 id : asking) {
                Person& p = people[indexOf.value(id)];
                QStringList reasons;
                qint64 outside = 0;
                for (const Wanted& w : p.Slots) {
                    const QString reason = w.Quiet ? QString() : StayReason(p, w.At.Day);
                    if (reason.isEmpty()) continue;
                    ++outside;
                    for (const QString& r : reason.split(QStringLiteral(", ")))
                        if (!reasons.contains(r)) reasons << r;
                }
                const int answer = MessageBox(
                    kIconQuestion,
                    names.value(id) + QStringLiteral(": ") + QString::number(outside) + QStringLiteral(" time-off ") +
                        Plural(QStringLiteral("period"), outside) + QStringLiteral(" outside the dates at camp (") +
                        reasons.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    QStringLiteral("Do you want to schedule anyway?"), QStringLiteral("Schedule"), QString(),
                    QStringLiteral("Skip"), 1);
                anyway.insert(id, answer == 1);
            }
            lock.emplace(kTimeOffJob);
            if (!lock->Held()) {
                TellRefusal(*lock);
                return false;
            }
        }
    }

    // Then everything is read again inside the transaction, the people's rows
    // locked first, and written all or nothing.
    Data::BeforeDecidedWrite(kTimeOffJob);
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    if (!LockPeople(ids)) return false;
    Gathered g;
    if (Gather(ids, firstDay, lastDay, nullptr, g) != Gathering::Done) return false;
    if (g.worked.isEmpty()) {
        transaction.NothingToDo();
        return true;
    }
    const Settings& settings = g.settings;
    std::vector<Person>& people = g.people;
    QHash<qint64, size_t>& indexOf = g.indexOf;
    const QList<qint64>& worked = g.worked;

    // The time-off tickets in the range, to be removed: the tickets of the
    // range's time-off events (at the day-off or night-off place, or of an
    // activity marked Off), a few hundred events gathered first, so that the
    // server starts from them for many people and from the person's own
    // tickets for one, never from every event of the range.
    const QString timeOffEvents = QStringLiteral(
        "SELECT EventID FROM event WHERE (ActLocID=? OR ActLocID=?) AND DayOfCamp>=? AND DayOfCamp<=? UNION "
        "SELECT event.EventID FROM act INNER JOIN event ON event.ActID=act.ActID WHERE act.Off<>0 AND "
        "event.DayOfCamp>=? AND event.DayOfCamp<=?");
    std::vector<LogEntry> removals;
    QList<qint64> removedIds, touchedEvents;
    QSet<qint64> removed;
    {
        std::vector<std::pair<qint64, qint64>> tickets;  // StktID, EventID
        std::vector<QString> images;
        QList<qint64> owners;
        for (const QList<qint64>& chunk : Batch::Chunks(worked)) {
            Data::RowSet rows;
            QVariantList params = {Id(settings.DayOffActLoc), Id(settings.NitOffActLoc), Id(firstDay), Id(lastDay),
                                   Id(firstDay), Id(lastDay)};
            params << Batch::IdParams(chunk);
            if (!Data::SQLSelect(rows,
                                 QStringLiteral("SELECT stkt.* FROM (") + timeOffEvents +
                                     QStringLiteral(") AS off INNER JOIN stkt ON stkt.EventID=off.EventID WHERE "
                                                    "stkt.StaffID IN (") +
                                     Batch::Marks(chunk.size()) + QStringLiteral(") ORDER BY stkt.StktID"),
                                 params))
                return false;
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                tickets.emplace_back(rows.Column(QStringLiteral("StktID")).IntegerValue(),
                                     rows.Column(QStringLiteral("EventID")).IntegerValue());
                owners << rows.Column(QStringLiteral("StaffID")).IntegerValue();
                images.push_back(JournalRecord(rows));
            }
            rows.Close();
        }
        QList<qint64> events;
        for (const auto& t : tickets) events << t.second;
        const QHash<qint64, QString> texts = Events::EventDescriptions(events, false);
        for (size_t i = 0; i < tickets.size(); ++i) {
            const auto [stktId, eventId] = tickets[i];
            const Person& owner = people[indexOf.value(owners[qsizetype(i)])];
            removals.push_back({kLogDelete, ItemType::Stkt, stktId,
                                QStringLiteral("Removed Staff ") + owner.ShortName + QStringLiteral(" from Event ") +
                                    texts.value(eventId),
                                images[i]});
            removedIds << stktId;
            removed.insert(stktId);
            touchedEvents << eventId;
        }
    }

    // The events at those slots, and the tickets the people hold there already.
    std::map<Slot, qint64> eventAt;
    QList<qint64> actLocs;
    qint64 minDay = lastDay, maxDay = firstDay;
    for (qint64 id : worked)
        for (const Wanted& w : people[indexOf.value(id)].Slots) {
            actLocs << w.At.ActLocID;
            minDay = std::min(minDay, w.At.Day);
            maxDay = std::max(maxDay, w.At.Day);
        }
    actLocs = Batch::Distinct(actLocs);
    QSet<std::pair<qint64, qint64>> held;  // StaffID, EventID
    if (!actLocs.isEmpty()) {
        Data::RowSet rows;
        QVariantList params = Batch::IdParams(actLocs);
        params << Id(minDay) << Id(maxDay);
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT EventID, ActLocID, DayOfCamp, PeriodID FROM event WHERE ActLocID IN (") +
                                 Batch::Marks(actLocs.size()) +
                                 QStringLiteral(") AND DayOfCamp>=? AND DayOfCamp<=? ORDER BY EventID"),
                             params))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            const Slot slot{rows.Column(QStringLiteral("ActLocID")).IntegerValue(),
                            rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                            rows.Column(QStringLiteral("PeriodID")).IntegerValue()};
            eventAt.emplace(slot, rows.Column(QStringLiteral("EventID")).IntegerValue());  // the first one stays
        }
        rows.Close();

        // At the day-off and night-off places every ticket of the people in
        // the range is among those removed: only the other places (a plan's)
        // can hold one that stays.
        QList<qint64> otherPlaces;
        for (qint64 actLoc : actLocs)
            if (actLoc != settings.DayOffActLoc && actLoc != settings.NitOffActLoc) otherPlaces << actLoc;
        for (const QList<qint64>& chunk : otherPlaces.isEmpty() ? std::vector<QList<qint64>>() : Batch::Chunks(worked)) {
            Data::RowSet tickets;
            QVariantList p = Batch::IdParams(chunk);
            p << Batch::IdParams(otherPlaces) << Id(minDay) << Id(maxDay);
            if (!Data::SQLSelect(tickets,
                                 QStringLiteral("SELECT stkt.StktID, stkt.StaffID, stkt.EventID FROM stkt INNER JOIN event "
                                                "ON stkt.EventID=event.EventID WHERE stkt.StaffID IN (") +
                                     Batch::Marks(chunk.size()) + QStringLiteral(") AND event.ActLocID IN (") +
                                     Batch::Marks(otherPlaces.size()) +
                                     QStringLiteral(") AND event.DayOfCamp>=? AND event.DayOfCamp<=?"),
                                 p))
                return false;
            for (; !tickets.AfterLastRow(); tickets.MoveNext())
                if (!removed.contains(tickets.Column(QStringLiteral("StktID")).IntegerValue()))
                    held.insert({tickets.Column(QStringLiteral("StaffID")).IntegerValue(),
                                 tickets.Column(QStringLiteral("EventID")).IntegerValue()});
            tickets.Close();
        }
    }

    // Slots outside a person's stay, as decided above; a person whose dates
    // changed meanwhile so that a question would be due was not asked: those
    // slots are left out and traced.
    for (qint64 id : worked) {
        Person& p = people[indexOf.value(id)];
        if (AsksAboutStay(p) && !anyway.contains(id) && Data::DebugInfo)
            Debug::Print(QStringLiteral("Time off outside the dates at camp left out, not asked: StaffID ") +
                         QString::number(id));
        KeepInsideStay(p, anyway.value(id, false));
    }

    // The tickets to add, and the events still to be made.
    std::vector<std::pair<Slot, qint64>> additions;  // slot, StaffID
    std::vector<Slot> missing;
    std::set<Slot> missingSeen;
    for (qint64 id : worked)
        for (const Wanted& w : people[indexOf.value(id)].Slots) {
            auto it = eventAt.find(w.At);
            if (it != eventAt.end()) {
                if (held.contains({id, it->second})) continue;
                touchedEvents << it->second;
            } else if (missingSeen.insert(w.At).second) {
                missing.push_back(w.At);
            }
            additions.emplace_back(w.At, id);
        }

    QHash<qint64, QString> periodNames;
    if (!missing.empty()) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID, `Name` FROM period"))) return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            periodNames.insert(rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                               rows.Column(QStringLiteral("Name")).StringValue());
        rows.Close();
    }

    // Everything is known: write it all, or nothing.
    if (removals.empty() && additions.empty()) {
        transaction.NothingToDo();
        return true;
    }
    // The cached ratings of the events concerned, and the removed tickets, go
    // in one statement each, however many there are.
    if (!touchedEvents.isEmpty() &&
        !Data::SQLExecute(QStringLiteral("DELETE evq FROM ") + QLatin1String(Batch::kIdArrayTable) +
                              QStringLiteral(" AS ids INNER JOIN evq ON evq.EventID=ids.Id"),
                          {Batch::IdArray(Batch::Distinct(touchedEvents))}))
        return false;
    if (!Batch::WriteLogEntries(removals)) return false;
    if (!removedIds.isEmpty() &&
        !Data::SQLExecute(QStringLiteral("DELETE stkt FROM ") + QLatin1String(Batch::kIdArrayTable) +
                              QStringLiteral(" AS ids INNER JOIN stkt ON stkt.StktID=ids.Id"),
                          {Batch::IdArray(removedIds)}))
        return false;
    if (!CreateEvents(missing, periodNames, eventAt)) return false;
    std::vector<QVariantList> rows;
    rows.reserve(additions.size());
    for (const auto& [slot, staffId] : additions) rows.push_back({Id(eventAt.at(slot)), Id(staffId), Id(1), Id(0)});
    if (!Batch::InsertRows(ItemType::Stkt,
                            {QStringLiteral("EventID"), QStringLiteral("StaffID"), QStringLiteral("Level"),
                             QStringLiteral("Flagged")},
                            rows))
        return false;
    return transaction.Commit();
}

}  // namespace People
