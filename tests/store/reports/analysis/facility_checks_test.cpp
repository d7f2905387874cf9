// The facility and bunk checks on a small camp: free activity-locations of a
// period, events none of whose bunks has its own counselor on them, and
// people living in a bunk of the other gender, into a text file and into the
// issue list, and a failed query ending the run without a file.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "data/ItemTypes.h"
#include "reports/analysis/FacilityChecks.h"
#include "reports/launchers/Statements.h"

#include <QFile>

#include <optional>

namespace {

using namespace EventsFixture;

// A table of the test database under another name for its lifetime.
class TableAway {
public:
    // Renames the table through the test database's admin connection, so "btkt" becomes
    // "btkt_away" and a query naming it fails for as long as this object lives. An empty name
    // moves nothing, which lets a test case that needs no missing table use the same code path.
    explicit TableAway(QString table) : table_(std::move(table))
    {
        if (!table_.isEmpty()) TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(table_));
    }
    // Puts the table back under its own name when the scope ends, also when a test leaves that
    // scope early. Without this the tests that follow would find the table gone.
    ~TableAway()
    {
        if (!table_.isEmpty()) TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(table_));
    }
    // A copy would rename the same table back a second time in its destructor, so there is exactly
    // one owner for each rename.
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    QString table_;
};

// A text report taken apart: the title under the database heading, the lines
// between the title and the footer (trailing blanks dropped), and whether the
// footer closes it.
struct Page {
    QString Title;
    // Leading blanks are kept, so column positions at the start of a row still count in a
    // comparison. Blank lines and the dashed rule are not in here.
    QStringList Rows;
    bool Footer = false;
};

// Common ground for the checks below: it runs a report routine either into a text file, taken
// apart into a Page, or into an issue list, and makes the locations and sessions that the derived
// fixtures need on top of the small camp.
class FacilityChecksTest : public ReportsTest {
protected:
    static QVariantMap Days(qint64 begin, qint64 end)
    {
        return {{QStringLiteral("DayBegin"), begin}, {QStringLiteral("DayEnd"), end}};
    }

    // Splits the text at the line ends, cuts trailing blanks and drops empty lines and the rule of
    // 80 dashes. What is left must start with the database heading and the title. Otherwise the
    // test is marked as failed and an empty Page comes back, so callers need no check of their
    // own.
    Page Read(const QString& text)
    {
        QStringList lines;
        for (QString line : text.split(End())) {
            while (line.endsWith(QLatin1Char(' '))) line.chop(1);
            if (!line.isEmpty() && line != QString(80, QLatin1Char('-'))) lines << line;
        }
        Page page;
        if (lines.size() < 2 || lines[0].trimmed() != orvo::ReportHeading) {
            ADD_FAILURE() << "no heading in:\n" << text.toStdString();
            return page;
        }
        page.Title = lines[1].trimmed();
        // The size is checked first so that a title standing alone is not taken for the footer.
        // Only the start of the footer is compared, as the rest of that line is not fixed here.
        page.Footer = lines.size() > 2 && lines.last().startsWith(QStringLiteral("Printed "));
        // Skips heading and title and leaves out the footer if there is one: of 6 lines with a
        // footer, 6 - 2 - 1 = 3 are rows. With only heading and title the count is 0 and Rows
        // stays empty.
        page.Rows = lines.mid(2, lines.size() - 2 - (page.Footer ? 1 : 0));
        return page;
    }

    // Lines joined for a readable comparison.
    static std::string Lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

    Page Run(orvo::ReportCallback routine, const QVariantMap& options) { return Read(Text(std::move(routine), options)); }

    // The issue rows of a run into a new issue list, and what the routine returned.
    std::vector<ScriptedOutput::Issues::Row> Issues(orvo::ReportCallback routine, const QVariantMap& options,
                                                   std::optional<bool>& returned)
    {
        orvo::ReportParams params;
        // Wraps the routine to catch its own return value, which is kept apart from the result of
        // RunIssueReport. If the routine is never called, the optional stays unset and a
        // comparison with true or false fails as well.
        params.SetCallback([&returned, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* sink) {
            returned = routine(g, p, sink);
            return *returned;
        });
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        // The number of lists before the run shows whether this run opened exactly one more.
        // Without it, back() could give the rows of an earlier run, or be called on an empty
        // container.
        const size_t lists = output->IssueLists.size();
        EXPECT_TRUE(orvo::RunIssueReport(QStringLiteral("Checks"), params, true));
        if (output->IssueLists.size() != lists + 1) {
            ADD_FAILURE() << "no issue list opened";
            return {};
        }
        return output->IssueLists.back()->Rows;
    }

    // The flag decides whether an event uses the location up: with it set, the location stays
    // available for further events in the same period.
    static qint64 Loc(const QString& name, bool multipleEvents)
    {
        return Make(ItemType::Loc, {{QStringLiteral("Name"), name}, {QStringLiteral("MultipleEvents"), multipleEvents}});
    }
    // Makes the session and links each given bunk to it by a BunkSession record. The gender check
    // finds a bunk only through such a link to a session that overlaps the range.
    qint64 Session(qint64 dayBegin, qint64 dayEnd, const QList<qint64>& bunks)
    {
        const qint64 id = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Days %1").arg(dayBegin)},
                                                   {QStringLiteral("DayBegin"), dayBegin},
                                                   {QStringLiteral("DayEnd"), dayEnd}});
        for (qint64 bunk : bunks)
            Make(ItemType::BunkSession, {{QStringLiteral("BunkID"), bunk}, {QStringLiteral("SessionID"), id}});
        return id;
    }
};

// ---- Available facilities

class AvailableFacilitiesTest : public FacilityChecksTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines below use the camp's
        // activity-location, event type and periods.
        FacilityChecksTest::SetUp();
        // The field takes several events at once; the pool holds a visible
        // event in the first period; the barn only a hidden one; the shed none.
        EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                                       {{QStringLiteral("LocID"), Loc(QStringLiteral("Field"), true)}}));
        const qint64 pool = Loc(QStringLiteral("Pool"), false);
        const qint64 barn = Loc(QStringLiteral("Barn"), false);
        const qint64 shed = Loc(QStringLiteral("Shed"), false);
        const qint64 swim = Act(QStringLiteral("Swim"));
        const qint64 crafts = Act(QStringLiteral("Crafts"));
        // Deep end and Shallow end share the pool, so the one event on Deep end must take both of
        // them off the list for that period.
        const qint64 deepEnd = ActLoc(swim, QStringLiteral("Deep end"), {{QStringLiteral("LocID"), pool}});
        ActLoc(swim, QStringLiteral("Shallow end"), {{QStringLiteral("LocID"), pool}});
        // Two rules meet in the loft: its hidden event must not make the barn busy, and with
        // Findable at 0 it is listed only when the search is not limited to findable places.
        const qint64 loft = ActLoc(crafts, QStringLiteral("Loft"), {{QStringLiteral("LocID"), barn},
                                                                     {QStringLiteral("Findable"), 0}});
        ActLoc(crafts, QStringLiteral("Bench"), {{QStringLiteral("LocID"), shed}});
        Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
        Event(deepEnd, camp.EType, 1, camp.Periods[0]);
        Event(loft, camp.EType, 1, camp.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
    }

    // The button's options for day 1 and one period.
    QVariantMap Options(qint64 period, bool findableOnly) const
    {
        const Reports::BoundStatement statement = Reports::AvailableFacilities(1, period, findableOnly);
        // The heading is printed after the report's own title and holds the period's record ID,
        // not its place in the day, which is why the test builds its expected title from the same
        // ID.
        return {{QStringLiteral("Heading"), QStringLiteral("Day 1   Period %1").arg(period)},
                {orvo::kSQLKey, statement.Sql},
                {orvo::kSQLValuesKey, statement.Values}};
    }
};

TEST_F(AvailableFacilitiesTest, ListsEachFreeActivityLocationUnderTheDayAndPeriod)
{
    struct Case {
        const char* what;
        int period;
        bool findableOnly;
        QStringList rows;
    };
    // The period here is an index into camp.Periods. In period 0 both Swim places drop out because
    // the pool is busy, while Archery Range stays because its field takes several events. Period 1
    // has no events, so all five are free. The rows are expected in order of activity and then
    // location name.
    const Case cases[] = {
        {"a busy location keeps all its activity-locations off", 0, false,
         {QStringLiteral("Archery Range"), QStringLiteral("Crafts Bench"), QStringLiteral("Crafts Loft")}},
        {"findable ones only", 0, true, {QStringLiteral("Archery Range"), QStringLiteral("Crafts Bench")}},
        {"a free period", 1, false,
         {QStringLiteral("Archery Range"), QStringLiteral("Crafts Bench"), QStringLiteral("Crafts Loft"),
          QStringLiteral("Swim Deep end"), QStringLiteral("Swim Shallow end")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 period = camp.Periods[c.period];
        const Page page = Run(Reports::PrintAvailableFacilities, Options(period, c.findableOnly));
        EXPECT_EQ(page.Title, QStringLiteral("Available Facilities Day 1   Period %1").arg(period));
        EXPECT_EQ(Lines(page.Rows), Lines(c.rows));
        EXPECT_TRUE(page.Footer);
    }

    // Nothing free: the heading, a gap and the footer.
    QVariantMap none = Options(camp.Periods[0], false);
    // Replaces the stored query by one that finds no record, as no activity has an ID below 0. It
    // still yields the two columns ActName and ActLocName. The values must be replaced along with
    // it, because this statement has a single placeholder.
    none.insert(orvo::kSQLKey, QStringLiteral("SELECT `Name` AS ActName, `Name` AS ActLocName FROM act WHERE ActID<?"));
    none.insert(orvo::kSQLValuesKey, QVariantList{0});
    const Page empty = Run(Reports::PrintAvailableFacilities, none);
    EXPECT_TRUE(empty.Rows.isEmpty());
    EXPECT_TRUE(empty.Footer);
}

// ---- Events without bunk counselors

class BunkCounselorsTest : public FacilityChecksTest {
protected:
    void SetUp() override
    {
        FacilityChecksTest::SetUp();
        const qint64 c1 = camp.Bunks[0], c2 = camp.Bunks[1];
        // Cal and Dee are the active counselors of the first and second bunk. Ina belongs to the
        // first bunk too but is inactive, so her ticket must not count as cover.
        const qint64 cal = Staff(QStringLiteral("Cal"), QStringLiteral("One"), {{QStringLiteral("BunkID"), c1}});
        const qint64 dee = Staff(QStringLiteral("Dee"), QStringLiteral("Two"), {{QStringLiteral("BunkID"), c2}});
        const qint64 ina = Staff(QStringLiteral("Ina"), QStringLiteral("Gone"),
                                 {{QStringLiteral("BunkID"), c1}, {QStringLiteral("Active"), 0}});
        const qint64 cy = Camper(QStringLiteral("Cy"), QStringLiteral("Camper"), c1);
        const qint64 roamer = Staff(QStringLiteral("Ro"), QStringLiteral("Amer"));
        const qint64 lake = ActLoc(Act(QStringLiteral("Canoe")), QStringLiteral("Lake"));
        const qint64 signup = EType(QStringLiteral("Pick"), {{QStringLiteral("CamperSignup"), 1}});
        const qint64 p1 = camp.Periods[0], p2 = camp.Periods[1], p3 = camp.Periods[2];

        // One bunk's counselor keeps both bunks of the event off.
        qint64 e = Event(camp.ActLoc, camp.EType, 1, p2);
        BunkTicket(e, c1);
        BunkTicket(e, c2);
        // Dee belongs to the second bunk only, yet the first bunk must not be listed either: one
        // counselor from any of the event's bunks is enough for the whole event.
        StaffTicket(e, dee);
        // No counselor of either bunk (a staff member without a bunk does not count).
        e = Event(lake, camp.EType, 1, p1);
        // The second bunk gets its ticket first on purpose for the comparison: Cabin 1 is still
        // expected ahead of Cabin 2, so the order has to come from the report and not from the
        // order of insertion.
        BunkTicket(e, c2);
        BunkTicket(e, c1);
        StaffTicket(e, roamer);
        // An inactive counselor and a camper of the bunk do not count; no event type.
        e = Event(camp.ActLoc, 0, 2, p1);
        BunkTicket(e, c1);
        StaffTicket(e, ina);
        StaffTicket(e, cy);
        // Hidden, of a sign-up type, without bunks: never listed.
        BunkTicket(Event(lake, camp.EType, 1, p3, {{QStringLiteral("HiddenEvent"), 1}}), c1);
        BunkTicket(Event(lake, signup, 1, p3), c1);
        // With no bunk ticket there is no bunk to print a row for, even though nobody is on the
        // event's staff.
        Event(lake, camp.EType, 1, p1);
        // A counselor on an event of the bunk's own.
        e = Event(lake, camp.EType, 2, p2);
        BunkTicket(e, c1);
        StaffTicket(e, cal);
        // Past the first range.
        BunkTicket(Event(lake, camp.EType, 3, p1), c2);
    }

    // Builds a row as the report lays it out: day and period padded to 16 characters, the bunk
    // padded to 16, then the activity. "Cabin 1" has 7 characters, so 9 blanks follow it. A longer
    // text would be kept whole and push the rest to the right.
    static QString Line(qint64 day, const QString& period, const QString& bunk, const QString& act)
    {
        return (Data::DayLabel(day) + QLatin1Char(' ') + period).leftJustified(16) + bunk.leftJustified(16) + act;
    }
};

// The same parameters are used for three runs with only the day keys changed, so the routine has
// to read the range anew on each run instead of keeping the first one.
TEST_F(BunkCounselorsTest, ListsEachBunkOfEventsWithoutTheirCounselorsForTheRangeOfEachRun)
{
    const QStringList firstTwoDays{Line(1, QStringLiteral("1"), QStringLiteral("Cabin 1"), QStringLiteral("Canoe")),
                                   Line(1, QStringLiteral("1"), QStringLiteral("Cabin 2"), QStringLiteral("Canoe")),
                                   Line(2, QStringLiteral("1"), QStringLiteral("Cabin 1"), QStringLiteral("Archery"))};

    orvo::ReportParams params;
    params.SetCallback(Reports::PrintEventsWithoutBunkCounselors);
    params.Insert(orvo::kDayBeginKey, 1);
    params.Insert(orvo::kDayEndKey, 2);
    Page page = Read(RunToFile(*output, params, orvo::kTextFile));
    EXPECT_EQ(page.Title, QStringLiteral("Events without Cabin Counselors"));
    EXPECT_EQ(Lines(page.Rows), Lines(firstTwoDays));
    EXPECT_TRUE(page.Footer);

    // A re-run with a new range (as the preview's day button makes) reports
    // the new days.
    params.Insert(orvo::kDayEndKey, 3);
    page = Read(RunToFile(*output, params, orvo::kTextFile));
    // This event has no staff ticket of any kind, so an event without staff counts as one without
    // its bunk's counselor.
    const QString thirdDay = Line(3, QStringLiteral("1"), QStringLiteral("Cabin 2"), QStringLiteral("Canoe"));
    EXPECT_EQ(Lines(page.Rows), Lines(firstTwoDays + QStringList{thirdDay}));

    // No events lie on days 4 to 9. The page must still have its heading, title and footer, as
    // Read reports a failure when the first two are missing.
    params.Insert(orvo::kDayBeginKey, 4);
    params.Insert(orvo::kDayEndKey, 9);
    page = Read(RunToFile(*output, params, orvo::kTextFile));
    EXPECT_TRUE(page.Rows.isEmpty());
    EXPECT_TRUE(page.Footer);
}

// ---- Bunk gender issues

class BunkGenderTest : public FacilityChecksTest {
protected:
    void SetUp() override
    {
        FacilityChecksTest::SetUp();
        const qint64 boys = camp.Bunks[0], girls = camp.Bunks[1];
        // This bunk is given no gender, so neither the girl nor the boy placed in it below may be
        // listed.
        const qint64 mixed = Bunk(QStringLiteral("Cabin 3"), 3);
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, boys, {{QStringLiteral("Gender"), 1}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, girls, {{QStringLiteral("Gender"), 2}}));
        // The boys' bunk runs in both sessions, the girls' in the second only.
        Session(1, 7, {boys, mixed});
        Session(8, 14, {boys, girls});
        const auto gender = [](int g) { return Data::ColumnValues{{QStringLiteral("Gender"), g}}; };

        amy = Camper(QStringLiteral("Amy"), QStringLiteral("Adams"), boys, gender(2));
        // Kim's gender is left unset, and in a bunk that has one this is reported like a mismatch.
        kim = Staff(QStringLiteral("Kim"), QStringLiteral("Young"), {{QStringLiteral("BunkID"), boys}});  // not given
        Camper(QStringLiteral("Tom"), QStringLiteral("Boyd"), boys, gender(1));
        // Ida would be a mismatch like Amy, but being inactive she must not appear in any of the
        // expected lists.
        Camper(QStringLiteral("Ida"), QStringLiteral("Gone"), boys, {{QStringLiteral("Gender"), 2}, {QStringLiteral("Active"), 0}});
        max = Camper(QStringLiteral("Max"), QStringLiteral("Moe"), girls, gender(1));
        Staff(QStringLiteral("Sue"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), girls}, {QStringLiteral("Gender"), 2}});
        Camper(QStringLiteral("Liv"), QStringLiteral("Mix"), mixed, gender(2));
        Camper(QStringLiteral("Lou"), QStringLiteral("Mix"), mixed, gender(1));
    }
    // Record IDs of the three people who are listed, filled in by SetUp so that the issue rows can
    // be checked against them.
    qint64 amy = 0, kim = 0, max = 0;
};

TEST_F(BunkGenderTest, ListsEachMismatchOncePerBunkForTheSessionsOfTheRange)
{
    // The report puts the word "Cabin" before the bunk's name, and the name itself is "Cabin 1",
    // hence the doubled word.
    const QString kimLine = QStringLiteral("Cabin Cabin 1: Kim Young");
    const QString amyLine = QStringLiteral("Cabin Cabin 1: Amy Adams");
    const QString maxLine = QStringLiteral("Cabin Cabin 2: Max Moe");
    struct Case {
        const char* what;
        qint64 begin, end;
        QStringList rows;
    };
    // Days 1 to 14 meet both sessions of the boys' bunk, yet each person is expected once. Range 7
    // to 8 touches session 1 to 7 on its last day and 8 to 14 on its first, so both ends are
    // inclusive. Range 2 to 5 meets only the first session, where the girls' bunk is not linked,
    // so Max drops out.
    const Case cases[] = {
        {"both sessions of the boys' bunk overlap", 1, 14, {kimLine, amyLine, maxLine}},
        {"the last day of one session and the first of the next", 7, 8, {kimLine, amyLine, maxLine}},
        {"the girls' bunk has no session then", 2, 5, {kimLine, amyLine}},
        {"no session at all", 20, 21, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Page page = Run(Reports::PrintBunkGenderIssues, Days(c.begin, c.end));
        EXPECT_EQ(page.Title, QStringLiteral("Cabin Gender Issues"));
        EXPECT_EQ(Lines(page.Rows), Lines(c.rows));
        EXPECT_TRUE(page.Footer);
    }
}

TEST_F(BunkGenderTest, IssueRowsOpenThePeople)
{
    std::optional<bool> returned;
    const auto rows = Issues(Reports::PrintBunkGenderIssues, Days(1, 14), returned);
    EXPECT_EQ(returned, true);
    // Stops the test on a wrong count, because the loop below runs over the rows and would
    // otherwise read past the three expected entries.
    ASSERT_EQ(rows.size(), 3u);
    const std::pair<QString, qint64> expected[] = {{QStringLiteral("Cabin Cabin 1: Kim Young"), kim},
                                                   {QStringLiteral("Cabin Cabin 1: Amy Adams"), amy},
                                                   {QStringLiteral("Cabin Cabin 2: Max Moe"), max}};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Text, expected[i].first);
        // Staff and campers share one item type here: Kim is staff, Amy and Max are campers.
        EXPECT_EQ(rows[i].ItemType, ItemTypePerson);
        EXPECT_EQ(rows[i].RecordID, expected[i].second);
    }
}

// ---- Every routine

TEST_F(BunkGenderTest, TheListingsSendNothingToTheIssueList)
{
    // Mismatches, free places and uncovered events are all there to be found.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::ActLoc, camp.ActLoc,
                                   {{QStringLiteral("LocID"), Loc(QStringLiteral("Field"), false)}}));
    const Reports::BoundStatement free = Reports::AvailableFacilities(1, camp.Periods[0], false);
    // An event with a bunk but no staff, on day 8, gives the counselor report a row to print. The
    // facilities query is for day 1, so this event does not make the field busy there.
    BunkTicket(Event(camp.ActLoc, camp.EType, 8, camp.Periods[0]), camp.Bunks[0]);
    const QVariantMap facilities{{QStringLiteral("Heading"), QStringLiteral("Day 1")},
                                 {orvo::kSQLKey, free.Sql},
                                 {orvo::kSQLValuesKey, free.Values}};
    const std::pair<orvo::ReportCallback, QVariantMap> listings[] = {
        {Reports::PrintAvailableFacilities, facilities},
        {Reports::PrintEventsWithoutBunkCounselors, Days(1, 14)},
    };
    // Each listing runs twice. Into the issue list it must succeed and send no rows; into a text
    // file the same options must give rows, which proves that the empty issue list is not just due
    // to a lack of data.
    for (const auto& [routine, options] : listings) {
        std::optional<bool> returned;
        EXPECT_TRUE(Issues(routine, options, returned).empty());
        EXPECT_EQ(returned, true);
        EXPECT_FALSE(Run(routine, options).Rows.isEmpty());
    }
}

TEST_F(BunkGenderTest, AFailedQueryEndsTheRunWithoutAFile)
{
    // This routine takes its statement from the parameters, so naming a table that does not exist
    // makes it fail. The other two build their own queries, and for them a table they read is
    // renamed away.
    const QVariantMap facilities{{QStringLiteral("Heading"), QStringLiteral("Day 1")},
                                 {orvo::kSQLKey, QStringLiteral("SELECT ActName, ActLocName FROM nowhere")},
                                 {orvo::kSQLValuesKey, QVariantList{}}};
    struct Case {
        const char* what;
        orvo::ReportCallback routine;
        QVariantMap options;
        QString away;
    };
    const Case cases[] = {
        {"available facilities", Reports::PrintAvailableFacilities, facilities, QString()},
        {"events without bunk counselors", Reports::PrintEventsWithoutBunkCounselors, Days(1, 14),
         QStringLiteral("btkt")},
        {"bunk gender issues", Reports::PrintBunkGenderIssues, Days(1, 14), QStringLiteral("bunksession")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> returned;
        orvo::ReportParams params;
        params.SetCallback([&returned, &c](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = c.routine(g, p, issues);
            return *returned;
        });
        for (auto it = c.options.begin(); it != c.options.end(); ++it) params.Insert(it.key(), it.value());
        // Removes the file an earlier run may have left, so that the check at the end speaks only
        // of this run.
        QFile::remove(output->FileName);
        // Starts as true so that the false expected below can come only from RunReport.
        bool ran = true;
        {
            // The inner scope brings the table back before the results are checked and before the
            // next case starts. The prompter is made after the table is moved and so goes first,
            // while the table is still away.
            TableAway away(c.away);
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            ran = orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationPortrait, true, params, true,
                                  orvo::kTextFile);
        }
        // The routine's own false must carry through to the result of RunReport, and no file may
        // be left behind from the run that broke off.
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(ran);
        EXPECT_FALSE(output->FileExists());
    }
}

}  // namespace
