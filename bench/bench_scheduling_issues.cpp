// The bunk and staff scheduling issue reports on a generated camp, against the
// server named by BRELLWICK_DB_*: each report over the first week and over the
// second, to a text file and into the issue list, with the time, the SQL round
// trips and what was found. Goal: each run within 5 s, with round trips that
// do not grow with the number of bunks or staff members (the checks are read
// for all of them at once). Every run comes after one warm-up run of the same
// report.
//
//   bench_scheduling_issues [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

constexpr qint64 kGoalMs = 5000;

// The issue list: rows counted.
struct CountingIssues : orvo::IssueList {
    qint64 Rows = 0;
    void AddRow(const QString&, qint64, qint64) override { ++Rows; }
    void SetTitle(const QString&) override {}
    void HideControls(bool, bool) override {}
    void ClearRows() override { Rows = 0; }
};

// Files, and one issue list the runs share.
struct Output : BenchSupport::FileOutput {
    CountingIssues Issues;
    orvo::IssueList* NewIssueList() override { return &Issues; }
};

struct Run {
    bool Ran = false;
    qint64 Ms = 0;
    quint64 Trips = 0;
    qint64 Lines = 0;  // on the text file, or rows of the issue list
};

Run RunOnce(Output& output, const QString& name, qint64 first, qint64 last, qint64 kind)
{
    orvo::ReportParams params;
    params.SetCallback(Reports::FindRoutine(name));
    params.Insert(orvo::kDayBeginKey, first);
    params.Insert(orvo::kDayEndKey, last);
    QFile::remove(output.File);
    Run run;
    const BenchSupport::Measure measure;
    output.Issues.Rows = 0;
    run.Ran = kind == orvo::kIssueList ? orvo::RunIssueReport(name, params, true)
                                       : orvo::RunReport(name, orvo::kOrientationPortrait, true, params, true, kind);
    run.Ms = measure.Ms();
    run.Trips = measure.Trips();
    QFile written(output.File);
    if (kind == orvo::kIssueList)
        run.Lines = output.Issues.Rows;
    else if (run.Ran && written.open(QIODevice::ReadOnly))
        run.Lines = written.readAll().count('\n');
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_scheduling_issues");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<Output>();
    output->File = dir.filePath(QStringLiteral("issues.txt"));
    orvo::InstallOutputDialogs(output);

    out << "Scheduling issue reports, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk"))
        << " bunks, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10 AND Active<>0"))
        << " active staff\n";
    bool ok = true;
    for (const char* name : {"PrintBunkSchedulingIssues", "PrintStaffSchedulingIssues"}) {
        const QString routine = QString::fromLatin1(name);
        for (const qint64 week : {0, 1}) {
            const qint64 first = 7 * week, last = first + 6;
            RunOnce(*output, routine, first, last, orvo::kTextFile);
            const Run text = RunOnce(*output, routine, first, last, orvo::kTextFile);
            const Run issues = RunOnce(*output, routine, first, last, orvo::kIssueList);
            out << QStringLiteral("  %1 days %2-%3: text %4 ms, %5 round trips, %6 lines; issue list %7 ms, %8 round trips, %9 rows\n")
                       .arg(routine)
                       .arg(first)
                       .arg(last)
                       .arg(text.Ms)
                       .arg(text.Trips)
                       .arg(text.Lines)
                       .arg(issues.Ms)
                       .arg(issues.Trips)
                       .arg(issues.Lines);
            if (!text.Ran || !issues.Ran || text.Ms > kGoalMs || issues.Ms > kGoalMs) {
                out << "    over the goal of " << kGoalMs << " ms or not finished\n";
                ok = false;
            }
        }
    }
    out.flush();
    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
