// The special meals window on a generated camp, against the server named by
// BRELLWICK_DB_*. The generated camp eats in the dining hall, one event per
// meal for everybody; to give the window a full list, every activity is made
// to need special meals and the period with the most events becomes a meal
// period too (a camp whose activity period is a packed lunch out). On the
// busiest meal time of the camp (the most such visible events on one day and
// meal period) the window lists the events, then "Select All" fills the info
// box with every event's description and counts. Goal: "Select All" under
// 1 s. Time and SQL round trips are printed for the list and for "Select All".
//
//   bench_meal_prep [--scale=1.0] [--seed=1] [--weeks=8] [--keep]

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

constexpr qint64 kSelectAllGoalMs = 1000;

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
    bool keep = false;
    const QString database = QStringLiteral("bw_bench_meal_prep");
    if (const int code = BenchSupport::StartOnGeneratedCamp(args, database, keep); code != 0) return code;
    Data::MealPrepPriv = true;

    const qint64 busiestPeriod = BenchSupport::FirstValue(
        QStringLiteral("SELECT PeriodID FROM event GROUP BY PeriodID ORDER BY COUNT(*) DESC, PeriodID LIMIT 1"));
    const bool prepared =
        Data::SQLExecute(QStringLiteral("UPDATE act SET SpecialMeals=1")) &&
        Data::SQLExecute(QStringLiteral("UPDATE period SET PeriodType=2 WHERE PeriodID=?"), {Data::Id(busiestPeriod)});
    const BusiestMeal meal = prepared ? FindBusiestMeal() : BusiestMeal();
    if (meal.Day < 0) {
        out << "The camp has no meal time with special meals." << Qt::endl;
        BenchSupport::DropUnlessKept(out, database, args);
        return 1;
    }
    out << "Special meals on " << BenchSupport::FirstValue(QStringLiteral("SELECT COUNT(*) FROM event"))
        << " events; busiest meal time: day " << meal.Day << ", period " << meal.PeriodId << ", " << meal.Events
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
        BenchSupport::DropUnlessKept(out, database, args);
        return 1;
    }

    int flagged = 0;
    std::vector<double> listMs, selectMs;
    quint64 listTrips = 0, selectTrips = 0;
    for (int run = 0; run < 5; ++run) {
        window->lstMeals->clearSelection();
        BenchSupport::Measure list;
        window->lstMeals->item(row)->setSelected(true);
        listMs.push_back(double(list.Ms()));
        listTrips = list.Trips();

        BenchSupport::Measure select;
        window->cmdSelectAll->click();
        selectMs.push_back(double(select.Ms()));
        selectTrips = select.Trips();
    }
    const qint64 listed = window->lstEvents->count();
    const qint64 selected = window->lstEvents->selectedItems().size();
    const bool complete = window->txtEventInfo->toPlainText().count(QStringLiteral(" Staff\n")) == listed;
    const double selectMedian = BenchSupport::Median(selectMs);
    const bool slow = selectMedian > kSelectAllGoalMs;
    flagged += int(slow) + int(!complete);
    out << "list of the meal time (" << listed << " events): "
        << BenchSupport::Seconds(qint64(BenchSupport::Median(listMs))) << ", " << listTrips << " round trips"
        << Qt::endl;
    out << "\"Select All\" (" << selected << " events, info box " << (complete ? "complete" : "INCOMPLETE")
        << "): " << BenchSupport::Seconds(qint64(selectMedian)) << ", " << selectTrips << " round trips"
        << (slow ? QStringLiteral("  SLOW (goal: under ") + BenchSupport::Seconds(kSelectAllGoalMs) +
                       QLatin1Char(')')
                 : QString())
        << Qt::endl;
    out << (flagged == 0 ? QStringLiteral("The special meals window meets the goal.")
                         : QString::number(flagged) + QStringLiteral(" finding(s) off the goal, marked above."))
        << Qt::endl;

    delete window;
    BenchSupport::DropUnlessKept(out, database, args);
    return flagged == 0 ? 0 : 1;
}
