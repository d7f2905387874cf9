// Event operations on a generated camp, against the server named by
// BRELLWICK_DB_*. Prints the time and SQL round trips of: grouping all events
// of the season automatically (twice: the second run dissolves and rebuilds
// the groups of the first), and checking the schedule of every bunk over the
// first week.
//
//   bench_events [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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

#include <map>

namespace {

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
    CampGen::CampSpec spec;
    if (!BenchSupport::StartCampBench(args, spec)) return 2;

    const QString database = QStringLiteral("bw_bench_events");
    if (!BenchSupport::MakeGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    BenchSupport::ActAsUpdater();

    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM btkt")) << " bunk tickets, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM bunk")) << " bunks, "
        << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM egroup")) << " groups" << Qt::endl;

    bool ok = true;
    QString digests[2];
    for (int run = 0; run < 2; ++run) {
        qint64 reports = 0;
        CountingProgress counting(reports);
        BenchSupport::Measure m;
        const bool done = Events::AutoGroupAll();
        out << (run == 0 ? "  Auto-group all events:                  " : "  Auto-group all events again:            ")
            << m.Text() << Qt::endl;
        digests[run] = GroupingDigest();
        out << "    " << (done ? "finished" : "DID NOT FINISH") << ", "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM egroup")) << " groups holding "
            << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event WHERE GroupID<>0")) << " events, " << reports
            << " progress reports, grouping " << digests[run] << Qt::endl;
        ok = ok && done;
    }
    out << "    The two runs " << (digests[0] == digests[1] ? "agree" : "DIFFER") << Qt::endl;
    ok = ok && digests[0] == digests[1];

    QList<qint64> bunks;
    {
        Data::RowSet rows;
        Data::SQLSelect(rows, QStringLiteral("SELECT BunkID FROM bunk ORDER BY DisplayOrder, BunkID"));
        for (; !rows.AfterLastRow(); rows.MoveNext()) bunks << rows.Column(0).IntegerValue();
    }
    std::map<qint64, int> levels;
    qint64 lines = 0;
    {
        BenchSupport::Measure m;
        for (qint64 bunk : bunks) {
            ++levels[Events::BunkScheduleQuality(bunk, 0, 6)];
            lines += Events::CheckMessage.count(QLatin1Char('\n'));
        }
        out << "  Bunk schedule quality, " << bunks.size() << " bunks, days 0-6: " << m.Text() << Qt::endl;
    }
    out << "    levels:";
    for (const auto& [level, count] : levels) out << " " << level << " x" << count;
    out << ", " << lines << " reason lines" << Qt::endl;

    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
