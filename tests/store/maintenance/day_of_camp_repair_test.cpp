// The repair of stored days of camp: days worked out from week and weekday
// around the opening weekday, sessions filled where still -1, events without a
// week or weekday deleted with what hangs on them, the count of changed rows,
// tracing, and that the work is set-based and all-or-nothing.

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "maintenance/DayOfCampRepair.h"
#include "model/Events.h"
#include "schema/BackupRestore.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <vector>

namespace {

QVariant I(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

class FixDayOfCampTest : public DatabaseTest {
protected:
    static void Open(const QDate& date) { Data::OpenDate = QDateTime(date, QTime(0, 0)); }

    // The rows a repair changed; a repair that did not complete fails the test.
    static qint64 Fixed()
    {
        const BackupRestore::DayOfCampRepair repair = BackupRestore::FixDayOfCamp();
        EXPECT_TRUE(repair.Completed);
        EXPECT_EQ(repair.Refused, 0);
        return repair.Changed;
    }

    // A row of the item type at its defaults, then the given columns.
    static qint64 Insert(qint64 itemType, const Data::ColumnValues& values = {})
    {
        const qint64 id = TestDB::InsertRecord(itemType, values);
        EXPECT_GT(id, 0);
        return id;
    }

    static qint64 Event(qint64 week, qint64 weekday, qint64 stored, const Data::ColumnValues& more = {})
    {
        Data::ColumnValues values{{QStringLiteral("Week"), I(week)},
                                  {QStringLiteral("Day"), I(weekday)},
                                  {QStringLiteral("DayOfCamp"), I(stored)}};
        values.insert(values.end(), more.begin(), more.end());
        return Insert(ItemType::Event, values);
    }

    static qint64 Number(const QString& sql, const QVariantList& params = {})
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
        if (rows.AfterLastRow()) return -999;
        return rows.Column(0).IntegerValue();
    }

    static qint64 Count(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return Number(QStringLiteral("SELECT COUNT(*) FROM `%1` WHERE %2").arg(table, where));
    }

    QStringList RepairTraces() const
    {
        QStringList lines;
        for (const QString& line : trace_.Text().split(QLatin1Char('\n'))) {
            const qsizetype at = line.indexOf(QStringLiteral("Fixed "));
            if (at >= 0) lines << line.mid(at);
        }
        return lines;
    }

    TraceCapture trace_;
};

struct DayCase {
    qint64 week, weekday, stored, expected;
};

struct OpeningCase {
    QDate opening;
    std::vector<DayCase> events;
    std::vector<DayCase> timeOff;
};

TEST_F(FixDayOfCampTest, DaysFollowWeekAndWeekdayAroundTheOpeningWeekday)
{
    const OpeningCase openings[] = {
        {QDate(2026, 7, 1),  // a Wednesday (weekday 4)
         {{1, 4, -1, 0}, {1, 7, -1, 3}, {1, 1, -1, 4}, {1, 3, -1, 6}, {2, 4, -1, 7}, {3, 2, 19, 19}, {2, 5, 0, 8}},
         {{1, 4, 0, 0}, {1, 3, 0, 6}, {2, 5, 99, 8}, {0, 2, 5, 5}, {2, 0, 3, 3}}},
        {QDate(2026, 6, 28),  // a Sunday
         {{1, 1, 5, 0},
          {1, 2, -1, 1},
          {1, 3, -1, 2},
          {1, 4, -1, 3},
          {1, 5, -1, 4},
          {1, 6, -1, 5},
          {1, 7, 6, 6},
          {2, 7, 0, 13}},
         {{8, 7, 0, 55}}},
        {QDate(2026, 6, 27),  // a Saturday: the camp week runs Saturday to Friday
         {{1, 7, -1, 0}, {1, 6, -1, 6}, {3, 1, -1, 15}},
         {{1, 6, 6, 6}}},
    };
    for (const OpeningCase& o : openings) {
        SCOPED_TRACE(o.opening.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM event")));
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM timeoffentry")));
        Open(o.opening);

        qint64 expectedCount = 0;
        std::vector<std::pair<qint64, qint64>> events, entries;  // id, expected day
        for (const DayCase& c : o.events) {
            events.emplace_back(Event(c.week, c.weekday, c.stored), c.expected);
            expectedCount += c.stored != c.expected;
        }
        for (const DayCase& c : o.timeOff) {
            entries.emplace_back(Insert(ItemType::TimeOffEntry, {{QStringLiteral("Week"), I(c.week)},
                                                                 {QStringLiteral("Day"), I(c.weekday)},
                                                                 {QStringLiteral("DayOfCamp"), I(c.stored)}}),
                                 c.expected);
            expectedCount += c.stored != c.expected;
        }

        EXPECT_EQ(Fixed(), expectedCount);
        for (const auto& [id, day] : events) {
            EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {I(id)}), day)
                << "event " << id;
            // the program's own calendar agrees
            const qint64 week = Number(QStringLiteral("SELECT Week FROM event WHERE EventID=?"), {I(id)});
            const qint64 weekday = Number(QStringLiteral("SELECT Day FROM event WHERE EventID=?"), {I(id)});
            EXPECT_EQ(Data::DayOfCampFromWeekDay(week, weekday), day);
        }
        for (const auto& [id, day] : entries)
            EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM timeoffentry WHERE TimeOffEntryID=?"), {I(id)}), day)
                << "time-off entry " << id;

        EXPECT_EQ(Fixed(), 0) << "a second run finds nothing to change";
    }
}

TEST_F(FixDayOfCampTest, SessionsGetTheFirstAndLastDayOfTheirWeeksOnlyWhereNotYetComputed)
{
    Open(QDate(2026, 7, 1));
    struct SessionCase {
        qint64 weekBegin, weekEnd, dayBegin, dayEnd, expectedBegin, expectedEnd;
    };
    const SessionCase cases[] = {
        {2, 3, -1, -1, 7, 20},  // both days written: counts 2
        {2, 3, 5, -1, 5, 20},   // a computed day stays, even when it does not match
        {0, 0, -1, -1, 0, 6},   // week 0
        {1, 1, 3, 9, 3, 9},     // nothing to do
        {1, 8, -1, 40, 0, 40},
    };
    qint64 expectedCount = 0;
    std::vector<qint64> ids;
    for (const SessionCase& c : cases) {
        ids.push_back(Insert(ItemType::Session, {{QStringLiteral("WeekBegin"), I(c.weekBegin)},
                                                 {QStringLiteral("WeekEnd"), I(c.weekEnd)},
                                                 {QStringLiteral("DayBegin"), I(c.dayBegin)},
                                                 {QStringLiteral("DayEnd"), I(c.dayEnd)}}));
        expectedCount += (c.dayBegin == -1) + (c.dayEnd == -1);
    }
    EXPECT_EQ(Fixed(), expectedCount);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(Number(QStringLiteral("SELECT DayBegin FROM session WHERE SessionID=?"), {I(ids[i])}),
                  cases[i].expectedBegin)
            << "case " << i;
        EXPECT_EQ(Number(QStringLiteral("SELECT DayEnd FROM session WHERE SessionID=?"), {I(ids[i])}),
                  cases[i].expectedEnd)
            << "case " << i;
    }
    EXPECT_EQ(Fixed(), 0);
}

TEST_F(FixDayOfCampTest, EventsWithoutWeekOrWeekdayGoWithEverythingAttachedAndAreNotCounted)
{
    Open(QDate(2026, 7, 1));
    const qint64 noWeek = Event(0, 3, -1);
    const qint64 noDay = Event(2, 0, 7);
    const qint64 before = Event(1, 5, -1, {{QStringLiteral("ChainEventID"), I(noWeek)}});
    const qint64 kept = Event(1, 6, -1);
    const qint64 bunk = Insert(ItemType::Bunk);
    const qint64 camper = Insert(ItemType::Staff, {{QStringLiteral("StaffType"), I(14)}});
    const qint64 request = Insert(
        ItemType::Request, {{QStringLiteral("EventID"), I(noWeek)}, {QStringLiteral("CamperStaffID"), I(camper)}});
    Insert(ItemType::GoWith, {{QStringLiteral("EventID"), I(noWeek)}, {QStringLiteral("RequestID"), I(request)}});
    Insert(ItemType::MissingPerson, {{QStringLiteral("EventID"), I(noWeek)}});
    Insert(ItemType::Btkt, {{QStringLiteral("EventID"), I(noWeek)}, {QStringLiteral("BunkID"), I(bunk)}});
    Insert(ItemType::Btkt, {{QStringLiteral("EventID"), I(kept)}, {QStringLiteral("BunkID"), I(bunk)}});
    Insert(ItemType::Stkt, {{QStringLiteral("EventID"), I(noWeek)}});
    Insert(ItemType::Ctkt, {{QStringLiteral("EventID"), I(noWeek)}, {QStringLiteral("CamperStaffID"), I(camper)}});
    Insert(ItemType::SignupUnit, {{QStringLiteral("EventID"), I(noWeek)}});
    const QString now = QStringLiteral("2026-07-01 08:00:00");
    for (const char* table : {"medprep", "livecheck"}) {
        const QString user =
            QLatin1String(table) == QLatin1String("medprep") ? QStringLiteral("MedPrep") : QStringLiteral("LiveCheck");
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO %1 (EventID, %2UserID, %2Date, UpdateBy, UpdateDate, "
                                                    "Seq) VALUES (?,1,?,1,?,0)")
                                         .arg(QLatin1String(table), user),
                                     {I(noWeek), now, now}));
    }
    ASSERT_TRUE(
        Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?,1,'x')"), {I(noWeek)}));

    EXPECT_EQ(Fixed(), 2) << "only the two dated events count";

    EXPECT_EQ(Count(QStringLiteral("event")), 2);
    EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {I(before)}), 1);
    EXPECT_EQ(Number(QStringLiteral("SELECT ChainEventID FROM event WHERE EventID=?"), {I(before)}), 0)
        << "the event that continued into a deleted one no longer does";
    for (const char* table :
         {"gowith", "request", "missingperson", "ctkt", "stkt", "signupunit", "medprep", "livecheck", "evq"})
        EXPECT_EQ(Count(QLatin1String(table)), 0) << table;
    EXPECT_EQ(Count(QStringLiteral("btkt")), 1) << "the ticket of the kept event stays";
    EXPECT_EQ(Count(QStringLiteral("staff")), 1) << "people are not touched";

    // Every removed row is journalled as a deletion holding the row, so it can be undone.
    const std::pair<qint64, qint64> journalled[] = {
        {ItemType::Event, 2}, {ItemType::Request, 1}, {ItemType::GoWith, 1}, {ItemType::MissingPerson, 1},
        {ItemType::Btkt, 1},  {ItemType::Stkt, 1},    {ItemType::Ctkt, 1},   {ItemType::SignupUnit, 1}};
    for (const auto& [itemType, rows] : journalled)
        EXPECT_EQ(Count(QStringLiteral("log"), QStringLiteral("FN=%1 AND ItemType=%2 AND AllowUndo=1 AND JournalBI<>''")
                                                   .arg(kLogDelete)
                                                   .arg(itemType)),
                  rows)
            << "item type " << itemType;
    Data::RowSet rows;
    ASSERT_TRUE(Data::SQLSelect(rows,
                                QStringLiteral("SELECT JournalBI, LogInfo FROM log WHERE FN=? AND RecordID=? "
                                               "AND ItemType=?"),
                                {I(kLogDelete), I(noDay), I(ItemType::Event)}));
    ASSERT_FALSE(rows.AfterLastRow());
    EXPECT_TRUE(rows.Column(QStringLiteral("JournalBI")).StringValue().contains(QStringLiteral("\"DayOfCamp\":7")));
    EXPECT_TRUE(rows.Column(QStringLiteral("LogInfo")).StringValue().startsWith(QStringLiteral("Deleted Event ")));
    EXPECT_EQ(
        Count(QStringLiteral("log"),
              QStringLiteral("FN=%1 AND ItemType=%2 AND RecordID=%3").arg(kLogUpdate).arg(ItemType::Event).arg(before)),
        1)
        << "cutting the link is journalled as an update";
}

TEST_F(FixDayOfCampTest, UserRestrictedToADepartmentIsRefusedEventsWithBunksCampersOrOutsideStaff)
{
    Open(QDate(2026, 7, 1));
    Data::UserDeptID = 3;
    Data::BunkWordPlural = QStringLiteral("Cabins");
    const qint64 inside =
        Insert(ItemType::Staff, {{QStringLiteral("Dept1ID"), I(5)}, {QStringLiteral("Dept2ID"), I(3)}});
    const qint64 outside = Insert(ItemType::Staff, {{QStringLiteral("Dept1ID"), I(5)}});

    const qint64 withBunk = Event(0, 2, -1);
    Insert(ItemType::Btkt, {{QStringLiteral("EventID"), I(withBunk)}, {QStringLiteral("BunkID"), I(1)}});
    const qint64 withCamper = Event(0, 2, -1);
    Insert(ItemType::Ctkt, {{QStringLiteral("EventID"), I(withCamper)}});
    const qint64 withOutsider = Event(0, 2, -1);
    Insert(ItemType::Stkt, {{QStringLiteral("EventID"), I(withOutsider)}, {QStringLiteral("StaffID"), I(outside)}});
    const qint64 withInsider = Event(0, 2, -1);
    Insert(ItemType::Stkt, {{QStringLiteral("EventID"), I(withInsider)}, {QStringLiteral("StaffID"), I(inside)}});
    const qint64 bare = Event(4, 0, -1);

    const QString refusal = QStringLiteral(
        "Event cannot be deleted because it contains staff outside your department, or contains Cabins or campers.");
{
        // Told once the repair has ended, never while its transaction is open.
        ScopedPrompter prompter;
        prompter->Expect(refusal, 1, kIconStop).Expect(refusal, 1, kIconStop).Expect(refusal, 1, kIconStop);
        prompter->Expect(QStringLiteral("Fixed 0 Events"), 1, kIconNote);
        EXPECT_TRUE(BackupRestore::FixDayOfCampAndTell());
    }
    for (const qint64 id : {withBunk, withCamper, withOutsider})
        EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("EventID=%1").arg(id)), 1) << "refused " << id;
    for (const qint64 id : {withInsider, bare})
        EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("EventID=%1").arg(id)), 0) << "deleted " << id;
    EXPECT_EQ(Count(QStringLiteral("stkt")), 1) << "only the refused event keeps its staff ticket";
}

TEST_F(FixDayOfCampTest, TracesEachRowItChangesAndNothingElse)
{
    Open(QDate(2026, 7, 1));
    Data::DebugInfo = true;
    Events::RefillPeriodNameCache();
    const qint64 act = Insert(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")}});
    const qint64 type = Insert(ItemType::EType, {{QStringLiteral("Name"), QStringLiteral("Reg")}});
    const qint64 actLoc = Insert(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Range")}});
    const qint64 lunch = Insert(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Lunch")}});
    Event(1, 7, -1,
          {{QStringLiteral("ActID"), I(act)},
           {QStringLiteral("ETypeID"), I(type)},
           {QStringLiteral("ActLocID"), I(actLoc)}});
    Event(1, 5, 1, {{QStringLiteral("ActID"), I(act)}});  // already right
    Event(1, 6, -1, {{QStringLiteral("Custom"), QStringLiteral("Visiting Day")}, {QStringLiteral("ActID"), I(act)}});
    Insert(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("First")}, {QStringLiteral("DayEnd"), I(6)}});
    Insert(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Second")}});
    Insert(ItemType::TimeOffEntry,
           {{QStringLiteral("Week"), I(1)}, {QStringLiteral("Day"), I(3)}, {QStringLiteral("PeriodID"), I(lunch)}});
    Insert(ItemType::TimeOffEntry, {{QStringLiteral("Week"), I(0)}, {QStringLiteral("Day"), I(3)}});
    trace_.Clear();

    EXPECT_EQ(Fixed(), 6);
    EXPECT_EQ(RepairTraces(), (QStringList{
                                  QStringLiteral("Fixed Event DayOfCamp ArcheryReg Range"),
                                  QStringLiteral("Fixed Event DayOfCamp Visiting Day"),
                                  QStringLiteral("Fixed Session Begin DayOfCamp First"),
                                  QStringLiteral("Fixed Session Begin DayOfCamp Second"),
                                  QStringLiteral("Fixed Session End DayOfCamp Second"),
                                  QStringLiteral("Fixed time Off Entry DayOfCamp 7/7/2026 Lunch"),
                              }));
}

TEST_F(FixDayOfCampTest, RoundTripsDoNotGrowWithTheNumberOfRows)
{
    Open(QDate(2026, 7, 1));
    Data::RowSet columns;
    ASSERT_TRUE(Data::SQLSelect(columns, QStringLiteral("SELECT * FROM event LIMIT 0")));
    QStringList names;
    for (const auto& c : columns.Columns())
        if (c.Name != QLatin1String("EventID")) names << QLatin1Char('`') + c.Name + QLatin1Char('`');
    const QString copyAll =
        QStringLiteral("INSERT INTO event (%1) SELECT %1 FROM event").arg(names.join(QLatin1Char(',')));

    // Every event is wrong again; the round trips of one repair.
    auto trips = [&](qint64 expectedCount) {
        EXPECT_TRUE(
            Data::SQLExecute(QStringLiteral("UPDATE event SET DayOfCamp=-1, Week=1+EventID%8, Day=1+EventID%7, Seq=Seq+1")));
        const quint64 before = Data::DB->RoundTrips();
        EXPECT_EQ(Fixed(), expectedCount);
        return Data::DB->RoundTrips() - before;
    };

    Event(1, 1, -1);
    Event(1, 1, -1);
    trips(2);  // prepares the statements once
    const quint64 few = trips(2);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(Data::SQLExecute(copyAll));  // 256 events
    const quint64 many = trips(256);
    EXPECT_EQ(few, many);
    EXPECT_LE(many, 12u);
}

TEST_F(FixDayOfCampTest, AFailedWriteLeavesEverythingAsItWas)
{
    Open(QDate(2026, 7, 1));
    const qint64 broken = Event(2, 2, -1);
    const qint64 undated = Event(0, 2, -1);
    Insert(ItemType::Session, {{QStringLiteral("WeekBegin"), I(1)}, {QStringLiteral("WeekEnd"), I(2)}});
    Insert(ItemType::TimeOffEntry, {{QStringLiteral("Week"), I(1)}, {QStringLiteral("Day"), I(1)}});
    // The last pass's UPDATE is refused by the server.
    TestDB::AdminExecute(
        QStringLiteral("CREATE TRIGGER refuse_timeoff BEFORE UPDATE ON timeoffentry FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    struct DropTrigger {
        ~DropTrigger() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS refuse_timeoff")); }
    } dropTrigger;

    {
        // The caller learns of the failure, and the user is told it failed, not "Fixed 0 Events".
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        prompter->Expect(QStringLiteral("Fixing the days of camp failed."), 1, kIconStop);
        EXPECT_FALSE(BackupRestore::FixDayOfCampAndTell());
    }
    EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {I(broken)}), -1);
    EXPECT_EQ(Count(QStringLiteral("event"), QStringLiteral("EventID=%1").arg(undated)), 1);
    EXPECT_EQ(Count(QStringLiteral("session"), QStringLiteral("DayBegin=-1 AND DayEnd=-1")), 1);
    EXPECT_EQ(Count(QStringLiteral("log")), 0) << "no journal entry of a deletion that did not happen";
}

TEST_F(FixDayOfCampTest, WithoutAnOpeningDateOnlyRowsThatNeedADayAreAnError)
{
    Data::OpenDate = QDateTime();
    EXPECT_EQ(Fixed(), 0) << "empty tables";

    Event(0, 5, -1);
    Insert(ItemType::TimeOffEntry, {{QStringLiteral("Week"), I(0)}, {QStringLiteral("Day"), I(2)}});
    EXPECT_EQ(Fixed(), 0) << "deleting needs no date";
    EXPECT_EQ(Count(QStringLiteral("event")), 0);

    const qint64 dated = Event(1, 5, -1);
    Event(0, 5, -1);
    EXPECT_THROW(BackupRestore::FixDayOfCamp(), Data::MissingObjectError);
    EXPECT_EQ(Count(QStringLiteral("event")), 2) << "the deletion before the error was rolled back";
    EXPECT_EQ(Number(QStringLiteral("SELECT DayOfCamp FROM event WHERE EventID=?"), {I(dated)}), -1);

    Data::SQLExecute(QStringLiteral("DELETE FROM event"));
    Insert(ItemType::Session);
    EXPECT_THROW(BackupRestore::FixDayOfCamp(), Data::MissingObjectError) << "a session day always needs the date";
}

}  // namespace
