// One redraw of the main window's schedule grid on a generated camp, against
// the server named by BRELLWICK_DB_*: a bunk's week, a counselor's week and
// an activity-location's week, each with the event-quality cache emptied
// first (cold) and then again with the cache as the first drawing left it
// (warm). Prints the time and SQL round trips of each drawing, and the
// median of the warm drawings of each week with the median of the time this
// program's own thread worked in them (the rest is the server's and the
// wait for it).
//
//   bench_grid [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "app/ModuleState.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "schema/BackupRestore.h"
#include "session/Globals.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

struct Shown {
    const char* Label;
    qint64 ItemType;
    qint64 RecordID;
};

// The CPU time of the calling thread, in ms.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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
    const int repeat = std::max(1, BenchSupport::Option(args, QStringLiteral("repeat"), QStringLiteral("5")).toInt());

    const QString database = QStringLiteral("bw_bench_grid");
    if (!BenchSupport::OpenGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    // The first camp week, seven columns.
    Data::DayBegin = 0;
    Data::DayEnd = std::min<qint64>(6, Data::MaxDay);

    const BenchSupport::BusiestRecords busiest = BenchSupport::BusiestOfFirstWeek();
    const qint64 bunk = busiest.Bunk, counselor = busiest.Counselor, actLoc = busiest.ActLoc;
    out << "Camp: " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event")) << " events; week 1 of bunk " << bunk
        << ", counselor " << counselor << ", activity-location " << actLoc << Qt::endl;

    frmMain* window = frmMain::NewWindow();
    window->Grid->resize(35 + 95 * 7 + 10, 600);
    window->radCamper[0]->setChecked(true);
    const Shown shown[] = {{"bunk week", ItemType::Bunk, bunk},
                           {"counselor week", ItemType::Staff, counselor},
                           {"activity-location week", ItemType::ActActLoc, actLoc}};
    bool ok = true;
    for (const Shown& s : shown) {
        if (s.RecordID == 0) {
            out << "  " << s.Label << ": no record in the camp" << Qt::endl;
            ok = false;
            continue;
        }
        window->tabMain->SetCurrentButton(window->FindTab(s.ItemType, s.RecordID));
        std::vector<double> warm, warmCpu;
        for (bool cold : {true, false}) {
            for (int run = 0; run < (cold ? 1 : repeat); ++run) {
                if (cold) Data::SQLExecute(QStringLiteral("DELETE FROM evq"));
                const qint64 before = window->GridDrawings();
                BenchSupport::Measure m;
                QElapsedTimer clock;
                const double cpuBefore = ThreadCpuMs();
                clock.start();
                window->UpdateGrid();
                const double ms = clock.nsecsElapsed() / 1e6;
                const double cpu = ThreadCpuMs() - cpuBefore;
                const QString figures = m.Text();
                ok = ok && window->GridDrawings() == before + 1;
                if (!cold) {
                    warm.push_back(ms);
                    warmCpu.push_back(cpu);
                }
                out << "  " << s.Label << (cold ? ", cold cache: " : ", warm cache: ") << figures << Qt::endl;
            }
        }
        // The machine's other work shows in single drawings; the median of
        // the warm ones is the figure to compare.
        out << "  " << s.Label << ", warm median: " << QString::number(BenchSupport::Median(warm), 'f', 1)
            << " ms (this program's work " << QString::number(BenchSupport::Median(warmCpu), 'f', 1) << " ms)" << Qt::endl;
    }

    delete window;
    Globals::Login(Globals::kLogOut, QString(), QString());
    BenchSupport::DropUnlessKept(out, database, args);
    return ok ? 0 : 1;
}
