#pragma once
// The output kinds a report can go to (the value of Data::PrintTo) and the
// orientation codes of the report orientation option. The main window's
// output buttons and the report engine share these.

#include <QtGlobal>

namespace orvo {

enum OutputKind : qint64 {
    kPrinter = 1,
    kScreen = 2,
    kTextFile = 3,
    kCSVFile = 4,
    kIssueList = 5,
    kPDFFile = 6,
    kCamperView = 7,
};

// Orientation codes: as the report asks, portrait, landscape.
constexpr qint64 kOrientationAsReportAsks = 10;
constexpr qint64 kOrientationPortrait = 11;
constexpr qint64 kOrientationLandscape = 12;

}  // namespace orvo
