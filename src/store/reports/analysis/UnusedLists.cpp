// The unused activity-locations and the activities without locations.

#include "reports/analysis/UnusedLists.h"

#include "data/Connection.h"
#include "data/ItemTypes.h"
#include "data/SQL.h"
#include "data/WaitCursor.h"

namespace Reports {

namespace {

// The list of a statement under the title: an issue and a line per row.
bool PrintUnusedEntries(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues,
                          const QString& title)
{
    const BoundStatement statement = StoredStatement(params);

    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, title, false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
    Globals::WaitCursor wait;

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, statement.Sql, statement.Values)) return false;
    orvo::NewLine(g, 1);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString text = rows.Column(QStringLiteral("Activity")).StringValue().trimmed();
        orvo::AddIssue(issues, ItemType::Act, rows.Column(QStringLiteral("ActID")).IntegerValue(), text);
        orvo::Print(g, text);
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 3);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

bool ListUnusedInIssueList(const QString& title, orvo::ReportCallback routine, const BoundStatement& statement)
{
    orvo::ReportParams params;
    params.SetCallback(std::move(routine));
    StoreStatement(params, statement);
    return orvo::RunIssueReport(title, params, true);
}

}  // namespace

BoundStatement UnusedActivityLocationsStatement()
{
    // A name left NULL drops out of the text rather than blanking it; the
    // blank before an empty location name goes with the routine's trim. An
    // event without a location (NULL) must not hide every row from NOT IN.
    return {QStringLiteral("SELECT act.ActID, CONCAT_WS(' ', act.`Name`, actloc.`Name`) AS Activity "
                           "FROM act INNER JOIN actloc ON act.ActID=actloc.ActID "
                           "WHERE actloc.ActLocID NOT IN (SELECT event.ActLocID FROM event "
                           "WHERE event.ActLocID IS NOT NULL) "
                           "ORDER BY act.`Name`, actloc.`Name`, actloc.ActLocID"),
            {}};
}

BoundStatement UnusedActivitiesStatement()
{
    return {QStringLiteral("SELECT act.ActID, act.`Name` AS Activity FROM act "
                           "WHERE act.ActID NOT IN (SELECT actloc.ActID FROM actloc WHERE actloc.ActID IS NOT NULL) "
                           "ORDER BY act.`Name`, act.ActID"),
            {}};
}

bool PrintUnusedActivityLocations(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    return PrintUnusedEntries(g, params, issues, QStringLiteral("Unusued Activity Locations"));
}

bool PrintUnusedActivities(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues)
{
    return PrintUnusedEntries(g, params, issues, QStringLiteral("Unusued Activities (No Locations)"));
}

bool ListUnusedActivityLocations()
{
    return ListUnusedInIssueList(QStringLiteral("Unused Activity Locations"), PrintUnusedActivityLocations,
                                 UnusedActivityLocationsStatement());
}

bool ListUnusedActivities()
{
    return ListUnusedInIssueList(QStringLiteral("Unused Activities"), PrintUnusedActivities,
                                 UnusedActivitiesStatement());
}

}  // namespace Reports
