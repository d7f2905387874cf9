/*
 * Builds the day-and-period key and holds the single process-wide callback that shows search
 * results, empty until SetResultsOpener sets it.
 */
#include "grid/FindTime.h"

namespace FindTime {

namespace {
ResultsOpener& Opener()
{
    static ResultsOpener opener;
    return opener;
}
}  // namespace

QString TimeKey(qint64 dayOfCamp, qint64 periodId)
{
    return QStringLiteral("D%1P%2").arg(dayOfCamp).arg(periodId);
}

void SetResultsOpener(ResultsOpener opener) { Opener() = std::move(opener); }
const ResultsOpener& CurrentResultsOpener() { return Opener(); }

}  // namespace FindTime
