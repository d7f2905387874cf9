// Camper name labels: who gets a label and what it says, a full sheet and the
// label after it on the PDF (where the names stand, what a scanner reads from
// each symbol), and every run starting again at the sheet's first label.

#include "reports/reports_fixture.h"
#include "reports/signup/drawn_codes.h"
#include "orvo/pdf_tools.h"

#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include "camplife/NameLabels.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

using namespace EventsFixture;

class NameLabelsTest : public ReportsTest {
protected:
    orvo::ReportParams Params(const QList<qint64>& bunks, qint64 dayBegin = 2, qint64 dayEnd = 9)
    {
        QStringList list;
        for (const qint64 id : bunks) list << QString::number(id);
        orvo::ReportParams params;
        params.SetCallback(CampLife::PrintCamperLabels);
        params.Insert(QStringLiteral("BunkList"), list.join(QLatin1Char(',')));
        params.Insert(orvo::kDayBeginKey, dayBegin);
        params.Insert(orvo::kDayEndKey, dayEnd);
        return params;
    }

    // The labels' text lines on a text file, empty lines left out.
    QStringList Lines(const orvo::ReportParams& params)
    {
        QStringList lines;
        for (const QString& line : RunToFile(*output, params, orvo::kTextFile).split(End()))
            if (!line.isEmpty()) lines << line;
        return lines;
    }

    // The labels on a portrait PDF with the trace of the drawing.
    QString LabelPdf(const orvo::ReportParams& params, QStringList& trace)
    {
        QFile::remove(output->FileName);
        TraceCapture capture;
        Data::DebugInfo = true;
        EXPECT_TRUE(orvo::RunReport(QStringLiteral("Camper Labels"), orvo::kOrientationPortrait, true, params, true,
                                    orvo::kPDFFile));
        Data::DebugInfo = false;
        trace = capture.Lines();
        return output->FileName;
    }
};

TEST_F(NameLabelsTest, CampersInCampForTheWholeRangeGetALabelInOneRunByLastAndFirstName)
{
    const qint64 oak = camp.Bunks[0], pines = camp.Bunks[1];
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, oak, {{QStringLiteral("Name"), QStringLiteral("Oak")}}));
    EXPECT_TRUE(TestDB::SetColumns(ItemType::Bunk, pines, {{QStringLiteral("Name"), QStringLiteral("Pines")}}));
    const QString born = QStringLiteral("2014-03-07");
    const auto birth = [&](const Data::ColumnValues& more = {}) {
        Data::ColumnValues values{{QStringLiteral("BirthDate"), born}};
        values.insert(values.end(), more.begin(), more.end());
        return values;
    };
    // Namesakes in both bunks, mixed into one alphabetical run (the one
    // entered first first).
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), pines, birth());
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), oak, birth());
    Camper(QStringLiteral("Bob"), QStringLiteral("Adams"), pines, birth());
    // The name is printed whole and the nickname is not used.
    Camper(QStringLiteral("Robert"), QStringLiteral("Bartholomew"), oak,
           birth({{QStringLiteral("UseNickname"), 1}, {QStringLiteral("Nickname"), QStringLiteral("Bud")}}));
    // No birth date (the column takes no NULL): the bunk name alone.
    const qint64 cy = Camper(QStringLiteral("Cy"), QStringLiteral("Cole"), oak);
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET BirthDate='0000-00-00', Seq=Seq+1 WHERE StaffID=?"),
                                 {Data::Id(cy)}));
    // In camp for the whole range exactly: first and last day.
    Camper(QStringLiteral("Dee"), QStringLiteral("Dunn"), oak,
           birth({{QStringLiteral("StartDate"), SQLDate(DateOfDay(2))}, {QStringLiteral("EndDate"), SQLDate(DateOfDay(9))}}));
    // No label: arrives after the first day, leaves before the last, inactive,
    // staff of the bunk, no bunk, a bunk not chosen.
    Camper(QStringLiteral("Late"), QStringLiteral("Arrival"), oak, birth({{QStringLiteral("StartDate"), SQLDate(DateOfDay(3))}}));
    Camper(QStringLiteral("Early"), QStringLiteral("Leaver"), oak, birth({{QStringLiteral("EndDate"), SQLDate(DateOfDay(8))}}));
    Camper(QStringLiteral("Ina"), QStringLiteral("Active"), oak, birth({{QStringLiteral("Active"), 0}}));
    Staff(QStringLiteral("Sam"), QStringLiteral("Counselor"), {{QStringLiteral("BunkID"), oak}});
    Camper(QStringLiteral("Nob"), QStringLiteral("Unbunked"), 0, birth());
    const qint64 elm = Bunk(QStringLiteral("Elm"), 3);
    Camper(QStringLiteral("Eli"), QStringLiteral("Elsewhere"), elm, birth());

    const QString date = QStringLiteral("     3/7/2014");
    const struct {
        const char* name;
        orvo::ReportParams params;
        QStringList lines;
    } cases[] = {
        {"two bunks, a bunk repeated", Params({oak, pines, oak}),
         {"Adams, Bob", "Pines" + date, "Bartholomew, Robert", "Oak" + date, "Cole, Cy", "Oak", "Dunn, Dee",
          "Oak" + date, "Lee, Ann", "Pines" + date, "Lee, Ann", "Oak" + date}},
        {"one bunk", Params({pines}), {"Adams, Bob", "Pines" + date, "Lee, Ann", "Pines" + date}},
        {"a day past Dee's stay", Params({oak}, 2, 10),
         {"Bartholomew, Robert", "Oak" + date, "Cole, Cy", "Oak", "Lee, Ann", "Oak" + date}},
        {"a bunk of nobody in camp", Params({Bunk(QStringLiteral("Empty"), 4)}), {}},
        {"no bunk chosen", Params({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.params), c.lines);
    }
}

TEST_F(NameLabelsTest, TheSymbolCarriesTheFirstTwelveCharactersOfLastCommaFirst)
{
    const struct {
        const char* last;
        const char* first;
        const char* code;
    } cases[] = {
        {"Lee", "Ann", "Lee,Ann"},
        {"Lee", "Annabel", "Lee,Annabel"},
        {"Lee", "Annabell", "Lee,Annabell"},
        {"Lee", "Annabella", "Lee,Annabell"},
        {"Abercrombie", "Zoe", "Abercrombie,"},  // an 11-letter name ends at the comma
        {"Featherstonehaugh", "Al", "Featherstone"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CampLife::NameLabelCode(QLatin1String(c.last), QLatin1String(c.first)), QLatin1String(c.code)) << c.last;
}

TEST_F(NameLabelsTest, ThirtyLabelsFillASheetDownEachColumnAndThe31stStartsTheNextSheet)
{
    // 31 campers in alphabetical order of their index, names of every length
    // up to beyond the symbol's 12 characters.
    const char* tails[] = {"", "llingham", "rrington-Smythe"};
    const char* firsts[] = {"Jo", "Alexandra", "Max"};
    QStringList names, codes;
    for (int i = 0; i < 31; ++i) {
        const QString last = QString(QChar(u'A' + i / 6)) + QChar(u'a' + i % 6) + QLatin1String(tails[i % 3]);
        const QString first = QLatin1String(firsts[(i / 3) % 3]);
        Camper(first, last, camp.Bunks[i % 2], {{QStringLiteral("BirthDate"), QStringLiteral("2015-01-02")}});
        names << last + QLatin1Char(',');
        codes << (last + QLatin1Char(',') + first).left(12);
    }
    const Reports::LabelSheetShape stock = CampLife::NameLabelStock();
    const CampLife::NameLabelLayout layout;

    // The sheet lies on the paper: the page margins do not move the labels.
    // Each label's lines keep to its region: inside the margins and a fifth
    // of an inch or more from the paper's edges. Its symbol keeps its place,
    // in the margin or not: the printer reaches it there on Letter.
    for (const double margin : {0.5, 0.0}) {
        SCOPED_TRACE(margin);
        orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = margin;
        QStringList trace;
        const QString pdf = LabelPdf(Params({camp.Bunks[0], camp.Bunks[1]}), trace);
        std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(trace, true, margin * 72);
        ASSERT_EQ(symbols.size(), 31u);
        DrawnCodes::ReadAt(pdf, symbols, 12 * 11 + 35);
        const PdfTools::Pages pages = PdfTools::Read(pdf);
        EXPECT_EQ(pages.Sizes.size(), 2u);
        // A label's name line: its first word, whole or cut short.
        const auto nameOf = [&pages](const QString& name, int page) -> const PdfTools::Word* {
            for (const PdfTools::Word& w : pages.Words) {
                QString start = w.Text;
                if (start.endsWith(QChar(0x2026))) start.chop(1);
                if (w.Page == page && !start.isEmpty() && (w.Text == name || name.startsWith(start)) &&
                    start.startsWith(name.left(2)))
                    return &w;
            }
            return nullptr;
        };
        const PdfTools::Word* firstName = nameOf(names[0], 0);
        ASSERT_NE(firstName, nullptr);
        const double edge = std::max(margin * 72, 14.4);

        for (int i = 0; i < 31; ++i) {
            SCOPED_TRACE(i);
            const int page = i / 30, column = (i % 30) / 10, row = i % 10;
            // The label's corner on the paper and its region across, in points.
            const double left = stock.FirstLeft * 72 + 198 * column, top = stock.FirstTop * 72 + 72 * row;
            const double from = std::ceil(std::max(left, edge)), to = std::floor(std::min(left + 198, 612 - edge));
            const DrawnCodes::Drawn& symbol = symbols[size_t(i)];
            EXPECT_EQ(symbol.Page, page);
            EXPECT_EQ(symbol.Read, codes[i]);
            EXPECT_EQ(symbol.Y, top + layout.SymbolNudgeY);
            EXPECT_EQ(symbol.X, std::trunc(left + layout.SymbolLeft * 72) + layout.SymbolNudgeX);
            EXPECT_EQ(symbol.Module, 1);

            const PdfTools::Word* name = nameOf(names[i], page);
            ASSERT_NE(name, nullptr);
            // The label's edge moved by the margin as a text is, then into
            // the region; cut to the room it leaves.
            EXPECT_NEAR(name->XMin, std::max(left + margin * 72, from), 1.0);
            EXPECT_LE(name->XMax, to);
            // Under the bars, inside its own label.
            EXPECT_GE(name->YMin, symbol.Y + layout.Bars);
            EXPECT_LT(name->YMin, top + 72);
            // Each label's lines at the same place down the label.
            EXPECT_NEAR(name->YMin - firstName->YMin, 72 * row, 0.5);
        }
        // The bunk lines stay inside their labels too.
        int bunkLines = 0;
        for (const PdfTools::Word& w : pages.Words) {
            if (w.Text != QStringLiteral("1/2/2015")) continue;
            ++bunkLines;
            const double inLabel = std::fmod(w.YMax - stock.FirstTop * 72, 72);
            EXPECT_GT(inLabel, 20) << w.YMax;
            EXPECT_LT(inLabel, 72) << w.YMax;
        }
        EXPECT_EQ(bunkLines, 31);
    }
}

// A bottom margin deeper than the bottom row's parts leave below them moves
// those parts up together, the symbol with the lines under it, just as far
// as the lowest letters of the bunk line (which reach below its line step)
// need to stay in the printable area; the rows above stay at their places.
TEST_F(NameLabelsTest, ABottomMarginHoldsTheBottomRowsPartsUpTogetherJustAsFarAsItsBunkLineNeeds)
{
    for (int i = 0; i < 10; ++i)
        Camper(QStringLiteral("Jo"), QStringLiteral("Kid%1").arg(i), camp.Bunks[0],
               {{QStringLiteral("BirthDate"), QStringLiteral("2015-01-02")}});
    const Reports::LabelSheetShape stock = CampLife::NameLabelStock();
    const CampLife::NameLabelLayout layout;
    const struct {
        double bottom;
        bool moved;
    } cases[] = {{0.6, false}, {0.65, true}, {0.75, true}};  // 0.75: up to the label's top
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom);
        orvo::MarginBottom = c.bottom;
        const double printable = 792 - 72 * c.bottom;
        QStringList trace;
        const QString pdf = LabelPdf(Params({camp.Bunks[0]}), trace);
        const std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(trace, true);
        ASSERT_EQ(symbols.size(), 10u);
        const PdfTools::Pages pages = PdfTools::Read(pdf);
        // Each row's name line and bunk line, by the row they start in.
        std::map<int, PdfTools::Word> names, dates;
        for (const PdfTools::Word& w : pages.Words) {
            const int row = int((w.YMin - stock.FirstTop * 72) / 72);
            if (w.Text.startsWith(QStringLiteral("Kid"))) names[row] = w;
            if (w.Text == QStringLiteral("1/2/2015")) dates[row] = w;
        }
        ASSERT_EQ(names.size(), 10u);
        ASSERT_EQ(dates.size(), 10u);
        for (int row = 0; row < 10; ++row) {
            SCOPED_TRACE(row);
            const double top = stock.FirstTop * 72 + 72 * row, y = symbols[size_t(row)].Y;
            // The parts as the first row has them, the lines under the bars.
            EXPECT_NEAR(names[row].YMin - y, names[0].YMin - symbols[0].Y, 0.01);
            EXPECT_NEAR(dates[row].YMin - names[row].YMin, dates[0].YMin - names[0].YMin, 0.01);
            EXPECT_GE(names[row].YMin, y + layout.Bars);
            EXPECT_GE(y, top);
            if (row < 9 || !c.moved) {
                EXPECT_EQ(y, top + layout.SymbolNudgeY);
                EXPECT_LE(dates[row].YMax, printable);
                continue;
            }
            EXPECT_LT(y, top + layout.SymbolNudgeY);
            // Inside the printable area, and moved no further: the bunk
            // line's letters end within a unit of its edge.
            EXPECT_LE(dates[row].YMax, printable);
            EXPECT_GT(dates[row].YMax, printable - 1);
        }
    }
}

// The preview shows the pages the PDF prints: as many, each label on the
// same page at the same place of the printable area, whatever the margins;
// no label's lines are parted by a page's end, on the PDF neither. Where
// the printable area holds every label's parts, the PDF has no ink outside
// it that the preview could not show; where a symbol stands partly in the
// margin, the preview shows it cut at its page's edge.
TEST_F(NameLabelsTest, ThePreviewShowsThePagesOfThePdf)
{
    for (int i = 0; i < 35; ++i)
        Camper(QStringLiteral("Camper%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Kid"), camp.Bunks[0],
               {{QStringLiteral("BirthDate"), QStringLiteral("2015-01-02")}});
    const struct {
        const char* name;
        double top, bottom, left, right;
        bool whole;  // the printable area holds every label's parts
    } cases[] = {
        // The first column's symbols keep their place, 26 units into the
        // paper: 10 of their units stand in a half-inch margin.
        {"half-inch margins", 0.5, 0.5, 0.5, 0.5, false},
        {"quarter-inch margins", 0.25, 0.25, 0.25, 0.25, true},
        {"no margins", 0, 0, 0, 0, true},
        // The first row's lines keep below the margin, its symbols above
        // them in it.
        {"a deep top margin", 1.0, 0.75, 0.25, 0.25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orvo::MarginTop = c.top;
        orvo::MarginBottom = c.bottom;
        orvo::MarginLeft = c.left;
        orvo::MarginRight = c.right;
        qint64 outside = -1;
        EXPECT_EQ(ExpectSamePages(Params({camp.Bunks[0]}), orvo::kOrientationPortrait, &outside), 2u)
            << "two sheets of 30";
        if (c.whole)
            EXPECT_EQ(outside, 0) << "ink outside the printable area";
        else
            EXPECT_GT(outside, 0) << "symbols partly in the margin";
    }
}

TEST_F(NameLabelsTest, EveryRunStartsAtTheFirstLabelOfASheet)
{
    for (int i = 0; i < 12; ++i) Camper(QStringLiteral("C%1").arg(i), QStringLiteral("Kid"), camp.Bunks[0]);
    // The preview runs the routine again on fresh pages: twice in one run
    // shows where the second run begins.
    orvo::ReportParams params = Params({camp.Bunks[0]});
    params.SetCallback([](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
        return CampLife::PrintCamperLabels(g, p, issues) && CampLife::PrintCamperLabels(g, p, issues);
    });
    QStringList trace;
    LabelPdf(params, trace);
    const std::vector<DrawnCodes::Drawn> symbols = DrawnCodes::Corners(trace, true);
    ASSERT_EQ(symbols.size(), 24u);
    EXPECT_EQ(symbols[12].X, symbols[0].X);
    EXPECT_EQ(symbols[12].Y, symbols[0].Y);
    EXPECT_NE(symbols[11].X, symbols[0].X);
}

TEST_F(NameLabelsTest, AFullLastSheetIsTheLastPage)
{
    for (int i = 0; i < 30; ++i) Camper(QStringLiteral("C%1").arg(i), QStringLiteral("Kid"), camp.Bunks[0]);
    QStringList trace;
    const PdfTools::Pages pages = PdfTools::Read(LabelPdf(Params({camp.Bunks[0]}), trace));
    EXPECT_EQ(pages.Sizes.size(), 1u);
    EXPECT_EQ(DrawnCodes::Corners(trace, true).size(), 30u);
}

TEST_F(NameLabelsTest, AFailedQueryPrintsNothing)
{
    Camper(QStringLiteral("Ann"), QStringLiteral("Lee"), camp.Bunks[0]);
    orvo::ReportParams params = Params({camp.Bunks[0]});
    std::optional<bool> returned;
    params.SetCallback([&](orvo::Graphics& g, orvo::ReportParams& p, orvo::IssueSink* issues) {
        returned = CampLife::PrintCamperLabels(g, p, issues);
        return *returned;
    });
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

}  // namespace
