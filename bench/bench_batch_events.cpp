// The batch event editor on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the events, time and SQL round trips of: listing the
// events that have staff (query and fill of the window's list), changing every
// event of one week (another week, hidden), copying one week's electives into
// the next week, and deleting one week's events.
//
//   bench_batch_events [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "events/BatchActions.h"
#include "events/BatchEvents.h"
#include "events/frmEventBatch.h"

#include <QApplication>
#include <QComboBox>
#include <QTextStream>
#include <QTreeWidget>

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
    const QString database = QStringLiteral("bw_bench_batch_events");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    BenchSupport::ActAsUpdater();

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt")) << " staff tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets" << Qt::endl;
    bool ok = true;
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
         [&](const QList<qint64>& ids) { return ChangeEvents(ids, move); }, 2000},
        {"Copy week 3's electives into week 4",
         EventsOf(QStringLiteral("Week=3 AND ETypeID=?"), electiveType),
         [&](const QList<qint64>& ids) { return CopyEvents(ids, nextWeek); }, 10000},
        {"Delete week 5", EventsOf(QStringLiteral("Week=?"), 5), [](const QList<qint64>& ids) { return DeleteEvents(ids); },
         10000},
    };
    for (const Step& step : steps) {
        BenchSupport::Measure m;
        const BatchResult result = step.run(step.ids);
        const qint64 ms = m.Ms();
        const bool done = result.Status == BatchStatus::Done && result.Written == step.ids.size();
        ok = ok && done;
        out << "  " << step.title << ": " << step.ids.size() << " events, " << m.Text() << " ("
            << goal(ms, step.limit) << " " << step.limit / 1000 << " s)" << (done ? "" : ", DID NOT FINISH")
            << Qt::endl;
        notes.Print(out);
    }

    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
