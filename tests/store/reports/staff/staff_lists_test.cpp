// The staff lists on a small staff: every routine to a text and a CSV file
// compared whole, the placards as PDF pages, the options that choose what
// is listed, a failed query, and the number of queries for a longer list.

#include "staff_fixture.h"

#include "../report_tables.h"

#include "orvo/pdf_tools.h"
#include "support/ScriptedPrompter.h"

#include "data/Connection.h"
#include "orvo/Seams.h"
#include "reports/launchers/Statements.h"
#include "reports/staff/StaffLine.h"

#include <map>
#include <optional>

namespace {

// The active staff list of the report button's statement.
QVariantMap ActiveStaffOptions()
{
    orvo::ReportParams params;
    Reports::StoreStatement(params, Reports::ActiveStaffList());
    return {{orvo::kSQLKey, params.Value(orvo::kSQLKey)}, {orvo::kSQLValuesKey, params.Value(orvo::kSQLValuesKey)}};
}

const std::string kRule(132, '-');

// The active staff list: a name wider than its column moves the mark column
// right on every line; a stay shorter than the season gets a line of its own
// (the record's last field on a CSV file, which has none for a full season).
const std::string kActiveText = R"golden(
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                         Active Staff List

Annabelle Archer-Smith (Annie) Vet     Cabin 1      Cabin Counselor Lake             Sports 100%                Mon  Wed
Ben Brook                              Cabin 1      CAL Lake                          / Arts 50%                  Sat
Cal Cole                               Cabin 2      Cabin Counselor Hill             Sports 50% / Swim 50%      Plan A
                    (7/7/2024-8/24/2024)
Dan Dale                               Cabin 2      Cabin Counselor Hill             Swim 100%                  Special
Dan Dale                               Cabin 2      Cabin Counselor Hill             Swim 100%                  Tue  Thu
Eve Eames                      x-CIT                Unit Leader                      Arts 100%                  Plan B
Gil Gray                                            CAL2 Lake                        Sports 70% / Arts 30%      Fri  Mon
                    (6/30/2024-8/10/2024)
Hal Hart                               Cabin 3      Cabin Counselor Hill                                        Fri
Ivy Ide                                             Unit Leader                      Swim 100%                  Thu  Fri
Max Moss                                            Cabin Counselor                                             Sat  Sun

<footer>)golden";
const std::string kActiveCSV = R"golden(
"Camp Test"
"Active Staff List"
"Annabelle Archer-Smith (Annie)",Vet,"Cabin 1","Cabin Counselor Lake","Sports 100%","Mon  Wed"
"Ben Brook",,"Cabin 1","CAL Lake"," / Arts 50%","  Sat"
"Cal Cole",,"Cabin 2","Cabin Counselor Hill","Sports 50% / Swim 50%","Plan A"," (7/7/2024-8/24/2024)"
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim 100%",Special
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim 100%","Tue  Thu"
"Eve Eames","x-CIT",,"Unit Leader ","Arts 100%","Plan B"
"Gil Gray",,,"CAL2 Lake","Sports 70% / Arts 30%","Fri  Mon"," (6/30/2024-8/10/2024)"
"Hal Hart",,"Cabin 3","Cabin Counselor Hill",,"Fri  "
"Ivy Ide",,,"Unit Leader ","Swim 100%","Thu  Fri"
"Max Moss",,,"Cabin Counselor ",,"Sat  Sun"

"<footer>")golden";

// Hill, then Lake, with the time-off notes: counselors without a bunk
// first, each bunk after an empty line. No counselor of Hill has a type
// word, Vet or x-CIT: on the text file those columns take no room, on the
// CSV file they keep their fields, empty, as in Lake's roster.
const std::string kRostersText = R"golden(
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test

                                                        Counselors & Cabins
                                                             Unit Hill

Unit Leader:                           Ivy Ide
Assistant Unit Leader:

Cabin              Name                                                 Department                       Time Off

Cabin 2            Cal Cole  (7/7/2024-8/24/2024)                       Sports (50%) / Swim (50%)        Plan A (Fri)
Cabin 2            Dan Dale                                             Swim (100%)                      Special
Cabin 2            Dan Dale                                             Swim (100%)                      Tue     Thu

Cabin 3            Hal Hart                                                                              Fri


<footer>
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test

                                                        Counselors & Cabins
                                                             Unit Lake

Unit Leader:                           Eve Eames
Assistant Unit Leader:                 Ben Brook

Cabin              Name                                                 Department                       Time Off
          CAL2     Gil Gray  (6/30/2024-8/10/2024)                      Sports (70%) / Arts (30%)        Fri     Mon

Cabin 1            Annabelle Archer-Smith  (Annie)  Vet    x-CIT        Sports (100%)                    Mon (Tue)     Wed
Cabin 1   CAL      Ben Brook                                             / Arts (50%)                         Sat


<footer>)golden";
const std::string kRostersCSV = R"golden(
"Camp Test"
"Counselors & Cabins"
"Unit Hill"
"Unit Leader:","Ivy Ide"
"Assistant Unit Leader:",
Cabin,,Name,,,Department,"Time Off"

"Cabin 2",,"Cal Cole  (7/7/2024-8/24/2024)",,,"Sports (50%) / Swim (50%)","Plan A (Fri)"
"Cabin 2",,"Dan Dale ",,,"Swim (100%)",Special
"Cabin 2",,"Dan Dale ",,,"Swim (100%)","Tue     Thu"

"Cabin 3",,"Hal Hart ",,,,"Fri     "

"<footer>"
"Camp Test"
"Counselors & Cabins"
"Unit Lake"
"Unit Leader:","Eve Eames"
"Assistant Unit Leader:","Ben Brook"
Cabin,,Name,,,Department,"Time Off"
,CAL2,"Gil Gray  (6/30/2024-8/10/2024)",,,"Sports (70%) / Arts (30%)","Fri     Mon"

"Cabin 1",,"Annabelle Archer-Smith  (Annie)",Vet,"x-CIT","Sports (100%)","Mon (Tue)     Wed"
"Cabin 1",CAL,"Ben Brook ",,," / Arts (50%)","     Sat"

"<footer>")golden";

const std::string kDeptsText = R"golden(
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                     Department Arts and Crafts

Ben Brook                              Cabin 1      CAL Lake                          / Arts 50%                  Sat
Eve Eames                 x-CIT                     Unit Leader                      Arts 100%                  Plan B
Fay Ford                               Cabin 1      CIT Cabin 1                      Arts 100%                  Sun  Sun
Gil Gray                                            CAL2 Lake                        Sports 70% / Arts 30%      Fri  Mon
                    (6/30/2024-8/10/2024)

<footer>
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                      Department Field Sports

Annabelle Archer-Smith (Annie) Vet     Cabin 1      Cabin Counselor Lake             Sports 100%                Mon  Wed
Cal Cole                               Cabin 2      Cabin Counselor Hill             Sports 50% / Swim 50%      Plan A
                    (7/7/2024-8/24/2024)
Gil Gray                                            CAL2 Lake                        Sports 70% / Arts 30%      Fri  Mon
                    (6/30/2024-8/10/2024)

<footer>
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                     Department Arts and Crafts

Ben Brook                              Cabin 1      CAL Lake                          / Arts 50%                  Sat
Eve Eames                 x-CIT                     Unit Leader                      Arts 100%                  Plan B
Fay Ford                               Cabin 1      CIT Cabin 1                      Arts 100%                  Sun  Sun
Gil Gray                                            CAL2 Lake                        Sports 70% / Arts 30%      Fri  Mon
                    (6/30/2024-8/10/2024)

<footer>)golden";
const std::string kSportsCSV = R"golden(
"Camp Test"
"Department Field Sports"
"Annabelle Archer-Smith (Annie)",Vet,"Cabin 1","Cabin Counselor Lake","Sports 100%","Mon  Wed"
"Cal Cole",,"Cabin 2","Cabin Counselor Hill","Sports 50% / Swim 50%","Plan A"," (7/7/2024-8/24/2024)"
"Gil Gray",,,"CAL2 Lake","Sports 70% / Arts 30%","Fri  Mon"," (6/30/2024-8/10/2024)"

"<footer>")golden";

const std::string kSwimCSV = R"golden(
"Camp Test"
"Department Swim and Boat"
"Cal Cole",,"Cabin 2","Cabin Counselor Hill","Sports 50% / Swim 50%","Plan A"," (7/7/2024-8/24/2024)"
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim 100%",Special
"Dan Dale",,"Cabin 2","Cabin Counselor Hill","Swim 100%","Tue  Thu"
"Ivy Ide",,,"Unit Leader ","Swim 100%","Thu  Fri"

"<footer>")golden";

const std::string kTimeOffText = R"golden(
------------------------------------------------------------------------------------------------------------------------------------

                                                             Camp Test
                                                             Staff List

Dan Dale                       Cabin 2        Cabin Counselor Hill                   Swim                       Special
Ben Brook                      Cabin 1        CAL Lake                                / Arts                     / Sat
Fay Ford                       Cabin 1        CIT Cabin 1                            Arts                       Sun / Sun
Annabelle Archer-Smith (Annie) Cabin 1        Cabin Counselor Lake                   Sports                     Mon / Wed
Dan Dale                       Cabin 2        Cabin Counselor Hill                   Swim                       Tue / Thu
Ivy Ide                                       Unit Leader                            Swim                       Thu / Fri
Hal Hart                       Cabin 3        Cabin Counselor Hill                                              Fri /
Gil Gray                                      CAL2 Lake                              Sports / Arts              Fri / Mon
                    (6/30/2024-8/10/2024)
Max Moss                                      Cabin Counselor                                                   Sat / Sun
Cal Cole                       Cabin 2        Cabin Counselor Hill                   Sports / Swim              Plan A
                    (7/7/2024-8/24/2024)
Eve Eames                                     Unit Leader                            Arts                       Plan B

<footer>)golden";
const std::string kTimeOffCSV = R"golden(
"Camp Test"
"Staff List"
"Dan Dale","Cabin 2","Cabin Counselor Hill",Swim,Special
"Ben Brook","Cabin 1","CAL Lake"," / Arts"," / Sat"
"Fay Ford","Cabin 1","CIT Cabin 1",Arts,"Sun / Sun"
"Annabelle Archer-Smith (Annie)","Cabin 1","Cabin Counselor Lake",Sports,"Mon / Wed"
"Dan Dale","Cabin 2","Cabin Counselor Hill",Swim,"Tue / Thu"
"Ivy Ide",,"Unit Leader ",Swim,"Thu / Fri"
"Hal Hart","Cabin 3","Cabin Counselor Hill",,"Fri / "
"Gil Gray",,"CAL2 Lake","Sports / Arts","Fri / Mon"," (6/30/2024-8/10/2024)"
"Max Moss",,"Cabin Counselor ",,"Sat / Sun"
"Cal Cole","Cabin 2","Cabin Counselor Hill","Sports / Swim","Plan A"," (7/7/2024-8/24/2024)"
"Eve Eames",,"Unit Leader ",Arts,"Plan B"

"<footer>")golden";

TEST_F(StaffListsTest, ActiveStaffListOfTheStoredStatement)
{
    EXPECT_EQ(Compared(Reports::PrintActiveStaffList, ActiveStaffOptions(), orvo::kTextFile),
              kActiveText);
    EXPECT_EQ(Compared(Reports::PrintActiveStaffList, ActiveStaffOptions(), orvo::kCSVFile),
              kActiveCSV);
}

TEST_F(StaffListsTest, UnitRostersByBunkWithTheTimeOffNotes)
{
    const QVariantMap options{{QStringLiteral("UnitList"), Ids({hill, lake})}, {QStringLiteral("TimeOffNotes"), true}};
    EXPECT_EQ(Compared(Reports::PrintUnitRosters, options, orvo::kTextFile), kRostersText);
    EXPECT_EQ(Compared(Reports::PrintUnitRosters, options, orvo::kCSVFile), kRostersCSV);
}

TEST_F(StaffListsTest, UnitRosterChoices)
{
    const auto csv = [this](const QString& units, bool notes) {
        return Compared(Reports::PrintUnitRosters, {{QStringLiteral("UnitList"), units}, {QStringLiteral("TimeOffNotes"), notes}}, orvo::kCSVFile);
    };
    const std::string lakeRoster = csv(Ids({lake}), true);

    // Without the notes only the choices go.
    std::string withoutNotes = lakeRoster;
    ASSERT_NE(withoutNotes.find(" (Tue)"), std::string::npos);
    withoutNotes.erase(withoutNotes.find(" (Tue)"), 6);
    EXPECT_EQ(csv(Ids({lake}), false), withoutNotes);

    // A piece that is no number is skipped; a repeated unit comes twice.
    EXPECT_EQ(csv(QStringLiteral("x,%1").arg(lake), true), lakeRoster);
    EXPECT_EQ(csv(Ids({lake, lake}), true), lakeRoster + lakeRoster);

    // Unit 0: the counselors without a unit, no leader lines. No one of it
    // fills the type, Vet or trainee column: each keeps its field, empty,
    // as every other column does.
    EXPECT_EQ(csv(QStringLiteral("0"), true), "\n\"Camp Test\"\n\"Counselors & Cabins\"\n\"Unit [none]\"\n"
                                              "Cabin,,Name,,,Department,\"Time Off\"\n"
                                              ",,\"Max Moss \",,,,\"Sat     Sun\"\n\n\"<footer>\"");
    // A unit that is gone: its block with an empty name and no leaders.
    EXPECT_EQ(csv(QStringLiteral("999"), true),
              "\n\"Camp Test\"\n\"Counselors & Cabins\"\n\"Unit \"\n\"Unit Leader:\",\n"
              "\"Assistant Unit Leader:\",\nCabin,,Name,,,Department,\"Time Off\"\n\n\"<footer>\"");
}

TEST_F(StaffListsTest, DepartmentSectionsFollowTheList)
{
    // Arts twice, Sports between; a piece that is no number and a department
    // without staff print nothing. Gil holds Sports and Arts: in both.
    const QVariantMap options{{QStringLiteral("DeptList"), QStringLiteral("%1,x,999,%2,%1").arg(arts).arg(sports)}};
    EXPECT_EQ(Compared(Reports::PrintDeptStaffList, options, orvo::kTextFile), kDeptsText);
    EXPECT_EQ(Compared(Reports::PrintDeptStaffList, {{QStringLiteral("DeptList"), Ids({sports})}}, orvo::kCSVFile),
              kSportsCSV);
    // No one in Swim is a veteran or a former trainee: its list keeps the
    // mark's field, empty.
    EXPECT_EQ(Compared(Reports::PrintDeptStaffList, {{QStringLiteral("DeptList"), Ids({water})}}, orvo::kCSVFile),
              kSwimCSV);
}

// One CSV file has one set of fields, whatever its sections hold: the
// rosters of Hill (no CAL, veteran or former trainee) and Lake (all three),
// the departments Swim (no veteran) and Sports (a veteran). Every row of a
// section's table (its heads included) has as many fields as every other,
// a partial season's dates aside, and holds the name and the departments in
// the same field throughout.
TEST_F(StaffListsTest, EverySectionOfACsvFileHasTheSameFields)
{
    const QStringList names{QStringLiteral("Annabelle Archer-Smith"), QStringLiteral("Ben Brook"),
                            QStringLiteral("Cal Cole"), QStringLiteral("Dan Dale"), QStringLiteral("Eve Eames"),
                            QStringLiteral("Fay Ford"), QStringLiteral("Gil Gray"), QStringLiteral("Hal Hart"),
                            QStringLiteral("Ivy Ide")};
    const QRegularExpression stay(QStringLiteral("^ \\(\\d+/\\d+/\\d{4}-\\d+/\\d+/\\d{4}\\)$"));
    struct Case {
        const char* What;
        orvo::ReportCallback Routine;
        QVariantMap Options;
    };
    const Case cases[] = {
        {"unit rosters", Reports::PrintUnitRosters,
         {{QStringLiteral("UnitList"), Ids({hill, lake})}, {QStringLiteral("TimeOffNotes"), true}}},
        {"department lists", Reports::PrintDeptStaffList, {{QStringLiteral("DeptList"), Ids({water, sports})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString csv = Output(c.Routine, c.Options, orvo::kCSVFile);
        qsizetype fields = -1, nameField = -1, deptField = -1;
        int rows = 0, sections = 0;
        for (QStringList record : ReportTables::ParseCsv(csv)) {
            if (record.size() == 1 && record.first() == orvo::ReportFooter) ++sections;
            // The table's rows: a title, an empty line or a leader's line is none.
            if (record.size() < 2 || record.first().endsWith(QLatin1Char(':'))) continue;
            ++rows;
            if (stay.match(record.last()).hasMatch()) record.removeLast();
            const QString shown = record.join(QLatin1Char('|'));
            if (fields < 0) fields = record.size();
            EXPECT_EQ(record.size(), fields) << shown.toStdString();
            // The heads name the columns; a person's row starts the name's
            // field with it and writes a share in the departments' field.
            qsizetype name = record.indexOf(QStringLiteral("Name")), dept = record.indexOf(QStringLiteral("Department"));
            for (qsizetype k = 0; k < record.size(); ++k) {
                for (const QString& n : names)
                    if (name < 0 && record[k].startsWith(n)) name = k;
                if (dept < 0 && record[k].contains(QLatin1Char('%'))) dept = k;
            }
            ASSERT_GE(name, 0) << shown.toStdString();
            if (nameField < 0) nameField = name;
            EXPECT_EQ(name, nameField) << shown.toStdString();
            if (dept < 0) continue;  // no department
            if (deptField < 0) deptField = dept;
            EXPECT_EQ(dept, deptField) << shown.toStdString();
        }
        EXPECT_EQ(sections, 2);
        EXPECT_GE(rows, 6);
        EXPECT_GT(deptField, nameField);
    }
}

TEST_F(StaffListsTest, TimeOffStaffListBySpecialPlanAndWeekdays)
{
    EXPECT_EQ(Compared(Reports::PrintTimeOffStaffList, {}, orvo::kTextFile), kTimeOffText);
    EXPECT_EQ(Compared(Reports::PrintTimeOffStaffList, {}, orvo::kCSVFile), kTimeOffCSV);
}

TEST_F(StaffListsTest, NobodyToListPrintsNothing)
{
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET Active=0, Seq=Seq+1 WHERE StaffType<>14")));
    EXPECT_EQ(Output(Reports::PrintActiveStaffList, ActiveStaffOptions(), orvo::kTextFile), QString());
    EXPECT_EQ(Output(Reports::PrintTimeOffStaffList, {}, orvo::kTextFile), QString());
    EXPECT_EQ(Output(Reports::PrintDeptStaffList, {{QStringLiteral("DeptList"), Ids({sports, arts})}}, orvo::kTextFile),
              QString());
    EXPECT_EQ(Output(Reports::PrintPlacards, {{QStringLiteral("StaffList"), QStringLiteral("999,x")}}, orvo::kTextFile),
              QString());
}

TEST_F(StaffListsTest, PlacardsAPagePerPersonInListOrder)
{
    const QVariantMap options{{QStringLiteral("StaffList"), Ids({kim, 999, ann, kim})}};
    EXPECT_EQ(Compared(Reports::PrintPlacards, options, orvo::kCSVFile),
              "\n\"Kent, Kim\",\"   (Cabin 1)\"\n\"Kim Kent\"\n\"Cabin 1\"\n"
              "\"Archer-Smith, Annabelle\",\"   (Cabin 1)\"\n\"Annabelle Archer-Smith\"\n\"Cabin 1\"\n"
              "\"Kent, Kim\",\"   (Cabin 1)\"\n\"Kim Kent\"\n\"Cabin 1\"");
    EXPECT_EQ(Compared(Reports::PrintPlacards, {{QStringLiteral("StaffList"), Ids({max})}}, orvo::kTextFile),
              "\n" + kRule + "\n\nMoss, Max\n\n\n\n\n\n" + std::string(62, ' ') + "Max Moss\n");

    const PdfTools::Pages pdf = PdfTools::Read(Pdf(Reports::PrintPlacards, options));
    ASSERT_EQ(pdf.Sizes.size(), 3u);
    const double printable = pdf.Sizes[0].width() - 72;  // half-inch margins
    std::vector<QString> firstWords(3);
    double kimHeight = 0, annHeight = 0, annLeft = 1e9, annRight = 0, bunkHeight = 0;
    for (const PdfTools::Word& w : pdf.Words) {
        if (firstWords[size_t(w.Page)].isEmpty()) firstWords[size_t(w.Page)] = w.Text;
        if (w.Page == 0 && w.Text == QStringLiteral("Kim") && w.YMin > 50) kimHeight = w.YMax - w.YMin;
        if (w.Page == 1 && (w.Text == QStringLiteral("Annabelle") || w.Text == QStringLiteral("Archer-Smith")) &&
            w.YMin > 50) {
            annHeight = w.YMax - w.YMin;
            annLeft = std::min(annLeft, w.XMin);
            annRight = std::max(annRight, w.XMax);
        }
        if (w.Page == 1 && w.Text == QStringLiteral("Cabin") && w.YMin > 50) bunkHeight = w.YMax - w.YMin;
    }
    EXPECT_EQ(firstWords, (std::vector<QString>{"Kent,", "Archer-Smith,", "Kent,"}));
    // The long name is made smaller until it fits; the bunk below is back at 72 points.
    EXPECT_GT(kimHeight, 50);
    EXPECT_LT(annHeight, kimHeight);
    EXPECT_LE(annRight - annLeft, printable);
    EXPECT_GT(annRight - annLeft, printable - 80);
    EXPECT_NEAR(bunkHeight, kimHeight, 1);
}

TEST_F(StaffListsTest, ALayoutPlacesTheNameAndLeavesOutColumns)
{
    // A line as a skills list would lay it out: the name at 15 %, the share
    // joined to the department, a blank only before the trainee's bunk, no
    // time off; then without the bunk and type columns.
    Reports::StaffPerson p;
    p.Firstname = QStringLiteral("Ann");
    p.Lastname = QStringLiteral("Ash");
    p.Nickname = QStringLiteral("Al");
    p.UseNickname = p.Veteran = p.XCIT = true;
    p.StaffType = 12;
    p.BunkID = cabin1;
    p.BunkName = QStringLiteral("Cabin 1");
    p.DeptID = {arts, water, 0};
    p.DeptName = {QStringLiteral("Arts"), QStringLiteral("Swim"), QString()};
    p.DeptTarget = {50, 50, 0};
    p.StartDate = Data::OpenDate.addDays(7);
    p.EndDate = Data::CloseDate;
    Reports::StaffLineLayout layout;
    layout.Name = 15;
    layout.Mark = 35;
    layout.Bunk = 45;
    layout.Type = 55;
    layout.Depts = 80;
    layout.TimeOff = 0;
    layout.Share = Reports::DeptShare::Joined;
    layout.TypeBlankAlways = false;
    const auto line = [this, &p](const Reports::StaffLineLayout& l, qint64 kind) {
        orvo::ReportParams params;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            Reports::PrintStaffLine(g, p, l);
            return true;
        });
        return RunToFile(*output, params, kind).toStdString();
    };
    const std::string stay = std::string(12, ' ') + " (7/7/2024-8/24/2024)\n";
    // The departments' column moves left into the room the type leaves, so
    // that the line stays within the page's 80 characters.
    EXPECT_EQ(line(layout, orvo::kTextFile),
              std::string(12, ' ') + "Ann Ash (Al)    Vet     Cabin 1 CIT Cabin 1        Arts50% / Swim50%\n" + stay);
    EXPECT_EQ(line(layout, orvo::kCSVFile),
              "\"Ann Ash (Al)\",Vet,\"Cabin 1\",\"CIT Cabin 1\",\"Arts50% / Swim50%\",\" (7/7/2024-8/24/2024)\"\n");
    layout.Bunk = layout.Type = 0;
    EXPECT_EQ(line(layout, orvo::kTextFile),
              std::string(12, ' ') + "Ann Ash (Al)    Vet                                Arts50% / Swim50%\n" + stay);
}

// On the page a department list that would pass the right edge goes on
// under its own column, wrapped within the room there: each further line
// stands right under the one before, also when a wide type has pushed the
// list's tab to the line under the row, and no empty line comes between.
// The preview's drawn texts are laid out line by line, each with its column
// (in percent of the page), between a line above the row and one below it.
TEST_F(StaffListsTest, OnThePageADepartmentListWrapsUnderItsColumnWithNoEmptyLine)
{
    Reports::StaffPerson p;
    p.Firstname = QStringLiteral("Ann");
    p.Lastname = QStringLiteral("Ash");
    p.StaffType = 1;
    p.BunkID = cabin1;
    p.BunkName = QStringLiteral("Cabin 1");
    p.DeptID = {arts, water, 0};
    p.DeptName = {QStringLiteral("Arts and Crafts"), QStringLiteral("Waterfront"), QString()};
    p.DeptTarget = {47, 53, 0};
    Reports::StaffLineLayout layout;
    layout.Depts = 80;
    layout.TimeOff = 0;
    layout.Stay = 0;
    layout.Share = Reports::DeptShare::Joined;

    struct Case {
        const char* What;
        QString Unit;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"from its column on the row's line", QStringLiteral("Lake"),
         {"0: above@0", "1: Ann Ash@0 | Cabin 1@30 | Cabin Counselor Lake@40 | Arts and Crafts47% /@80",
          "2: Waterfront53%@80", "3: below@0"}},
        {"pushed below the row by a wide type", QStringLiteral("Lake Wobegon North Shore and Pine Hollow Village"),
         {"0: above@0",
          "1: Ann Ash@0 | Cabin 1@30 | Cabin Counselor Lake Wobegon North Shore and Pine Hollow Village@40",
          "2: Arts and Crafts47% /@80", "3: Waterfront53%@80", "4: below@0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        p.UnitName = c.Unit;
        qint64 width = 0;
        orvo::ReportParams params;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            width = orvo::PageWidth(g);
            orvo::Print(g, QStringLiteral("above"));
            orvo::NewLine(g, 1);
            Reports::PrintStaffLine(g, p, layout);
            orvo::Print(g, QStringLiteral("below"));
            return true;
        });
        std::vector<orvo::DrawnText> drawn;
        orvo::WatchDrawnTexts([&drawn](const orvo::DrawnText& text) { drawn.push_back(text); });
        const bool ran = orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationLandscape, true, params, true,
                                         orvo::kScreen);
        orvo::WatchDrawnTexts(nullptr);
        ASSERT_TRUE(ran);
        ASSERT_GE(drawn.size(), 2u);
        ASSERT_GT(width, 0);

        // A line's place is its distance from the first line in lines; a
        // line that holds no text shows its number alone.
        const qint64 first = drawn.front().Top;
        const qint64 step = drawn[1].Top - first;
        ASSERT_GT(step, 0);
        std::map<qint64, QStringList> byLine;
        for (const orvo::DrawnText& text : drawn) {
            EXPECT_EQ(text.Page, drawn.front().Page) << text.Text.toStdString();
            EXPECT_EQ((text.Top - first) % step, 0) << text.Text.toStdString();
            if (text.Text.isEmpty()) continue;
            byLine[(text.Top - first) / step]
                << text.Text + QLatin1Char('@') + QString::number(qRound(text.Left * 100 / qreal(width)));
        }
        std::vector<std::string> lines;
        for (qint64 line = 0; line <= byLine.rbegin()->first; ++line)
            lines.push_back(QStringLiteral("%1: %2")
                                .arg(line)
                                .arg(byLine.count(line) ? byLine[line].join(QStringLiteral(" | ")) : QString())
                                .trimmed()
                                .toStdString());
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST_F(StaffListsTest, AFailedQueryStopsBeforeTheFooter)
{
    struct Case {
        const char* name;
        orvo::ReportCallback routine;
        QVariantMap options;
        QString away;  // the table renamed for the run
    };
    const Case cases[] = {
        {"active staff", Reports::PrintActiveStaffList, ActiveStaffOptions(), QStringLiteral("staff")},
        {"rosters, the units", Reports::PrintUnitRosters,
         {{QStringLiteral("UnitList"), Ids({lake, hill})}, {QStringLiteral("TimeOffNotes"), false}}, QStringLiteral("unit")},
        {"rosters, the counselors", Reports::PrintUnitRosters,
         {{QStringLiteral("UnitList"), Ids({lake, hill})}, {QStringLiteral("TimeOffNotes"), false}},
         QStringLiteral("timeoffplan")},
        {"department staff", Reports::PrintDeptStaffList, {{QStringLiteral("DeptList"), Ids({arts, sports})}},
         QStringLiteral("staff")},
        {"placards", Reports::PrintPlacards, {{QStringLiteral("StaffList"), Ids({ann, kim})}}, QStringLiteral("bunk")},
        {"time-off staff", Reports::PrintTimeOffStaffList, {}, QStringLiteral("timeoffplan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The routine's answer is kept and the run told it finished, so the
        // file keeps what the routine wrote.
        std::optional<bool> returned;
        const orvo::ReportCallback routine = c.routine;
        const auto kept = [&returned, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return true;
        };
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1` TO `%1_away`").arg(c.away));
        QString text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Output(kept, c.options, orvo::kTextFile);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE `%1_away` TO `%1`").arg(c.away));
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(text.contains(orvo::ReportFooter)) << text.toStdString();

        // Without the failure the same run ends with its footer (placards have none).
        returned.reset();
        text = Output(kept, c.options, orvo::kTextFile);
        EXPECT_EQ(returned, true);
        if (c.away != QStringLiteral("bunk")) {
            EXPECT_TRUE(text.endsWith(orvo::ReportFooter));
        }
    }
}

TEST_F(StaffListsTest, TheQueriesDoNotGrowWithTheList)
{
    struct Case {
        const char* name;
        orvo::ReportCallback routine;
        QString key;
        QString one, many;
    };
    const Case cases[] = {
        {"rosters", Reports::PrintUnitRosters, QStringLiteral("UnitList"), Ids({lake}), Ids({lake, hill, 0, 999, hill})},
        {"department staff", Reports::PrintDeptStaffList, QStringLiteral("DeptList"), Ids({arts}),
         Ids({arts, sports, water, 999, arts})},
        {"placards", Reports::PrintPlacards, QStringLiteral("StaffList"), Ids({ann}),
         Ids({ann, ben, cal, dan1, dan2, eve, fay, gil, kim, ann})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trips = [&](const QString& list) {
            quint64 used = 0;
            const orvo::ReportCallback routine = c.routine;
            const auto counted = [&used, routine](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
                const quint64 before = Data::DB->RoundTrips();
                const bool done = routine(g, p, issues);
                used = Data::DB->RoundTrips() - before;
                return done;
            };
            Output(counted, {{c.key, list}, {QStringLiteral("TimeOffNotes"), false}}, orvo::kTextFile);
            return used;
        };
        const quint64 one = trips(c.one);
        EXPECT_LE(one, 6u);  // three statements, each prepared and run
        EXPECT_EQ(trips(c.many), one);
    }
}

}  // namespace
