// The staff reports on a generated camp and on one twice its size, against
// the server named by BRELLWICK_DB_*: every staff report routine, found by
// name, to a PDF file and to a CSV file, over all units, all departments, the
// activities with skills (80 at most), 200 people and the whole season. Goal:
// each run under 1 s and a fixed number of SQL round trips, at most 8, that
// does not grow with the selection, the staff or the camp: each routine runs
// again with half its selection (where it has one) and again after every
// staff member is copied (with skills and tickets), the round trips of all
// runs are printed side by side, and the table of both camps ends the run. A
// routine not registered yet is named and skipped. Every run comes after one
// warm-up run of the same routine, so caches are filled.
//
//   bench_staff_reports [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "orvo/Seams.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <array>
#include <optional>
#include <vector>

namespace {

using BenchSupport::Goal;

constexpr quint64 kGoalTrips = 8;
// Added to the ids of the copied staff, skills and tickets.
constexpr qint64 kCopyOffset = 10000000;

QString FirstHalf(const QStringList& ids) { return ids.mid(0, (ids.size() + 1) / 2).join(QLatin1Char(',')); }

// One staff report: its routine's name, its options over the whole selection
// and, where it has a selection, the same options over about half of it.
struct Report {
    QString Name;
    QVariantMap Options;
    QVariantMap HalfOptions;  // empty: no selection to halve
    QString Selection;        // what the options select, for the printout
    QString Half;             // what the half selects
};

struct Run {
    bool Ran = false;
    QString Error;
    qint64 Ms = 0;
    quint64 Trips = 0;
    QString Detail;  // pages or lines written
};

Run RunOnce(BenchSupport::FileOutput& output, const QDir& dir, const QString& name, const QVariantMap& options, qint64 kind)
{
    orvo::ReportParams params;
    for (auto it = options.begin(); it != options.end(); ++it) params.Insert(it.key(), it.value());
    const bool pdf = kind == orvo::kPDFFile;
    const BenchSupport::RoutineRun routine = BenchSupport::RunRoutine(
        output, dir.filePath(name + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".csv"))), name, params, kind,
        orvo::kOrientationPortrait);
    Run run;
    run.Ran = routine.Error.isEmpty();
    run.Error = routine.Error;
    run.Ms = routine.Ms;
    run.Trips = routine.Trips;
    if (run.Ran)
        run.Detail = pdf ? QString::number(BenchSupport::PdfPages(routine.Written)) + QStringLiteral(" pages")
                         : QString::number(routine.Written.count('\n')) + QStringLiteral(" lines");
    return run;
}

// A warm-up run, then the measured one.
Run Measured(BenchSupport::FileOutput& output, const QDir& dir, const QString& name, const QVariantMap& options, qint64 kind)
{
    RunOnce(output, dir, name, options, kind);
    return RunOnce(output, dir, name, options, kind);
}

// Every active staff member once more (ids moved by kCopyOffset, same bunk,
// unit, departments and plan), with their skills and their staff tickets.
bool CopyStaff()
{
    const QString offset = QString::number(kCopyOffset);
    const QStringList statements{
        QStringLiteral("CREATE TEMPORARY TABLE benchstaff AS SELECT * FROM staff WHERE Active<>0 AND StaffType<10"),
        QStringLiteral("UPDATE benchstaff SET StaffID=StaffID+") + offset,
        QStringLiteral("INSERT INTO staff SELECT * FROM benchstaff"),
        QStringLiteral("CREATE TEMPORARY TABLE benchskill AS SELECT * FROM skill WHERE StaffID+") + offset +
            QStringLiteral(" IN (SELECT StaffID FROM benchstaff)"),
        QStringLiteral("UPDATE benchskill SET SkillID=SkillID+") + offset + QStringLiteral(", StaffID=StaffID+") +
            offset,
        QStringLiteral("INSERT INTO skill SELECT * FROM benchskill"),
        QStringLiteral("CREATE TEMPORARY TABLE benchstkt AS SELECT * FROM stkt WHERE StaffID+") + offset +
            QStringLiteral(" IN (SELECT StaffID FROM benchstaff)"),
        QStringLiteral("UPDATE benchstkt SET StktID=StktID+") + offset + QStringLiteral(", StaffID=StaffID+") + offset,
        QStringLiteral("INSERT INTO stkt SELECT * FROM benchstkt"),
        QStringLiteral("DROP TEMPORARY TABLE benchstaff, benchskill, benchstkt"),
    };
    for (const QString& sql : statements)
        if (!Data::SQLExecute(sql)) return false;
    return true;
}

// Every staff report on the camp connected to, each run noted in the table
// of both camps as that camp's.
void TimeStaffReports(QTextStream& out, BenchSupport::CampTable& table, int camp, const QTemporaryDir& dir)
{
    BenchSupport::ActAsUpdater();
    BenchSupport::UseReportOptions();
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);

    // The selections: all units, all departments, the activities with skills
    // (80 at most), the first 200 active staff members, the whole season.
    const QStringList units =
        BenchSupport::Ids(QStringLiteral("SELECT UnitID FROM unit ORDER BY DisplayOrder, UnitID"));
    const QStringList depts = BenchSupport::Ids(QStringLiteral("SELECT DeptID FROM dept ORDER BY DeptID"));
    const QStringList acts =
        BenchSupport::Ids(QStringLiteral("SELECT DISTINCT ActID FROM skill ORDER BY ActID LIMIT 80"));
    const QStringList people = BenchSupport::Ids(
        QStringLiteral("SELECT StaffID FROM staff WHERE Active<>0 AND StaffType<10 ORDER BY StaffID LIMIT 200"));
    const qint64 lastDay = Data::MaxDay;
    const QVariantMap season{{orvo::kDayBeginKey, 0}, {orvo::kDayEndKey, lastDay}};
    const QVariantMap adjust{{QStringLiteral("AdjustPartTime"), true}};
    const auto count = [](const QStringList& ids, const QString& what) {
        return QString::number(ids.size()) + QLatin1Char(' ') + what;
    };
    const auto half = [](const QStringList& ids, const QString& what) {
        return QString::number((ids.size() + 1) / 2) + QLatin1Char(' ') + what;
    };

    orvo::ReportParams statement;
    Reports::StoreStatement(statement, Reports::ActiveStaffList());
    QVariantMap activeStaff;
    for (const QString& key : statement.Keys()) activeStaff.insert(key, statement.Value(key));

    const QString comma = QStringLiteral(",");
    const QString unitsKey = QStringLiteral("UnitList");
    const QString notesKey = QStringLiteral("TimeOffNotes");
    const QString skillsKey = QStringLiteral("SkillList");
    const QString deptKey = QStringLiteral("DeptID");
    const QString deptsKey = QStringLiteral("DeptList");
    const QString staffKey = QStringLiteral("StaffList");
    std::vector<Report> reports{
        {QStringLiteral("PrintActiveStaffList"), activeStaff, {}, QStringLiteral("every active staff member"), {}},
        {QStringLiteral("PrintUnitRosters"),
         {{unitsKey, units.join(comma)}, {notesKey, true}},
         {{unitsKey, FirstHalf(units)}, {notesKey, true}},
         count(units, QStringLiteral("units")),
         half(units, QStringLiteral("units"))},
        {QStringLiteral("PrintCounselorCoverage"), season, {}, QStringLiteral("the season"), {}},
        {QStringLiteral("PrintSkills"),
         {{skillsKey, acts.join(comma)}, {deptKey, -1}},
         {{skillsKey, FirstHalf(acts)}, {deptKey, -1}},
         count(acts, QStringLiteral("activities")),
         half(acts, QStringLiteral("activities"))},
        {QStringLiteral("PrintSkillLevel"), {{QStringLiteral("MinLevel"), 1}}, {}, QStringLiteral("level 1 and up"),
         {}},
        {QStringLiteral("PrintDaysNightsOff"), adjust, {}, QStringLiteral("part time adjusted"), {}},
        {QStringLiteral("PrintTimeOffPlans"), adjust, {}, QStringLiteral("part time adjusted"), {}},
        {QStringLiteral("PrintDeptStaffList"),
         {{deptsKey, depts.join(comma)}},
         {{deptsKey, FirstHalf(depts)}},
         count(depts, QStringLiteral("departments")),
         half(depts, QStringLiteral("departments"))},
        {QStringLiteral("PrintPlacards"),
         {{staffKey, people.join(comma)}},
         {{staffKey, FirstHalf(people)}},
         count(people, QStringLiteral("people")),
         half(people, QStringLiteral("people"))},
        {QStringLiteral("PrintStaffDeptMix"), season, {}, QStringLiteral("the season"), {}},
        {QStringLiteral("PrintTimeOffConflicts"), {}, {}, QStringLiteral("the season"), {}},
        {QStringLiteral("PrintTimeOffStaffList"), {}, {}, QStringLiteral("every active staff member"), {}},
    };

    struct Kind {
        qint64 Code;
        const char* Name;
    };
    const Kind kinds[] = {{orvo::kPDFFile, "PDF"}, {orvo::kCSVFile, "CSV"}};
    // Round trips per report and kind: whole selection, half of it, after the copies.
    struct Trips {
        std::optional<quint64> Whole, Half, Copied;
    };
    std::vector<std::array<Trips, 2>> trips(reports.size());
    std::vector<bool> built(reports.size());
    int flagged = 0;
    BenchSupport::GoalNotes notes;

    out << "Staff reports on " << units.size() << " units, " << depts.size() << " departments, " << acts.size()
        << " activities with skills, " << people.size() << " of "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType<10"))
        << " active staff, days 0-" << lastDay << " (goal: each under 1 s, at most " << kGoalTrips
        << " round trips, the same for any size)" << Qt::endl;
    for (size_t r = 0; r < reports.size(); ++r) {
        const Report& report = reports[r];
        built[r] = bool(Reports::FindRoutine(report.Name));
        if (!built[r]) {
            out << report.Name << ": not built yet" << Qt::endl;
            continue;
        }
        out << report.Name << " (" << report.Selection << ")" << Qt::endl;
        for (size_t k = 0; k < 2; ++k) {
            const Run run = Measured(*output, QDir(dir.path()), report.Name, report.Options, kinds[k].Code);
            BenchSupport::StepFigures figures;
            figures.Ms = double(run.Ms);
            figures.Trips = run.Trips;
            figures.Runs = 1;
            figures.Error = run.Error;
            table.Note(camp, report.Name + QLatin1Char(' ') + QLatin1String(kinds[k].Name), Goal::CampWork, figures);
            if (!run.Error.isEmpty()) {
                ++flagged;
                continue;
            }
            trips[r][k].Whole = run.Trips;
            const bool slow = run.Ms > BenchSupport::kCampWorkGoalMs;
            const bool many = run.Trips > kGoalTrips;
            flagged += int(slow) + int(many);
            notes.Check(!many,
                        report.Name + QStringLiteral(" took %1 round trips (goal: at most %2)").arg(run.Trips).arg(kGoalTrips));
            out << "    " << run.Detail << (slow ? "  SLOW (goal: under 1 s)" : "")
                << (many ? "  TOO MANY ROUND TRIPS (goal: at most 8)" : "") << Qt::endl;
            notes.Print(out);
            if (report.HalfOptions.isEmpty()) continue;
            const Run halfRun = Measured(*output, QDir(dir.path()), report.Name, report.HalfOptions, kinds[k].Code);
            if (halfRun.Error.isEmpty()) trips[r][k].Half = halfRun.Trips;
        }
    }

    // Every active staff member copied; the placards take the copies of
    // their people too.
    const bool copied = CopyStaff();
    const qint64 staffNow =
        BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE Active<>0 AND StaffType<10"));
    out << Qt::endl
        << "Round trips with the whole selection / half of it / after copying the staff (" << staffNow
        << " active staff now):" << Qt::endl;
    QStringList morePeople = people;
    for (const QString& id : people) morePeople << QString::number(id.toLongLong() + kCopyOffset);
    for (size_t r = 0; r < reports.size(); ++r) {
        if (!built[r]) continue;
        Report& report = reports[r];
        if (report.Name == QStringLiteral("PrintPlacards")) report.Options.insert(staffKey, morePeople.join(comma));
        out << "  " << report.Name;
        if (!report.Half.isEmpty()) out << " (half: " << report.Half << ")";
        out << ":";
        for (size_t k = 0; k < 2; ++k) {
            Trips& t = trips[r][k];
            if (copied && t.Whole) {
                const Run run = Measured(*output, QDir(dir.path()), report.Name, report.Options, kinds[k].Code);
                if (run.Error.isEmpty()) t.Copied = run.Trips;
            }
            const auto text = [](const std::optional<quint64>& n) {
                return n ? QString::number(*n) : QStringLiteral("-");
            };
            if (!t.Whole) {
                out << "  " << kinds[k].Name << " failed";  // counted above
                continue;
            }
            bool steady = t.Copied && *t.Copied == *t.Whole;
            if (!report.HalfOptions.isEmpty() && !(t.Half && *t.Half == *t.Whole)) steady = false;
            flagged += int(!steady);
            out << "  " << kinds[k].Name << " " << text(t.Whole) << " / "
                << (report.HalfOptions.isEmpty() ? QStringLiteral("n/a") : text(t.Half)) << " / " << text(t.Copied)
                << (steady ? "" : " (NOT STEADY)");
        }
        out << Qt::endl;
    }
    out << (flagged == 0 ? QStringLiteral("All built staff reports meet the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;

    orvo::InstallOutputDialogs(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    QTemporaryDir dir;
    BenchSupport::CampTable table(out);
    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_staff_reports"), [&](int camp) {
        TimeStaffReports(out, table, camp, dir);
        return true;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), true);
}
