// The special meals window on a generated camp and on one twice its size,
// against the server named by BRELLWICK_DB_*. The generated camp eats in the
// dining hall, one event per meal for everybody; to give the window a full
// list, every activity is made to need special meals and the period with the
// most events becomes a meal period too (a camp whose activity period is a
// packed lunch out). On the busiest meal time of the camp (the most such
// visible events on one day and meal period) the window lists the events,
// then "Select All" fills the info box with every event's description and
// counts. Goal: the list, a click, within 100 ms; "Select All" within 1 s
// (each the middle of --repeat runs, 5 unless told); no more round trips on
// the camp twice the size. The info box's text can be saved
// (--save-results=folder) and compared with a saved one
// (--compare-results=folder).
//
//   bench_meal_prep [--scale=1.0] [--seed=1] [--weeks=8] [--repeat=5] [--keep] [--no-double]
//                   [--save-results=folder] [--compare-results=folder]

#include "BenchSupport.h"

#include "data/Data.h"
#include "data/SQL.h"
#include "ui/camplife/frmMealPrep.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>

namespace {

using BenchSupport::Goal;

// The meal time with the most visible events that need special meals.
struct BusiestMeal {
    qint64 Day = -1;
    qint64 PeriodId = 0;
    qint64 Events = 0;
};

BusiestMeal FindBusiestMeal()
{
    BusiestMeal meal;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral(
                                   "SELECT event.DayOfCamp, event.PeriodID, COUNT(*) AS Events FROM ((event INNER JOIN "
                                   "actloc ON event.ActLocID=actloc.ActLocID) INNER JOIN act ON event.ActID=act.ActID) "
                                   "INNER JOIN loc ON actloc.LocID=loc.LocID INNER JOIN period ON "
                                   "event.PeriodID=period.PeriodID WHERE period.PeriodType=2 AND (act.SpecialMeals<>0 "
                                   "OR loc.SpecialMeals<>0) AND event.HiddenEvent=0 GROUP BY event.DayOfCamp, "
                                   "event.PeriodID ORDER BY Events DESC, event.DayOfCamp, event.PeriodID LIMIT 1")))
        return meal;
    if (!rows.AfterLastRow()) {
        meal.Day = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        meal.PeriodId = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        meal.Events = rows.Column(QStringLiteral("Events")).IntegerValue();
    }
    rows.Close();
    return meal;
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
    bool same = true;

    const int code = BenchSupport::RunOnBothCamps(args, QStringLiteral("bw_bench_meal_prep"), [&](int camp) {
        BenchSupport::ActAsUpdater();
        Data::MealPrepPriv = true;
        const qint64 busiestPeriod = BenchSupport::FirstValue(
            QStringLiteral("SELECT PeriodID FROM event GROUP BY PeriodID ORDER BY COUNT(*) DESC, PeriodID LIMIT 1"));
        const bool prepared =
            Data::SQLExecute(QStringLiteral("UPDATE act SET SpecialMeals=1")) &&
            Data::SQLExecute(QStringLiteral("UPDATE period SET PeriodType=2 WHERE PeriodID=?"), {Data::Id(busiestPeriod)});
        const BusiestMeal meal = prepared ? FindBusiestMeal() : BusiestMeal();
        if (meal.Day < 0) {
            out << "The camp has no meal time with special meals." << Qt::endl;
            return false;
        }
        out << "Busiest meal time: day " << meal.Day << ", period " << meal.PeriodId << ", " << meal.Events
            << " events" << Qt::endl;

        Data::DayBegin = Data::DayEnd = meal.Day;
        frmMealPrep* window = frmMealPrep::Instance();
        window->Event_Activate();
        int row = -1;
        for (int i = 0; i < window->lstMeals->count(); ++i)
            if (frmMealPrep::RowPeriodID(window->lstMeals->item(i)) == meal.PeriodId) row = i;
        if (row < 0) {
            out << "The busiest meal time is not listed." << Qt::endl;
            delete window;
            return false;
        }

        BenchSupport::StepRuns listRuns, selectRuns;
        for (int run = 0; run < options.Repeat; ++run) {
            window->lstMeals->clearSelection();
            listRuns.Begin();
            window->lstMeals->item(row)->setSelected(true);
            listRuns.End();
            selectRuns.Begin();
            window->cmdSelectAll->click();
            selectRuns.End();
        }
        const qint64 listed = window->lstEvents->count();
        const qint64 selected = window->lstEvents->selectedItems().size();
        const QString info = window->txtEventInfo->toPlainText();
        const bool complete = info.count(QStringLiteral(" Staff\n")) == listed;
        out << "The meal time lists " << listed << " events; \"Select All\" chose " << selected << ", info box "
            << (complete ? "complete" : "INCOMPLETE") << Qt::endl;
        table.Note(camp, QStringLiteral("list of the meal time"), Goal::Interactive, listRuns.Figures());
        table.Note(camp, QStringLiteral("\"Select All\""), Goal::CampWork, selectRuns.Figures());
        same = options.Keep(out, camp, QStringLiteral("info.txt"), info.toUtf8()) && same;
        delete window;
        return complete;
    });
    return BenchSupport::BothCampsExit(code, table.Print(), same);
}
