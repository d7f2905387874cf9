// The duplicate names list: the active people who share a first and last
// name, group by group.

#include "reports/campers/CamperPrintouts.h"

#include "reports/campers/CamperPrintText.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "model/People.h"

namespace Reports {

namespace {

// Every active person whose first and last name together belong to more than
// one active person, with the bunk's name, by last and first name.
const QString kDuplicateNames = QStringLiteral(
    "SELECT staff.StaffID, staff.StaffType, staff.Firstname, staff.Lastname, staff.BirthDate, staff.StartDate, "
    "staff.EndDate, staff.UseNickname, staff.Nickname, bunk.`Name` AS BunkName "
    "FROM staff INNER JOIN (SELECT staff.Firstname, staff.Lastname FROM staff WHERE staff.Active<>0 "
    "GROUP BY Lastname,Firstname HAVING COUNT(*)>1) dup "
    "ON staff.Firstname = dup.Firstname AND staff.Lastname = dup.Lastname "
    "LEFT JOIN bunk ON staff.BunkID = bunk.BunkID "
    "WHERE staff.Active<>0 ORDER BY staff.Lastname, staff.Firstname, staff.StaffID");

void PrintDuplicateColumnTitles(orvo::Graphics& g)
{
    orvo::UnderLineFont(g, true);
    orvo::Print(g, QStringLiteral("Birth Date"));
    orvo::Tab(g, 20);
    orvo::Print(g, QStringLiteral("Name"));
    // The kind and bunk column has no title: an empty text (a field on a CSV file).
    orvo::Print(g, QString());
    orvo::Tab(g, 70);
    orvo::Print(g, QStringLiteral("Arrive Date"));
    orvo::Tab(g, 85);
    orvo::Print(g, QStringLiteral("Depart Date"));
    orvo::UnderLineFont(g, false);
    orvo::NewLine(g, 1);
}

}  // namespace

bool PrintDuplicateCamperNames(orvo::Graphics& g, orvo::ReportParams&, orvo::IssueSink*)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kDuplicateNames)) return false;
    CamperPrint::Heading(g, {QStringLiteral("Duplicate Camper Names")}, 2);
    if (rows.AfterLastRow()) {
        orvo::Print(g, QStringLiteral("No duplicate names found"));
        return true;
    }
    PrintDuplicateColumnTitles(g);
    // An empty line before each name's group, the first included.
    QString lastName, firstName;
    bool first = true;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QString rowLast = rows.Column(QStringLiteral("Lastname")).StringValue();
        const QString rowFirst = rows.Column(QStringLiteral("Firstname")).StringValue();
        if (first || rowLast.compare(lastName, Qt::CaseInsensitive) != 0 ||
            rowFirst.compare(firstName, Qt::CaseInsensitive) != 0) {
            orvo::NewLine(g, 1);
            lastName = rowLast;
            firstName = rowFirst;
            first = false;
        }
        orvo::Print(g, CamperPrint::DateCell(rows, QStringLiteral("BirthDate")));
        orvo::Tab(g, 20);
        orvo::Print(g, CamperPrint::NameText(rows));
        orvo::Tab(g, 45);
        orvo::Print(g, People::StaffTypeName(rows.Column(QStringLiteral("StaffType")).IntegerValue()) +
                           QLatin1Char(' ') + rows.Column(QStringLiteral("BunkName")).StringValue());
        orvo::Tab(g, 70);
        orvo::Print(g, CamperPrint::DateCell(rows, QStringLiteral("StartDate")));
        orvo::Tab(g, 85);
        orvo::Print(g, CamperPrint::DateCell(rows, QStringLiteral("EndDate")));
        orvo::NewLine(g, 1);
    }
    rows.Close();
    CamperPrint::Footer(g);
    return true;
}

}  // namespace Reports
