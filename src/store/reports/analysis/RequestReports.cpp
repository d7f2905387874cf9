// The first-choice shortfall and the request scores.

#include "reports/analysis/RequestReports.h"

#include "reports/launchers/Statements.h"

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"
#include "model/People.h"

namespace Reports {

namespace {

// Only the first three choices are scored.
constexpr qint64 kRequestScoredChoices = 3;

// Total, Scheduled and Score of a group of requests: a request is met when
// its camper holds a ticket on the very event asked for. Score is the share
// in whole percents, rounded by the server's cast.
const QString kRequestScoreColumns = QStringLiteral(
    "COUNT(request.Choice) AS Total, COUNT(ctkt.CtktID) AS Scheduled, "
    "CAST(COUNT(ctkt.CtktID)/COUNT(request.Choice)*100 AS UNSIGNED) AS Score ");
const QString kRequestScoreJoins = QStringLiteral(
    "FROM staff INNER JOIN request ON staff.StaffID=request.CamperStaffID "
    "INNER JOIN event ON request.EventID=event.EventID "
    "LEFT JOIN ctkt ON event.EventID=ctkt.EventID AND staff.StaffID=ctkt.CamperStaffID ");

// Choice, Total, Scheduled, Score per choice 1 to 3 of the requests for
// events in the range.
BoundStatement OverallRequestScores(qint64 dayBegin, qint64 dayEnd)
{
    return {QStringLiteral("SELECT request.Choice, ") + kRequestScoreColumns + kRequestScoreJoins +
                QStringLiteral("WHERE request.Choice<=? AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
                               "GROUP BY request.Choice ORDER BY request.Choice"),
            {Data::Id(kRequestScoredChoices), Data::Id(dayBegin), Data::Id(dayEnd)}};
}

// ActName, Total, Scheduled, Score of the first choices per activity name,
// on any day; lowest score first (equal scores by name).
BoundStatement FirstChoiceScoresByActivity()
{
    return {QStringLiteral("SELECT act.`Name` AS ActName, ") + kRequestScoreColumns + kRequestScoreJoins +
                QStringLiteral("INNER JOIN act ON event.ActID=act.ActID WHERE request.Choice=? "
                               "GROUP BY act.`Name` ORDER BY Score, act.`Name`"),
            {Data::Id(1)}};
}

void RequestReportTitle(orvo::Graphics& g, const QString& title)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
}

QString RequestText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QString::fromLatin1(column)).StringValue();
}

}  // namespace

bool PrintCampersWithoutFirstChoice(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const BoundStatement statement = StoredStatement(params);

    RequestReportTitle(g, QStringLiteral("Campers Didn't Get First Choice"));
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 1);
    Globals::WaitCursor wait;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;

    orvo::UnderLineFont(g, true);
    orvo::Print(g, QStringLiteral("Activity"));
    orvo::Tab(g, 10);
    orvo::Print(g, Data::BunkWord);
    orvo::Tab(g, 25);
    orvo::Print(g, QStringLiteral("Camper"));
    orvo::Tab(g, 50);
    orvo::Print(g, QStringLiteral("# of 1st choice requests"));
    orvo::UnderLineFont(g, false);

    QString activity;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString name = RequestText(rows, "ActName");
        if (name.compare(activity, Qt::CaseInsensitive) != 0) {
            activity = name;
            orvo::NewLine(g, 1);
            orvo::BoldFont(g, true);
            orvo::Print(g, activity);
            orvo::BoldFont(g, false);
            // The activity's line has empty cells for the other columns (its
            // CSV record as many fields as the table's).
            for (int column = 0; column < 3; ++column) orvo::Print(g, QString());
            orvo::NewLine(g, 2);
        }
        // Under its activity's line a row's activity cell is empty.
        orvo::Print(g, QString());
        orvo::Tab(g, 10);
        orvo::Print(g, RequestText(rows, "BunkName"));
        orvo::Tab(g, 25);
        orvo::Print(g, People::NameFromParts(RequestText(rows, "FirstName"), RequestText(rows, "Lastname"),
                                             RequestText(rows, "Nickname"),
                                             rows.Column(QStringLiteral("UseNickname")).BooleanValue()));
        orvo::Tab(g, 50);
        orvo::Print(g, QString::number(rows.Column(QStringLiteral("RequestCount")).IntegerValue()));
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

bool PrintRequestScores(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    const qint64 dayBegin = Data::DayBegin, dayEnd = Data::DayEnd;

    RequestReportTitle(g, QStringLiteral("Camper Requests Scores"));
    orvo::NewLine(g, 1);
    orvo::Center(g, Data::DayRangeText(dayBegin, dayEnd), false);
    orvo::NewLine(g, 1);
    orvo::RestoreFontSize(g);
    Globals::WaitCursor wait;

    Data::RowSet rows;
    const BoundStatement overall = OverallRequestScores(dayBegin, dayEnd);
    if (!Data::SQLSelect(rows, overall.Sql, overall.Values)) return false;
    orvo::Print(g, QStringLiteral("Overall Scores"));
    orvo::NewLine(g, 1);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g, QStringLiteral("Choice ") + RequestText(rows, "Choice"));
        orvo::Tab(g, 10);
        orvo::Print(g, RequestText(rows, "Score") + QLatin1Char('%'));
        orvo::NewLine(g, 1);
    }
    rows.Close();

    orvo::NewLine(g, 1);
    orvo::Print(g, QStringLiteral("First Choices by Activity"));
    orvo::NewLine(g, 1);
    orvo::Print(g, QStringLiteral("Activity"));
    orvo::Tab(g, 20);
    orvo::Print(g, QStringLiteral("Total"));
    orvo::Tab(g, 30);
    orvo::Print(g, QStringLiteral("Scheduled"));
    orvo::Tab(g, 40);
    orvo::Print(g, QStringLiteral("Score"));
    orvo::NewLine(g, 1);

    const BoundStatement byActivity = FirstChoiceScoresByActivity();
    if (!Data::SQLSelect(rows, byActivity.Sql, byActivity.Values)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g, RequestText(rows, "ActName"));
        orvo::Tab(g, 20);
        orvo::Print(g, RequestText(rows, "Total"));
        orvo::Tab(g, 30);
        orvo::Print(g, RequestText(rows, "Scheduled"));
        orvo::Tab(g, 40);
        orvo::Print(g, RequestText(rows, "Score") + QLatin1Char('%'));
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace Reports
