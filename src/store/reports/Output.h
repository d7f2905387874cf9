#pragma once
// The report output engine: settings that the options file keeps, and the
// primitives through which report routines write (a print cursor, lines and
// tab columns). So far the engine writes plain text; the surfaces of printed
// pages, PDF files and the preview come with the preview window.

#include <QString>
#include <QVariantHash>
#include <QtGlobal>

#include <functional>

namespace orvo {

// PageOrientation codes.
constexpr qint64 kOrientationAsReportAsks = 10;
constexpr qint64 kOrientationPortrait = 11;
constexpr qint64 kOrientationLandscape = 12;

// Options of the options file (registration rows in session/Options.cpp).
// The report orientation chosen in the options; initially as each report asks.
extern qint64 Orientation;
// Print margins in inches; 0 until the options file is read, which turns a 0 into 0.5.
extern double MarginTop, MarginBottom, MarginLeft, MarginRight;
// Base font of printed reports.
extern QString FontName;
extern qint64 FontSize;

// ---- Writing a report -------------------------------------------------------------

// The surface of the current output that a report routine writes on.
class Graphics {
public:
    virtual ~Graphics() = default;
    // Writes the text at the end of what the surface holds.
    virtual void Write(const QString& text) = 0;
};

// A plain-text output: everything written, in order, with the platform's line ends.
class TextGraphics : public Graphics {
public:
    void Write(const QString& text) override { Text += text; }
    QString Text;
};

// A report routine, called with the surface and the report's options.
using ReportCallback = std::function<void(Graphics& g, const QVariantHash& params)>;

// The print cursor: the column (characters on a text output) and the line.
extern qint64 CursorX;
extern qint64 CursorY;
// The width of a text page in characters.
extern qint64 TextColumns;
// "Printed " with the date and time of the run, printed by reports at their end.
extern QString ReportFooter;

// Starts a run on a fresh text surface: cursor at the top left, footer set.
void BeginTextOutput();
// Sets ReportFooter from the present moment.
void SetReportFooter();

// Writes the text at the cursor and moves the cursor past it. A width above 0
// wraps, condense shortens to one line (both ignored on text output).
void Print(Graphics& g, const QString& text, double width, bool condense);
// Ends the line: count line ends (0 means 1), the cursor at the line start.
void NewLine(Graphics& g, qint64 count);
// Moves the cursor to percent of the page width, padding with blanks; a target
// at or before the cursor starts a new line first. Percent 0 or below: nothing.
void Tab(Graphics& g, qint64 percent);

// Sets the writing state (cursor, text columns, footer) to its initial values;
// the options above are reset with the other options (Data::ResetGlobals).
void ResetGlobals();

}  // namespace orvo
