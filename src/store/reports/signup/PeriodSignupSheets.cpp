// The period sign-up sheets: a page per day and period listing the sign-up
// events that start then, each with a code for its first, second and third
// choice.

#include "reports/signup/SignupSheets.h"

#include "data/DateTexts.h"
#include "data/SQL.h"
#include "model/EventTexts.h"
#include "reports/signup/SignupCodes.h"

#include <QHash>
#include <QList>

namespace Reports {

// Both day bounds are included. PrintPeriodSignupSheets compares a row only with the one before
// it, so the rows of one day and period have to come together, or their sheet would be headed
// again on another page. The inner joins leave out an event whose period or activity has no row.
BoundStatement PeriodSignupSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    return {QStringLiteral(
                "SELECT firstevents.EventID, firstevents.DayOfCamp, firstevents.Week, firstevents.Day, "
                "firstevents.PeriodID, period.`Name` AS PeriodName "
                "FROM (firstevents INNER JOIN period ON firstevents.PeriodID=period.PeriodID) "
                "INNER JOIN act ON firstevents.ActID=act.ActID "
                "WHERE firstevents.HiddenEvent=0 AND firstevents.ETypeID=? AND firstevents.DayOfCamp BETWEEN ? AND ? "
                "ORDER BY firstevents.DayOfCamp, period.DisplayOrder, act.`Name`, firstevents.EventID"),
            {eTypeId, dayBegin, dayEnd}};
}

void PrintPeriodSheetHeading(orvo::Graphics& g, const QString& heading)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, heading, false);
    orvo::NewLine(g, 1);
    orvo::RestoreFontSize(g);
}

bool PrintPeriodSignupSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);
    const QString eTypeDesc = params.Value(QStringLiteral("ETypeDesc")).toString();

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    // The first pass only collects the IDs, so that the names come from one call and a failure
    // there returns before a page is begun; MoveFirst then rewinds for the printing pass.
    QList<qint64> ids;
    for (; !rows.AfterLastRow(); rows.MoveNext()) ids << rows.Column(QStringLiteral("EventID")).IntegerValue();
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(ids, false, &read);
    if (!read) return false;  // reported; no sheet without its events' names

    // Start values that no real row should match, so that the first row prints the first heading.
    qint64 day = -1, period = 0;
    for (rows.MoveFirst(); !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 eventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
        const qint64 rowDay = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
        const qint64 rowPeriod = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
        const QString heading = Data::DayPeriodText(rowDay, 0, rows.Column(QStringLiteral("PeriodName")).StringValue()) +
                                QStringLiteral("    ") + eTypeDesc;
        if (rowDay != day || rowPeriod != period) {
            PrintPeriodSheetHeading(g, heading);
            day = rowDay;
            period = rowPeriod;
        } else if (orvo::CursorY > 0 &&
                   !orvo::SpaceAvailable(g, 5 * orvo::StringHeight(g, QStringLiteral("X"), 100))) {
            // Files without pages never run out of room.
            PrintPeriodSheetHeading(g, heading);
        }

        // The codes are drawn five lines down, then the cursor goes back up four lines for the
        // name and down four again: 5 - 4 + 4 = 5 lines an event, the same five the room check
        // above asks for. These steps and that check have to change together.
        orvo::NewLine(g, 5);
        for (int choice = 1; choice <= 3; ++choice) {
            // The three codes stand at tabs 35, 60 and 85.
            orvo::Tab(g, 10 + 25 * choice);
            Codes::DrawCode(g, Codes::EventChoiceCode(choice, eventId));
        }
        orvo::NewLine(g, -4);
        orvo::Print(g, descriptions.value(eventId));
        orvo::NewLine(g, 4);
    }
    rows.Close();
    return true;
}

}  // namespace Reports
