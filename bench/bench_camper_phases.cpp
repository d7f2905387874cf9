// Camper scheduling on a generated camp with a sign-up week (week 2) and on
// one twice its size, against the server named by BRELLWICK_DB_*: Phases 1,
// 3 and 4 over that week with the campers placed and the first choices among
// them, and the lists the office refreshes while it works: the staff list of
// the busiest elective, the sign-up events of page (2), the events to close
// of page (5) and the busiest request list. Goal: each phase within 1 s, each
// list within 100 ms (the middle of --repeat runs, 5 unless told), and no
// more round trips on the camp twice the size. The campers' tickets of the
// week and the rows of pages (2) and (5) can be saved (--save-results=folder)
// and compared with saved ones (--compare-results=folder).
//
//   bench_camper_phases [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                       [--save-results=folder] [--compare-results=folder]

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

using BenchSupport::Goal;

constexpr qint64 kSignupWeek = 1;
constexpr qint64 kElectiveType = 2;

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const auto signupWeek = [](CampGen::CampSpec& spec) {
        if (spec.Weeks < 2) spec.Weeks = 2;
        spec.SignupWeek = kSignupWeek;
    };
    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_camper_phases"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        Data::DayBegin = 7 * kSignupWeek;
        Data::DayEnd = Data::DayBegin + 6;
        const QString range = QStringLiteral("DayOfCamp BETWEEN %1 AND %2").arg(Data::DayBegin).arg(Data::DayEnd);

        out << "Sign-up week: "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE ETypeID=2 AND MaxCampers>0 AND ") +
                                        range)
            << " electives, "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM request INNER JOIN event ON "
                                                       "request.EventID=event.EventID WHERE ") +
                                        range)
            << " requests" << Qt::endl;

        bool ran = true;
        for (Scheduling::CamperPhase phase : {Scheduling::CamperPhase::FirstChoices, Scheduling::CamperPhase::ByChoice,
                                              Scheduling::CamperPhase::FillHoles}) {
            BenchSupport::StepRuns run;
            run.Begin();
            const Scheduling::PhaseResult result = Scheduling::RunCamperPhase({phase, kElectiveType, true});
            run.End(result.Outcome == Scheduling::PhaseOutcome::Done ? QString()
                                                                     : QStringLiteral("the phase did not finish"));
            table.Note(camp, QStringLiteral("phase %1").arg(static_cast<int>(phase)), Goal::CampWork, run.Figures());
            out << "    " << result.Placed << " placed, " << result.FirstChoicesPlaced << " first choices, "
                << result.TicketsWritten << " tickets written" << Qt::endl;
            ran = ran && result.Outcome == Scheduling::PhaseOutcome::Done;
        }
        const QString tickets =
            QStringLiteral("SELECT ctkt.CamperStaffID, ctkt.EventID, ctkt.Hidden, ctkt.Choice, ctkt.AutoSched FROM ctkt "
                           "INNER JOIN event ON ctkt.EventID=event.EventID WHERE event.") +
            range + QStringLiteral(" ORDER BY ctkt.CamperStaffID, ctkt.EventID, ctkt.CtktID");
        same = options.Keep(out, camp, QStringLiteral("tickets.txt"), BenchSupport::RowsText(tickets)) && same;

        const qint64 busiestElective = BenchSupport::FirstValue(
            QStringLiteral("SELECT event.EventID FROM event INNER JOIN request ON request.EventID=event.EventID WHERE "
                           "event.ETypeID=2 AND event.") +
            range + QStringLiteral(" GROUP BY event.EventID ORDER BY COUNT(*) DESC, event.EventID LIMIT 1"));
        const qint64 param = BenchSupport::FirstValue(QStringLiteral("SELECT MIN(ParamID) FROM param"));
        if (param == 0)
            Batch::InsertRow(ItemType::Param, {{QStringLiteral("Name"), QStringLiteral("Bench")},
                                               {QStringLiteral("Available"), 100},
                                               {QStringLiteral("Skill"), 10.0}});
        const qint64 paramId = BenchSupport::FirstValue(QStringLiteral("SELECT MIN(ParamID) FROM param"));
        const auto timed = [&](const QString& what, const std::function<bool()>& work) {
            const BenchSupport::StepFigures figures = BenchSupport::TimeStep(
                options.Repeat, [&] { return work() ? QString() : QStringLiteral("the list could not be read"); });
            table.Note(camp, what, Goal::Interactive, figures);
            ran = ran && figures.Error.isEmpty();
        };
        timed(QStringLiteral("staff list of the busiest elective"), [&] {
            Scheduling::ListStaffCandidates(busiestElective, paramId, Scheduling::HowMany::Maximum);
            return true;
        });
        std::optional<std::vector<Scheduling::SignupEventRow>> signup;
        timed(QStringLiteral("page (2) sign-up events, Show All"), [&] {
            signup = Scheduling::ListSignupEvents(kElectiveType, true);
            return signup.has_value();
        });
        // The list with Show All, then the one without (no camper yet, an open first choice).
        QString signupText;
        for (const auto& list : {signup, Scheduling::ListSignupEvents(kElectiveType, false)}) {
            for (const Scheduling::SignupEventRow& row : list.value_or(std::vector<Scheduling::SignupEventRow>{}))
                signupText += QStringLiteral("%1|%2|%3|%4|%5\n")
                                  .arg(row.EventID)
                                  .arg(row.Description)
                                  .arg(row.CamperCount)
                                  .arg(row.MaxCampers)
                                  .arg(row.RequestCount);
            signupText += QStringLiteral("--\n");
        }
        same = options.Keep(out, camp, QStringLiteral("signup-events.txt"), signupText.toUtf8()) && same;
        std::optional<std::vector<Scheduling::CloseEventRow>> toClose;
        timed(QStringLiteral("page (5) events to close"), [&] {
            toClose = Scheduling::ListEventsToClose(kElectiveType);
            return toClose.has_value();
        });
        QString closeText;
        for (const Scheduling::CloseEventRow& row : toClose.value_or(std::vector<Scheduling::CloseEventRow>{}))
            closeText += QStringLiteral("%1|%2|%3|%4\n")
                             .arg(row.EventID)
                             .arg(row.Description)
                             .arg(row.CamperCount)
                             .arg(row.Limits);
        same = options.Keep(out, camp, QStringLiteral("events-to-close.txt"), closeText.toUtf8()) && same;
        timed(QStringLiteral("busiest request list, all choices"), [&] {
            Scheduling::CamperScheduleWeights weights;
            Scheduling::ReadCamperScheduleWeights(weights);
            return Scheduling::ListRequests(busiestElective, true, weights).has_value();
        });
        return ran;
    }, signupWeek);
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
