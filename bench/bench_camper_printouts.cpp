// The camper printouts of the reports window on a generated camp, against the
// server named by BRELLWICK_DB_*, each routine found by name and run to a PDF
// file: the bunk lists of every bunk (about 50) for the whole season, the
// parents' permissions of every activity for every bunk over the first week,
// the duplicate names, the alphabetical camper list and the birthdays of the
// season. Goal: each printout under 1.5 s, on the camp and again on a camp
// twice the size (--no-double leaves it out). Time and SQL round trips are
// printed; a routine not registered yet is named and skipped.
//
//   bench_camper_printouts [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

// Every printout on the camp connected to, with the goal flagged where over;
// the count of printouts over it.
int TimeCamperPrintouts(QTextStream& out, BenchSupport::FileOutput& output, const QString& folder)
{
    const QString bunks =
        BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")).join(QLatin1Char(','));
    const QString acts = BenchSupport::Ids(QStringLiteral("SELECT ActID FROM act ORDER BY ActID")).join(QLatin1Char(','));
    const qint64 weekEnd = std::min<qint64>(6, Data::MaxDay);

    orvo::ReportParams bunkLists;
    bunkLists.Insert(QStringLiteral("BunkList"), bunks);
    bunkLists.Insert(orvo::kDayBeginKey, 0);
    bunkLists.Insert(orvo::kDayEndKey, Data::MaxDay);
    orvo::ReportParams permissions;
    permissions.Insert(QStringLiteral("BunkList"), bunks);
    permissions.Insert(QStringLiteral("ActList"), acts);
    permissions.Insert(orvo::kDayBeginKey, 0);
    permissions.Insert(orvo::kDayEndKey, weekEnd);
    orvo::ReportParams camperList;
    Reports::StoreStatement(camperList, Reports::CamperList(0, Data::MaxDay, false));
    camperList.Insert(QStringLiteral("DaysInfo"), Data::DayRangeText(0, Data::MaxDay));
    orvo::ReportParams season;
    season.Insert(orvo::kDayBeginKey, 0);
    season.Insert(orvo::kDayEndKey, Data::MaxDay);

    const qint64 bunkCount = bunks.isEmpty() ? 0 : bunks.count(QLatin1Char(',')) + 1;
    const qint64 actCount = acts.isEmpty() ? 0 : acts.count(QLatin1Char(',')) + 1;
    const std::vector<BenchSupport::PdfPrintout> printouts{
        {QStringLiteral("PrintCamperBunkLists"),
         QStringLiteral("bunk lists, %1 bunks, the season").arg(bunkCount), bunkLists, 1500},
        {QStringLiteral("PrintCamperQualifications"),
         QStringLiteral("parents' permissions, %1 activities x %2 bunks, a week").arg(actCount).arg(bunkCount),
         permissions, 1500},
        {QStringLiteral("PrintDuplicateCamperNames"), QStringLiteral("duplicate names"), orvo::ReportParams(), 1500},
        {QStringLiteral("PrintCamperList"), QStringLiteral("alphabetical camper list, the season"), camperList, 1500},
        {QStringLiteral("PrintBirthdays"), QStringLiteral("birthdays in camp, the season"), season, 1500},
    };

    out << "Camper printouts on " << bunkCount << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10"))
        << " campers, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType<10"))
        << " staff, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill")) << " skill rows"
        << Qt::endl;
    return BenchSupport::TimePdfPrintouts(out, output, folder, printouts, QStringLiteral("camper printouts"));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    return BenchSupport::RunOnBothCamps(app.arguments(), QStringLiteral("bw_bench_camper_printouts"), [&](int) {
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        TimeCamperPrintouts(out, *output, dir.path());
        orvo::InstallOutputDialogs(nullptr);
        return true;
    });
}
