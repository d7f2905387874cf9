#pragma once
// What the camper printouts share: the heading of their pages, the footer,
// and a person's name, dates and stay as the rows of their queries give them.

#include "orvo/Orvo.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace Data {
class RowSet;
}

namespace Reports::CamperPrint {

// People of this StaffType and above are campers (and the camper-like kinds).
inline constexpr qint64 kFirstCamperType = 10;

// The calendar date of a day of camp.
QDate DayDate(qint64 dayOfCamp);
// The day range as the headings show it: the date of a single day, else
// month/day " - " month/day. Every day is taken as given (day 0 is the
// opening day, not the active range).
QString RangeText(qint64 firstDay, qint64 lastDay);

// From a new page when the page holds something, 2 points up: the report
// heading centred, a line feed, then each title centred on a line of its own,
// feedAfter line feeds after the last (none: the cursor stays on its line);
// then the base size again.
void Heading(orvo::Graphics& g, const QStringList& titles, qint64 feedAfter);
// One line feed and the footer at the left margin.
void Footer(orvo::Graphics& g);

// "Firstname Lastname", then " (Nickname)" when the person uses it.
QString NameText(const Data::RowSet& rows);
// The date column as M/d/yyyy; empty when the row has no date there.
QString DateCell(const Data::RowSet& rows, const QString& column);
// Arrival " - " departure.
QString StayText(const Data::RowSet& rows);

// The birthday of someone born on birth in the year: the 29th of February
// counts as the 28th, in leap years too. Invalid when birth is.
QDate BirthdayInYear(const QDate& birth, int year);

}  // namespace Reports::CamperPrint
