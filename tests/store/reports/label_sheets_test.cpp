// Label sheets on real paper: the camper name labels (launched from the
// reports window) and the camper barcode labels (launched from the sign-up
// preparation), on Letter and on A4, at margins of a quarter inch to three
// quarters. Every word and every symbol stands inside its own label and a
// fifth of an inch or more from the paper's edges, where no printer prints;
// every word inside the printable area; the preview draws each label's texts
// inside its page and its label, where the paper has them. Every symbol
// keeps the white a scanner needs on either side of it, some of it inside
// its own label.

#include "reports/reports_fixture.h"
#include "reports/signup/drawn_codes.h"
#include "orvo/pdf_tools.h"

#include "support/TraceCapture.h"

#include "camplife/NameLabels.h"
#include "orvo/Code128.h"
#include "people/SignupPrintouts.h"
#include "reports/launchers/Launch.h"
#include "reports/signup/CamperLabels.h"

#include <QFile>
#include <QPageSize>

#include <cmath>
#include <functional>
#include <map>

namespace {

using namespace EventsFixture;

constexpr double kReach = 0.2 * 72;  // no printer prints this near the paper's edge

// Letter as the PDF file writes it; A4 through the print dialog.
struct Paper {
    const char* Name;
    QPageSize::PageSizeId Size;
    qint64 Kind;
};
const Paper kPapers[] = {{"Letter, PDF file", QPageSize::Letter, orvo::kPDFFile},
                         {"A4, printer", QPageSize::A4, orvo::kPrinter}};

// What one label carries: the words its lines may hold (a cut line ends in
// the start of one of them) and the text of its symbol.
struct LabelText {
    QStringList Words;
    QString Code;
};

QStringList WordsOf(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines) words << line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

// A word as the label prints it is one of its words, or the start of one
// ended by an ellipsis where the line was cut.
bool OneOf(const QString& printed, const QStringList& words)
{
    QString word = printed;
    const bool cut = word.endsWith(QChar(0x2026));
    if (cut) word.chop(1);
    for (const QString& w : words)
        if (w == word || (cut && w.startsWith(word))) return true;
    return false;
}

class LabelSheetsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Name labels: a full sheet of 30, names long enough to be cut in
        // every column, and a bunk line as wide as the last column leaves on A4.
        nameBunk = Bunk(QStringLiteral("Wolverine Ridge"), 3);
        const char* tails[] = {"featherstonehaugh-Wolstenholme", "", "nningham"};
        const char* firsts[] = {"Alexandra", "Jo", "Maximiliana"};
        for (int i = 0; i < 30; ++i) {
            const QString last = QString(QChar(u'A' + i / 10)) + QChar(u'a' + i % 10) + QLatin1String(tails[i % 3]);
            const QString first = QLatin1String(firsts[(i / 3) % 3]);
            Camper(first, last, nameBunk, {{QStringLiteral("BirthDate"), QStringLiteral("2015-01-02")}});
            nameLabels.push_back({WordsOf({last + QStringLiteral(", ") + first,
                                           QStringLiteral("Wolverine Ridge     1/2/2015")}),
                                  CampLife::NameLabelCode(last, first)});
        }
        // Camper labels: a full sheet of 80, twenty numbered labels for each
        // of four campers, one a column.
        const char* campers[][2] = {{"Bartholomew", "Featherstonehaugh"}, {"Ada", "Lee"}, {"Cy", "Moss"},
                                    {"Dorothea", "Underwood"}};
        for (int i = 0; i < 4; ++i) {
            const QString first = QLatin1String(campers[i][0]), last = QLatin1String(campers[i][1]);
            const qint64 barcode = 201 + i;
            Camper(first, last, camp.Bunks[1], {{QStringLiteral("Barcode"), barcode}});
            for (int n = 1; n <= 20; ++n)
                camperLabels.push_back(
                    {WordsOf({QStringLiteral("[%1]").arg(n), first, last, QStringLiteral("(Cabin 2)"),
                              QString::number(barcode)}),
                     QStringLiteral("C%1").arg(barcode)});
        }
        Data::DayBegin = 2;
        Data::DayEnd = 9;
        Reports::SetRecordChooser([this](qint64) -> std::optional<QList<qint64>> { return QList<qint64>{nameBunk}; });
    }
    void TearDown() override
    {
        Reports::SetRecordChooser(nullptr);
        orvo::WatchDrawnTexts(nullptr);
        ReportsTest::TearDown();
    }

    // A printout as its window starts it, on the output Data::PrintTo names.
    struct Printout {
        const char* Name;
        Reports::LabelSheetShape Stock;
        qint64 Bars;           // the symbols' height
        int TextsPerLabel;     // the text lines of a label
        // The deepest margins tried, whose printable area holds every
        // label's texts: below a top margin past 0.63 inch the first row of
        // camper labels has no room for a name line with its symbol under it.
        double DeepestMargin;
        const std::vector<LabelText>* Labels;
        std::function<bool()> Run;
    };
    std::vector<Printout> Printouts()
    {
        return {
            {"name labels", CampLife::NameLabelStock(), CampLife::NameLabelLayout().Bars, 2, 0.75, &nameLabels,
             [] {
                 return Reports::Launch(QStringLiteral("cmdLabels"), Reports::LaunchOptions()).Outcome ==
                        Reports::LaunchOutcome::Ran;
             }},
            {"camper labels", Reports::CamperLabelStock(), Reports::CamperLabelLayout().Bars, 1, 0.5, &camperLabels,
             [this] {
                 SignupPrep::LabelChoice choice;
                 choice.LabelsPerCamper = 20;
                 choice.Identify = SignupPrep::LabelIdentity::Number;
                 choice.Skip = false;
                 return SignupPrep::PrintCamperLabels({camp.Bunks[1]}, choice, 2, 9);
             }},
        };
    }

    // The printout on the paper at the margins (all four), with the trace of
    // its drawing: the PDF it wrote, empty when it did not run.
    QString RunOnPaper(const Paper& paper, double margin, const Printout& printout, QStringList& trace)
    {
        orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = margin;
        output->PrinterSheet = QSizeF(QPageSize(paper.Size).sizePoints());
        output->DefaultPage = QPageSize(paper.Size);
        QFile::remove(output->FileName);
        QFile::remove(output->PrinterFile);
        Data::PrintTo = paper.Kind;
        TraceCapture capture;
        Data::DebugInfo = true;
        const bool ran = printout.Run();
        Data::DebugInfo = false;
        trace = capture.Lines();
        if (!ran) return QString();
        return paper.Kind == orvo::kPrinter ? output->PrinterFile : output->FileName;
    }

    // Label i's rectangle on the paper, in points, and its page.
    static QRectF LabelRect(const Reports::LabelSheetShape& stock, size_t i, int* page = nullptr)
    {
        const int perSheet = stock.Columns * stock.Rows, at = int(i) % perSheet;
        const int column = stock.DownColumns ? at / stock.Rows : at % stock.Columns;
        const int row = stock.DownColumns ? at % stock.Rows : at / stock.Columns;
        if (page) *page = int(i) / perSheet;
        return QRectF((stock.FirstLeft + column * stock.PitchAcross) * 72, (stock.FirstTop + row * stock.PitchDown) * 72,
                      stock.PitchAcross * 72, stock.PitchDown * 72);
    }

    qint64 nameBunk = 0;
    std::vector<LabelText> nameLabels, camperLabels;
};

// A box inside the rectangle (to a hundredth of a point).
::testing::AssertionResult Inside(const QRectF& box, const QRectF& rect)
{
    constexpr double e = 0.01;
    if (box.left() >= rect.left() - e && box.top() >= rect.top() - e && box.right() <= rect.right() + e &&
        box.bottom() <= rect.bottom() + e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << box.left() << "," << box.top() << ")-(" << box.right() << ","
                                         << box.bottom() << ") is not inside (" << rect.left() << "," << rect.top()
                                         << ")-(" << rect.right() << "," << rect.bottom() << ")";
}

// At three-quarter-inch margins the bottom row of name labels is held up
// from the bottom margin, its bunk line (whose letters reach below the line
// step of its size) the lowest of its parts.
TEST_F(LabelSheetsTest, EveryWordAndSymbolStandsInsideItsLabelAndWithinThePrintersReach)
{
    for (const Paper& paper : kPapers)
        for (const double margin : {0.75, 0.5, 0.25})
            for (const Printout& printout : Printouts()) {
                if (margin > printout.DeepestMargin) continue;
                SCOPED_TRACE(std::string(paper.Name) + ", margins " + std::to_string(margin) + ", " + printout.Name);
                const std::vector<LabelText>& labels = *printout.Labels;

                // The paper.
                QStringList trace;
                const QString pdf = RunOnPaper(paper, margin, printout, trace);
                ASSERT_FALSE(pdf.isEmpty());
                const PdfTools::Pages pages = PdfTools::Read(pdf);
                ASSERT_EQ(pages.Sizes.size(), 1u);
                const QSizeF sheet = pages.Sizes[0];
                const QRectF reach(kReach, kReach, sheet.width() - 2 * kReach, sheet.height() - 2 * kReach);
                const QRectF printable(margin * 72, margin * 72, sheet.width() - margin * 144, sheet.height() - margin * 144);

                // Each word in the label it stands in, and that label its own.
                std::map<size_t, std::vector<PdfTools::Word>> wordsOf;
                for (const PdfTools::Word& w : pages.Words) {
                    const QRectF box(QPointF(w.XMin, w.YMin), QPointF(w.XMax, w.YMax));
                    EXPECT_TRUE(Inside(box, reach)) << w.Text.toStdString();
                    // A text is cut to the room it has: the preview shows it whole.
                    EXPECT_TRUE(Inside(box, printable)) << w.Text.toStdString();
                    size_t label = labels.size();
                    for (size_t i = 0; i < labels.size(); ++i)
                        if (LabelRect(printout.Stock, i).contains(box.center())) label = i;
                    if (label == labels.size()) {
                        ADD_FAILURE() << w.Text.toStdString() << " in no label";
                        continue;
                    }
                    SCOPED_TRACE(label);
                    EXPECT_TRUE(Inside(box, LabelRect(printout.Stock, label))) << w.Text.toStdString();
                    EXPECT_TRUE(OneOf(w.Text, labels[label].Words)) << w.Text.toStdString() << " in another's label";
                    wordsOf[label].push_back(w);
                }
                EXPECT_EQ(wordsOf.size(), labels.size()) << "every label has its words";

                // Each symbol whole in its label: read where it was drawn.
                std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(trace, true, margin * 72);
                ASSERT_EQ(symbols.size(), labels.size());
                DrawnCodes::ReadAt(pdf, symbols, 167);
                for (size_t i = 0; i < symbols.size(); ++i) {
                    SCOPED_TRACE(i);
                    const DrawnCodes::Drawn& symbol = symbols[i];
                    EXPECT_EQ(symbol.Read, labels[i].Code);
                    const QRectF box(symbol.X, symbol.Y, DrawnCodes::SymbolWidth(labels[i].Code) * symbol.Module,
                                     double(printout.Bars));
                    EXPECT_TRUE(Inside(box, reach));
                    EXPECT_TRUE(Inside(box, LabelRect(printout.Stock, i)));
                }

                // The preview: each text inside its page and its label, its
                // line starting where the paper has it.
                std::vector<orvo::DrawnText> drawn;
                orvo::WatchDrawnTexts([&drawn](const orvo::DrawnText& text) { drawn.push_back(text); });
                Data::PrintTo = orvo::kScreen;
                ASSERT_TRUE(printout.Run());
                orvo::WatchDrawnTexts(nullptr);
                const ScriptedOutput::Preview& preview = *output->Previews.back();
                ASSERT_EQ(drawn.size(), labels.size() * size_t(printout.TextsPerLabel));
                const QRectF page(0, 0, double(preview.ViewerPageWidth), double(preview.ViewerPageHeight));
                const QPointF paper(double(preview.ViewerPaperLeft), double(preview.ViewerPaperTop));
                for (size_t t = 0; t < drawn.size(); ++t) {
                    const size_t label = t / size_t(printout.TextsPerLabel);
                    SCOPED_TRACE(label);
                    const orvo::DrawnText& text = drawn[t];
                    EXPECT_EQ(text.Page, 0);
                    // Only its top is told: a line of the size it was printed in below it.
                    const double size = printout.TextsPerLabel == 2 ? 16 : 8;
                    const QRectF box(QPointF(text.Left, double(text.Top)), QPointF(text.End, double(text.Top) + size));
                    EXPECT_TRUE(Inside(box, page)) << text.Text.toStdString();
                    EXPECT_TRUE(Inside(box, LabelRect(printout.Stock, label).translated(-paper))) << text.Text.toStdString();
                    if (t % size_t(printout.TextsPerLabel) != 0 || !wordsOf.count(label)) continue;
                    double first = 1e9;
                    for (const PdfTools::Word& w : wordsOf[label]) first = std::min(first, w.XMin);
                    EXPECT_NEAR(text.Left + paper.x(), first, 1.0) << text.Text.toStdString();
                }
            }
}

// A symbol on a page's picture (scale pixels a point) where the trace put
// it, width points wide and bars tall: where its ink begins and ends on the
// rows of its bars, and where the nearest other ink on those rows ends
// before it and begins after it (the paper's edge where there is none), in
// points. Any shade of grey is ink.
struct SymbolInk {
    double Left = 0, Right = 0, InkBefore = 0, InkAfter = 0;
};
SymbolInk InkAround(const QImage& page, double scale, const DrawnCodes::Drawn& symbol, double width, double bars)
{
    std::vector<bool> ink(size_t(page.width()), false);
    const int top = int(std::ceil((symbol.Y + 1) * scale)), bottom = int(std::floor((symbol.Y + bars - 1) * scale));
    for (int y = std::max(top, 0); y <= std::min(bottom, page.height() - 1); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x)
            if (row[x] < 250) ink[size_t(x)] = true;
    }
    const int last = page.width() - 1;
    // Its ink: from a point before its corner to a point past its end.
    int from = std::clamp(int((symbol.X - 1) * scale), 0, last);
    int to = std::clamp(int(std::ceil((symbol.X + width + 1) * scale)), 0, last);
    while (from < to && !ink[size_t(from)]) ++from;
    while (to > from && !ink[size_t(to)]) --to;
    int before = from - 1, after = to + 1;
    while (before >= 0 && !ink[size_t(before)]) --before;
    while (after <= last && !ink[size_t(after)]) ++after;
    return {from / scale, (to + 1) / scale, (before + 1) / scale, after / scale};
}

// A scanner needs ten modules of white on either side of a symbol, and a
// label peeled off the sheet keeps only what lies inside it. Measured on the
// printed picture: every symbol has ten modules of white to the next ink on
// the sheet on each side, and some white of its own label, wherever the
// page margins stand (a symbol keeps to the printer's reach, not to the
// margins).
TEST_F(LabelSheetsTest, EverySymbolKeepsTenModulesOfWhiteToTheNextInkAndSomeOfItsOwnLabel)
{
    // The name labels' symbols as wide as they come, in every column.
    const Reports::LabelSheetShape nameStock = CampLife::NameLabelStock();
    std::map<int, int> widest;
    for (size_t i = 0; i < nameLabels.size(); ++i)
        if (nameLabels[i].Code.size() == 12) ++widest[int(i) / nameStock.Rows];
    ASSERT_EQ(widest.size(), size_t(nameStock.Columns));

    constexpr int kDpi = 288;
    constexpr double kScale = kDpi / 72.0;
    for (const Paper& paper : kPapers)
        for (const double margin : {0.5, 0.25})
            for (const Printout& printout : Printouts()) {
                SCOPED_TRACE(std::string(paper.Name) + ", margins " + std::to_string(margin) + ", " + printout.Name);
                const std::vector<LabelText>& labels = *printout.Labels;
                QStringList trace;
                const QString pdf = RunOnPaper(paper, margin, printout, trace);
                ASSERT_FALSE(pdf.isEmpty());
                const std::vector<QImage> pictures = PdfTools::Render(pdf, kDpi);
                ASSERT_EQ(pictures.size(), 1u);
                const std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(trace, true, margin * 72);
                ASSERT_EQ(symbols.size(), labels.size());
                for (size_t i = 0; i < symbols.size(); ++i) {
                    SCOPED_TRACE(i);
                    const DrawnCodes::Drawn& symbol = symbols[i];
                    const double width = DrawnCodes::SymbolWidth(labels[i].Code) * symbol.Module;
                    const SymbolInk ink = InkAround(pictures[0], kScale, symbol, width, double(printout.Bars));
                    // The picture has the symbol where it was drawn.
                    EXPECT_NEAR(ink.Left, symbol.X, 0.5);
                    EXPECT_NEAR(ink.Right, symbol.X + width, 0.5);
                    EXPECT_GE(ink.Left - ink.InkBefore, 10 * symbol.Module) << "white before it";
                    EXPECT_GE(ink.InkAfter - ink.Right, 10 * symbol.Module) << "white after it";
                    const QRectF label = LabelRect(printout.Stock, i);
                    EXPECT_GE(ink.Left - label.left(), 3.5) << "its label's white before it";
                    EXPECT_GE(label.right() - ink.Right, 3.5) << "its label's white after it";
                }
            }
}

// Where a label within the printer's reach cannot hold a symbol and its
// white at a unit a module, the bars narrow just as far as needed: the
// symbol reads from its label alone, with ten of its modules of white to the
// next ink on either side and five of its label's inside it. Three labels 1.5 inches wide side
// by side from the paper's edge, the first cut by the printer's reach.
TEST_F(LabelSheetsTest, ASymbolTooWideForItsLabelIsDrawnWithNarrowerBars)
{
    Reports::LabelSheetShape shape;
    shape.Columns = 3;
    shape.Rows = 1;
    shape.PitchAcross = 1.5;
    shape.PitchDown = 1;
    shape.FirstLeft = 0;
    shape.FirstTop = 1;
    shape.DownColumns = false;
    const QString code = QStringLiteral("Whitley-Ross");  // 167 modules
    const qint64 modules = orvo::Code128Encode(code).size();
    orvo::ReportParams params;
    params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*) {
        Reports::LabelSheet sheet(shape);
        for (int i = 0; i < shape.Columns; ++i) {
            sheet.Place(g);
            const Reports::LabelSymbol symbol = sheet.SymbolAt(g, sheet.Across(g, 0.1), modules);
            orvo::MoveTo(g, symbol.Left, sheet.Down(g, 0.2));
            orvo::Barcode(g, code, false, 20, symbol.Module);
            sheet.Step(g);
        }
        return true;
    });
    orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = 0.25;
    QFile::remove(output->FileName);
    TraceCapture capture;
    Data::DebugInfo = true;
    const bool ran = orvo::RunReport(QStringLiteral("Labels"), orvo::kOrientationPortrait, true, params, true, orvo::kPDFFile);
    Data::DebugInfo = false;
    ASSERT_TRUE(ran);
    const std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(capture.Lines(), true, 18);
    ASSERT_EQ(symbols.size(), 3u);

    constexpr int kDpi = 288;
    constexpr double kScale = kDpi / 72.0;
    const std::vector<QImage> pictures = PdfTools::Render(output->FileName, kDpi);
    ASSERT_EQ(pictures.size(), 1u);
    for (size_t i = 0; i < symbols.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawnCodes::Drawn& symbol = symbols[i];
        const QRectF label = LabelRect(shape, i);
        EXPECT_EQ(DrawnCodes::ReadInside(output->FileName, label), code) << "the label alone reads";
        // The widest module that leaves the white: the first label's room
        // begins at the printer's reach, whose white the paper's edge gives.
        const double room = i == 0 ? label.right() - kReach : label.width();
        EXPECT_NEAR(symbol.Module, room / double(modules + (i == 0 ? 5 : 10)), 0.01);
        const double width = double(modules) * symbol.Module;
        const SymbolInk ink = InkAround(pictures[0], kScale, symbol, width, 20);
        EXPECT_NEAR(ink.Left, symbol.X, 0.5);
        EXPECT_NEAR(ink.Right, symbol.X + width, 0.5);
        // The ink's edges measured to the pixel.
        const double pixels = 2 / kScale;
        EXPECT_GE(ink.Left - ink.InkBefore, 10 * symbol.Module - pixels) << "white before it";
        EXPECT_GE(ink.InkAfter - ink.Right, 10 * symbol.Module - pixels) << "white after it";
        EXPECT_GE(ink.Left - std::max(label.left(), kReach), (i == 0 ? 0 : 5 * symbol.Module) - pixels);
        EXPECT_GE(label.right() - ink.Right, 5 * symbol.Module - pixels);
    }
}

}  // namespace
