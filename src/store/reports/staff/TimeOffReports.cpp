// The time-off reports: days and nights off and time-off plans on the count
// grid, and the time-off conflicts of the bunks.

#include "reports/staff/TimeOffReports.h"

#include "reports/staff/CountGrid.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

namespace Reports {

namespace {

// Shared by the two count grids, which pass it both to the title and to CountStaff, so that the
// title and the figures agree. The conflicts report does not read it.
const QString kAdjustPartTimeKey = QStringLiteral("AdjustPartTime");
// Staff kinds are below this type; campers and trainees are at or above it.
constexpr qint64 kConflictFirstNonStaffType = 10;

// The weekday `offset` days after `first` (1 = Sunday .. 7 = Saturday).
qint64 WeekdayAfter(qint64 first, qint64 offset) { return (first - 1 + offset) % 7 + 1; }

}  // namespace

bool PrintDaysNightsOff(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const bool adjusted = params.Value(kAdjustPartTimeKey).toBool();
    // The title is drawn before the counting query runs, so a false return can leave a started
    // page behind, which the caller has to drop.
    CountGrid::PrintTitle(g, QStringLiteral("Days & Nights Off"), adjusted);
    CountGrid grid(g, 7);
    const qint64 opening = Data::WeekdayOf(Data::OpenDate.date());
    QStringList heads;
    // The columns start at the camp's opening weekday and wrap after Saturday. With an opening on
    // weekday 4, offsets 0 to 6 give 4, 5, 6, 7, 1, 2, 3.
    for (qint64 i = 0; i < 7; ++i) heads << WeekdayName(WeekdayAfter(opening, i), 2);
    grid.PrintHeading(g, heads, false);

    std::vector<CountRow> rows;
    // The order of the column names fixes the order of the tallies: Tallies[0] belongs to DayOff
    // and Tallies[1] to NitOff.
    if (!CountStaff({QStringLiteral("DayOff"), QStringLiteral("NitOff")}, adjusted, rows)) return false;
    for (const CountRow& row : rows) {
        QStringList cells;
        for (qint64 i = 0; i < 7; ++i) {
            // Must be computed exactly as for the heads, or the counts would stand under the wrong
            // day. Only the keys 1 to 7 are looked up, so a person whose day off is stored as 0
            // appears in no cell. A weekday that nobody has counts as 0.
            const qint64 weekday = WeekdayAfter(opening, i);
            cells << PlainCount(row.Tallies[0].value(weekday)) + QStringLiteral("  +  ") +
                         PlainCount(row.Tallies[1].value(weekday));
        }
        grid.PrintRow(g, row.Label, cells);
    }
    grid.PrintFooter(g);
    return true;
}

bool PrintTimeOffPlans(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const bool adjusted = params.Value(kAdjustPartTimeKey).toBool();
    CountGrid::PrintTitle(g, QStringLiteral("Time Off Plans"), adjusted);

    // Two parallel lists: the plan at an index belongs to the name at the same index, and both
    // give the column order.
    QList<qint64> plans;
    QStringList names;
    {
        Data::RowSet rows;
        // The id as second sort key keeps plans of the same name in a fixed order.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT TimeOffPlanID, `Name` AS PlanName FROM timeoffplan ORDER "
                                                  "BY `Name`, TimeOffPlanID")))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext()) {
            plans << rows.Column(QStringLiteral("TimeOffPlanID")).IntegerValue();
            names << rows.Column(QStringLiteral("PlanName")).StringValue();
        }
        rows.Close();
    }
    // The grid needs its number of columns when it is built, so the plans are read first.
    CountGrid grid(g, plans.size());
    grid.PrintHeading(g, names, true);

    std::vector<CountRow> rows;
    if (!CountStaff({QStringLiteral("TimeOffPlanID")}, adjusted, rows)) return false;
    for (const CountRow& row : rows) {
        QStringList cells;
        for (const qint64 plan : plans) {
            // Tallies are keyed by plan id, and a plan without followers gives 0. People whose
            // plan id matches no plan read above fall into no column.
            const qint64 count = row.Tallies[0].value(plan);
            // The format follows the row, not the option, so one grid can hold rows with decimals
            // next to rows of whole numbers.
            cells << (row.Shares ? FixedCount(count) : PlainCount(count));
        }
        grid.PrintRow(g, row.Label, cells);
    }
    grid.PrintFooter(g);
    return true;
}

bool PrintTimeOffConflicts(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, QStringLiteral("Time Off Conflicts"), false);
    orvo::NewLine(g, 2);
    orvo::RestoreFontSize(g);

    // The people of a bunk who are off in a period (each once, however many
    // time-off tickets they hold) against the bunk's staff, both counting its
    // active staff members only.
    Data::RowSet rows;
    // Both counts use the same conditions on staff, so the people off can at most equal the crew,
    // and >= means that everyone is off. In a crew of four, three people off give no row and four
    // give one. The type limit is bound twice, once for each count. The left join keeps a conflict
    // whose bunk has no row, with an empty name.
    if (!Data::SQLSelect(
            rows,
            QStringLiteral(
                "SELECT offs.BunkID, bunk.`Name` AS BunkName, offs.DayOfCamp, offs.PeriodID FROM (SELECT "
                "staff.BunkID, event.DayOfCamp, event.PeriodID, Count(DISTINCT staff.StaffID) AS People FROM ((event "
                "INNER JOIN act ON event.ActID=act.ActID) INNER JOIN stkt ON event.EventID=stkt.EventID) INNER JOIN "
                "staff ON stkt.StaffID=staff.StaffID WHERE (act.Off<>0 OR act.SpecialTimeOff<>0) AND staff.BunkID<>0 "
                "AND staff.Active<>0 AND staff.StaffType<? GROUP BY staff.BunkID, event.DayOfCamp, event.PeriodID) AS "
                "offs INNER JOIN (SELECT BunkID, Count(*) AS People FROM staff WHERE BunkID<>0 AND Active<>0 AND "
                "StaffType<? GROUP BY BunkID) AS crews ON crews.BunkID=offs.BunkID LEFT JOIN bunk ON "
                "bunk.BunkID=offs.BunkID WHERE offs.People>=crews.People ORDER BY offs.BunkID, offs.DayOfCamp, "
                "offs.PeriodID"),
            {Data::Id(kConflictFirstNonStaffType), Data::Id(kConflictFirstNonStaffType)}))
        return false;

    if (rows.AfterLastRow()) {
        orvo::Print(g, QStringLiteral("No time off conflicts found"), 0, false);
        orvo::NewLine(g, 1);
    }
    // The test above does not move the cursor, so the first conflict is still current here. After
    // an empty result the loop does nothing, and the footer follows in both cases.
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        orvo::Print(g,
                    Data::BunkWord + QLatin1Char(' ') + rows.Column(QStringLiteral("BunkName")).StringValue() +
                        QLatin1Char(' ') +
                        Data::DayPeriodText(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue(),
                                            rows.Column(QStringLiteral("PeriodID")).IntegerValue(), QString()),
                    0, false);
        orvo::NewLine(g, 1);
    }
    rows.Close();
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter, 0, false);
    return true;
}

}  // namespace Reports
