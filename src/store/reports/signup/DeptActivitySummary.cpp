// The department activity summary.

#include "reports/signup/DeptActivitySummary.h"

#include "reports/DayTable.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <QStringList>
#include <QVariantList>

namespace Reports {

namespace {

// Sign-up events under a camper sign-up type (not secret), then untyped
// events by the units of their bunks; "%IN%" stands for the departments.
const QString kDeptSummarySelect = QStringLiteral(
    "SELECT DISTINCT dept.`Name` AS DeptName, act.`Name` AS ActName, etype.Description AS EventType FROM event "
    "INNER JOIN act ON event.ActID=act.ActID INNER JOIN dept ON act.DeptID=dept.DeptID INNER JOIN etype ON "
    "event.ETypeID=etype.ETypeID WHERE dept.DeptID IN (%IN%) AND etype.CamperSignup<>0 AND event.SecretSignup=0 "
    "AND event.DayOfCamp>=? AND event.DayOfCamp<=? "
    "UNION ALL SELECT DISTINCT dept.`Name` AS DeptName, act.`Name` AS ActName, CONCAT(?, unit.`Name`) AS EventType "
    "FROM event INNER JOIN act ON event.ActID=act.ActID INNER JOIN dept ON act.DeptID=dept.DeptID INNER JOIN btkt "
    "ON btkt.EventID=event.EventID INNER JOIN bunk ON btkt.BunkID=bunk.BunkID INNER JOIN unit ON "
    "bunk.UnitID=unit.UnitID WHERE dept.DeptID IN (%IN%) AND event.ETypeID=0 AND event.DayOfCamp>=? AND "
    "event.DayOfCamp<=? ORDER BY DeptName, ActName, EventType");

// Names that differ only in case count as one, so "Arts" followed by "ARTS" leaves the second cell
// empty.
bool SameSummaryName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

// Runs one statement with two halves, joined and sorted by department, activity and event type,
// then prints it as three columns in which repeated departments and activities are left blank.
// This works by comparing each row with the one before, so it relies on that sort order.
bool PrintDeptActivitySummary(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const QList<qint64> depts = ListIds(params, QStringLiteral("DeptList"));
    const qint64 first = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 last = params.Value(orvo::kDayEndKey).toLongLong();

    Data::RowSet rows;
    // An empty list would give "IN ()", which is not valid SQL, so no query is run.
    if (!depts.isEmpty()) {
        QStringList marks;
        QVariantList deptValues;
        for (qint64 dept : depts) {
            marks << QStringLiteral("?");
            deptValues << Data::Id(dept);
        }
        QString sql = kDeptSummarySelect;
        // Replaces the placeholder in both halves: three departments give "?,?,?" in each.
        sql.replace(QStringLiteral("%IN%"), marks.join(QLatin1Char(',')));
        // Ends in a space because CONCAT puts the unit's name directly behind it.
        const QString label = Data::BunkWordPlural + QStringLiteral(" in ") + Data::UnitWord + QLatin1Char(' ');
        // The values follow the marks through the whole text. The label sits between the halves
        // because its mark is in the second select list, ahead of that half's departments. Three
        // departments make 11 values: 3 + 2 + 1 + 3 + 2.
        const QVariantList values = deptValues + QVariantList{Data::Id(first), Data::Id(last), label} + deptValues +
                                    QVariantList{Data::Id(first), Data::Id(last)};
        if (!Data::SQLSelect(rows, sql, values)) return false;
    }

    // The page and its heading are begun only when there is a row to show.
    if (!rows.AfterLastRow()) {
        orvo::NewPage(g);
        orvo::ChangeFontSize(g, 2);
        orvo::Center(g, orvo::ReportHeading, false);
        orvo::NewLine(g, 1);
        orvo::Center(g,
                     DateText(Data::DateOfDayOfCamp(0, first)) + QStringLiteral(" - ") +
                         DateText(Data::DateOfDayOfCamp(0, last)),
                     false);
        orvo::NewLine(g, 2);
        orvo::RestoreFontSize(g);
    }

    // Both start empty, so the first named department and activity are printed.
    QString lastDept, lastAct;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString dept = rows.Column(QStringLiteral("DeptName")).StringValue();
        const QString act = rows.Column(QStringLiteral("ActName")).StringValue();
        const qint64 width = orvo::PageWidth(g);
        // A department or activity is printed on its first row; the rows
        // under it have an empty cell there (a field on a CSV file).
        if (!SameSummaryName(dept, lastDept)) {
            orvo::DrawLine(g, 0, orvo::CursorY + 2, width, orvo::CursorY + 2);
            orvo::Print(g, dept);
            lastDept = dept;
            // Forgets the activity, so that the same name under the next department is printed
            // again. With Pottery under both Arts and Sports, the Sports row would otherwise have
            // an empty cell.
            lastAct.clear();
        } else {
            orvo::Print(g, QString());
        }
        if (!SameSummaryName(act, lastAct)) {
            // Starts at three tenths of the width, 300 on a page 1000 wide, which leaves the
            // department column without a line between its activities.
            orvo::DrawLine(g, width * 3 / 10, orvo::CursorY + 2, width, orvo::CursorY + 2);
            orvo::Tab(g, 30);
            orvo::Print(g, act);
            lastAct = act;
        } else {
            orvo::Print(g, QString());
        }
        // Printed on every row without a comparison, since this column is what tells the rows of
        // one activity apart.
        orvo::Tab(g, 60);
        orvo::Print(g, rows.Column(QStringLiteral("EventType")).StringValue());
        orvo::NewLine(g, 1);
    }
    rows.Close();

    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace Reports
