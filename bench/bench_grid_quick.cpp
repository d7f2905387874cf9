// Quick-mode scheduling on the main window's grid on a generated camp and on
// one twice its size, against the server named by BRELLWICK_DB_*: the first
// week of the counselor with the most staff tickets is shown, and clicks on
// its grid (a mouse press and release on the grid, as the user makes them)
// schedule the counselor with the bunk into the bunk's events of a free
// period, unschedule the counselor there again, and schedule the counselor
// into an activity-location that has no event then (a new event), each click
// with the redraw of the grid that follows it. Goal: each click within 100 ms
// (the middle of --repeat clicks on as many cells, 5 unless told), and no
// more round trips on the camp twice the size. The journal rows of the clicks
// can be saved (--save-results=folder) and compared with saved ones
// (--compare-results=folder).
//
//   bench_grid_quick [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                    [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "grid/GridQuery.h"
#include "ui/controls/MainControls.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/mainwindow/frmMainControls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTextStream>

#include <vector>

namespace {

using BenchSupport::Goal;

struct Cell {
    qint64 Day = 0, PeriodID = 0;
};

// The counselor's free activity periods of the first week, in day and period
// order; withBunk: only those where the counselor's bunk has an event.
std::vector<Cell> FreeCells(qint64 counselor, bool withBunk)
{
    Data::RowSet rows;
    std::vector<Cell> cells;
    const QString bunkEvent = withBunk ? QStringLiteral(
                                             " AND EXISTS (SELECT 1 FROM btkt INNER JOIN event b ON "
                                             "btkt.EventID=b.EventID INNER JOIN staff s ON s.BunkID=btkt.BunkID WHERE "
                                             "s.StaffID=? AND b.DayOfCamp=d.DayOfCamp AND b.PeriodID=period.PeriodID "
                                             "AND b.HiddenEvent=0)")
                                       : QStringLiteral(
                                             " AND NOT EXISTS (SELECT 1 FROM btkt INNER JOIN event b ON "
                                             "btkt.EventID=b.EventID INNER JOIN staff s ON s.BunkID=btkt.BunkID WHERE "
                                             "s.StaffID=? AND b.DayOfCamp=d.DayOfCamp AND b.PeriodID=period.PeriodID)");
    if (!Data::SQLSelect(
            rows,
            QStringLiteral("SELECT d.DayOfCamp, period.PeriodID FROM (SELECT DISTINCT DayOfCamp FROM event WHERE "
                           "DayOfCamp<=6) d CROSS JOIN period WHERE period.PeriodType=1 AND NOT EXISTS (SELECT 1 FROM "
                           "stkt INNER JOIN event e ON stkt.EventID=e.EventID WHERE stkt.StaffID=? AND "
                           "e.DayOfCamp=d.DayOfCamp AND e.PeriodID=period.PeriodID)") +
                bunkEvent + QStringLiteral(" ORDER BY d.DayOfCamp, period.DisplayOrder"),
            {counselor, counselor}))
        return cells;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        cells.push_back({rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                         rows.Column(QStringLiteral("PeriodID")).IntegerValue()});
    return cells;
}

// A press and a release of the left button on the grid at the middle of the cell.
QString Click(frmMain& window, const Cell& cell)
{
    const auto row = std::find(window.GridRowToPerID.begin(), window.GridRowToPerID.end(), cell.PeriodID);
    if (row == window.GridRowToPerID.end()) return QStringLiteral("the grid has no row of period %1").arg(cell.PeriodID);
    const GridQuery::GridGeometry geometry = window.ShownGridGeometry();
    const QPoint at = GridQuery::CellTopLeft(geometry, cell.Day, row - window.GridRowToPerID.begin()) +
                      QPoint(int(geometry.ColumnWidth / 2), int(geometry.RowHeight / 2));
    const qint64 drawings = window.GridDrawings();
    const QPointF local(at), global(window.Grid->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Grid, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(window.Grid, &release);
    return window.GridDrawings() > drawings ? QString() : QStringLiteral("the grid was not redrawn");
}

qint64 TicketsAt(qint64 counselor, const Cell& cell)
{
    return BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM stkt INNER JOIN event ON "
                                                   "stkt.EventID=event.EventID WHERE stkt.StaffID=? AND "
                                                   "event.DayOfCamp=? AND event.PeriodID=?"),
                                    {counselor, cell.Day, cell.PeriodID});
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const BenchSupport::StepOptions options(args);
    const int repeat = options.Repeat;
    BenchSupport::CampTable table(out);
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_grid_quick"), [&](int camp) {
        Data::DayBegin = 0;
        Data::DayEnd = std::min<qint64>(6, Data::MaxDay);
        const qint64 counselor = BenchSupport::FirstValue(QStringLiteral(
            "SELECT stkt.StaffID FROM stkt INNER JOIN event ON stkt.EventID=event.EventID INNER JOIN staff ON "
            "staff.StaffID=stkt.StaffID WHERE event.DayOfCamp<=6 AND staff.BunkID<>0 GROUP BY stkt.StaffID ORDER BY "
            "COUNT(*) DESC, stkt.StaffID LIMIT 1"));
        // The activity-location with the fewest events of the week: the clicks make new events there.
        const qint64 actLoc = BenchSupport::FirstValue(QStringLiteral(
            "SELECT actloc.ActLocID FROM actloc INNER JOIN act ON act.ActID=actloc.ActID LEFT JOIN event ON "
            "event.ActLocID=actloc.ActLocID AND event.DayOfCamp<=6 WHERE act.CategoryID<6 GROUP BY actloc.ActLocID "
            "ORDER BY COUNT(event.EventID), actloc.ActLocID LIMIT 1"));
        const std::vector<Cell> withBunk = FreeCells(counselor, true);
        const std::vector<Cell> alone = FreeCells(counselor, false);
        const int runs = int(std::min<size_t>({size_t(repeat), withBunk.size(), alone.size()}));
        out << "Counselor " << counselor << ": " << withBunk.size() << " free periods with a bunk event, "
            << alone.size() << " without, week 1; quick mode into activity-location " << actLoc << Qt::endl;
        if (counselor == 0 || actLoc == 0 || runs == 0) {
            out << "The camp has no counselor with free periods for the clicks." << Qt::endl;
            return false;
        }

        frmMain* window = frmMain::NewWindow();
        window->Grid->resize(35 + 95 * 7 + 10, 600);
        window->radCamper[0]->setChecked(true);
        window->tabMain->SetCurrentButton(window->FindTab(ItemType::Staff, counselor));
        window->UpdateGrid();
        window->slLevel->setValue(1);
        window->QuickModeEnabled = true;
        const qint64 journal = BenchSupport::LastLogId();

        const auto clicks = [&](const std::vector<Cell>& cells, qint64 mode, qint64 expected) {
            int next = 0;
            return BenchSupport::TimeStep(runs, [&, mode, expected] {
                window->QuickModeActLocID = mode;
                const Cell cell = cells[size_t(next++)];
                const QString error = Click(*window, cell);
                if (!error.isEmpty()) return error;
                const qint64 tickets = TicketsAt(counselor, cell);
                return tickets == expected ? QString()
                                           : QStringLiteral("%1 tickets in the cell afterwards, not %2").arg(tickets).arg(expected);
            });
        };
        table.Note(camp, QStringLiteral("quick mode: with the bunk, and the redraw"), Goal::Interactive,
                   clicks(withBunk, -1, 1));
        table.Note(camp, QStringLiteral("quick mode: unschedule, and the redraw"), Goal::Interactive,
                   clicks(withBunk, -2, 0));
        table.Note(camp, QStringLiteral("quick mode: into an activity-location, and the redraw"), Goal::Interactive,
                   clicks(alone, actLoc, 1));
        window->QuickModeEnabled = false;
        delete window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        same = options.Keep(out, camp, QStringLiteral("journal.txt"), BenchSupport::JournalSince(journal)) && same;
        return true;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
