// The grid's event windows on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the time and SQL round trips of: the staff finder's
// list in its four filter modes for a busy event, the join window's find mode
// (with and without "In Dept") for a skilled staff member, and the event group
// window's load of a 60-member group (and of a 10-member one, to show that the
// round trips do not grow with the members). Goal: 50 ms each.
//
//   bench_grid_dialogs [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "grid/GroupMembers.h"
#include "grid/JoinEvent.h"
#include "grid/StaffFinder.h"
#include "model/Events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr double kGoalMs = 50;

struct Run {
    double Ms = 0;       // the best of the runs
    quint64 Trips = 0;   // round trips of one run
    qsizetype Rows = 0;  // rows the work gave
};

// The work five times (after one warm-up): the best time, the trips of one run.
Run Time(const std::function<qsizetype()>& work)
{
    Run run;
    work();
    run.Ms = 1e9;
    for (int i = 0; i < 5; ++i) {
        const quint64 trips = Data::DB->RoundTrips();
        QElapsedTimer clock;
        clock.start();
        run.Rows = work();
        run.Ms = std::min(run.Ms, clock.nsecsElapsed() / 1e6);
        run.Trips = Data::DB->RoundTrips() - trips;
    }
    return run;
}

QString Line(const QString& what, const Run& run)
{
    return QStringLiteral("  %1 %2 ms, %3 round trips, %4 rows%5")
        .arg(what.leftJustified(46), QString::number(run.Ms, 'f', 1), QString::number(run.Trips),
             QString::number(run.Rows), run.Ms <= kGoalMs ? QString() : QStringLiteral("  OVER THE GOAL"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;

    const QString database = QStringLiteral("bw_bench_grid_dialogs");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    BenchSupport::ActAsUpdater();
    Events::RefillPeriodNameCache();
    bool ok = true;

    // The event of the day and period where most staff work, of an activity with a department.
    const qint64 event = BenchSupport::FirstValue(QStringLiteral(
        "SELECT e.EventID FROM event e INNER JOIN act ON act.ActID=e.ActID INNER JOIN "
        "(SELECT DayOfCamp, PeriodID, COUNT(*) AS n FROM eventstaff GROUP BY DayOfCamp, PeriodID ORDER BY n DESC "
        "LIMIT 1) busy ON busy.DayOfCamp=e.DayOfCamp AND busy.PeriodID=e.PeriodID WHERE act.DeptID<>0 "
        "ORDER BY e.EventID LIMIT 1"));
    const std::optional<StaffFinder::Target> target = StaffFinder::ReadTarget(event);
    if (!target) {
        out << "No event to find staff for" << Qt::endl;
        return 1;
    }
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM staff")) << " people, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill")) << " skills; event " << event
        << " on day " << target->DayOfCamp << Qt::endl;

    const struct {
        const char* What;
        StaffFinder::Filters Filters;
    } modes[] = {
        {"Finder, starting values (skill 4+, free)", {4, false, true, true}},
        {"Finder, level 0 (no skill, free)", {0, false, true, true}},
        {"Finder, Available cleared (skill 2+)", {2, false, true, false}},
        {"Finder, level 0, Available cleared, all depts", {0, false, false, false}},
    };
    quint64 finderTrips = 0;
    for (const auto& mode : modes) {
        const Run run = Time([&] { return StaffFinder::Candidates(*target, mode.Filters).value_or(std::vector<StaffFinder::Candidate>{}).size(); });
        out << Line(QLatin1String(mode.What), run) << Qt::endl;
        if (finderTrips != 0 && run.Trips != finderTrips) ok = false;
        finderTrips = run.Trips;
    }

    // The staff member of a department with the most skills, finding an event at the busy time.
    const qint64 person = BenchSupport::FirstValue(QStringLiteral(
        "SELECT skill.StaffID FROM skill INNER JOIN staff ON staff.StaffID=skill.StaffID WHERE staff.Dept1ID<>0 "
        "GROUP BY skill.StaffID ORDER BY COUNT(*) DESC, skill.StaffID LIMIT 1"));
    const JoinEvent::Target find{ItemType::FindEvent, person, 0, 0, target->DayOfCamp, target->PeriodID};
    for (const bool inDept : {true, false}) {
        const Run run = Time([&] { return JoinEvent::Rows(find, inDept).value_or(std::vector<JoinEvent::Row>{}).size(); });
        out << Line(inDept ? QStringLiteral("Join, find mode, In Dept") : QStringLiteral("Join, find mode, all events"), run)
            << Qt::endl;
    }

    // Groups of 10 and of 60 events of one activity-location.
    quint64 groupTrips[2] = {0, 0};
    const qint64 sizes[2] = {10, 60};
    for (int i = 0; i < 2; ++i) {
        const qint64 group = Data::NewRecord(ItemType::EGroup);
        Data::SQLExecute(QStringLiteral("UPDATE event SET GroupID=? WHERE EventID IN (SELECT EventID FROM (SELECT "
                                        "EventID FROM event WHERE GroupID=0 ORDER BY ActLocID, EventID LIMIT ?) AS pick)"),
                         {Data::Id(group), Data::Id(sizes[i])});
        const Run run = Time([&] {
            GroupMembers::ReadGroup(group);
            return GroupMembers::Members(group).value_or(std::vector<GroupMembers::Member>{}).size();
        });
        out << Line(QStringLiteral("Group window load, %1 members").arg(sizes[i]), run) << Qt::endl;
        groupTrips[i] = run.Trips;
    }
    if (groupTrips[0] != groupTrips[1]) ok = false;
    out << "  Round trips " << (ok ? "do not grow with the rows" : "GROW WITH THE ROWS") << Qt::endl;

    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
