/*
 * Defines the process-wide output settings. ResetGlobals repeats the starting values of the
 * definitions, so a changed default has to be changed in both places.
 */
#include "reports/Output.h"

namespace orvo {

qint64 Orientation = kOrientationAsReportAsks;
double MarginTop = 0, MarginBottom = 0, MarginLeft = 0, MarginRight = 0;
QString FontName = QStringLiteral("Arial");
qint64 FontSize = 10;

void ResetGlobals()
{
    Orientation = kOrientationAsReportAsks;
    MarginTop = MarginBottom = MarginLeft = MarginRight = 0;
    FontName = QStringLiteral("Arial");
    FontSize = 10;
}

}  // namespace orvo
