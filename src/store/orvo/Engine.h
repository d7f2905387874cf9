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

// A text file's page while it is written: the texts printed on it, each at
// its line (CursorY counts lines) and column, written out when the page
// ends. A text's room is its line up to the next text printed on that line
// (a blank kept between them) or, for the last, up to the page's width
// (TextColumns). When the page is written its columns (the places texts
// start at) first move, on every line alike: right where a text before them
// needs it, left into room the columns before them leave unused where the
// page's width would not hold a line otherwise, so that a table whose
// columns hold their texts on paper holds them in characters too; a text
// still wider than its room is broken into lines within it (WrapToWidth),
// however it was printed, so that no text moves another's column. Its
// further lines stand under its first. Pieces printed one after the other
// with no cursor move in between are one text ("Ann (Annie)").
// Blanks are no text: they are written only where a line holds nothing.
// Centred and right-aligned texts keep their columns and are not broken.
// A line of the cursor that falls among the further lines of a text above
// it stands beside them where its texts meet nothing there, else it and the
// lines after it go down until they meet nothing, so that a row ends below
// its deepest text however the report placed the next one. Where two texts
// of one line still meet (two at one column), the later goes on after what
// the line holds, a blank between.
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
    // now leaves it).
    qint64 Print(qint64 x, qint64 y, const QString& text);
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
        bool Follows = false;       // at the cursor a text of several lines left
        QList<qint64> Aligned;      // centred or right: each line's column
    };
    // A text and its lines as they are written.
    struct Laid {
        const Text* Source;
        QStringList Parts;
    };
    // Whether texts laid from page line `at` down would meet what the lines hold.
    bool Meets(const std::map<qint64, QString>& lines, qint64 at, const std::vector<Laid>& laid) const;
    // The room of the text: up to the next text its line holds (0: none).
    qint64 Room(const Text& text) const;
    // The text's lines as they are written.
    QStringList Lines(const Text& text) const;
    qint64 Reach(qint64 row) const;
    // Before the page is written: each column moved to where the widest text
    // before it on any line ends, a blank after it, and no further right
    // than the lines it ends leave room for within the page's width; what
    // still does not fit is broken within its room.
    void Widen();

    std::vector<Text> texts_;
    // The texts of each line, in the order printed.
    std::map<qint64, std::vector<size_t>> byRow_;
    // Lines written though nothing may stand on them.
    std::set<qint64> marked_;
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

// The preview's next page (the engine's painter moves to it).
void ViewerNewPage(Viewer& viewer);
// The next sheet of a printer or PDF output.
void NextSheet();

// Opening and running on an existing preview (its re-run).
bool OpenOnViewer(Graphics*& g, Viewer& viewer);
bool Run(qint64 kind, const std::function<bool(Graphics*&)>& open, ReportParams params, IssueSink* const& issues,
         bool keepPreviewOnFailure);

}  // namespace orvo::engine
