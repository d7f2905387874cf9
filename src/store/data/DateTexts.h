#pragma once
// Texts of days of camp, weeks, periods, dates and times, and the reading of
// typed dates. Dates shown to users and written into input fields use the fixed
// form "M/d/yyyy" and English weekday names; only the long date, the time of day
// and the reading of typed dates follow the locale.
//
// Routines that take a date-time throw Data::MissingObjectError (Calendar.h)
// for an invalid one; those that take a day of camp throw it while no opening
// date is known.

#include <QDateTime>
#include <QString>

#include <optional>

// "Sunday" .. "Saturday" for 1 .. 7, empty for any other number; style 1 gives
// the first three letters, any other style the whole name.
QString WeekdayName(qint64 weekday, qint64 style);

// "M/d/yyyy" in every locale, e.g. 7/4/2024.
QString DateText(const QDateTime& date);
// Month "/" day, e.g. 7/4.
QString MonthDayText(const QDateTime& date);
// Short weekday name, a blank and DateText, e.g. Thu 7/4/2024.
QString WeekdayDateText(const QDateTime& date);
// The date in the locale's long style without the weekday, e.g. July 4, 2024.
QString LongDateText(const QDateTime& date);
// The time in the locale's short style, e.g. 3:45 PM.
QString TimeText(const QDateTime& date);
// DateText, a blank and TimeText.
QString DateTimeText(const QDateTime& date);

// The date a typed text denotes, at midnight local time: first in the program's
// own "M/d/yyyy" form (so that what DateText wrote reads back the same in every
// locale), then in the locale's forms. Nothing for an empty or unreadable text:
// an unreadable date is never taken as "now".
std::optional<QDateTime> ParseDate(const QString& text);

// True for an empty text or one that ParseDate reads; otherwise false and,
// unless quiet, the message "Invalid date format for <label>".
bool ValidateDateText(const QString& text, const QString& fieldLabel, bool quiet);

bool IsLeapYear(const QDateTime& date);

namespace Data {

// "Week 3", or "Weeks 2 - 4"; week 0 stands for WeekBegin / WeekEnd.
QString WeeksText(qint64 firstWeek, qint64 lastWeek);
// DateText of one day, or "7/1 - 7/7"; day 0 stands for DayBegin / DayEnd.
QString DayRangeText(qint64 firstDay, qint64 lastDay);
// The same texts for exactly the days first .. last, day 0 being the camp's
// first day: the title of a range a report has counted.
QString CountedDaysText(qint64 firstDay, qint64 lastDay);
// "Thu 7/4" for a day of camp.
QString DayLabel(qint64 dayOfCamp);
// "Week 1 Thu 7/4 " followed by the period's name, or by text when periodId is 0.
QString DayPeriodText(qint64 dayOfCamp, qint64 periodId, const QString& text);

}  // namespace Data
