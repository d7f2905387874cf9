// The missing-persons list on a generated camp, against the server named by
// BRELLWICK_DB_*: 50 open reports of campers, a third of them checked out of
// camp now and a third out once and back, then the list read by the store and
// rebuilt by the window (offscreen). Prints the median time and the SQL round
// trips of each (goal: the window's rebuild within 100 ms).
//
//   bench_missing_persons [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=10] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "camplife/MissingPersonStore.h"
#include "data/Batch.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "model/People.h"
#include "ui/camplife/frmMissingPersons.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBenchReports = 50;

// Reports of the first campers at the first events, with their out-of-camp rows.
bool MakeMissingReports(QTextStream& out)
{
    const QStringList campers =
        BenchSupport::Ids(QStringLiteral("SELECT StaffID FROM staff WHERE StaffType>=10 AND Active<>0 ORDER BY StaffID "
                                         "LIMIT 50"));
    const QStringList events = BenchSupport::Ids(QStringLiteral("SELECT EventID FROM event ORDER BY EventID LIMIT 50"));
    if (campers.size() < kBenchReports || events.size() < kBenchReports) {
        out << "The camp has too few campers or events for " << kBenchReports << " reports" << Qt::endl;
        return false;
    }
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < kBenchReports; ++i) {
        const qint64 camper = campers[i].toLongLong();
        if (People::ReportMissingPerson(events[i].toLongLong(), camper, i % 5 == 0) == 0) return false;
        if (i % 3 == 2) continue;
        // Every third is out now; every third was out once and came back.
        const bool back = i % 3 == 1;
        if (Batch::InsertRow(ItemType::OutOfCamp, {{QStringLiteral("StaffID"), Data::Id(camper)},
                                                   {QStringLiteral("OutDate"), now.addSecs(-3600)},
                                                   {QStringLiteral("Notes"), QStringLiteral("Clinic")},
                                                   {QStringLiteral("InCamp"), Data::Id(i % 2)},
                                                   {QStringLiteral("InByUserID"), Data::Id(back ? 1 : 0)}}) == 0)
            return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString database = QStringLiteral("bw_bench_missing_persons");
    bool keep = false;
    if (const int failed = BenchSupport::StartOnGeneratedCamp(args, database, keep)) return failed;
    const int repeat = std::max(1, BenchSupport::Option(args, QStringLiteral("repeat"), QStringLiteral("10")).toInt());

    bool ok = MakeMissingReports(out);
    std::vector<double> storeMs;
    std::vector<double> windowMs;
    quint64 storeTrips = 0;
    quint64 windowTrips = 0;
    int listed = 0;
    if (ok) {
        for (int run = 0; run < repeat; ++run) {
            std::vector<MissingPersonStore::ListRow> rows;
            const BenchSupport::Measure m;
            QElapsedTimer clock;
            clock.start();
            ok = ok && MissingPersonStore::LoadList(rows);
            storeMs.push_back(clock.nsecsElapsed() / 1e6);
            storeTrips = m.Trips();
            listed = int(rows.size());
        }
        frmMissingPersons* window = frmMissingPersons::Instance();
        window->show();
        QApplication::processEvents();
        for (int run = 0; run < repeat; ++run) {
            const BenchSupport::Measure m;
            QElapsedTimer clock;
            clock.start();
            window->UpdateList(0);
            windowMs.push_back(clock.nsecsElapsed() / 1e6);
            windowTrips = m.Trips();
        }
        ok = ok && window->lstMissing->topLevelItemCount() == kBenchReports;
        window->close();
        delete window;
    }
    const double storeMedian = storeMs.empty() ? 0 : BenchSupport::Median(storeMs);
    const double windowMedian = windowMs.empty() ? 0 : BenchSupport::Median(windowMs);
    out << kBenchReports << " open reports, " << listed << " listed" << Qt::endl;
    out << "  store list, median of " << repeat << ": " << QString::number(storeMedian, 'f', 2) << " ms, "
        << storeTrips << " round trips" << Qt::endl;
    out << "  window rebuild, median of " << repeat << ": " << QString::number(windowMedian, 'f', 2) << " ms, "
        << windowTrips << " round trips (goal: 100 ms or less)" << Qt::endl;
    ok = ok && listed == kBenchReports && windowMedian <= 100;

    BenchSupport::DropUnlessKept(out, database, args);
    out << (ok ? "OK" : "OVER BUDGET OR FAILED") << Qt::endl;
    return ok ? 0 : 1;
}
