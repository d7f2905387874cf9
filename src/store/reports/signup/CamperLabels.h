#pragma once
// Camper barcode labels and barcode lists: the camper codes that campers stick
// on sign-up sheets, and a list per bunk from which any camper can be scanned.
// Both read "BunkList" (BunkIDs joined by ","; other pieces skipped),
// "DayBegin" and "DayEnd": the active campers of each bunk who are in camp for
// the whole range, by last and first name. On text and CSV files they write
// their texts only. A failed query returns false.

#include "reports/signup/LabelSheet.h"

#include "orvo/Orvo.h"

namespace Reports {

// The label options: "LabelsPerCamper", "Identify" (0 none, 1 number, 2
// letter, 3 custom mark), "CustomSequence" (the custom marks joined by ","),
// "Advance" (each bunk from a new sheet), "Skip" (an empty label after each
// camper, never at the top of a column).
bool PrintBarcodeLabels(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
// One bunk's labels, continuing at the sheet's next free label.
bool PrintBunkBarcodeLabels(orvo::Graphics& g, const orvo::ReportParams& params, qint64 bunkId, LabelSheet& sheet);

// A list per bunk, each from a new page: the report heading, the bunk, and
// every camper's name with the camper's code under and right of it.
bool PrintBarcodeLists(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);
bool PrintBunkBarcodeList(orvo::Graphics& g, const orvo::ReportParams& params, qint64 bunkId);

// Where a camper label puts its parts inside the label, in inches from the
// label's corner: the symbol's corner, and the name line's left edge with
// its baseline a little above the symbol. The name line stays in the
// label's drawable region (LabelSheet::Region), the symbol in the label
// within the printer's reach with its white: each moved just as far as
// needed (the symbol with the name above it), the name line cut to the room
// the region leaves, the bars narrowed where the label cannot hold them.
struct CamperLabelLayout {
    double SymbolLeft = 0.5, SymbolTop = 0.2;
    double NameLeft = 10.0 / 72;
    double NameGap = 2.0 / 72;  // from the name's baseline up from the symbol's top
    qint64 NameSize = 8;
    qint64 Bars = 15;           // the symbol's height: the default, as Codes::DrawCode draws a code
};

}  // namespace Reports
