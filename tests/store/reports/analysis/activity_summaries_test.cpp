// The activity summaries on a small camp: their text and CSV forms (a row a
// line, the heads once), rows kept apart by activity and event type rather
// than by name, the columns each report lists, tables with nothing to show,
// the bunk summary (and the main window's live form) on PDF with its turned
// heads and double rules, and a failing query.

#include "../reports_fixture.h"

#include "reports/analysis/ActivitySummaries.h"
#include "support/ScriptedPrompter.h"

#include "../../orvo/pdf_tools.h"

#include "data/ItemTypes.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace EventsFixture;

class ActivitySummaryTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        juniors = Unit(QStringLiteral("Juniors"), 1);
        seniors = Unit(QStringLiteral("Seniors"), 2);
        cabin1 = camp.Bunks[0];
        cabin2 = camp.Bunks[1];
        birch = Bunk(QStringLiteral("Birch"), 3);
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, cabin1, {{QStringLiteral("UnitID"), juniors}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, cabin2, {{QStringLiteral("UnitID"), juniors}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, birch, {{QStringLiteral("UnitID"), seniors}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::EType, camp.EType, {{QStringLiteral("CamperSignup"), 1}}));
        swimA = ActLoc(Act(QStringLiteral("Swim")), QStringLiteral("Lake"));
        swimActB = Act(QStringLiteral("Swim"));
        swimB = ActLoc(swimActB, QStringLiteral("Pool"));
    }

    static qint64 Unit(const QString& name, qint64 order, qint64 defaultStaff = 0)
    {
        return Make(ItemType::Unit, {{QStringLiteral("Name"), name},
                                     {QStringLiteral("DisplayOrder"), order},
                                     {QStringLiteral("DefaultStaffID"), defaultStaff}});
    }

    // An event of the activity-location and type on the day, the bunks ticketed.
    qint64 Day(qint64 actLoc, qint64 eType, qint64 day, std::initializer_list<qint64> bunks = {},
               const Data::ColumnValues& more = {})
    {
        const qint64 e = Event(actLoc, eType, day, camp.Periods[0], more);
        for (const qint64 bunk : bunks) BunkTicket(e, bunk);
        return e;
    }

    // The bunk summary's camp: Archery by type and without one, two
    // activities named Swim counting in one bunk, Birch with only a hidden
    // event, and a ticket outside days 1 to 3.
    void BunkEvents()
    {
        Day(camp.ActLoc, camp.EType, 1, {cabin1, cabin2});
        Day(camp.ActLoc, camp.EType, 2, {cabin1});
        Day(camp.ActLoc, 0, 2, {cabin2});
        Day(swimA, camp.EType, 2, {cabin2});
        Day(swimB, camp.EType, 3, {cabin2});
        Day(swimB, camp.EType, 1, {cabin2});
        Day(swimA, camp.EType, 3, {birch}, {{QStringLiteral("HiddenEvent"), 1}});
        Day(camp.ActLoc, camp.EType, 5, {cabin1});
    }

    orvo::ReportParams Params(orvo::ReportCallback routine, const QVariantMap& more = {})
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        params.Insert(orvo::kDayBeginKey, 1);
        params.Insert(orvo::kDayEndKey, 3);
        for (auto it = more.begin(); it != more.end(); ++it) params.Insert(it.key(), it.value());
        return params;
    }

    // The output on a landscape file, the footer replaced by "<footer>".
    QString Run(const orvo::ReportParams& params, qint64 kind)
    {
        QString text = RunToFile(*output, params, kind, orvo::kOrientationLandscape);
        if (!orvo::ReportFooter.isEmpty()) text.replace(orvo::ReportFooter, QStringLiteral("<footer>"));
        return text;
    }

    QString PdfOf(const orvo::ReportParams& params)
    {
        QFile::remove(output->FileName);
        orvo::RunReport(QStringLiteral("Report"), orvo::kOrientationLandscape, true, params, true, orvo::kPDFFile);
        return output->FileName;
    }

    static QString Lines(const QStringList& lines) { return lines.join(End()); }

    qint64 juniors = 0, seniors = 0, cabin1 = 0, cabin2 = 0, birch = 0, swimA = 0, swimActB = 0, swimB = 0;
};

// Columns are the bunks with a ticket in the range (hidden events too); rows
// go by activity and event type, so the two Swims each keep their count.
TEST_F(ActivitySummaryTest, BunkSummaryIsARowALineWithTheHeadsOnce)
{
    BunkEvents();
    const QString title = QStringLiteral("Cabin Activity Summary ") + Data::DayRangeText(1, 3);
    const QString csv = Run(Params(Reports::PrintBunkActivitySummary, {{QStringLiteral("ActID"), 0}}), orvo::kCSVFile);
    EXPECT_EQ(csv, Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"") + title + QStringLiteral("\""),
                          QStringLiteral(",\"Cabin 1\",\"Cabin 2\",Birch"), QStringLiteral("Archery,,1,"),
                          QStringLiteral("ArcheryReg,2,1,"), QStringLiteral("SwimReg,,1,"),
                          QStringLiteral("SwimReg,,2,"), QString(), QStringLiteral("\"<footer>\"")}))
        << csv.toStdString();

    const QStringList text =
        Run(Params(Reports::PrintBunkActivitySummary, {{QStringLiteral("ActID"), 0}}), orvo::kTextFile).split(End());
    // The footer one blank line under the last row, as on the page.
    ASSERT_EQ(text.size(), 10) << text.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text[1].trimmed(), title);
    EXPECT_EQ(text[3].simplified(), QStringLiteral("Cabin 1 Cabin 2 Birch"));
    EXPECT_EQ(text[4].simplified(), QStringLiteral("Archery 1"));
    EXPECT_EQ(text[5].simplified(), QStringLiteral("ArcheryReg 2 1"));
    EXPECT_EQ(text[6].simplified(), QStringLiteral("SwimReg 1"));
    EXPECT_EQ(text[7].simplified(), QStringLiteral("SwimReg 2"));
    EXPECT_EQ(text[9], QStringLiteral("<footer>"));
    // Each count stands under its bunk's head, both centred in the column.
    const qsizetype cabin1At = text[3].indexOf(QStringLiteral("Cabin 1"));
    const qsizetype cabin2At = text[3].indexOf(QStringLiteral("Cabin 2"));
    for (int line : {4, 6, 7}) {
        const qsizetype at = text[line].lastIndexOf(QRegularExpression(QStringLiteral("\\d")));
        EXPECT_GE(at, cabin2At) << line << "\n" << text.join(QLatin1Char('\n')).toStdString();
        EXPECT_LT(at, cabin2At + 7) << line << "\n" << text.join(QLatin1Char('\n')).toStdString();
    }
    const qsizetype two = text[5].indexOf(QStringLiteral("2"));
    EXPECT_GE(two, cabin1At);
    EXPECT_LT(two, cabin1At + 7) << text.join(QLatin1Char('\n')).toStdString();
}

// The live summary counts one activity but lists every bunk of the range,
// and has no title; a range without tickets is the footer alone.
TEST_F(ActivitySummaryTest, OneActivityKeepsEveryBunkColumnAndNoTitle)
{
    BunkEvents();
    const qint64 swimAct = swimActB;
    EXPECT_EQ(Run(Params(Reports::PrintBunkActivitySummary, {{QStringLiteral("ActID"), swimAct}}), orvo::kCSVFile),
              Lines({QStringLiteral(",\"Cabin 1\",\"Cabin 2\",Birch"), QStringLiteral("SwimReg,,2,"), QString(),
                     QStringLiteral("\"<footer>\"")}));
    orvo::ReportParams empty = Params(Reports::PrintBunkActivitySummary, {{QStringLiteral("ActID"), swimAct}});
    empty.Insert(orvo::kDayBeginKey, 10);
    empty.Insert(orvo::kDayEndKey, 12);
    EXPECT_EQ(Run(empty, orvo::kTextFile), End() + End() + QStringLiteral("<footer>"));
}

// Units count their default staff member's tickets; every unit is a column.
TEST_F(ActivitySummaryTest, UnitSummaryCountsTheDefaultStaffMembersTickets)
{
    const qint64 lead = Staff(QStringLiteral("Ann"), QStringLiteral("Lead"));
    const qint64 other = Staff(QStringLiteral("Bo"), QStringLiteral("Other"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, seniors, {{QStringLiteral("DefaultStaffID"), lead}}));
    Unit(QStringLiteral("Empty"), 3);
    StaffTicket(Day(camp.ActLoc, camp.EType, 1), lead);
    StaffTicket(Day(camp.ActLoc, camp.EType, 2), lead);
    StaffTicket(Day(swimA, 0, 2), lead);
    StaffTicket(Day(swimB, 0, 2), other);
    StaffTicket(Day(swimB, 0, 2, {}, {{QStringLiteral("HiddenEvent"), 1}}), lead);
    const QString title = QStringLiteral("Unit Activity Summary ") + Data::DayRangeText(1, 3);
    const QString csv = Run(Params(Reports::PrintUnitActivitySummary), orvo::kCSVFile);
    EXPECT_EQ(csv, Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"") + title + QStringLiteral("\""),
                          QStringLiteral(",Juniors,Seniors,Empty"), QStringLiteral("ArcheryReg,,2,"),
                          QStringLiteral("Swim,,1,"), QString(), QStringLiteral("\"<footer>\"")}))
        << csv.toStdString();
    const QStringList text = Run(Params(Reports::PrintUnitActivitySummary), orvo::kTextFile).split(End());
    ASSERT_EQ(text.size(), 8) << text.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text[3].simplified(), QStringLiteral("Juniors Seniors Empty"));
    EXPECT_EQ(text[4].simplified(), QStringLiteral("ArcheryReg 2"));
}

// Sign-up types with an event in the range are the columns (one with only a
// hidden event too); rows go by activity, so the two Swims stay apart.
TEST_F(ActivitySummaryTest, EventTypeSummaryCountsVisibleSignupEvents)
{
    const qint64 clinic = EType(QStringLiteral("Clinic"), {{QStringLiteral("CamperSignup"), 1}});
    const qint64 hiddenOnly = EType(QStringLiteral("Night"), {{QStringLiteral("CamperSignup"), 1}});
    EType(QStringLiteral("Unused"), {{QStringLiteral("CamperSignup"), 1}});
    Day(camp.ActLoc, camp.EType, 1);
    Day(camp.ActLoc, camp.EType, 3);
    Day(camp.ActLoc, clinic, 2);
    Day(camp.ActLoc, camp.OverlayEType, 2);  // not a sign-up type
    Day(swimA, clinic, 2);
    Day(swimB, clinic, 3);
    Day(swimB, camp.EType, 4);  // outside the range
    Day(swimB, hiddenOnly, 2, {}, {{QStringLiteral("HiddenEvent"), 1}});
    const QString title = QStringLiteral("Signup Event Type Activity Summary ") + Data::DayRangeText(1, 3);
    const QString csv = Run(Params(Reports::PrintETypeActivitySummary), orvo::kCSVFile);
    EXPECT_EQ(csv, Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"") + title + QStringLiteral("\""),
                          QStringLiteral(",Clinic,Night,Reg"), QStringLiteral("Archery,1,,2"),
                          QStringLiteral("Swim,1,,"), QStringLiteral("Swim,1,,"), QString(),
                          QStringLiteral("\"<footer>\"")}))
        << csv.toStdString();
}

// No sign-up type (or no columns at all, or counts of columns that are not
// listed): the title and the footer, no table, and on paper one page.
TEST_F(ActivitySummaryTest, NothingToTabulateIsTheTitleAndTheFooter)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::EType, camp.EType, {{QStringLiteral("CamperSignup"), 0}}));
    Day(camp.ActLoc, camp.EType, 1, {cabin1});
    const QString title = QStringLiteral("Signup Event Type Activity Summary ") + Data::DayRangeText(1, 3);
    const QStringList text = Run(Params(Reports::PrintETypeActivitySummary), orvo::kTextFile).split(End());
    ASSERT_EQ(text.size(), 6) << text.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text[1].trimmed(), title);
    EXPECT_EQ(text[5], QStringLiteral("<footer>"));
    const PdfTools::Pages pages = PdfTools::Read(PdfOf(Params(Reports::PrintETypeActivitySummary)));
    EXPECT_EQ(pages.Sizes.size(), 1u) << "no empty page before the footer";
    EXPECT_EQ(pages.Find(QStringLiteral("Signup")).Page, 0);
    EXPECT_EQ(pages.Find(QStringLiteral("Printed")).Page, 0);

    // The table on its own: counts of no listed column, with columns and without.
    const Reports::SummaryRow unknown{QStringLiteral("Ghost"), {{99, QStringLiteral("4")}}};
    for (const bool withColumns : {false, true}) {
        Reports::SummaryTable table;
        table.Title = QStringLiteral("Stray Counts");
        table.TurnedHeads = true;
        if (withColumns) table.Columns = {{1, QStringLiteral("One"), true}};
        table.Rows = {unknown};
        orvo::ReportParams params;
        params.SetCallback([&table](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
            Reports::PrintSummaryTable(g, table);
            return true;
        });
        EXPECT_EQ(Run(params, orvo::kCSVFile), Lines({QStringLiteral("\"Camp Test\""), QStringLiteral("\"Stray Counts\""),
                                                      QString(), QStringLiteral("\"<footer>\"")}))
            << withColumns;
        const PdfTools::Pages stray = PdfTools::Read(PdfOf(params));
        EXPECT_EQ(stray.Sizes.size(), 1u);
        EXPECT_TRUE(stray.Find(QStringLiteral("Ghost")).Text.isEmpty());
    }
}

// ---- On paper ----

// The x positions (points) of the vertical rules crossing the line y of the
// page, read from a picture of it (rules are hairlines, drawn grey); two rules a point apart count as one
// double rule (true).
std::vector<std::pair<double, bool>> RulesAcross(const QString& pdf, int page, double y)
{
    constexpr double kDpi = 288, kScale = kDpi / 72;
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                       QStringLiteral("-f"), QString::number(page + 1), QStringLiteral("-l"),
                       QString::number(page + 1), pdf, dir.filePath(QStringLiteral("page"))});
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files);
    if (files.isEmpty()) return {};
    const QImage image = QImage(dir.filePath(files.first())).convertToFormat(QImage::Format_Grayscale8);
    const int row = int(y * kScale);
    std::vector<double> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = image.constScanLine(row)[x] < 224;
        if (dark && !inRun) runs.push_back(x / kScale);
        inRun = dark;
    }
    std::vector<std::pair<double, bool>> rules;
    for (const double x : runs) {
        if (!rules.empty() && x - rules.back().first < 1.6 && !rules.back().second)
            rules.back().second = true;
        else
            rules.emplace_back(x, false);
    }
    return rules;
}

// Bunk names turned a quarter turn in the head band, a double rule where a
// bunk of another unit begins (Cabin 1 after none, Birch after the Juniors),
// single rules elsewhere and at the right edge; the live form of one activity
// the same, without the title.
TEST_F(ActivitySummaryTest, OnPaperTheHeadsAreTurnedAndUnitsStartWithADoubleRule)
{
    BunkEvents();
    Day(camp.ActLoc, camp.EType, 2, {birch});
    for (const qint64 actId : {qint64(0), camp.Act}) {
        SCOPED_TRACE(actId);
        const QString pdf = PdfOf(Params(Reports::PrintBunkActivitySummary, {{QStringLiteral("ActID"), actId}}));
        const PdfTools::Pages pages = PdfTools::Read(pdf);
        ASSERT_EQ(pages.Sizes.size(), 1u);
        EXPECT_EQ(pages.Find(QStringLiteral("Summary")).Text.isEmpty(), actId != 0) << "the title with every activity";
        const PdfTools::Word birchHead = pages.Find(QStringLiteral("Birch"));
        const PdfTools::Word row = pages.Find(QStringLiteral("ArcheryReg"));
        ASSERT_FALSE(birchHead.Text.isEmpty());
        ASSERT_FALSE(row.Text.isEmpty());
        EXPECT_GT(birchHead.YMax - birchHead.YMin, 2 * (birchHead.XMax - birchHead.XMin)) << "turned";
        EXPECT_LT(birchHead.YMax, row.YMin + 1) << "the heads stand above the first row";
        EXPECT_GT(birchHead.XMin, row.XMax);

        const auto rules = RulesAcross(pdf, 0, row.YMax + 1.5);
        ASSERT_EQ(rules.size(), 4u);
        EXPECT_EQ(rules[0].second, true);   // Cabin 1: the first unit
        EXPECT_EQ(rules[1].second, false);  // Cabin 2: the same unit
        EXPECT_EQ(rules[2].second, true);   // Birch: another unit
        EXPECT_EQ(rules[3].second, false);  // the right edge
        EXPECT_NEAR(rules[0].first, row.XMax, 4.0) << "the name column is as wide as its widest name";
        EXPECT_LT(rules[2].first, birchHead.XMin) << "Birch's head stands right of its rule";
        EXPECT_NEAR((birchHead.XMin + birchHead.XMax) / 2, (rules[2].first + rules[3].first) / 2, 3.0)
            << "and centred over its column, as its counts are";
    }

    // The main window's form: the active range, the one activity, landscape and forced.
    Data::DayBegin = 1;
    Data::DayEnd = 3;
    const Reports::SummaryLaunch live = Reports::LiveBunkActivitySummary(camp.Act);
    EXPECT_EQ(live.Title, QStringLiteral("Cabin Activity Summary"));
    EXPECT_EQ(live.Orientation, orvo::kOrientationLandscape);
    EXPECT_TRUE(live.Force);
    EXPECT_EQ(live.Params.Value(QStringLiteral("ActID")).toLongLong(), camp.Act);
    EXPECT_EQ(live.Params.Value(orvo::kDayBeginKey).toLongLong(), 1);
    EXPECT_EQ(live.Params.Value(orvo::kDayEndKey).toLongLong(), 3);
    Data::PrintTo = orvo::kCSVFile;
    QFile::remove(output->FileName);
    ASSERT_TRUE(Reports::RunLiveBunkActivitySummary(camp.Act));
    EXPECT_TRUE(output->FileText().startsWith(QStringLiteral(",\"Cabin 1\",\"Cabin 2\",Birch") + End() +
                                              QStringLiteral("Archery,,1,") + End() +
                                              QStringLiteral("ArcheryReg,2,1,1")))
        << output->FileText().toStdString();
}

// Unit names wider than their columns, on the PDF (portrait, as the
// launcher opens it): each name stays between its column's rules and above
// the first row, wrapped within its column with every word of it shown.
TEST_F(ActivitySummaryTest, UnitHeadsStayInTheirRuledCells)
{
    const QStringList names{QStringLiteral("Junior Boys Village"), QStringLiteral("Junior Girls Village"),
                            QStringLiteral("Senior Boys Village"), QStringLiteral("Senior Girls Village"),
                            QStringLiteral("Counselors in Training"), QStringLiteral("Pioneers")};
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, juniors, {{QStringLiteral("Name"), names[0]}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, seniors, {{QStringLiteral("Name"), names[1]}}));
    for (qsizetype i = 2; i < names.size(); ++i) Unit(names[i], i + 1);
    const qint64 lead = Staff(QStringLiteral("Ann"), QStringLiteral("Lead"));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Unit, juniors, {{QStringLiteral("DefaultStaffID"), lead}}));
    StaffTicket(Day(camp.ActLoc, camp.EType, 1), lead);
    StaffTicket(Day(swimA, 0, 2), lead);

    QFile::remove(output->FileName);
    ASSERT_TRUE(orvo::RunReport(QStringLiteral("Unit Activity Summary"), orvo::kOrientationPortrait, false,
                                Params(Reports::PrintUnitActivitySummary), true, orvo::kPDFFile));
    const QString pdf = output->FileName;
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    ASSERT_EQ(pages.Sizes.size(), 1u);
    const PdfTools::Word title = pages.Find(QStringLiteral("Summary"));
    const PdfTools::Word row = pages.Find(QStringLiteral("ArcheryReg"));
    ASSERT_FALSE(title.Text.isEmpty());
    ASSERT_FALSE(row.Text.isEmpty());
    QStringList heads, expected;
    for (const QString& name : names) expected << name.split(QLatin1Char(' '));
    std::vector<PdfTools::Word> headWords;
    for (const PdfTools::Word& w : pages.Words)
        if (w.YMin > title.YMax && w.YMax < row.YMin + 0.5) {
            heads << w.Text;
            headWords.push_back(w);
        }
    ASSERT_FALSE(headWords.empty());
    std::sort(heads.begin(), heads.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(heads, expected) << "every word of every name, none run into another";

    // The column rules, read under the first row's label (the same in the heads).
    const auto rules = RulesAcross(pdf, 0, row.YMax + 1.5);
    ASSERT_EQ(rules.size(), size_t(names.size() + 1)) << "a rule left of every column and the right edge";
    for (const PdfTools::Word& w : headWords) {
        size_t column = 0;
        while (column + 1 < rules.size() && rules[column + 1].first <= w.XMin) ++column;
        ASSERT_LT(column + 1, rules.size()) << w.Text.toStdString() << " right of the table";
        EXPECT_GE(w.XMin, rules[column].first) << w.Text.toStdString();
        EXPECT_LE(w.XMax, rules[column + 1].first) << w.Text.toStdString() << " crosses its column's right rule";
    }
}

TEST_F(ActivitySummaryTest, AFailedQueryFailsTheRoutineAndKeepsNoOutput)
{
    BunkEvents();
    for (const orvo::ReportCallback& routine :
         {orvo::ReportCallback(Reports::PrintBunkActivitySummary), orvo::ReportCallback(Reports::PrintUnitActivitySummary),
          orvo::ReportCallback(Reports::PrintETypeActivitySummary)}) {
        std::optional<bool> result;
        const auto recorded = [&](orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues) {
            result = routine(g, params, issues);
            return *result;
        };
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE event TO event_away"));
        QString text;
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            text = Run(Params(recorded, {{QStringLiteral("ActID"), 0}}), orvo::kTextFile);
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE event_away TO event"));
        EXPECT_EQ(result, std::optional<bool>(false));
        EXPECT_EQ(text, QString()) << "no file, so no footer";
    }
}

}  // namespace
