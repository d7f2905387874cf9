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

#include <memory>
#include <vector>

class QPagedPaintDevice;

namespace orvo::engine {

struct OpenState {
    qint64 Kind = 0;
    QString Title;
    std::unique_ptr<PrintJob> Job;
    std::unique_ptr<QSaveFile> File;
    std::unique_ptr<QPdfWriter> Pdf;
    QPagedPaintDevice* Device = nullptr;
    std::unique_ptr<QPainter> Painter;
    QString Text;             // what a text or CSV file receives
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
