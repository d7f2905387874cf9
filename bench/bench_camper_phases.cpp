// Camper scheduling on a generated camp with a sign-up week (week 2), against
// the server named by BRELLWICK_DB_*. Prints the time and SQL round trips of
// Phases 1, 3 and 4 over that week with the campers placed and the first
// choices among them, and of the lists the office refreshes while it works:
// the staff list of the busiest elective, the sign-up events of page (2), the
// events to close of page (5) and the busiest request list. Fails when the
// three phases take more than 1 s each or a list more than 100 ms.
//
//   bench_camper_phases [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "scheduling/CamperPhases.h"
#include "scheduling/RequestScoring.h"
#include "scheduling/SignupLists.h"
#include "scheduling/StaffCandidates.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr qint64 kSignupWeek = 1;
constexpr qint64 kElectiveType = 2;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;
    if (spec.Weeks < 2) spec.Weeks = 2;
    spec.SignupWeek = kSignupWeek;

    const QString database = QStringLiteral("bw_bench_camper_phases");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    BenchSupport::ActAsUpdater();
    Data::DayBegin = 7 * kSignupWeek;
    Data::DayEnd = Data::DayBegin + 6;
    const QString range = QStringLiteral("DayOfCamp BETWEEN %1 AND %2").arg(Data::DayBegin).arg(Data::DayEnd);

    out << "Sign-up week: "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=2 AND MaxCampers>0 AND ") + range)
        << " electives, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request INNER JOIN event ON "
                                                   "request.EventID=event.EventID WHERE ") + range)
        << " requests" << Qt::endl;

    bool ok = true;
    double phaseMs = 0;
    for (Scheduling::CamperPhase phase :
         {Scheduling::CamperPhase::FirstChoices, Scheduling::CamperPhase::ByChoice, Scheduling::CamperPhase::FillHoles}) {
        BenchSupport::Measure m;
        const Scheduling::PhaseResult result = Scheduling::RunCamperPhase({phase, kElectiveType, true});
        const qint64 ms = m.Ms();
        phaseMs += static_cast<double>(ms);
        out << "  Phase " << static_cast<int>(phase) << ": " << m.Text() << Qt::endl;
        BenchSupport::CheckGoal(out, ms <= 1000,
                                QStringLiteral("phase %1 took %2 ms (goal: within 1 s)").arg(static_cast<int>(phase)).arg(ms));
        out << "    " << result.Placed << " placed, " << result.FirstChoicesPlaced << " first choices, "
            << result.TicketsWritten << " tickets written" << Qt::endl;
        if (result.Outcome != Scheduling::PhaseOutcome::Done) {
            out << "    the phase did not finish" << Qt::endl;
            ok = false;
        }
    }
    out << "  Phases together: " << phaseMs << " ms" << Qt::endl;

    const auto timed = [&out](const char* what, const std::function<void()>& work) {
        BenchSupport::Measure m;
        work();
        const qint64 ms = m.Ms();
        out << "  " << what << ": " << m.Text() << Qt::endl;
        BenchSupport::CheckGoal(out, ms <= 100,
                                QStringLiteral("%1 took %2 ms (goal: within 100 ms)").arg(QLatin1String(what)).arg(ms));
    };
    const qint64 busiestElective = BenchSupport::FirstValue(
        QStringLiteral("SELECT event.EventID FROM event INNER JOIN request ON request.EventID=event.EventID WHERE "
                       "event.ETypeID=2 AND event.") + range +
        QStringLiteral(" GROUP BY event.EventID ORDER BY COUNT(*) DESC, event.EventID LIMIT 1"));
    const qint64 param = BenchSupport::FirstValue(QStringLiteral("SELECT MIN(ParamID) FROM param"));
    if (param == 0)
        Batch::InsertRow(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Bench")},
                                           {QStringLiteral("Available"), 100},
                                           {QStringLiteral("Skill"), 10.0}});
    const qint64 paramId = BenchSupport::FirstValue(QStringLiteral("SELECT MIN(ParamID) FROM param"));
    timed("Staff list of the busiest elective", [&] {
        Scheduling::ListStaffCandidates(busiestElective, paramId, Scheduling::HowMany::Maximum);
    });
    timed("Page (2) sign-up events, Show All", [] { Scheduling::ListSignupEvents(kElectiveType, true); });
    timed("Page (5) events to close", [] { Scheduling::ListEventsToClose(kElectiveType); });
    timed("Busiest request list, all choices", [&] {
        Scheduling::CamperScheduleWeights weights;
        Scheduling::ReadCamperScheduleWeights(weights);
        Scheduling::ListRequests(busiestElective, true, weights);
    });

    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
