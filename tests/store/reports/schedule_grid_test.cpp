// The schedule grid of a bunk, a staff member and a camper: the heading, the
// layers of events (own tickets, a camper's bunk, the unit's and the camp's
// default staff), crowded cells, hidden tickets and events, custom events,
// trainee headers, the page break of a row that does not fit, and long cell
// texts kept inside their cell, and the camper view's cells, which keep
// their inset whatever was printed before.

#include "report_tables.h"
#include "reports_fixture.h"

#include "../orvo/pdf_tools.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/ItemTypes.h"
#include "orvo/Seams.h"
#include "people/CamperGridCache.h"
#include "reports/DayTable.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

namespace {

using namespace EventsFixture;

class GridTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Lakeside")}});
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("UnitID"), unit}}));
        counselor = Staff(QStringLiteral("Dana"), QStringLiteral("Lee"),
                          {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("UnitID"), unit}});
        ann = Camper(QStringLiteral("Ann"), QStringLiteral("Avery"), camp.Bunks[0], {{QStringLiteral("UnitID"), unit}});
    }
    QString Grid(qint64 itemType, qint64 id, qint64 first = 1, qint64 last = 3, bool showStaff = false,
                 qint64 kind = orvo::kTextFile, qint64 orientation = orvo::kOrientationPortrait)
    {
        orvo::ReportParams params;
        params.SetCallback([=](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            return Reports::PrintScheduleGrid(g, itemType, id, first, last, showStaff);
        });
        return RunToFile(*output, params, kind, orientation);
    }
    // Where the texts of day d's cells start on an 80-column text file, the
    // days 1 to 3 shown: the label column is 8 wide, each day 24, and a
    // cell's text stands at its column's edge (the points it keeps from the
    // rules on paper are no character).
    static qsizetype CellColumn(qint64 day) { return 8 + (day - 1) * 24; }
    // Where a cell of these lines stands on the grid's text, -1 when nowhere.
    static qsizetype Stacked(const QString& text, const QStringList& cell)
    {
        return ReportTables::StackedAt(ReportTables::TextLines(text), cell);
    }
    qint64 unit = 0, counselor = 0, ann = 0;
};

TEST_F(GridTest, ABunkGridHasItsHeadingDaysPeriodsCellsAndFooter)
{
    const qint64 e = Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]);
    BunkTicket(e, camp.Bunks[0]);
    BunkTicket(e, camp.Bunks[1]);
    StaffTicket(e, counselor, 2);
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("BunkNameOnBunkSched"), 1},
                                    {QStringLiteral("StaffNameOnBunkSched"), 1},
                                    {QStringLiteral("ETypeNameOnBunkSched"), 1}}));
    const QString text = Grid(ItemType::Bunk, camp.Bunks[0], 1, 3, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Camp Test"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Unit Lakeside     Cabin Cabin 1     ") + Data::DayRangeText(1, 3)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Dana Lee"))) << "the bunk's staff under the heading";
    // The day heads stand centred over their columns, the cell's lines one
    // under the other at its column, beside its period's label.
    const QStringList lines = ReportTables::TextLines(text);
    qsizetype heads = -1;
    for (qint64 day = 1; day <= 3; ++day) {
        const QString label = Data::DayLabel(day);
        qsizetype row = -1;
        const qsizetype centred = qsizetype(double(8 + (day - 1) * 24) + 12.0 - double(label.size()) / 2.0);
        EXPECT_EQ(ReportTables::StackedAt(lines, {label}, 0, &row), centred) << text.toStdString();
        if (day == 1) heads = row;
        EXPECT_EQ(row, heads) << "the heads share a line";
    }
    qsizetype cellRow = -1;
    EXPECT_EQ(ReportTables::StackedAt(lines,
                                      {QStringLiteral("ArcheryReg"), QStringLiteral("Range"),
                                       QStringLiteral("Cabin 1,Cabin 2"), QStringLiteral("1 Staff"), QStringLiteral("Dana")},
                                      0, &cellRow),
              CellColumn(2))
        << text.toStdString();
    ASSERT_GT(cellRow, heads);
    EXPECT_TRUE(lines[cellRow].startsWith(QStringLiteral("P2 "))) << "the cell's row begins with its period";
    EXPECT_TRUE(lines[cellRow - 1].startsWith(QStringLiteral("P1"))) << "the row above holds one line";

    // On a CSV file the heading row and each period's row have a field for
    // the label column and for each day, the cell's lines in one field.
    const std::vector<QStringList> csv = ReportTables::ParseCsv(Grid(ItemType::Bunk, camp.Bunks[0], 1, 3, true, orvo::kCSVFile));
    const QStringList headRow{QString(), Data::DayLabel(1), Data::DayLabel(2), Data::DayLabel(3)};
    const QStringList cellsRow{QStringLiteral("P2"), QString(),
                               QStringLiteral("ArcheryReg") + End() + QStringLiteral("Range") + End() +
                                   QStringLiteral("Cabin 1,Cabin 2") + End() + QStringLiteral("1 Staff") + End() +
                                   QStringLiteral("Dana"),
                               QString()};
    EXPECT_NE(std::find(csv.begin(), csv.end(), headRow), csv.end());
    bool found = false;
    for (const QStringList& record : csv)
        if (record.size() == 4 && record[0] == QStringLiteral("P2")) {
            found = true;
            EXPECT_EQ(record[0], cellsRow[0]);
            EXPECT_TRUE(record[1].isEmpty());
            EXPECT_TRUE(record[2].startsWith(cellsRow[2])) << record[2].toStdString();
            EXPECT_TRUE(record[3].isEmpty());
        }
    EXPECT_TRUE(found);
    EXPECT_TRUE(text.contains(QStringLiteral("P1"))) << "period labels";
    EXPECT_TRUE(text.contains(QStringLiteral("Printed ")));
}

TEST_F(GridTest, CrowdedHiddenAndCustomCells)
{
    // Two events of the bunk in one cell, three in another.
    for (int i = 0; i < 2; ++i) BunkTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), camp.Bunks[0]);
    for (int i = 0; i < 3; ++i) BunkTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), camp.Bunks[0]);
    // A hidden event is never shown.
    BunkTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[0],
                     {{QStringLiteral("HiddenEvent"), 1}, {QStringLiteral("Custom"), QStringLiteral("Secret")}}),
               camp.Bunks[0]);
    // A custom event shows its name alone.
    BunkTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Fair")}}),
               camp.Bunks[0]);
    // Outside the days: not shown.
    BunkTicket(Event(camp.ActLoc, camp.EType, 5, camp.Periods[2], {{QStringLiteral("Custom"), QStringLiteral("Late")}}),
               camp.Bunks[0]);
    const QString text = Grid(ItemType::Bunk, camp.Bunks[0]);
    qsizetype crowded = -1, custom = -1;
    EXPECT_EQ(ReportTables::StackedAt(ReportTables::TextLines(text), {QStringLiteral("** 2 **")}, 0, &crowded), CellColumn(1))
        << text.toStdString();
    EXPECT_EQ(ReportTables::TextLines(text)[crowded].indexOf(QStringLiteral("** 3 **")), CellColumn(2));
    EXPECT_FALSE(text.contains(QStringLiteral("Secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("Late")));
    EXPECT_EQ(ReportTables::StackedAt(ReportTables::TextLines(text), {QStringLiteral("Fair")}, 0, &custom), CellColumn(3));
    EXPECT_TRUE(ReportTables::TextLines(text)[custom].startsWith(QStringLiteral("P2 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Range"))) << "crowded and custom cells show no location";
}

TEST_F(GridTest, ACamperSeesOwnTicketsThenTheBunkThenUnitThenCampDefaultStaff)
{
    const qint64 own = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    CamperTicket(own, ann);
    // The bunk's event in the same cell is neither shown nor counted.
    BunkTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Swim")}}),
               camp.Bunks[0]);
    // Where Ann's ticket is hidden, the bunk's event fills the cell under the bunk word.
    CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Hike")}}),
                 ann, true);
    BunkTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Canoe")}}),
               camp.Bunks[0]);
    // The unit's default staff member before the camp's.
    const qint64 unitDefault = Staff(QStringLiteral("Unit"), QStringLiteral("Default"));
    const qint64 campDefault = Staff(QStringLiteral("Camp"), QStringLiteral("Default"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, unit, {{QStringLiteral("DefaultStaffID"), unitDefault}}));
    EXPECT_TRUE(Data::SetDBParam(QStringLiteral("DefaultStaff"), QString::number(campDefault)));
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Assembly")}}),
                unitDefault);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Flag")}}),
                campDefault);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[2], {{QStringLiteral("Custom"), QStringLiteral("Taps")}}),
                campDefault);

    const QString text = Grid(ItemType::Camper, ann);
    EXPECT_TRUE(text.contains(QStringLiteral("Unit Lakeside     Cabin Cabin 1     Ann Avery     ")));
    EXPECT_EQ(Stacked(text, {QStringLiteral("Archery"), QStringLiteral("Range")}), CellColumn(1)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Swim")));
    EXPECT_FALSE(text.contains(QStringLiteral("Hike")));
    EXPECT_EQ(Stacked(text, {QStringLiteral("Cabin:"), QStringLiteral("Canoe")}), CellColumn(2)) << text.toStdString();
    EXPECT_EQ(Stacked(text, {QStringLiteral("Cabin:"), QStringLiteral("Assembly")}), CellColumn(3));
    EXPECT_FALSE(text.contains(QStringLiteral("Flag")));
    EXPECT_EQ(Stacked(text, {QStringLiteral("Cabin:"), QStringLiteral("Taps")}), CellColumn(3));
    EXPECT_FALSE(text.contains(QStringLiteral("**")));

    // On the bunk's grid the same default-staff events carry no header.
    const QString bunk = Grid(ItemType::Bunk, camp.Bunks[0]);
    EXPECT_TRUE(bunk.contains(QStringLiteral("Assembly")));
    EXPECT_FALSE(bunk.contains(QStringLiteral("Cabin: ")));
}

TEST_F(GridTest, ATraineesCamperAndStaffTicketsCarryTheirHeaders)
{
    const qint64 trainee = Person(QStringLiteral("Tia"), QStringLiteral("Tran"), 12, {});
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("NameOnSchedules"), QStringLiteral("Arch")}}));
    CamperTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), trainee);
    StaffTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), trainee);
    const qint64 both = Event(camp.ActLoc, camp.EType, 3, camp.Periods[0]);
    CamperTicket(both, trainee);
    StaffTicket(both, trainee);
    const QString text = Grid(ItemType::Camper, trainee);
    EXPECT_EQ(Stacked(text, {QStringLiteral("Regular:"), QStringLiteral("Arch")}), CellColumn(1)) << text.toStdString();
    EXPECT_EQ(Stacked(text, {QStringLiteral("Staff:"), QStringLiteral("Archery")}), CellColumn(2)) << "the activity's Name";
    EXPECT_TRUE(text.contains(QStringLiteral("** 2 **")));
}

TEST_F(GridTest, AStaffGridShowsNameDepartmentsAndLevelMark)
{
    const qint64 second = Dept(QStringLiteral("Arts"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, counselor,
                                   {{QStringLiteral("Dept2ID"), second},
                                    {QStringLiteral("UseNickname"), 1},
                                    {QStringLiteral("Nickname"), QStringLiteral("Dee")}}));
    StaffTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), counselor, 2);
    const QString text = Grid(ItemType::Staff, counselor);
    EXPECT_TRUE(text.contains(QStringLiteral("Dana Lee (Dee)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Unit Lakeside     Cabin Cabin 1      / Arts     "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ArcheryReg(2)"))) << text.toStdString();
}

TEST_F(GridTest, AGoneItemPrintsNothingAndListsSkipPiecesThatAreNoNumbers)
{
    EXPECT_EQ(Grid(ItemType::Bunk, 999999), QString());
    const QString text = Text(Reports::PrintBunkSchedules, {{QStringLiteral("BunkList"), QStringLiteral("x,%1,,%1").arg(camp.Bunks[1])},
                                                           {QStringLiteral("DayBegin"), 1},
                                                           {QStringLiteral("DayEnd"), 2},
                                                           {QStringLiteral("ShowStaff"), false}});
    EXPECT_EQ(text.count(QStringLiteral("Cabin Cabin 2")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QString(80, QLatin1Char('-'))), 2) << "a page break before each grid";
    // A gone item is no failure: the list goes on past it.
    EXPECT_TRUE(Text(Reports::PrintBunkSchedules, {{QStringLiteral("BunkList"), QStringLiteral("999999,%1").arg(camp.Bunks[1])},
                                                   {QStringLiteral("DayBegin"), 1},
                                                   {QStringLiteral("DayEnd"), 2},
                                                   {QStringLiteral("ShowStaff"), false}})
                    .contains(QStringLiteral("Cabin Cabin 2")));
}

TEST_F(GridTest, CampersFromAQueryAndStaffFromAList)
{
    const qint64 bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), camp.Bunks[1]);
    const QVariantMap days{{QStringLiteral("DayBegin"), 1}, {QStringLiteral("DayEnd"), 2}};
    QVariantMap query = days;
    query[QStringLiteral("sql")] = QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=? ORDER BY Lastname DESC");
    query[QStringLiteral("sqlvalues")] = QVariantList{10};
    const QString campers = Text(Reports::PrintCamperScheduleFromSQL, query);
    EXPECT_LT(campers.indexOf(QStringLiteral("Bob Brook")), campers.indexOf(QStringLiteral("Ann Avery")));
    EXPECT_EQ(campers.count(QString(80, QLatin1Char('-'))), 2) << "a page break before each grid, none after the last";

    query[QStringLiteral("sqlvalues")] = QVariantList{99};
    EXPECT_EQ(Text(Reports::PrintCamperScheduleFromSQL, query), QString());

    QVariantMap list = days;
    list[QStringLiteral("StaffList")] = QStringLiteral("%1,%2").arg(counselor).arg(counselor);
    EXPECT_EQ(Text(Reports::PrintStaffSchedules, list).count(QStringLiteral("Dana Lee")), 2);
    list[QStringLiteral("StaffList")] = QString::number(bob);
    EXPECT_TRUE(Text(Reports::PrintCamperSchedules, list).contains(QStringLiteral("Cabin Cabin 2     Bob Brook     ")));
}

TEST_F(GridTest, TheGridReadsAFewTimesWhateverTheCellsListingStaff)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("StaffNameOnBunkSched"), 1}}));
    const auto trips = [&](int events) {
        for (int i = 0; i < events; ++i) {
            const qint64 e = Event(camp.ActLoc, camp.EType, 1 + i % 7, camp.Periods[i % 3]);
            BunkTicket(e, camp.Bunks[0]);
            StaffTicket(e, counselor);
        }
        Grid(ItemType::Bunk, camp.Bunks[0], 1, 7, true);  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        Grid(ItemType::Bunk, camp.Bunks[0], 1, 7, true);
        return Data::DB->RoundTrips() - before;
    };
    const quint64 few = trips(1);
    EXPECT_LE(few, 10u);
    EXPECT_EQ(trips(15), few);
}

TEST_F(GridTest, ARowThatDoesNotFitGoesWholeToTheNextPage)
{
    // Tall rows: many staff names in each cell.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("StaffNameOnBunkSched"), 1}}));
    for (int p = 0; p < 3; ++p) {
        const qint64 e = Event(camp.ActLoc, camp.EType, 1, camp.Periods[p]);
        BunkTicket(e, camp.Bunks[0]);
        for (int s = 0; s < 14; ++s)
            StaffTicket(e, Staff(QStringLiteral("S%1x%2").arg(p).arg(s), QStringLiteral("Row%1").arg(p)));
    }
    const QString pdf = Pdf(
        [this](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            return Reports::PrintScheduleGrid(g, ItemType::Bunk, camp.Bunks[0], 1, 1, false);
        },
        {});
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_GE(pages.Sizes.size(), 2u);
    // The third period's label and its first staff name start the second page together.
    const PdfTools::Word label = pages.Find(QStringLiteral("P3"));
    const PdfTools::Word name = pages.Find(QStringLiteral("S2x0"));
    EXPECT_EQ(label.Page, name.Page);
    EXPECT_GT(label.Page, pages.Find(QStringLiteral("P1")).Page);
    // The row starts at the page's top: its label on the line of its cell's first line.
    bool cellBeside = false;
    for (const PdfTools::Word& word : pages.Words)
        if (word.Page == label.Page && word.Text == QStringLiteral("Archery") && std::abs(word.YMin - label.YMin) < 1)
            cellBeside = true;
    EXPECT_TRUE(cellBeside);
    EXPECT_LT(label.YMin, 60.0);
}

TEST_F(GridTest, ALongBunkListStaysInsideItsCell)
{
    // The dining hall's meal: a long list of bunks, one of them a single word
    // wider than a day column.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("NameOnSchedules"), QStringLiteral("Dinner")},
                                    {QStringLiteral("BunkNameOnBunkSched"), 1}}));
    const qint64 meal = Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]);
    BunkTicket(meal, camp.Bunks[0]);
    BunkTicket(meal, Bunk(QStringLiteral("MOOSEWALLOWWEST"), 3));
    for (int i = 0; i < 10; ++i) BunkTicket(meal, Bunk(QStringLiteral("Pine Lodge %1").arg(i + 1), 4 + i));
    // The next day's cell of the same period, and the next period's row.
    BunkTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0], {{QStringLiteral("Custom"), QStringLiteral("Lunch")}}),
               camp.Bunks[0]);
    const QString pdf = Pdf(
        [this](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            return Reports::PrintScheduleGrid(g, ItemType::Bunk, camp.Bunks[0], 1, 7, false);
        },
        {});
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    const PdfTools::Word first = pages.Find(QStringLiteral("Dinner"));
    const PdfTools::Word next = pages.Find(QStringLiteral("Lunch"));
    const PdfTools::Word below = pages.Find(QStringLiteral("P2"));
    ASSERT_FALSE(first.Text.isEmpty());
    ASSERT_FALSE(next.Text.isEmpty());
    ASSERT_FALSE(below.Text.isEmpty());
    // Texts stand 2 units right of their column's rule: the cell's right rule
    // is 2 left of the next day's text; its bottom rule is the next row's top.
    const double rightRule = next.XMin - 2;
    int inCell = 0;
    bool longName = false;
    for (const PdfTools::Word& word : pages.Words) {
        if (word.Page != first.Page || word.XMin < first.XMin - 1 || word.XMin >= rightRule) continue;
        if (word.YMin < first.YMin - 1 || word.YMin >= below.YMin) continue;
        ++inCell;
        if (word.Text.startsWith(QStringLiteral("MOOSE"))) longName = true;
        EXPECT_LE(word.XMax, rightRule + 0.5) << word.Text.toStdString();
        EXPECT_LE(word.YMax, below.YMin + 0.5) << word.Text.toStdString();
    }
    EXPECT_TRUE(longName) << "the long name is shown, cut at the rule";
    EXPECT_GE(inCell, 12) << "the meal, its location and the bunk list";
    // The list is broken inside the cell, so no bunk but the overlong one is cut.
    int lodges = 0;
    for (const PdfTools::Word& word : pages.Words)
        if (word.Text == QStringLiteral("Lodge")) ++lodges;
    EXPECT_EQ(lodges, 10);
}

TEST_F(GridTest, OnATextFileALongActivityNameKeepsEveryWordInItsDayAndTheNextDayAtItsColumn)
{
    // A week: seven day columns of a landscape page, each narrower than the
    // 20 characters of the activity's name.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("Name"), QStringLiteral("Show on the schedule")},
                                    {QStringLiteral("NameOnSchedules"), QStringLiteral("Show on the schedule")}}));
    const qint64 swim = ActLoc(Act(QStringLiteral("Swim"), camp.Dept), QStringLiteral("Pool"));
    BunkTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]), camp.Bunks[0]);
    BunkTicket(Event(swim, camp.EType, 3, camp.Periods[0]), camp.Bunks[0]);
    BunkTicket(Event(swim, camp.EType, 3, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Canoe")}}),
               camp.Bunks[0]);
    const QString text = Grid(ItemType::Bunk, camp.Bunks[0], 1, 7);
    const QStringList lines = ReportTables::TextLines(text);
    qsizetype heads = -1;
    for (qsizetype i = 0; i < lines.size() && heads < 0; ++i)
        if (lines[i].contains(Data::DayLabel(1)) && lines[i].contains(Data::DayLabel(7))) heads = i;
    ASSERT_GE(heads, 0) << text.toStdString();
    // Day 3's column: between its head's neighbours' heads.
    const qsizetype tue = lines[heads].indexOf(Data::DayLabel(2)), wed = lines[heads].indexOf(Data::DayLabel(3)),
                    thu = lines[heads].indexOf(Data::DayLabel(4));
    qsizetype swimRow = -1, canoeRow = -1, nameRow = -1;
    for (qsizetype i = heads + 1; i < lines.size(); ++i) {
        if (swimRow < 0 && lines[i].contains(QStringLiteral("Swim"))) swimRow = i;
        if (canoeRow < 0 && lines[i].contains(QStringLiteral("Canoe"))) canoeRow = i;
        if (nameRow < 0 && lines[i].contains(QStringLiteral("Show"))) nameRow = i;
    }
    ASSERT_GE(swimRow, 0) << text.toStdString();
    ASSERT_GE(canoeRow, 0) << text.toStdString();
    ASSERT_EQ(nameRow, swimRow) << "the name's cell and the next day's share their row\n" << text.toStdString();
    // The next day's texts start at one column, inside that day's column,
    // on the name's line as on the row under it.
    const qsizetype swimAt = lines[swimRow].indexOf(QStringLiteral("Swim"));
    EXPECT_EQ(lines[canoeRow].indexOf(QStringLiteral("Canoe")), swimAt) << text.toStdString();
    EXPECT_GT(swimAt, wed - 8) << text.toStdString();
    EXPECT_LT(swimAt, thu) << text.toStdString();
    // Every word of the name under one another in its own day's column,
    // none of them reaching the next day's.
    const qsizetype nameAt = lines[nameRow].indexOf(QStringLiteral("Show"));
    EXPECT_GT(nameAt, tue - 8);
    QString words;
    for (qsizetype i = nameRow; i < lines.size(); ++i) {
        const QString part = lines[i].mid(nameAt, swimAt - nameAt).trimmed();
        if (part.isEmpty()) break;
        EXPECT_LT(nameAt + lines[i].mid(nameAt).indexOf(part) + part.size(), swimAt) << text.toStdString();
        const QString more = (words.isEmpty() ? QString() : QStringLiteral(" ")) + part;
        if (!QStringLiteral("Show on the schedule").startsWith(words + more)) break;
        words += more;
    }
    EXPECT_EQ(words, QStringLiteral("Show on the schedule")) << text.toStdString();

    // The name on every day of the week: the page's width holds no wider
    // columns, so each day's name is broken within its own column, and each
    // day's cell starts at one column on every line of the row.
    for (qint64 day = 1; day <= 7; ++day)
        if (day != 2 && day != 3) BunkTicket(Event(camp.ActLoc, camp.EType, day, camp.Periods[0]), camp.Bunks[0]);
    const QString week = Grid(ItemType::Bunk, camp.Bunks[0], 1, 7);
    const QStringList rows = ReportTables::TextLines(week);
    qsizetype first = -1, next = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (first < 0 && rows[i].startsWith(QStringLiteral("P1"))) first = i;
        if (next < 0 && rows[i].startsWith(QStringLiteral("P2"))) next = i;
    }
    ASSERT_GE(first, 0) << week.toStdString();
    ASSERT_GT(next, first + 1) << week.toStdString();
    std::vector<qsizetype> starts;
    for (qsizetype at = rows[first].indexOf(QStringLiteral("Show")); at >= 0; at = rows[first].indexOf(QStringLiteral("Show"), at + 1))
        starts.push_back(at);
    ASSERT_EQ(starts.size(), 6u) << week.toStdString();
    // Wednesday's swim stands between Tuesday's name and Thursday's.
    const qsizetype swimDay = rows[first].indexOf(QStringLiteral("Swim"));
    EXPECT_GT(swimDay, starts[1]);
    EXPECT_LT(swimDay, starts[2]);
    starts.insert(starts.begin() + 2, swimDay);
    for (size_t d = 0; d < starts.size(); ++d) {
        QString expected = d == 2 ? QStringLiteral("Swim Pool Cabin 1") : QStringLiteral("Show on the schedule Range Cabin 1");
        expected.remove(QLatin1Char(' '));
        QString read;
        for (qsizetype i = first; i < next; ++i) {
            const qsizetype end = d + 1 < starts.size() ? starts[d + 1] : rows[i].size();
            QString part = rows[i].mid(starts[d], end - starts[d]);
            EXPECT_TRUE(d + 1 == starts.size() || part.size() < end - starts[d] || part.endsWith(QLatin1Char(' ')))
                << "day " << d + 1 << " runs into the next\n" << week.toStdString();
            read += part.remove(QLatin1Char(' '));
        }
        EXPECT_EQ(read, expected) << "day " << d + 1 << "\n" << week.toStdString();
    }
}

}  // namespace

namespace {

// A report text's lines less the blank ones, the page rules and the time stamps.
QString Lines(const QString& text)
{
    QStringList kept;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n")))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.count(QLatin1Char('-')) == trimmed.size() ||
            trimmed.startsWith(QStringLiteral("Printed ")))
            continue;
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

TEST_F(GridTest, ARunOfGridsPrintsEachAsAloneInTheSameFewReadsWhateverItsSize)
{
    // Ann: her own event, her bunk's and her unit's default staff member's;
    // Tia: a trainee with camper and staff tickets; Bob: another bunk, no unit.
    const qint64 tia = Person(QStringLiteral("Tia"), QStringLiteral("Tran"), 12, {});
    const qint64 bob = Camper(QStringLiteral("Bob"), QStringLiteral("Brook"), camp.Bunks[1]);
    const qint64 unitDefault = Staff(QStringLiteral("Unit"), QStringLiteral("Default"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, unit, {{QStringLiteral("DefaultStaffID"), unitDefault}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act, {{QStringLiteral("StaffNameOnBunkSched"), 1},
                                                             {QStringLiteral("BunkNameOnBunkSched"), 1}}));
    CamperTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[0]), ann);
    const qint64 both = Event(camp.ActLoc, camp.EType, 2, camp.Periods[0]);
    BunkTicket(both, camp.Bunks[0]);
    BunkTicket(both, camp.Bunks[1]);
    StaffTicket(both, counselor);
    StaffTicket(Event(camp.ActLoc, camp.EType, 3, camp.Periods[1], {{QStringLiteral("Custom"), QStringLiteral("Assembly")}}),
                unitDefault);
    CamperTicket(Event(camp.ActLoc, camp.EType, 1, camp.Periods[1]), tia);
    StaffTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]), tia);

    const auto run = [&](orvo::ReportCallback routine, const QString& key, const QList<qint64>& ids, quint64& trips) {
        QStringList list;
        for (qint64 id : ids) list << QString::number(id);
        Text(routine, {{key, list.join(QLatin1Char(','))}, {QStringLiteral("DayBegin"), 1},
                       {QStringLiteral("DayEnd"), 3}, {QStringLiteral("ShowStaff"), true}});  // caches filled
        const quint64 before = Data::DB->RoundTrips();
        const QString text = Text(routine, {{key, list.join(QLatin1Char(','))}, {QStringLiteral("DayBegin"), 1},
                                            {QStringLiteral("DayEnd"), 3}, {QStringLiteral("ShowStaff"), true}});
        trips = Data::DB->RoundTrips() - before;
        return Lines(text);
    };
    quint64 few = 0, many = 0;
    run(Reports::PrintCamperSchedules, QStringLiteral("StaffList"), {ann, tia}, few);
    const QString campers = run(Reports::PrintCamperSchedules, QStringLiteral("StaffList"), {bob, ann, 999999, tia, ann}, many);
    EXPECT_EQ(many, few);
    for (const qint64 person : {ann, tia, bob})
        EXPECT_TRUE(campers.contains(Lines(Grid(ItemType::Camper, person)))) << person << campers.toStdString();
    EXPECT_EQ(campers.count(QStringLiteral("Ann Avery")), 2);

    const QString bunks =
        run(Reports::PrintBunkSchedules, QStringLiteral("BunkList"), {camp.Bunks[1], camp.Bunks[0]}, many);
    run(Reports::PrintBunkSchedules, QStringLiteral("BunkList"), {camp.Bunks[0]}, few);
    EXPECT_EQ(many, few);
    for (const qint64 bunk : {camp.Bunks[0], camp.Bunks[1]})
        EXPECT_TRUE(bunks.contains(Lines(Grid(ItemType::Bunk, bunk, 1, 3, true)))) << bunks.toStdString();
    EXPECT_LT(bunks.indexOf(QStringLiteral("Cabin 2")), bunks.indexOf(QStringLiteral("Cabin 1")));

    const QString staff = run(Reports::PrintStaffSchedules, QStringLiteral("StaffList"), {unitDefault, counselor}, many);
    run(Reports::PrintStaffSchedules, QStringLiteral("StaffList"), {counselor}, few);
    EXPECT_EQ(many, few);
    for (const qint64 person : {unitDefault, counselor})
        EXPECT_TRUE(staff.contains(Lines(Grid(ItemType::Staff, person)))) << staff.toStdString();
}

// The day columns of a bunk's grid on a landscape text file: where each
// day's cells start on the row of period 1, whose cells all start with
// `word`; the heads' line and the lines of the grid's rows (up to the
// footer) besides.
struct DayColumns {
    std::vector<qsizetype> Starts;
    qsizetype Heads = -1, First = -1, End = -1;
};
DayColumns ReadDayColumns(const QStringList& lines, const QString& word)
{
    DayColumns days;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (days.Heads < 0 && lines[i].contains(Data::DayLabel(1))) days.Heads = i;
        if (days.Heads >= 0 && days.First < 0 && lines[i].startsWith(QStringLiteral("P1"))) days.First = i;
        if (days.First >= 0 && days.End < 0 && lines[i].startsWith(QStringLiteral("Printed"))) days.End = i;
    }
    if (days.First < 0) return days;
    for (qsizetype at = lines[days.First].indexOf(word); at >= 0; at = lines[days.First].indexOf(word, at + 1))
        days.Starts.push_back(at);
    return days;
}

TEST_F(GridTest, OnATextFileTheDaysShareThePagesWidthAndKeepABlankBeforeEachOnEveryLine)
{
    // A cabin's week, a 20-character activity on each of the seven days in
    // period 1, and in period 2 on every day but Wednesday.
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("Name"), QStringLiteral("Waterfront Swim Less")},
                                    {QStringLiteral("NameOnSchedules"), QStringLiteral("Waterfront Swim Less")}}));
    for (qint64 day = 1; day <= 7; ++day) {
        BunkTicket(Event(camp.ActLoc, camp.EType, day, camp.Periods[0]), camp.Bunks[0]);
        if (day != 3) BunkTicket(Event(camp.ActLoc, camp.EType, day, camp.Periods[1]), camp.Bunks[0]);
    }
    const QString text = Grid(ItemType::Bunk, camp.Bunks[0], 1, 7, false, orvo::kTextFile, orvo::kOrientationLandscape);
    const QStringList lines = ReportTables::TextLines(text);
    const DayColumns days = ReadDayColumns(lines, QStringLiteral("Waterfront"));
    ASSERT_GE(days.Heads, 0) << text.toStdString();
    ASSERT_GT(days.End, days.First) << text.toStdString();
    ASSERT_EQ(days.Starts.size(), 7u) << text.toStdString();
    for (size_t d = 0; d < days.Starts.size(); ++d) {
        const qsizetype start = days.Starts[d];
        const qsizetype end = d + 1 < days.Starts.size() ? days.Starts[d + 1] - 1 : 132;
        SCOPED_TRACE(d + 1);
        // Every day's column at least 12 characters, its head inside it.
        EXPECT_GE(end - start, 12) << text.toStdString();
        const QString head = Data::DayLabel(qint64(d) + 1);
        const qsizetype headAt = lines[days.Heads].indexOf(head);
        EXPECT_GE(headAt, start) << text.toStdString();
        EXPECT_LE(headAt + head.size(), end) << text.toStdString();
        // A blank before the column on every line of the table, Wednesday's
        // empty cell of period 2 too; the name's words all in its column.
        QString read;
        for (qsizetype i = days.Heads; i < days.End; ++i) {
            if (start > 0 && lines[i].size() >= start) {
                EXPECT_TRUE(lines[i].at(start - 1).isSpace()) << lines[i].toStdString();
            }
            if (i > days.Heads && i < days.First + 4) read += lines[i].mid(start, end - start).simplified() + QLatin1Char(' ');
        }
        EXPECT_TRUE(read.simplified().startsWith(QStringLiteral("Waterfront Swim Less"))) << read.toStdString();
    }
}

TEST_F(GridTest, OnATextFileASeasonsDaysAreNoNarrowerThanTenCharactersTheLinesPassThePageInstead)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Act, camp.Act,
                                   {{QStringLiteral("Name"), QStringLiteral("Waterfront Swim Less")},
                                    {QStringLiteral("NameOnSchedules"), QStringLiteral("Waterfront Swim Less")}}));
    for (qint64 day = 0; day <= Data::MaxDay; ++day)
        BunkTicket(Event(camp.ActLoc, camp.EType, day, camp.Periods[0]), camp.Bunks[0]);
    const QString text =
        Grid(ItemType::Bunk, camp.Bunks[0], 0, Data::MaxDay, false, orvo::kTextFile, orvo::kOrientationLandscape);
    const QStringList lines = ReportTables::TextLines(text);
    const DayColumns days = ReadDayColumns(lines, QStringLiteral("Waterfront"));
    ASSERT_EQ(qint64(days.Starts.size()), Data::MaxDay + 1) << text.toStdString().substr(0, 4000);
    for (size_t d = 1; d < days.Starts.size(); ++d)
        EXPECT_GE(days.Starts[d] - days.Starts[d - 1] - 1, 10) << "day " << d - 1;
    // Each name broken at its blanks within its column, never inside a word.
    for (qsizetype i = days.First; i < days.End; ++i)
        for (const QString& word : lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(QStringList({QStringLiteral("P1"), QStringLiteral("Waterfront"), QStringLiteral("Swim"),
                                     QStringLiteral("Less")})
                            .contains(word) ||
                        !word.contains(QStringLiteral("Swim")))
                << word.toStdString();
}

// The camper view draws on its canvas without opening an output: its cells
// stand 2 units right of their rules whatever output was opened before it.
TEST_F(GridTest, TheCamperViewsCellsKeepTheirInsetWhateverWasPrintedLast)
{
    CamperTicket(Event(camp.ActLoc, camp.EType, 2, camp.Periods[1]), ann);
    const QSize size(700, 500);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    // The texts the camper view draws, and where its second day's column begins.
    const auto camperView = [&](qint64& dayTwo) {
        std::vector<orvo::DrawnText> drawn;
        const orvo::DrawnTextWatcher kept =
            orvo::WatchDrawnTexts([&drawn](const orvo::DrawnText& text) { drawn.push_back(text); });
        People::CamperGridCache grids;
        grids.SetFont(font);
        EXPECT_FALSE(grids.Grid(ann, 1, 3, size).isNull());
        orvo::WatchDrawnTexts(kept);
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font);
        orvo::Graphics g = orvo::Graphics::Canvas(painter, size.width());
        dayTwo = Reports::LabelColumnWidth(g) + Reports::DayColumnWidth(g, 1, 3);
        return drawn;
    };
    const auto cell = [](const std::vector<orvo::DrawnText>& drawn) {
        for (const orvo::DrawnText& text : drawn)
            if (text.Text.startsWith(QStringLiteral("Archery"))) return text;
        return orvo::DrawnText{-1, -1, -1, -1, QString()};
    };
    // Every text's place; the footer's text is the time of the last printout.
    const auto places = [](const std::vector<orvo::DrawnText>& drawn) {
        QStringList all;
        for (const orvo::DrawnText& text : drawn)
            all << QStringLiteral("%1,%2 %3")
                       .arg(text.Left)
                       .arg(text.Top)
                       .arg(text.Text.startsWith(QStringLiteral("Printed ")) ? QString() : text.Text);
        return all.join(QLatin1Char('\n')).toStdString();
    };
    const auto printed = [this](qint64 kind) {
        orvo::ReportParams params;
        params.SetCallback([](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            orvo::Print(g, QStringLiteral("another report"));
            return true;
        });
        RunToFile(*output, params, kind);
    };

    qint64 dayTwo = 0;
    const std::vector<orvo::DrawnText> first = camperView(dayTwo);
    ASSERT_GT(dayTwo, 0);
    EXPECT_EQ(cell(first).Left, qreal(dayTwo + 2)) << "before any output was opened";
    struct Case {
        const char* Last;
        qint64 Kind;
    };
    for (const Case& c : {Case{"a text file", orvo::kTextFile}, Case{"a PDF file", orvo::kPDFFile},
                          Case{"a CSV file", orvo::kCSVFile}, Case{"the preview", orvo::kScreen},
                          Case{"a text file again", orvo::kTextFile}}) {
        SCOPED_TRACE(c.Last);
        printed(c.Kind);
        const std::vector<orvo::DrawnText> drawn = camperView(dayTwo);
        EXPECT_EQ(cell(drawn).Left, qreal(dayTwo + 2));
        EXPECT_EQ(places(drawn), places(first)) << "every text where it stood";
    }
}

}  // namespace
