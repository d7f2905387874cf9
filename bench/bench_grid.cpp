// One redraw of the main window's schedule grid on a generated camp and on
// one twice its size, against the server named by BRELLWICK_DB_*: a bunk's
// week, a counselor's week and an activity-location's week, each with the
// event-quality cache emptied first (cold) and then again with the cache as
// the first drawing left it (warm, the middle of --repeat runs, 5 unless
// told). Goal: each redraw within 100 ms, and no more round trips on the camp
// twice the size. Prints beside the warm drawings the middle of the time this
// program's own thread worked in them (the rest is the server's and the wait
// for it).
//
//   bench_grid [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]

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

using BenchSupport::Goal;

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
    const BenchSupport::StepOptions options(args);
    BenchSupport::CampTable table(out);

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_grid"), [&](int camp) {
        // The first camp week, seven columns.
        Data::DayBegin = 0;
        Data::DayEnd = std::min<qint64>(6, Data::MaxDay);

        const BenchSupport::BusiestRecords busiest = BenchSupport::BusiestOfFirstWeek();
        out << "Week 1 of bunk " << busiest.Bunk << ", counselor " << busiest.Counselor << ", activity-location "
            << busiest.ActLoc << Qt::endl;

        frmMain* window = frmMain::NewWindow();
        window->Grid->resize(35 + 95 * 7 + 10, 600);
        window->radCamper[0]->setChecked(true);
        const Shown shown[] = {{"bunk week", ItemType::Bunk, busiest.Bunk},
                               {"counselor week", ItemType::Staff, busiest.Counselor},
                               {"activity-location week", ItemType::ActActLoc, busiest.ActLoc}};
        bool ok = true;
        for (const Shown& s : shown) {
            const QString label = QLatin1String(s.Label);
            if (s.RecordID == 0) {
                out << "  " << label << ": no record in the camp" << Qt::endl;
                ok = false;
                continue;
            }
            window->tabMain->SetCurrentButton(window->FindTab(s.ItemType, s.RecordID));
            std::vector<double> cpu;
            const auto redraw = [&] {
                const qint64 before = window->GridDrawings();
                const double cpuBefore = ThreadCpuMs();
                window->UpdateGrid();
                cpu.push_back(ThreadCpuMs() - cpuBefore);
                return window->GridDrawings() == before + 1 ? QString() : QStringLiteral("the grid was not drawn");
            };
            const BenchSupport::StepFigures cold = BenchSupport::TimeStep(1, redraw, [] {
                return Data::SQLExecute(QStringLiteral("DELETE FROM evq")) ? QString()
                                                                          : QStringLiteral("the cache was not emptied");
            });
            table.Note(camp, label + QStringLiteral(" redrawn, cold cache"), Goal::Interactive, cold);
            cpu.clear();
            const BenchSupport::StepFigures warm = BenchSupport::TimeStep(options.Repeat, redraw);
            table.Note(camp, label + QStringLiteral(" redrawn, warm cache"), Goal::Interactive, warm);
            // The machine's other work shows in single drawings; the middle of
            // the warm ones is the figure to compare.
            if (!cpu.empty())
                out << "    this program's work in the warm redraws: "
                    << QString::number(BenchSupport::Median(cpu), 'f', 1) << " ms" << Qt::endl;
            ok = ok && cold.Error.isEmpty() && warm.Error.isEmpty();
        }
        delete window;
        return ok;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), true);
}
