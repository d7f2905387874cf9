// Cursor, lines, tabs, pages, fonts, measures and aligned text on every kind
// of output.

#include "orvo/Engine.h"
#include "orvo/Faces.h"
#include "orvo/Viewer.h"

#include "data/Data.h"
#include "data/Debug.h"
#include "data/TextHelpers.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace orvo {

namespace {

using engine::Trace;

// The page height of kinds without pages: large enough that the tests for a full page do not
// trigger in ordinary use.
constexpr qint64 kEndlessPage = 1000000;

// Cuts towards zero: 12.9 becomes 12 and -12.9 becomes -12.
qint64 Whole(qreal value) { return static_cast<qint64>(std::trunc(value)); }

// Kinds with real sheets, whose margins are added at drawing time.
bool Paged(qint64 kind) { return kind == kPrinter || kind == kPDFFile; }
// Kinds drawn with a painter; text files, CSV files and the issue list are not among them.
bool Drawn(qint64 kind) { return Paged(kind) || kind == kScreen || kind == kCamperView; }

// Collects the text in memory; CloseOutput writes it to the file in one go.
void Write(const QString& text) { engine::Current().Text += text; }

// Text on a text file, at the cursor's column on the cursor's line (its
// further lines under it); the cursor moves on by its longest line.
void WriteLines(const QString& text) { CursorX += engine::Current().Page.Print(CursorX, CursorY, text); }

// Ends a CSV file's line.
void EndCsvLine()
{
    // With the count back at 0, the next field starts its line without a comma.
    Write(engine::LineEnd());
    engine::Current().Csv.Fields = 0;
}

// A CSV field: a comma before all but a line's first, then the quoted text.
// A field printed on another line of the cursor than the fields before it
// starts a new line.
void WriteField(const QString& text)
{
    engine::CsvLine& line = engine::Current().Csv;
    // The row is compared only once the line has a field, so the row of a finished line has no
    // effect. Two fields at CursorY 0 and a third at 1 give a line of two and a line of one.
    if (line.Fields > 0 && line.Row != CursorY) EndCsvLine();
    if (line.Fields > 0) Write(QStringLiteral(","));
    Write(Data::CSVQuote(text));
    ++line.Fields;
    line.Row = CursorY;
    // On a CSV file CursorX counts fields, not characters.
    CursorX += 1;
}

// Null for a kind that is not drawn and for a painter that is not active; callers then take their
// text or CSV branch, or do nothing.
QPainter* PainterOf(const Graphics& g, qint64 kind)
{
    if (!Drawn(kind)) return nullptr;
    QPainter* painter = g.Painter();
    return painter && painter->isActive() ? painter : nullptr;
}

qreal FontSizeOf(const QPainter& painter)
{
    // Qt gives -1 as the pixel size of a font set in points, and then the point size is used.
    const QFont font = painter.font();
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// The height of "A" in the painter's font: the canvas's line step.
qreal CanvasLine(const QPainter& painter) { return engine::LayOut(painter.font(), QStringLiteral("A"), 100, false).Height(); }

// The line step of a drawn output.
qint64 LineStep(const Graphics& g, qint64 kind)
{
    switch (kind) {
    case kPrinter:
    case kPDFFile: return LineHeight;
    case kScreen: return CurrentViewer ? CurrentViewer->ViewerStringHeight : 0;
    case kCamperView: return g.Painter() ? Whole(CanvasLine(*g.Painter())) : 0;
    default: return 0;
    }
}

// The baseline of a text printed at the cursor (surface coordinates).
qreal Baseline(const Graphics& g, qint64 kind)
{
    // The cursor marks the top of a line and text stands one line step lower: a top margin of 36,
    // CursorY 0 and a line height of 12 give 48. Paged kinds have the margin included here, so
    // callers add only the left one.
    switch (kind) {
    case kPrinter:
    case kPDFFile: return TopMarginDots + CursorY + LineHeight;
    case kScreen: return CursorY + (CurrentViewer ? CurrentViewer->ViewerStringHeight : 0);
    case kCamperView: return CursorY + (g.Painter() ? CanvasLine(*g.Painter()) : 0);
    default: return 0;
    }
}

// The cursor counts from the corner of the printable area; the margin is added only when ink is
// placed.
qreal LeftOffset(qint64 kind) { return Paged(kind) ? LeftMarginDots : 0; }
qreal TopOffset(qint64 kind) { return Paged(kind) ? TopMarginDots : 0; }

// Down one step on a drawn output, to the next page when the line after would not fit.
void StepDown(const Graphics& g, qint64 kind, qint64 lines)
{
    const qint64 step = LineStep(g, kind);
    // A negative count moves up, but not above the top of the page.
    CursorY = std::max<qint64>(0, CursorY + lines * step);
    // The canvas has no pages, and a move upwards cannot fill one.
    if (kind == kCamperView || lines < 0) return;
    // Tests whether a whole line still fits at the new position: with a height of 700 and a step
    // of 12, a cursor at 684 stays (696), while one at 696 goes to the next page (708).
    if (CursorY + step > PageHeight(g)) {
        if (Paged(kind))
            engine::NextSheet();
        else if (CurrentViewer)
            engine::ViewerNewPage(*CurrentViewer);
        CursorX = CursorY = 0;
    }
}

void SetSize(QPainter& painter, qreal size)
{
    QFont font = painter.font();
    // Sizes are whole pixels, which are points on a scaled page: 9.6 becomes 9. The lower limit of
    // 1 matters because Qt does not accept a pixel size of 0 or less.
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    painter.setFont(font);
}

// After a size change: the line height of the kinds that keep one.
void KeepLineHeight(const QPainter& painter, qint64 kind)
{
    // The canvas has no stored line height; CanvasLine measures its font each time.
    if (Paged(kind))
        LineHeight = engine::LineHeightOf(painter.font());
    else if (kind == kScreen && CurrentViewer)
        CurrentViewer->ViewerStringHeight = engine::LineHeightOf(painter.font());
}

qreal MeasuredWidth(const QPainter& painter, const QString& text)
{
    return engine::LayOut(painter.font(), text, 0, false).Width;
}

DrawnTextWatcher& Watcher()
{
    // One watcher for the whole program, empty until WatchDrawnTexts sets it.
    static DrawnTextWatcher watcher;
    return watcher;
}

// A text drawn on a preview page or a canvas, told to the watcher.
void TellDrawn(qint64 kind, qreal left, qreal end, const QString& text)
{
    // Printer and PDF pages are not reported. The canvas reports page 0, and positions are the
    // cursor's, without margins.
    if (!Watcher()) return;
    if (kind == kScreen && CurrentViewer)
        Watcher()(DrawnText{CurrentViewer->CurrentPage, CursorY, left, end, text});
    else if (kind == kCamperView)
        Watcher()(DrawnText{0, CursorY, left, end, text});
}

}  // namespace

// Returns the watcher that was set before, so a caller can put it back; an empty one turns the
// reports off.
DrawnTextWatcher WatchDrawnTexts(DrawnTextWatcher watcher) { return std::exchange(Watcher(), std::move(watcher)); }

namespace engine {

void NextSheet()
{
    // Ink still waiting belongs to the sheet being left, so it is flushed before the device moves
    // on.
    FlushPending();
    if (QPagedPaintDevice* device = Current().Device) device->newPage();
}

// Starts the next preview page: a white image of its own, with the painter, font and cursor set up
// afresh. It needs the viewer's page size and font to be filled in already.
void ViewerNewPage(Viewer& viewer)
{
    // At the last index the number stays where it is and the flag records that the report went
    // past the limit.
    if (viewer.CurrentPage < Viewer::kMaxPageIndex)
        ++viewer.CurrentPage;
    else
        viewer.ExceededMaxPages = true;
    if (viewer.pictViewer.size() < size_t(Viewer::kMaxPageIndex + 1)) viewer.pictViewer.resize(Viewer::kMaxPageIndex + 1);
    // The scroll range covers the pages so far: index 2 with a height of 720 gives 3 * 720 = 2160.
    viewer.SetScrollMaximum((viewer.CurrentPage + 1) * viewer.ViewerPageHeight);

    OpenState& open = Current();
    if (!open.Painter) open.Painter = std::make_unique<QPainter>();
    QPainter& painter = *open.Painter;
    // The painter may still be at work on the page before; it has to end there before it can begin
    // on another image.
    if (painter.isActive()) painter.end();
    QImage& page = viewer.pictViewer[size_t(viewer.CurrentPage)];
    // At least one pixel each way, since a QImage without width or height is null and cannot be
    // painted on.
    page = QImage(int(std::max<qint64>(1, viewer.ViewerPageWidth)), int(std::max<qint64>(1, viewer.ViewerPageHeight)),
                  QImage::Format_RGB32);
    page.fill(Qt::white);
    painter.begin(&page);
    // QPainter::begin puts the painter back to its defaults, so the hint, font and pen are set
    // again on each page. A bold or resized font therefore does not carry over a page break.
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(MakeFont(viewer.ViewerFontName, viewer.ViewerFontSize));
    // Taken from the font just set; line steps and baselines on the preview depend on it.
    viewer.ViewerStringHeight = LineHeightOf(painter.font());
    // A blue line across the top separates a page from the one before it; the first page has none.
    if (viewer.CurrentPage > 0) {
        painter.setPen(QColor(0, 0, 255));
        painter.drawLine(QPointF(0, 0), QPointF(viewer.ViewerPageWidth, 0));
    }
    painter.setPen(viewer.ViewerColor);
    open.Surface.SetPainter(&painter);
    CursorX = CursorY = 0;
    Trace(QStringLiteral("orvo.ViewerNewPage ") + QString::number(viewer.CurrentPage));
}

// Carries out the line break that Tab put off. Drawing methods call it before they read the
// cursor, because it can move the cursor down or to a new page.
void SettleTab(const Graphics& g)
{
    std::optional<qint64>& pending = Current().TabPending;
    const qint64 kind = KindFor(g);
    if (!pending || !(Paged(kind) || kind == kScreen)) return;
    pending.reset();
    // StepDown sets CursorX to 0 when it starts a page, so the tab's column is kept and put back.
    const qint64 column = CursorX;
    StepDown(g, kind, 1);
    CursorX = column;
}

}  // namespace engine

// ---------------------------------------------------------------- cursor and pages

void MoveTo(Graphics& g, qint64 x, qint64 y)
{
    CursorX = x;
    CursorY = y;
    // An explicit position replaces the line break a tab left waiting.
    engine::Current().TabPending.reset();
    if (KindFor(g) == kTextFile) {
        engine::Current().Page.Placed();
        engine::Current().LastTab = {};
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.MoveTo ") + QString::number(x) + QLatin1Char(',') + QString::number(y));
}

void Print(Graphics& g, const QString& text, double width, bool condense)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        // An empty text leaves no ink, so the break waits for the next text that does.
        if (!text.isEmpty()) engine::SettleTab(g);
        // Condensing needs a width to condense to; without one the text is laid out uncondensed.
        const engine::LaidText laid = engine::LayOut(painter->font(), text, width, condense && width > 0);
        engine::DrawLaid(*painter, laid, LeftOffset(kind) + CursorX, Baseline(g, kind));
        // Noted after SettleTab, which may have changed the line, and before the cursor moves on.
        const qint64 from = CursorX;
        // Only the whole part of the width counts: 33.7 moves the cursor by 33.
        CursorX += Whole(laid.Width);
        TellDrawn(kind, from, CursorX, text);
    } else if (kind == kTextFile) {
        // Condensed or not, a text file keeps every word: its page breaks a
        // text within the room its line leaves it.
        WriteLines(text);
    } else if (kind == kCSVFile) {
        WriteField(text);
    }
    if (engine::Tracing())
        Trace(QStringLiteral("orvo.Print ") + QString::number(text.size()) + QStringLiteral(" characters at ") +
              QString::number(CursorX) + QLatin1Char(',') + QString::number(CursorY));
}

void PrintCentred(Graphics& g, const QString& text, qint64 left, qint64 width)
{
    // Only a text file centres here; elsewhere the text is printed at the cursor, and left and
    // width play no part.
    if (KindFor(g) != kTextFile) {
        Print(g, text, 0, false);
        return;
    }
    CursorX += engine::Current().Page.PrintCentred(CursorX, CursorY, text, left, width);
    if (engine::Tracing())
        Trace(QStringLiteral("orvo.Print ") + QString::number(text.size()) + QStringLiteral(" characters at ") +
              QString::number(CursorX) + QLatin1Char(',') + QString::number(CursorY));
}

void NewLine(Graphics& g, qint64 count)
{
    // A count of 0 means one line, but a text page is given the count as it came.
    const qint64 lines = count == 0 ? 1 : count;
    const qint64 kind = KindFor(g);
    CursorX = 0;
    // This line break takes the place of the one a tab left waiting.
    engine::Current().TabPending.reset();
    if (Drawn(kind)) {
        StepDown(g, kind, lines);
    } else if (kind == kTextFile) {
        CursorY = engine::Current().Page.NewLine(CursorY, count);
        engine::Current().LastTab = {};
    } else if (kind == kCSVFile && lines > 0) {
        EndCsvLine();
    }
    // A CSV file has no pages (its page height is 0): a new line below its
    // top ends the line alone, with no empty record after it.
    if (kind != kCSVFile && PageHeight(g) < CursorY) NewPage(g);
    if (engine::Tracing()) Trace(QStringLiteral("orvo.NewLine ") + QString::number(count));
}

void Tab(Graphics& g, qint64 percent)
{
    if (engine::Tracing()) Trace(QStringLiteral("orvo.Tab ") + QString::number(percent));
    // Such a stop is ignored and leaves the cursor and any waiting break alone.
    if (percent <= 0) return;
    const qint64 kind = KindFor(g);
    // Whole-number division drops the remainder: 33 percent of 80 columns is 26. A CSV file has
    // width 0 and no branch below, so a tab does nothing there.
    const qint64 target = percent * PageWidth(g) / 100;
    if (Paged(kind) || kind == kScreen) {
        // At or past the stop, the cursor goes to it a line down; that new
        // line comes with the next ink, so that a column left empty breaks
        // no line, and a tab to a later stop the line still has room for
        // stays on it.
        std::optional<qint64>& pending = engine::Current().TabPending;
        // The end of the line's last ink, carried through several tabs. With ink up to 200, a tab
        // to 135 leaves a break waiting; a further tab to 270 is past 200, so the break is
        // cancelled and the line goes on.
        const qint64 inkEnd = pending ? *pending : CursorX;
        if (target <= inkEnd)
            pending = inkEnd;
        else
            pending.reset();
        CursorX = target;
    } else if (kind == kTextFile) {
        // A tab on this line went to the column or past it already: the
        // cursor stands past the column by that tab, not by a text.
        const engine::TextTab last = engine::Current().LastTab;
        const bool back = last.Column >= target && last.Row == CursorY;
        // Short of the column, spaces fill the gap: from 10 to 26 that is 16 of them.
        if (CursorX < target) {
            Print(g, BuildString(QStringLiteral(" "), target - CursorX));
        } else if (!back && engine::Current().Page.TabStaysOnLine(CursorY, target)) {
            // Only the text before the column passed it: it is broken
            // within its column, and the line goes on at the column.
            CursorX = target;
            engine::Current().Page.Placed();
        } else {
            // The line is taken up to the column already, so the tab goes to the same column one
            // line down, reached with spaces from its start.
            NewLine(g, 0);
            Print(g, BuildString(QStringLiteral(" "), target));
        }
        // Stored last, because NewLine clears it and may have changed the row.
        engine::Current().LastTab = {CursorY, target};
    }
}

void NewPage(Graphics& g)
{
    const qint64 kind = KindFor(g);
    engine::Current().TabPending.reset();
    switch (kind) {
    case kPrinter:
    case kPDFFile:
        // A page with the cursor still at its top is not ended, so two calls in a row do not leave
        // an empty sheet.
        if (CursorY == 0) return;
        engine::NextSheet();
        CursorX = CursorY = 0;
        break;
    case kScreen:
        if (CursorY == 0) return;
        if (CurrentViewer) engine::ViewerNewPage(*CurrentViewer);
        CursorX = CursorY = 0;
        break;
    case kTextFile:
        // Moves the finished page into the output's text and marks the break with a row of dashes
        // as wide as the page, followed by an empty line.
        Write(engine::Current().Page.Take() + engine::LineEnd() + BuildString(QStringLiteral("-"), TextColumns) +
              engine::LineEnd() + engine::LineEnd());
        CursorX = CursorY = 0;
        engine::Current().LastTab = {};
        break;
    case kCSVFile:
        // Without pages, a CSV file just ends its line; CursorY stays as it is.
        EndCsvLine();
        CursorX = 0;
        break;
    case kCamperView:
        CursorX = 0;
        break;
    default:
        break;
    }
    Trace(QStringLiteral("orvo.NewPage"));
}

bool SpaceAvailable(const Graphics& g, qint64 needed)
{
    const qint64 height = PageHeight(g);
    if (engine::Tracing())
        Debug::Print(QStringLiteral("PageHeight=") + QString::number(height) + QStringLiteral("; y=") +
                     QString::number(CursorY) + QStringLiteral(";  SpaceAvailable=") + QString::number(height - CursorY) +
                     QStringLiteral(";  SpaceNeeded=") + QString::number(needed));
    // The comparison is strict: at 690 of 700, a need of 9 fits and a need of 10 does not. For a
    // CSV file the height is 0, so with the cursor at or below the top no positive need fits.
    return height - CursorY - needed > 0;
}

// A count of 0 or less gives an empty text, so callers may pass a difference without testing it.
QString BuildString(const QString& text, qint64 count) { return count > 0 ? text.repeated(count) : QString(); }

// Measured in the output's own units: points on printer and PDF pages, image pixels on a preview,
// characters on a text file. Kinds without a width give 0.
qint64 PageWidth(const Graphics& g)
{
    switch (KindFor(g)) {
    case kPrinter:
    case kPDFFile: return PrintableWidth;
    case kScreen: return CurrentViewer ? CurrentViewer->ViewerPageWidth : 0;
    case kTextFile: return TextColumns;
    case kCamperView: return g.CanvasWidth();
    default: return 0;
    }
}

// Text files and the canvas report a height that is practically endless, while a CSV file gives 0;
// callers that break pages rely on the difference.
qint64 PageHeight(const Graphics& g)
{
    switch (KindFor(g)) {
    case kPrinter:
    case kPDFFile: return PrintableHeight;
    case kScreen: return CurrentViewer ? CurrentViewer->ViewerPageHeight : 0;
    case kTextFile:
    case kCamperView: return kEndlessPage;
    default: return 0;
    }
}

qint64 PaperLeft(const Graphics& g)
{
    switch (KindFor(g)) {
    case kPrinter:
    case kPDFFile: return LeftMarginDots;
    // LeftMarginDots is 0 on a preview, so the margin comes from the viewer, where OpenOutput
    // stored it.
    case kScreen: return CurrentViewer ? CurrentViewer->ViewerPaperLeft : 0;
    default: return 0;
    }
}

qint64 PaperTop(const Graphics& g)
{
    switch (KindFor(g)) {
    case kPrinter:
    case kPDFFile: return TopMarginDots;
    case kScreen: return CurrentViewer ? CurrentViewer->ViewerPaperTop : 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------- fonts and measures

void SetFontSize(Graphics& g, qint64 size)
{
    const qint64 kind = KindFor(g);
    // Without an active painter there is no font to change, so text and CSV files ignore the call.
    if (QPainter* painter = PainterOf(g, kind)) {
        SetSize(*painter, size);
        // Later line steps and baselines use the stored height, so it has to follow the new size.
        KeepLineHeight(*painter, kind);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.SetFontSize ") + QString::number(size));
}

void ChangeFontSize(Graphics& g, qint64 delta)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        // Works from the size now in use: 10 with a delta of -2 gives 8. SetSize stops a large
        // negative delta at 1.
        SetSize(*painter, FontSizeOf(*painter) + delta);
        KeepLineHeight(*painter, kind);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.ChangeFontSize ") + QString::number(delta));
}

void RestoreFontSize(Graphics& g)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        // The base size depends on the output: the viewer's own on a preview, the canvas's on a
        // canvas, the option FontSize elsewhere.
        const qreal base = kind == kScreen       ? (CurrentViewer ? CurrentViewer->ViewerFontSize : FontSize)
                           : kind == kCamperView ? g.CanvasFontSize()
                                                 : FontSize;
        SetSize(*painter, base);
        KeepLineHeight(*painter, kind);
    }
    Trace(QStringLiteral("orvo.RestoreFontSize"));
}

void BoldFont(Graphics& g, bool on)
{
    if (QPainter* painter = PainterOf(g, KindFor(g))) {
        QFont font = painter->font();
        font.setBold(on);
        painter->setFont(font);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.BoldFont ") + (on ? QStringLiteral("True") : QStringLiteral("False")));
}

void UnderLineFont(Graphics& g, bool on)
{
    if (QPainter* painter = PainterOf(g, KindFor(g))) {
        QFont font = painter->font();
        font.setUnderline(on);
        painter->setFont(font);
    }
    if (engine::Tracing())
        Trace(QStringLiteral("orvo.UnderLineFont ") + (on ? QStringLiteral("True") : QStringLiteral("False")));
}

void SetFontName(Graphics& g, const QString& family)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        QFont font = painter->font();
        // The name goes through FaceFor on its way in, and CurrentFontName passes the painter's
        // family through NamedFor on its way out.
        font.setFamily(FaceFor(family));
        painter->setFont(font);
        KeepLineHeight(*painter, kind);
    }
    Trace(QStringLiteral("orvo.SetFontName"));
}

QString CurrentFontName(const Graphics& g)
{
    const QPainter* painter = PainterOf(g, KindFor(g));
    return painter ? NamedFor(painter->font().family()) : QString();
}

qint64 CurrentFontSize(const Graphics& g)
{
    const QPainter* painter = PainterOf(g, KindFor(g));
    return painter ? Whole(FontSizeOf(*painter)) : 0;
}

qint64 StringWidth(Graphics& g, const QString& text)
{
    const qint64 kind = KindFor(g);
    if (kind == kIssueList) return 0;
    if (engine::Tracing()) Trace(QStringLiteral("orvo.StringWidth ") + QString::number(text.size()));
    if (const QPainter* painter = PainterOf(g, kind)) return Whole(MeasuredWidth(*painter, text));
    // Files are measured in characters, one unit each.
    if (kind == kTextFile || kind == kCSVFile) return text.size();
    return 0;
}

qint64 StringHeight(Graphics& g, const QString& text, qint64 width)
{
    // A width of 0 stands for the full width of the page.
    const qint64 wrap = width == 0 ? PageWidth(g) : width;
    const qint64 kind = KindFor(g);
    if (kind == kIssueList) return 0;
    if (engine::Tracing()) Trace(QStringLiteral("orvo.StringHeight ") + QString::number(text.size()));
    if (const QPainter* painter = PainterOf(g, kind))
        return Whole(engine::LayOut(painter->font(), text, wrap, false).Height());
    // A text file counts the lines of the text broken to the width in
    // characters (its lines are written under each other); a CSV file puts
    // it in one field.
    if (kind == kTextFile) return engine::WrappedLineCount(text, wrap);
    if (kind == kCSVFile) return 1;
    return 0;
}

qint64 LineDepth(Graphics& g)
{
    const qint64 kind = KindFor(g);
    if (kind == kIssueList) return 0;
    if (const QPainter* painter = PainterOf(g, kind)) {
        // Takes margin and cursor off again, which leaves the distance from the top of the line to
        // its baseline.
        const qreal baseline = Baseline(g, kind) - TopOffset(kind) - qreal(CursorY);
        // Adds the part of the letters below the baseline and rounds up, so that the depth covers
        // it: 12 and a descent of 2.4 give 15.
        return static_cast<qint64>(std::ceil(baseline + QFontMetricsF(painter->font()).descent()));
    }
    return kind == kTextFile || kind == kCSVFile ? 1 : 0;
}

// ---------------------------------------------------------------- texts held to a column

QString FitText(Graphics& g, const QString& text, qint64 width)
{
    const QPainter* painter = PainterOf(g, KindFor(g));
    // Without a painter nothing can be measured, so the text comes back whole, even for a width of
    // 0.
    if (!painter) return text;
    if (width <= 0) return QString();
    return engine::LayOut(painter->font(), text, qreal(width), true).Lines.join(QLatin1Char('\n'));
}

QStringList WrapLines(Graphics& g, const QString& text, qint64 width)
{
    const QPainter* painter = PainterOf(g, KindFor(g));
    if (!painter) return {text};
    // A width of 0 or less is treated as 1 before the text is laid out.
    return engine::LayOut(painter->font(), text, qreal(std::max<qint64>(1, width)), false).Lines;
}

// ---------------------------------------------------------------- aligned and turned text

void Center(Graphics& g, const QString& text, bool shrink)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        // Before the baseline is worked out below, since the waiting break can still move the
        // line.
        engine::SettleTab(g);
        // The size to return to at the end; shrinking affects this one text only.
        const qreal noted = std::trunc(FontSizeOf(*painter));
        const qreal across = Paged(kind) ? PrintableWidth : PageWidth(g);
        qreal width = MeasuredWidth(*painter, text);
        if (shrink && width > across) {
            qreal size = noted;
            // Goes down in steps of 2 until the text fits or the size is 6 or less: 12 tries 10, 8
            // and 6, then the text is drawn even if it is still too wide.
            do {
                size -= 2;
                SetSize(*painter, size);
                width = MeasuredWidth(*painter, text);
            } while (width > across && size > 6);
        }
        // The canvas measures its line from the font as it is now, shrunk or not; the other kinds
        // keep their stored line height, which SetSize does not touch.
        const qreal baseline = kind == kCamperView ? CursorY + CanvasLine(*painter) : Baseline(g, kind);
        engine::DrawLaid(*painter, engine::LayOut(painter->font(), text, 0, false),
                         LeftOffset(kind) + (across - width) / 2, baseline);
        TellDrawn(kind, (across - width) / 2, (across + width) / 2, text);
        // Moves on by the text's width from where the cursor stood, not to the end of the centred
        // text.
        CursorX = Whole(CursorX + width);
        SetSize(*painter, noted);
    } else if (kind == kTextFile) {
        // Each line at the column that centres it on the line's width.
        CursorX = engine::Current().Page.PrintAligned(
            CursorY, text, [](qint64 length) { return std::max<qint64>(0, (TextColumns - length) / 2); });
    } else if (kind == kCSVFile) {
        WriteField(text);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.Center ") + QString::number(text.size()));
}

void Right(Graphics& g, const QString& text)
{
    const qint64 kind = KindFor(g);
    // The canvas is left out here and matches no later branch, so nothing is drawn on it.
    if (QPainter* painter = PainterOf(g, kind); painter && kind != kCamperView) {
        engine::SettleTab(g);
        const qreal width = MeasuredWidth(*painter, text);
        const qreal across = Paged(kind) ? PrintableWidth : PageWidth(g);
        // The text ends at the right edge of the printable area: a width of 120 on 540 starts at
        // 420, plus the left margin.
        engine::DrawLaid(*painter, engine::LayOut(painter->font(), text, 0, false), LeftOffset(kind) + across - width,
                         Baseline(g, kind));
        TellDrawn(kind, across - width, across, text);
        CursorX = Whole(CursorX + width);
    } else if (kind == kTextFile) {
        // Each line ending at the last column.
        CursorX = engine::Current().Page.PrintAligned(
            CursorY, text, [](qint64 length) { return std::max<qint64>(0, TextColumns - length); });
    } else if (kind == kCSVFile) {
        WriteField(text);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.Right ") + QString::number(text.size()));
}

void Print90(Graphics& g, const QString& text, qint64 alignment)
{
    const qint64 kind = KindFor(g);
    if (QPainter* painter = PainterOf(g, kind)) {
        engine::SettleTab(g);
        // The base font of the output, not the surface's current one.
        QFont font = painter->font();
        QColor colour = painter->pen().color();
        if (Paged(kind)) {
            font = engine::MakeFont(FontName, FontSize);
            colour = TextColor;
        } else if (kind == kScreen && CurrentViewer) {
            font = engine::MakeFont(CurrentViewer->ViewerFontName, CurrentViewer->ViewerFontSize);
            colour = CurrentViewer->ViewerColor;
        }
        const QFontMetricsF metrics(font);
        // Another pen reaches Qt's writer; the same one does not.
        if (QPen(colour) != painter->pen()) engine::PenHandedOver(*painter);
        // This text goes straight to the painter, so ink still waiting is put down first to keep
        // the drawing order.
        if (Paged(kind)) engine::FlushPending();
        // Font, pen, shift and turn hold for this text only; restore brings the surface's own
        // back.
        painter->save();
        painter->setFont(font);
        painter->setPen(colour);
        // The origin moves to the cursor before the turn, so the text turns about that point and
        // runs upwards from it.
        painter->translate(LeftOffset(kind) + CursorX, TopOffset(kind) + CursorY);
        painter->rotate(-90);
        // After the turn the second coordinate runs to the right, so the ascent puts the top of
        // the letters at the cursor's column.
        painter->drawText(QPointF(0, metrics.ascent()), text);
        painter->restore();
        // Reported with equal left and end, as the cursor does not move across for a turned text.
        TellDrawn(kind, CursorX, CursorX, text);
    } else if (kind == kTextFile) {
        // A text file cannot turn a text and writes it level.
        WriteLines(text);
    } else if (kind == kCSVFile) {
        WriteField(text);
    }
    if (engine::Tracing()) Trace(QStringLiteral("orvo.Print90 ") + QString::number(text.size()));
}

void Print90Centred(Graphics& g, const QString& text, qint64 left, qint64 width, qint64 alignment)
{
    if (KindFor(g) != kTextFile) {
        Print90(g, text, alignment);
        return;
    }
    CursorX += engine::Current().Page.PrintCentred(CursorX, CursorY, text, left, width);
    if (engine::Tracing()) Trace(QStringLiteral("orvo.Print90 ") + QString::number(text.size()));
}

// The room a turned text takes across the page. Drawn, that is one line height; on a text file the
// text stays level and takes its full length, and in a CSV file it is one field.
qint64 TurnedWidth(Graphics& g, const QString& text)
{
    const qint64 kind = KindFor(g);
    if (kind == kTextFile) return text.size();
    if (kind == kCSVFile) return 1;
    const QPainter* painter = PainterOf(g, kind);
    if (!painter) return 0;
    // Print90 draws in the output's base font, not the surface's current one.
    QFont font = painter->font();
    if (Paged(kind))
        font = engine::MakeFont(FontName, FontSize);
    else if (kind == kScreen && CurrentViewer)
        font = engine::MakeFont(CurrentViewer->ViewerFontName, CurrentViewer->ViewerFontSize);
    return engine::LineHeightOf(font);
}

}  // namespace orvo
