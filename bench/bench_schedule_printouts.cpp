// The schedule printouts on a generated camp, against the server named by
// BRELLWICK_DB_*: the bunk schedules of every bunk for the first week with
// the bunks' staff, to a PDF file (goal: under 1.5 s, at most 10 SQL round
// trips a grid), and the department events of one day for every department
// with chains, staff and campers, to a text file (goal: under 1 s, round
// trips the same with twice the events). --trace lists the statements of the
// run with twice the events. Prints time, round trips and pages.
//
//   bench_schedule_printouts [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/Debug.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/Reports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr double kPrintoutGoalSeconds = 1.5;
constexpr double kReportGoalSeconds = 1.0;

QString IdList(const QString& sql)
{
    QStringList ids;
    Data::RowSet rows;
    if (Data::SQLSelect(rows, sql))
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << QString::number(rows.Column(0).IntegerValue());
    return ids.join(QLatin1Char(','));
}

struct Run {
    double Seconds = 0;
    quint64 Trips = 0;
    QString Text;
};

Run RunReport(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind, const QString& file)
{
    orvo::ReportParams params;
    params.SetCallback(std::move(routine));
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    QFile::remove(file);
    const quint64 before = Data::DB->RoundTrips();
    QElapsedTimer timer;
    timer.start();
    orvo::RunReport(QStringLiteral("Bench"), orvo::kOrientationLandscape, true, params, true, kind);
    Run run;
    run.Seconds = timer.nsecsElapsed() / 1e9;
    run.Trips = Data::DB->RoundTrips() - before;
    QFile written(file);
    if (written.open(QIODevice::ReadOnly)) run.Text = QString::fromLatin1(written.readAll());
    return run;
}

int PdfPages(const QString& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(pdf.count(page));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    InstallPrompter(std::make_shared<BenchSupport::PrintingPrompter>());
    if (!BenchSupport::RequireServer()) return 2;
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::CampSpecFromArguments(args, spec)) return 2;
    const bool keep = args.contains(QStringLiteral("--keep"));
    const QString database = QStringLiteral("bw_bench_printouts");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);
    bool ok = true;

    // Bunk schedules: every bunk, week 1, with staff, to PDF.
    const QString bunks = IdList(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"));
    const qint64 grids = bunks.isEmpty() ? 0 : bunks.count(QLatin1Char(',')) + 1;
    output->File = dir.filePath(QStringLiteral("bunks.pdf"));
    const QVariantMap bunkOptions{{QStringLiteral("BunkList"), bunks}, {QStringLiteral("DayBegin"), 0},
                                  {QStringLiteral("DayEnd"), std::min<qint64>(6, Data::MaxDay)},
                                  {QStringLiteral("ShowStaff"), true}};
    RunReport(Reports::PrintBunkSchedules, bunkOptions, orvo::kPDFFile, output->File);  // caches filled
    const Run bunkRun = RunReport(Reports::PrintBunkSchedules, bunkOptions, orvo::kPDFFile, output->File);
    const double perGrid = grids > 0 ? double(bunkRun.Trips) / double(grids) : 0;
    const bool bunkOk = bunkRun.Seconds < kPrintoutGoalSeconds && perGrid <= 10;
    ok = ok && bunkOk;
    out << "Bunk schedules, " << grids << " bunks, week 1, staff shown, to PDF: " << QString::number(bunkRun.Seconds, 'f', 3)
        << " s, " << bunkRun.Trips << " SQL round trips (" << QString::number(perGrid, 'f', 1) << " a grid), "
        << PdfPages(bunkRun.Text) << " pages" << (bunkOk ? "" : "  (goal: under 1.5 s, at most 10 a grid)") << Qt::endl;

    // Department events: every department, the busiest day, to text; then
    // with the day's events doubled, which must not change the round trips.
    const QString depts = IdList(QStringLiteral("SELECT DeptID FROM dept ORDER BY DeptID"));
    const qint64 day = BenchSupport::FirstValue(
        QStringLiteral("SELECT DayOfCamp FROM event GROUP BY DayOfCamp ORDER BY COUNT(*) DESC LIMIT 1"));
    output->File = dir.filePath(QStringLiteral("depts.txt"));
    const QVariantMap deptOptions{{QStringLiteral("DeptList"), depts}, {QStringLiteral("DayOfCamp"), day},
                                  {QStringLiteral("EType"), -1}, {QStringLiteral("ShowStaff"), true},
                                  {QStringLiteral("IncludeCampers"), true}, {QStringLiteral("Chains"), true},
                                  {QStringLiteral("PageBreaks"), false}};
    RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);  // caches filled
    const qint64 events = BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE DayOfCamp=") +
                                                   QString::number(day));
    const Run deptRun = RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);
    out << "Department events, day " << day << " (" << events << " events), chains, staff and campers, to text: "
        << QString::number(deptRun.Seconds, 'f', 3) << " s, " << deptRun.Trips << " SQL round trips, "
        << deptRun.Text.size() << " characters" << Qt::endl;
    // The day's events once more, as copies with their tickets.
    Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE benchcopy AS SELECT * FROM event WHERE DayOfCamp=?"), {day});
    Data::SQLExecute(QStringLiteral("UPDATE benchcopy SET EventID=EventID+10000000, ChainEventID=0"));
    Data::SQLExecute(QStringLiteral("INSERT INTO event SELECT * FROM benchcopy"));
    for (const char* table : {"stkt", "btkt", "ctkt"}) {
        const QString name = QString::fromLatin1(table);
        const QString key = name.left(1).toUpper() + name.mid(1) + QStringLiteral("ID");
        Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE benchtickets AS SELECT * FROM ") + name +
                         QStringLiteral(" WHERE EventID IN (SELECT EventID-10000000 FROM benchcopy)"));
        Data::SQLExecute(QStringLiteral("UPDATE benchtickets SET ") + key + QStringLiteral("=") + key +
                         QStringLiteral("+10000000, EventID=EventID+10000000"));
        Data::SQLExecute(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" SELECT * FROM benchtickets"));
        Data::SQLExecute(QStringLiteral("DROP TEMPORARY TABLE benchtickets"));
    }
    RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);  // statements prepared
    // --trace: the statements of the doubled run, by their beginning, most frequent first.
    QHash<QString, int> statements;
    if (args.contains(QStringLiteral("--trace"))) {
        Data::DebugSQL = true;
        Debug::SetWindow([&statements](const QString& line) { ++statements[line.left(90)]; });
    }
    const Run doubled = RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);
    Data::DebugSQL = false;
    Debug::SetWindow(nullptr);
    for (auto it = statements.begin(); it != statements.end(); ++it)
        if (it.value() > 3) out << "    " << it.value() << "x " << it.key() << Qt::endl;
    const bool deptOk = deptRun.Seconds < kReportGoalSeconds && doubled.Trips == deptRun.Trips;
    ok = ok && deptOk;
    out << "  with the day's events doubled: " << QString::number(doubled.Seconds, 'f', 3) << " s, " << doubled.Trips
        << " SQL round trips" << (deptOk ? "" : "  (goal: under 1 s once, round trips unchanged)") << Qt::endl;

    orvo::InstallOutputDialogs(nullptr);
    if (!keep) BenchSupport::DropDatabase(database);
    return ok ? 0 : 1;
}
