// A failed query stops every schedule printout: the routine returns false
// after the one message of the SQL layer (a routine that went on to its next
// subject or query would raise a second one), and the engine keeps no file
// and puts the output kind back.

#include "reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/ItemTypes.h"

#include <QFile>

namespace {

using namespace EventsFixture;

// A table (or view) of the test database under another name for its lifetime.
class TableAway {
public:
    // An empty name makes the whole object idle: nothing is renamed here or on the way out. The
    // case that fails by its statement instead of a missing table relies on this. Otherwise both
    // places of %1 take the name, so "event" becomes "event_away".
    explicit TableAway(QString table) : table_(std::move(table))
    {
        if (!table_.isEmpty()) TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    ~TableAway()
    {
        // Runs at the end of the scope however it is left, so the next case finds its tables
        // again. The name must be the one the constructor used.
        if (!table_.isEmpty()) TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_));
    }
    // A copy would rename the table back a second time, when its "_away" name is already gone.
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    QString table_;
};

// Holds one small camp in which the subjects the cases print have something to show, so that a run
// stopped by a failure differs from a run with nothing to print.
class FailedQueryTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        const qint64 area = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Field")}});
        // The area is made first because the location stores its id.
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Meadow")},
                                                {QStringLiteral("AreaID"), area},
                                                {QStringLiteral("MedsNeeded"), 1}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc, {{QStringLiteral("LocID"), loc}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("StaffNameOnBunkSched"), 1}}));
        dana = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"),
                     {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("Dept1ID"), camp.Dept}});
        // The two campers are in different bunks, and only Ann gets a ticket below.
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0]);
        bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), camp.Bunks[1]);
        const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
        BunkTicket(e, camp.Bunks[0]);
        StaffTicket(e, dana);
        CamperTicket(e, ann);
    }
    qint64 dana = 0, ann = 0, bob = 0;
};

// Each case runs twice on the same parameters: once whole, then with one table or statement
// broken. The first run shows that the options are good, so the false of the second can be put
// down to the failed query.
TEST_F(FailedQueryTest, EveryRoutineStopsAndTheRunKeepsNothing)
{
    // Lists name two subjects, so that a routine that wrongly went on after the first would have a
    // second to fail on.
    const QString bunks = QStringLiteral("%1,%2").arg(camp.Bunks[0]).arg(camp.Bunks[1]);
    const QString campers = QStringLiteral("%1,%2").arg(ann).arg(bob);
    // One id listed twice serves as two subjects: both places of %1 are filled, so an id of 7
    // gives "7,7". The staff and activity cases below do the same.
    const QString depts = QStringLiteral("%1,%1").arg(camp.Dept);
    const QVariantMap days{{QStringLiteral("DayBegin"), 1}, {QStringLiteral("DayEnd"), 2}};
    // Takes its map by value, adds the two day keys and returns the result. A day key already in
    // the map would be overwritten.
    const auto with = [&days](QVariantMap more) {
        for (auto it = days.begin(); it != days.end(); ++it) more.insert(it.key(), it.value());
        return more;
    };
    const QVariantMap deptDay{{QStringLiteral("DeptList"), depts}, {QStringLiteral("DayOfCamp"), 1},
                              {QStringLiteral("EType"), -1},       {QStringLiteral("ShowStaff"), true},
                              {QStringLiteral("IncludeCampers"), true}, {QStringLiteral("Chains"), false},
                              {QStringLiteral("PageBreaks"), false}};
    const QVariantMap medical{{QStringLiteral("DayOfCamp"), 1}, {QStringLiteral("ShowStaff"), true}};
    // The one value in the list fills the one question mark, so the statement picks the events of
    // day 1.
    const QVariantMap eventList{
        {QStringLiteral("sql"), QStringLiteral("SELECT EventID, HiddenEvent FROM event WHERE DayOfCamp=?")},
        {QStringLiteral("sqlvalues"), QVariantList{1}},
        {QStringLiteral("RainyDay"), false},
        {QStringLiteral("HotDay"), false},
        {QStringLiteral("ShowStaff"), true},
        {QStringLiteral("IncludeCampers"), true}};
    const QVariantMap fromSQL = with({{QStringLiteral("sql"), QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=?")},
                                      {QStringLiteral("sqlvalues"), QVariantList{10}}});

    // Each case fills just one of the last two fields and leaves the other empty.
    struct Case {
        const char* name;
        orvo::ReportCallback routine;
        QVariantMap options;
        QString away;    // the table taken away for the failing run
        QString badSQL;  // or the statement under "sql" for it
    };
    // Routines that read in several steps appear more than once with different tables taken away.
    // The medical events, for example, fail once on "firstevents" and once on "stkt", so a later
    // query is tried as well as an early one.
    const Case cases[] = {
        {"bunk grids", Reports::PrintBunkSchedules, with({{QStringLiteral("BunkList"), bunks}, {QStringLiteral("ShowStaff"), true}}),
         QStringLiteral("event"), QString()},
        {"bunk grids, the cells' staff", Reports::PrintBunkSchedules,
         with({{QStringLiteral("BunkList"), bunks}, {QStringLiteral("ShowStaff"), false}}), QStringLiteral("staffnames1"), QString()},
        {"staff grids", Reports::PrintStaffSchedules, with({{QStringLiteral("StaffList"), QStringLiteral("%1,%1").arg(dana)}}),
         QStringLiteral("stkt"), QString()},
        {"camper grids", Reports::PrintCamperSchedules, with({{QStringLiteral("StaffList"), campers}}), QStringLiteral("ctkt"), QString()},
        {"camper grids of a query, a grid", Reports::PrintCamperScheduleFromSQL, fromSQL, QStringLiteral("btkt"), QString()},
        {"camper grids of a query, the query", Reports::PrintCamperScheduleFromSQL, fromSQL, QString(),
         QStringLiteral("SELECT StaffID FROM nowhere")},
        {"activity tables", Reports::PrintActivitySchedules,
         with({{QStringLiteral("List"), QStringLiteral("%1,%1").arg(camp.ActLoc)}, {QStringLiteral("ShowStaff"), true}}),
         QStringLiteral("event"), QString()},
        {"department tables, the staff", Reports::PrintDeptTimeSchedules,
         with({{QStringLiteral("DeptList"), depts}, {QStringLiteral("ShowStaff"), true}}), QStringLiteral("staffnames1"), QString()},
        {"sign-up sheets", Reports::PrintSignupSheets, with({{QStringLiteral("StaffList"), campers}}),
         QStringLiteral("request"), QString()},
        {"department staff", Reports::PrintDeptStaffSchedules, with({{QStringLiteral("DeptList"), depts}}),
         QStringLiteral("stkt"), QString()},
        {"campers by bunk", Reports::PrintCamperBunkSchedules, with({{QStringLiteral("BunkList"), bunks}}),
         QStringLiteral("ctkt"), QString()},
        {"department events", Reports::PrintDeptEvents, deptDay, QStringLiteral("event"), QString()},
        {"department events, the campers", Reports::PrintDeptEvents, deptDay, QStringLiteral("ctkt"), QString()},
        {"medical events", Reports::PrintMedicalEvents, medical, QStringLiteral("firstevents"), QString()},
        {"medical events, the staff", Reports::PrintMedicalEvents, medical, QStringLiteral("stkt"), QString()},
        {"event list", Reports::PrintEventList, eventList, QStringLiteral("event"), QString()},
        {"event list, the staff", Reports::PrintEventList, eventList, QStringLiteral("stkt"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empty means the routine was never called, which the checks below tell apart from a
        // returned false.
        std::optional<bool> returned;
        orvo::ReportParams params;
        // The wrapper records the routine's own answer before handing it on to the engine, whose
        // result is checked separately. It holds the variable by reference, so both runs report
        // through it.
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = c.routine(g, p, issues);
            return *returned;
        });
        for (auto it = c.options.begin(); it != c.options.end(); ++it) params.Insert(it.key(), it.value());

        // The same run prints whole while nothing fails.
        {
            ScopedPrompter quiet;
            // Comparing with QString() also rejects an empty text, since Qt treats null and empty
            // strings as equal.
            EXPECT_NE(RunToFile(*output, params, orvo::kTextFile), QString());
            EXPECT_EQ(returned, true);
        }

        // Replaced only now, so that the whole run above used the working statement.
        if (!c.badSQL.isEmpty()) params.Insert(orvo::kSQLKey, c.badSQL);
        // A known starting value, different from the text file asked for below, so that the check
        // after the run can see whether it was put back.
        Data::PrintTo = orvo::kScreen;
        // A file left from the whole run would otherwise be taken for one kept by the failed run.
        QFile::remove(output->FileName);
        returned.reset();
        bool ran = true;
        {
            // The inner block ends before the checks, so the table is back under its own name by
            // then, even if one of them fails.
            TableAway away(c.away);
            ScopedPrompter prompter;
            // Must be set before the run, which raises the message. Only the start of the text is
            // given.
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            ran = orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                  orvo::kTextFile);
        }
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(output->FileExists());
        EXPECT_EQ(Data::PrintTo, orvo::kScreen);
        EXPECT_FALSE(orvo::OutputOpen());
    }
}

}  // namespace
