#pragma once
// Settings of the report output engine that the options file keeps.

#include <QString>
#include <QtGlobal>

namespace orvo {

// PageOrientation codes.
constexpr qint64 kOrientationAsReportAsks = 10;
constexpr qint64 kOrientationPortrait = 11;
constexpr qint64 kOrientationLandscape = 12;

// The report orientation chosen in the options; initially as each report asks.
extern qint64 Orientation;
// Print margins in inches; 0 until the options file is read, which turns a 0 into 0.5.
extern double MarginTop, MarginBottom, MarginLeft, MarginRight;
// Base font of printed reports.
extern QString FontName;
extern qint64 FontSize;

// Sets the values above to their initial values.
void ResetGlobals();

}  // namespace orvo
