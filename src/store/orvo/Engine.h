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
#include <vector>

class QPagedPaintDevice;

namespace orvo::engine {

// The lines of a text, split at "\r\n", "\r" and "\n" (one for a text
// without line ends, the empty text included).
QStringList LinesOf(const QString& text);

// A text file's page while it is written: its lines by the cursor's line
// (CursorY counts lines), each the characters written on it so far. A print
// lands at its column (blanks up to it); one whose column lies inside what
// the line already holds goes on after it with a blank, so that no two
// texts run together, unless it goes on from the print before it (the
// cursor where that one left it). A text of several lines puts its further
// lines under its first, at the column where the first began.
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
    // The text's lines from line y down, the first at column x; the width
    // the cursor moves on by (its longest line).
    qint64 Print(qint64 x, qint64 y, const QString& text);
    // Each line of the text at the column column(its length) gives, from
    // line y down (centred or right-aligned text); the column after the
    // first line's end.
    qint64 PrintAligned(qint64 y, const QString& text, const std::function<qint64(qint64 length)>& column);
    // count lines down from y (0 means 1; a negative count moves up,
    // writing nothing): below the lowest line the last print at y reached.
    // The line the cursor arrives at.
    qint64 NewLine(qint64 y, qint64 count);
    // The cursor was placed (MoveTo): the next print begins a text of its
    // own, a blank after what the line holds where it would touch it.
    void Placed() { last_.Valid = false; }
    // The page's lines joined by line ends (none after the last); the next
    // page starts empty.
    QString Take();

private:
    // Writes a line of text at the column (false: goes on from the print
    // before it); the column it starts at.
    qint64 Place(qint64 row, qint64 column, const QString& line, bool goesOn);
    void Reached(qint64 row, qint64 lowest);

    std::map<qint64, QString> lines_;
    // Where the last print ended: its line, the cursor after it and the
    // end of what it wrote (valid false after a new line or a blank print
    // that wrote nothing).
    struct End {
        bool Valid = false;
        qint64 Row = 0, Cursor = 0, Written = 0;
    } last_;
    // The lowest line the prints at line reachRow_ reached.
    qint64 reachRow_ = 0, reach_ = 0;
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
