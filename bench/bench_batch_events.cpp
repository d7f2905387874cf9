// The batch event editor on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the events, time and SQL round trips of: listing the
// events that have staff (query and fill of the window's list), changing every
// event of one week (another week, hidden), copying one week's electives into
// the next week, and deleting one week's events; then the same on a camp twice
// the size, beside the camp's round trips (the copy's must not grow).
//
//   bench_batch_events [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "events/BatchActions.h"
#include "events/BatchEvents.h"
#include "ui/events/frmEventBatch.h"

#include <QApplication>
#include <QComboBox>
#include <QTextStream>
#include <QTreeWidget>

#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace BatchEvents;

QList<qint64> EventsOf(const QString& condition, qint64 value)
{
    QList<qint64> ids;
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT EventID FROM event WHERE ") + condition + QStringLiteral(" ORDER BY EventID"),
                    {QVariant::fromValue<qlonglong>(value)});
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(0).IntegerValue();
    return ids;
}

struct StepFigures {
    qint64 Events = 0, Ms = 0;
    quint64 Trips = 0;
};

// The list and the steps on the camp made as database, printed; the figures
// of each step, or nothing when the camp could not be made.
std::optional<std::vector<StepFigures>> RunOnCamp(QTextStream& out, const QString& database, const CampGen::CampSpec& spec,
                                                  const QStringList& args, const std::vector<StepFigures>& camp, bool& ok)
{
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return std::nullopt;
    BenchSupport::ActAsUpdater();

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt")) << " staff tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets" << Qt::endl;
    BenchSupport::GoalNotes notes;
    auto goal = [&](qint64 ms, qint64 limit) {
        const bool met = ms <= limit;
        notes.Check(met, QStringLiteral("a batch step took %1 ms (goal: at most %2 ms)").arg(ms).arg(limit));
        return met ? QStringLiteral("within") : QStringLiteral("OVER");
    };

    {
        frmEventBatch* window = frmEventBatch::Instance();
        window->show();
        QApplication::processEvents();
        BenchSupport::Measure m;
        window->cbxStaffS->setCurrentIndex(1);  // "Has Staff" alone
        const qint64 ms = m.Ms();
        out << "  List \"Has Staff\", query and fill: " << window->lstEvents->topLevelItemCount() << " events, "
            << m.Text() << " (" << goal(ms, 1000) << " 1 s)" << Qt::endl;
        notes.Print(out);
        window->close();
        delete window;
    }

    struct Step {
        const char* title;
        QList<qint64> ids;
        std::function<BatchResult(const QList<qint64>&)> run;
        qint64 limit;
        bool flat;  // its round trips must not grow with the camp
    };
    ChangeChoices move;
    move.Week = {2, -1};
    move.WeekText = QStringLiteral("2");
    move.Hidden = {1, 1};
    ChangeChoices nextWeek;
    nextWeek.Week = {4, -1};
    nextWeek.WeekText = QStringLiteral("4");
    const qint64 electiveType =
        BenchSupport::FirstValue(QStringLiteral("SELECT ETypeID FROM etype WHERE `Name`='Elective'"));
    const Step steps[] = {
        {"Change week 1 to week 2, hidden", EventsOf(QStringLiteral("Week=?"), 1),
         [&](const QList<qint64>& ids) { return ChangeEvents(ids, move); }, 2000, false},
        {"Copy week 3's electives into week 4",
         EventsOf(QStringLiteral("Week=3 AND ETypeID=?"), electiveType),
         [&](const QList<qint64>& ids) { return CopyEvents(ids, nextWeek); }, 10000, true},
        {"Copy weeks 3 and 6's electives into week 4",
         EventsOf(QStringLiteral("Week IN (3, 6) AND ETypeID=?"), electiveType),
         [&](const QList<qint64>& ids) { return CopyEvents(ids, nextWeek); }, 10000, true},
        {"Delete week 5", EventsOf(QStringLiteral("Week=?"), 5), [](const QList<qint64>& ids) { return DeleteEvents(ids); },
         10000, false},
    };
    std::vector<StepFigures> figures;
    for (const Step& step : steps) {
        BenchSupport::Measure m;
        const BatchResult result = step.run(step.ids);
        const StepFigures f{step.ids.size(), m.Ms(), m.Trips()};
        const bool done = result.Status == BatchStatus::Done && result.Written == step.ids.size();
        ok = ok && done;
        out << "  " << step.title << ": " << step.ids.size() << " events, " << m.Text() << " ("
            << goal(f.Ms, step.limit) << " " << step.limit / 1000 << " s)" << (done ? "" : ", DID NOT FINISH");
        if (figures.size() < camp.size()) {
            const StepFigures& before = camp[figures.size()];
            out << "; the camp: " << before.Events << " events, " << before.Trips << " round trips";
            if (step.flat)
                notes.Check(f.Trips <= before.Trips,
                            QStringLiteral("%1: %2 round trips on the camp twice the size, %3 on the camp (goal: no more)")
                                .arg(QLatin1String(step.title))
                                .arg(f.Trips)
                                .arg(before.Trips));
        }
        // Twice the events copied: the round trips of one week's copy.
        if (step.flat && !figures.empty() && steps[figures.size() - 1].flat)
            notes.Check(f.Trips <= figures.back().Trips,
                        QStringLiteral("%1: %2 round trips for %3 events, %4 for %5 (goal: no more)")
                            .arg(QLatin1String(step.title))
                            .arg(f.Trips)
                            .arg(f.Events)
                            .arg(figures.back().Trips)
                            .arg(figures.back().Events));
        out << Qt::endl;
        notes.Print(out);
        figures.push_back(f);
    }
    BenchSupport::DropUnlessKept(out, database, args);
    return figures;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;
    if (spec.Weeks < 5) {
        out << "The benchmark needs five weeks or more." << Qt::endl;
        return 2;
    }
    bool ok = true;
    const QString database = QStringLiteral("bw_bench_batch_events");
    const std::optional<std::vector<StepFigures>> camp = RunOnCamp(out, database, spec, args, {}, ok);
    if (!camp) return 1;
    if (!args.contains(QStringLiteral("--no-double"))) {
        CampGen::CampSpec twice = spec;
        twice.Scale = spec.Scale * 2;
        out << "The camp twice the size:" << Qt::endl;
        if (!RunOnCamp(out, database + QStringLiteral("_x2"), twice, args, *camp, ok)) return 1;
    }
    return ok ? 0 : 1;
}
