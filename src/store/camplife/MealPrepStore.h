#pragma once
// The special meals the kitchen plans, meal time by meal time: the meal times
// of a range of days (each meal period of each day), the events of one meal
// time whose activity or location needs special meals, what the chosen
// events' info box shows, the planned marks and the "Special Meals" printout
// of a meal time. No widgets here; every value is bound.

#include "orvo/ReportParams.h"

#include <QList>
#include <QString>

#include <vector>

namespace MealPrepStore {

// One meal time: a meal period (PeriodType 2) on one day of camp.
struct MealTime {
    qint64 Day = 0;
    qint64 PeriodId = 0;
    QString Text;  // Data::DayPeriodText of the day and the period's name
};

// The meal times of the days first .. last (both included): day by day, and
// within a day the meal periods by display order. The periods are read with
// one query. None when first lies after last or there is no meal period.
// False when the query failed (reported); times is then empty.
bool LoadMealTimes(qint64 firstDay, qint64 lastDay, std::vector<MealTime>& times);

// One row of the event list. A placeholder row has no event (EventId 0) and
// no mark; it only carries its text.
struct MealEvent {
    qint64 EventId = 0;
    qint64 PlannedBy = 0;  // the user who planned its meals, 0 when not planned
    QString Text;          // the level-1 description with the day and period
};

// The placeholder rows of an empty list.
inline const QString kAllMealsPlanned = QStringLiteral("All meals prepared");
inline const QString kNoSpecialMeals = QStringLiteral("No Special Meals scheduled");

// The visible events of the meal time whose activity or location needs
// special meals, by EventID. allEvents: every one, planned ones with their
// mark; otherwise only those whose meals are not planned yet. No such event:
// one placeholder row with the mode's text. Descriptions are read for all
// rows at once. False when a query failed (reported); rows is then untouched.
bool LoadMealEvents(qint64 day, qint64 periodId, bool allEvents, std::vector<MealEvent>& rows);

// The info box of the chosen events, in the order given: for each event its
// level-2 description (no date, no chain arrows), "<n> Staff", "<n> Camper(s)"
// and an empty line. Ids of 0 (placeholder rows) are left out. Counts and
// descriptions are read for all events at once. After a failed count
// (reported) the text is empty: no count is shown that was not read.
QString EventInfoText(const QList<qint64>& eventIds);

// Marks the meals of each event as planned by the current user (its whole
// continuation chain at once, all or nothing; Events::MarkMealPrep) and
// returns the events whose chain was written; placeholder ids (0) are skipped.
// Without the meal-planning right nothing is written and nothing returned
// (told once). A failed chain has been reported; the others go on.
QList<qint64> MarkPlanned(const QList<qint64>& eventIds);
// Takes the planned mark of each event's chain back (Events::UnmarkMealPrep);
// as MarkPlanned otherwise.
QList<qint64> UnmarkPlanned(const QList<qint64>& eventIds);

// The printout's options: "Callback" PrintSpecialMeals, "Heading" ("Special
// Meals" and the active weeks), the meal time as "DayOfCamp" and "PeriodID",
// and under "sql" (values under "sqlvalues") the events of the meal time that
// need special meals, planned or not, by EventID.
orvo::ReportParams MealsByTimeParams(qint64 day, qint64 periodId);
// Runs the printout on the current output kind ("Special Meals", portrait
// unless the user chose an orientation, re-runnable). True when it came out.
bool PrintMealsByTime(qint64 day, qint64 periodId);

}  // namespace MealPrepStore
