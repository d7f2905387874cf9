#pragma once
// Camper name labels: a sheet of 30 sticky labels (3 across, 10 down on a
// 2.75 by 1 inch pitch) with one label per camper, each a Code 128 symbol of
// the camper's name above the name and a line of bunk and birth date. A
// report routine of the reports window, run again from the preview.

#include "reports/signup/LabelSheet.h"

#include "orvo/Orvo.h"

#include <QString>

namespace CampLife {

// The name-label stock on letter paper: 3 across and 10 down on a 2.75 by 1
// inch pitch, down each column first, the first row half an inch below the
// paper's top and the first column at its left edge.
Reports::LabelSheetShape NameLabelStock();

// Where a name label puts its parts, from the label's corner on the sheet:
// the symbol's corner 0.3 inch and 5 units across and 10 units down, bars
// Bars units tall; the name line at the label's left edge as the page
// margins move a text (the left margin right of it on the paper), starting
// at the foot of the bars, 16 points, held to the label's width on one line;
// one 16-point line lower the bunk and birth date in 12 points. The lines
// stay in the label's drawable region (Reports::LabelSheet::Region), the
// symbol in the label within the printer's reach with its white: each part
// moved just as far as needed (the lines with the symbol above them), the
// lines cut to the room the region leaves them, the bars narrowed where the
// label cannot hold them.
struct NameLabelLayout {
    double SymbolLeft = 0.3;
    qint64 SymbolNudgeX = 5, SymbolNudgeY = 10;
    qint64 Bars = 20;
    qint64 NameSize = 16, BunkSize = 12;
};

// The text a label's symbol carries: the first 12 characters of the last
// name, "," and the first name.
QString NameLabelCode(const QString& lastname, const QString& firstname);

// Options "BunkList" (bunk ids joined by commas), "DayBegin" and "DayEnd"
// (days of camp). A label for every active camper of those bunks who is in
// camp over the whole range (arrives by the first day, leaves on or after the
// last), all bunks in one run by last and first name; every run starts at the
// first label of a sheet. A camper without a birth date gets the bunk name
// alone. A full last sheet is the last page. On text and CSV files each label
// is its two lines of text.
bool PrintCamperLabels(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace CampLife
