// The camper schedule viewer on a generated camp, against the server named by
// BRELLWICK_DB_*: the first paint of the busiest camper's week (the report's
// queries and drawing) and then repaints of the unchanged window, which copy
// the drawn grid after one query that stamps what it was drawn from (so that
// another workstation's change shows). Prints the time and SQL round trips of
// the first paint and the median of the repaints (the goal: 5 ms or less, no
// more than that one round trip each), on the camp and then on a camp twice
// its size (unless --no-double).
//
//   bench_camper_view [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=20] [--keep] [--no-double]

#include "BenchSupport.h"
#include "CampGenerator.h"

#include "data/Data.h"
#include "session/Globals.h"
#include "ui/controls/Canvas.h"
#include "ui/people/frmCamperView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

QListWidgetItem* RowTagged(QListWidget* list, qint64 tag)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toLongLong() == tag) return list->item(i);
    return nullptr;
}

// The first paint and the repaints of the busiest camper's first week on the
// open camp; false when the camper is not listed or a repaint drew again or
// took more than its one round trip.
bool PaintBusiestCamper(QTextStream& out, const QString& camp, int repeat)
{
    Data::DayBegin = 0;
    Data::DayEnd = std::min<qint64>(6, Data::MaxDay);

    const qint64 camper = BenchSupport::BusiestOfFirstWeek().Camper;
    const qint64 bunk =
        BenchSupport::FirstValue(QStringLiteral("SELECT BunkID FROM staff WHERE StaffID=?"), QVariantList{camper});
    frmCamperView* window = frmCamperView::Instance();
    // A screen of 1280 x 800 (the offscreen platform has no maximised size of its own).
    window->setWindowState(Qt::WindowNoState);
    window->resize(1280, 800);
    window->show();
    QApplication::processEvents();
    bool ok = false;
    if (QListWidgetItem* bunkRow = RowTagged(window->lstBunks, bunk)) {
        bunkRow->setSelected(true);
        if (QListWidgetItem* camperRow = RowTagged(window->lstCampers, camper)) {
            camperRow->setSelected(true);
            ok = true;
        }
    }
    if (!ok) {
        out << "The busiest camper " << camper << " is not listed under bunk " << bunk << Qt::endl;
        delete window;
        return false;
    }
    out << camp << ": camper " << camper << " of bunk " << bunk << ", week 1, canvas " << window->cvSchedule->width()
        << " x " << window->cvSchedule->height() << Qt::endl;

    QImage image(window->cvSchedule->size(), QImage::Format_RGB32);
    {
        BenchSupport::Measure m;
        window->cvSchedule->render(&image);
        out << "  first paint: " << m.Text() << Qt::endl;
    }
    std::vector<double> repaints;
    quint64 trips = 0;
    for (int run = 0; run < repeat; ++run) {
        BenchSupport::Measure m;
        QElapsedTimer clock;
        clock.start();
        window->cvSchedule->render(&image);
        repaints.push_back(clock.nsecsElapsed() / 1e6);
        trips += m.Trips();
    }
    ok = window->Grids().Drawings() == 1;
    const double median = BenchSupport::Median(repaints);
    out << "  repaint from the drawn grid, median of " << repeat << ": " << QString::number(median, 'f', 2) << " ms, "
        << trips << " round trips (goal: 5 ms or less, one round trip each)" << Qt::endl;
    BenchSupport::CheckGoal(out, median <= 5.0,
                            QStringLiteral("a repaint on ") + camp + QStringLiteral(" took ") +
                                QString::number(median, 'f', 2) + QStringLiteral(" ms (goal: 5 ms or less)"));
    delete window;
    return ok && trips <= static_cast<quint64>(repeat);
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
    const int repeat = std::max(1, BenchSupport::Option(args, QStringLiteral("repeat"), QStringLiteral("20")).toInt());

    const QString database = QStringLiteral("bw_bench_camper_view");
    if (!BenchSupport::OpenGeneratedCamp(database, spec, QStringLiteral("bench"))) return 1;
    bool ok = PaintBusiestCamper(out, QStringLiteral("the camp"), repeat);
    Globals::Login(Globals::kLogOut, QString(), QString());
    BenchSupport::DropUnlessKept(out, database, args);

    if (!args.contains(QStringLiteral("--no-double"))) {
        const QString bigger = BenchSupport::MakeCampTwiceTheSize(database, spec);
        if (bigger.isEmpty()) return 1;
        ok = PaintBusiestCamper(out, QStringLiteral("the camp twice the size"), repeat) && ok;
        BenchSupport::DropUnlessKept(out, bigger, args);
    }
    return ok ? 0 : 1;
}
