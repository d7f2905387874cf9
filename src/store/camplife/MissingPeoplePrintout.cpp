// The missing people printout: every missing or extra report of a day's
// events in a run of periods, by unit.

#include "camplife/OfficePrintouts.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/SQL.h"

#include <QStringList>

namespace CampLife {

namespace {

QString MissingPrintText(const Data::RowSet& rows, const char* column)
{
    return rows.Column(QLatin1String(column)).StringValue();
}

// The ids of a comma list, each a whole number above 0; others are left out.
QVariantList MissingPrintIds(const QString& list)
{
    // Parts that are empty, not numeric or not above 0 are skipped without an error: "3, x,-1,,7"
    // gives 3 and 7. Duplicates stay, which does no harm in an SQL IN list. A list with no usable
    // id comes back empty, and the caller has to handle that case itself.
    QVariantList ids;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && id > 0) ids << Data::Id(id);
    }
    return ids;
}

QString MissingPrintStamp(const QString& who, const QDateTime& when)
{
    return who + QLatin1Char(' ') + DateText(when) + QLatin1Char(' ') + TimeText(when);
}

// Starts a new page for a unit. The unit name and the day come from the current row, so this must
// run while the row set stands on the first row of that unit. An id of 0 stands for people without
// a unit, who get the plain heading. The larger font is undone before the last line feeds, so the
// rows below print in the normal size.
void MissingPrintHeading(orvo::Graphics& g, const Data::RowSet& rows, qint64 unitId)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    orvo::Center(g,
                 unitId != 0 ? QStringLiteral("Missing People - Unit ") + MissingPrintText(rows, "UnitName")
                             : QStringLiteral("Missing People"),
                 false);
    orvo::NewLine(g, 1);
    orvo::Center(g, Data::DayLabel(rows.Column(QStringLiteral("DayOfCamp")).IntegerValue()), false);
    orvo::RestoreFontSize(g);
    orvo::NewLine(g, 2);
}

// Prints the first line of a report from the current row: name, then nickname and bunk in brackets
// where they apply, "Missing" or "Extra" at tab 37, the event at tab 45. The line is left open, so
// the caller must end it before printing more.
void MissingPrintPerson(orvo::Graphics& g, const Data::RowSet& rows)
{
    QString name = MissingPrintText(rows, "Firstname") + QLatin1Char(' ') + MissingPrintText(rows, "Lastname");
    if (rows.Column(QStringLiteral("UseNickname")).IntegerValue() != 0)
        name += QStringLiteral(" (") + MissingPrintText(rows, "Nickname") + QLatin1Char(')');
    const QString bunk = MissingPrintText(rows, "BunkName");
    if (!bunk.isEmpty()) name += QStringLiteral(" (") + bunk + QLatin1Char(')');
    orvo::Print(g, name);
    orvo::Tab(g, 37);
    orvo::Print(g, rows.Column(QStringLiteral("Extra")).IntegerValue() == 0 ? QStringLiteral("Missing")
                                                                             : QStringLiteral("Extra"));
    orvo::Tab(g, 45);
    QString event = MissingPrintText(rows, "Custom");
    // A custom event text replaces both the activity and its location; the period is added in
    // either case.
    if (event.isEmpty()) event = MissingPrintText(rows, "ActName") + QLatin1Char(' ') + MissingPrintText(rows, "ActLocName");
    orvo::Print(g, event + QStringLiteral(" Period ") + MissingPrintText(rows, "PeriodName"));
}

}  // namespace

// Returns false only when the query fails, and then nothing has been printed yet.
bool PrintMissingPeople(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink*)
{
    const qint64 day = params.Value(QStringLiteral("DayOfCamp")).toLongLong();
    const QVariantList periods = MissingPrintIds(params.Value(QStringLiteral("PeriodList")).toString());

    // Bunk, unit and both users are LEFT JOINs, so a report still prints when its person has no
    // bunk or a user is gone. The INNER JOINs drop a report whose event, person, activity,
    // location or period no longer exists.
    QString sql = QStringLiteral(
        "SELECT missingperson.MPID, unit.UnitID, unit.Name AS UnitName, event.DayOfCamp, staff.Firstname, "
        "staff.Lastname, staff.UseNickname, staff.Nickname, staff.StaffType, bunk.Name AS BunkName, "
        "missingperson.Extra, event.Custom, act.Name AS ActName, actloc.Name AS ActLocName, "
        "period.Name AS PeriodName, reporter.Fullname AS ReportPerson, missingperson.ReportDate, "
        "missingperson.ReportNotes, missingperson.Resolved, resolver.Fullname AS ResolvedPerson, "
        "missingperson.ResolvedDate, missingperson.ResolvedNotes "
        "FROM missingperson INNER JOIN event ON missingperson.EventID=event.EventID "
        "INNER JOIN staff ON missingperson.StaffID=staff.StaffID "
        "LEFT JOIN `user` AS reporter ON missingperson.ReportByUserID=reporter.UserID "
        "LEFT JOIN `user` AS resolver ON missingperson.ResolvedByUserID=resolver.UserID "
        "INNER JOIN actloc ON event.ActLocID=actloc.ActLocID INNER JOIN act ON event.ActID=act.ActID "
        "INNER JOIN period ON event.PeriodID=period.PeriodID "
        "LEFT JOIN bunk ON staff.BunkID=bunk.BunkID LEFT JOIN unit ON bunk.UnitID=unit.UnitID "
        "WHERE event.DayOfCamp=?");
    // The values must stand in the order of the question marks: the day first, then the periods.
    QVariantList values{day};
    // MySQL rejects an empty "IN ()", so without periods the condition is made false and the query
    // finds no rows.
    if (periods.isEmpty()) {
        sql += QStringLiteral(" AND 0");
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < periods.size(); ++i) marks << QStringLiteral("?");
        // One mark for each period: ids 3 and 7 give "IN (?,?)", bound after the day.
        sql += QStringLiteral(" AND event.PeriodID IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        values << periods;
    }
    // The unit sorts first because the loop below starts a heading whenever the unit changes. MPID
    // comes last so that reports equal in all else keep a fixed order.
    sql += QStringLiteral(" ORDER BY unit.DisplayOrder, period.DisplayOrder, staff.Lastname, staff.Firstname, "
                          "missingperson.MPID");

    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, values)) return false;

    // No row carries the unit id -1, so the first row gets a heading even when its unit id is 0.
    qint64 previousUnit = -1;
    while (!rows.AfterLastRow()) {
        const qint64 unitId = rows.Column(QStringLiteral("UnitID")).IntegerValue();
        if (unitId != previousUnit) {
            previousUnit = unitId;
            MissingPrintHeading(g, rows, unitId);
        }
        MissingPrintPerson(g, rows);
        orvo::NewLine(g, 1);
        orvo::Tab(g, 10);
        // The name is NULL when the LEFT JOIN finds no user for the report.
        const QString reporter = rows.Column(QStringLiteral("ReportPerson")).IsNull()
                                     ? QStringLiteral("(Unknown)")
                                     : MissingPrintText(rows, "ReportPerson");
        orvo::Print(g, QStringLiteral("Reported: ") +
                           MissingPrintStamp(reporter, rows.Column(QStringLiteral("ReportDate")).DateTimeValue()));
        const QString reportNotes = MissingPrintText(rows, "ReportNotes");
        if (!reportNotes.isEmpty()) {
            orvo::NewLine(g, 1);
            orvo::Tab(g, 15);
            orvo::Print(g, reportNotes);
        }
        if (rows.Column(QStringLiteral("Resolved")).IntegerValue() != 0) {
            orvo::NewLine(g, 1);
            orvo::Tab(g, 10);
            orvo::Print(g, QStringLiteral("Resolved: ") +
                               MissingPrintStamp(MissingPrintText(rows, "ResolvedPerson"),
                                                 rows.Column(QStringLiteral("ResolvedDate")).DateTimeValue()));
            const QString resolvedNotes = MissingPrintText(rows, "ResolvedNotes");
            if (!resolvedNotes.isEmpty()) {
                orvo::NewLine(g, 1);
                orvo::Tab(g, 15);
                orvo::Print(g, resolvedNotes);
            }
        }
        orvo::NewLine(g, 2);
        // Moves on only after everything is printed, since the heading and person helpers read the
        // current row.
        rows.MoveNext();
    }
    rows.Close();
    orvo::NewLine(g, 2);
    // Also reached when no report was found; the printout then has no heading, only the footer.
    orvo::Print(g, orvo::ReportFooter);
    return true;
}

}  // namespace CampLife
