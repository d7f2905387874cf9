#include "camplife/MedTrips.h"

#include "orvo/ReportParams.h"

namespace MedTrips {

bool LoadTrips(bool, qint64, qint64, std::vector<TripRow>& rows, QString& message)
{
    rows.clear();
    message.clear();
    return false;
}

QString RefreshedStatus(const QDateTime&) { return QString(); }

QString TripInfoText(qint64) { return QString(); }

bool MarkPrepared(qint64) { return false; }

bool UnmarkPrepared(qint64) { return false; }

orvo::ReportParams MedsByTimeParams(qint64) { return orvo::ReportParams(); }
orvo::ReportParams MedsByPersonParams(qint64) { return orvo::ReportParams(); }
orvo::ReportParams TripListParams(qint64) { return orvo::ReportParams(); }

bool PrintMedsByTime(qint64) { return false; }
bool PrintMedsByPerson(qint64) { return false; }
bool PrintTripList(qint64) { return false; }

QString TestLabelFileName(const QDateTime&) { return QString(); }
QStringList TestLabelLines(const QDateTime&) { return QStringList(); }
TestLabel WriteTestLabel(const QString&, const QDateTime&) { return TestLabel(); }
bool PrintTestLabel() { return false; }

}  // namespace MedTrips
