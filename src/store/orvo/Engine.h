#pragma once
// Inside the report engine: the open output and helpers the primitives share.

#include "orvo/Orvo.h"
#include "orvo/Seams.h"

#include <QFont>
#include <QGlyphRun>
#include <QPdfWriter>
#include <QPolygonF>
#include <QRawFont>
#include <QSaveFile>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QPagedPaintDevice;

namespace orvo::engine {

// The lines of a text, split at "\r\n", "\r" and "\n" (one for a text
// without line ends, the empty text included).
QStringList LinesOf(const QString& text);

// The lines of a text broken to a width in characters: each of its lines
// (LinesOf) that is wider is broken at its last blank within the width (the
// blank dropped), else after a hyphen within it, else inside a word; a width
// of 0 or less breaks nothing.
QStringList WrapToWidth(const QString& text, qint64 width);
// How many lines WrapToWidth gives.
qint64 WrappedLineCount(const QString& text, qint64 width);

// A text file's page while it is written: the texts printed on it, each at
// its line (CursorY counts lines) and column, written out when the page
// ends.
//
// Tables. A line that holds cells at two places or more (an empty text
// printed where a cell is empty counts as one) is a line of a table; lines
// that share two places or more are lines of one table, so a table keeps its
// columns over its sections and the lines between them. Its places are
// grouped into columns (places whose texts overlap on different lines, such
// as texts set right or centred by the report, are one column; two places a
// line holds cells at are two). When the page is written each table shares
// the page's width out among its columns: where its texts fit at the
// report's places, nothing moves; otherwise every column gets an equal share
// (or less where its widest text needs less) before any widens for its
// widest text, and no column is given less than ten characters (or its
// widest text, if shorter): where the width cannot give every column that,
// the table's lines grow past the page's width rather than break words into
// letters. Columns keep to the report's places as far as the widths allow
// (right where the column before needs the room, left into room the columns
// before leave where the page would not hold the rest). A column no text
// fills takes no room. A text of a table's line has its column up to the
// next column of its table, a blank kept before it, on every line alike;
// wider, it is broken into lines within it (WrapToWidth), its further lines
// under its first. A text centred over a column (PrintCentred) is centred
// over its column where it finally stands.
//
// A text alone on its line (a title, a section's head, a row with one cell)
// has its line up to the next text printed on it or the page's width.
// Centred and right-aligned texts across the page keep their columns, are
// not broken and end the room of a text before them.
//
// Pieces printed one after the other with no cursor move in between are one
// text ("Ann (Annie)"). Blanks are no text: they are written only where a
// line holds nothing. A line of the cursor that falls among the further
// lines of a text above it stands beside them where its texts meet nothing
// there, else it and the lines after it go down until they meet nothing; a
// line a new line arrived at stands below every line of the one it left, so
// that a row ends below its deepest text however the report placed the next
// one. Where two texts of one line still meet (two at one column), the
// later goes on after what the line holds, a blank between.
//
// The lines that are written are the ones printed on and the ones a new
// line passes (its blank lines, and the line it leaves when a new line had
// arrived there, the page's first included); a line a new line arrives at
// counts when printed on or left by another new line, or when it ends the
// page. A line the cursor only jumped over (MoveTo) is not written, so that
// the spacing reports measure in units of a page (a few points between
// rows) leaves no blank lines on a file that counts in lines.
class TextPage {
public:
    // The text from line y down, its first line at column x; the width the
    // cursor moves on by (its longest line as broken to the room the line
    // now leaves it). An empty text writes nothing but is a cell of its line.
    qint64 Print(qint64 x, qint64 y, const QString& text);
    // As Print, a text the report centred over the column that starts at
    // `left`, `width` characters wide: the page centres it over that column
    // where it finally stands.
    qint64 PrintCentred(qint64 x, qint64 y, const QString& text, qint64 left, qint64 width);
    // Each line of the text at the column column(its length) gives, from
    // line y down (centred or right-aligned text); the column after the
    // first line's end.
    qint64 PrintAligned(qint64 y, const QString& text, const std::function<qint64(qint64 length)>& column);
    // count lines down from y (0 means 1; a negative count moves up,
    // writing nothing): below the lowest line the texts of line y reach.
    // The line the cursor arrives at.
    qint64 NewLine(qint64 y, qint64 count);
    // The cursor was placed (MoveTo): the next print begins a text of its own.
    void Placed() { last_.Valid = false; }
    // Whether a tab to column target from the cursor at line y stays on the
    // line: the last text printed there began left of the target (it is
    // broken within its column when the next text lands at the target).
    bool TabStaysOnLine(qint64 y, qint64 target) const;
    // The page's lines joined by line ends (none after the last); the next
    // page starts empty.
    QString Take();

private:
    struct Text {
        qint64 Row = 0, Column = 0;
        QString Content;
        bool Blank = false;         // blanks only
        bool Empty = false;         // an empty cell: a place, nothing written
        bool Follows = false;       // at the cursor a text of several lines left
        QList<qint64> Aligned;      // centred or right across the page: each line's column
        qint64 SpanLeft = -1;       // centred over the column from here (-1: not)
        qint64 SpanWidth = 0;
        qint64 Width = -1;          // its room once the page is arranged (-1: by its line)
        // The text as broken at WrapRoom while pieces join it, so that each
        // piece breaks only the last line again.
        qint64 WrapRoom = -1;
        QStringList Wrapped;
        qint64 WrappedLongest = 0;  // the longest of Wrapped but its last
    };
    // A text and its lines as they are written.
    struct Laid {
        const Text* Source;
        QStringList Parts;
    };
    struct Cell;
    struct Table;
    // Whether texts laid from page line `at` down would meet what the lines hold.
    bool Meets(const std::map<qint64, QString>& lines, qint64 at, const std::vector<Laid>& laid) const;
    // The room of the text: its column's once arranged, else up to the next
    // text its line holds, or the page's width.
    qint64 Room(const Text& text) const;
    // The text's lines as they are written; how many and the longest.
    QStringList Lines(const Text& text) const;
    std::pair<qint64, qint64> Extent(const Text& text) const;
    qint64 Reach(qint64 row) const;
    // Before the page is written: each table's columns given their widths
    // and places, its texts moved there with their rooms.
    void Arrange();
    void ArrangeTable(Table& table, const std::map<qint64, std::vector<Cell>>& cells);
    qint64 Add(const Text& text);

    std::vector<Text> texts_;
    // The texts of each line, in the order printed.
    std::map<qint64, std::vector<size_t>> byRow_;
    // Lines written though nothing may stand on them.
    std::set<qint64> marked_;
    // The line a new line arrived at: the line it left.
    std::map<qint64, qint64> leftFrom_;
    // The last print: its line, the cursor after it and its text (-1: none,
    // or blanks); valid false after a cursor move or a new line.
    struct End {
        bool Valid = false;
        qint64 Row = 0, Cursor = 0;
        qint64 Text = -1;
    } last_;
    // The line the last new line arrived at (the page's first at its start).
    std::optional<qint64> arrived_ = 0;
};

// A CSV file's line while it is written: its fields so far and the cursor
// line they were printed on. A print at another line (MoveTo) starts a new
// line, so that a table whose rows a report places by position keeps one
// row a line.
struct CsvLine {
    qint64 Fields = 0;
    qint64 Row = 0;
};

// The last tab on a text file's line: the cursor's line and the column it
// went to (-1: none since the line began or the cursor was placed). A tab
// back to that column or left of it starts a new line, as on a page, whatever
// the texts printed since.
struct TextTab {
    qint64 Row = 0;
    qint64 Column = -1;
};

struct OpenState {
    qint64 Kind = 0;
    QString Title;
    std::unique_ptr<PrintJob> Job;
    std::unique_ptr<QSaveFile> File;
    std::unique_ptr<QPdfWriter> Pdf;
    QPagedPaintDevice* Device = nullptr;
    std::unique_ptr<QPainter> Painter;
    QString Text;             // what a text or CSV file receives
    TextPage Page;            // a text file's page not yet in Text
    CsvLine Csv;              // a CSV file's line being written
    TextTab LastTab;          // a text file's last tab on its line
    // On a page: a tab found its stop passed; where the line's ink ended.
    // The cursor went to the stop, its new line is taken when ink next comes
    // at the cursor (SettleTab), unless a tab to a stop right of that end
    // comes first; none after a cursor move, a new line or a page.
    std::optional<qint64> TabPending;
    Viewer* Preview = nullptr;  // the preview being drawn
    bool NewPreview = false;    // made by this opening (a discard closes it)
    Graphics Surface;
    // A PDF page's drawing that waits to be handed to Qt's writer together:
    // consecutive glyphs of one font as one text object, consecutive rules
    // as fills with no change of state between them (see Engine.cpp).
    QRawFont PendingFont;
    QGlyphRun::GlyphRunFlags PendingFlags;
    QList<quint32> PendingGlyphs;
    QList<QPointF> PendingPlaces;
    std::vector<QPolygonF> PendingRules;  // the rules' outlines
    // True while Qt's writer strokes rules with its own hairline (it has
    // not yet been handed the painter's pen; see Engine.cpp).
    bool HairlineRules = false;
};

OpenState& Current();

// One trace line, only with Data::DebugInfo on (numbers, never printed text).
void Trace(const QString& line);
bool Tracing();

// The line end written to text and CSV files.
const QString& LineEnd();

// A font of the family at a size in units (pixel sizes: 72 units an inch).
QFont MakeFont(const QString& family, qreal size);

// A line of laid-out text shaped for drawing.
struct ShapedLine {
    QList<QGlyphRun> Runs;   // from the left end of the line's box
    qreal Ascent = 0;        // of that box
    bool FromGlyphs = false; // false: the line is drawn as text
};
// Text laid out as the primitives draw and measure it: lines split at line
// ends, each wrapped at the width (0: not wrapped) or, condensed, cut to it
// with an ellipsis; lines one line step apart.
struct LaidText {
    QStringList Lines;
    qreal Step = 0;
    qreal Width = 0;   // the widest line as written, before wrapping
    QFont Font;        // the font it was laid out in
    // Its lines shaped for a PDF page, the first time one draws it; the
    // copies of a kept layout share them.
    std::shared_ptr<std::vector<ShapedLine>> Shapes;
    qreal Height() const { return Step * Lines.size(); }
};
LaidText LayOut(const QFont& font, const QString& text, qreal width, bool condense);
// Drops the layouts LayOut keeps (a run starts and ends with none).
void ForgetLayouts();
// The line height of a font: the laid-out height of "A", cut to a whole number.
qint64 LineHeightOf(const QFont& font);
// Draws laid-out text, its first baseline at (x, baseline).
void DrawLaid(QPainter& painter, const LaidText& text, qreal x, qreal baseline);

// A PDF page's waiting drawing (OpenState) handed to the writer; every
// other drawing, a new sheet and the end of the output come after it.
void FlushPending();
// The starting state of a PDF page's rules, once the painter has begun.
void StartRules(OpenState& open);
// A rule from a to b on the painter; false when it is left to the painter
// to draw (not a PDF page at 72 units an inch, or the writer has the pen).
bool PendRule(QPainter& painter, const QPointF& a, const QPointF& b);
// Before a drawing that hands the painter's pen to Qt's writer (a filled
// box, a pen of another colour): what waits is drawn, and rules are stroked
// with the painter's pen from then on.
void PenHandedOver(QPainter& painter);

// Before ink comes at the cursor on a page: a tab's new line still pending
// is taken, the cursor staying at its column.
void SettleTab(const Graphics& g);

// The preview's next page (the engine's painter moves to it).
void ViewerNewPage(Viewer& viewer);
// The next sheet of a printer or PDF output.
void NextSheet();

// Opening and running on an existing preview (its re-run).
bool OpenOnViewer(Graphics*& g, Viewer& viewer);
bool Run(qint64 kind, const std::function<bool(Graphics*&)>& open, ReportParams params, IssueSink* const& issues,
         bool keepPreviewOnFailure);

}  // namespace orvo::engine
