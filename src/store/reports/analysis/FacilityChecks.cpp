// The facility and bunk checks: free activity-locations, events without a
// counselor of their bunks, and people in a bunk of the other gender.

#include "reports/analysis/FacilityChecks.h"

#include "reports/launchers/Statements.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"

#include <optional>

namespace Reports {

namespace {

// Staff kinds are below this type; campers and trainees are at or above it.
constexpr qint64 kCheckFirstCamperType = 10;

// Visible events of a day range with their bunk tickets, left out as a whole
// when an active staff member living in one of the event's bunks is on it.
// Events of a camper sign-up type are not checked; those without a type are.
// The events of the range that have such a counselor are found once, as one
// set, not by a subquery for each event.
const QString kEventsWithoutCounselors = QStringLiteral(
    "SELECT event.EventID, bunk.`Name` AS BunkName, act.`Name` AS ActName, event.DayOfCamp, "
    "period.`Name` AS PeriodName "
    "FROM event INNER JOIN btkt ON btkt.EventID=event.EventID INNER JOIN act ON event.ActID=act.ActID "
    "LEFT JOIN etype ON event.ETypeID=etype.ETypeID INNER JOIN period ON event.PeriodID=period.PeriodID "
    "INNER JOIN bunk ON btkt.BunkID=bunk.BunkID "
    "WHERE event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "AND (etype.CamperSignup=0 OR etype.CamperSignup IS NULL) AND event.HiddenEvent=0 "
    "AND event.EventID NOT IN (SELECT own.EventID FROM btkt AS own INNER JOIN stkt ON stkt.EventID=own.EventID "
    "INNER JOIN staff ON stkt.StaffID=staff.StaffID AND staff.BunkID=own.BunkID "
    "INNER JOIN event AS covered ON covered.EventID=own.EventID AND covered.DayOfCamp>=? AND covered.DayOfCamp<=? "
    "WHERE staff.StaffType<? AND staff.Active<>0) "
    "ORDER BY event.DayOfCamp, period.DisplayOrder, bunk.DisplayOrder, event.EventID, bunk.BunkID");

// Active people of boys' (1) and girls' (2) bunks who are not of the bunk's
// gender, for the bunks with a session overlapping the range. The session
// test is a subquery, so that a bunk in several such sessions yields each of
// its people once.
const QString kBunkGenderIssues = QStringLiteral(
    "SELECT bunk.BunkID, bunk.`Name` AS BunkName, staff.StaffID, staff.Firstname, staff.Lastname "
    "FROM bunk INNER JOIN staff ON staff.BunkID=bunk.BunkID "
    "WHERE EXISTS (SELECT 1 FROM bunksession INNER JOIN session ON bunksession.SessionID=session.SessionID "
    "WHERE bunksession.BunkID=bunk.BunkID AND session.DayBegin<=? AND session.DayEnd>=?) "
    "AND staff.Active<>0 AND ((bunk.Gender=1 AND staff.Gender<>1) OR (bunk.Gender=2 AND staff.Gender<>2)) "
    "ORDER BY bunk.DisplayOrder, bunk.BunkID, staff.StaffType, staff.Lastname, staff.Firstname, staff.StaffID");

// The heading every one of these reports opens with: the database title and
// the report's title, two points up, then a gap.
void PrintCheckHeading(orvo::Graphics& g, const QString& title)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
}

void PrintCheckFooter(orvo::Graphics& g)
{
    orvo::NewLine(g, 2);
    orvo::Print(g, orvo::ReportFooter);
}

qint64 RangeDay(const orvo::ReportParams& params, const QString& key) { return params.Value(key).toLongLong(); }

}  // namespace

bool PrintAvailableFacilities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QString heading = params.Value(QStringLiteral("Heading")).toString();
    const BoundStatement statement = StoredStatement(params);
    PrintCheckHeading(g, QStringLiteral("Available Facilities ") + heading);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g, rows.Column(QStringLiteral("ActName")).StringValue() + QLatin1Char(' ') +
                           rows.Column(QStringLiteral("ActLocName")).StringValue());
        orvo::NewLine(g, 1);
    }
    rows.Close();
    PrintCheckFooter(g);
    return true;
}

bool PrintEventsWithoutBunkCounselors(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 dayBegin = RangeDay(params, orvo::kDayBeginKey);
    const qint64 dayEnd = RangeDay(params, orvo::kDayEndKey);
    PrintCheckHeading(g, QStringLiteral("Events without ") + Data::BunkWord + QStringLiteral(" Counselors"));

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kEventsWithoutCounselors,
                         {Data::Id(dayBegin), Data::Id(dayEnd), Data::Id(dayBegin), Data::Id(dayEnd),
                          Data::Id(kCheckFirstCamperType)}))
        return false;
    // The rows come day by day and period by period: the day's label is made
    // once for each of them, not for every line.
    const int dayColumn = rows.ColumnIndex(QStringLiteral("DayOfCamp"));
    const int periodColumn = rows.ColumnIndex(QStringLiteral("PeriodName"));
    const int bunkColumn = rows.ColumnIndex(QStringLiteral("BunkName"));
    const int actColumn = rows.ColumnIndex(QStringLiteral("ActName"));
    std::optional<qint64> labelDay;
    QString labelPeriod, label;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const qint64 day = rows.Column(dayColumn).IntegerValue();
        const QString period = rows.Column(periodColumn).StringValue();
        if (labelDay != day || labelPeriod != period) {
            labelDay = day;
            labelPeriod = period;
            label = Data::DayLabel(day) + QLatin1Char(' ') + period;
        }
        orvo::Print(g, label);
        orvo::Tab(g, 20);
        orvo::Print(g, rows.Column(bunkColumn).StringValue());
        orvo::Tab(g, 40);
        orvo::Print(g, rows.Column(actColumn).StringValue());
        orvo::NewLine(g, 1);
    }
    rows.Close();
    PrintCheckFooter(g);
    return true;
}

bool PrintBunkGenderIssues(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    const qint64 dayBegin = RangeDay(params, orvo::kDayBeginKey);
    const qint64 dayEnd = RangeDay(params, orvo::kDayEndKey);
    PrintCheckHeading(g, Data::BunkWord + QStringLiteral(" Gender Issues"));
    Globals::WaitCursor wait;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kBunkGenderIssues, {Data::Id(dayEnd), Data::Id(dayBegin)})) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString text = Data::BunkWord + QLatin1Char(' ') + rows.Column(QStringLiteral("BunkName")).StringValue() +
                             QStringLiteral(": ") + rows.Column(QStringLiteral("Firstname")).StringValue() +
                             QLatin1Char(' ') + rows.Column(QStringLiteral("Lastname")).StringValue();
        // Only one of the two writes anything: the issue row on the issue
        // list, the line on every other output.
        orvo::AddIssue(issues, ItemTypePerson, rows.Column(QStringLiteral("StaffID")).IntegerValue(), text);
        orvo::Print(g, text);
        orvo::NewLine(g, 1);
    }
    rows.Close();
    PrintCheckFooter(g);
    return true;
}

}  // namespace Reports
