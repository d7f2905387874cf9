// The birthdays in camp: everyone in camp during the range whose birthday
// falls within it, in calendar order.

#include "reports/campers/CamperPrintouts.h"

#include "reports/campers/CamperPrintText.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace Reports {

namespace {

// Every active person whose stay meets the range, with the bunk's name, by
// month and day of birth, last and first name.
const QString kBirthdayPeople = QStringLiteral(
    "SELECT staff.StaffID, staff.Firstname, staff.Lastname, staff.UseNickname, staff.Nickname, staff.BirthDate, "
    "bunk.`Name` AS BunkName FROM bunk RIGHT JOIN staff ON bunk.BunkID = staff.BunkID "
    "WHERE staff.Active<>0 AND staff.StartDate<=DATE(?) AND staff.EndDate>=DATE(?) "
    "ORDER BY Month(staff.BirthDate), Day(staff.BirthDate), staff.Lastname, staff.Firstname, staff.StaffID");

}  // namespace

bool PrintBirthdays(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 dayBegin = params.Value(orvo::kDayBeginKey).toLongLong();
    const qint64 dayEnd = params.Value(orvo::kDayEndKey).toLongLong();
    const QDate first = CamperPrint::DayDate(dayBegin);
    const QDate last = CamperPrint::DayDate(dayEnd);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, kBirthdayPeople, {last, first})) return false;
    if (rows.AfterLastRow()) return true;
    CamperPrint::Heading(g, {QStringLiteral("Birthdays in Camp"), CamperPrint::RangeText(dayBegin, dayEnd)}, 2);
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        const QDate birthday =
            CamperPrint::BirthdayInYear(rows.Column(QStringLiteral("BirthDate")).DateTimeValue().date(), first.year());
        if (!birthday.isValid() || birthday < first || birthday > last) continue;
        orvo::Tab(g, 25);
        orvo::Print(g, CamperPrint::DateCell(rows, QStringLiteral("BirthDate")));
        orvo::Tab(g, 40);
        orvo::Print(g, CamperPrint::NameText(rows) + QStringLiteral("     ") +
                           rows.Column(QStringLiteral("BunkName")).StringValue());
        orvo::NewLine(g, 1);
    }
    rows.Close();
    CamperPrint::Footer(g);
    return true;
}

}  // namespace Reports
