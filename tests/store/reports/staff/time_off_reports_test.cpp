// The time-off reports: days and nights off and time-off plans on the count
// grid (text and CSV, heads and part-time shares, the weekday columns of the
// opening day, the page break of the grid), the time-off conflicts of bunks,
// and a failed query ending a report without its footer.

#include "reports/reports_fixture.h"

#include "support/ScriptedPrompter.h"

#include "orvo/pdf_tools.h"

#include "data/ItemTypes.h"
#include "reports/staff/CountGrid.h"
#include "reports/staff/TimeOffReports.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using namespace EventsFixture;

using Routine = bool (*)(orvo::Graphics&, orvo::ReportParams&, orvo::IssueSink*);

class TimeOffReportsTest : public ReportsTest {
protected:
    // The routine's file of the kind (text or CSV), "AdjustPartTime" as given.
    QString Run(Routine routine, qint64 kind, bool adjust = false)
    {
        orvo::ReportParams params;
        params.SetCallback(routine);
        params.Insert(QStringLiteral("AdjustPartTime"), adjust);
        return RunToFile(*output, params, kind);
    }

    QStringList Lines(const QString& text) { return text.split(End()); }
    // Lines as one text, for readable failures.
    static std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

    // A small staff: units Blue and Red in display order and Green without
    // staff; departments Arts, Sports (the camp's) and Waterfront; the plans
    // Early, Late and "Weekend Rotation Two" (nobody's). Ann (Sports 100) and
    // Ben (Arts 50, Sports 50) in Blue; Cy (Sports 50 and 25 in two slots,
    // Arts 25) and Fay (Sports 50, a night off out of range) in Red; Dee
    // (Waterfront) without a unit or a plan; an inactive member and a camper
    // who count nowhere.
    void MakeStaff()
    {
        const qint64 red = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Red")},
                                                 {QStringLiteral("DisplayOrder"), 2}});
        const qint64 blue = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Blue")},
                                                  {QStringLiteral("DisplayOrder"), 1}});
        Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Green")}, {QStringLiteral("DisplayOrder"), 3}});
        const qint64 arts = Dept(QStringLiteral("Arts"));
        const qint64 water = Dept(QStringLiteral("Waterfront"));
        const qint64 sports = camp.Dept;
        const qint64 late = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Late")}});
        const qint64 early = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Early")}});
        Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Weekend Rotation Two")}});

        const auto member = [](const char* name, qint64 unit, qint64 dayOff, qint64 nightOff, qint64 plan,
                               std::initializer_list<std::pair<qint64, qint64>> depts, Data::ColumnValues more = {}) {
            Data::ColumnValues values{{QStringLiteral("UnitID"), unit},
                                      {QStringLiteral("DayOff"), dayOff},
                                      {QStringLiteral("NitOff"), nightOff},
                                      {QStringLiteral("TimeOffPlanID"), plan}};
            int slot = 1;
            for (const auto& [dept, target] : depts) {
                values.push_back({QStringLiteral("Dept%1ID").arg(slot), dept});
                values.push_back({QStringLiteral("Dept%1Target").arg(slot), target});
                ++slot;
            }
            values.insert(values.end(), more.begin(), more.end());
            return Staff(QString::fromLatin1(name), QStringLiteral("Test"), values);
        };
        member("Ann", blue, 1, 2, early, {{sports, 100}});
        member("Ben", blue, 0, 3, late, {{arts, 50}, {sports, 50}});
        member("Cy", red, 6, 1, late, {{sports, 50}, {sports, 25}, {arts, 25}});
        member("Fay", red, 1, 8, early, {{sports, 50}});
        member("Dee", 0, 1, 1, 0, {{water, 100}});
        member("Eve", blue, 1, 1, early, {{sports, 100}}, {{QStringLiteral("Active"), 0}});
        member("Cam", blue, 1, 1, early, {{sports, 100}}, {{QStringLiteral("StaffType"), 10}});
    }
};

TEST_F(TimeOffReportsTest, CountsAsText)
{
    struct Case {
        const char* What;
        Routine Report;
        qint64 Kind;
        bool Adjust;
        QStringList Lines;  // after the title block, up to the footer
    };
    const QString days = QStringLiteral(",Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday");
    const QString zeros = QStringLiteral(",\"0  +  0\"").repeated(7);
    const auto blanks = [](qsizetype count) { return QString(count, QLatin1Char(' ')); };
    const auto dayRow = [](const char* label, const char* cells) {
        return QString::fromLatin1(label).leftJustified(20) + QString::fromLatin1(cells);
    };
    const auto planRow = [&](const char* label, const char* early, const char* late, const char* weekend) {
        return QString::fromLatin1(label).leftJustified(29) + QString::fromLatin1(early) + blanks(19) +
               QString::fromLatin1(late) + blanks(19) + QString::fromLatin1(weekend);
    };
    const Case cases[] = {
        // 80 columns: the label column 20 wide, weekday columns 8 wide, each
        // text centred in its column as the page leaves it (a blank kept
        // before the next). "Wednesday" is wider than its column: its column
        // widens, the columns after it move right, each a blank after the
        // one before, and their heads and counts stay centred over them.
        {"days and nights off, heads, on a text file",
         Reports::PrintDaysNightsOff,
         orvo::kTextFile,
         false,
         {blanks(20) + QStringLiteral("Sunday  Monday  Tuesday Wednesday Thursday Friday  Saturday"),
          dayRow("Unit Blue", "1  +  0 0  +  1 0  +  1  0  +  0  0  +  0  0  +  0 0  +  0"),
          dayRow("Unit Red", "1  +  1 0  +  0 0  +  0  0  +  0  0  +  0  1  +  0 0  +  0"),
          dayRow("Unit Green", "0  +  0 0  +  0 0  +  0  0  +  0  0  +  0  0  +  0 0  +  0"),
          dayRow("Arts", "0  +  1 0  +  0 0  +  1  0  +  0  0  +  0  1  +  0 0  +  0"),
          dayRow("Sports", "2  +  1 0  +  1 0  +  1  0  +  0  0  +  0  1  +  0 0  +  0"),
          dayRow("Waterfront", "1  +  1 0  +  0 0  +  0  0  +  0  0  +  0  0  +  0 0  +  0"),
          dayRow("Camp", "3  +  2 0  +  1 0  +  1  0  +  0  0  +  0  1  +  0 0  +  0")}},
        {"days and nights off, shares in department rows only, as CSV",
         Reports::PrintDaysNightsOff,
         orvo::kCSVFile,
         true,
         {days,
          QStringLiteral("\"Unit Blue\",\"1  +  0\",\"0  +  1\",\"0  +  1\",\"0  +  0\",\"0  +  0\",\"0  +  0\",\"0  +  0\""),
          QStringLiteral("\"Unit Red\",\"1  +  1\",\"0  +  0\",\"0  +  0\",\"0  +  0\",\"0  +  0\",\"1  +  0\",\"0  +  0\""),
          QStringLiteral("\"Unit Green\"") + zeros,
          QStringLiteral("Arts,\"0  +  0.25\",\"0  +  0\",\"0  +  0.5\",\"0  +  0\",\"0  +  0\",\"0.25  +  0\",\"0  +  0\""),
          QStringLiteral("Sports,\"1.5  +  0.75\",\"0  +  1\",\"0  +  0.5\",\"0  +  0\",\"0  +  0\",\"0.75  +  0\",\"0  +  0\""),
          QStringLiteral("Waterfront,\"1  +  1\"") + QStringLiteral(",\"0  +  0\"").repeated(6),
          QStringLiteral("Camp,\"3  +  2\",\"0  +  1\",\"0  +  1\",\"0  +  0\",\"0  +  0\",\"1  +  0\",\"0  +  0\"")}},
        // Three plan columns 20 wide from column 20, each head centred in the
        // 19 characters before the next column: "Weekend Rotation Two" fills
        // the last and starts at its left edge, at 60 (a text file keeps no
        // inset of points).
        {"time-off plans, heads, on a text file",
         Reports::PrintTimeOffPlans,
         orvo::kTextFile,
         false,
         {blanks(27) + QStringLiteral("Early") + blanks(15) + QStringLiteral("Late") + blanks(9) +
              QStringLiteral("Weekend Rotation Two"),
          planRow("Unit Blue", "1", "1", "0"), planRow("Unit Red", "1", "1", "0"), planRow("Unit Green", "0", "0", "0"),
          planRow("Arts", "0", "2", "0"), planRow("Sports", "2", "2", "0"), planRow("Waterfront", "0", "0", "0"),
          planRow("Camp", "2", "2", "0")}},
        {"time-off plans, shares with two decimals in department rows, as CSV",
         Reports::PrintTimeOffPlans,
         orvo::kCSVFile,
         true,
         {QStringLiteral(",Early,Late,\"Weekend Rotation Two\""), QStringLiteral("\"Unit Blue\",1,1,0"),
          QStringLiteral("\"Unit Red\",1,1,0"), QStringLiteral("\"Unit Green\",0,0,0"),
          QStringLiteral("Arts,\".00\",\".75\",\".00\""), QStringLiteral("Sports,\"1.50\",\"1.25\",\".00\""),
          QStringLiteral("Waterfront,\".00\",\".00\",\".00\""), QStringLiteral("Camp,2,2,0")}},
    };
    MakeStaff();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const QString text = Run(c.Report, c.Kind, c.Adjust);
        const QStringList lines = Lines(text);
        // The title lines, the adjustment's line, and on a text file an empty line.
        const qsizetype top = 2 + (c.Adjust ? 1 : 0) + (c.Kind == orvo::kTextFile ? 1 : 0);
        ASSERT_GT(lines.size(), top + c.Lines.size() + 1) << text.toStdString();
        const auto bare = [](QString line) { return line.remove(QLatin1Char('"')).trimmed(); };
        EXPECT_EQ(bare(lines[0]), QStringLiteral("Camp Test"));
        if (c.Adjust) {
            EXPECT_EQ(bare(lines[2]), QStringLiteral("Adjusted for Part Time Departments"));
        }
        EXPECT_EQ(Joined(lines.mid(top, c.Lines.size())), Joined(c.Lines));
        EXPECT_EQ(bare(lines[top + c.Lines.size()]), QString());
        EXPECT_EQ(bare(lines[top + c.Lines.size() + 1]), orvo::ReportFooter);
        EXPECT_EQ(lines.size(), top + c.Lines.size() + 2);
    }
}

TEST_F(TimeOffReportsTest, WithoutPlansTheRowsHoldTheirLabelsOnly)
{
    MakeStaff();
    TestDB::AdminExecute(QStringLiteral("DELETE FROM timeoffplan"));
    const QStringList lines = Lines(Run(Reports::PrintTimeOffPlans, orvo::kCSVFile, true));
    EXPECT_EQ(Joined(lines.mid(3, 8)), Joined({QString(), QStringLiteral("\"Unit Blue\""), QStringLiteral("\"Unit Red\""),
                                               QStringLiteral("\"Unit Green\""), QStringLiteral("Arts"),
                                               QStringLiteral("Sports"), QStringLiteral("Waterfront"),
                                               QStringLiteral("Camp")}));
}

TEST_F(TimeOffReportsTest, WeekdayColumnsStartOnTheOpeningWeekday)
{
    struct Case {
        QDate Open;
        QString Heads;
        qint64 SundayColumn;
    };
    const Case cases[] = {
        {QDate(2024, 6, 30), QStringLiteral(",Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday"), 1},
        {QDate(2024, 6, 28), QStringLiteral(",Friday,Saturday,Sunday,Monday,Tuesday,Wednesday,Thursday"), 3},
        {QDate(2024, 6, 29), QStringLiteral(",Saturday,Sunday,Monday,Tuesday,Wednesday,Thursday,Friday"), 2},
    };
    // Days off on Sunday, nights off on Saturday.
    Staff(QStringLiteral("Ann"), QStringLiteral("Test"), {{QStringLiteral("DayOff"), 1}, {QStringLiteral("NitOff"), 7}});
    Staff(QStringLiteral("Ben"), QStringLiteral("Test"), {{QStringLiteral("DayOff"), 1}, {QStringLiteral("NitOff"), 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Heads.toStdString());
        UseOpenDate(c.Open);
        const QStringList lines = Lines(Run(Reports::PrintDaysNightsOff, orvo::kCSVFile));
        ASSERT_GT(lines.size(), 4);
        EXPECT_EQ(lines[2], c.Heads);
        const QStringList campRow = lines[lines.size() - 3].split(QLatin1Char(','));
        ASSERT_EQ(campRow.size(), 8);
        EXPECT_EQ(campRow[0], QStringLiteral("Camp"));
        EXPECT_EQ(campRow[c.SundayColumn], QStringLiteral("\"2  +  0\""));
        const qint64 saturday = (c.SundayColumn + 5) % 7 + 1;
        EXPECT_EQ(campRow[saturday], QStringLiteral("\"0  +  1\""));
    }
}

TEST_F(TimeOffReportsTest, CountTexts)
{
    struct Case {
        qint64 Hundredths;
        const char* Plain;
        const char* Fixed;
    };
    const Case cases[] = {
        {0, "0", ".00"},     {300, "3", "3.00"},     {150, "1.5", "1.50"},
        {75, "0.75", ".75"}, {5, "0.05", ".05"},     {1225, "12.25", "12.25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reports::PlainCount(c.Hundredths), QString::fromLatin1(c.Plain)) << c.Hundredths;
        EXPECT_EQ(Reports::FixedCount(c.Hundredths), QString::fromLatin1(c.Fixed)) << c.Hundredths;
    }
}

TEST_F(TimeOffReportsTest, AGridRowThatWouldNotFitStartsANewPage)
{
    // The heading row at a chosen height of a PDF page: the row after it fits
    // when it ends exactly at the page's foot.
    struct Case {
        qint64 Above;  // how far over the last fitting place the heading stands
        bool NewPage;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.Above);
        qint64 top = -1, rowTop = -1, height = 0, page = 0;
        orvo::ReportParams params;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            page = orvo::PageHeight(g);
            Reports::CountGrid probe(g, 2);
            height = probe.RowHeight();
            orvo::MoveTo(g, 0, page - 2 * height + c.Above);
            Reports::CountGrid grid(g, 2);
            grid.PrintHeading(g, {QStringLiteral("A"), QStringLiteral("B")}, false);
            top = grid.RowTop();
            grid.PrintRow(g, QStringLiteral("Row"), {QStringLiteral("1"), QStringLiteral("2")});
            rowTop = grid.RowTop();
            return true;
        });
        RunToFile(*output, params, orvo::kPDFFile);
        ASSERT_GT(height, 5);
        EXPECT_EQ(top, c.NewPage ? 0 : page - height);
        // At the foot of the page the row after it starts the next page.
        EXPECT_EQ(rowTop, c.NewPage ? height : 0);
    }
}

// On the PDF (portrait, as the launcher opens both) a label stays inside the
// label column and every head and count inside its own column, between its
// rules: a long department description is wrapped within its column, a long
// plan name cut to its own, and neither pushes the counts after it; a count
// too wide for its column is wrapped within it, its row the deeper, and the
// next row stands under it.
TEST_F(TimeOffReportsTest, OnPaperEveryTextStaysInItsColumn)
{
    MakeStaff();
    const QString climbing = QStringLiteral("Climbing, ropes, archery and riflery");
    const qint64 adventure = Dept(climbing);
    // Five plans: columns narrower than the longer names.
    const qint64 extended = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Extended Weekends")}});
    Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Midweek Rotation")}});
    Staff(QStringLiteral("Gus"), QStringLiteral("Test"),
          {{QStringLiteral("DayOff"), 1}, {QStringLiteral("NitOff"), 7}, {QStringLiteral("Dept1ID"), adventure},
           {QStringLiteral("Dept1Target"), 100}, {QStringLiteral("TimeOffPlanID"), extended}});
    // A grid of its own whose first row holds counts too wide for a column.
    const auto wide = [](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        Reports::CountGrid::PrintTitle(g, QStringLiteral("Wide"), false);
        Reports::CountGrid grid(g, 7);
        grid.PrintHeading(g, {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}, false);
        grid.PrintRow(g, QStringLiteral("Climbing, ropes, archery and riflery"),
                      {"112.75  +  110.25", "0  +  0", "0  +  0", "0  +  0", "0  +  0", "0  +  0", "0  +  0"});
        grid.PrintRow(g, QStringLiteral("Camp"), {"1  +  0", "0  +  0", "0  +  0", "0  +  0", "0  +  0", "0  +  0", "0  +  0"});
        grid.PrintFooter(g);
        return true;
    };
    static const QRegularExpression count(QStringLiteral("^(\\d*\\.?\\d+|\\+)$"));
    const struct {
        const char* name;
        orvo::ReportCallback routine;
        const char* firstHead;
        qint64 columns;
        qsizetype countWords;  // of the long department's row
        const char* nextRow;    // the label of the row after it
    } cases[] = {
        {"days and nights off", Reports::PrintDaysNightsOff, "Sunday", 7, 21, "Sports"},
        {"time-off plans", Reports::PrintTimeOffPlans, "Early", 5, 5, "Sports"},
        {"counts too wide for a column", wide, "Sunday", 7, 21, "Camp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvo::ReportParams params;
        params.SetCallback(c.routine);
        params.Insert(QStringLiteral("AdjustPartTime"), true);
        QFile::remove(output->FileName);
        ASSERT_TRUE(orvo::RunReport(QStringLiteral("Time Off"), orvo::kOrientationPortrait, false, params, true,
                                    orvo::kPDFFile));
        const PdfTools::Pages pages = PdfTools::Read(output->FileName);
        ASSERT_EQ(pages.Sizes.size(), 1u);
        const double left = double(orvo::LeftMarginDots);
        const qint64 labelWidth = orvo::PrintableWidth / 4;
        const qint64 columnWidth = orvo::PrintableWidth * 3 / 4 / c.columns;
        const PdfTools::Word head = pages.Find(QString::fromLatin1(c.firstHead));
        const PdfTools::Word footer = pages.Find(QStringLiteral("Printed"));
        const PdfTools::Word first = pages.Find(QStringLiteral("Climbing,"));
        ASSERT_FALSE(head.Text.isEmpty());
        ASSERT_FALSE(footer.Text.isEmpty());
        ASSERT_FALSE(first.Text.isEmpty()) << "the long label begins as it is";
        // The long department's row: from its label's first line to the next row's.
        double next = footer.YMin;
        for (const PdfTools::Word& w : pages.Words)
            if (w.Text == QLatin1String(c.nextRow) && w.YMin > first.YMin) next = std::min(next, w.YMin);
        ASSERT_LT(next, footer.YMin) << "a row after it";
        QStringList labelWords;
        qsizetype rowCounts = 0;
        double rowLastLine = 0;
        for (const PdfTools::Word& w : pages.Words) {
            if (w.YMin < head.YMin - 0.5 || w.YMin >= footer.YMin - 0.5) continue;
            const std::string text = w.Text.toStdString();
            const bool inRow = w.YMin > first.YMin - 0.5 && w.YMin < next - 0.5;
            if (inRow) rowLastLine = std::max(rowLastLine, w.YMin);
            if (std::abs(w.YMin - head.YMin) < 1 || count.match(w.Text).hasMatch()) {
                const qint64 column = qint64(std::floor((w.XMin - left - double(labelWidth)) / double(columnWidth))) + 1;
                EXPECT_GE(column, 1) << text << " left of the first column";
                EXPECT_LE(column, c.columns) << text;
                EXPECT_LE(w.XMax, left + double(labelWidth + column * columnWidth) + 0.5)
                    << text << " crosses the rule right of column " << column;
                if (inRow) ++rowCounts;
            } else {
                EXPECT_LE(w.XMax, left + double(labelWidth) + 0.5) << text << " leaves the label column";
                if (inRow) labelWords << w.Text;
            }
        }
        EXPECT_EQ(labelWords.join(QLatin1Char(' ')), climbing) << "the whole label, under its first line";
        EXPECT_EQ(rowCounts, c.countWords) << "every count of the row in its own column";
        EXPECT_GT(next - rowLastLine, 8) << "the next row stands a line under the deeper one's last";
    }
}

TEST_F(TimeOffReportsTest, TimeOffConflictsCountTheBunksActiveStaff)
{
    const qint64 off = Act(QStringLiteral("Day Off"), 0, {{QStringLiteral("Off"), 1}});
    const qint64 special = Act(QStringLiteral("Trip Off"), 0, {{QStringLiteral("SpecialTimeOff"), 1}});
    const qint64 offLoc = ActLoc(off, QStringLiteral("Home"));
    const qint64 specialLoc = ActLoc(special, QStringLiteral("Town"));
    const qint64 cabin = camp.Bunks[0];
    const qint64 cal = Staff(QStringLiteral("Cal"), QStringLiteral("Test"), {{QStringLiteral("BunkID"), cabin}});
    const qint64 dot = Staff(QStringLiteral("Dot"), QStringLiteral("Test"), {{QStringLiteral("BunkID"), cabin}});
    const qint64 loner = Staff(QStringLiteral("Lou"), QStringLiteral("Test"));
    Camper(QStringLiteral("Kit"), QStringLiteral("Test"), cabin);
    Camper(QStringLiteral("Kim"), QStringLiteral("Test"), cabin);
    Staff(QStringLiteral("Old"), QStringLiteral("Test"), {{QStringLiteral("BunkID"), cabin}, {QStringLiteral("Active"), 0}});

    struct Ticket {
        qint64 Person, ActLoc, Day;
        int Period;
    };
    struct Case {
        const char* What;
        std::vector<Ticket> Tickets;
        QStringList Lines;
    };
    const QString none = QStringLiteral("No time off conflicts found");
    const Case cases[] = {
        {"both counselors off in one period, campers and an inactive member in the bunk",
         {{cal, offLoc, 1, 0}, {dot, specialLoc, 1, 0}, {cal, offLoc, 2, 1}},
         {QStringLiteral("Cabin Cabin 1 Week 1 Mon 7/1 1")}},
        {"one counselor off with two tickets in the period",
         {{cal, offLoc, 1, 0}, {cal, specialLoc, 1, 0}},
         {none}},
        {"each period of each day a line",
         {{cal, offLoc, 1, 0}, {dot, offLoc, 1, 0}, {cal, offLoc, 1, 2}, {dot, specialLoc, 1, 2}, {cal, offLoc, 9, 1},
          {dot, offLoc, 9, 1}},
         {QStringLiteral("Cabin Cabin 1 Week 1 Mon 7/1 1"), QStringLiteral("Cabin Cabin 1 Week 1 Mon 7/1 3"),
          QStringLiteral("Cabin Cabin 1 Week 2 Tue 7/9 2")}},
        {"people without a bunk never conflict", {{loner, offLoc, 1, 0}}, {none}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TestDB::AdminExecute(QStringLiteral("DELETE FROM stkt"));
        TestDB::AdminExecute(QStringLiteral("DELETE FROM event"));
        for (const Ticket& t : c.Tickets) StaffTicket(Event(t.ActLoc, camp.EType, t.Day, camp.Periods[t.Period]), t.Person);
        const QString text = Run(Reports::PrintTimeOffConflicts, orvo::kTextFile);
        QStringList lines;
        for (const QString& line : Lines(text)) lines << line.trimmed();
        EXPECT_EQ(Joined(lines), Joined(QStringList{QStringLiteral("Camp Test"), QStringLiteral("Time Off Conflicts"),
                                                    QString()} +
                                        c.Lines + QStringList{QString(), orvo::ReportFooter}));
        // On a CSV file the two line ends under the title are one.
        const QStringList written = Lines(Run(Reports::PrintTimeOffConflicts, orvo::kCSVFile));
        QStringList csv{QStringLiteral("\"Camp Test\""), QStringLiteral("\"Time Off Conflicts\"")};
        for (const QString& line : c.Lines) csv << QLatin1Char('"') + line + QLatin1Char('"');
        csv << QString() << QLatin1Char('"') + orvo::ReportFooter + QLatin1Char('"');
        EXPECT_EQ(Joined(written), Joined(csv));
    }
}

TEST_F(TimeOffReportsTest, AFailedQueryEndsTheReportWithoutItsFooter)
{
    struct Case {
        Routine Report;
        const char* Table;
        const char* Last;  // the last line written
    };
    const Case cases[] = {
        {Reports::PrintDaysNightsOff, "staff", "Saturday"},
        {Reports::PrintTimeOffPlans, "timeoffplan", "Time Off Plans"},
        {Reports::PrintTimeOffPlans, "dept", "Weekend Rotation Two"},
        {Reports::PrintTimeOffConflicts, "stkt", "Time Off Conflicts"},
    };
    MakeStaff();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Table);
        bool finished = true;
        orvo::ReportParams params;
        params.Insert(QStringLiteral("AdjustPartTime"), false);
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            finished = c.Report(g, p, issues);
            return true;  // keep the file to look at
        });
        const QString table = QString::fromLatin1(c.Table);
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1 TO %1_away").arg(table));
        QString text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = RunToFile(*output, params, orvo::kTextFile);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE %1_away TO %1").arg(table));
        EXPECT_FALSE(finished);
        EXPECT_FALSE(text.contains(QStringLiteral("Printed"))) << text.toStdString();
        EXPECT_TRUE(text.trimmed().endsWith(QString::fromLatin1(c.Last))) << text.toStdString();
    }
    // Without the wrapper the engine keeps no file.
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE stkt TO stkt_away"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error "));
        EXPECT_EQ(Run(Reports::PrintTimeOffConflicts, orvo::kCSVFile), QString());
    }
    TestDB::AdminExecute(QStringLiteral("RENAME TABLE stkt_away TO stkt"));
}

TEST_F(TimeOffReportsTest, QueriesDoNotGrowWithUnitsDepartmentsPlansOrBunks)
{
    const qint64 off = Act(QStringLiteral("Day Off"), 0, {{QStringLiteral("Off"), 1}});
    const qint64 home = ActLoc(off, QStringLiteral("Home"));
    // Each unit, department, plan and bunk more: a counselor off in its own period.
    const auto grow = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("More %1").arg(PeopleFixture::Count(QStringLiteral("SELECT Count(*) FROM unit")));
            const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), name}});
            const qint64 dept = Dept(name);
            const qint64 plan = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), name}});
            const qint64 bunk = Bunk(name, 10);
            const qint64 counselor = Staff(name, QStringLiteral("Test"),
                                           {{QStringLiteral("UnitID"), unit}, {QStringLiteral("Dept1ID"), dept},
                                            {QStringLiteral("TimeOffPlanID"), plan}, {QStringLiteral("BunkID"), bunk},
                                            {QStringLiteral("DayOff"), 2}});
            StaffTicket(Event(home, camp.EType, 1, camp.Periods[i % 3]), counselor);
        }
    };
    const auto trips = [&](Routine routine) {
        Run(routine, orvo::kCSVFile);  // fills the caches a run may use
        const quint64 start = PeopleFixture::RoundTrips();
        Run(routine, orvo::kCSVFile);
        return PeopleFixture::RoundTrips() - start;
    };
    grow(1);
    for (const Routine routine :
         {Reports::PrintDaysNightsOff, Reports::PrintTimeOffPlans, Reports::PrintTimeOffConflicts}) {
        const quint64 few = trips(routine);
        grow(4);
        EXPECT_EQ(trips(routine), few);
        EXPECT_LE(few, 6u);
    }
}

}  // namespace
