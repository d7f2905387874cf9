// The health centre's and the office's camp-life printouts on a generated
// camp, against the server named by BRELLWICK_DB_*, each routine found by name
// and run to a PDF file: the medication times of every bunk (about 50) over
// the first week, with one camper in three given a medication; the parents'
// activity lists of the mid-season changeover day and of the season's last
// day (the most departures); then, every camper's stay made to begin on the
// opening day, the name labels of all campers in camp on it (about 600).
// Goals: each within 1.5 s and within twice its drawing (its time outside the
// SQL statements), on the camp and, for the medication times and the last
// day's parents' lists, on the camp twice the size. Time, round trips, pages
// and drawing are printed; then each
// routine runs on half the bunks as well (a warm-up run first, so that both
// counts have their statements prepared), and its round trips must not change
// with the number of campers it prints; the medication times and the last
// day's parents' lists run again on a camp twice the size (--no-double leaves
// that out), in no more round trips than on the camp. The PDF files of the
// runs on all the bunks, on both camps, can be saved (--save-pdf=folder) and
// compared page by page with saved ones (--compare-pdf=folder), so that a
// change to how a printout reads its data is shown to print the same pages.
//
//   bench_camplife_printouts [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                            [--save-pdf=folder] [--compare-pdf=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr qint64 kCampLifeGoalMs = BenchSupport::kPrintoutGoalMs;

// One timed run of a printout (after a warm run): the run, and its drawing
// (the run less the time inside the SQL helpers).
struct TimedRun {
    BenchSupport::RoutineRun Run;
    qint64 DrawMs = 0;
};
TimedRun TimePrintout(BenchSupport::FileOutput& output, const QString& file, const QString& name,
                      const orvo::ReportParams& params)
{
    BenchSupport::RunRoutine(output, file, name, params, orvo::kPDFFile, orvo::kOrientationPortrait);
    const quint64 waited = Data::SQLWaitNanoseconds();
    TimedRun timed;
    timed.Run = BenchSupport::RunRoutine(output, file, name, params, orvo::kPDFFile, orvo::kOrientationPortrait);
    timed.DrawMs = timed.Run.Ms - qint64((Data::SQLWaitNanoseconds() - waited) / 1000000);
    return timed;
}

// A printout's goals: at most 1.5 s and at most twice its drawing.
void CheckPrintoutGoals(QTextStream& out, const QString& label, const TimedRun& timed)
{
    BenchSupport::CheckGoal(out, timed.Run.Ms <= kCampLifeGoalMs,
                            label + QStringLiteral(" took ") + BenchSupport::Seconds(timed.Run.Ms) +
                                QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(kCampLifeGoalMs) +
                                QLatin1Char(')'));
    BenchSupport::CheckGoal(out, timed.Run.Ms <= 2 * std::max<qint64>(timed.DrawMs, 1),
                            label + QStringLiteral(" took ") + BenchSupport::Seconds(timed.Run.Ms) +
                                QStringLiteral(", its drawing ") + BenchSupport::Seconds(timed.DrawMs) +
                                QStringLiteral(" (goal: at most twice its drawing)"));
}

// Times each printout and prints its time, round trips, pages and drawing
// beside its goals; the count of runs that failed.
int TimePrintouts(QTextStream& out, BenchSupport::FileOutput& output, const QString& folder,
                  const std::vector<BenchSupport::PdfPrintout>& printouts)
{
    int failed = 0;
    for (const BenchSupport::PdfPrintout& p : printouts) {
        if (!Reports::FindRoutine(p.Name)) {
            out << p.Label << " (" << p.Name << "): not built yet" << Qt::endl;
            continue;
        }
        const TimedRun timed = TimePrintout(output, QDir(folder).filePath(p.Name + QStringLiteral(".pdf")), p.Name, p.Params);
        out << p.Label << ": ";
        if (!timed.Run.Error.isEmpty()) {
            ++failed;
            out << "FAILED (" << timed.Run.Error << ")" << Qt::endl;
            continue;
        }
        out << BenchSupport::Seconds(timed.Run.Ms) << ", " << timed.Run.Trips << " round trips, "
            << BenchSupport::PdfPages(timed.Run.Written) << " pages, drawing " << BenchSupport::Seconds(timed.DrawMs)
            << Qt::endl;
        CheckPrintoutGoals(out, p.Label, timed);
    }
    return failed;
}

// One camper in three takes a medication over the whole stay, at one to four
// of the day's times. The times printout shows names only, so the texts are
// stored plain.
bool GiveMedications()
{
    return Data::SQLExecute(QStringLiteral(
        "INSERT INTO medication (StaffID, ExternalMedID, Medication, Dose, Breakfast, Lunch, Dinner, BedTime, PRN, "
        "PRNInfo, StartDate, EndDate, Notes, UpdateBy, UpdateDate, Seq) SELECT StaffID, 0, 'x', '', 1, "
        "MOD(StaffID, 2), MOD(StaffID, 3), MOD(StaffID, 5), 0, '', StartDate, EndDate, '', 1, NOW(), 0 FROM staff "
        "WHERE Active<>0 AND StaffType>=10 AND MOD(StaffID, 3)=0"));
}

// The campers' departure dates, the first and the last.
std::pair<QDate, QDate> DepartureDays()
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT MIN(EndDate) AS FirstOut, MAX(EndDate) AS LastOut FROM staff "
                                              "WHERE Active<>0 AND StaffType>=10")) ||
        rows.AfterLastRow())
        return {};
    return {rows.Column(QStringLiteral("FirstOut")).DateTimeValue().date(),
            rows.Column(QStringLiteral("LastOut")).DateTimeValue().date()};
}

qint64 CampersLeaving(const QDate& date)
{
    return BenchSupport::FirstValue(
        QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10 AND BunkID<>0 AND EndDate=?"),
        {date.toString(Qt::ISODate)});
}

// The folders of --save-pdf and --compare-pdf (empty: not asked).
struct PdfFolders {
    QString Save, Compare;
};

// Runs the routine on half the bunks and on all, each twice, and prints the
// second runs' round trips, an over-goal line when they differ; the PDF file
// for all the bunks is saved or compared as name.pdf. False when a run fails
// or its pages differ. allTrips, when given, gets the round trips for all the
// bunks.
bool FlatTrips(QTextStream& out, BenchSupport::FileOutput& output, const QString& folder, const QString& name,
               const orvo::ReportParams& half, const orvo::ReportParams& all, const PdfFolders& pdfs,
               quint64* allTrips = nullptr)
{
    if (!Reports::FindRoutine(name)) return true;
    const QString file = QDir(folder).filePath(name + QStringLiteral("-flat.pdf"));
    BenchSupport::RoutineRun runs[2];
    for (int i = 0; i < 2; ++i) {
        const orvo::ReportParams& params = i == 0 ? half : all;
        BenchSupport::RunRoutine(output, file, name, params, orvo::kPDFFile, orvo::kOrientationPortrait);
        runs[i] = BenchSupport::RunRoutine(output, file, name, params, orvo::kPDFFile, orvo::kOrientationPortrait);
    }
    const bool ran = runs[0].Error.isEmpty() && runs[1].Error.isEmpty();
    const bool flat = runs[0].Trips == runs[1].Trips;
    if (allTrips) *allTrips = runs[1].Trips;
    out << name << ": half the bunks " << runs[0].Trips << " round trips (" << BenchSupport::PdfPages(runs[0].Written)
        << " pages), all " << runs[1].Trips << " round trips (" << BenchSupport::PdfPages(runs[1].Written) << " pages)"
        << (ran ? QString() : QStringLiteral("  FAILED")) << Qt::endl;
    const bool same = !ran || BenchSupport::SaveOrComparePdf(out, pdfs.Save, pdfs.Compare, name + QStringLiteral(".pdf"),
                                                              runs[1].Written);
    if (ran)
        BenchSupport::CheckGoal(out, flat,
                                QStringLiteral("%1 took %2 round trips for all the bunks, %3 for half (goal: the same)")
                                    .arg(name)
                                    .arg(runs[1].Trips)
                                    .arg(runs[0].Trips));
    return ran && same;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_camplife_printouts");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);

    const std::pair<QDate, QDate> departures = DepartureDays();
    if (!GiveMedications() || !departures.first.isValid()) {
        out << "The camp could not be given its medications and departures." << Qt::endl;
        orvo::InstallOutputDialogs(nullptr);
        BenchSupport::DropUnlessKept(out, database, args);
        return 1;
    }
    const QStringList bunkIds = BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"));
    const QString allBunks = bunkIds.join(QLatin1Char(','));
    const QString halfBunks = bunkIds.mid(0, bunkIds.size() / 2).join(QLatin1Char(','));
    const QString weekBegin = Data::OpenDate.date().toString(Qt::ISODate);
    const QString weekEnd = Data::OpenDate.date().addDays(6).toString(Qt::ISODate);

    const auto medicationTimes = [&](const QString& bunks) {
        orvo::ReportParams p;
        p.Insert(QStringLiteral("BunkList"), bunks);
        p.Insert(QStringLiteral("BeginDate"), weekBegin);
        p.Insert(QStringLiteral("EndDate"), weekEnd);
        return p;
    };
    const auto parents = [&](const QString& bunks, const QDate& leaving) {
        orvo::ReportParams p;
        p.Insert(QStringLiteral("BunkList"), bunks);
        p.Insert(orvo::kDayBeginKey, 0);
        p.Insert(orvo::kDayEndKey, Data::MaxDay);
        p.Insert(QStringLiteral("DepartDate"), leaving);
        return p;
    };
    const auto labels = [&](const QString& bunks) {
        orvo::ReportParams p;
        p.Insert(QStringLiteral("BunkList"), bunks);
        p.Insert(orvo::kDayBeginKey, 0);
        p.Insert(orvo::kDayEndKey, 0);
        return p;
    };

    out << "Camp-life printouts on " << bunkIds.size() << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10"))
        << " campers, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM medication"))
        << " medications, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets"
        << Qt::endl;
    const auto leavingLabel = [&](const char* day, const QDate& date) {
        return QStringLiteral("parents' activity lists, %1 (%2), %3 campers leaving")
            .arg(QLatin1String(day), date.toString(Qt::ISODate))
            .arg(CampersLeaving(date));
    };
    std::vector<BenchSupport::PdfPrintout> printouts{
        {QStringLiteral("PrintMedicationTimes"),
         QStringLiteral("medication times, %1 bunks, the first week").arg(bunkIds.size()), medicationTimes(allBunks),
         kCampLifeGoalMs},
        {QStringLiteral("PrintCamperActivities"), leavingLabel("mid-season changeover", departures.first),
         parents(allBunks, departures.first), kCampLifeGoalMs},
        {QStringLiteral("PrintCamperActivities"), leavingLabel("the season's last day", departures.second),
         parents(allBunks, departures.second), kCampLifeGoalMs},
    };
    int failed = TimePrintouts(out, *output, dir.path(), printouts);

    // Everybody in camp on the opening day: labels for every camper.
    if (!Data::SQLExecute(QStringLiteral("UPDATE staff SET StartDate=?, Seq=Seq+1 WHERE Active<>0 AND StaffType>=10"),
                          {weekBegin})) {
        out << "The campers' stays could not be moved." << Qt::endl;
        ++failed;
    } else {
        const qint64 inCamp = BenchSupport::FirstValue(
            QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10 AND BunkID<>0 AND "
                           "StartDate<=DATE(?) AND EndDate>=DATE(?)"),
            {weekBegin, weekBegin});
        failed += TimePrintouts(
            out, *output, dir.path(),
            {{QStringLiteral("PrintCamperLabels"), QStringLiteral("name labels, %1 campers in camp on the opening day").arg(inCamp),
              labels(allBunks), kCampLifeGoalMs}});
    }

    const PdfFolders pdfs{BenchSupport::Option(args, QStringLiteral("save-pdf"), QString()),
                          BenchSupport::Option(args, QStringLiteral("compare-pdf"), QString())};
    out << "Round trips, half the bunks against all:" << Qt::endl;
    quint64 medicationTrips = 0, parentsTrips = 0;
    failed += int(!FlatTrips(out, *output, dir.path(), QStringLiteral("PrintMedicationTimes"), medicationTimes(halfBunks),
                             medicationTimes(allBunks), pdfs, &medicationTrips));
    failed += int(!FlatTrips(out, *output, dir.path(), QStringLiteral("PrintCamperActivities"),
                             parents(halfBunks, departures.second), parents(allBunks, departures.second),
                             pdfs, &parentsTrips));
    failed += int(!FlatTrips(out, *output, dir.path(), QStringLiteral("PrintCamperLabels"), labels(halfBunks),
                             labels(allBunks), pdfs));
    orvo::InstallOutputDialogs(nullptr);
    BenchSupport::DropUnlessKept(out, database, args);

    if (!args.contains(QStringLiteral("--no-double"))) {
        CampGen::CampSpec spec;
        if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        const std::pair<QDate, QDate> days = DepartureDays();
        if (!GiveMedications() || !days.first.isValid()) {
            out << "The camp twice the size could not be given its medications and departures." << Qt::endl;
            ++failed;
        } else {
            const QString bunks =
                BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")).join(QLatin1Char(','));
            out << "The camp twice the size: "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType>=10"))
                << " campers" << Qt::endl;
            const struct {
                QString Name, Label;
                orvo::ReportParams Params;
                quint64 CampTrips;
            } again[] = {
                {QStringLiteral("PrintMedicationTimes"), QStringLiteral("medication times, the first week"),
                 medicationTimes(bunks), medicationTrips},
                {QStringLiteral("PrintCamperActivities"), leavingLabel("the season's last day", days.second),
                 parents(bunks, days.second), parentsTrips},
            };
            const QString file = QDir(dir.path()).filePath(QStringLiteral("twice.pdf"));
            for (const auto& printout : again) {
                if (!Reports::FindRoutine(printout.Name)) continue;
                const TimedRun timed = TimePrintout(*output, file, printout.Name, printout.Params);
                const BenchSupport::RoutineRun& run = timed.Run;
                out << printout.Label << ": " << BenchSupport::Seconds(run.Ms) << ", " << run.Trips
                    << " round trips (the camp: " << printout.CampTrips << "), " << BenchSupport::PdfPages(run.Written)
                    << " pages, drawing " << BenchSupport::Seconds(timed.DrawMs)
                    << (run.Error.isEmpty() ? QString() : QStringLiteral("  FAILED: ") + run.Error) << Qt::endl;
                failed += int(!run.Error.isEmpty());
                if (run.Error.isEmpty())
                    CheckPrintoutGoals(out, printout.Label + QStringLiteral(" on the camp twice the size"), timed);
                if (run.Error.isEmpty() &&
                    !BenchSupport::SaveOrComparePdf(out, pdfs.Save, pdfs.Compare,
                                                    QStringLiteral("twice-") + printout.Name + QStringLiteral(".pdf"),
                                                    run.Written))
                    ++failed;
                BenchSupport::CheckGoal(out, run.Trips <= printout.CampTrips,
                                        printout.Label + QStringLiteral(": %1 round trips on the camp twice the size, "
                                                                        "%2 on the camp (goal: no more)")
                                                             .arg(run.Trips)
                                                             .arg(printout.CampTrips));
            }
        }
        orvo::InstallOutputDialogs(nullptr);
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    return failed == 0 ? 0 : 1;
}
