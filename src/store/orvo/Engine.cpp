// The engine's state, its text layout and the module's start values.

#include "orvo/Engine.h"
#include "orvo/Faces.h"
#include "orvo/Viewer.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/Debug.h"
#include "schema/Connect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <optional>
#include <unordered_map>

namespace orvo {

// Options: their start values are in their registration rows (orvo/OrvoOptions.cpp).
qint64 Orientation;
double MarginTop, MarginBottom, MarginLeft, MarginRight;
QString FontName;
qint64 FontSize;
QColor TextColor = Qt::black;
QString SaveFolder;

qint64 CursorX = 0, CursorY = 0;
qint64 HorizontalResolution = 0, VerticalResolution = 0;
qint64 LeftMarginDots = 0, TopMarginDots = 0;
qint64 PrintableWidth = 0, PrintableHeight = 0;
qint64 LineHeight = 0;
qint64 TextColumns = 0;
QString ReportFooter;
QString& ReportHeading = Data::DatabaseTitle;
Viewer* CurrentViewer = nullptr;

Graphics Graphics::Canvas(QPainter& painter, int width)
{
    Graphics g;
    g.painter_ = &painter;
    g.canvasWidth_ = std::max(0, width);
    const QFont font = painter.font();
    g.canvasFontSize_ = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    return g;
}

qint64 KindFor(const Graphics& g)
{
    if (g.IsCanvas()) return kCamperView;
    const qint64 kind = Data::PrintTo;
    return kind >= kPrinter && kind <= kCamperView ? kind : kIssueList;
}

qint64 Resolution(const Graphics& g)
{
    switch (KindFor(g)) {
    case kPrinter:
    case kScreen:
    case kPDFFile:
    case kCamperView: return 72;
    case kTextFile:
    case kCSVFile: return 1;
    default: return 0;
    }
}

void SetReportFooter()
{
    // The long date and the time with seconds, on the locale's clock.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const bool twelveHours = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1String("ap"), Qt::CaseInsensitive);
    ReportFooter = QStringLiteral("Printed ") + LongDateText(now) + QLatin1Char(' ') +
                   locale.toString(now.time(), twelveHours ? QStringLiteral("h:mm:ss AP") : QStringLiteral("HH:mm:ss"));
    engine::Trace(QStringLiteral("orvo.SetReportFooter"));
}

void ResetGlobals()
{
    CursorX = CursorY = 0;
    HorizontalResolution = VerticalResolution = 0;
    LeftMarginDots = TopMarginDots = 0;
    PrintableWidth = PrintableHeight = 0;
    LineHeight = 0;
    TextColumns = 0;
    TextColor = Qt::black;
    ReportFooter.clear();
    ReportHeading.clear();
    if (engine::Current().Kind != 0) DiscardOutput();
    CurrentViewer = nullptr;
}

namespace engine {

OpenState& Current()
{
    static OpenState state;
    return state;
}

bool Tracing() { return Data::DebugInfo; }

void Trace(const QString& line)
{
    if (Data::DebugInfo) Debug::Print(line);
}

const QString& LineEnd()
{
#ifdef Q_OS_WIN
    static const QString end = QStringLiteral("\r\n");
#else
    static const QString end = QStringLiteral("\n");
#endif
    return end;
}

QFont MakeFont(const QString& family, qreal size)
{
    QFont font(FaceFor(family));
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    return font;
}

namespace {

LaidText LayOutAnew(const QFont& font, const QString& text, qreal width, bool condense)
{
    const QFontMetricsF metrics(font);
    LaidText laid;
    laid.Step = metrics.lineSpacing();
    const QStringList paragraphs = LinesOf(text);
    for (const QString& paragraph : paragraphs) {
        const qreal whole = metrics.horizontalAdvance(paragraph);
        laid.Width = std::max(laid.Width, whole);
        if (width <= 0 || whole <= width) {
            laid.Lines << paragraph;
        } else if (condense) {
            laid.Lines << metrics.elidedText(paragraph, Qt::ElideRight, width);
        } else {
            QTextLayout layout(paragraph, font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QString part = paragraph.mid(line.textStart(), line.textLength());
                // The blanks a line was broken at go; a paragraph's own indent stays.
                while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
                if (line.textStart() > 0)
                    while (!part.isEmpty() && part.front().isSpace()) part.remove(0, 1);
                laid.Lines << part;
            }
            layout.endLayout();
        }
    }
    return laid;
}

}  // namespace

namespace {

// Reports measure and then draw the same texts, and print the same cell
// texts page after page: a layout is kept by font, text, width and
// condensing (it depends on nothing else), up to a bound, for one run.
// The font itself is the key (its comparison is cheap, its description as
// text is not); its hash is kept for the font the calls come with, which
// stays the same from one call to the next.
struct LayoutKey {
    QFont Font;
    size_t FontHash;
    QString Text;
    qreal Width;
    bool Condense;
    bool operator==(const LayoutKey& other) const
    {
        return Width == other.Width && Condense == other.Condense && Text == other.Text && Font == other.Font;
    }
};
struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const noexcept
    {
        return size_t(qHashMulti(k.FontHash, k.Text, k.Width, k.Condense));
    }
};
std::optional<QFont>& HashedFont()
{
    thread_local std::optional<QFont> font;
    return font;
}
size_t FontHash(const QFont& font)
{
    thread_local size_t hash = 0;
    std::optional<QFont>& last = HashedFont();
    if (!last || !(font == *last)) {
        last = font;
        hash = qHash(font);
    }
    return hash;
}
std::unordered_map<LayoutKey, LaidText, LayoutKeyHash>& KeptLayouts()
{
    thread_local std::unordered_map<LayoutKey, LaidText, LayoutKeyHash> kept;
    // The kept fonts and glyphs go before the application's fonts do.
    static const bool forgotAtExit = (qAddPostRoutine(ForgetLayouts), true);
    Q_UNUSED(forgotAtExit)
    return kept;
}

}  // namespace

LaidText LayOut(const QFont& font, const QString& text, qreal width, bool condense)
{
    constexpr size_t kKept = 20000;
    auto& kept = KeptLayouts();
    LayoutKey key{font, FontHash(font), text, width, condense};
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    LaidText laid = LayOutAnew(font, text, width, condense);
    laid.Font = font;
    laid.Shapes = std::make_shared<std::vector<ShapedLine>>();
    if (kept.size() >= kKept) kept.clear();
    kept.emplace(std::move(key), laid);
    return laid;
}

qint64 LineHeightOf(const QFont& font) { return static_cast<qint64>(LayOut(font, QStringLiteral("A"), 100, false).Height()); }

namespace {

// A PDF page (the printer's too) takes a line's glyphs and their places and
// nothing else, so a line shaped once draws the same page as drawing its
// text anew, without shaping it again for every cell that shows it. Text
// with decorations is drawn as text.
bool DrawsShapedEngine(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

bool DrawsShaped(const QPainter& painter)
{
    if (!DrawsShapedEngine(painter)) return false;
    const QFont& font = painter.font();
    return !font.underline() && !font.overline() && !font.strikeOut();
}

// A line's glyph runs; a line with control characters or right-to-left
// text is left to be drawn as text.
ShapedLine Shape(const QFont& font, const QString& line)
{
    ShapedLine shaped;
    for (const QChar c : line)
        if (c.unicode() < 0x20 || c.direction() == QChar::DirR || c.direction() == QChar::DirAL) return shaped;
    if (line.isEmpty()) return shaped;
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    if (!text.isValid()) {
        layout.endLayout();
        return shaped;
    }
    text.setLineWidth(1e6);
    text.setPosition(QPointF(0, 0));
    layout.endLayout();
    shaped.Ascent = text.ascent();
    // The line's runs come item by item as drawing the text draws them (the
    // layout's own would merge the runs of one font).
    shaped.Runs = text.glyphRuns();
    shaped.FromGlyphs = true;
    return shaped;
}

}  // namespace

void ForgetLayouts()
{
    KeptLayouts().clear();
    HashedFont().reset();
}

namespace {

// Whether the painter is the open output's, on a PDF page (or a printer's,
// which Qt writes the same way): the one whose drawing may wait.
bool Pending(const QPainter& painter)
{
    const OpenState& open = Current();
    return open.Painter && &painter == open.Painter.get() && DrawsShapedEngine(painter);
}

// A line's glyph run, at a place on the page. On the output's PDF page it
// waits with the glyphs drawn just before it in the same font: Qt's writer
// wraps every run it is given in a text object of its own (a state, a font,
// a text matrix), and most of a page's runs are short. The glyphs keep their
// places (each one the sum QPainter forms for a run drawn at a place), so
// the page draws the same.
void DrawRun(QPainter& painter, const QPointF& at, const QGlyphRun& run)
{
    if (!Pending(painter)) {
        painter.drawGlyphRun(at, run);
        return;
    }
    OpenState& open = Current();
    const QRawFont font = run.rawFont();
    if (!open.PendingRules.empty() ||
        (!open.PendingGlyphs.isEmpty() && (font != open.PendingFont || run.flags() != open.PendingFlags)))
        FlushPending();
    if (open.PendingGlyphs.isEmpty()) {
        open.PendingFont = font;
        open.PendingFlags = run.flags();
    }
    open.PendingGlyphs += run.glyphIndexes();
    for (const QPointF& place : run.positions()) open.PendingPlaces << at + place;
}

}  // namespace

void DrawLaid(QPainter& painter, const LaidText& text, qreal x, qreal baseline)
{
    const bool shaped = text.Shapes && text.Font == painter.font() && DrawsShaped(painter);
    if (shaped && text.Shapes->empty())
        for (const QString& line : text.Lines) text.Shapes->push_back(Shape(text.Font, line));
    qreal y = baseline;
    for (qsizetype i = 0; i < text.Lines.size(); ++i) {
        const QString& line = text.Lines[i];
        if (shaped && (*text.Shapes)[size_t(i)].FromGlyphs) {
            const ShapedLine& glyphs = (*text.Shapes)[size_t(i)];
            for (const QGlyphRun& run : glyphs.Runs) DrawRun(painter, QPointF(x, y - glyphs.Ascent), run);
        } else if (!line.isEmpty()) {
            if (Pending(painter)) FlushPending();
            painter.drawText(QPointF(x, y), line);
        }
        y += text.Step;
    }
}

// Rules on a PDF page. Qt's writer strokes a line with its own pen until the
// painter hands it one, and the painter hands it none while its pen is the
// one it began with (black, 1 unit): such a line is drawn as the outline of a
// hairline 0.1 units wide with square ends, filled, each in a state of its
// own, some 230 bytes of page for a rule. Until a drawing hands the pen
// over (a filled box, a pen of another colour), a rule is filled here as that same
// outline, consecutive rules with no change of state between them; after
// it, the painter strokes them as the writer then does.
void StartRules(OpenState& open)
{
    open.HairlineRules = open.Painter && open.Painter->pen() == QPen() && DrawsShapedEngine(*open.Painter);
}

bool PendRule(QPainter& painter, const QPointF& a, const QPointF& b)
{
    OpenState& open = Current();
    if (!open.HairlineRules || !Pending(painter) || !painter.transform().isIdentity()) return false;
    if (!open.PendingGlyphs.isEmpty()) FlushPending();
    if (a == b) return true;  // the writer's outline of a point is empty
    // The outline with a corner more than a box has: a page viewer draws a
    // filled path of four corners as a box, widened to whole pixels, but the
    // writer's outline has more and is drawn as it stands.
    constexpr qreal kHalf = 0.05;
    const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y()) * kHalf;
    const QPointF across(-along.y(), along.x());
    open.PendingRules.push_back(
        QPolygonF{a + across, b + along + across, b + along - across, a - along - across, a - along + across});
    return true;
}

void PenHandedOver(QPainter& painter)
{
    if (!Pending(painter)) return;
    FlushPending();
    Current().HairlineRules = false;
}

void FlushPending()
{
    OpenState& open = Current();
    QPainter* painter = open.Painter.get();
    if (!painter || !painter->isActive()) {
        open.PendingGlyphs.clear();
        open.PendingPlaces.clear();
        open.PendingRules.clear();
        return;
    }
    if (!open.PendingGlyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(open.PendingFont);
        run.setFlags(open.PendingFlags);
        run.setGlyphIndexes(open.PendingGlyphs);
        run.setPositions(open.PendingPlaces);
        painter->drawGlyphRun(QPointF(0, 0), run);
        open.PendingGlyphs.clear();
        open.PendingPlaces.clear();
    }
    if (!open.PendingRules.empty()) {
        const QPen pen = painter->pen();
        const QBrush brush = painter->brush();
        painter->setPen(Qt::NoPen);
        painter->setBrush(pen.color());
        for (const QPolygonF& rule : open.PendingRules) painter->drawConvexPolygon(rule);
        painter->setBrush(brush);
        painter->setPen(pen);
        open.PendingRules.clear();
    }
}

}  // namespace engine
}  // namespace orvo
