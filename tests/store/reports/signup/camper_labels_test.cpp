// Camper labels and barcode lists: the marks and the filling of the label
// sheet, each label's name above its own code in its cell on the PDF, and
// the lists' names with their codes.

#include "../reports_fixture.h"
#include "../../orvo/pdf_tools.h"
#include "drawn_codes.h"

#include "support/ScriptedPrompter.h"
#include "support/StoppingProgress.h"
#include "support/TraceCapture.h"

#include "reports/DayTable.h"
#include "reports/signup/CamperLabels.h"
#include "reports/signup/LabelSheet.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using namespace EventsFixture;

class CamperLabelsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[0], {{QStringLiteral("Name"), QStringLiteral("Oak")}}));
        EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, camp.Bunks[1], {{QStringLiteral("Name"), QStringLiteral("Pines")}}));
        const char* lees[] = {"Ada", "Ben", "Cal", "Dot", "Eve", "Fay", "Gus", "Hal"};
        const char* mosses[] = {"Ivy", "Jon", "Kim", "Liz", "Max", "Ned", "Oli"};
        for (int i = 0; i < 8; ++i)
            Camper(QLatin1String(lees[i]), QStringLiteral("Lee"), camp.Bunks[0], {{QStringLiteral("Barcode"), 101 + i}});
        for (int i = 0; i < 7; ++i)
            Camper(QLatin1String(mosses[i]), QStringLiteral("Moss"), camp.Bunks[1], {{QStringLiteral("Barcode"), 201 + i}});
        // Not on the labels: a staff member, someone inactive, and one who
        // leaves before the range ends.
        Staff(QStringLiteral("Sam"), QStringLiteral("Aaron"), {{QStringLiteral("BunkID"), camp.Bunks[0]}, {QStringLiteral("Barcode"), 900}});
        Camper(QStringLiteral("Ina"), QStringLiteral("Aaron"), camp.Bunks[0], {{QStringLiteral("Active"), 0}, {QStringLiteral("Barcode"), 901}});
        Camper(QStringLiteral("Lea"), QStringLiteral("Aaron"), camp.Bunks[0],
               {{QStringLiteral("EndDate"), SQLDate(DateOfDay(5))}, {QStringLiteral("Barcode"), 902}});
        single = Bunk(QStringLiteral("Cove"), 3);
        Camper(QStringLiteral("Una"), QStringLiteral("Vale"), single, {{QStringLiteral("Barcode"), 301}});
    }

    QVariantMap Options(const QString& bunks, qint64 perCamper, qint64 identify = 0, bool skip = false,
                        bool advance = false, const QString& custom = QString())
    {
        return {{QStringLiteral("BunkList"), bunks},       {QStringLiteral("LabelsPerCamper"), perCamper},
                {QStringLiteral("Identify"), identify},    {QStringLiteral("CustomSequence"), custom},
                {QStringLiteral("Advance"), advance},      {QStringLiteral("Skip"), skip},
                {QStringLiteral("DayBegin"), 2},           {QStringLiteral("DayEnd"), 9}};
    }
    QString Bunks(std::initializer_list<qint64> ids)
    {
        QStringList list;
        for (const qint64 id : ids) list << QString::number(id);
        return list.join(QLatin1Char(','));
    }

    // A portrait PDF of the routine at the default half-inch margins, with
    // the trace of its drawing.
    QString LabelPdf(orvo::ReportCallback routine, const QVariantMap& options, QStringList& trace)
    {
        orvo::ReportParams params;
        params.SetCallback(std::move(routine));
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        QFile::remove(output->FileName);
        TraceCapture capture;
        Data::DebugInfo = true;
        const bool ran = orvo::RunReport(QStringLiteral("Camper Labels"), orvo::kOrientationPortrait, true, params,
                                         true, orvo::kPDFFile);
        Data::DebugInfo = false;
        EXPECT_TRUE(ran);
        trace = capture.Lines();
        return output->FileName;
    }

    // Where each label went: page, column, row, from its code's corner.
    struct Place {
        int Page, Column, Row;
        bool operator==(const Place&) const = default;
    };
    std::vector<Place> Places(const QVariantMap& options)
    {
        QStringList trace;
        LabelPdf(Reports::PrintBarcodeLabels, options, trace);
        const Reports::LabelSheetShape shape = Reports::CamperLabelStock();
        const Reports::CamperLabelLayout layout;
        std::vector<Place> places;
        for (const DrawnCodes::Drawn& d : DrawnCodes::Corners(trace, true)) {
            const double x = d.X / 72 - shape.FirstLeft - layout.SymbolLeft;
            const double y = d.Y / 72 - shape.FirstTop - layout.SymbolTop;
            places.push_back({d.Page, int(std::lround(x / shape.PitchAcross)), int(std::lround(y / shape.PitchDown))});
        }
        return places;
    }

    qint64 single = 0;
};

TEST_F(CamperLabelsTest, MarksCountFromOneForEachCamperAndTextFilesGetTheLinesOnly)
{
    // On an 80-column file the full line is wider than the label allows, so
    // the short name and the barcode number stand after the mark.
    const struct {
        const char* name;
        qint64 identify;
        QString custom;
        QStringList marks;
    } cases[] = {
        {"none", 0, QString(), {QString(), QString(), QString()}},
        {"numbered", 1, QString(), {QStringLiteral("[1] "), QStringLiteral("[2] "), QStringLiteral("[3] ")}},
        {"lettered", 2, QString(), {QStringLiteral("[A] "), QStringLiteral("[B] "), QStringLiteral("[C] ")}},
        {"custom, as typed", 3, QStringLiteral("x, y,Z"), {QStringLiteral("[x] "), QStringLiteral("[ y] "), QStringLiteral("[Z] ")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString expected;
        for (const QString& who : {QStringLiteral("Una 301"), QStringLiteral("Ivy 201")})
            for (const QString& mark : c.marks) expected += mark + who + End();
        EXPECT_EQ(Text(Reports::PrintBarcodeLabels, Options(Bunks({single, camp.Bunks[1]}), 3, c.identify, false, false, c.custom))
                      .left(expected.size()),
                  expected);
    }
    // A CSV file: a record a label.
    const QString csv = RunToFile(*output, [&] {
        orvo::ReportParams params;
        params.SetCallback(Reports::PrintBarcodeLabels);
        const QVariantMap options = Options(Bunks({single}), 2, 2);
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        return params;
    }(), orvo::kCSVFile);
    EXPECT_EQ(csv, QStringLiteral("\"[A] Una 301\"") + End() + QStringLiteral("\"[B] Una 301\"") + End());
    // No sheet on a file: no page ends even where a sheet would end.
    const QString many = Text(Reports::PrintBarcodeLabels, Options(Bunks({single}), 81, 1, false, true));
    EXPECT_EQ(many.count(End()), 81);
    EXPECT_FALSE(many.contains(QStringLiteral("---")));
}

TEST_F(CamperLabelsTest, LabelsFillDownColumnsThenAcrossThenOntoANewSheet)
{
    const qint64 lees = camp.Bunks[0], mosses = camp.Bunks[1];
    const struct {
        const char* name;
        QVariantMap options;
        size_t count;
        std::vector<std::pair<size_t, Place>> at;  // label index and its place
    } cases[] = {
        // Two labels a camper and a gap: the seventh camper ends in row 19, so
        // the eighth starts at the top of column 1 without a gap.
        {"skip, row 19", Options(Bunks({lees}), 2, 1, true), 16,
         {{0, {0, 0, 0}}, {1, {0, 0, 1}}, {2, {0, 0, 3}}, {13, {0, 0, 19}}, {14, {0, 1, 0}}, {15, {0, 1, 1}}}},
        {"81 labels", Options(Bunks({single}), 81, 1), 81,
         {{19, {0, 0, 19}}, {20, {0, 1, 0}}, {79, {0, 3, 19}}, {80, {1, 0, 0}}}},
        {"advance", Options(Bunks({lees, mosses}), 1, 0, false, true), 15,
         {{0, {0, 0, 0}}, {7, {0, 0, 7}}, {8, {1, 0, 0}}, {14, {1, 0, 6}}}},
        {"no advance: the next bunk goes on", Options(Bunks({lees, mosses}), 1), 15, {{8, {0, 0, 8}}, {14, {0, 0, 14}}}},
        // A bunk without campers adds no blank sheet; a repeated bunk prints twice.
        {"empty bunk, repeat", Options(Bunks({mosses, Bunk(QStringLiteral("Empty"), 4), single, single}), 1, 0, false, true), 9,
         {{6, {0, 0, 6}}, {7, {1, 0, 0}}, {8, {2, 0, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Place> places = Places(c.options);
        ASSERT_EQ(places.size(), c.count);
        for (const auto& [index, place] : c.at) {
            SCOPED_TRACE(index);
            EXPECT_EQ(places[index].Page, place.Page);
            EXPECT_EQ(places[index].Column, place.Column);
            EXPECT_EQ(places[index].Row, place.Row);
        }
    }
}

TEST_F(CamperLabelsTest, AStockFilledAcrossRowsWrapsAtTheRowsEndAndSkipsNoRowStart)
{
    Reports::LabelSheetShape shape;
    shape.Columns = 3;
    shape.Rows = 2;
    shape.DownColumns = false;
    QStringList seen;
    orvo::ReportParams params;
    params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        Reports::LabelSheet sheet(shape);
        const auto note = [&] { seen << QStringLiteral("%1%2:%3").arg(sheet.Column()).arg(sheet.Row()).arg(sheet.Index()); };
        for (int i = 0; i < 4; ++i) {
            note();
            sheet.Step(g);
        }
        sheet.Skip(g);  // mid-row: one label left empty
        note();
        sheet.Step(g);  // the sheet is full: the first label again
        note();
        sheet.Skip(g);  // at a row's start: no gap
        note();
        return true;
    });
    RunToFile(*output, params, orvo::kTextFile);
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("00:0 10:1 20:2 01:3 21:5 00:0 00:0"));
}

TEST_F(CamperLabelsTest, EachNameStandsAboveItsOwnCodeInsideItsLabel)
{
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Staff, PeopleFixture::Select(QStringLiteral("SELECT StaffID FROM staff WHERE Barcode=205"))
                                                        .Column(0).IntegerValue(),
                                   {{QStringLiteral("Firstname"), QStringLiteral("Maximiliana-Josephine")},
                                    {QStringLiteral("Pname"), QStringLiteral("M.Moss")}}));
    QStringList trace;
    const QString pdf = LabelPdf(Reports::PrintBarcodeLabels, Options(Bunks({camp.Bunks[0], camp.Bunks[1]}), 3), trace);
    std::vector<DrawnCodes::Drawn> codes = DrawnCodes::Corners(trace, true);
    ASSERT_EQ(codes.size(), 45u);
    DrawnCodes::ReadAt(pdf, codes);
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    // The names are drawn in the program's face for Arial Narrow, whatever
    // else the machine has; each line is as wide as that face measures it.
    EXPECT_EQ(PdfTools::Fonts(pdf).join(QLatin1Char(' ')).toStdString(), "LiberationSansNarrow");
    QFont face(QStringLiteral("Liberation Sans Narrow"));
    face.setPixelSize(Reports::CamperLabelLayout().NameSize);
    const QFontMetricsF measured(face);

    // The labels in order: every camper of Oak by first name, then Pines.
    QStringList lines, read;
    const char* lees[] = {"Ada", "Ben", "Cal", "Dot", "Eve", "Fay", "Gus", "Hal"};
    const char* mosses[] = {"Ivy", "Jon", "Kim", "Liz", "Max", "Ned", "Oli"};
    for (int i = 0; i < 8; ++i)
        for (int n = 1; n <= 3; ++n) {
            lines << QStringLiteral("%1 Lee (Oak) %2").arg(QLatin1String(lees[i])).arg(101 + i);
            read << QStringLiteral("C%1").arg(101 + i);
        }
    for (int i = 0; i < 7; ++i)
        for (int n = 1; n <= 3; ++n) {
            // The long name gives way to the short name.
            lines << (i == 4 ? QStringLiteral("M.Moss 205")
                             : QStringLiteral("%1 Moss (Pines) %2").arg(QLatin1String(mosses[i])).arg(201 + i));
            read << QStringLiteral("C%1").arg(201 + i);
        }

    const Reports::LabelSheetShape shape = Reports::CamperLabelStock();
    for (size_t i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawnCodes::Drawn& code = codes[i];
        EXPECT_EQ(code.Read, read[qsizetype(i)]);
        // The code's corner on the paper and the cell (label) it falls in.
        const double x = code.X, y = code.Y;
        const int column = int((x / 72 - shape.FirstLeft) / shape.PitchAcross);
        const int row = int((y / 72 - shape.FirstTop) / shape.PitchDown);
        const double left = (shape.FirstLeft + column * shape.PitchAcross) * 72, top = (shape.FirstTop + row * shape.PitchDown) * 72;
        const double right = left + shape.PitchAcross * 72, bottom = top + shape.PitchDown * 72;
        EXPECT_EQ(column * 20 + row, int(i));
        EXPECT_LE(x + DrawnCodes::SymbolWidth(code.Read), right);
        EXPECT_LE(y + 15, bottom);
        QStringList words;
        double from = right, to = left;
        for (const PdfTools::Word& w : pages.Words) {
            if (w.Page != 0 || w.XMin < left || w.XMin >= right || w.YMin < top || w.YMin >= bottom) continue;
            words << w.Text;
            from = std::min(from, w.XMin);
            to = std::max(to, w.XMax);
            EXPECT_LE(w.XMax, right) << w.Text.toStdString();
            EXPECT_LE(w.YMax, y) << w.Text.toStdString() << " reaches into the code";
        }
        EXPECT_EQ(words.join(QLatin1Char(' ')).toStdString(), lines[qsizetype(i)].toStdString());
        EXPECT_NEAR(to - from, measured.horizontalAdvance(lines[qsizetype(i)]), 0.2);
    }
}

// A full sheet is the last page, and Advance after the last bunk adds none:
// a sheet begins only when a label needs it.
TEST_F(CamperLabelsTest, NoEmptySheetFollowsTheLastLabel)
{
    struct Case {
        const char* name;
        QVariantMap options;
        size_t pages;
    };
    const Case cases[] = {
        {"80 labels of Oak", Options(Bunks({camp.Bunks[0]}), 10), 1},
        {"81 labels", Options(Bunks({camp.Bunks[0], single}), 10), 2},
        {"Advance after each bunk", Options(Bunks({camp.Bunks[0], camp.Bunks[1]}), 3, 0, false, true), 2},
        {"80 labels, then Advance", Options(Bunks({camp.Bunks[0]}), 10, 0, false, true), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList trace;
        const QString pdf = LabelPdf(Reports::PrintBarcodeLabels, c.options, trace);
        EXPECT_EQ(PdfTools::Read(pdf).Sizes.size(), c.pages);
    }
}

// The preview shows the sheets the PDF prints, each label where the PDF
// puts it, the last column and row of a sheet included, and the PDF has no
// ink outside the printable area that the preview could not show.
TEST_F(CamperLabelsTest, ThePreviewShowsThePagesOfThePdf)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintBarcodeLabels);
    const QVariantMap options = Options(Bunks({camp.Bunks[0], camp.Bunks[1]}), 6, 1);
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    qint64 outside = -1;
    EXPECT_EQ(ExpectSamePages(params, orvo::kOrientationPortrait, &outside), 2u) << "90 labels on sheets of 80";
    EXPECT_EQ(outside, 0) << "ink outside the printable area";
}

// A step a bunk; a Cancel ends the run unfinished, with no output kept.
TEST_F(CamperLabelsTest, ALabelRunShowsProgressAndACancelKeepsNothing)
{
    TestDB::StoppingProgress cancel(1);
    orvo::ReportParams params;
    params.SetCallback(Reports::PrintBarcodeLabels);
    const QVariantMap options = Options(Bunks({camp.Bunks[0], camp.Bunks[1]}), 1);
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    QFile::remove(output->FileName);
    EXPECT_FALSE(orvo::RunReport(QStringLiteral("Camper Labels"), orvo::kOrientationPortrait, true, params, true,
                                 orvo::kPDFFile));
    EXPECT_FALSE(QFile::exists(output->FileName));
    EXPECT_EQ(cancel.Reports(), (std::vector<qint64>{0, 1}));
}

TEST_F(CamperLabelsTest, ListsGiveEachBunkAPageWithEveryNameAndItsCodeBelowIt)
{
    const QString text = Text(Reports::PrintBarcodeLists,
                              {{QStringLiteral("BunkList"), Bunks({single, camp.Bunks[1]})}, {QStringLiteral("DayBegin"), 2},
                               {QStringLiteral("DayEnd"), 9}});
    const QStringList lines = Reports::TextLines(text);
    EXPECT_TRUE(lines.contains(QStringLiteral("Cabin Cove").rightJustified(40 + 5, QLatin1Char(' ')))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Una Vale")));
    EXPECT_LT(text.indexOf(QStringLiteral("Ivy Moss")), text.indexOf(QStringLiteral("Jon Moss")));
    EXPECT_EQ(lines.count(QString(80, QLatin1Char('-'))), 1) << "a page for each bunk, none before the first";

    QStringList trace;
    const QString pdf = LabelPdf(Reports::PrintBarcodeLists,
                            {{QStringLiteral("BunkList"), Bunks({camp.Bunks[1], single})}, {QStringLiteral("DayBegin"), 2},
                             {QStringLiteral("DayEnd"), 9}},
                            trace);
    std::vector<DrawnCodes::Drawn> codes = DrawnCodes::Corners(trace, true);
    DrawnCodes::ReadAt(pdf, codes);
    QStringList read;
    for (const DrawnCodes::Drawn& d : codes) read << QStringLiteral("%1:%2").arg(d.Page).arg(d.Read);
    EXPECT_EQ(read, QStringList({"0:C201", "0:C202", "0:C203", "0:C204", "0:C205", "0:C206", "0:C207", "1:C301"}));
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    const PdfTools::Word ivy = pages.Find(QStringLiteral("Ivy"));
    ASSERT_FALSE(ivy.Text.isEmpty());
    // Under and right of the name, 7 points into the line after it.
    EXPECT_GT(codes[0].Y, ivy.YMax);
    EXPECT_GT(codes[0].X, ivy.XMax);
    EXPECT_EQ(pages.Find(QStringLiteral("Una")).Page, 1);
}

TEST_F(CamperLabelsTest, AFailedQueryPrintsNothing)
{
    for (const orvo::ReportCallback& routine : {orvo::ReportCallback(Reports::PrintBarcodeLabels), orvo::ReportCallback(Reports::PrintBarcodeLists)}) {
        orvo::ReportParams params;
        std::optional<bool> returned;
        params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
            returned = routine(g, p, issues);
            return *returned;
        });
        const QVariantMap options = Options(Bunks({single}), 1);
        for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE bunk TO bunk_away"));
        {
            ScopedPrompter prompter;
            prompter->ExpectPrefix(QStringLiteral("Database error "));
            EXPECT_EQ(RunToFile(*output, params, orvo::kTextFile), QString());
        }
        TestDB::AdminExecute(QStringLiteral("RENAME TABLE bunk_away TO bunk"));
        EXPECT_EQ(returned, false);
        EXPECT_FALSE(output->FileExists());
    }
}

}  // namespace
