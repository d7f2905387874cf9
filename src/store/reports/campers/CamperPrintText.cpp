// The heading, footer and person texts of the camper printouts.

#include "reports/campers/CamperPrintText.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/DateTexts.h"

namespace Reports::CamperPrint {

QDate DayDate(qint64 dayOfCamp) { return Data::DateOfDayOfCamp(0, dayOfCamp).date(); }

QString RangeText(qint64 firstDay, qint64 lastDay)
{
    const QDateTime first = Data::DateOfDayOfCamp(0, firstDay);
    // Only a single day shows its year; a longer range prints month and day at both ends.
    if (firstDay == lastDay) return DateText(first);
    return MonthDayText(first) + QStringLiteral(" - ") + MonthDayText(Data::DateOfDayOfCamp(0, lastDay));
}

void Heading(orvo::Graphics& g, const QStringList& titles, qint64 feedAfter)
{
    orvo::NewPage(g);
    orvo::ChangeFontSize(g, 2);
    orvo::Center(g, orvo::ReportHeading, false);
    orvo::NewLine(g, 1);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        orvo::Center(g, titles[i], false);
        const bool last = i + 1 == titles.size();
        // With two titles and feedAfter 2, one feed follows the first title and two follow the
        // second. With 0 the caller must feed before printing, as PrintQualificationPage does.
        if (!last)
            orvo::NewLine(g, 1);
        else if (feedAfter > 0)
            orvo::NewLine(g, feedAfter);
    }
    orvo::RestoreFontSize(g);
}

void Footer(orvo::Graphics& g)
{
    // Rows that end with their own feed get an empty line before the footer; after a row left
    // open, this feed only ends that row.
    orvo::NewLine(g, 1);
    orvo::Print(g, orvo::ReportFooter);
}

// The query must select all four name columns; ReadQualifiedCampers selects no nickname and joins
// the name itself.
QString NameText(const Data::RowSet& rows)
{
    QString text = rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                   rows.Column(QStringLiteral("Lastname")).StringValue();
    if (rows.Column(QStringLiteral("UseNickname")).BooleanValue())
        text += QStringLiteral(" (") + rows.Column(QStringLiteral("Nickname")).StringValue() + QLatin1Char(')');
    return text;
}

QString DateCell(const Data::RowSet& rows, const QString& column)
{
    const QDateTime date = rows.Column(column).DateTimeValue();
    return date.isValid() ? DateText(date) : QString();
}

QString StayText(const Data::RowSet& rows)
{
    // The dash stays even when a date is missing.
    return DateCell(rows, QStringLiteral("StartDate")) + QStringLiteral(" - ") +
           DateCell(rows, QStringLiteral("EndDate"));
}

QDate BirthdayInYear(const QDate& birth, int year)
{
    if (!birth.isValid()) return QDate();
    // February 29 does not exist in 2023, so QDate would be invalid there and PrintBirthdays would
    // skip the person.
    if (birth.month() == 2 && birth.day() == 29) return QDate(year, 2, 28);
    return QDate(year, birth.month(), birth.day());
}

}  // namespace Reports::CamperPrint
