// The schedules for the whole camp on a generated camp, against the server
// named by BRELLWICK_DB_*: Camper Schedules of every camper for week 1, Bunk
// Schedules of every bunk for the season, camper schedules by bunk for week
// 1, Staff Schedules of every staff member for week 1 and the Activity
// Schedules of every activity-location for week 1, each to a PDF file.
// Prints each printout's time, round trips and pages, and the time the work
// around its statements took (its drawing); goals, on the camp and on a camp
// twice the size: each within 1.5 s and never more than twice its drawing,
// and the round trips no more on the bigger camp. Each printout is then
// written to a text file, which is timed too and its lines counted (goal:
// 1.5 s, as for the printout). Each printout's text output
// on both camps can be saved (--save-text=folder) and
// compared with a saved one (--compare-text=folder), so that a change to how
// the printouts read their data is shown to print the same pages; so can the
// PDF files (--save-pdf, --compare-pdf), page by page as they are drawn, so
// that a change to the drawing is shown to draw the same pages.
//
//   bench_camp_schedules [--scale=1.0] [--seed=1] [--weeks=8] [--keep]
//                        [--save-text=folder] [--compare-text=folder] [--save-pdf=folder]
//                        [--compare-pdf=folder] [--no-double]
//                        [--only=campers|bunks|bybunk|staff|actlocs]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "reports/launchers/Statements.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

constexpr qint64 kGoalMs = BenchSupport::kPrintoutGoalMs;

struct Printout {
    QString Label, Name, File;
    orvo::ReportParams Params;
};

QString IdText(const QString& sql) { return BenchSupport::Ids(sql).join(QLatin1Char(',')); }

// The printouts of the table, on the camp now open.
std::vector<Printout> CampPrintouts()
{
    const qint64 weekEnd = std::min<qint64>(6, Data::MaxDay);
    const auto days = [](orvo::ReportParams& params, qint64 first, qint64 last) {
        params.Insert(orvo::kDayBeginKey, first);
        params.Insert(orvo::kDayEndKey, last);
    };
    std::vector<Printout> list;
    {
        Printout p{QStringLiteral("Camper Schedules, every camper, week 1"), QStringLiteral("PrintCamperSchedules"),
                   QStringLiteral("campers"), {}};
        p.Params.Insert(QStringLiteral("StaffList"),
                        IdText(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 AND Active<>0 ORDER BY "
                                              "Lastname, Firstname, StaffID")));
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Bunk Schedules, every bunk, season"), QStringLiteral("PrintBunkSchedules"),
                   QStringLiteral("bunks"), {}};
        p.Params.Insert(QStringLiteral("BunkList"), IdText(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")));
        p.Params.Insert(QStringLiteral("ShowStaff"), true);
        days(p.Params, 0, Data::MaxDay);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Camper schedules by bunk, every bunk, week 1"),
                   QStringLiteral("PrintCamperScheduleFromSQL"), QStringLiteral("bybunk"), {}};
        QList<qint64> bunks;
        for (const QString& id : BenchSupport::Ids(QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID")))
            bunks << id.toLongLong();
        // Two campers of one name in one bunk come in the order of their keys,
        // so that two runs print the same pages.
        Reports::BoundStatement statement = Reports::CamperSchedulesByBunk(bunks, 0, weekEnd);
        statement.Sql += QStringLiteral(", staff.StaffID");
        Reports::StoreStatement(p.Params, statement);
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Staff Schedules, every staff member, week 1"), QStringLiteral("PrintStaffSchedules"),
                   QStringLiteral("staff"), {}};
        p.Params.Insert(QStringLiteral("StaffList"),
                        IdText(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType<10 AND Active<>0 ORDER BY "
                                              "Lastname, Firstname, StaffID")));
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    {
        Printout p{QStringLiteral("Activity Schedules, every activity-location, week 1"),
                   QStringLiteral("PrintActivitySchedules"), QStringLiteral("actlocs"), {}};
        p.Params.Insert(QStringLiteral("List"), IdText(QStringLiteral("SELECT ActLocID FROM actloc ORDER BY ActLocID")));
        p.Params.Insert(QStringLiteral("ShowStaff"), true);
        days(p.Params, 0, weekEnd);
        list.push_back(p);
    }
    return list;
}

struct Figures {
    BenchSupport::RoutineRun Pdf;
    qint64 DrawMs = 0;  // the run less the time inside the SQL helpers
    QByteArray Text;
    qint64 TextMs = 0;
    qint64 TextLines = 0, TextWidest = 0;  // the text file's lines, its longest
};

// The text file's figures: its time, lines and longest line.
QString TextFigures(const Figures& f)
{
    return QStringLiteral("text file ") + BenchSupport::Seconds(f.TextMs) + QStringLiteral(", ") +
           QString::number(f.TextLines) + QStringLiteral(" lines, the longest ") + QString::number(f.TextWidest) +
           QStringLiteral(" characters");
}

// The printout's goals: at most 1.5 s and at most twice its drawing.
void CheckPrintoutGoals(QTextStream& out, const QString& label, const Figures& f)
{
    BenchSupport::CheckGoal(out, f.Pdf.Ms <= kGoalMs,
                            label + QStringLiteral(" took ") + BenchSupport::Seconds(f.Pdf.Ms) +
                                QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(kGoalMs) + QLatin1Char(')'));
    BenchSupport::CheckGoal(out, f.Pdf.Ms <= 2 * std::max<qint64>(f.DrawMs, 1),
                            label + QStringLiteral(" took ") + BenchSupport::Seconds(f.Pdf.Ms) +
                                QStringLiteral(", its drawing ") + BenchSupport::Seconds(f.DrawMs) +
                                QStringLiteral(" (goal: at most twice its drawing)"));
    BenchSupport::CheckGoal(out, f.TextMs <= kGoalMs,
                            label + QStringLiteral(" as a text file took ") + BenchSupport::Seconds(f.TextMs) +
                                QStringLiteral(" (goal: at most ") + BenchSupport::Seconds(kGoalMs) + QLatin1Char(')'));
}

Figures RunPrintout(BenchSupport::FileOutput& output, const QString& folder, const Printout& p)
{
    const QString pdf = QDir(folder).filePath(p.File + QStringLiteral(".pdf"));
    BenchSupport::RunRoutine(output, pdf, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationLandscape);  // warm
    Figures figures;
    const quint64 waited = Data::SQLWaitNanoseconds();
    figures.Pdf = BenchSupport::RunRoutine(output, pdf, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationLandscape);
    figures.DrawMs = figures.Pdf.Ms - qint64((Data::SQLWaitNanoseconds() - waited) / 1000000);
    const BenchSupport::RoutineRun text =
        BenchSupport::RunRoutine(output, QDir(folder).filePath(p.File + QStringLiteral(".txt")), p.Name, p.Params,
                                 orvo::kTextFile, orvo::kOrientationLandscape);
    figures.Text = text.Error.isEmpty() ? BenchSupport::WithoutTimes(text.Written) : QByteArray();
    figures.TextMs = text.Ms;
    for (const QByteArray& line : text.Written.split('\n')) {
        ++figures.TextLines;
        figures.TextWidest = std::max<qint64>(figures.TextWidest, QString::fromUtf8(line).size());
    }
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString database = QStringLiteral("bw_bench_camp_schedules");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return failed;
    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(args, spec);
    const QString saveTo = BenchSupport::Option(args, QStringLiteral("save-text"), QString());
    const QString compareWith = BenchSupport::Option(args, QStringLiteral("compare-text"), QString());
    const QString savePdfTo = BenchSupport::Option(args, QStringLiteral("save-pdf"), QString());
    const QString comparePdfWith = BenchSupport::Option(args, QStringLiteral("compare-pdf"), QString());

    BenchSupport::UseReportOptions();
    QTemporaryDir dir;
    auto output = std::make_shared<BenchSupport::FileOutput>();
    orvo::InstallOutputDialogs(output);
    bool failed = false;

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10"))
        << " campers, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType<10"))
        << " staff, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events" << Qt::endl;
    const QString only = BenchSupport::Option(args, QStringLiteral("only"), QString());
    std::vector<Printout> printouts = CampPrintouts();
    if (!only.isEmpty())
        std::erase_if(printouts, [&only](const Printout& p) { return p.File != only; });
    std::vector<quint64> trips;
    for (const Printout& p : printouts) {
        const Figures f = RunPrintout(*output, dir.path(), p);
        out << p.Label << ": ";
        if (!f.Pdf.Error.isEmpty()) {
            failed = true;
            out << "FAILED (" << f.Pdf.Error << ")" << Qt::endl;
            trips.push_back(0);
            continue;
        }
        trips.push_back(f.Pdf.Trips);
        out << BenchSupport::Seconds(f.Pdf.Ms) << ", " << f.Pdf.Trips << " round trips, "
            << BenchSupport::PdfPages(f.Pdf.Written) << " pages, drawing " << BenchSupport::Seconds(f.DrawMs) << "; "
            << TextFigures(f) << Qt::endl;
        CheckPrintoutGoals(out, p.Label, f);
        if (!BenchSupport::SaveOrCompareText(out, saveTo, compareWith, p.File + QStringLiteral(".txt"), f.Text))
            failed = true;
        if (!BenchSupport::SaveOrComparePdf(out, savePdfTo, comparePdfWith, p.File + QStringLiteral(".pdf"),
                                            f.Pdf.Written))
            failed = true;
    }
    orvo::InstallOutputDialogs(nullptr);
    if (!keep) BenchSupport::DropDatabase(database);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        BenchSupport::UseReportOptions();
        orvo::InstallOutputDialogs(output);
        out << "The camp twice the size: "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffType>=10")) << " campers, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks" << Qt::endl;
        std::vector<Printout> again = CampPrintouts();
        if (!only.isEmpty())
            std::erase_if(again, [&only](const Printout& p) { return p.File != only; });
        for (size_t i = 0; i < again.size(); ++i) {
            const Figures f = RunPrintout(*output, dir.path(), again[i]);
            if (!f.Pdf.Error.isEmpty()) {
                failed = true;
                out << again[i].Label << ": FAILED (" << f.Pdf.Error << ")" << Qt::endl;
                continue;
            }
            out << again[i].Label << ": " << BenchSupport::Seconds(f.Pdf.Ms) << ", " << f.Pdf.Trips
                << " round trips (the camp: " << trips[i] << "), " << BenchSupport::PdfPages(f.Pdf.Written)
                << " pages, drawing " << BenchSupport::Seconds(f.DrawMs) << "; " << TextFigures(f) << Qt::endl;
            CheckPrintoutGoals(out, again[i].Label + QStringLiteral(" on the camp twice the size"), f);
            if (!BenchSupport::SaveOrCompareText(out, saveTo, compareWith,
                                                 QStringLiteral("twice-") + again[i].File + QStringLiteral(".txt"), f.Text) ||
                !BenchSupport::SaveOrComparePdf(out, savePdfTo, comparePdfWith,
                                                QStringLiteral("twice-") + again[i].File + QStringLiteral(".pdf"),
                                                f.Pdf.Written))
                failed = true;
            BenchSupport::CheckGoal(out, f.Pdf.Trips <= trips[i],
                                    again[i].Label + QStringLiteral(": %1 round trips on the camp twice the size, %2 "
                                                                    "on the camp (goal: no more)")
                                                         .arg(f.Pdf.Trips)
                                                         .arg(trips[i]));
        }
        orvo::InstallOutputDialogs(nullptr);
        if (!keep) BenchSupport::DropDatabase(bigger);
    }
    return failed ? 1 : 0;
}
