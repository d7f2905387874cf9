// The grid's event windows on a generated camp and on one twice its size,
// against the server named by BRELLWICK_DB_*: the staff finder's list in its
// four filter modes for a busy event, the join window's find mode (with and
// without "In Dept") for a skilled staff member, and the event group window's
// load of a 60-member group (and of a 10-member one, to show that the round
// trips do not grow with the members). Goal: each within 50 ms (the middle of
// --repeat runs after a first one, 5 unless told; an interactive step's
// 100 ms is checked beside it), the same round trips in every finder mode and
// for either group, and no more round trips on the camp twice the size. The
// rows each gives can be saved (--save-results=folder) and compared with
// saved ones (--compare-results=folder).
//
//   bench_grid_dialogs [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                      [--save-results=folder] [--compare-results=folder]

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
#include <QTextStream>

#include <functional>
#include <optional>

namespace {

using BenchSupport::Goal;

// The windows' own goal, tighter than an interactive step's.
constexpr double kGoalMs = 50;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_grid_dialogs"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        Events::RefillPeriodNameCache();
        bool ok = true;
        QString rows;  // the rows each step gave, one step a line
        // The work after one warm-up, noted with its goal; the rows of the last run.
        const auto timed = [&](const QString& what, const std::function<std::optional<qsizetype>()>& work) {
            std::optional<qsizetype> given = work();
            const BenchSupport::StepFigures figures = BenchSupport::TimeStep(options.Repeat, [&] {
                given = work();
                return given ? QString() : QStringLiteral("the list could not be read");
            });
            table.Note(camp, what, Goal::Interactive, figures);
            if (figures.Error.isEmpty())
                BenchSupport::CheckGoal(out, figures.Ms <= kGoalMs,
                                        QStringLiteral("%1 took %2 ms (goal: %3 ms)")
                                            .arg(what, QString::number(figures.Ms, 'f', 1))
                                            .arg(kGoalMs));
            rows += QStringLiteral("%1: %2 rows\n").arg(what).arg(given.value_or(-1));
            ok = ok && figures.Error.isEmpty();
            return figures;
        };

        // The event of the day and period where most staff work (the first such), of an activity with a
        // department.
        const qint64 event = BenchSupport::FirstValue(QStringLiteral(
            "SELECT e.EventID FROM event e INNER JOIN act ON act.ActID=e.ActID INNER JOIN "
            "(SELECT DayOfCamp, PeriodID, COUNT(*) AS n FROM eventstaff GROUP BY DayOfCamp, PeriodID ORDER BY n DESC, "
            "DayOfCamp, PeriodID LIMIT 1) busy ON busy.DayOfCamp=e.DayOfCamp AND busy.PeriodID=e.PeriodID WHERE act.DeptID<>0 "
            "ORDER BY e.EventID LIMIT 1"));
        const std::optional<StaffFinder::Target> target = StaffFinder::ReadTarget(event);
        if (!target) {
            out << "No event to find staff for" << Qt::endl;
            return false;
        }
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM skill")) << " skills; event " << event
            << " on day " << target->DayOfCamp << Qt::endl;

        const struct {
            const char* What;
            StaffFinder::Filters Filters;
        } modes[] = {
            {"finder, starting values (skill 4+, free)", {4, false, true, true}},
            {"finder, level 0 (no skill, free)", {0, false, true, true}},
            {"finder, Available cleared (skill 2+)", {2, false, true, false}},
            {"finder, level 0, Available cleared, all depts", {0, false, false, false}},
        };
        quint64 finderTrips = 0;
        for (const auto& mode : modes) {
            const BenchSupport::StepFigures run = timed(QLatin1String(mode.What), [&]() -> std::optional<qsizetype> {
                const auto found = StaffFinder::Candidates(*target, mode.Filters);
                if (!found) return std::nullopt;
                return qsizetype(found->size());
            });
            if (finderTrips != 0)
                BenchSupport::CheckGoal(out, run.Trips == finderTrips,
                                        QStringLiteral("%1 took %2 round trips, the first mode %3 (goal: the same)")
                                            .arg(QLatin1String(mode.What))
                                            .arg(run.Trips)
                                            .arg(finderTrips));
            else
                finderTrips = run.Trips;
        }

        // The staff member of a department with the most skills, finding an event at the busy time.
        const qint64 person = BenchSupport::FirstValue(QStringLiteral(
            "SELECT skill.StaffID FROM skill INNER JOIN staff ON staff.StaffID=skill.StaffID WHERE staff.Dept1ID<>0 "
            "GROUP BY skill.StaffID ORDER BY COUNT(*) DESC, skill.StaffID LIMIT 1"));
        const JoinEvent::Target find{ItemType::FindEvent, person, 0, 0, target->DayOfCamp, target->PeriodID};
        for (const bool inDept : {true, false})
            timed(inDept ? QStringLiteral("join, find mode, In Dept") : QStringLiteral("join, find mode, all events"),
                  [&]() -> std::optional<qsizetype> {
                      const auto found = JoinEvent::Rows(find, inDept);
                      if (!found) return std::nullopt;
                      return qsizetype(found->size());
                  });

        // Groups of 10 and of 60 events of one activity-location.
        quint64 groupTrips[2] = {0, 0};
        const qint64 sizes[2] = {10, 60};
        for (int i = 0; i < 2; ++i) {
            const qint64 group = Data::NewRecord(ItemType::EGroup);
            Data::SQLExecute(QStringLiteral("UPDATE event SET GroupID=? WHERE EventID IN (SELECT EventID FROM (SELECT "
                                            "EventID FROM event WHERE GroupID=0 ORDER BY ActLocID, EventID LIMIT ?) AS "
                                            "pick)"),
                             {Data::Id(group), Data::Id(sizes[i])});
            groupTrips[i] = timed(QStringLiteral("group window load, %1 members").arg(sizes[i]),
                                  [&]() -> std::optional<qsizetype> {
                                      GroupMembers::ReadGroup(group);
                                      const auto members = GroupMembers::Members(group);
                                      if (!members) return std::nullopt;
                                      return qsizetype(members->size());
                                  })
                                .Trips;
        }
        BenchSupport::CheckGoal(out, groupTrips[0] == groupTrips[1],
                                QStringLiteral("the group window took %1 round trips for 60 members, %2 for 10 "
                                               "(goal: the same)")
                                    .arg(groupTrips[1])
                                    .arg(groupTrips[0]));
        out << rows << Qt::flush;
        same = options.Keep(out, camp, QStringLiteral("rows.txt"), rows.toUtf8()) && same;
        return ok;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
