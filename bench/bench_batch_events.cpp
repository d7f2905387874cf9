// The batch event editor on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the events, time and SQL round trips of: listing the
// events that have staff (query and fill of the window's list), changing every
// event of one week (another week, hidden), copying one week's electives into
// the next week, and deleting one week's events; then the same on a camp twice
// the size, beside the camp's round trips (none of them may grow). Each step
// is held to the goal of whole-camp work. --trace lists the statements a step
// sends more than once. The journal rows of each step and the tables the steps
// write afterwards, as digests, can be saved (--save-results=folder) and
// compared with saved ones (--compare-results=folder).
//
//   bench_batch_events [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double] [--trace]
//                      [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "events/BatchActions.h"
#include "events/BatchEvents.h"
#include "ui/events/frmEventBatch.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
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
    qint64 JournalStatements = 0;  // the round trips its journal rows need at the least (Batch::LogRoundTrips)
};

// The count and the digest of lines of text, as a results file keeps them.
QString Digest(const QByteArray& lines)
{
    return QStringLiteral("%1 rows, %2")
        .arg(lines.count('\n'))
        .arg(QString::fromLatin1(QCryptographicHash::hash(lines, QCryptographicHash::Sha256).toHex()));
}

// The tables the steps write, each as the digest of its rows in key order
// (today's dates masked), one a line.
QByteArray TablesDigest()
{
    static const char* const kTables[][2] = {
        {"event", "EventID"},       {"btkt", "BtktID"},           {"stkt", "StktID"},
        {"ctkt", "CtktID"},         {"gowith", "GoWithID"},       {"request", "RequestID"},
        {"missingperson", "MPID"},  {"signupunit", "SignupUnitID"}, {"medprep", "EventID"},
        {"livecheck", "EventID"},
    };
    const QRegularExpression today(QRegularExpression::escape(QDate::currentDate().toString(Qt::ISODate)) +
                                   QStringLiteral("([ T][0-9:.]+)?"));
    QByteArray text;
    for (const auto& [table, key] : kTables) {
        const QString rows = QString::fromUtf8(BenchSupport::RowsText(
            QStringLiteral("SELECT * FROM `%1` ORDER BY `%2`").arg(QLatin1String(table), QLatin1String(key))));
        text += QByteArray(table) + ": " + Digest(QString(rows).replace(today, QStringLiteral("<now>")).toUtf8()).toUtf8() + '\n';
    }
    return text;
}

// The list and the steps on the camp made as database, printed; the figures
// of each step, or nothing when the camp could not be made.
std::optional<std::vector<StepFigures>> RunOnCamp(QTextStream& out, const QString& database, const CampGen::CampSpec& spec,
                                                  const QStringList& args, const std::vector<StepFigures>& camp, bool& ok)
{
    const BenchSupport::StepOptions options(args);
    QByteArray results;
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return std::nullopt;
    BenchSupport::ActAsUpdater();

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt")) << " staff tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM ctkt")) << " camper tickets" << Qt::endl;
    BenchSupport::GoalNotes notes;
    const qint64 limit = BenchSupport::kCampWorkGoalMs;
    std::vector<StepFigures> figures;
    // A step's figures beside its goal and the camp's, with the statements it
    // repeated under --trace.
    auto report = [&](const char* title, qint64 events, const BenchSupport::StepFigures& measured, qint64 journal,
                      const char* end) {
        const StepFigures f{events, qint64(measured.Ms), measured.Trips, journal};
        const bool met = notes.Check(f.Ms <= limit, QStringLiteral("%1 took %2 ms (goal: at most %3 ms)")
                                                        .arg(QLatin1String(title))
                                                        .arg(f.Ms)
                                                        .arg(limit));
        out << "  " << title << ": " << events << " events, " << f.Ms << " ms, " << f.Trips << " round trips";
        if (journal > 1) out << ", " << journal << " of them for the journal";
        out << " (" << (met ? "within" : "OVER") << " " << limit / 1000 << " s)" << end;
        if (figures.size() < camp.size()) {
            // Round trips beyond those of the journal's pieces do not grow.
            const StepFigures& before = camp[figures.size()];
            out << "; the camp: " << before.Events << " events, " << before.Trips << " round trips";
            const qint64 more = f.JournalStatements - before.JournalStatements;
            notes.Check(qint64(f.Trips) - more <= qint64(before.Trips),
                        QStringLiteral("%1: %2 round trips on the camp twice the size, %3 on the camp with %4 journal "
                                       "pieces more (goal: no more)")
                            .arg(QLatin1String(title))
                            .arg(f.Trips)
                            .arg(before.Trips)
                            .arg(more));
        }
        out << Qt::endl;
        for (const QString& repeated : measured.Repeated) out << "    " << repeated << Qt::endl;
        notes.Print(out);
        figures.push_back(f);
    };

    {
        frmEventBatch* window = frmEventBatch::Instance();
        window->show();
        QApplication::processEvents();
        BenchSupport::StepRuns run;
        run.Begin();
        window->cbxStaffS->setCurrentIndex(1);  // "Has Staff" alone
        run.End();
        report("List \"Has Staff\", query and fill", window->lstEvents->topLevelItemCount(), run.Figures(), 0, "");
        window->close();
        delete window;
    }

    struct Step {
        const char* title;
        QList<qint64> ids;
        std::function<BatchResult(const QList<qint64>&)> run;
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
         [&](const QList<qint64>& ids) { return ChangeEvents(ids, move); }},
        {"Copy week 3's electives into week 4",
         EventsOf(QStringLiteral("Week=3 AND ETypeID=?"), electiveType),
         [&](const QList<qint64>& ids) { return CopyEvents(ids, nextWeek); }},
        {"Copy weeks 3 and 6's electives into week 4",
         EventsOf(QStringLiteral("Week IN (3, 6) AND ETypeID=?"), electiveType),
         [&](const QList<qint64>& ids) { return CopyEvents(ids, nextWeek); }},
        {"Delete week 5", EventsOf(QStringLiteral("Week=?"), 5), [](const QList<qint64>& ids) { return DeleteEvents(ids); }},
    };
    for (const Step& step : steps) {
        const qint64 journal = BenchSupport::LastLogId();
        BenchSupport::StepRuns run;
        run.Begin();
        const BatchResult result = step.run(step.ids);
        run.End();
        const bool done = result.Status == BatchStatus::Done && result.Written == step.ids.size();
        ok = ok && done;
        const QByteArray journalRows = BenchSupport::JournalSince(journal);
        report(step.title, step.ids.size(), run.Figures(), BenchSupport::JournalRoundTripsSince(journal),
               done ? "" : ", DID NOT FINISH");
        // Twice the events copied: the round trips of one week's copy.
        if (&step == &steps[2])
            notes.Check(figures.back().Trips <= figures[figures.size() - 2].Trips,
                        QStringLiteral("%1: %2 round trips for %3 events, %4 for %5 (goal: no more)")
                            .arg(QLatin1String(step.title))
                            .arg(figures.back().Trips)
                            .arg(figures.back().Events)
                            .arg(figures[figures.size() - 2].Trips)
                            .arg(figures[figures.size() - 2].Events));
        notes.Print(out);
        results += QByteArray(step.title) + ", journal: " + Digest(journalRows).toUtf8() + '\n';
    }
    results += TablesDigest();
    const int index = camp.empty() ? 0 : 1;
    if (!options.Keep(out, index, QStringLiteral("batch-events.txt"), results)) ok = false;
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
    BenchSupport::TraceSteps(args.contains(QStringLiteral("--trace")));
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
