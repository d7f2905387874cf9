// The checking and analysis reports on a generated camp, against the server
// named by BRELLWICK_DB_*: each routine, found by name and with the options
// its report button stores, to a text file. Goals: camper schedule issues over
// the whole season and events with staff issues over the whole season, with
// the event quality cache emptied first and with it filled, each within
// 1 s, on the camp and on the camp twice the size; bunk and staff scheduling
// issues for the first week, first-choice shortfall and request scores under
// 1 s each too. The round trips must not grow with the findings: each
// routine with a range runs again over the first week only, and the round
// trips of both runs are printed side by side with the lines written; the
// camper schedule issues and the events with staff issues also run on a camp
// twice the size (--no-double leaves that out), whose round trips must be no
// more than the camp's. A routine not registered yet is named and skipped.
//
// The text output of the camper schedule issues and of the events with staff
// issues can be saved (--save-text=folder) and compared with a saved one
// (--compare-text=folder), so that a change to how they read their data is
// shown to print the same lines, on both camps (the camp twice the size's
// files end in "-x2"); with them the rows the event quality cache holds after
// each run of the events with staff issues, so that a change to how the
// levels are worked out is shown to leave the same levels and reasons. The
// camper schedule issues run once more after changes to the camp that plant
// findings in each of their sections.
//
//   bench_analysis_reports [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--only=RoutineName]
//                          [--save-text=folder] [--compare-text=folder] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

constexpr qint64 kCheckGoalMs = 1000;

// The rows of the event quality cache, NULL told apart from an empty reason.
QByteArray CacheRows()
{
    return BenchSupport::RowsText(
        QStringLiteral("SELECT EventID, EvQuality, Info IS NULL, Info FROM evq ORDER BY EventID"));
}

struct Run {
    bool Ran = false;
    QString Error;
    qint64 Ms = 0;
    quint64 Trips = 0;
    qint64 Lines = 0;
    QByteArray Text;
};

Run RunToText(BenchSupport::FileOutput& output, const QDir& dir, const QString& name, orvo::ReportParams params)
{
    const BenchSupport::RoutineRun routine = BenchSupport::RunRoutine(
        output, dir.filePath(name + QStringLiteral(".txt")), name, params, orvo::kTextFile, orvo::kOrientationPortrait);
    Run run;
    run.Ran = routine.Error.isEmpty();
    run.Error = routine.Error;
    run.Ms = routine.Ms;
    run.Trips = routine.Trips;
    run.Lines = routine.Written.count('\n');
    run.Text = BenchSupport::WithoutTimes(routine.Written);
    return run;
}

// The options a report button stores for a day range.
using Options = std::function<orvo::ReportParams(qint64 dayBegin, qint64 dayEnd)>;

orvo::ReportParams DayRange(qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.Insert(orvo::kDayBeginKey, dayBegin);
    params.Insert(orvo::kDayEndKey, dayEnd);
    return params;
}

struct Report {
    QString Name;
    QString Label;
    Options Make;
    qint64 GoalMs;
    bool WholeSeason;   // else the first week
    bool Ranged;        // runs again over the first week to compare round trips
    bool ColdCache;     // empties the event quality cache before the measured run
    bool WarmUp;        // one unmeasured run first
    QString TextFile;   // saved and compared under this name; empty: neither
    QString CacheFile;  // the cache's rows after the run saved and compared under this name; empty: neither
};

std::vector<Report> BenchReports()
{
    const Options camperChecks = [](qint64 begin, qint64 end) {
        orvo::ReportParams params = DayRange(begin, end);
        for (const Reports::CamperCheckSection& section : Reports::CamperChecks(begin, end))
            Reports::StoreStatement(params, section.Statement, section.Key);
        return params;
    };
    const Options staffIssues = [](qint64 begin, qint64 end) {
        orvo::ReportParams params;
        Reports::StoreEventStaffIssues(params, begin, end);
        return params;
    };
    const Options shortfall = [](qint64 begin, qint64 end) {
        orvo::ReportParams params = DayRange(begin, end);
        Reports::StoreStatement(params, Reports::FirstChoiceShortfall(begin, end), QStringLiteral("SQL"));
        return params;
    };
    const Options none = [](qint64, qint64) { return orvo::ReportParams(); };
    const QString camperIssues = QStringLiteral("camper_schedule_issues.txt");
    const QString eventStaff = QStringLiteral("events_with_staff_issues.txt");
    return {
        {QStringLiteral("PrintCamperScheduleIssues"), QStringLiteral("camper schedule issues"), camperChecks,
         kCheckGoalMs, true, true, false, true, camperIssues, {}},
        {QStringLiteral("PrintEventStaffIssues"), QStringLiteral("events with staff issues, cold cache"), staffIssues,
         kCheckGoalMs, true, false, true, false, eventStaff, QStringLiteral("evq_cold.txt")},
        {QStringLiteral("PrintEventStaffIssues"), QStringLiteral("events with staff issues, warm cache"), staffIssues,
         kCheckGoalMs, true, true, false, true, eventStaff, QStringLiteral("evq_warm.txt")},
        {QStringLiteral("PrintBunkSchedulingIssues"), QStringLiteral("bunk scheduling issues"), DayRange, kCheckGoalMs, false,
         false, false, true, {}, {}},
        {QStringLiteral("PrintStaffSchedulingIssues"), QStringLiteral("staff scheduling issues"), DayRange, kCheckGoalMs, false,
         false, false, true, {}, {}},
        {QStringLiteral("PrintCampersWithoutFirstChoice"), QStringLiteral("first-choice shortfall"), shortfall, kCheckGoalMs,
         true, true, false, true, {}, {}},
        {QStringLiteral("PrintRequestScores"), QStringLiteral("request scores"), none, kCheckGoalMs, true, false, false, true, {}, {}},
    };
}

// Changes to the camp that give every camper check findings (the generated
// camp has hardly any): campers for the other gender, continued events,
// hard camper limits, a second ticket at one time, hidden tickets and later
// arrivals. Fixed statements, so that every run plants the same findings.
bool PlantCamperFindings()
{
    const char* const statements[] = {
        "UPDATE event SET GenderCamper=3-GenderCamper WHERE GenderCamper IN (1,2) AND EventID % 97 = 0",
        "UPDATE event AS e1 INNER JOIN event AS e2 ON e2.EventID=e1.EventID+1 SET e1.ChainEventID=e2.EventID "
        "WHERE e1.EventID % 83 = 0",
        "UPDATE act SET MaxCampersHardLimit=1 WHERE ActID % 5 = 0",
        "UPDATE event SET MaxCampers=3 WHERE EventID % 7 = 0",
        "INSERT INTO ctkt (EventID, CamperStaffID, Hidden, Choice, NoShow, AutoSched, UpdateBy, UpdateDate, Seq) "
        "SELECT MIN(other.EventID), ctkt.CamperStaffID, 0, 0, 0, 0, 1, '2025-06-01 00:00:00', 0 FROM ctkt "
        "INNER JOIN event AS held ON held.EventID=ctkt.EventID INNER JOIN event AS other ON "
        "other.DayOfCamp=held.DayOfCamp AND other.PeriodID=held.PeriodID AND other.EventID<>held.EventID "
        "WHERE ctkt.CtktID % 211 = 0 GROUP BY ctkt.CtktID, ctkt.CamperStaffID",
        "UPDATE ctkt SET Hidden=1 WHERE CtktID % 101 = 0",
        "UPDATE staff SET StartDate=DATE_ADD(StartDate, INTERVAL 2 DAY) WHERE StaffType>=10 AND StaffID % 31 = 0",
    };
    for (const char* sql : statements)
        if (!Data::SQLExecute(QLatin1String(sql))) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_analysis_reports");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;
    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(args, spec);
    const QString saveTo = BenchSupport::Option(args, QStringLiteral("save-text"), QString());
    const QString compareWith = BenchSupport::Option(args, QStringLiteral("compare-text"), QString());

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);

    const std::vector<Report> reports = BenchReports();
    const auto describeCamp = [&out]() {
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType<10"))
            << " active staff, days 0-" << Data::MaxDay << Qt::endl;
    };
    const qint64 lastDay = Data::MaxDay;
    const qint64 weekEnd = std::min<qint64>(6, lastDay);
    out << "Checking and analysis reports on ";
    describeCamp();
    int flagged = 0;
    bool failed = false;
    BenchSupport::GoalNotes notes;
    const QDir files(dir.path());
    const QString only = BenchSupport::Option(args, QStringLiteral("only"), QString());
    std::vector<quint64> trips(reports.size(), 0);
    for (size_t i = 0; i < reports.size(); ++i) {
        const Report& report = reports[i];
        if (!only.isEmpty() && report.Name != only) continue;
        if (!Reports::FindRoutine(report.Name)) {
            out << report.Label << " (" << report.Name << "): not built yet" << Qt::endl;
            continue;
        }
        const qint64 end = report.WholeSeason ? lastDay : weekEnd;
        if (report.WarmUp) RunToText(*output, files, report.Name, report.Make(0, end));
        if (report.ColdCache) Events::ClearEventQuality(ItemType::Event, 0);
        const Run run = RunToText(*output, files, report.Name, report.Make(0, end));
        const QByteArray cache = report.CacheFile.isEmpty() ? QByteArray() : CacheRows();
        out << report.Label << ", days 0-" << end << ": ";
        if (!run.Error.isEmpty()) {
            ++flagged;
            failed = true;
            out << "FAILED (" << run.Error << ")" << Qt::endl;
            continue;
        }
        trips[i] = run.Trips;
        const bool slow = run.Ms > report.GoalMs;
        flagged += int(slow);
        notes.Check(!slow, report.Label + QStringLiteral(" took ") + BenchSupport::Seconds(run.Ms) +
                               QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(report.GoalMs) + QLatin1Char(')'));
        out << BenchSupport::Seconds(run.Ms) << ", " << run.Trips << " round trips, " << run.Lines << " lines";
        if (report.Ranged && end != weekEnd) {
            if (report.WarmUp) RunToText(*output, files, report.Name, report.Make(0, weekEnd));
            const Run week = RunToText(*output, files, report.Name, report.Make(0, weekEnd));
            const bool steady = week.Error.isEmpty() && week.Trips == run.Trips;
            flagged += int(!steady);
            notes.Check(steady, report.Label + QStringLiteral(": %1 round trips for the season, %2 for the first week "
                                                              "(goal: the same)")
                                                   .arg(run.Trips)
                                                   .arg(week.Trips));
            out << "; first week: " << week.Trips << " round trips, " << week.Lines << " lines";
        }
        out << Qt::endl;
        notes.Print(out);
        if (!report.TextFile.isEmpty() &&
            !BenchSupport::SaveOrCompareText(out, saveTo, compareWith, report.TextFile, run.Text))
            failed = true;
        if (!report.CacheFile.isEmpty() &&
            !BenchSupport::SaveOrCompareText(out, saveTo, compareWith, report.CacheFile, cache))
            failed = true;
    }
    if (only.isEmpty() || only == QStringLiteral("PrintCamperScheduleIssues")) {
        // The camper checks once more, with findings in every section.
        const Report& camperIssues = reports.front();
        if (!PlantCamperFindings()) return 1;
        RunToText(*output, files, camperIssues.Name, camperIssues.Make(0, lastDay));
        const Run run = RunToText(*output, files, camperIssues.Name, camperIssues.Make(0, lastDay));
        out << camperIssues.Label << " with findings planted, days 0-" << lastDay << ": ";
        if (!run.Error.isEmpty()) {
            failed = true;
            out << "FAILED (" << run.Error << ")" << Qt::endl;
        } else {
            out << BenchSupport::Seconds(run.Ms) << ", " << run.Trips << " round trips, " << run.Lines << " lines"
                << Qt::endl;
            flagged += int(!BenchSupport::CheckGoal(
                out, run.Ms <= camperIssues.GoalMs,
                camperIssues.Label + QStringLiteral(" with findings planted took ") + BenchSupport::Seconds(run.Ms) +
                    QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(camperIssues.GoalMs) + QLatin1Char(')')));
            if (!BenchSupport::SaveOrCompareText(out, saveTo, compareWith,
                                                 QStringLiteral("camper_schedule_issues_planted.txt"), run.Text))
                failed = true;
        }
    }
    orvo::InstallOutputDialogs(nullptr);
    BenchSupport::DropUnlessKept(out, database, args);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        out << "The camp twice the size: ";
        describeCamp();
        for (size_t i = 0; i < reports.size(); ++i) {
            const Report& report = reports[i];
            if (report.TextFile.isEmpty() || trips[i] == 0) continue;
            if (report.WarmUp) RunToText(*output, files, report.Name, report.Make(0, Data::MaxDay));
            if (report.ColdCache) Events::ClearEventQuality(ItemType::Event, 0);
            const Run run = RunToText(*output, files, report.Name, report.Make(0, Data::MaxDay));
            const QByteArray cache = report.CacheFile.isEmpty() ? QByteArray() : CacheRows();
            out << report.Label << ", days 0-" << Data::MaxDay << ": ";
            if (!run.Error.isEmpty()) {
                failed = true;
                out << "FAILED (" << run.Error << ")" << Qt::endl;
                continue;
            }
            out << BenchSupport::Seconds(run.Ms) << ", " << run.Trips << " round trips (the camp: " << trips[i]
                << "), " << run.Lines << " lines" << Qt::endl;
            flagged += int(!BenchSupport::CheckGoal(
                out, run.Trips <= trips[i],
                report.Label + QStringLiteral(": %1 round trips on the camp twice the size, %2 on the camp (goal: no more)")
                                   .arg(run.Trips)
                                   .arg(trips[i])));
            flagged += int(!BenchSupport::CheckGoal(
                out, run.Ms <= report.GoalMs,
                report.Label + QStringLiteral(" on the camp twice the size took ") + BenchSupport::Seconds(run.Ms) +
                    QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(report.GoalMs) + QLatin1Char(')')));
            if (!BenchSupport::SaveOrCompareText(out, saveTo, compareWith, BenchSupport::ResultName(1, report.TextFile),
                                                 run.Text))
                failed = true;
            if (!report.CacheFile.isEmpty() &&
                !BenchSupport::SaveOrCompareText(out, saveTo, compareWith,
                                                 BenchSupport::ResultName(1, report.CacheFile), cache))
                failed = true;
        }
        orvo::InstallOutputDialogs(nullptr);
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    out << (flagged == 0 ? QStringLiteral("All built analysis reports meet the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;
    return failed ? 1 : 0;
}
