// The schedule data export on a generated camp, against the server named by
// BRELLWICK_DB_*. Goal: the whole season (8 weeks) within 1 s (whole-camp
// work) on the camp and on the camp twice the size, with the same round trips
// on both. Time, SQL round trips, events, lines and the SHA-256 of the
// season's file are printed; the file is compared byte for byte with a saved
// one (--compare-export=FILE, made by --save-export=FILE; the camp twice the
// size's as FILE with "-x2" before its extension) or, on the default camp, with
// the hash of the export as it was first written. The lines of the first week
// are checked against an export made one event at a time (two queries per
// event), whose time and round trips are printed for comparison.
//
//   bench_schedule_export [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                         [--save-export=FILE] [--compare-export=FILE]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "integration/ScheduleExport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// The data lines of an export file, heading left out, sorted.
QStringList SortedLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) lines.removeFirst();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    lines.sort();
    return lines;
}

QString PersonFields(const Data::RowSet& rows, const QString& kind, const QString& level)
{
    const auto text = [&rows](const char* column) { return rows.Column(QLatin1String(column)).StringValue(); };
    QString first = text("Firstname");
    if (!text("Nickname").isEmpty()) first += QStringLiteral(" \"") + text("Nickname") + QLatin1Char('"');
    QString part = kind;
    for (const QString& field : {first, text("Lastname"), level, text("BunkName"), text("BunkOrder"), text("UnitName"),
                                 text("UnitOrder")})
        part += QLatin1Char(',') + Data::CSVQuote(field);
    return part;
}

// The export of the days one event at a time, as a plain reading of it would
// do it: the events, then for each event its staff and its campers. Campers
// are told apart by their StaffID. Sorted lines.
QStringList EventByEventLines(qint64 firstDay, qint64 lastDay)
{
    QStringList lines;
    Data::RowSet events;
    if (!Data::SQLSelect(
            events,
            QStringLiteral(
                "SELECT event.EventID, event.Week, event.Day, event.DayOfCamp, event.PeriodID, etype.Description AS "
                "ETypeDesc, period.`Name` AS PeriodName, period.DisplayOrder AS PeriodOrder, dept.Description AS "
                "DepartmentDesc, area.`Name` AS AreaName, act.`Name` AS ActName, actloc.`Name` AS LocationName FROM "
                "(((area INNER JOIN (((event INNER JOIN act ON event.ActID = act.ActID) INNER JOIN actloc ON (act.ActID "
                "= actloc.ActID) AND (event.ActLocID = actloc.ActLocID)) INNER JOIN loc ON actloc.LocID = loc.LocID) "
                "ON area.AreaID = loc.AreaID) INNER JOIN period ON event.PeriodID = period.PeriodID) LEFT JOIN etype "
                "ON event.ETypeID = etype.ETypeID) INNER JOIN dept ON act.DeptID = dept.DeptID WHERE DayOfCamp>=? AND "
                "DayOfCamp<=? AND HiddenEvent=0"),
            {Data::Id(firstDay), Data::Id(lastDay)}))
        return {};
    for (; !events.AfterLastRow(); events.MoveNext()) {
        const auto text = [&events](const char* column) { return events.Column(QLatin1String(column)).StringValue(); };
        const qint64 eventId = events.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 day = events.Column(QStringLiteral("Day")).IntegerValue();
        const QDateTime date = Data::DateOfDayOfCamp(events.Column(QStringLiteral("Week")).IntegerValue(), day);
        QString eventPart;
        for (const QString& field : {text("EventID"), text("Week"), WeekdayName(day, 2), text("DayOfCamp"),
                                     MonthDayText(date), text("PeriodName"), text("PeriodOrder"), text("DepartmentDesc"),
                                     text("AreaName"), text("ActName"), text("LocationName"), text("ETypeDesc")})
            eventPart += Data::CSVQuote(field) + QLatin1Char(',');

        Data::RowSet staff;
        if (Data::SQLSelect(staff,
                            QStringLiteral("SELECT staff.Firstname, staff.Lastname, staff.Nickname, stkt.Level, "
                                           "bunk.`Name` AS BunkName, bunk.DisplayOrder AS BunkOrder, unit.`Name` AS "
                                           "UnitName, unit.DisplayOrder AS UnitOrder FROM ((stkt INNER JOIN staff ON "
                                           "stkt.StaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID = bunk.BunkID) "
                                           "LEFT JOIN unit ON bunk.UnitID = unit.UnitID WHERE stkt.EventID=?"),
                            {Data::Id(eventId)})) {
            for (; !staff.AfterLastRow(); staff.MoveNext())
                lines << eventPart + PersonFields(staff, QStringLiteral("Staff"),
                                                  StktLevelIndicator(staff.Column(QStringLiteral("Level")).IntegerValue()));
        }
        const QString sqlDate = date.date().toString(QStringLiteral("yyyy-MM-dd"));
        Data::RowSet campers;
        if (Data::SQLSelect(
                campers,
                QStringLiteral(
                    "SELECT staff.StaffID, Firstname, Lastname, Nickname, bunk.`Name` AS BunkName, bunk.DisplayOrder "
                    "AS BunkOrder, unit.`Name` AS UnitName, unit.DisplayOrder AS UnitOrder FROM ((ctkt INNER JOIN staff "
                    "ON ctkt.CamperStaffID=staff.StaffID) LEFT JOIN bunk ON staff.BunkID=bunk.BunkID) LEFT JOIN unit ON "
                    "bunk.UnitID=unit.UnitID WHERE ctkt.Hidden=0 AND EventID=? UNION SELECT staff.StaffID, Firstname, "
                    "Lastname, Nickname, bunk.`Name`, bunk.DisplayOrder, unit.`Name` AS UnitName, unit.DisplayOrder AS "
                    "UnitOrder FROM staff INNER JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON "
                    "bunk.UnitID=unit.UnitID WHERE staff.StartDate<=? AND staff.EndDate>=? AND staff.StaffType>=10 AND "
                    "bunk.BunkID IN (SELECT BunkID FROM btkt WHERE EventID=?) AND staff.StaffID NOT IN (SELECT "
                    "CamperStaffID FROM ctkt INNER JOIN event ON ctkt.EventID=event.EventID WHERE DayOfCamp=? AND "
                    "PeriodID=?)"),
                {Data::Id(eventId), sqlDate, sqlDate, Data::Id(eventId), events.Column(QStringLiteral("DayOfCamp")).Value(),
                 events.Column(QStringLiteral("PeriodID")).Value()})) {
            for (; !campers.AfterLastRow(); campers.MoveNext())
                lines << eventPart + PersonFields(campers, QStringLiteral("Camper"), QString());
        }
    }
    lines.sort();
    return lines;
}

// The season's export of the default camp (scale 1, seed 1, 8 weeks) as the
// export wrote it before its queries were reworked, and of that camp twice the
// size as it wrote it before its lines were built as UTF-8.
const char* const kDefaultCampSeasonSha256 = "989a13ce5a7c3d8ad47449dd75348b5183c9eb661500d268ec9a3cf30b386cd9";
const char* const kDefaultCampTwiceSeasonSha256 = "d3f33b5a03e643b9d69a7b17bd04946f764b9cb4a7ab1228d42d3eca49c39238";

struct SeasonRun {
    qint64 Ms = 0;
    double SqlMs = 0;  // of it in the SQL helpers
    quint64 Trips = 0;
    bool Written = false;
    Integration::ScheduleExportResult Result;
    QByteArray Bytes;
};

// Exports the season twice (the first run warms the server) and measures the second.
SeasonRun ExportSeason(const QString& path)
{
    SeasonRun run;
    Integration::ExportScheduleData(path, 0, Data::MaxDay);
    const quint64 waited = Data::SQLWaitNanoseconds();
    const BenchSupport::Measure whole;
    run.Result = Integration::ExportScheduleData(path, 0, Data::MaxDay);
    run.Ms = whole.Ms();
    run.SqlMs = double(Data::SQLWaitNanoseconds() - waited) / 1e6;
    run.Trips = whole.Trips();
    run.Written = run.Result.Result == Integration::ScheduleExportResult::Outcome::Written;
    QFile file(path);
    if (run.Written && file.open(QIODevice::ReadOnly)) run.Bytes = file.readAll();
    return run;
}

QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void PrintSeason(QTextStream& out, const QString& label, const SeasonRun& run)
{
    out << "  " << label << ": " << BenchSupport::Seconds(run.Ms) << " (" << QString::number(run.SqlMs, 'f', 1)
        << " ms of it in SQL), " << run.Trips << " round trips, "
        << run.Result.Events << " events with lines, " << run.Result.Lines << " lines, " << run.Bytes.size()
        << " bytes, SHA-256 " << Sha256(run.Bytes) << (run.Written ? "" : "  NOT WRITTEN") << Qt::endl;
}

// The season's file of the camp (0) or the camp twice the size (1) saved
// (--save-export) or compared with a saved one (--compare-export) or, on the
// default camp, with the hash of its first export. False when it could not be
// saved or differs.
bool SaveOrCompareSeason(QTextStream& out, const QStringList& args, int camp, bool defaultCamp, const SeasonRun& run)
{
    bool ok = true;
    const QString saveTo = BenchSupport::Option(args, QStringLiteral("save-export"), QString());
    const QString compareWith = BenchSupport::Option(args, QStringLiteral("compare-export"), QString());
    if (!saveTo.isEmpty()) {
        QFile saved(BenchSupport::ResultName(camp, saveTo));
        if (!saved.open(QIODevice::WriteOnly) || saved.write(run.Bytes) != run.Bytes.size()) {
            out << "  could not save the export to " << saved.fileName() << Qt::endl;
            ok = false;
        }
    }
    if (!compareWith.isEmpty()) {
        QFile saved(BenchSupport::ResultName(camp, compareWith));
        const bool same = saved.open(QIODevice::ReadOnly) && saved.readAll() == run.Bytes;
        out << "  the export is " << (same ? "the same as " : "NOT THE SAME AS ") << saved.fileName() << Qt::endl;
        ok = ok && same;
    } else if (defaultCamp) {
        const bool same =
            Sha256(run.Bytes) == QLatin1String(camp == 0 ? kDefaultCampSeasonSha256 : kDefaultCampTwiceSeasonSha256);
        out << "  the export is " << (same ? "the same as" : "NOT THE SAME AS") << " the default camp's first export"
            << Qt::endl;
        ok = ok && same;
    }
    return ok;
}

// The season's time against the goal of whole-camp work.
void CheckSeasonGoal(QTextStream& out, const SeasonRun& run, const char* on)
{
    BenchSupport::CheckGoal(out, run.Ms <= BenchSupport::kCampWorkGoalMs,
                            QStringLiteral("the season's schedule export took ") + BenchSupport::Seconds(run.Ms) +
                                QLatin1String(on) + QStringLiteral(" (goal: at most ") +
                                BenchSupport::Seconds(BenchSupport::kCampWorkGoalMs) + QLatin1Char(')'));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_schedule_export");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;
    CampGen::CampSpec spec;
    BenchSupport::CampSpecFromArguments(args, spec);
    Data::PrintPriv = true;

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("ScheduleData.csv"));
    out << "Schedule data export of days 0 - " << Data::MaxDay << " on "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt")) << " staff tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets" << Qt::endl;

    const SeasonRun season = ExportSeason(path);
    PrintSeason(out, QStringLiteral("season"), season);
    CheckSeasonGoal(out, season, " on the camp");
    // The file against a saved one, or against the hash of the default camp's.
    const bool defaultCamp = spec.Scale == 1.0 && spec.Seed == 1 && spec.Weeks == 8;
    bool ok = season.Written && SaveOrCompareSeason(out, args, 0, defaultCamp, season);

    // The first week against the export made one event at a time.
    const QString weekPath = QDir(folder.path()).filePath(QStringLiteral("Week.csv"));
    const BenchSupport::Measure week;
    Integration::ExportScheduleData(weekPath, 0, 6);
    const QString weekText = week.Text();
    const QStringList ours = SortedLines(weekPath);
    const BenchSupport::Measure slow;
    const QStringList theirs = EventByEventLines(0, 6);
    out << "  first week: " << weekText << "; one event at a time: " << slow.Text() << "; " << ours.size()
        << " lines, " << (ours == theirs ? "the same lines" : "LINES DIFFER") << Qt::endl;
    if (ours != theirs) {
        int shown = 0;
        for (const QString& line : ours)
            if (!theirs.contains(line) && shown++ < 5) out << "    only in the export: " << line << Qt::endl;
        for (const QString& line : theirs)
            if (!ours.contains(line) && shown++ < 10) out << "    only event by event: " << line << Qt::endl;
    }
    ok = ok && ours == theirs;
    BenchSupport::DropUnlessKept(out, database, args);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        Data::PrintPriv = true;
        out << "The camp twice the size: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"))
            << " events, " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff")) << " people"
            << Qt::endl;
        const SeasonRun doubled = ExportSeason(path);
        PrintSeason(out, QStringLiteral("season"), doubled);
        out << "  round trips: " << season.Trips << " on the camp, " << doubled.Trips << " on the camp twice the size"
            << Qt::endl;
        CheckSeasonGoal(out, doubled, " on the camp twice the size");
        ok = ok && doubled.Written && SaveOrCompareSeason(out, args, 1, defaultCamp, doubled);
        BenchSupport::CheckGoal(out, doubled.Trips <= season.Trips,
                                QStringLiteral("the schedule export took %1 round trips on the camp twice the size, "
                                               "%2 on the camp (goal: no more)")
                                    .arg(doubled.Trips)
                                    .arg(season.Trips));
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    out << (ok ? "OK" : "FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
