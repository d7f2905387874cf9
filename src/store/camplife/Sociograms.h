#pragma once
// The sociogram sheets: for each chosen bunk a square grid to fill in by hand,
// one row and one column per person of the bunk, the names down the left and
// across the top, the cells on and right of the diagonal shaded.

#include "orvo/Orvo.h"

namespace CampLife {

// The most people one sheet has room for.
constexpr qint64 kSociogramMaxPeople = 20;

// Where a sheet's grid goes, in output units relative to the margins.
struct SociogramGrid {
    bool Drawn = false;    // false: nobody (skipped) or too many people (a message instead)
    bool TooMany = false;  // more than kSociogramMaxPeople
    qint64 People = 0;
    qint64 NameWidth = 0;  // the name column, widest name plus 5
    qint64 Cell = 0;       // width of one column
    qint64 Row = 0;        // height of one row
    qint64 BandTop = 0;    // top of the column headings
    qint64 GridTop = 0;    // top of the first row, below the headings
    qint64 ColumnLeft(qint64 column) const { return NameWidth + (column - 1) * Cell; }  // column from 1
    qint64 RowTop(qint64 row) const { return GridTop + (row - 1) * Row; }             // row from 1
};

// The grid of a sheet of people rows on a page pageWidth wide and pageHeight
// high (0: no height to keep to), whose widest name is widestName wide, whose
// text is textHeight high and a base-font line lineHeight high, with the
// column headings starting at bandTop. Rows are two and a half text heights,
// less when needed so that all rows end within the page height.
SociogramGrid SociogramLayout(qint64 people, qint64 pageWidth, qint64 pageHeight, qint64 widestName,
                              qint64 textHeight, qint64 lineHeight, qint64 bandTop);

// Options "BunkList" (bunk ids joined by commas), "Counselors" (also the
// bunks' counselors) and "DayBegin", "DayEnd" (days of camp). A sheet per bunk
// of the list with its active campers of the range and, when asked, its
// active counselors; a bunk with nobody gets no sheet, one with too many a
// message and no sheet.
bool PrintSociograms(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

}  // namespace CampLife
