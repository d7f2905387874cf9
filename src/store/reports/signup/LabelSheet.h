#pragma once
// A sheet of sticky labels and the next free label on it, for one run of a
// label printout. The sheet's shape is data (labels across and down, their
// pitch, where the first label's corner lies), so every label printout shares
// this cursor whatever stock it prints on. The shape is measured on the
// paper, so a label lands on its sticker whatever the page margins; positions
// come back as cursor positions of the current output, the paper's margins
// taken off (orvo::PaperLeft, PaperTop), so that the preview shows each
// label where the PDF and the printer put it. The sheet alone ends pages: a
// label's lines stay on its page.
//
// On an output without a drawing surface (text and CSV files) there is no
// sheet: each label's lines stand under the label before (the places count
// from lines under the cursor) and no page is ever ended.
//
// What a label prints stays on its own sticker and a fifth of an inch or
// more from the paper's edges, where no printer prints (Reach). Its texts
// keep to its drawable region (Region) as well, the part of the label
// inside the printable area, which is what a preview page shows: the page
// margins cut a text or move it into the label. A symbol keeps its place
// wherever the printer reaches it, margins or not, so that it keeps the
// white a scanner needs: it is then printed whole, partly in the margin,
// where the preview (whose page is the printable area) shows it cut at the
// page's edge. Every label printout places its parts with the helpers below.
//
// A Code 128 symbol needs ten modules of white on either side. A label
// peeled off the sheet keeps only what lies inside it, and a neighbour
// prints up to its own cut: each symbol keeps half of that white, five
// modules, inside its own label on either side, so that two symbols side by
// side have the whole of it between them; towards the paper's edge the
// fifth of an inch no printer reaches stays white as well.

#include "orvo/Orvo.h"

#include <initializer_list>

namespace Reports {

struct LabelSheetShape {
    int Columns = 4;
    int Rows = 20;
    double PitchAcross = 2.08;  // inches from one label's left edge to the next
    double PitchDown = 0.5;     // inches from one label's top edge to the next
    double FirstLeft = 0.09;    // inches from the paper's left edge to the first label's
    double FirstTop = 0.5;      // inches from the paper's top edge to the first label's
    // Labels follow each other down a column first (else across a row first).
    bool DownColumns = true;
};

// A stretch of cursor units along one way: a part From or further and
// ending by To (a part at x, n units long, takes x up to x + n).
struct LabelSpan {
    qint64 From = 0, To = 0;
    qint64 Size() const { return To - From; }
};
struct LabelRegion {
    LabelSpan Across, Down;
};

// One of a label's parts stacked down the label: Offset units below the
// stack's top and Size units tall. A text keeps to the label's region, a
// symbol to its reach.
struct LabelPart {
    qint64 Offset = 0, Size = 0;
    bool Symbol = false;
};

// Where a symbol goes across its label: its left edge, and the width of a
// module in units (1 unless the label cannot hold the symbol with its white).
struct LabelSymbol {
    qint64 Left = 0;
    double Module = 1;
};

// The camper-label stock on letter paper: 4 across and 20 down on a 2.08 by
// 0.5 inch pitch, centred across, the first row half an inch below the top.
LabelSheetShape CamperLabelStock();

class LabelSheet {
public:
    explicit LabelSheet(LabelSheetShape shape = CamperLabelStock());

    const LabelSheetShape& Shape() const { return shape_; }
    int Column() const { return column_; }
    int Row() const { return row_; }
    // The number of the current label on its sheet, from 0, in filling order.
    int Index() const;

    // The cursor position of the point inches across and down from the
    // current label's corner (each value truncated to a whole unit); without
    // a surface, the line's start, and lines under the cursor.
    qint64 Across(const orvo::Graphics& g, double inches) const;
    qint64 Down(const orvo::Graphics& g, double inches) const;
    // The next text line of the label, at x: one line of the current size
    // down, never onto a new page; on an output without a drawing surface
    // the line ends.
    void LineDown(orvo::Graphics& g, qint64 x) const;
    // As Across, counted from the printable area's corner instead of the
    // paper's: where a text printed at the sheet's place stands once the
    // page margins move it (on the paper, the left margin right of Across).
    qint64 MarginAcross(const orvo::Graphics& g, double inches) const;

    // The current label's drawable region in cursor units (see above);
    // without a surface, a region that holds everything.
    LabelRegion Region(const orvo::Graphics& g) const;
    // The label's rectangle a fifth of an inch or more from the paper's
    // edges, the printable area left aside: where a symbol goes, and a text
    // too big for the region still goes whole.
    LabelRegion Reach(const orvo::Graphics& g) const;
    // A text line's left edge: x, moved right as far as the region needs.
    qint64 TextLeft(const orvo::Graphics& g, qint64 x) const;
    // The width a text line at x may take: width (0 for no limit) cut to
    // what the region leaves right of x. Print the text cut to it
    // (orvo::FitText), which a text or CSV file keeps whole.
    qint64 TextWidth(const orvo::Graphics& g, qint64 x, double width = 0) const;
    // Where a symbol of `modules` modules goes that would start at x: there
    // when the printer reaches it and five modules of white of its label
    // stay on either side, else moved just as far as needed. Where the label
    // within reach cannot hold it and that white at a unit a module, its
    // modules narrow until it can. Without a surface, x.
    LabelSymbol SymbolAt(const orvo::Graphics& g, qint64 x, qint64 modules) const;
    // The top of a label's parts stacked down from y (see LabelPart): y when
    // every text keeps to the region and every symbol to the reach, else
    // moved just as far as they need. Where the region cannot hold the
    // texts, they cover as much of it as the reach lets them; where the
    // label is too short for the stack, it starts at the top of the reach.
    // Without a surface, y.
    qint64 PartsTop(const orvo::Graphics& g, qint64 y, std::initializer_list<LabelPart> parts) const;

    // Before a label is drawn: the new page of a sheet begun by Step, Skip or
    // NewSheet, which start no page until a label needs it.
    void Place(orvo::Graphics& g);
    // After a label: on an output without a drawing surface the label's
    // text line ends; then the next label, a new sheet after the last one.
    void Step(orvo::Graphics& g);
    // Leaves the next label empty, unless the current one begins a column
    // (a row when filling across): no gap at the top of a column.
    void Skip(orvo::Graphics& g);
    // The rest of this sheet stays empty: a new page (at the next label) when
    // this one holds something, and the first label again.
    void NewSheet(orvo::Graphics& g);

private:
    // One way of the current label in cursor units, unrounded: its cuts, and
    // how far the printer reaches on the paper.
    struct Side {
        double LabelFrom, LabelTo, ReachFrom, ReachTo;
    };
    struct Sides {
        Side Across, Down;
    };
    Sides SidesOf(const orvo::Graphics& g) const;
    void Wrap(orvo::Graphics& g);
    LabelSheetShape shape_;
    int column_ = 0, row_ = 0;
    bool pagePending_ = false;  // the next label begins a new page
    bool surface_ = true;       // the output has a surface (as Place found)
};

}  // namespace Reports
