// The generated camp of the benchmarks: its size, that everything in it
// points at something that exists and fits together (tickets, people, days,
// places, chains), and that a seed always gives the same camp.

#include "CampGenerator.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "maintenance/DayOfCampRepair.h"
#include "schema/BackupRestore.h"
#include "schema/Connect.h"
#include "support/DatabaseFixture.h"

#include <map>

namespace {

// Generates camps from a CampSpec into the test database and measures the result with SQL. The
// counts a spec derives from its scale are checked first, on the spec alone; the other tests share
// a fixture that builds a small spec, runs counts, takes table checksums and empties the generated
// tables. GenerateCamp fills the tables and returns a CampResult, whose row counts are compared
// with what the database holds. A test that generates a second camp has to remove the first,
// because GenerateCamp refuses a database that already holds one.
struct SizeCase {
    double scale;
    qint64 campers, staff, bunks, units, activities, locations;
};

// Runs on the spec's own arithmetic, so it is a plain TEST without the database fixture.
TEST(CampSpecTest, CountsScaleFromTheFullSizedCamp)
{
    // Not every count is a plain product of the scale. At 0.1 campers fall from 600 to 60, but
    // units stop at 5 instead of 0.8 and locations at 8 instead of 4; at 2.0 locations reach 76,
    // not 80. A change to the rounding or to a minimum in CampSpec shows up in these rows.
    const SizeCase cases[] = {
        {1.0, 600, 200, 50, 8, 80, 40},
        {0.1, 60, 20, 5, 5, 8, 8},
        {2.0, 1200, 400, 100, 16, 160, 76},  // two copies of the units
        {0.01, 6, 10, 2, 2, 4, 7},  // the minimums: two bunks and units, a counselor a bunk, a leader a unit
    };
    for (const SizeCase& c : cases) {
        CampGen::CampSpec spec;
        spec.Scale = c.scale;
        EXPECT_EQ(spec.Campers(), c.campers) << c.scale;
        EXPECT_EQ(spec.Staff(), c.staff) << c.scale;
        EXPECT_EQ(spec.Bunks(), c.bunks) << c.scale;
        EXPECT_EQ(spec.Units(), c.units) << c.scale;
        EXPECT_EQ(spec.Activities(), c.activities) << c.scale;
        EXPECT_EQ(spec.Locations(), c.locations) << c.scale;
    }
}

// Holds no state of its own: the helpers are static and work on the database that DatabaseTest
// provides. Each test picks its own spec and generates its own camp.
class CampGeneratorTest : public DatabaseTest {
protected:
    // Specs from here differ in the seed alone, so two camps built from them can be compared for
    // what the seed does. Two weeks give the days of camp 0 to 13.
    static CampGen::CampSpec SmallCamp(quint64 seed)
    {
        CampGen::CampSpec spec;
        spec.Seed = seed;
        spec.Scale = 0.12;
        spec.Weeks = 2;
        spec.OpenDate = QDate(2025, 7, 2);  // a Wednesday: camp weeks run Wednesday to Tuesday
        return spec;
    }

    // Reads the first column of the first row. A result without rows gives -1, which no COUNT(*)
    // returns, so an empty answer can't pass for the 0 that the rules expect. The check on the
    // query is an EXPECT because gtest's ASSERT macros return without a value and don't compile in
    // a function that returns one.
    static qint64 Number(const QString& sql, const QVariantList& params = {})
    {
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, sql, params)) << sql.toStdString();
        return rows.AfterLastRow() ? -1 : rows.Column(0).IntegerValue();
    }

    // Checksums of the tables that carry the camp.
    static std::map<QString, qint64> Checksums()
    {
        // CHECKSUM TABLE names each table as database.table, so the keys carry the database name;
        // a lookup by the bare table name would find nothing. The checksum covers the stored
        // values, ids included, so two camps with the same row counts but different ids come out
        // different.
        std::map<QString, qint64> sums;
        Data::RowSet rows;
        EXPECT_TRUE(Data::SQLSelect(rows, QStringLiteral("CHECKSUM TABLE staff, act, bunk, event, btkt, stkt, ctkt, "
                                                         "request, gowith, skill")));
        for (; !rows.AfterLastRow(); rows.MoveNext())
            sums[rows.Column(QStringLiteral("Table")).StringValue()] =
                rows.Column(QStringLiteral("Checksum")).IntegerValue();
        return sums;
    }

    // Empties each table the result lists, whole, not just the rows the generator added. In the
    // user table the row with UserID 1 stays. DELETE doesn't set AUTO_INCREMENT counters back, so
    // a camp generated afterwards matches the earlier checksums only if its ids don't depend on
    // those counters. A failed ASSERT here leaves this helper alone; the calling test goes on.
    static void RemoveCamp(const CampGen::CampResult& camp)
    {
        for (const CampGen::TableRows& t : camp.Rows) {
            const QString where = t.Table == QLatin1String("user") ? QStringLiteral(" WHERE UserID>1") : QString();
            ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM `%1`").arg(t.Table) + where));
        }
    }
};

TEST_F(CampGeneratorTest, EverythingInTheCampFitsTogether)
{
    const CampGen::CampSpec spec = SmallCamp(7);
    const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
    ASSERT_TRUE(camp.Ok) << camp.Error.toStdString();
    // The camp's parameters take effect at the next connection.
    ASSERT_TRUE(Data::ConnectDatabase());
    // The rules below read OpenDate and MaxWeek from the db table, and the calendar checks use the
    // globals. With either one wrong the later failures would mislead, so the test stops here.
    ASSERT_EQ(Data::OpenDate.date(), spec.OpenDate);
    ASSERT_EQ(Data::MaxWeek, spec.Weeks);

    for (const CampGen::TableRows& t : camp.Rows) {
        // User 1 isn't counted among the generated rows, so it is left out here just as RemoveCamp
        // leaves it in place; the two conditions have to stay the same.
        const QString where = t.Table == QLatin1String("user") ? QStringLiteral(" WHERE UserID>1") : QString();
        EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM `%1`").arg(t.Table) + where), t.Rows)
            << t.Table.toStdString();
    }
    // Campers and staff share the staff table, and StaffType 10 is the dividing line: 10 and above
    // is a camper, below is staff. The rules on tickets, requests and go-withs rely on the same
    // line.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10")), spec.Campers());
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10")), spec.Staff());
    EXPECT_EQ(camp.RowsOf(QStringLiteral("bunk")), spec.Bunks());
    EXPECT_EQ(camp.RowsOf(QStringLiteral("unit")), spec.Units());
    EXPECT_EQ(camp.RowsOf(QStringLiteral("loc")), spec.Locations());
    EXPECT_EQ(camp.RowsOf(QStringLiteral("period")), CampGen::kPeriodsPerDay);
    // These tables must hold rows, or the rules below would pass for lack of anything to break
    // them.
    for (const char* table : {"btkt", "stkt", "ctkt", "request", "gowith", "skill", "bunksession", "timeoffentry"})
        EXPECT_GT(camp.RowsOf(QLatin1String(table)), 0) << table;
    // Counts distinct pairs of day and period, so several events in one period count once. The
    // total alone would also accept days shifted out of the season; the rule on days outside the
    // season excludes that.
    EXPECT_EQ(Number(QStringLiteral("SELECT COUNT(DISTINCT DayOfCamp, PeriodID) FROM event")),
              spec.Days() * CampGen::kPeriodsPerDay)
        << "every period of every day has events";

    // Each query counts what breaks one rule; every count must be 0.
    const std::pair<const char*, const char*> rules[] = {
        {"bunk ticket without its event or bunk",
         "SELECT COUNT(*) FROM btkt LEFT JOIN event e ON btkt.EventID=e.EventID LEFT JOIN bunk b ON "
         "btkt.BunkID=b.BunkID WHERE e.EventID IS NULL OR b.BunkID IS NULL"},
        {"staff ticket without its event, or held by a camper",
         "SELECT COUNT(*) FROM stkt LEFT JOIN event e ON stkt.EventID=e.EventID LEFT JOIN staff s ON "
         "stkt.StaffID=s.StaffID WHERE e.EventID IS NULL OR s.StaffID IS NULL OR s.StaffType>=10"},
        {"camper ticket without its event, or held by a staff member",
         "SELECT COUNT(*) FROM ctkt LEFT JOIN event e ON ctkt.EventID=e.EventID LEFT JOIN staff s ON "
         "ctkt.CamperStaffID=s.StaffID WHERE e.EventID IS NULL OR s.StaffID IS NULL OR s.StaffType<10"},
        {"camper ticket on a day the camper is not at camp",
         "SELECT COUNT(*) FROM ctkt JOIN event e ON ctkt.EventID=e.EventID JOIN staff s ON "
         "ctkt.CamperStaffID=s.StaffID "
         "JOIN db ON db.ParamName='OpenDate' WHERE DATE_ADD(db.ParamValue, INTERVAL e.DayOfCamp DAY) NOT BETWEEN "
         "s.StartDate AND s.EndDate"},
        {"camper ticket on an activity that needs a qualification the camper lacks",
         "SELECT COUNT(*) FROM ctkt JOIN event e ON ctkt.EventID=e.EventID JOIN act a ON e.ActID=a.ActID WHERE "
         "a.PermissionRequired<>0 AND NOT EXISTS (SELECT 1 FROM skill k WHERE k.StaffID=ctkt.CamperStaffID AND "
         "k.ActID=a.ActID AND k.Permission<>0)"},
        {"request without its event or camper",
         "SELECT COUNT(*) FROM request r LEFT JOIN event e ON r.EventID=e.EventID LEFT JOIN staff s ON "
         "r.CamperStaffID=s.StaffID WHERE e.EventID IS NULL OR s.StaffID IS NULL OR s.StaffType<10"},
        {"go-with not on its request's event, or naming no camper",
         "SELECT COUNT(*) FROM gowith g LEFT JOIN request r ON g.RequestID=r.RequestID LEFT JOIN staff s ON "
         "g.CamperStaffID=s.StaffID WHERE r.RequestID IS NULL OR r.EventID<>g.EventID OR s.StaffID IS NULL OR "
         "s.StaffType<10 OR g.CamperStaffID=r.CamperStaffID"},
        {"skill of an unknown person or activity",
         "SELECT COUNT(*) FROM skill k LEFT JOIN staff s ON k.StaffID=s.StaffID LEFT JOIN act a ON k.ActID=a.ActID "
         "WHERE s.StaffID IS NULL OR a.ActID IS NULL"},
        {"event whose activity-location, activity, period or type does not fit",
         "SELECT COUNT(*) FROM event e LEFT JOIN actloc al ON e.ActLocID=al.ActLocID LEFT JOIN period p ON "
         "e.PeriodID=p.PeriodID LEFT JOIN etype t ON e.ETypeID=t.ETypeID WHERE al.ActLocID IS NULL OR "
         "al.ActID<>e.ActID OR p.PeriodID IS NULL OR t.ETypeID IS NULL"},
        {"activity-location at an unknown location",
         "SELECT COUNT(*) FROM actloc al LEFT JOIN loc l ON al.LocID=l.LocID LEFT JOIN act a ON al.ActID=a.ActID "
         "WHERE l.LocID IS NULL OR a.ActID IS NULL"},
        {"camper outside a bunk of the camper's unit",
         "SELECT COUNT(*) FROM staff s LEFT JOIN bunk b ON s.BunkID=b.BunkID WHERE s.StaffType>=10 AND "
         "(b.BunkID IS NULL OR b.UnitID<>s.UnitID OR b.Gender<>s.Gender)"},
        {"bunk of an unknown unit or of no session",
         "SELECT COUNT(*) FROM bunk b LEFT JOIN unit u ON b.UnitID=u.UnitID WHERE u.UnitID IS NULL OR NOT EXISTS "
         "(SELECT 1 FROM bunksession bs JOIN session ss ON bs.SessionID=ss.SessionID WHERE bs.BunkID=b.BunkID)"},
        {"session days that do not match its weeks",
         "SELECT COUNT(*) FROM session WHERE DayBegin<>7*(WeekBegin-1) OR DayEnd<>7*WeekEnd-1"},
        {"chain into an event that is not the next period of the same day and place",
         "SELECT COUNT(*) FROM event e LEFT JOIN event n ON e.ChainEventID=n.EventID WHERE e.ChainEventID<>0 AND "
         "(n.EventID IS NULL OR n.DayOfCamp<>e.DayOfCamp OR n.PeriodID<>e.PeriodID+1 OR n.ActLocID<>e.ActLocID)"},
        {"staff member on two events in one period",
         "SELECT COUNT(*) FROM (SELECT 1 FROM stkt JOIN event e ON stkt.EventID=e.EventID GROUP BY stkt.StaffID, "
         "e.DayOfCamp, e.PeriodID HAVING COUNT(*)>1) x"},
        {"camper on two visible tickets in one period",
         "SELECT COUNT(*) FROM (SELECT 1 FROM ctkt JOIN event e ON ctkt.EventID=e.EventID WHERE ctkt.Hidden=0 "
         "GROUP BY ctkt.CamperStaffID, e.DayOfCamp, e.PeriodID HAVING COUNT(*)>1) x"},
        {"bunk on two events in one period",
         "SELECT COUNT(*) FROM (SELECT 1 FROM btkt JOIN event e ON btkt.EventID=e.EventID GROUP BY btkt.BunkID, "
         "e.DayOfCamp, e.PeriodID HAVING COUNT(*)>1) x"},
        {"two events at once at a location that takes one",
         "SELECT COUNT(*) FROM (SELECT 1 FROM event e JOIN actloc al ON e.ActLocID=al.ActLocID JOIN loc l ON "
         "al.LocID=l.LocID WHERE l.MultipleEvents=0 GROUP BY l.LocID, e.DayOfCamp, e.PeriodID HAVING COUNT(*)>1) x"},
        {"day of camp outside the season",
         "SELECT (SELECT COUNT(*) FROM event WHERE DayOfCamp<0 OR DayOfCamp>=7*(SELECT ParamValue FROM db WHERE "
         "ParamName='MaxWeek')) + (SELECT COUNT(*) FROM timeoffentry WHERE DayOfCamp>=7*(SELECT ParamValue FROM db "
         "WHERE ParamName='MaxWeek'))"},
        {"record changed by an unknown user, or after the camp was entered",
         "SELECT (SELECT COUNT(*) FROM event e LEFT JOIN user u ON e.UpdateBy=u.UserID WHERE u.UserID IS NULL OR "
         "e.UpdateDate>=(SELECT ParamValue FROM db WHERE ParamName='OpenDate')) + (SELECT COUNT(*) FROM staff s "
         "LEFT JOIN user u ON s.UpdateBy=u.UserID WHERE u.UserID IS NULL)"},
    };
    // Every rule runs even after one fails, and the message names the broken one. The session
    // rule, for example, wants weeks 1 to 2 stored as days 0 to 13: 7*(1-1) and 7*2-1. The chain
    // rule compares PeriodID with PeriodID+1, so it holds only while the ids of successive periods
    // are consecutive. For timeoffentry the season rule checks just the upper end, so a negative
    // day there is not counted.
    for (const auto& [rule, sql] : rules) EXPECT_EQ(Number(QString::fromLatin1(sql)), 0) << rule;

    // Stored days agree with the program's calendar, both ways.
    Data::RowSet days;
    // UNION drops duplicates across both tables, so each combination of day, week and weekday is
    // checked once however many records carry it.
    ASSERT_TRUE(Data::SQLSelect(days, QStringLiteral("SELECT DISTINCT DayOfCamp, Week, Day FROM event UNION SELECT "
                                                     "DayOfCamp, Week, Day FROM timeoffentry")));
    ASSERT_GT(days.RowCount(), 0);
    // Weekdays count from Sunday as 1. The camp opens on a Wednesday, weekday 4, so day 4 is the
    // first Sunday and must be stored as week 1, weekday 1. The first check goes from week and
    // weekday to the day, the second from the day through its date back to the weekday.
    for (; !days.AfterLastRow(); days.MoveNext()) {
        const qint64 day = days.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        const qint64 week = days.Column(QStringLiteral("Week")).IntegerValue();
        const qint64 weekday = days.Column(QStringLiteral("Day")).IntegerValue();
        EXPECT_EQ(Data::DayOfCampFromWeekDay(week, weekday), day) << "week " << week << " weekday " << weekday;
        EXPECT_EQ(Data::WeekdayOf(Data::OpenDate.date().addDays(day)), weekday) << "day " << day;
    }
    // A count of 0 changes says something only about a run that reached its end, so Completed is
    // checked as well.
    const BackupRestore::DayOfCampRepair repair = BackupRestore::FixDayOfCamp();
    EXPECT_TRUE(repair.Completed);
    EXPECT_EQ(repair.Changed, 0) << "the repair finds nothing to change";
}

// The benchmarks run again on a camp twice the size to show that their round
// trips do not grow with the camp: it must hold twice of everything, the
// events and their tickets too.
TEST_F(CampGeneratorTest, TwiceTheScaleGivesTwiceTheCamp)
{
    // The staff table holds campers and staff together, so at scale 1.0 it has 600 + 200 = 800
    // rows and at 2.0 it has 1600.
    const char* const tables[] = {"staff", "bunk", "unit", "event", "btkt", "stkt", "ctkt", "request"};
    std::map<std::string, qint64> rows[2];
    // Index 0 is the full-sized camp and index 1 the doubled one. Weeks stay at 2 in both, so the
    // scale is all that differs between the runs.
    for (int twice = 0; twice < 2; ++twice) {
        CampGen::CampSpec spec;
        spec.Scale = twice ? 2.0 : 1.0;
        spec.Weeks = 2;
        const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
        ASSERT_TRUE(camp.Ok) << camp.Error.toStdString();
        for (const char* table : tables) rows[twice][table] = camp.RowsOf(QLatin1String(table));
        // Without this the second pass would be refused, since the database would still hold the
        // first camp.
        RemoveCamp(camp);
    }
    for (const char* table : tables) {
        // The divisor is at least 1, so a table left empty at scale 1.0 doesn't divide by zero; if
        // it is empty at both scales the ratio is 0 and fails the lower bound. The bounds allow 5
        // percent either way: 1000 rows may become 1900 to 2100.
        const double ratio = double(rows[1][table]) / double(std::max<qint64>(1, rows[0][table]));
        EXPECT_GE(ratio, 1.9) << table << ": " << rows[0][table] << " rows, twice the size " << rows[1][table];
        EXPECT_LE(ratio, 2.1) << table << ": " << rows[0][table] << " rows, twice the size " << rows[1][table];
    }
}

// Seed 11 is generated, refused a second time, removed and generated again, with the first
// checksums as the reference throughout; seed 12 then shows that the checksums do react to the
// seed.
TEST_F(CampGeneratorTest, TheSameSeedGivesTheSameCamp)
{
    const CampGen::CampResult first = CampGen::GenerateCamp(SmallCamp(11));
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    const auto sums = Checksums();
    // One entry for each table named in Checksums. A table added to that statement changes this
    // number too.
    ASSERT_EQ(sums.size(), 10u);

    // A database that holds a camp already is refused, and left alone.
    const CampGen::CampResult again = CampGen::GenerateCamp(SmallCamp(11));
    EXPECT_FALSE(again.Ok);
    EXPECT_FALSE(again.Error.isEmpty());
    EXPECT_EQ(Checksums(), sums);

    RemoveCamp(first);
    const CampGen::CampResult second = CampGen::GenerateCamp(SmallCamp(11));
    ASSERT_TRUE(second.Ok) << second.Error.toStdString();
    EXPECT_EQ(second.TotalRows(), first.TotalRows());
    // Compares the row counts of all generated tables, including those outside the ten with a
    // checksum, and names the table that differs.
    for (const CampGen::TableRows& t : first.Rows) EXPECT_EQ(second.RowsOf(t.Table), t.Rows) << t.Table.toStdString();
    EXPECT_EQ(Checksums(), sums);

    RemoveCamp(second);
    ASSERT_TRUE(CampGen::GenerateCamp(SmallCamp(12)).Ok);
    const auto other = Checksums();
    for (const char* table : {"event", "ctkt", "staff"}) {
        // Builds the database.table key that CHECKSUM TABLE reports. The lookups use at(), which
        // throws on an unknown key, so a misspelt name can't pass as a difference.
        const QString name = TestDB::DatabaseName() + QLatin1Char('.') + QLatin1String(table);
        EXPECT_NE(other.at(name), sums.at(name)) << table << " differs with another seed";
    }
}

}  // namespace
