/*
 * Reads the meal times and the events that need special meals, describes chosen events, sets or
 * removes their planned marks and starts the printout. LoadMealTimes yields day and period pairs,
 * which LoadMealEvents and PrintMealsByTime take; the event ids from the list then go to
 * EventInfoText, MarkPlanned and UnmarkPlanned. List and printout are built from the same sources
 * and condition, so they agree on which events count. Nothing is kept between calls.
 */
#include "camplife/MealPrepStore.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/CamperCount.h"
#include "model/EventTexts.h"
#include "orvo/Orvo.h"
#include "reports/events/MealTimeList.h"
#include "reports/launchers/Statements.h"

namespace MealPrepStore {

namespace {

// The events of a meal time that need special meals: the sources and the
// condition, the day and the period bound in this order.
const QString kMealEventSources = QStringLiteral(
    "((event INNER JOIN actloc ON event.ActLocID = actloc.ActLocID) INNER JOIN act ON event.ActID = act.ActID) "
    "INNER JOIN loc ON actloc.LocID = loc.LocID");
// One flag is enough: an ordinary activity at a location with SpecialMeals set qualifies.
// LoadMealEvents and MealsByTimeParams both bind exactly two values to this text, so another mark
// here needs another value in both.
const QString kMealEventCondition = QStringLiteral(
    "event.DayOfCamp=? AND event.PeriodID=? AND (act.SpecialMeals<>0 OR loc.SpecialMeals<>0) AND "
    "event.HiddenEvent=0");

// Runs the mark operation on each event (placeholders skipped); the events
// written come back. A refusal (no right) ends the run: it has been told.
QList<qint64> ForEachMealChain(const QList<qint64>& eventIds, Events::Outcome (*mark)(qint64))
{
    QList<qint64> written;
    for (const qint64 id : eventIds) {
        if (id == 0) continue;
        const Events::Outcome outcome = mark(id);
        if (outcome == Events::Outcome::Refused) break;
        // A failed event is left out without stopping the run: for the ids 5, 0 and 8, with 5
        // failing, the result holds only 8.
        if (Events::Succeeded(outcome)) written << id;
    }
    return written;
}

}  // namespace

bool LoadMealTimes(qint64 firstDay, qint64 lastDay, std::vector<MealTime>& times)
{
    // Cleared before the query, so a failure leaves no meal times of an earlier call behind.
    times.clear();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT PeriodID, `Name` AS PeriodName FROM period WHERE PeriodType=2 "
                                              "ORDER BY DisplayOrder, PeriodID")))
        return false;
    std::vector<std::pair<qint64, QString>> periods;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        periods.emplace_back(rows.Column(QStringLiteral("PeriodID")).IntegerValue(),
                             rows.Column(QStringLiteral("PeriodName")).StringValue());
    rows.Close();
    // Days 3 to 4 with the periods A and B give 3 A, 3 B, 4 A, 4 B. When the first day lies after
    // the last, the loop does not run and the empty list still counts as success.
    for (qint64 day = firstDay; day <= lastDay; ++day)
        for (const auto& [periodId, name] : periods)
            times.push_back({day, periodId, Data::DayPeriodText(day, 0, name)});
    return true;
}

bool LoadMealEvents(qint64 day, qint64 periodId, bool allEvents, std::vector<MealEvent>& rows)
{
    QString sql;
    // The LEFT JOIN keeps events without a mealprep row, so planned and unplanned ones come back
    // together. The other mode filters with NOT IN and selects no user, which is why PlannedBy is
    // read only under allEvents.
    if (allEvents)
        sql = QStringLiteral("SELECT event.EventID, mealprep.MealPrepUserID FROM (") + kMealEventSources +
              QStringLiteral(") LEFT JOIN mealprep ON event.EventID=mealprep.EventID WHERE ") + kMealEventCondition;
    else
        sql = QStringLiteral("SELECT event.EventID FROM ") + kMealEventSources + QStringLiteral(" WHERE ") +
              kMealEventCondition + QStringLiteral(" AND event.EventID NOT IN (SELECT EventID FROM mealprep)");
    sql += QStringLiteral(" ORDER BY event.EventID");
    Data::RowSet result;
    if (!Data::SQLSelect(result, sql, {Data::Id(day), Data::Id(periodId)})) return false;
    // Rows are gathered here and handed over at the end, so the caller's list survives a failed
    // query.
    std::vector<MealEvent> read;
    QList<qint64> ids;
    for (; !result.AfterLastRow(); result.MoveNext()) {
        MealEvent row;
        row.EventId = result.Column(QStringLiteral("EventID")).IntegerValue();
        if (allEvents) row.PlannedBy = result.Column(QStringLiteral("MealPrepUserID")).IntegerValue();
        ids << row.EventId;
        read.push_back(row);
    }
    result.Close();
    // On success the caller's list therefore holds at least one row. The placeholder keeps EventId
    // 0, which the info text and the marks skip.
    if (read.empty()) {
        MealEvent placeholder;
        placeholder.Text = allEvents ? kNoSpecialMeals : kAllMealsPlanned;
        rows = {placeholder};
        return true;
    }
    const QHash<qint64, QString> texts = Events::EventDescriptions(ids, true);
    // An event without an entry in the answer gets an empty text but stays in the list.
    for (MealEvent& row : read) row.Text = texts.value(row.EventId);
    rows = std::move(read);
    return true;
}

QString EventInfoText(const QList<qint64>& eventIds)
{
    QList<qint64> ids;
    for (const qint64 id : eventIds)
        if (id != 0) ids << id;
    if (ids.isEmpty()) return QString();
    // The reads use each id once, while the loop below runs over ids, so an event chosen twice is
    // also shown twice, in the order given.
    const QList<qint64> distinct = Batch::Distinct(ids);
    const QHash<qint64, QString> descriptions = Events::LevelTwoDescriptions(distinct, false, false);
    // A count that could not be read is not shown as a count of none.
    const std::optional<QHash<qint64, qint64>> staff = Reports::StaffTicketCounts(distinct);
    if (!staff) return QString();
    const std::optional<QHash<qint64, qint64>> campers = Events::CamperCounts(distinct);
    if (!campers) return QString();
    QString text;
    for (const qint64 id : ids) {
        // An event absent from the counts has 0. With 3 staff and 12 campers the block reads:
        // description, "3 Staff", "12 Campers", empty line.
        const qint64 camperCount = campers->value(id);
        text += descriptions.value(id) + QLatin1Char('\n') + QString::number(staff->value(id)) +
                QStringLiteral(" Staff\n") + QString::number(camperCount) + QLatin1Char(' ') +
                Plural(QStringLiteral("Camper"), camperCount) + QStringLiteral("\n\n");
    }
    return text;
}

QList<qint64> MarkPlanned(const QList<qint64>& eventIds) { return ForEachMealChain(eventIds, &Events::MarkMealPrep); }

QList<qint64> UnmarkPlanned(const QList<qint64>& eventIds)
{
    return ForEachMealChain(eventIds, &Events::UnmarkMealPrep);
}

orvo::ReportParams MealsByTimeParams(qint64 day, qint64 periodId)
{
    // The events are passed on as a statement with its values, not as rows read here. Day and
    // period go in separately as well, for the report's own use.
    orvo::ReportParams params;
    params.SetCallback(&Reports::PrintSpecialMeals);
    params.Insert(QStringLiteral("Heading"), QStringLiteral("Special Meals ") + Data::WeeksText(0, 0));
    params.Insert(QStringLiteral("DayOfCamp"), day);
    params.Insert(QStringLiteral("PeriodID"), periodId);
    Reports::StoreStatement(params, {QStringLiteral("SELECT event.EventID FROM ") + kMealEventSources +
                                         QStringLiteral(" WHERE ") + kMealEventCondition +
                                         QStringLiteral(" ORDER BY event.EventID"),
                                     {Data::Id(day), Data::Id(periodId)}});
    return params;
}

bool PrintMealsByTime(qint64 day, qint64 periodId)
{
    return orvo::RunReport(QStringLiteral("Special Meals"), orvo::kOrientationPortrait, false,
                           MealsByTimeParams(day, periodId), true);
}

}  // namespace MealPrepStore
