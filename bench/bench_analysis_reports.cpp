// The checking and analysis reports on a generated camp, against the server
// named by BRELLWICK_DB_*: each routine, found by name and with the options
// its report button stores, to a text file. Goals: camper schedule issues over
// the whole season under 10 s; events with staff issues over the whole season
// under 15 s with the event quality cache emptied first and under 2 s with it
// filled; bunk and staff scheduling issues for the first week under 5 s each;
// first-choice shortfall and request scores under 3 s each. The round trips
// must not grow with the findings: each routine with a range runs again over
// the first week only, and the round trips of both runs are printed side by
// side with the lines written. The texts of the events with staff issues are
// read 500 events a query, so there the round trips grow by that step only. A routine not registered yet is named and
// skipped.
//
//   bench_analysis_reports [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--only=RoutineName]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

namespace {

struct Run {
    bool Ran = false;
    QString Error;
    qint64 Ms = 0;
    quint64 Trips = 0;
    qint64 Lines = 0;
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
    bool Batched;       // texts read 500 findings a query
};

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

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);

    const Options camperChecks = [](qint64 begin, qint64 end) {
        orvo::ReportParams params = DayRange(begin, end);
        for (const Reports::CamperCheckSection& section : Reports::CamperChecks(begin, end))
            Reports::StoreStatement(params, section.Statement, section.Key);
        return params;
    };
    const Options staffIssues = [](qint64 begin, qint64 end) {
        orvo::ReportParams params = DayRange(begin, end);
        Reports::StoreStatement(params, Reports::EventStaffIssues(begin, end));
        return params;
    };
    const Options shortfall = [](qint64 begin, qint64 end) {
        orvo::ReportParams params = DayRange(begin, end);
        Reports::StoreStatement(params, Reports::FirstChoiceShortfall(begin, end), QStringLiteral("SQL"));
        return params;
    };
    const Options none = [](qint64, qint64) { return orvo::ReportParams(); };

    const std::vector<Report> reports{
        {QStringLiteral("PrintCamperScheduleIssues"), QStringLiteral("camper schedule issues"), camperChecks, 10000,
         true, true, false, true, false},
        {QStringLiteral("PrintEventStaffIssues"), QStringLiteral("events with staff issues, cold cache"), staffIssues,
         15000, true, false, true, false, true},
        {QStringLiteral("PrintEventStaffIssues"), QStringLiteral("events with staff issues, warm cache"), staffIssues,
         2000, true, true, false, true, true},
        {QStringLiteral("PrintBunkSchedulingIssues"), QStringLiteral("bunk scheduling issues"), DayRange, 5000, false,
         false, false, true, false},
        {QStringLiteral("PrintStaffSchedulingIssues"), QStringLiteral("staff scheduling issues"), DayRange, 5000, false,
         false, false, true, false},
        {QStringLiteral("PrintCampersWithoutFirstChoice"), QStringLiteral("first-choice shortfall"), shortfall, 3000,
         true, true, false, true, false},
        {QStringLiteral("PrintRequestScores"), QStringLiteral("request scores"), none, 3000, true, false, false, true, false},
    };

    const qint64 lastDay = Data::MaxDay;
    const qint64 weekEnd = std::min<qint64>(6, lastDay);
    out << "Checking and analysis reports on "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType<10"))
        << " active staff, days 0-" << lastDay << Qt::endl;
    int flagged = 0;
    BenchSupport::GoalNotes notes;
    const QDir files(dir.path());
    const QString only = BenchSupport::Option(args, QStringLiteral("only"), QString());
    for (const Report& report : reports) {
        if (!only.isEmpty() && report.Name != only) continue;
        if (!Reports::FindRoutine(report.Name)) {
            out << report.Label << " (" << report.Name << "): not built yet" << Qt::endl;
            continue;
        }
        const qint64 end = report.WholeSeason ? lastDay : weekEnd;
        if (report.WarmUp) RunToText(*output, files, report.Name, report.Make(0, end));
        if (report.ColdCache) Events::ClearEventQuality(ItemType::Event, 0);
        const Run run = RunToText(*output, files, report.Name, report.Make(0, end));
        out << report.Label << ", days 0-" << end << ": ";
        if (!run.Error.isEmpty()) {
            ++flagged;
            out << "FAILED (" << run.Error << ")" << Qt::endl;
            continue;
        }
        const bool slow = run.Ms > report.GoalMs;
        flagged += int(slow);
        notes.Check(!slow, report.Label + QStringLiteral(" took ") + BenchSupport::Seconds(run.Ms) +
                               QStringLiteral(" (goal: under ") + BenchSupport::Seconds(report.GoalMs) + QLatin1Char(')'));
        out << BenchSupport::Seconds(run.Ms) << ", " << run.Trips << " round trips, " << run.Lines << " lines"
            << (slow ? QStringLiteral("  SLOW (goal: under ") + BenchSupport::Seconds(report.GoalMs) + QLatin1Char(')')
                     : QString());
        if (report.Ranged && end != weekEnd) {
            const Run week = RunToText(*output, files, report.Name, report.Make(0, weekEnd));
            const bool steady = week.Error.isEmpty() && (week.Trips == run.Trips || report.Batched);
            flagged += int(!steady);
            out << "; first week: " << week.Trips << " round trips, " << week.Lines << " lines"
                << (steady ? (report.Batched ? "  (texts by 500 events)" : "") : "  (ROUND TRIPS GROW WITH THE FINDINGS)");
        }
        out << Qt::endl;
        notes.Print(out);
    }
    out << (flagged == 0 ? QStringLiteral("All built analysis reports meet the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;

    orvo::InstallOutputDialogs(nullptr);
    BenchSupport::DropUnlessKept(out, database, args);
    return 0;
}
