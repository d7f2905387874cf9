// The lists of staff records lacking a piece of data, on the small staff of
// the staff lists: who each list finds, whole lines on text and CSV files,
// the confidential columns, an empty list, a failed query and the issue list.

#include "reports/staff/staff_fixture.h"

#include "orvo/pdf_tools.h"
#include "support/ScriptedPrompter.h"

#include "data/DBParams.h"
#include "data/SQL.h"
#include "reports/analysis/StaffDataLists.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

struct ListCase {
    const char* name;
    orvo::ReportCallback routine;
    const char* title;
    bool mail = false;  // the e-mail column follows the name
};

const ListCase kLists[] = {
    {"time off", Reports::PrintStaffWithNoTimeOff, "Staff with no time off"},
    {"department", Reports::PrintStaffWithNoDepartment, "Staff with no department"},
    {"email", Reports::PrintStaffWithNoEMail, "Staff with no email address"},
    {"skills", Reports::PrintStaffWithNoSkills, "Staff with no skills", true},
    {"birth date", Reports::PrintStaffWithNoBirthDate, "Staff with no birthdate"},
    {"gender", Reports::PrintStaffWithNoGender, "Staff with no gender selected"},
    {"slack", Reports::PrintStaffWithNoSlackID, "Staff with no Slack ID"},
};

// The columns' widest texts would not fit the 80 characters even packed
// tight: the columns that need less than an equal share of the page (the
// marks, the bunks) have what they need, the name, the type and the
// departments share the rest equally, each broken within its column on
// every line alike.
const std::string kGenderText = R"golden(
--------------------------------------------------------------------------------

                                   Camp Test
                         Staff with no gender selected

        Annabelle           Vet   Cabin 1 Cabin Counselor     Sports100%
        Archer-Smith                      Lake
        (Annie)
        Ben Brook                 Cabin 1 CAL Lake             / Arts50%
        Dan Dale                  Cabin 2 Cabin Counselor     Swim100%
                                          Hill
        Dan Dale                  Cabin 2 Cabin Counselor     Swim100%
                                          Hill
        Eve Eames           x-CIT         Unit Leader         Arts100%
        Fay Ford                  Cabin 1 CIT Cabin 1         Arts100%
        Gil Gray                          CAL2 Lake           Sports70% /
                                                              Arts30%
             (6/30/2024-8/10/2024)
        Hal Hart                  Cabin 3 Cabin Counselor      / Swim60%
                                          Hill
        Max Moss                          Cabin Counselor     40%

<footer>)golden";
// A field for every column of the line, empty where the person has nothing
// for it; the stay last, for a partial season only.
const std::string kGenderCSV = R"golden(
"Camp Test"
"Staff with no gender selected"
"Annabelle Archer-Smith (Annie)",Vet,"Cabin 1","Cabin Counselor Lake","Sports100%"
"Ben Brook",,"Cabin 1","CAL Lake"," / Arts50%"
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim100%"
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim100%"
"Eve Eames","x-CIT",,"Unit Leader ","Arts100%"
"Fay Ford",,"Cabin 1","CIT Cabin 1","Arts100%"
"Gil Gray",,,"CAL2 Lake","Sports70% / Arts30%"," (6/30/2024-8/10/2024)"
"Hal Hart",,"Cabin 3","Cabin Counselor Hill"," / Swim60%"
"Max Moss",,,"Cabin Counselor ","40%"

"<footer>")golden";
const std::string kSkillsText = R"golden(
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                        Staff with no skills

Ben Brook                                                               Cabin 1      CAL Lake              / Arts50%
Cal Cole                  cal@camp.test                                 Cabin 2      Cabin Counselor Hill Sports50% / Swim50%
                    (7/7/2024-8/24/2024)
Dan Dale                                                                Cabin 2      Cabin Counselor Hill Swim100%
Eve Eames                                                  x-CIT                     Unit Leader          Arts100%
Fay Ford                                                                Cabin 1      CIT Cabin 1          Arts100%
Gil Gray                                                                             CAL2 Lake            Sports70% / Arts30%
                    (6/30/2024-8/10/2024)
Hal Hart                                                                Cabin 3      Cabin Counselor Hill  / Swim60%
Ivy Ide                                                                              Unit Leader          Swim100%
Max Moss                                                                             Cabin Counselor      40%

<footer>)golden";

}  // namespace

class StaffDataListsTest : public StaffListsTest {
protected:
    void SetUp() override
    {
        StaffListsTest::SetUp();
        Data::StaffPriv = false;
        const QDate today = QDate::currentDate();
        const auto set = [](qint64 id, const Data::ColumnValues& values) {
            EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, id, values));
        };
        set(ann, {{QStringLiteral("EMail"), QStringLiteral("ann@camp.test")},
                  {QStringLiteral("SlackID"), QStringLiteral("U01")}});
        set(cal, {{QStringLiteral("EMail"), QStringLiteral("cal@camp.test")}, {QStringLiteral("Gender"), 1}});
        set(ivy, {{QStringLiteral("SlackID"), QStringLiteral("U02")}, {QStringLiteral("Gender"), 2}});
        // A birth date in the future but within thirteen years is let pass;
        // one beyond is not.
        set(ben, {{QStringLiteral("BirthDate"), EventsFixture::SQLDate(today.addYears(12))}});
        set(hal, {{QStringLiteral("BirthDate"), EventsFixture::SQLDate(today.addYears(13).addDays(1))},
                  {QStringLiteral("Dept2ID"), water},
                  {QStringLiteral("Dept2Target"), 60}});
        // A first department that no longer exists.
        set(max, {{QStringLiteral("Dept1ID"), 9999}, {QStringLiteral("Dept1Target"), 40}});
        // Any skill row at all, even an empty one, counts.
        PeopleFixture::Make(ItemType::Skill, {{QStringLiteral("StaffID"), ann}, {QStringLiteral("ActID"), camp.Act}});
        PeopleFixture::Make(ItemType::Skill, {{QStringLiteral("StaffID"), dan1}});
        // Inactive people and campers lack everything and are never listed.
        for (const qint64 id : {jo, kim}) set(id, {{QStringLiteral("Dept1ID"), 0}, {QStringLiteral("BirthDate"), "2099-1-1"}});
    }

    // The routine on a text file of its own orientation, or a CSV file;
    // the footer as "<footer>", no blanks at the ends of lines.
    std::string Run(orvo::ReportCallback routine, qint64 kind, qint64 orientation = orvo::kOrientationPortrait)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        QString text = RunToFile(*output, params, kind, orientation);
        text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        if (kind == orvo::kTextFile) text.replace(QRegularExpression(QStringLiteral(" +(?=\n|$)")), QString());
        return text.toStdString();
    }

    // The first field of each person's record on the CSV file, in order.
    std::vector<std::string> Listed(orvo::ReportCallback routine)
    {
        const QStringList lines = QString::fromStdString(Run(std::move(routine), orvo::kCSVFile)).split(End());
        std::vector<std::string> names;
        for (qsizetype i = 3; i < lines.size(); ++i) {  // after the empty line, the heading and the title
            if (lines[i].isEmpty()) continue;
            QString first = lines[i].section(QLatin1Char(','), 0, 0);
            first.remove(QLatin1Char('"'));
            if (first == QStringLiteral("<footer>")) continue;
            names.push_back(first.toStdString());
        }
        return names;
    }
};

TEST_F(StaffDataListsTest, EachListFindsTheActiveStaffLackingItsPiece)
{
    using Names = std::vector<std::string>;
    // The name's field holds the nickname in use.
    const Names everyone{"Annabelle Archer-Smith (Annie)", "Ben Brook", "Cal Cole", "Dan Dale", "Dan Dale", "Eve Eames",
                         "Fay Ford", "Gil Gray", "Hal Hart", "Ivy Ide", "Max Moss"};
    const auto without = [&everyone](const Names& left) {
        Names names;
        for (const std::string& n : everyone)
            if (std::find(left.begin(), left.end(), n) == left.end()) names.push_back(n);
        return names;
    };
    const Names expected[] = {
        // Special time off or a plan is time off; a day off and a night off together are too.
        {"Ben Brook", "Hal Hart"},
        // No first department, or one that no longer exists; a second alone does not count.
        {"Ben Brook", "Hal Hart", "Max Moss"},
        without({"Annabelle Archer-Smith (Annie)", "Cal Cole"}),
        // One of the two of one name has a skill row.
        {"Ben Brook", "Cal Cole", "Dan Dale", "Eve Eames", "Fay Ford", "Gil Gray", "Hal Hart", "Ivy Ide", "Max Moss"},
        {"Hal Hart"},
        without({"Cal Cole", "Ivy Ide"}),
        // By type first: the cabin counselors, CAL, unit leaders, CAL2, the trainee.
        {"Cal Cole", "Dan Dale", "Dan Dale", "Hal Hart", "Max Moss", "Ben Brook", "Eve Eames", "Gil Gray", "Fay Ford"},
    };
    for (size_t i = 0; i < std::size(kLists); ++i) {
        SCOPED_TRACE(kLists[i].name);
        EXPECT_EQ(Listed(kLists[i].routine), expected[i]);
    }
}

TEST_F(StaffDataListsTest, LinesShowMarksPlacesDepartmentsAndPartialStays)
{
    Data::StaffPriv = true;
    EXPECT_EQ(Run(Reports::PrintStaffWithNoGender, orvo::kTextFile), kGenderText);
    EXPECT_EQ(Run(Reports::PrintStaffWithNoGender, orvo::kCSVFile), kGenderCSV);
    // The skills list starts at the left edge and shows the e-mail address.
    EXPECT_EQ(Run(Reports::PrintStaffWithNoSkills, orvo::kTextFile, orvo::kOrientationLandscape), kSkillsText);
}

TEST_F(StaffDataListsTest, ConfidentialColumnsFollowTheParameterAndTheRight)
{
    struct Case {
        std::optional<QString> param;
        bool priv;
        bool shown;
    };
    const Case cases[] = {
        {QStringLiteral("1"), false, false},
        {QStringLiteral("1"), true, true},
        {QStringLiteral("abc"), false, true},
        {std::nullopt, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param.value_or(QStringLiteral("(missing)")).toStdString() + (c.priv ? " with right" : " without"));
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='StaffConfidential'")));
        if (c.param) {
            EXPECT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), *c.param));
        }
        Data::StaffPriv = c.priv;
        // Hal lacks every piece, so every list shows him.
        for (const ListCase& list : kLists) {
            SCOPED_TRACE(list.name);
            const QString csv = QString::fromStdString(Run(list.routine, orvo::kCSVFile));
            // His fields: name, the e-mail where the list has that column,
            // and the mark, empty whoever else is listed; the confidential
            // columns where shown; no stay, his is the whole season.
            const QString hal = QStringLiteral("\"Hal Hart\"") + (list.mail ? QStringLiteral(",") : QString()) +
                                QStringLiteral(",") +
                                (c.shown ? QStringLiteral(",\"Cabin 3\",\"Cabin Counselor Hill\",\" / Swim60%\"")
                                         : QString());
            EXPECT_TRUE(csv.contains(End() + hal + End())) << csv.toStdString();
        }
    }
}

// With the staff columns hidden, a line holds the name and the mark's tab
// (and the e-mail's in the skills list); a partial season's dates still go
// on a line of their own at 15 %, also when nobody listed has a mark: on a
// text file as on the page, where the tab back to 15 % starts a line.
TEST_F(StaffDataListsTest, WithTheStaffColumnsHiddenTheStayHasALineOfItsOwn)
{
    EXPECT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("1")));
    Data::StaffPriv = false;
    // Gil, who leaves early, lacks his day off too: the time-off list holds
    // Ben, Gil and Hal, none with a mark.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, gil, {{QStringLiteral("DayOff"), 0}}));
    struct Case {
        const char* What;
        orvo::ReportCallback Routine;
        qint64 Orientation, Columns;
    };
    const Case cases[] = {
        {"time off", Reports::PrintStaffWithNoTimeOff, orvo::kOrientationPortrait, 80},
        {"skills", Reports::PrintStaffWithNoSkills, orvo::kOrientationLandscape, 132},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QStringList lines = QString::fromStdString(Run(c.Routine, orvo::kTextFile, c.Orientation)).split(End());
        const qsizetype stay = lines.indexOf(QRegularExpression(QStringLiteral(".*6/30/2024.*")));
        ASSERT_GT(stay, 0) << lines.join(End()).toStdString();
        EXPECT_EQ(lines[stay].toStdString(),
                  std::string(size_t(c.Columns * 15 / 100), ' ') + " (6/30/2024-8/10/2024)");
        EXPECT_EQ(lines[stay - 1].trimmed().toStdString(), "Gil Gray");
    }
}

// A line whose departments reach past the page's right edge goes on under
// its column on the PDF (portrait, as the list opens): every word inside the
// printable area, none over another, none left out; the next person's line
// stands under it.
TEST_F(StaffDataListsTest, ALongDepartmentListStaysInsideThePage)
{
    Data::StaffPriv = true;
    const qint64 performing = EventsFixture::Dept(QStringLiteral("Performing Arts"));
    const qint64 health = EventsFixture::Dept(QStringLiteral("Health Center"));
    const qint64 waterfront = EventsFixture::Dept(QStringLiteral("Waterfront"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, hill, {{QStringLiteral("Name"), QStringLiteral("Hilltop Village")}}));
    // Of the lowest type the list shows (it goes by type first), so that
    // another line follows it.
    const qint64 zed = EventsFixture::Person(
        QStringLiteral("Alexandrina"), QStringLiteral("Aardvark-Montgomery"), 1,
                         {{QStringLiteral("UnitID"), hill},
                          {QStringLiteral("BunkID"), cabin3},
                          {QStringLiteral("Veteran"), 1},
                          {QStringLiteral("Dept1ID"), waterfront},
                          {QStringLiteral("Dept1Target"), 53},
                          {QStringLiteral("Dept2ID"), performing},
                          {QStringLiteral("Dept2Target"), 27},
                          {QStringLiteral("Dept3ID"), health},
                          {QStringLiteral("Dept3Target"), 20}});
    ASSERT_GT(zed, 0);

    orvo::ReportParams params;
    params.SetCallback(Reports::PrintStaffWithNoSlackID);
    QFile::remove(output->FileName);
    ASSERT_TRUE(orvo::RunReport(QStringLiteral("No Slack ID"), orvo::kOrientationPortrait, false, params, true,
                                orvo::kPDFFile));
    const PdfTools::Pages pages = PdfTools::Read(output->FileName);
    const double left = orvo::LeftMarginDots, right = orvo::LeftMarginDots + orvo::PrintableWidth;
    ASSERT_GT(right, left + 400);
    for (size_t i = 0; i < pages.Words.size(); ++i) {
        const PdfTools::Word& w = pages.Words[i];
        EXPECT_GE(w.XMin, left - 0.5) << w.Text.toStdString();
        EXPECT_LE(w.XMax, right + 0.5) << w.Text.toStdString();
        for (size_t j = i + 1; j < pages.Words.size(); ++j) {
            const PdfTools::Word& o = pages.Words[j];
            const bool apart = o.Page != w.Page || o.XMin >= w.XMax - 0.5 || w.XMin >= o.XMax - 0.5 ||
                               o.YMin >= w.YMax - 0.5 || w.YMin >= o.YMax - 0.5;
            EXPECT_TRUE(apart) << w.Text.toStdString() << " over " << o.Text.toStdString();
        }
    }

    // Her words in reading order, up to the next person's name.
    const PdfTools::Word first = pages.Find(QStringLiteral("Alexandrina"));
    const PdfTools::Word next = pages.Find(QStringLiteral("Cal"));
    ASSERT_FALSE(first.Text.isEmpty());
    ASSERT_FALSE(next.Text.isEmpty());
    QStringList hers;
    double lowest = 0;
    for (const PdfTools::Word& w : pages.Words)
        if (w.Page == first.Page && w.YMin >= first.YMin - 0.5 && w.YMin < next.YMin - 0.5) {
            hers << w.Text;
            lowest = std::max(lowest, w.YMax);
        }
    EXPECT_EQ(hers.join(QLatin1Char(' ')).toStdString(),
              "Alexandrina Aardvark-Montgomery Vet Cabin 3 Cabin Counselor Hilltop Village Waterfront53% / "
              "Performing Arts27% / Health Center20%");
    EXPECT_GT(lowest, first.YMax + 1) << "the departments went on under their column";
    EXPECT_GE(next.YMin, lowest - 0.5) << "the next line stands under hers";
}

TEST_F(StaffDataListsTest, AnEmptyListStillHasItsHeadingAndFooter)
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Active=0, Seq=Seq+1 WHERE StaffType<>14")));
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        const std::string title = list.title;
        const std::string centred = std::string((80 - title.size()) / 2, ' ') + title;
        EXPECT_EQ(Run(list.routine, orvo::kTextFile),
                  "\n" + std::string(80, '-') + "\n\n" + std::string(35, ' ') + "Camp Test\n" + centred +
                      "\n\n\n<footer>");
    }
    // On a page the time-off list steps its gap under the title at the base
    // size, the others at the title's size: its footer stands higher.
    const auto footerTop = [this](orvo::ReportCallback routine) {
        double lowest = 0;
        for (const PdfTools::Word& w : PdfTools::Read(Pdf(std::move(routine), {})).Words) lowest = std::max(lowest, w.YMin);
        return lowest;
    };
    const double timeOff = footerTop(Reports::PrintStaffWithNoTimeOff);
    const double gender = footerTop(Reports::PrintStaffWithNoGender);
    EXPECT_GT(gender - timeOff, 2.0);
    EXPECT_LT(gender - timeOff, 8.0);
}

TEST_F(StaffDataListsTest, AFailedQueryEndsTheListWithoutItsFooter)
{
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        std::optional<bool> returned;
        const orvo::ReportCallback routine = list.routine;
        // The routine's answer is kept and the run told it finished, so the
        // file keeps what the routine wrote.
        const auto kept = [&returned, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return true;
        };
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `dept` TO `dept_away`"));
        std::string text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Run(kept, orvo::kTextFile);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `dept_away` TO `dept`"));
        EXPECT_EQ(returned, false);
        EXPECT_NE(text.find(list.title), std::string::npos) << text;
        EXPECT_EQ(text.find("<footer>"), std::string::npos) << text;
    }
}

TEST_F(StaffDataListsTest, NothingReachesTheIssueList)
{
    for (const ListCase& list : kLists) {
        SCOPED_TRACE(list.name);
        orvo::ReportParams params;
        params.SetCallback(list.routine);
        EXPECT_TRUE(orvo::RunIssueReport(QStringLiteral("Staff"), params, true));
        ASSERT_FALSE(output->IssueLists.empty());
        EXPECT_TRUE(output->IssueLists.back()->Rows.empty());
    }
}
