// Event operations on a generated camp and on one twice its size, against the
// server named by BRELLWICK_DB_*: grouping all events of the season
// automatically (twice: the second run dissolves and rebuilds the groups of
// the first), and checking the schedule of every bunk over the first week.
// Goal: each within 1 s, and no more round trips on the camp twice the size
// (the bunks' check counted a bunk).
// The grouping (as sets of events, and as stored: the groups and their events
// with keys and Seq), the journal rows of each run and the bunks' levels and
// reasons can be saved
// (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_events [--scale=1.0] [--seed=1] [--weeks=8] [--keep] [--no-double]
//                [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Progress.h"
#include "data/SQL.h"
#include "model/Events.h"
#include "schema/Connect.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QTextStream>

#include <cmath>
#include <map>

namespace {

using BenchSupport::Goal;

// Counts the progress reports of the runs while it lives; never cancels.
class CountingProgress {
public:
    explicit CountingProgress(qint64& reports)
        : previous_(InstallProgressDisplay(std::make_shared<Display>(reports)))
    {
    }
    ~CountingProgress() { InstallProgressDisplay(previous_); }

private:
    struct Run : ProgressRun {
        explicit Run(qint64& n) : n_(n) {}
        bool Report(qint64, qint64) override
        {
            ++n_;
            return true;
        }
        qint64& n_;
    };
    struct Display : ProgressDisplay {
        explicit Display(qint64& n) : n_(n) {}
        std::unique_ptr<ProgressRun> Begin(const QString&, const QString&) override { return std::make_unique<Run>(n_); }
        qint64& n_;
    };
    std::shared_ptr<ProgressDisplay> previous_;
};

// The grouping as sets of EventIDs, hashed: equal groupings give equal hashes
// whatever keys the groups were given.
QString GroupingDigest()
{
    Data::RowSet rows;
    Data::SQLSelect(rows, QStringLiteral("SELECT GroupID, EventID FROM event WHERE GroupID<>0 ORDER BY GroupID, EventID"));
    std::map<qint64, QByteArray> groups;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        groups[rows.Column(0).IntegerValue()] += QByteArray::number(rows.Column(1).IntegerValue()) + ',';
    QList<QByteArray> members;
    for (const auto& [group, text] : groups) members << text;
    std::sort(members.begin(), members.end());
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QByteArray& text : members) hash.addData(text + ';');
    return QString::fromLatin1(hash.result().toHex().left(12));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_events"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        out << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM egroup")) << " groups" << Qt::endl;

        bool ok = true;
        QString digests[2];
        for (int run = 0; run < 2; ++run) {
            qint64 reports = 0;
            const qint64 journal = BenchSupport::LastLogId();
            CountingProgress counting(reports);
            BenchSupport::StepRuns grouping;
            grouping.Begin();
            const bool done = Events::AutoGroupAll();
            grouping.End(done ? QString() : QStringLiteral("did not finish"));
            table.Note(camp,
                       run == 0 ? QStringLiteral("auto-group all events") : QStringLiteral("auto-group all events again"),
                       Goal::CampWork, grouping.Figures());
            digests[run] = GroupingDigest();
            out << "    " << (done ? "finished" : "DID NOT FINISH") << ", "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM egroup")) << " groups holding "
                << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE GroupID<>0")) << " events, "
                << reports << " progress reports, grouping " << digests[run] << Qt::endl;
            ok = ok && done;
            const QString which = run == 0 ? QStringLiteral("first") : QStringLiteral("again");
            const QByteArray journalRows = BenchSupport::JournalSince(journal);
            same = options.Keep(out, camp, QStringLiteral("grouping-journal-%1.txt").arg(which),
                                QByteArray::number(journalRows.count('\n')) + " journal rows\n" + journalRows) &&
                   same;
            same = options.Keep(out, camp, QStringLiteral("grouping-stored-%1.txt").arg(which),
                                BenchSupport::RowsText(QStringLiteral("SELECT GroupID, Locked, UpdateBy, Seq FROM egroup "
                                                                      "ORDER BY GroupID")) +
                                    BenchSupport::RowsText(QStringLiteral("SELECT EventID, GroupID, Seq FROM event "
                                                                          "ORDER BY EventID"))) &&
                   same;
        }
        out << "    The two runs " << (digests[0] == digests[1] ? "agree" : "DIFFER") << Qt::endl;
        ok = ok && digests[0] == digests[1];
        same = options.Keep(out, camp, QStringLiteral("grouping.txt"), digests[0].toUtf8() + '\n') && same;

        QList<qint64> bunks;
        {
            Data::RowSet rows;
            Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"));
            for (; !rows.AfterLastRow(); rows.MoveNext()) bunks << rows.Column(0).IntegerValue();
        }
        std::map<qint64, int> levels;
        qint64 lines = 0;
        QString checked;
        BenchSupport::StepRuns quality;
        quality.Begin();
        for (qint64 bunk : bunks) {
            const qint64 level = Events::BunkScheduleQuality(bunk, 0, 6);
            ++levels[level];
            lines += Events::CheckMessage.count(QLatin1Char('\n'));
            checked += QStringLiteral("bunk %1: level %2\n").arg(bunk).arg(level) + Events::CheckMessage +
                       QLatin1Char('\n');
        }
        quality.End();
        // The check is a bunk's (the grid's frame asks it for the bunk shown):
        // its round trips are counted a bunk, which must not grow with the camp.
        BenchSupport::StepFigures figures = quality.Figures();
        const double perBunk = bunks.isEmpty() ? 0.0 : double(figures.Trips) / double(bunks.size());
        figures.Trips = quint64(std::lround(perBunk));
        table.Note(camp, QStringLiteral("schedule quality of every bunk, days 0-6 (round trips a bunk)"), Goal::CampWork,
                   figures);
        out << "    " << bunks.size() << " bunks, " << QString::number(perBunk, 'f', 2) << " round trips a bunk, levels:";
        for (const auto& [level, count] : levels) out << " " << level << " x" << count;
        out << ", " << lines << " reason lines" << Qt::endl;
        same = options.Keep(out, camp, QStringLiteral("bunk-quality.txt"), checked.toUtf8()) && same;
        return ok;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
