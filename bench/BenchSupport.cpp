#include "BenchSupport.h"

#include "app/ModuleState.h"
#include "data/App.h"
#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/SQL.h"
#include "orvo/Orvo.h"
#include "reports/launchers/Routines.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>
#include <exception>
#include <utility>

namespace BenchSupport {

int PrintingPrompter::ShowMessage(const MessageRequest& request)
{
    QTextStream(stderr) << request.Message << " " << request.Explanation.left(300) << Qt::endl;
    return 1;
}

Measure::Measure() : trips_(Data::DB->RoundTrips()) { timer_.start(); }

RoutineRun RunRoutine(FileOutput& output, const QString& path, const QString& name, orvo::ReportParams params,
                      qint64 kind, qint64 orientation)
{
    params.SetCallback(Reports::FindRoutine(name));
    output.File = path;
    QFile::remove(path);
    RoutineRun run;
    const Measure measure;
    try {
        if (!orvo::RunReport(name, orientation, true, params, true, kind))
            run.Error = QStringLiteral("the report did not finish");
    } catch (const orvo::MissingReportParam& missing) {
        run.Error = QStringLiteral("missing option ") + missing.Key();
    } catch (const std::exception& error) {
        run.Error = QString::fromLocal8Bit(error.what());
    }
    run.Ms = measure.Ms();
    run.Trips = measure.Trips();
    QFile written(path);
    if (run.Error.isEmpty() && written.open(QIODevice::ReadOnly)) run.Written = written.readAll();
    return run;
}

int TimePdfPrintouts(QTextStream& out, FileOutput& output, const QString& folder,
                     const std::vector<PdfPrintout>& printouts, const QString& what, int* failed)
{
    int flagged = 0;
    for (const PdfPrintout& p : printouts) {
        if (!Reports::FindRoutine(p.Name)) {
            out << p.Label << " (" << p.Name << "): not built yet" << Qt::endl;
            continue;
        }
        const QString file = QDir(folder).filePath(p.Name + QStringLiteral(".pdf"));
        RunRoutine(output, file, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationPortrait);
        const RoutineRun run = RunRoutine(output, file, p.Name, p.Params, orvo::kPDFFile, orvo::kOrientationPortrait);
        out << p.Label << ": ";
        if (!run.Error.isEmpty()) {
            ++flagged;
            if (failed) ++*failed;
            out << "FAILED (" << run.Error << ")" << Qt::endl;
            continue;
        }
        const bool slow = run.Ms > p.GoalMs;
        flagged += int(slow);
        out << Seconds(run.Ms) << ", " << run.Trips << " round trips, " << PdfPages(run.Written) << " pages"
            << Qt::endl;
        CheckGoal(out, !slow, p.Label + QStringLiteral(" took ") + Seconds(run.Ms) + QStringLiteral(" (goal: under ") +
                                  Seconds(p.GoalMs) + QLatin1Char(')'));
    }
    out << (flagged == 0 ? QStringLiteral("All built ") + what + QStringLiteral(" meet the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;
    return flagged;
}

bool CheckGoal(QTextStream& out, bool met, const QString& text)
{
    if (!met) out << "over goal: " << text << Qt::endl;
    return met;
}

bool GoalNotes::Check(bool met, const QString& text)
{
    if (!met) notes_ << text;
    return met;
}

void GoalNotes::Print(QTextStream& out)
{
    for (const QString& note : std::exchange(notes_, {})) CheckGoal(out, false, note);
}

int PdfPages(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(pdf).count(page));
}

QString Seconds(qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3) + QStringLiteral(" s"); }

QByteArray WithoutTimes(const QByteArray& text)
{
    static const QRegularExpression printed(QStringLiteral("(^|\\n)Printed [^\\n]*"));
    return QString::fromLatin1(text).replace(printed, QStringLiteral("\\1Printed")).toLatin1();
}

bool SaveOrCompareText(QTextStream& out, const QString& saveTo, const QString& compareWith, const QString& name,
                       const QByteArray& text)
{
    bool fine = true;
    if (!saveTo.isEmpty()) {
        QDir().mkpath(saveTo);
        QFile file(QDir(saveTo).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            out << "  could not save the text output to " << file.fileName() << Qt::endl;
            fine = false;
        }
    }
    if (!compareWith.isEmpty()) {
        QFile file(QDir(compareWith).filePath(name));
        const bool same = file.open(QIODevice::ReadOnly) && !text.isEmpty() && WithoutTimes(file.readAll()) == text;
        out << "  text output " << (same ? "the same as" : "DIFFERS FROM") << " " << file.fileName() << " ("
            << text.size() << " bytes)" << Qt::endl;
        fine = fine && same;
    }
    return fine;
}

QString Measure::Text() const
{
    return QStringLiteral("%1 ms, %2 round trips")
        .arg(QString::number(timer_.nsecsElapsed() / 1e6, 'f', 1))
        .arg(Trips());
}

qint64 Measure::Ms() const { return timer_.elapsed(); }

quint64 Measure::Trips() const { return Data::DB->RoundTrips() - trips_; }

bool RequireServer()
{
    RegisterModuleOptions();  // as the program starts
    if (!QProcessEnvironment::systemEnvironment().value(QStringLiteral("BRELLWICK_DB_HOST")).isEmpty()) return true;
    QTextStream(stderr) << "Set BRELLWICK_DB_HOST, _PORT, _USER and _PASSWORD (scripts/bench.sh does)." << Qt::endl;
    return false;
}

bool StartCampBench(const QStringList& args, CampGen::CampSpec& spec)
{
    // As the program starts.
    Data::ReadLocalTimeZoneOnce();
    InstallPrompter(std::make_shared<PrintingPrompter>());
    return RequireServer() && CampSpecFromArguments(args, spec);
}

void ActAsUpdater()
{
    Data::CurrentUserID = 1;
    Data::UserDeptID = 0;
    Data::UpdatePriv = true;
}

void DropUnlessKept(QTextStream& out, const QString& database, const QStringList& args)
{
    if (args.contains(QStringLiteral("--keep")))
        out << "Kept database " << database << Qt::endl;
    else
        DropDatabase(database);
}

QString Option(const QStringList& args, const QString& name, const QString& fallback)
{
    const QString prefix = QStringLiteral("--") + name + QLatin1Char('=');
    for (const QString& arg : args)
        if (arg.startsWith(prefix)) return arg.mid(prefix.size());
    return fallback;
}

bool CampSpecFromArguments(const QStringList& args, CampGen::CampSpec& spec)
{
    spec.Scale = Option(args, QStringLiteral("scale"), QStringLiteral("1")).toDouble();
    spec.Seed = Option(args, QStringLiteral("seed"), QStringLiteral("1")).toULongLong();
    spec.Weeks = Option(args, QStringLiteral("weeks"), QStringLiteral("8")).toLongLong();
    if (spec.Scale > 0 && spec.Weeks >= 1) return true;
    QTextStream(stderr) << "--scale must be above 0 and --weeks at least 1" << Qt::endl;
    return false;
}

Data::ConnectionEntry CreateEmptyDatabase(const QString& name)
{
    Data::UseConnectionFromEnvironment();
    Data::ConnectionEntry entry;
    Data::ConnectionEntry::Decode(App().DatabaseConnection[1], entry);
    entry.DBName = name;

    Data::DB = std::make_unique<Data::Connection>();
    Data::DB->Settings.Host = entry.Host;
    Data::DB->Settings.Port = entry.Port.toLongLong();
    Data::DB->Settings.User = entry.User;
    Data::DB->Settings.Password = entry.Password;
    Data::DB->Connect();
    Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
    Data::DB->Execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET latin1").arg(name), {});
    Data::DB->Settings.DatabaseName = name;
    Data::DB->Connect();
    BackupRestore::DefineFields();
    return entry;
}

bool ConnectProgram(const Data::ConnectionEntry& entry)
{
    App().DatabaseConnection[1] = entry.Encode();
    App().DatabaseConnectionIndex = 1;
    return Data::ConnectDatabase();
}

void DropDatabase(const QString& name)
{
    Data::DB->Execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name), {});
}

bool MakeGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword)
{
    const Data::ConnectionEntry entry = CreateEmptyDatabase(database);
    if (!BackupRestore::CreateDatabase(adminPassword)) return false;
    const CampGen::CampResult camp = CampGen::GenerateCamp(spec);
    if (!camp.Ok) {
        QTextStream(stderr) << "Generating the camp failed: " << camp.Error << Qt::endl;
        return false;
    }
    ResetModuleState();
    return ConnectProgram(entry);
}

QString MakeCampTwiceTheSize(const QString& database, CampGen::CampSpec spec)
{
    spec.Scale *= 2;
    const QString bigger = database + QStringLiteral("_x2");
    if (!MakeGeneratedCamp(bigger, spec, QStringLiteral("bench"))) return QString();
    ActAsUpdater();
    return bigger;
}

bool OpenGeneratedCamp(const QString& database, const CampGen::CampSpec& spec, const QString& adminPassword)
{
    if (!MakeGeneratedCamp(database, spec, adminPassword)) return false;
    if (Globals::Login(Globals::kLoginTyped, QStringLiteral("Admin"), adminPassword) != Globals::kLoginDone) {
        QTextStream(stderr) << "The Admin login failed" << Qt::endl;
        return false;
    }
    return true;
}

qint64 FirstValue(const QString& sql, const QVariantList& values, qint64 fallback)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values) || rows.AfterLastRow()) return fallback;
    return rows.Column(0).IntegerValue();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 FirstValue(const QString& sql, qint64 fallback)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql) || rows.AfterLastRow()) return fallback;
    return rows.Column(0).IntegerValue();
}

QStringList Ids(const QString& sql)
{
    QStringList ids;
    Data::RowSet rows;
    if (Data::SQLSelect(rows, sql))
        for (; !rows.AfterLastRow(); rows.MoveNext()) ids << QString::number(rows.Column(0).IntegerValue());
    return ids;
}

BusiestRecords BusiestOfFirstWeek()
{
    BusiestRecords busiest;
    busiest.Bunk = FirstValue(QStringLiteral(
        "SELECT BunkID FROM btkt INNER JOIN event ON btkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY BunkID ORDER BY COUNT(*) DESC, BunkID LIMIT 1"));
    busiest.Counselor = FirstValue(QStringLiteral(
        "SELECT stkt.StaffID FROM stkt INNER JOIN event ON stkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY stkt.StaffID ORDER BY COUNT(*) DESC, stkt.StaffID LIMIT 1"));
    busiest.Camper = FirstValue(QStringLiteral(
        "SELECT CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE DayOfCamp<=6 "
        "GROUP BY CamperStaffID ORDER BY COUNT(*) DESC, CamperStaffID LIMIT 1"));
    busiest.ActLoc = FirstValue(QStringLiteral(
        "SELECT ActLocID FROM event WHERE DayOfCamp<=6 GROUP BY ActLocID ORDER BY COUNT(*) DESC, ActLocID LIMIT 1"));
    return busiest;
}

int StartOnGeneratedCamp(const QStringList& args, const QString& database, bool& keep)
{
    CampGen::CampSpec spec;
    if (!StartCampBench(args, spec)) return 2;
    keep = args.contains(QStringLiteral("--keep"));
    if (!MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    ActAsUpdater();
    return 0;
}

void UseReportOptions()
{
    RegisterModuleOptions();
    orvo::MapWindowsFonts();
    orvo::MarginTop = orvo::MarginBottom = orvo::MarginLeft = orvo::MarginRight = 0.5;
    orvo::FontName = QStringLiteral("Arial");
    orvo::FontSize = 10;
    orvo::Orientation = orvo::kOrientationAsReportAsks;
    Data::PrintPriv = true;
}

}  // namespace BenchSupport
