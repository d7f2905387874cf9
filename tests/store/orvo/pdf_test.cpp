// PDF files and the printer: page sizes and orientation, the printable area
// and margins as the text lands on the page, fonts and measures, turned and
// centred text, and barcodes that scan where the cursor stood.

#include "orvo_fixture.h"
#include "pdf_tools.h"

#include "orvo/Engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRegularExpression>

#include <cmath>

namespace {

using namespace orvo;
using Calls = std::function<void(Graphics&)>;

// Runs small reports through the engine and checks the files, the cursor and the measures that
// come of them. The usual path is a lambda of engine calls handed to Pdf, which notes measures in
// captured locals while the page is open; the finished file is then read back, as words and
// barcodes through PdfTools or as raw drawing operators through Streams. Engine coordinates start
// at the margins' corner and those read back at the paper's, hence the 36 added for half-inch
// margins. Cursor, line height, margins and options are the engine's globals, set afresh before
// each test.
class PdfTest : public OrvoTest {
protected:
    // Runs the calls to a PDF file; its path.
    QString Pdf(Calls calls, qint64 orientation = kOrientationPortrait, bool force = false)
    {
        // Runs in one test share this path, so a PDF must be read before the next run, and a run
        // that fails must not leave the earlier file to be read as its own.
        QFile::remove(output->FileName);
        EXPECT_TRUE(RunReport(QStringLiteral("Report"), orientation, force, Report(std::move(calls)), true, kPDFFile));
        return output->FileName;
    }
};

TEST_F(PdfTest, PagesPrintableAreaAndMargins)
{
    // Option is what the user's setting holds and Asked what the report passes. Without Force a
    // fixed option wins (portrait stays portrait though landscape is asked); with Force the
    // report's wish wins.
    struct Case {
        qint64 Option, Asked;
        bool Force, Landscape;
    };
    const Case cases[] = {
        {kOrientationAsReportAsks, kOrientationLandscape, false, true},
        {kOrientationAsReportAsks, kOrientationPortrait, false, false},
        {kOrientationPortrait, kOrientationLandscape, false, false},
        {kOrientationPortrait, kOrientationLandscape, true, true},
        {kOrientationLandscape, kOrientationPortrait, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option * 1000 + c.Asked * 10 + c.Force);
        // The global has to be set before the run, which settles the page's shape before the
        // routine is called.
        Orientation = c.Option;
        qint64 width = 0, height = 0, left = 0, top = 0, resolution = 0;
        const QString pdf = Pdf(
            [&](Graphics& g) {
                // These are read inside the routine, while the page they describe is open.
                width = PageWidth(g);
                height = PageHeight(g);
                left = LeftMarginDots;
                top = TopMarginDots;
                resolution = HorizontalResolution;
                Print(g, QStringLiteral("TopLeft"));
                Right(g, QStringLiteral("RightEdge"));
            },
            c.Asked, c.Force);
        const PdfTools::Pages pages = PdfTools::Read(pdf);
        ASSERT_EQ(pages.Sizes.size(), 1u);
        EXPECT_EQ(pages.Sizes[0], c.Landscape ? QSizeF(792, 612) : QSizeF(612, 792));
        // Letter is 612 by 792 points; 36 off each side leaves 612 - 72 = 540 and 792 - 72 = 720.
        EXPECT_EQ(width, c.Landscape ? 720 : 540);
        EXPECT_EQ(height, c.Landscape ? 540 : 720);
        EXPECT_EQ(left, 36);
        EXPECT_EQ(top, 36);
        // At 72 units an inch one engine unit is one PDF point, so the places read back compare
        // with the engine's numbers without conversion.
        EXPECT_EQ(resolution, 72);
        const PdfTools::Word topLeft = pages.Find(QStringLiteral("TopLeft"));
        const PdfTools::Word right = pages.Find(QStringLiteral("RightEdge"));
        EXPECT_NEAR(topLeft.XMin, 36, 1.5);
        EXPECT_GE(topLeft.YMin, 36 - 0.5);
        EXPECT_LE(topLeft.YMax, 36 + 14);
        // The right edge of the printable area on the paper: 36 + 720 = 756 in landscape, 36 + 540
        // = 576 in portrait.
        EXPECT_NEAR(right.XMax, c.Landscape ? 756 : 576, 1.5);
        EXPECT_NEAR(right.YMax, topLeft.YMax, 0.5) << "on the same line";
    }
    EXPECT_EQ(output->Opened, 5) << "each finished PDF is opened";
}

TEST_F(PdfTest, APrinterNeedsAHundredUnitsEachWay)
{
    struct Case {
        QSizeF Sheet;
        bool Runs;
    };
    // Half-inch margins take 72 units off each way.
    const Case cases[] = {{{171, 792}, false}, {{172, 792}, true}, {{612, 171}, false}, {{612, 172}, true}};
    // 171 - 72 = 99 is one unit short and 172 - 72 = 100 just enough, tried for the width and for
    // the height while the other side is ample.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sheet.width() * 1000 + c.Sheet.height());
        output->PrinterSheet = c.Sheet;
        QFile::remove(output->PrinterFile);
        bool ran = false;
        ScopedPrompter prompter;
        // The message has to be expected before the run, since it comes up during it.
        if (!c.Runs) prompter->Expect(QStringLiteral("Print area is too small, check margins in Options."), 1, kIconStop);
        EXPECT_EQ(RunReport(QStringLiteral("R"), kOrientationPortrait, false,
                            Report([&ran](Graphics& g) { ran = true; Print(g, QStringLiteral("x")); }), true, kPrinter),
                  c.Runs);
        // A sheet that is refused is refused before the routine is called, and no printer file is
        // left behind.
        EXPECT_EQ(ran, c.Runs);
        EXPECT_EQ(QFile::exists(output->PrinterFile), c.Runs);
    }
    // The sheet is still the last case's 612 by 172, which is large enough, so false here comes
    // from the printer not being accepted.
    output->PrinterAccepted = false;
    EXPECT_FALSE(RunReport(QStringLiteral("R"), kOrientationPortrait, false, Report([](Graphics&) {}), true, kPrinter));
}

TEST_F(PdfTest, LinesAndPageBreaks)
{
    qint64 lineHeight = 0, height = 0;
    const QString pdf = Pdf([&](Graphics& g) {
        lineHeight = LineHeight;
        height = PageHeight(g);
        NewPage(g);  // an empty page is not broken
        // With a line of 11 on 720 units this is 698: the next line starts at 709 and ends at 720,
        // which fits, and the one after would end at 731, which does not.
        MoveTo(g, 0, height - 2 * lineHeight);
        Print(g, QStringLiteral("Penultimate"));
        NewLine(g);  // exactly fits: Y + line = height
        Print(g, QStringLiteral("Last"));
        NewLine(g);  // does not: the next page
        Print(g, QStringLiteral("Next"));
        NewLine(g, 2);
        NewLine(g, -1);  // back up one line
        Print(g, QStringLiteral("Second"));
    });
    // A line height of zero would let the distances below agree without any line having moved.
    EXPECT_GT(lineHeight, 8);
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    // Two pages also show that the NewPage call on the untouched page added none.
    ASSERT_EQ(pages.Sizes.size(), 2u);
    EXPECT_EQ(pages.Find(QStringLiteral("Last")).Page, 0);
    EXPECT_EQ(pages.Find(QStringLiteral("Next")).Page, 1);
    EXPECT_NEAR(pages.Find(QStringLiteral("Last")).YMax - pages.Find(QStringLiteral("Penultimate")).YMax, lineHeight, 1);
    EXPECT_NEAR(pages.Find(QStringLiteral("Second")).YMax - pages.Find(QStringLiteral("Next")).YMax, lineHeight, 1)
        << "two down, one up";
}

TEST_F(PdfTest, FontsAndMeasures)
{
    qint64 base = 0, bigger = 0, restored = 0, size14 = 0, afterSet = 0, wrapped = 0, oneLine = 0, threeLines = 0;
    QString narrow;
    qint64 narrowSize = 0;
    Pdf([&](Graphics& g) {
        base = LineHeight;
        // Changes add to the current size, 10 + 2 + 2 = 14, whereas SetFontSize below replaces it.
        ChangeFontSize(g, 2);
        ChangeFontSize(g, 2);
        size14 = CurrentFontSize(g);
        bigger = LineHeight;
        SetFontSize(g, 20);
        RestoreFontSize(g);
        afterSet = CurrentFontSize(g);
        restored = LineHeight;
        oneLine = StringHeight(g, QStringLiteral("A"), 0);
        threeLines = StringHeight(g, QStringLiteral("one\ntwo\nthree"), 0);
        QStringList words;
        for (int i = 0; i < 40; ++i) words << QStringLiteral("mmmmmmmmm");
        // A width of 0 stands for the printable width, so these forty long words must wrap, while
        // the three short lines above break only at their newlines.
        wrapped = StringHeight(g, words.join(QLatin1Char(' ')), 0);
        SetFontName(g, QStringLiteral("Arial Narrow"));
        SetFontSize(g, 8);
        narrow = CurrentFontName(g);
        narrowSize = CurrentFontSize(g);
    });
    EXPECT_EQ(size14, 14);
    EXPECT_GT(bigger, base);
    QFont font(QStringLiteral("Arial"));
    // Pixels rather than points, because the engine's unit is already a point at 72 an inch.
    font.setPixelSize(14);
    EXPECT_EQ(bigger, qint64(QFontMetricsF(font).lineSpacing())) << "a 14-point line, cut to whole units";
    EXPECT_EQ(afterSet, 10) << "back to the option's size, not the one set before";
    EXPECT_EQ(restored, base);
    EXPECT_EQ(oneLine, base);
    // One line's height is cut to whole units, so its triple may fall short: at 11.5 a line, one
    // gives 11 and three times that 33, against 34.5 for the three together.
    EXPECT_NEAR(threeLines, 3 * oneLine, 2);
    EXPECT_GE(wrapped, 3 * oneLine - 2) << "wrapped at the printable width";
    EXPECT_EQ(narrow, QStringLiteral("Arial Narrow"));
    EXPECT_EQ(narrowSize, 8);
}

TEST_F(PdfTest, CentredTextShrinksToFitAndTheSizeComesBack)
{
    struct Case {
        int Size;
        double Across;  // the text's width at that size, in printable widths
        int Drawn;
    };
    // At size 10, 1.5 widths come to 1.05 at 7 and 0.9 at 6, so 6 is drawn. At 11, 2.3 widths are
    // still about 1.05 at 5, where the shrinking stops and the text overhangs. Half a width fits
    // and keeps its size.
    const Case cases[] = {{10, 1.5, 6}, {11, 2.3, 5}, {10, 0.5, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        qint64 widthAtSize = 0, after = 0, lineBefore = 0, lineAfter = 0;
        QString text;
        const QString pdf = Pdf([&](Graphics& g) {
            SetFontSize(g, c.Size);
            const qint64 one = StringWidth(g, QStringLiteral("W"));
            // A single letter repeated without blanks stays one word in the PDF, so it can be
            // found whole and its box is the width of the full text.
            text = QString(int(c.Across * PageWidth(g) / one), QLatin1Char('W'));
            widthAtSize = StringWidth(g, text);
            // Taken before centring, to show that the line height comes back along with the font
            // size.
            lineBefore = LineHeight;
            Center(g, text, true);
            after = CurrentFontSize(g);
            lineAfter = LineHeight;
        });
        EXPECT_EQ(after, c.Size);
        EXPECT_EQ(lineAfter, lineBefore);
        const PdfTools::Pages pages = PdfTools::Read(pdf);
        const PdfTools::Word word = pages.Find(text);
        // Find gives a word with empty text when there is none; its box would mean nothing, so the
        // case stops here and reports how much text was read.
        ASSERT_FALSE(word.Text.isEmpty()) << pages.Words.size() << " " << (pages.Words.empty() ? 0 : pages.Words[0].Text.size()) << " of " << text.size();
        // The width shrinks in step with the size: 800 units at size 10, drawn at 6, are 480 on
        // the page.
        EXPECT_NEAR(word.XMax - word.XMin, double(widthAtSize) * c.Drawn / c.Size, widthAtSize * 0.03);
        // 306 is half of 612, the middle of the paper and, with equal margins, of the printable
        // area too.
        EXPECT_NEAR((word.XMin + word.XMax) / 2, 306, 1.5) << "centred, overhanging both margins alike";
    }
}

TEST_F(PdfTest, MultiLineWrappedCondensedAndTurnedText)
{
    qint64 height = 0, x = -1, y = -1;
    const QString pdf = Pdf([&](Graphics& g) {
        Print(g, QStringLiteral("one\ntwo\nthree"));
        height = StringHeight(g, QStringLiteral("one\ntwo\nthree"), 0);
        // Four lines down clears the three just printed, since the cursor is still on the first of
        // them.
        NewLine(g, 4);
        // Held to 60 units and one line, the text is cut with an ellipsis, so its later words
        // never reach the page.
        Print(g, QStringLiteral("Shortened to a narrow column of text"), 60, true);
        NewLine(g, 2);
        MoveTo(g, 100, 300);
        // Turned text leaves the cursor where it stood; the position noted next is compared with
        // 100, 300 at the end.
        Print90(g, QStringLiteral("Upward"));
        x = CursorX;
        y = CursorY;
    });
    const PdfTools::Pages pages = PdfTools::Read(pdf);
    // The line step is taken from the page itself, so that StringHeight's answer is checked
    // against what was really drawn.
    const double step = pages.Find(QStringLiteral("three")).YMax - pages.Find(QStringLiteral("two")).YMax;
    EXPECT_NEAR(pages.Find(QStringLiteral("three")).YMax - pages.Find(QStringLiteral("one")).YMax, 2 * step, 0.5);
    EXPECT_NEAR(3 * step, height, 1.5) << "printed at the spacing StringHeight measures";
    EXPECT_TRUE(pages.Find(QStringLiteral("column")).Text.isEmpty()) << "cut to one line";
    bool ellipsis = false;
    for (const PdfTools::Word& word : pages.Words) ellipsis = ellipsis || word.Text.endsWith(QChar(0x2026));
    EXPECT_TRUE(ellipsis);
    const PdfTools::Word up = pages.Find(QStringLiteral("Upward"));
    EXPECT_GT(up.YMax - up.YMin, 2 * (up.XMax - up.XMin)) << "turned on PDF too";
    // Places read back grow downward, so the start of a text running upward is its box's largest
    // Y, here 336.
    EXPECT_NEAR(up.YMax, 36 + 300, 1.5) << "from the cursor upward";
    EXPECT_GE(up.XMin, 36 + 100 - 0.5);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 300);
}

// Texts held to a column: on a page cut or wrapped to the room, measured in
// the face in use, so a printed fit moves the cursor no further than the
// room; whole on text and CSV files. The paper's corner of the printable
// area is the margins on the PDF and on the preview (those it opened with).
TEST_F(PdfTest, TextsHeldToAColumnAndThePrintableAreasCornerOnThePaper)
{
    const QString longText = QStringLiteral("Climbing, ropes, archery and riflery");
    struct Seen {
        QString Fitting, Fitted, NoRoom;
        qint64 FittedWidth = 0, Moved = 0;
        QStringList Wrapped;
        std::vector<qint64> LineWidths;
        qint64 Left = -1, Top = -1;
    };
    // Makes a routine that fills one Seen. The Seen is held by reference and must outlive the run,
    // and the same calls can then be made on each kind of output.
    const auto look = [&](Seen& seen) {
        return [&seen, longText](Graphics& g) {
            seen.Fitting = FitText(g, QStringLiteral("Arts"), 60);
            seen.Fitted = FitText(g, longText, 60);
            seen.NoRoom = FitText(g, longText, 0);
            seen.FittedWidth = StringWidth(g, seen.Fitted);
            // The cursor is a global that Print moves along the line, so the difference is the
            // width the engine gave the fitted text.
            const qint64 from = CursorX;
            Print(g, seen.Fitted);
            seen.Moved = CursorX - from;
            seen.Wrapped = WrapLines(g, longText, 60);
            for (const QString& line : seen.Wrapped) seen.LineWidths.push_back(StringWidth(g, line));
            seen.Left = PaperLeft(g);
            seen.Top = PaperTop(g);
        };
    };

    // At 72 units an inch these give a corner of 0.25 * 72 = 18 and 1.0 * 72 = 72. The two differ
    // so that a swap of left and top would show.
    MarginLeft = 0.25;
    MarginTop = 1.0;
    for (const qint64 kind : {kPDFFile, kScreen}) {
        SCOPED_TRACE(kind);
        Seen seen;
        if (kind == kPDFFile) {
            Pdf(look(seen));
        } else {
            // This run passes no output kind, so the one in Data::PrintTo counts; the fixture puts
            // the kept value back afterwards.
            Data::PrintTo = kScreen;
            ASSERT_TRUE(RunReport(QStringLiteral("Report"), kOrientationPortrait, false, Report(look(seen)), true));
        }
        EXPECT_EQ(seen.Fitting, QStringLiteral("Arts"));
        EXPECT_TRUE(seen.Fitted.endsWith(QChar(0x2026))) << seen.Fitted.toStdString();
        // Without its last character, the ellipsis, the fitted text must be an unchanged beginning
        // of the full one.
        EXPECT_TRUE(longText.startsWith(seen.Fitted.chopped(1)));
        EXPECT_LE(seen.FittedWidth, 60);
        EXPECT_EQ(seen.Moved, seen.FittedWidth);
        EXPECT_EQ(seen.NoRoom, QString());
        EXPECT_GT(seen.Wrapped.size(), 1);
        // Lines are broken at blanks and the blank at a break is dropped, so joining with one
        // blank has to give back the text exactly.
        EXPECT_EQ(seen.Wrapped.join(QLatin1Char(' ')), longText) << "every word, at its blanks";
        for (const qint64 width : seen.LineWidths) EXPECT_LE(width, 60);
        EXPECT_EQ(seen.Left, 18);
        EXPECT_EQ(seen.Top, 72);
    }
    // A preview keeps the corner it opened with.
    qint64 kept = -1;
    Data::PrintTo = kScreen;
    // The margin is changed while the report runs: worked out anew, the corner would be 1.5 * 72 =
    // 108, but it stays 18.
    ASSERT_TRUE(RunReport(QStringLiteral("Report"), kOrientationPortrait, false, Report([&](Graphics& g) {
                              MarginLeft = 1.5;
                              kept = PaperLeft(g);
                          }),
                          true));
    EXPECT_EQ(kept, 18);

    for (const qint64 kind : {kTextFile, kCSVFile}) {
        SCOPED_TRACE(kind);
        Seen seen;
        // The file's text is not needed here; what counts is the answers the routine noted in
        // Seen.
        Written(kind, look(seen));
        EXPECT_EQ(seen.Fitted, longText) << "a file cuts no text";
        EXPECT_EQ(seen.Wrapped, QStringList{longText});
        EXPECT_EQ(seen.Left, 0);
        EXPECT_EQ(seen.Top, 0);
    }
}

// The compressed streams of a PDF file Qt wrote, unpacked, in file order
// (the pages' drawings among them).
QStringList Streams(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Matches the dictionary's end exactly as Qt writes it; a stream whose header is laid out
    // otherwise is not found.
    const QByteArray start = "/Filter /FlateDecode\n>>\nstream\n";
    QStringList streams;
    // Each search starts behind the header found last, as the index is moved past it in the loop;
    // otherwise the same stream would be found again without end.
    for (qsizetype at = bytes.indexOf(start); at >= 0; at = bytes.indexOf(start, at)) {
        // The four bytes put in front are the expected length in big-endian order, 1048576 here.
        // It is a first buffer size and not a limit, as qUncompress enlarges the buffer when
        // needed.
        at += start.size();
        // qUncompress takes the zlib stream after a size to start from.
        streams << QString::fromLatin1(
            qUncompress(QByteArray::fromHex("00100000") + bytes.mid(at, bytes.indexOf("\nendstream", at) - at)));
    }
    return streams;
}

// The text blocks of each page of a PDF file Qt wrote ("BT" to "ET": font,
// places and glyphs), page after page.
std::vector<QStringList> TextBlocks(const QString& pdf)
{
    // The lazy match ends a block at its own ET, and the option lets the dot run across line ends.
    static const QRegularExpression block(QStringLiteral("BT\\n.*?ET\\n"), QRegularExpression::DotMatchesEverythingOption);
    std::vector<QStringList> pages;
    for (const QString& stream : Streams(pdf)) {
        QStringList blocks;
        for (const QRegularExpressionMatch& m : block.globalMatch(stream)) blocks << m.captured(0);
        // Streams without text, fonts among them, are left out. A page without text is left out as
        // well, so an index here counts pages with text.
        if (!blocks.isEmpty()) pages.push_back(blocks);
    }
    return pages;
}

// What each page of a PDF file Qt wrote draws, however the writer groups it:
// every glyph (its font, size and place, the places summed from each text
// object's start), and the corners of every filled outline, sorted.
std::vector<QStringList> PageDrawings(const QString& pdf)
{
    static const QRegularExpression glyph(QStringLiteral("^(\\S+) (\\S+) Td (<\\w+>) Tj$"));
    static const QRegularExpression point(QStringLiteral("^(\\S+) (\\S+) [ml]$"));
    std::vector<QStringList> pages;
    for (const QString& stream : Streams(pdf)) {
        QStringList drawn;
        QPolygonF outline;
        QString font;
        double x = 0, y = 0;
        for (const QString& line : stream.split(QLatin1Char('\n'))) {
            // A font line opens a text object's glyphs, so the place starts again at zero. The
            // first two fields kept are the font's name and size.
            if (line.startsWith(QLatin1String("/F")) && line.contains(QLatin1String(" Tf "))) {
                font = line.section(QLatin1Char(' '), 0, 1);
                x = y = 0;
            } else if (const auto m = glyph.match(line); m.hasMatch()) {
                // Td moves from the previous place and not from the page's corner: moves of 10 and
                // then 5.5 put the second glyph at 15.5.
                x += m.captured(1).toDouble();
                y += m.captured(2).toDouble();
                drawn << QStringLiteral("%1 %2 %3 %4").arg(font).arg(x, 0, 'f', 4).arg(y, 0, 'f', 4).arg(m.captured(3));
            } else if (const auto p = point.match(line); p.hasMatch()) {
                // Path points are gathered until an operator fills or strokes them; only then is
                // it known which of the two the outline is.
                outline += QPointF(p.captured(1).toDouble(), p.captured(2).toDouble());
            } else if ((line.endsWith(QLatin1String("f")) || line == QLatin1String("S")) && !outline.isEmpty()) {
                // A rule's outline by its corners' box (a writer may add points along its sides).
                const QRectF box = outline.boundingRect();
                drawn << (line == QLatin1String("S") ? QStringLiteral("stroke ") : QStringLiteral("fill ")) +
                             QStringLiteral("%1,%2 %3,%4")
                                 .arg(box.left(), 0, 'f', 4)
                                 .arg(box.top(), 0, 'f', 4)
                                 .arg(box.right(), 0, 'f', 4)
                                 .arg(box.bottom(), 0, 'f', 4);
                outline.clear();
            }
        }
        // Sorting makes two pages equal when they draw the same things in another order, while
        // something drawn twice still counts twice.
        drawn.sort();
        if (!drawn.isEmpty()) pages.push_back(drawn);
    }
    return pages;
}

TEST_F(PdfTest, TextDrawsThePageThatDrawingItsLinesAsTextDraws)
{
    struct Line {
        QString Text;
        bool Bold = false, Underline = false;
        qint64 Bigger = 0;
    };
    // Beside plain text these take in leading and trailing blanks, accents, characters from other
    // scripts, right-to-left text, a tab, font styles and a line break.
    const Line lines[] = {
        {QStringLiteral("Adv Waterskiing")},
        {QStringLiteral("Bunk: ")},
        {QStringLiteral("   indented, and office fluff")},
        {QStringLiteral("Zoë Ångström – Café “Straße”")},
        {QStringLiteral("Camp 日本 Ω ☀")},
        {QStringLiteral("שלום and camp")},
        {QStringLiteral("Tab\there")},
        {QStringLiteral("Period 1"), true},
        {QStringLiteral("Underlined heading"), false, true},
        {QStringLiteral("Bigger heading"), false, false, 4},
        {QStringLiteral("first line\nsecond line")},
    };
    // Every attribute is set for each line, also when off, so none carries over from the line
    // before. The size is restored first because ChangeFontSize adds to the current one.
    const auto fontFor = [](Graphics& g, const Line& line) {
        BoldFont(g, line.Bold);
        UnderLineFont(g, line.Underline);
        RestoreFontSize(g);
        ChangeFontSize(g, line.Bigger);
    };
    // The engine's lines on the first page; on the second the same lines
    // drawn one by one with QPainter::drawText at the engine's baselines; on
    // a page in points and on one drawn at a printer's resolution.
    for (const qreal scale : {1.0, 1200.0 / 72}) {
        SCOPED_TRACE(scale);
        const QString pdf = Pdf([&](Graphics& g) {
            QPainter& painter = *g.Painter();
            // Scaling the engine's own painter makes it hold for both ways of drawing. At 1200 /
            // 72 the lower rows fall off the sheet, but the operators written are compared, not
            // what can be seen.
            painter.scale(scale, scale);
            for (size_t i = 0; i < std::size(lines); ++i) {
                fontFor(g, lines[i]);
                MoveTo(g, 10, qint64(i) * 40);
                Print(g, lines[i].Text);
            }
            MoveTo(g, 0, 1);
            NewPage(g);
            for (size_t i = 0; i < std::size(lines); ++i) {
                fontFor(g, lines[i]);
                // The engine puts a text's baseline one line height below the cursor, so this must
                // come after fontFor, which changes LineHeight. With a line of 11 the first row's
                // baseline is 36 + 0 + 11 = 47.
                qreal baseline = qreal(TopMarginDots + qint64(i) * 40 + LineHeight);
                for (const QString& text : lines[i].Text.split(QLatin1Char('\n'))) {
                    painter.drawText(QPointF(LeftMarginDots + 10, baseline), text);
                    // Further lines of one text advance by the font's unrounded spacing; adding
                    // the whole-unit LineHeight would drift from the engine's places.
                    baseline += QFontMetricsF(painter.font()).lineSpacing();
                }
            }
        });
        const std::vector<QStringList> pages = PageDrawings(pdf);
        ASSERT_EQ(pages.size(), 2u);
        // Without a floor, two pages that both lost their glyphs would compare equal.
        EXPECT_GE(pages[0].size(), 100) << "every glyph of the lines";
        EXPECT_EQ(pages[0].join(QLatin1Char('\n')).toStdString(), pages[1].join(QLatin1Char('\n')).toStdString());
    }
}

// A page of rows of cells as the schedule grids draw it: rules, then texts.
void DrawCells(Graphics& g, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const qint64 y = r * 40;
        DrawLine(g, 0, y, 700, y);
        // Eight uprights, at 100, 180 and on to 660, bound seven cells of 80; with the rule on top
        // that makes 9 a row.
        for (int c = 0; c <= 7; ++c) DrawLine(g, 100 + c * 80, y, 100 + c * 80, y + 40);
        MoveTo(g, 0, y);
        Print(g, QStringLiteral("Period %1").arg(r + 1));
        for (int c = 0; c < 7; ++c) {
            // Texts start 2 units inside the cell and are held to 76, which leaves 2 free on the
            // right: 2 + 76 + 2 = 80.
            MoveTo(g, 102 + c * 80, y);
            Print(g, QStringLiteral("Archery\nRange %1").arg(c), 76, true);
        }
    }
}

TEST_F(PdfTest, RulesAndTextsGoToTheWriterTogether)
{
    // Each row's texts as one text object, and the rules without a state of
    // their own each: the writer gets a few text objects and states a page,
    // not one for every line of every cell and every rule.
    const QString pdf = Pdf([](Graphics& g) { DrawCells(g, 8); }, kOrientationLandscape);
    const std::vector<QStringList> blocks = TextBlocks(pdf);
    // Eight rows of 40 take 320 of the 540 units a landscape page has, so all of them stay on one
    // page.
    ASSERT_EQ(blocks.size(), 1u);
    // A row holds one period and seven cells of two lines, 15 lines of text that must share one
    // object.
    EXPECT_EQ(blocks[0].size(), 8) << "a text object a row";
    const QStringList streams = Streams(pdf);
    ASSERT_FALSE(streams.isEmpty());
    // "q" saves a graphics state. The limit is 8 * 4 = 32 a page, where a state for each rule
    // would already make 8 * 9 = 72.
    EXPECT_LT(streams[0].count(QLatin1String("q\n")), 8 * 4) << "a few states a row, not one for each of its 9 rules";
}

TEST_F(PdfTest, RulesDrawAsTheWriterStrokesThemBeforeAndAfterAFilledBox)
{
    // The engine's page against the same drawing made with QPainter alone on
    // a writer of its own: the writer draws a rule as a hairline outline
    // until the painter hands it a pen (a filled box does), then as a stroke.
    const auto draw = [](const std::function<void(const QLineF&)>& line,
                         const std::function<void(const QRectF&)>& box) {
        for (int i = 0; i < 5; ++i) line(QLineF(36, 60 + i * 20, 300, 60 + i * 20));
        line(QLineF(40, 50, 40, 150));
        line(QLineF(60, 50, 200, 150));  // a slanted one
        line(QLineF(80, 80, 80, 80));    // a point
        box(QRectF(300, 200, 50, 20));
        line(QLineF(36, 300, 300, 300));
        line(QLineF(50, 250, 50, 350));
    };
    const QString pdf = Pdf([&](Graphics& g) {
        // The shapes are given in paper coordinates, while the engine adds the margins itself, so
        // they are taken off first: x 36 becomes 0 and lands at 36 again.
        const QPointF origin(LeftMarginDots, TopMarginDots);
        draw(
            [&](const QLineF& l) {
                DrawLine(g, qint64(l.x1() - origin.x()), qint64(l.y1() - origin.y()), qint64(l.x2() - origin.x()),
                         qint64(l.y2() - origin.y()));
                // A text after each rule makes rules and texts alternate, so the comparison also
                // covers rules the engine has to write out between texts.
                MoveTo(g, qint64(l.x2() - origin.x()), qint64(l.y2() - origin.y()));
                Print(g, QStringLiteral("x"));
            },
            [&](const QRectF& r) {
                FillRect(g, Qt::black, qint64(r.x() - origin.x()), qint64(r.y() - origin.y()), qint64(r.width()),
                         qint64(r.height()));
            });
    });
    const QString plain = QDir(QFileInfo(pdf).path()).filePath(QStringLiteral("plain.pdf"));
    {
        // The inner block ends the painter and then the writer, which completes the file before it
        // is read below.
        QPdfWriter writer(plain);
        // With this resolution and no margins the writer's units are points from the paper's
        // corner, as in the shapes above.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Font, colour and line height come from the engine's globals as they stand after the run,
        // so both files are drawn with the same settings.
        painter.setFont(engine::MakeFont(FontName, FontSize));
        painter.setPen(TextColor);
        const qreal line = LineHeight;
        draw(
            [&](const QLineF& l) {
                painter.drawLine(l);
                painter.drawText(QPointF(l.x2(), l.y2() + line), QStringLiteral("x"));
            },
            [&](const QRectF& r) { painter.fillRect(r, Qt::black); });
    }
    const std::vector<QStringList> engine = PageDrawings(pdf), direct = PageDrawings(plain);
    ASSERT_EQ(engine.size(), 1u);
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(engine[0].join(QLatin1Char('\n')).toStdString(), direct[0].join(QLatin1Char('\n')).toStdString());
    // Makes sure the second way of drawing was reached; otherwise the pages could agree on
    // hairline outlines alone.
    EXPECT_TRUE(direct[0].join(QLatin1Char('\n')).contains(QLatin1String("stroke"))) << "the rules after the box";
}

TEST_F(PdfTest, BarcodesScanWhereTheCursorStood)
{
    // Text is what is encoded and Read what a scan must give: characters outside the code set come
    // back as their plain letters.
    struct Mark {
        QString Text, Read;
        qint64 X, Y;
    };
    const Mark marks[] = {
        {QStringLiteral("H2"), QStringLiteral("H2"), 0, 0},
        {QStringLiteral("Zoë Müller"), QStringLiteral("Zoe Muller"), 100, 200},
        {QString::number(123456), QStringLiteral("123456"), 300, 400},
    };
    // One a page, the last at its default height.
    const QString pdf = Pdf([&](Graphics& g) {
        for (const Mark& mark : marks) {
            MoveTo(g, mark.X, mark.Y);
            Barcode(g, mark.Text, false, 30);
            EXPECT_EQ(CursorX, mark.X);
            EXPECT_EQ(CursorY, mark.Y);
            // A barcode leaves the cursor in place, for the first mark at the very top. One unit
            // down keeps NewPage from taking the page for an empty one, which it does not break.
            MoveTo(g, 0, 1);
            NewPage(g);
        }
        MoveTo(g, 0, 600);
        Barcode(g, QStringLiteral("AB"));
    });
    const std::vector<PdfTools::Symbol> symbols = PdfTools::Barcodes(pdf);
    ASSERT_EQ(symbols.size(), 4u);
    EXPECT_EQ(symbols[3].Data, QStringLiteral("AB"));
    for (const Mark& mark : marks) {
        SCOPED_TRACE(mark.Read.toStdString());
        // Looked up by what was read, so a symbol at the wrong place is reported against its own
        // mark.
        const auto found = std::find_if(symbols.begin(), symbols.end(),
                                        [&](const PdfTools::Symbol& s) { return s.Data == mark.Read; });
        ASSERT_NE(found, symbols.end());
        // Inside the margins, as printed text is.
        EXPECT_NEAR(found->Left, 36 + mark.X, 2);
        // The cursor is the symbol's top left corner, not its baseline: the second mark is
        // expected at 36 + 100 = 136 across and 36 + 200 = 236 down.
        EXPECT_NEAR(found->Top, 36 + mark.Y, 2);
    }
}

}  // namespace
