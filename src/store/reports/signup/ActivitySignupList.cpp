// The overview of an event type's sign-up events by time slot, with the
// limits, the campers each holds now, its bunks and the slot's totals.

#include "reports/signup/SignupSheets.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/CamperCount.h"
#include "model/EventTexts.h"

#include <QHash>
#include <QList>

namespace Reports {

namespace {

// Prints the visible events of one event type, grouped by time slot, each with its camper limits,
// the campers it holds now and its bunk count. ActivitySignupListEvents gives a statement with the
// columns that PrintActivitySignupList reads back from its stored statement. The printer goes over
// the rows twice: once to gather the event ids for a single camper count, then again to print. It
// spots a new slot by comparing a row's Grp with the previous one, so the statement's sort order
// matters. The running sums pass to PrintSignupSlotTotals whenever a slot ends.
struct SignupSlotTotals {
    qint64 Min = 0, Target = 0, Max = 0;
};

// Takes the sums by reference because it also sets them back to zero after printing, so the next
// slot starts clean without the caller doing it.
void PrintSignupSlotTotals(orvo::Graphics& g, SignupSlotTotals& totals)
{
    orvo::Tab(g, 40);
    orvo::Print(g, QString::number(totals.Min));
    orvo::Tab(g, 50);
    orvo::Print(g, QString::number(totals.Target));
    orvo::Tab(g, 60);
    orvo::Print(g, QString::number(totals.Max));
    orvo::NewLine(g, 2);
    totals = SignupSlotTotals();
}

}  // namespace

// The three values fill the marks in order: event type, first day, last day, both days included.
// Grp names the slot, so week 2, day 3, period 4 gives "W2D3P4". The inner joins drop an event
// that has no matching activity, location or period.
BoundStatement ActivitySignupListEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    return {QStringLiteral(
                "SELECT etype.Description, event.EventID, event.DayOfCamp, event.PeriodID, period.`Name` AS PeriodName, "
                "act.`Name` AS ActName, actloc.`Name` AS Location, period.DisplayOrder, event.MinCampers, "
                "event.MaxCampers, event.TargetCampers, "
                "CONCAT('W', event.Week, 'D', event.Day, 'P', event.PeriodID) AS Grp, event.ChainEventID, "
                "GetBunkCount(event.EventID) AS BunkCount "
                "FROM (((etype INNER JOIN event ON etype.ETypeID=event.ETypeID) "
                "INNER JOIN act ON event.ActID=act.ActID) "
                "INNER JOIN actloc ON event.ActLocID=actloc.ActLocID) "
                "INNER JOIN period ON event.PeriodID=period.PeriodID "
                "WHERE etype.ETypeID=? AND event.HiddenEvent=0 AND event.DayOfCamp BETWEEN ? AND ? "
                "ORDER BY etype.Description, event.DayOfCamp, period.DisplayOrder, act.`Name`, event.EventID"),
            {eTypeId, dayBegin, dayEnd}};
}

bool PrintActivitySignupList(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);
    const qint64 eTypeId = params.Value(QStringLiteral("ETypeID")).toLongLong();
    const QString daysInfo = params.Value(QStringLiteral("DaysInfo")).toString();

    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, Events::GetETypeDescription(eTypeId) + QStringLiteral(" Signup  ") + daysInfo, false);
    orvo::NewLine(g, 2);
    orvo::Tab(g, 40);
    orvo::Print(g, QStringLiteral("Minimum"));
    orvo::Tab(g, 50);
    orvo::Print(g, QStringLiteral("Target"));
    orvo::Tab(g, 60);
    orvo::Print(g, QStringLiteral("Maximum"));
    orvo::Tab(g, 70);
    orvo::Print(g, QStringLiteral("Currently Scheduled"));
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);
    Globals::WaitCursor wait;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    QList<qint64> ids;
    // This pass leaves the rows past their end, which is why the printing loop starts with
    // MoveFirst.
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
    const std::optional<QHash<qint64, qint64>> campers = Events::CamperCounts(ids);
    // A failed count ends the report here, so it is never printed as if the events were empty.
    if (!campers) return false;

    QString slot;
    SignupSlotTotals totals;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const QString grp = rows.Column(QStringLiteral("Grp")).StringValue();
        if (grp.compare(slot, Qt::CaseInsensitive) != 0) {
            // On the first row no slot is open yet, so there are no totals to print.
            if (!slot.isEmpty()) PrintSignupSlotTotals(g, totals);
            orvo::Print(g, Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                                               rows.Column(QStringLiteral("PeriodID")).IntegerValue(), QString()));
            slot = grp;
        }
        const qint64 min = rows.Column(QStringLiteral("MinCampers")).IntegerValue();
        const qint64 target = rows.Column(QStringLiteral("TargetCampers")).IntegerValue();
        const qint64 max = rows.Column(QStringLiteral("MaxCampers")).IntegerValue();
        totals.Min += min;
        totals.Target += target;
        totals.Max += max;

        orvo::Tab(g, 10);
        orvo::Print(g, rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                           rows.Column(QStringLiteral("Location")).StringValue());
        orvo::Tab(g, 40);
        orvo::Print(g, QString::number(min));
        orvo::Tab(g, 50);
        orvo::Print(g, QString::number(target));
        orvo::Tab(g, 60);
        orvo::Print(g, QString::number(max));
        orvo::Tab(g, 75);
        // An event that is not in the count's result shows 0, the default of value().
        orvo::Print(g, QString::number(campers->value(rows.Column(QStringLiteral("EventID")).IntegerValue())) +
                           QStringLiteral(" / ") + QString::number(max));
        const qint64 bunks = rows.Column(QStringLiteral("BunkCount")).IntegerValue();
        if (bunks > 0) {
            orvo::Tab(g, 85);
            orvo::Print(g, QString::number(bunks) + QLatin1Char(' ') + Data::BunkWordPlural);
        }
        orvo::NewLine(g, 1);
    }
    rows.Close();
    // The loop closes a slot only when the next one begins, so the last slot is closed here.
    PrintSignupSlotTotals(g, totals);
    orvo::Print(g, orvo::ReportFooter);
    wait.Release();
    return true;
}

}  // namespace Reports
