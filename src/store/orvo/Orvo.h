#pragma once
// The report output engine. One output is current at a time: the printer, the
// on-screen preview, a text, CSV or PDF file, the issue list, or a canvas that
// a window hands in (the camper view). Report routines write through the
// primitives below, which give each call its meaning on the current output;
// routines never ask which output that is.
//
// Units are 72 to the inch on printer, PDF and preview (a point is a unit);
// characters across and lines down on a text file; fields across on a CSV
// file. The cursor counts from the top-left corner of the printable area and
// a text's baseline lies one line height below CursorY.
//
// A run: RunReport opens the output of kind Data::PrintTo, calls the
// routine kept under "Callback" in the params, and closes the output; when the
// routine fails or throws nothing is kept (no file, no preview, the print job
// aborted). Windows (printer dialog, save dialog, preview, issue list) come
// through the OutputDialogs seam (orvo/Seams.h).

#include "orvo/OutputKind.h"
#include "orvo/ReportParams.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QFont;
class QPainter;

namespace orvo {

class IssueSink;
class Viewer;

// The surface a report routine draws on. On printer, PDF and preview it holds
// the painter of the current page (a page break on the preview swaps it); on
// text, CSV and the issue list it holds none. A window that draws a report on
// its own canvas makes one with Canvas(): every primitive called with it acts
// on that canvas, whatever Data::PrintTo says.
class Graphics {
public:
    Graphics() = default;
    // The painter's font size when it is handed in is the size RestoreFontSize returns to.
    static Graphics Canvas(QPainter& painter, int width);

    QPainter* Painter() const { return painter_; }
    bool IsCanvas() const { return canvasWidth_ >= 0; }
    int CanvasWidth() const { return canvasWidth_; }
    qreal CanvasFontSize() const { return canvasFontSize_; }
    void SetPainter(QPainter* painter) { painter_ = painter; }

private:
    QPainter* painter_ = nullptr;
    int canvasWidth_ = -1;
    qreal canvasFontSize_ = 0;
};

// ---- State (readable by routines; set by the options and the open call) ----

// Options (registration rows in orvo/OrvoOptions.cpp).
extern qint64 Orientation;                                 // kOrientation* code
extern double MarginTop, MarginBottom, MarginLeft, MarginRight;  // inches
extern QString FontName;                                   // base font on printer and PDF
extern qint64 FontSize;                                    // base size, points
extern QColor TextColor;
// The folder a text, CSV or PDF file was last saved in; empty until the
// first (the user's documents folder is offered then).
extern QString SaveFolder;

extern qint64 CursorX, CursorY;
extern qint64 HorizontalResolution, VerticalResolution;    // 72 on paper, PDF, preview; 1 on text and CSV
extern qint64 LeftMarginDots, TopMarginDots;               // offsets the primitives add on printer and PDF
extern qint64 PrintableWidth, PrintableHeight;             // printer and PDF
extern qint64 LineHeight;                                  // printer and PDF
extern qint64 TextColumns;                                 // 80 / 132 on text, 32767 on CSV
extern QString ReportFooter;                               // "Printed " and the time of the run
extern QString& ReportHeading;                             // the database title (Data::DatabaseTitle)
// The preview being drawn (nullptr when none).
extern Viewer* CurrentViewer;

// The kind the primitives act on for g (the canvas, or Data::PrintTo).
qint64 KindFor(const Graphics& g);
// The units an inch, across and down alike, of the surface g draws on: 72 on
// the printer, PDF and preview and on a canvas (whose pixels count as
// points), 1 on text and CSV files (a character, a line), 0 on the issue
// list. A length in points on g is points * Resolution(g) / 72. Unlike
// HorizontalResolution, which the output opened last set, it answers for g.
qint64 Resolution(const Graphics& g);

// ---- Opening and closing ----

// Opens the output of kind Data::PrintTo; g then points at the surface to
// draw on (valid until CloseOutput or Discard). False, with nothing open, when
// the user cancels a dialog, a file cannot be created or the printable area is
// too small (each told). Without the print right every kind but the screen
// goes to the screen, with a caution; Data::PrintTo stays 2 afterwards.
bool OpenOutput(Graphics*& g, const QString& title, qint64 orientation, bool force, const ReportParams& params,
                bool rerunnable);
// Finishes the output: the print job goes out, the file is written whole (a
// PDF is then opened), the preview shows its page count. False, told, when a
// file could not be written or put in place (nothing of it is kept).
bool CloseOutput();
// Drops the open output: no file is written, the preview closes, the print
// job is aborted.
void DiscardOutput();
// True between OpenOutput and CloseOutput / DiscardOutput.
bool OutputOpen();
// The folder the save dialog of a text, CSV or PDF file opens in: the one a
// file was saved in last (SaveFolder) while it is there, else the user's
// documents folder, else the home folder. Choosing a file in the dialog keeps
// its folder in SaveFolder.
QString SaveFolderOffered();
void SetReportFooter();

// Opens the output, runs the params' callback, closes it. Data::PrintTo is
// set to `kind` for the run when one is given and put back on every way out
// (a redirect to the screen for want of the print right stays). Discards the
// output when the routine returns false or throws (the exception goes on).
// True when the report ran and its output was closed (a file written whole).
bool RunReport(const QString& title, qint64 orientation, bool force, ReportParams params, bool rerunnable,
               qint64 kind = 0);
// Runs an issue report into a new issue list (Data::PrintTo 5 for the run).
bool RunIssueReport(const QString& title, ReportParams params, bool rerunnable);
// True while a report routine runs.
bool ReportRunning();

// ---- Cursor, lines, tabs, pages ----

void MoveTo(Graphics& g, qint64 x, qint64 y);
// Draws or writes the text at the cursor; a width above 0 wraps (condense:
// cut to one line of that width, ending in an ellipsis). Lines of a text
// joined by line ends go one below the other at StringHeight's spacing. A
// text file keeps every word whatever the width: its page breaks a text
// within the room its line leaves it up to the next text printed there (see
// engine::TextPage), so a text wider than its column never moves the next.
void Print(Graphics& g, const QString& text, double width = 0, bool condense = false);
// Prints the text at the cursor as Print does (one line, no width), a text
// the report has centred over the column from `left`, `width` units wide (a
// column's head, a count in its cell): a text file, which moves its columns
// to share out its width, centres it over that column where it finally
// stands.
void PrintCentred(Graphics& g, const QString& text, qint64 left, qint64 width);
// count lines down (0 means 1; a negative count moves up, writing nothing on text files).
void NewLine(Graphics& g, qint64 count = 0);
// Tab: to percent of the page's width; where the cursor is at or past it, a new
// line first, except on a text file when only the text last printed on the
// line, begun left of the column, passed it (that text is broken within its
// column and the line goes on). A tab back to a column at or left of one an
// earlier tab on the line went to starts a new line on every output. On a
// page the cursor goes to the column at once but the new line waits for the
// next ink at the cursor: a column printed empty breaks no line, and a tab
// to a later column the line still has room for goes on on the line.
void Tab(Graphics& g, qint64 percent);
void NewPage(Graphics& g);
bool SpaceAvailable(const Graphics& g, qint64 needed);
QString BuildString(const QString& text, qint64 count);
qint64 PageWidth(const Graphics& g);
qint64 PageHeight(const Graphics& g);
// Where the printable area's corner lies on the paper, in the output's
// units: the margins on the printer and PDF, and on the preview, whose page
// is the printable area of the sheet it was opened on; 0 on text and CSV
// files and the canvas. A printout placed on the paper (a label sheet) takes
// them off, so that it stands on the preview where the PDF prints it.
qint64 PaperLeft(const Graphics& g);
qint64 PaperTop(const Graphics& g);

// ---- Fonts and measures ----

void SetFontSize(Graphics& g, qint64 size);
void ChangeFontSize(Graphics& g, qint64 delta);
void RestoreFontSize(Graphics& g);
void BoldFont(Graphics& g, bool on);
void UnderLineFont(Graphics& g, bool on);
// The surface's font family and size (points); nothing on text and CSV.
void SetFontName(Graphics& g, const QString& family);
QString CurrentFontName(const Graphics& g);
qint64 CurrentFontSize(const Graphics& g);
qint64 StringWidth(Graphics& g, const QString& text);
qint64 StringHeight(Graphics& g, const QString& text, qint64 width);
// How far below the cursor a line printed there in the current font reaches:
// its baseline, a line height down, and the face's descent under it, in
// whole units rounded up (a line's letters reach below its line height). One
// line on text and CSV files.
qint64 LineDepth(Graphics& g);

// ---- Texts held to a column ----
// Measured in the surface's current font on printer, PDF, preview and canvas.
// Text and CSV files keep every text whole: a text file's page breaks a text
// within its column itself, where the room it is printed in ends, and a CSV
// field holds any text.

// The text on one line `width` units wide: itself when it fits, else cut to
// the width and ended with an ellipsis, as Print's condense cuts it (empty
// without room). Printed as it comes back, it moves the cursor by no more
// than the width.
QString FitText(Graphics& g, const QString& text, qint64 width);
// The lines of the text wrapped within `width` units (at its own line breaks
// too), as Print with that width draws them; a word wider than the width is
// broken. One line, the text, on text and CSV files.
QStringList WrapLines(Graphics& g, const QString& text, qint64 width);

// ---- Aligned and turned text ----

void Center(Graphics& g, const QString& text, bool shrink);
void Right(Graphics& g, const QString& text);
// A text turned a quarter turn (reading upward), starting at the cursor and
// standing right of it; the cursor stays.
void Print90(Graphics& g, const QString& text, qint64 alignment = 4);
// As Print90, a text the report has centred over the column from `left`,
// `width` units wide: on a text file, where it lies flat, it is centred over
// that column where the page finally places it (as PrintCentred).
void Print90Centred(Graphics& g, const QString& text, qint64 left, qint64 width, qint64 alignment = 4);
// How far across a text printed with Print90 reaches: the line height of the
// output's base font where it is drawn turned, its characters on a text file
// (where it lies flat), 1 on a CSV file, 0 on the issue list.
qint64 TurnedWidth(Graphics& g, const QString& text);

// ---- Lines, boxes, barcodes (nothing on text and CSV files) ----

void DrawLine(Graphics& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2);
void FillRect(Graphics& g, const QColor& colour, qint64 x, qint64 y, qint64 width, qint64 height);
// A Code 128 symbol at the cursor (printable-area coordinates, as Print),
// one unit a module unless `module` gives a module's width in units (a
// narrower symbol for a place that cannot hold it whole), height units tall
// (0 means 15). Nothing on text and CSV.
void Barcode(Graphics& g, const QString& text, bool showText = false, qint64 height = 0, double module = 1);

// ---- Issue list ----

// One finding; nothing unless issues is set and the output is the issue list.
void AddIssue(IssueSink* issues, qint64 itemType, qint64 recordId, const QString& text);
// One finding a non-empty line: "label: line".
void AddIssueLines(IssueSink* issues, qint64 itemType, qint64 recordId, const QString& label,
                   const QStringList& lines);

// ---- Module ----

// The writing state back to its initial values (the options are reset with
// the other options by Data::ResetGlobals).
void ResetGlobals();
// A font made by a Windows name finds the program's face for it (orvo/Faces.h).
void MapWindowsFonts();

}  // namespace orvo
