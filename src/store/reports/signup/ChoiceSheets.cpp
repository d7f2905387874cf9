// Choice sheets with the nine choice codes and an event code per event.

#include "reports/signup/ChoiceSheets.h"

#include "reports/signup/SignupCodes.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <QHash>

namespace Reports {

namespace {

// Prints sheets that pair a header of nine ranked choice codes with a list of events, each with
// its own code. PrintEventListChoices stores the statement from ChoiceSheetEvents and the title in
// the report's parameters and hands PrintChoiceSheets to the report run as its callback. That
// callback reads both back, fetches the ids and descriptions, and only then prints. It calls
// PrintChoiceSheetHeader for the first page and again when an event lacks room.
const QString kChoiceLabels[9] = {QStringLiteral("1st"), QStringLiteral("2nd"), QStringLiteral("3rd"),
                                  QStringLiteral("4th"), QStringLiteral("5th"), QStringLiteral("6th"),
                                  QStringLiteral("7th"), QStringLiteral("8th"), QStringLiteral("9th")};

// A code stands this many lines under the text it belongs to.
constexpr qint64 kChoiceCodeDrop = 4;

}  // namespace

// Begins a new page on every call, so the decision whether one is needed lies with the caller.
void PrintChoiceSheetHeader(orvo::Graphics& g, const QString& title)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::NewLine(g, 1);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 1);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Counts along the rows: row 1, column 2 gives choice 6, with its label at tab 65 and
            // its code at tab 80.
            const int choice = 3 * row + column + 1;
            orvo::Tab(g, 5 + 30 * column);
            orvo::Print(g, kChoiceLabels[choice - 1]);
            orvo::NewLine(g, kChoiceCodeDrop);
            orvo::Tab(g, 20 + 30 * column);
            Codes::DrawCode(g, Codes::ChoiceNumberCode(choice));
            // Goes back up by the same drop, so that the next column's label stands on the same
            // line as this one.
            orvo::NewLine(g, -kChoiceCodeDrop);
        }
        orvo::NewLine(g, row < 2 ? 3 : 4);
    }
}

bool PrintChoiceSheets(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);
    const QString title = params.Value(QStringLiteral("ETypeDesc")).toString();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    QList<qint64> eventIds;
    for (; !rows.AfterLastRow(); rows.MoveNext()) eventIds << rows.Column(QStringLiteral("EventID")).IntegerValue();
    rows.Close();
    bool read = true;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(eventIds, true, &read);
    if (!read) return false;  // reported; no sheet without its events' names

    // Comes after both queries, so a failed read leaves no header behind.
    PrintChoiceSheetHeader(g, title);
    for (const qint64 eventId : eventIds) {
        // Room for ten lines; a page that holds nothing yet gets no new header.
        const qint64 needed = 10 * orvo::StringHeight(g, QStringLiteral("X"), 100);
        if (!orvo::SpaceAvailable(g, needed) && orvo::CursorY > 0) PrintChoiceSheetHeader(g, title);
        orvo::Tab(g, 15);
        // An id without a description prints an empty text, but its code still follows.
        orvo::Print(g, descriptions.value(eventId));
        orvo::NewLine(g, kChoiceCodeDrop);
        orvo::Tab(g, 75);
        Codes::DrawCode(g, Codes::EventCode(eventId));
    }
    return true;
}

// Both days are included, so one day is asked for by passing it twice. EventID comes last in the
// order to keep events with the same day, period order and activity name in a fixed sequence.
BoundStatement ChoiceSheetEvents(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    BoundStatement statement;
    statement.Sql = QStringLiteral(
        "SELECT firstevents.EventID, firstevents.DayOfCamp, firstevents.Week, firstevents.Day, firstevents.PeriodID, "
        "period.`Name` AS PeriodName FROM (firstevents INNER JOIN period ON firstevents.PeriodID=period.PeriodID) "
        "INNER JOIN act ON firstevents.ActID=act.ActID "
        "WHERE firstevents.HiddenEvent=0 AND firstevents.ETypeID=? AND firstevents.DayOfCamp>=? AND "
        "firstevents.DayOfCamp<=? ORDER BY firstevents.DayOfCamp, period.DisplayOrder, act.`Name`, "
        "firstevents.EventID");
    statement.Values = {Data::Id(eTypeId), Data::Id(dayBegin), Data::Id(dayEnd)};
    return statement;
}

bool PrintEventListChoices(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd)
{
    orvo::ReportParams params;
    params.SetCallback(PrintChoiceSheets);
    // Stored in the form that PrintChoiceSheets reads back with StoredStatement; the title's key
    // must match there too.
    StoreStatement(params, ChoiceSheetEvents(eTypeId, dayBegin, dayEnd));
    params.Insert(QStringLiteral("ETypeDesc"), Events::GetETypeDescription(eTypeId));
    return orvo::RunReport(QStringLiteral("Events"), orvo::kOrientationPortrait, false, params, true);
}

}  // namespace Reports
