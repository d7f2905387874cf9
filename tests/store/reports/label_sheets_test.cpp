// Label sheets on real paper: the camper name labels (launched from the
// reports window) and the camper barcode labels (launched from the sign-up
// preparation), on Letter and on A4, at half- and quarter-inch margins. Every
// word and every symbol stands inside its own label and a fifth of an inch
// or more from the paper's edges, where no printer prints; the preview
// draws each label's texts inside its page and its label, where the paper
// has them.

#include "reports/reports_fixture.h"
#include "reports/signup/drawn_codes.h"
#include "orvo/pdf_tools.h"

#include "support/TraceCapture.h"

#include "camplife/NameLabels.h"
#include "people/SignupPrintouts.h"
#include "reports/launchers/Launch.h"
#include "reports/signup/CamperLabels.h"

#include <QFile>
#include <QPageSize>

#include <functional>
#include <map>

namespace {

using namespace EventsFixture;

constexpr double kReach = 0.2 * 72;  // no printer prints this near the paper's edge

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
        const std::vector<LabelText>* Labels;
        std::function<bool()> Run;
    };
    std::vector<Printout> Printouts()
    {
        return {
            {"name labels", CampLife::NameLabelStock(), CampLife::NameLabelLayout().Bars, 2, &nameLabels,
             [] {
                 return Reports::Launch(QStringLiteral("cmdLabels"), Reports::LaunchOptions()).Outcome ==
                        Reports::LaunchOutcome::Ran;
             }},
            {"camper labels", Reports::CamperLabelStock(), 15, 1, &camperLabels,
             [this] {
                 SignupPrep::LabelChoice choice;
                 choice.LabelsPerCamper = 20;
                 choice.Identify = SignupPrep::LabelIdentity::Number;
                 choice.Skip = false;
                 return SignupPrep::PrintCamperLabels({camp.Bunks[1]}, choice, 2, 9);
             }},
        };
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

TEST_F(LabelSheetsTest, EveryWordAndSymbolStandsInsideItsLabelAndWithinThePrintersReach)
{
    // Letter as the PDF file writes it; A4 through the print dialog.
    const struct {
        const char* name;
        QPageSize::PageSizeId size;
        qint64 kind;
    } papers[] = {{"Letter, PDF file", QPageSize::Letter, orvo::kPDFFile}, {"A4, printer", QPageSize::A4, orvo::kPrinter}};
    for (const auto& paper : papers)
        for (const double margin : {0.5, 0.25})
            for (const Printout& printout : Printouts()) {
                SCOPED_TRACE(std::string(paper.name) + ", margins " + std::to_string(margin) + ", " + printout.Name);
                orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = margin;
                output->PrinterSheet = QSizeF(QPageSize(paper.size).sizePoints());
                output->DefaultPage = QPageSize(paper.size);
                const std::vector<LabelText>& labels = *printout.Labels;

                // The paper.
                QFile::remove(output->FileName);
                QFile::remove(output->PrinterFile);
                Data::PrintTo = paper.kind;
                TraceCapture capture;
                Data::DebugInfo = true;
                const bool ran = printout.Run();
                Data::DebugInfo = false;
                ASSERT_TRUE(ran);
                const QString pdf = paper.kind == orvo::kPrinter ? output->PrinterFile : output->FileName;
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
                std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(capture.Lines(), true, margin * 72);
                ASSERT_EQ(symbols.size(), labels.size());
                DrawnCodes::ReadAt(pdf, symbols, 167);
                for (size_t i = 0; i < symbols.size(); ++i) {
                    SCOPED_TRACE(i);
                    const DrawnCodes::Drawn& symbol = symbols[i];
                    EXPECT_EQ(symbol.Read, labels[i].Code);
                    const QRectF box(symbol.X, symbol.Y, DrawnCodes::SymbolWidth(labels[i].Code), double(printout.Bars));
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

}  // namespace
