// The lists of staff records that lack a piece of data.

#include "reports/analysis/StaffDataLists.h"

#include "reports/staff/StaffLine.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/SQL.h"

#include <QDate>

namespace Reports {

namespace {

// The StaffType of campers, whom these lists leave out.
constexpr qint64 kDataListsCamperType = 14;

// Every column of the people with the names of their bunk, unit and three
// departments; the list's condition follows.
const QString kStaffWithPlaces = QStringLiteral(
    "SELECT staff.*, bunk.`Name` AS BunkName, unit.`Name` AS UnitName, d1.`Name` AS Dept1Name, "
    "d2.`Name` AS Dept2Name, d3.`Name` AS Dept3Name "
    "FROM ((((staff LEFT JOIN bunk ON staff.BunkID = bunk.BunkID) LEFT JOIN unit ON staff.UnitID = unit.UnitID) "
    "LEFT JOIN dept AS d1 ON staff.Dept1ID = d1.DeptID) LEFT JOIN dept AS d2 ON staff.Dept2ID = d2.DeptID) "
    "LEFT JOIN dept AS d3 ON staff.Dept3ID = d3.DeptID "
    "WHERE ");

const QString kByName = QStringLiteral(" ORDER BY staff.Lastname, staff.Firstname, staff.StaffID");

// One list: its title, the condition on the people with its bound values,
// its order and the stops of its line.
struct MissingDataList {
    QString Title;
    QString Condition;
    QVariantList Values;
    QString Order = kByName;
    StaffLineLayout Layout;
    // The two lines under the title are stepped at the base size (else at
    // the raised size of the title).
    bool GapAtBaseSize = false;
};

// The line of these lists: name at 10 %, mark 35, bunk 45, type 55 and
// departments 80, the dates of a partial season below at 15 %.
StaffLineLayout DataListLayout()
{
    StaffLineLayout layout;
    layout.Name = 10;
    layout.Mark = 35;
    layout.Bunk = 45;
    layout.Type = 55;
    layout.Depts = 80;
    layout.TimeOff = 0;
    layout.Stay = 15;
    layout.Share = DeptShare::Joined;
    layout.BunkTypes = {12, 13};
    layout.TypeBlankAlways = true;
    return layout;
}

bool PrintMissingDataList(orvo::Graphics& g, const MissingDataList& list)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g, list.Title, false);
    if (list.GapAtBaseSize) {
        orvo::RestoreFontSize(g);
        orvo::NewLine(g, 2);
    } else {
        orvo::NewLine(g, 2);
        orvo::RestoreFontSize(g);
    }

    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         kStaffWithPlaces + list.Condition +
                             QStringLiteral(" AND staff.Active<>0 AND staff.StaffType<>?") + list.Order,
                         list.Values + QVariantList{Data::Id(kDataListsCamperType)}))
        return false;

    StaffLineLayout layout = list.Layout;
    if (Data::StaffConfidential()) layout.Bunk = layout.Type = layout.Depts = 0;
    PrintStaffLines(g, ReadStaffPeople(rows), layout);
    rows.Close();

    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

bool PrintList(orvo::Graphics& g, const QString& title, const QString& condition, const QVariantList& values = {})
{
    MissingDataList list;
    list.Title = title;
    list.Condition = condition;
    list.Values = values;
    list.Layout = DataListLayout();
    return PrintMissingDataList(g, list);
}

}  // namespace

bool PrintStaffWithNoTimeOff(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    MissingDataList list;
    list.Title = QStringLiteral("Staff with no time off");
    list.Condition = QStringLiteral(
        "staff.SpecialOff=0 AND staff.TimeOffPlanID=0 AND (staff.DayOff=0 OR staff.NitOff=0)");
    list.Layout = DataListLayout();
    list.GapAtBaseSize = true;
    return PrintMissingDataList(g, list);
}

bool PrintStaffWithNoDepartment(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    return PrintList(g, QStringLiteral("Staff with no department"), QStringLiteral("d1.DeptID IS NULL"));
}

bool PrintStaffWithNoEMail(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    return PrintList(g, QStringLiteral("Staff with no email address"), QStringLiteral("staff.EMail=''"));
}

bool PrintStaffWithNoSkills(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    MissingDataList list;
    list.Title = QStringLiteral("Staff with no skills");
    list.Condition = QStringLiteral("NOT EXISTS (SELECT * FROM skill WHERE skill.StaffID = staff.StaffID)");
    list.Layout = DataListLayout();
    list.Layout.Name = 0;
    list.Layout.EMail = 20;
    list.Layout.Mark = 45;
    list.Layout.Bunk = 55;
    list.Layout.Type = 65;
    return PrintMissingDataList(g, list);
}

bool PrintStaffWithNoBirthDate(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    // Taken anew at every run, so a preview kept open over midnight moves on.
    const QDate cutoff = QDate::currentDate().addYears(13);
    return PrintList(g, QStringLiteral("Staff with no birthdate"),
                     QStringLiteral("(staff.BirthDate IS NULL OR staff.BirthDate>?)"), {cutoff});
}

bool PrintStaffWithNoGender(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    return PrintList(g, QStringLiteral("Staff with no gender selected"), QStringLiteral("staff.Gender=0"));
}

bool PrintStaffWithNoSlackID(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    MissingDataList list;
    list.Title = QStringLiteral("Staff with no Slack ID");
    list.Condition = QStringLiteral("staff.SlackID=''");
    list.Order = QStringLiteral(" ORDER BY staff.StaffType, staff.Lastname, staff.Firstname, staff.StaffID");
    list.Layout = DataListLayout();
    return PrintMissingDataList(g, list);
}

}  // namespace Reports
