// The schedule printouts on a generated camp and on one twice its size,
// against the server named by BRELLWICK_DB_*: the bunk schedules of every
// bunk for the first week with the bunks' staff, to a PDF file (goal: within
// 1.5 s and twice its drawing, at most 10 SQL round trips a grid), and the
// department events of one day for every department with chains, staff and
// campers, to a text file (goal: within 1 s), again with the day's events
// doubled (goal: the same round trips); on the camp twice the size no more
// round trips than on the camp. --trace lists the statements each run sends
// more than once. The PDF and the text output (its lines sorted) can be saved
// (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_schedule_printouts [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double] [--trace]
//                            [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/Reports.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using BenchSupport::Goal;

// The round trips a bunk's grid may take.
constexpr double kTripsAGrid = 10;

QString IdList(const QString& sql)
{
    QStringList ids;
    Data::RowSet rows;
    if (Data::SQLSelect(rows, sql))
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << QString::number(rows.Column(0).IntegerValue());
    return ids.join(QLatin1Char(','));
}

struct Run {
    BenchSupport::StepFigures Figures;
    QByteArray Written;  // the file's bytes
};

Run RunReport(orvo::ReportCallback routine, const QVariantMap& options, qint64 kind, const QString& file)
{
    orvo::ReportParams params;
    params.SetCallback(std::move(routine));
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    QFile::remove(file);
    BenchSupport::StepRuns timed;
    timed.Begin();
    orvo::RunReport(QStringLiteral("Bench"), orvo::kOrientationLandscape, true, params, true, kind);
    timed.End();
    Run run;
    run.Figures = timed.Figures();
    QFile written(file);
    if (written.open(QIODevice::ReadOnly)) run.Written = written.readAll();
    if (run.Written.isEmpty()) run.Figures.Error = QStringLiteral("nothing was written");
    return run;
}

// The lines of a text output without its time stamps, sorted: the report
// lists the events of one area and period in no fixed order, so two runs are
// compared by the lines they print.
QByteArray SortedLines(const QByteArray& text)
{
    QList<QByteArray> lines = BenchSupport::WithoutTimes(text).split('\n');
    std::sort(lines.begin(), lines.end());
    return lines.join('\n');
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_printouts"), [&](int camp) {
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);

        // Bunk schedules: every bunk, week 1, with staff, to PDF.
        const QString bunks = IdList(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"));
        const qint64 grids = bunks.isEmpty() ? 0 : bunks.count(QLatin1Char(',')) + 1;
        output->File = dir.filePath(QStringLiteral("bunks.pdf"));
        const QVariantMap bunkOptions{{QStringLiteral("BunkList"), bunks}, {QStringLiteral("DayBegin"), 0},
                                      {QStringLiteral("DayEnd"), std::min<qint64>(6, Data::MaxDay)},
                                      {QStringLiteral("ShowStaff"), true}};
        RunReport(Reports::PrintBunkSchedules, bunkOptions, orvo::kPDFFile, output->File);  // caches filled
        const Run bunkRun = RunReport(Reports::PrintBunkSchedules, bunkOptions, orvo::kPDFFile, output->File);
        table.Note(camp, QStringLiteral("bunk schedules of every bunk, week 1, staff shown"), Goal::Printout,
                   bunkRun.Figures);
        const double perGrid = grids > 0 ? double(bunkRun.Figures.Trips) / double(grids) : 0;
        out << "    " << grids << " bunks, " << QString::number(perGrid, 'f', 1) << " round trips a grid, "
            << BenchSupport::PdfPages(bunkRun.Written) << " pages" << Qt::endl;
        BenchSupport::CheckGoal(out, perGrid <= kTripsAGrid,
                                QStringLiteral("the bunk schedules took %1 round trips a grid (goal: at most %2)")
                                    .arg(QString::number(perGrid, 'f', 1))
                                    .arg(kTripsAGrid));
        same = BenchSupport::SaveOrComparePdf(out, options.SaveTo, options.CompareWith,
                                              BenchSupport::ResultName(camp, QStringLiteral("bunks.pdf")),
                                              bunkRun.Written) &&
               same;

        // Department events: every department, the busiest day, to text; then
        // with the day's events doubled, which must not change the round trips.
        const QString depts = IdList(QStringLiteral("SELECT DeptID FROM dept ORDER BY DeptID"));
        const qint64 day = BenchSupport::FirstValue(
            QStringLiteral("SELECT DayOfCamp FROM event GROUP BY DayOfCamp ORDER BY COUNT(*) DESC, DayOfCamp LIMIT 1"));
        output->File = dir.filePath(QStringLiteral("depts.txt"));
        const QVariantMap deptOptions{{QStringLiteral("DeptList"), depts}, {QStringLiteral("DayOfCamp"), day},
                                      {QStringLiteral("EType"), -1}, {QStringLiteral("ShowStaff"), true},
                                      {QStringLiteral("IncludeCampers"), true}, {QStringLiteral("Chains"), true},
                                      {QStringLiteral("PageBreaks"), false}};
        RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);  // caches filled
        const qint64 events =
            BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE DayOfCamp=?"), {Data::Id(day)});
        const Run deptRun = RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);
        table.Note(camp, QStringLiteral("department events of the busiest day, to text"), Goal::CampWork,
                   deptRun.Figures);
        out << "    day " << day << ", " << events << " events, chains, staff and campers, " << deptRun.Written.size()
            << " characters" << Qt::endl;
        same = options.Keep(out, camp, QStringLiteral("depts.txt"), SortedLines(deptRun.Written)) && same;
        // The day's events once more, as copies with their tickets.
        Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE benchcopy AS SELECT * FROM event WHERE DayOfCamp=?"),
                         {day});
        Data::SQLExecute(QStringLiteral("UPDATE benchcopy SET EventID=EventID+10000000, ChainEventID=0"));
        Data::SQLExecute(QStringLiteral("INSERT INTO event SELECT * FROM benchcopy"));
        for (const char* tickets : {"stkt", "btkt", "ctkt"}) {
            const QString name = QString::fromLatin1(tickets);
            const QString key = name.left(1).toUpper() + name.mid(1) + QStringLiteral("ID");
            Data::SQLExecute(QStringLiteral("CREATE TEMPORARY TABLE benchtickets AS SELECT * FROM ") + name +
                             QStringLiteral(" WHERE EventID IN (SELECT EventID-10000000 FROM benchcopy)"));
            Data::SQLExecute(QStringLiteral("UPDATE benchtickets SET ") + key + QStringLiteral("=") + key +
                             QStringLiteral("+10000000, EventID=EventID+10000000"));
            Data::SQLExecute(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" SELECT * FROM benchtickets"));
            Data::SQLExecute(QStringLiteral("DROP TEMPORARY TABLE benchtickets"));
        }
        Data::SQLExecute(QStringLiteral("DROP TEMPORARY TABLE benchcopy"));
        RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);  // statements prepared
        const Run doubled = RunReport(Reports::PrintDeptEvents, deptOptions, orvo::kTextFile, output->File);
        table.Note(camp, QStringLiteral("department events, the day's events doubled"), Goal::CampWork,
                   doubled.Figures);
        BenchSupport::CheckGoal(out, doubled.Figures.Trips == deptRun.Figures.Trips,
                                QStringLiteral("the department events took %1 round trips with the day's events "
                                               "doubled, %2 without (goal: the same)")
                                    .arg(doubled.Figures.Trips)
                                    .arg(deptRun.Figures.Trips));
        orvo::InstallOutputDialogs(nullptr);
        return bunkRun.Figures.Error.isEmpty() && deptRun.Figures.Error.isEmpty() && doubled.Figures.Error.isEmpty();
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
