// The counselor coverage summary and the staff department mix on a small
// camp: their text and CSV forms (a row a line, the heads once), grouping by
// person and bunk rather than by name, the events that do not count, the
// department scores, an empty report and a failing query.

#include "../reports_fixture.h"

#include "reports/staff/CoverageReports.h"
#include "support/ScriptedPrompter.h"

#include "../../orvo/pdf_tools.h"

#include "data/ItemTypes.h"

namespace {

using namespace EventsFixture;

// Adds two departments, each with one activity at a location, to the camp of the base fixture. A
// test makes events with Day, puts people on them with StaffTicket and prints with Run, which
// always asks for days 1 to 3; an event on day 4 is therefore the way to get one outside the
// range. Expected files are built with Lines.
class CoverageTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // These words become the column heads of the coverage report, for tickets of level 1, 2
        // and 3 in that order. They are globals, so the expected heads in the tests depend on them
        // being set here.
        Data::StktLevel1Word = QStringLiteral("Lead");
        Data::StktLevel2Word = QStringLiteral("Assist");
        Data::StktLevel3Word = QStringLiteral("Trainee");
        arts = Dept(QStringLiteral("Arts"));
        lake = Dept(QStringLiteral("Lake"));
        // paint and swim are activity-locations, the ids an event is made from, not the ids of the
        // activities themselves.
        paint = ActLoc(Act(QStringLiteral("Painting"), arts), QStringLiteral("Studio"));
        swim = ActLoc(Act(QStringLiteral("Swim"), lake), QStringLiteral("Dock"));
    }

    // An event of the activity-location on the day, with the bunks ticketed.
    qint64 Day(qint64 actLoc, qint64 day, std::initializer_list<qint64> bunks = {}, const Data::ColumnValues& more = {})
    {
        // Each call makes an event of its own, in the first period whatever the day. Two calls for
        // one day give two events that count separately: half1 gets its Sports count of 2 from two
        // events on day 1.
        const qint64 e = Event(actLoc, camp.EType, day, camp.Periods[0], more);
        for (const qint64 bunk : bunks) BunkTicket(e, bunk);
        return e;
    }

    // The routine's output for days 1 to 3, the footer replaced by "<footer>".
    QString Run(orvo::ReportCallback routine, qint64 kind)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        // Both ends belong to the range: tickets on day 1 and on day 3 count, one on day 4 does
        // not.
        params.Insert(orvo::kDayBeginKey, 1);
        params.Insert(orvo::kDayEndKey, 3);
        QString text = RunToFile(*output, params, kind);
        // The check for an empty footer is needed because QString::replace with an empty search
        // text would insert the replacement around every character.
        if (!orvo::ReportFooter.isEmpty()) text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        return text;
    }

    // No line end follows the last entry, so an expected text that stops at the footer also checks
    // that nothing comes after it.
    static QString Lines(const QStringList& lines) { return lines.join(End()); }

    qint64 arts = 0, lake = 0, paint = 0, swim = 0;
};

// Two bunks of one display order, two counselors of one name in a bunk, a
// nickname, every level, and tickets that must not count: a hidden event, a
// day outside the range, an inactive counselor, a counselor on another bunk's
// event, an event without the counselor's bunk.
TEST_F(CoverageTest, CoverageListsEachBunksOwnCounselorsByLevel)
{
    const qint64 cabin = camp.Bunks[0];
    // Birch is made before Aspen with the same display order, yet Aspen must be printed first:
    // equal orders are settled by name, not by order of creation.
    const qint64 birch = Bunk(QStringLiteral("Birch"), 5);
    const qint64 aspen = Bunk(QStringLiteral("Aspen"), 5);
    const auto living = [](qint64 bunk) { return Data::ColumnValues{{QStringLiteral("BunkID"), bunk}}; };
    // With one name and one bunk, only the id tells these two apart. Grouping by name would merge
    // them into one row of Lead 3 and Assist 1, instead of the rows 2, 0 and 1, 1.
    const qint64 sam1 = Staff(QStringLiteral("Sam"), QStringLiteral("Lee"), living(cabin));
    const qint64 sam2 = Staff(QStringLiteral("Sam"), QStringLiteral("Lee"), living(cabin));
    // UseNickname makes the report print Kit alone, without first or last name. The row still
    // stands after the two Lees.
    const qint64 kit = Staff(QStringLiteral("Katherine"), QStringLiteral("Moss"),
                             {{QStringLiteral("BunkID"), cabin},
                              {QStringLiteral("Nickname"), QStringLiteral("Kit")},
                              {QStringLiteral("UseNickname"), 1}});
    const qint64 zoe = Staff(QStringLiteral("Zoe"), QStringLiteral("Adams"), living(birch));
    const qint64 yan = Staff(QStringLiteral("Yan"), QStringLiteral("Baker"), living(aspen));
    const qint64 away = Staff(QStringLiteral("Old"), QStringLiteral("Hand"),
                              {{QStringLiteral("BunkID"), cabin}, {QStringLiteral("Active"), 0}});

    // All three bunks are on this event, so every counselor's own bunk is covered and each ticket
    // counts once at its level, except that of the inactive person.
    const qint64 all = Day(camp.ActLoc, 1, {cabin, birch, aspen});
    StaffTicket(all, sam1, 1);
    StaffTicket(all, sam2, 2);
    StaffTicket(all, kit, 3);
    StaffTicket(all, zoe, 1);
    StaffTicket(all, yan, 2);
    StaffTicket(all, away, 1);
    // The last day of the range. It brings sam1 to two Leads and gives sam2 a Lead beside the
    // Assist of day 1, so one row can hold counts in several columns.
    const qint64 last = Day(camp.ActLoc, 3, {cabin});
    StaffTicket(last, sam1, 1);
    StaffTicket(last, sam2, 1);
    // From here on each ticket would raise a Lead count if its rule were dropped: sam1 would show
    // more than 2, Zoe more than 1.
    StaffTicket(Day(camp.ActLoc, 2, {cabin}, {{QStringLiteral("HiddenEvent"), 1}}), sam1, 1);
    StaffTicket(Day(camp.ActLoc, 4, {cabin}), sam1, 1);
    // Visible and inside the range, but only Birch is ticketed while sam1 lives in Cabin 1. The
    // counselor's own bunk has to be on the event.
    StaffTicket(Day(camp.ActLoc, 2, {birch}), sam1, 1);
    StaffTicket(Day(camp.ActLoc, 2), zoe, 1);

    // The leading spaces centre the title on the text page. The CSV file has the title without
    // them, so that check trims it.
    const QString title =
        QStringLiteral("                   Cabin Counselor Coverage Summary ") + Data::DayRangeText(1, 3);
    const QString text = Run(Reports::PrintCounselorCoverage, orvo::kTextFile);
    EXPECT_EQ(text,
              Lines({QStringLiteral("                                   Camp Test"), title, QString(),
                     QStringLiteral("                                           Lead         Assist         Trainee"),
                     QStringLiteral("Cabin 1 Sam Lee                             2             0              0"),
                     QStringLiteral("Cabin 1 Sam Lee                             1             1              0"),
                     QStringLiteral("Cabin 1 Kit                                 0             0              1"),
                     QStringLiteral("Aspen Yan Baker                             0             1              0"),
                     QStringLiteral("Birch Zoe Adams                             1             0              0"), QString(),
                     QStringLiteral("<footer>")}))
        << text.toStdString();
    // The CSV file has no blank line between title and heads, as the text has, and leaves plain
    // words and numbers unquoted.
    const QString csv = Run(Reports::PrintCounselorCoverage, orvo::kCSVFile);
    EXPECT_EQ(csv,
              Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"") + title.trimmed() + QStringLiteral("\""),
                     QStringLiteral(",Lead,Assist,Trainee"), QStringLiteral("\"Cabin 1 Sam Lee\",2,0,0"),
                     QStringLiteral("\"Cabin 1 Sam Lee\",1,1,0"), QStringLiteral("\"Cabin 1 Kit\",0,0,1"),
                     QStringLiteral("\"Aspen Yan Baker\",0,1,0"), QStringLiteral("\"Birch Zoe Adams\",1,0,0"), QString(),
                     QStringLiteral("\"<footer>\"")}))
        << csv.toStdString();
}

// The department mix: one row per person (two of one name stay apart), the
// slots with events named with target and count, a nickname alone, tickets
// outside the range or hidden left out, people without a second department or
// without counted events left out, and targets that do not make 100.
TEST_F(CoverageTest, DeptMixScoresEachPersonsSplitAgainstTheTargets)
{
    // Fills the first two department slots and appends them to the columns passed in, so a
    // nickname can travel in the same list. A zero as second department means that there is none.
    const auto depts = [&](qint64 d1, qint64 t1, qint64 d2, qint64 t2, Data::ColumnValues more = {}) {
        more.push_back({QStringLiteral("Dept1ID"), d1});
        more.push_back({QStringLiteral("Dept1Target"), t1});
        more.push_back({QStringLiteral("Dept2ID"), d2});
        more.push_back({QStringLiteral("Dept2Target"), t2});
        return more;
    };
    // The score is 1 less the gaps between each department's share of the events and its target,
    // in whole percent. half1 ends with 2 Sports and 1 Arts: shares 2/3 and 1/3 against 1/2 each,
    // two gaps of 1/6, so 66%. half2 has Sports alone: two gaps of 1/2, so 0%.
    const qint64 half1 = Staff(QStringLiteral("Sam"), QStringLiteral("Lee"), depts(camp.Dept, 50, arts, 50));
    const qint64 half2 = Staff(QStringLiteral("Sam"), QStringLiteral("Lee"), depts(camp.Dept, 50, arts, 50));
    // Kit's one event belongs to the second slot. The first slot, without events, is printed blank
    // rather than with a count of zero, though its target still lowers the score.
    const qint64 kit = Staff(QStringLiteral("Katherine"), QStringLiteral("Moss"),
                             depts(arts, 60, lake, 40,
                                   {{QStringLiteral("Nickname"), QStringLiteral("Kit")}, {QStringLiteral("UseNickname"), 1}}));
    // 50 and 49 make 99, so the message takes the place of the score and no department is printed
    // for Ann, in spite of her counted event.
    const qint64 odd = Staff(QStringLiteral("Ann"), QStringLiteral("Avery"), depts(camp.Dept, 50, lake, 49));
    const qint64 single = Staff(QStringLiteral("Bo"), QStringLiteral("Single"), depts(camp.Dept, 100, 0, 0));
    const qint64 elsewhere = Staff(QStringLiteral("Cy"), QStringLiteral("Apart"), depts(camp.Dept, 50, arts, 50));

    // half1 stands twice to get two events. These tickets are of level 2 and the later ones of
    // level 1: the level plays no part in the mix.
    for (const qint64 p : {half1, half1, half2, odd, single}) StaffTicket(Day(camp.ActLoc, 1), p, 2);
    StaffTicket(Day(paint, 3), half1, 1);
    // Counting either this hidden event or the one on day 4 would give half1 two Arts beside two
    // Sports and a score of 100% instead of 66%.
    StaffTicket(Day(paint, 2, {}, {{QStringLiteral("HiddenEvent"), 1}}), half1, 1);
    StaffTicket(Day(paint, 4), half1, 1);
    StaffTicket(Day(swim, 2), kit, 1);
    // Lake is neither of this person's departments, so no event counts and the person gets no row.
    StaffTicket(Day(swim, 2), elsewhere, 1);

    const QString title = QStringLiteral("Cabin Counselor Department Mix ") + Data::DayRangeText(1, 3);
    const QString text = Run(Reports::PrintStaffDeptMix, orvo::kTextFile);
    // "Department 3" centred at its stop would pass the page's 80 characters:
    // its column moves left into the room the head before it leaves.
    EXPECT_EQ(text.section(End(), 2),
              Lines({QString(),
                     QStringLiteral("                     Score          Department 1     Department 2   Department 3"),
                     QStringLiteral("Ann Avery                       Department targets do not total 100%"),
                     QStringLiteral("Sam Lee               66%           Sports 50% 2      Arts 50% 1"),
                     QStringLiteral("Sam Lee                0%           Sports 50% 1"),
                     // 1 - 0.6 - 0.6 is -0.1999... in doubles: -19, not -20.
                     QStringLiteral("Kit                   -19%                            Lake 40% 1"), QString(),
                     QStringLiteral("<footer>")}))
        << text.toStdString();
    // The comparison above skips the first two lines. The title is checked here by its end only,
    // which leaves its indent open.
    EXPECT_TRUE(text.section(End(), 1, 1).endsWith(title));
    // A record with a score is filled up to five fields, empty where a slot has no events, so the
    // columns stay in line. Ann's record ends after the message, with two fields.
    const QString csv = Run(Reports::PrintStaffDeptMix, orvo::kCSVFile);
    EXPECT_EQ(csv.section(End(), 2),
              Lines({QStringLiteral(",Score,\"Department 1\",\"Department 2\",\"Department 3\""),
                     QStringLiteral("\"Ann Avery\",\"Department targets do not total 100%\""),
                     QStringLiteral("\"Sam Lee\",\"66%\",\"Sports 50% 2\",\"Arts 50% 1\","),
                     QStringLiteral("\"Sam Lee\",\"0%\",\"Sports 50% 1\",,"), QStringLiteral("Kit,\"-19%\",,\"Lake 40% 1\","),
                     QString(), QStringLiteral("\"<footer>\"")}))
        << csv.toStdString();
}

TEST_F(CoverageTest, DeptMixScoresTruncateTowardZeroAndNeedTargetsOfExactly100)
{
    struct Case {
        qint64 targets[3];
        int counts[3];
        QString score;
    };
    // In the first case the shares 0.4, 0.4 and 0.2 miss 0.5, 0.3 and 0.2 by 0.1 twice, which
    // gives 80%. In the fourth all five events fall to a department of target 0: two gaps of 1, so
    // -100%. The last two cases total 99 and 101, one off on either side.
    const Case cases[] = {
        {{50, 30, 20}, {4, 4, 2}, QStringLiteral("\"80%\"")},
        {{50, 50, 0}, {2, 1, 0}, QStringLiteral("\"66%\"")},
        {{80, 20, 0}, {3, 1, 0}, QStringLiteral("\"89%\"")},  // 89.999..., not 90
        {{100, 0, 0}, {0, 5, 0}, QStringLiteral("\"-100%\"")},
        {{50, 30, 19}, {1, 1, 1}, QStringLiteral("\"Department targets do not total 100%\"")},
        {{50, 30, 21}, {1, 1, 1}, QStringLiteral("\"Department targets do not total 100%\"")},
    };
    const qint64 locs[3] = {camp.ActLoc, paint, swim};
    const qint64 depts[3] = {camp.Dept, arts, lake};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score.toStdString());
        // Clearing tickets and people leaves one person per case, so the report has a single row.
        // Events of earlier cases are not deleted here, but without tickets they add nothing.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM stkt"));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM staff"));
        Data::ColumnValues values;
        for (int k = 0; k < 3; ++k) {
            values.push_back({QStringLiteral("Dept%1ID").arg(k + 1), depts[k]});
            values.push_back({QStringLiteral("Dept%1Target").arg(k + 1), c.targets[k]});
        }
        const qint64 person = Staff(QStringLiteral("Pat"), QStringLiteral("Gray"), values);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < c.counts[k]; ++i) StaffTicket(Day(locs[k], 2), person, 1);
        const QStringList records = Run(Reports::PrintStaffDeptMix, orvo::kCSVFile).split(End());
        // Records 0 to 2 are the camp's name, the title and the heads, and record 3 is the person.
        // An empty report has only two records, so this must stop the test before the index below
        // runs past the end.
        ASSERT_GE(records.size(), 4);
        EXPECT_EQ(records[3].section(QLatin1Char(','), 1, 1), c.score);
    }
}

// On paper the title stands on the first page only, the heads on every page,
// and the counts are centred under their heads.
TEST_F(CoverageTest, ALongTableRepeatsItsHeadsOnEveryPage)
{
    const qint64 e = Day(camp.ActLoc, 1, {camp.Bunks[0]});
    // Sixty rows are more than one page holds. The padded numbers C00 to C59 keep the names
    // distinct and equally long, and level 3 puts each count into the last column.
    for (int i = 0; i < 60; ++i)
        StaffTicket(e, Staff(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Lee"),
                             {{QStringLiteral("BunkID"), camp.Bunks[0]}}), 3);
    const PdfTools::Pages pages = PdfTools::Read(
        Pdf(Reports::PrintCounselorCoverage, {{orvo::kDayBeginKey, 1}, {orvo::kDayEndKey, 3}}));
    // This has to hold before the loop, where the page of each word is used as an index into
    // vectors of two entries.
    ASSERT_EQ(pages.Sizes.size(), 2u);
    std::vector<int> heads(2), titles(2), rows(2);
    std::vector<double> centres;
    for (const PdfTools::Word& word : pages.Words) {
        if (word.Text == QStringLiteral("Trainee")) {
            ++heads[size_t(word.Page)];
            centres.push_back((word.XMin + word.XMax) / 2);
        }
        if (word.Text == QStringLiteral("Coverage")) ++titles[size_t(word.Page)];
        if (word.Text == QStringLiteral("Lee")) ++rows[size_t(word.Page)];
        EXPECT_LT(word.YMax, pages.Sizes[size_t(word.Page)].height()) << word.Text.toStdString();
    }
    EXPECT_EQ(heads, (std::vector<int>{1, 1}));
    EXPECT_EQ(titles, (std::vector<int>{1, 0}));
    // The sum shows that no row is lost or doubled at the page break; the next check shows that
    // the second page holds more than heads and footer.
    EXPECT_EQ(rows[0] + rows[1], 60);
    EXPECT_GT(rows[1], 0);
    ASSERT_EQ(centres.size(), 2u);
    // The bunk name Cabin 1 also gives a word 1 in every row, at the left. The limit on XMin skips
    // it, and as Lead and Assist are 0 here, the word found is a Trainee count.
    const auto count = std::find_if(pages.Words.begin(), pages.Words.end(), [](const PdfTools::Word& word) {
        return word.Page == 1 && word.Text == QStringLiteral("1") && word.XMin > 200;
    });
    ASSERT_NE(count, pages.Words.end());
    EXPECT_NEAR((count->XMin + count->XMax) / 2, centres[1], 4.0);
    EXPECT_EQ(pages.Find(QStringLiteral("Printed")).Page, 1);
}

TEST_F(CoverageTest, AnEmptyReportIsItsFooterAlone)
{
    // With nobody to list, title and heads are left out too. Both routines have to agree on this
    // in all three kinds of output.
    for (const orvo::ReportCallback& routine :
         {orvo::ReportCallback(Reports::PrintCounselorCoverage), orvo::ReportCallback(Reports::PrintStaffDeptMix)}) {
        EXPECT_EQ(Run(routine, orvo::kTextFile), End() + End() + QStringLiteral("<footer>"));
        EXPECT_EQ(Run(routine, orvo::kCSVFile), End() + QStringLiteral("\"<footer>\""));
        const PdfTools::Pages pages = PdfTools::Read(Pdf(routine, {{orvo::kDayBeginKey, 1}, {orvo::kDayEndKey, 3}}));
        EXPECT_EQ(pages.Sizes.size(), 1u) << "no empty page before the footer";
        EXPECT_EQ(pages.Find(QStringLiteral("Printed")).Page, 0);
    }
}

TEST_F(CoverageTest, AFailedQueryFailsTheRoutineAndKeepsNoOutput)
{
    StaffTicket(Day(camp.ActLoc, 1, {camp.Bunks[0]}),
                Staff(QStringLiteral("Sam"), QStringLiteral("Lee"), {{QStringLiteral("BunkID"), camp.Bunks[0]}}), 1);
    for (const orvo::ReportCallback& routine :
         {orvo::ReportCallback(Reports::PrintCounselorCoverage), orvo::ReportCallback(Reports::PrintStaffDeptMix)}) {
        // Empty until the routine has run, so the check below tells a returned false from a
        // routine that was never called.
        std::optional<bool> result;
        const auto recorded = [&](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues) {
            result = routine(g, params, issues);
            return *result;
        };
        // Moving the ticket table away makes the query of either routine fail. It is put back
        // before the checks and before the next pass, which renames it again.
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE stkt TO stkt_away"));
        QString text;
        {
            // The prompter takes the error message during the run. Only the start of the message
            // is compared.
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Run(recorded, orvo::kTextFile);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE stkt_away TO stkt"));
        EXPECT_EQ(result, std::optional<bool>(false));
        EXPECT_EQ(text, QString()) << "no file, so no footer";
    }
}

}  // namespace
