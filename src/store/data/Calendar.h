#pragma once
// The camp calendar: days of camp, camp weeks, weekdays (1 Sunday .. 7 Saturday)
// and dates, and the active day range.

#include <QDateTime>

#include <optional>
#include <stdexcept>

namespace Data {

// Raised when the calendar is asked about dates before a database is connected.
class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

qint64 WeekOfDay(qint64 dayOfCamp);
qint64 OpeningWeekday();
// Weekday 1 (Sunday) .. 7 (Saturday) of a date.
qint64 WeekdayOf(const QDate& date);
// Week 0 with a date gives the day of camp of that date (real day difference);
// week 0 without a date gives 0; any other week gives the day of (week, weekday).
qint64 DayOfCampFromWeekDay(qint64 week, qint64 weekday, const std::optional<QDateTime>& date = std::nullopt);
QDateTime DateOfDayOfCamp(qint64 week, qint64 day);
bool IsDateInCamp(const QDateTime& date);
void SetWeeks(qint64 firstWeek, qint64 lastWeek);
void SetDays(qint64 firstDay, qint64 lastDay, bool remember);

// Has the C library read the local time zone once for the whole run: with
// TZ unset it looks at the zone file again on every conversion of a local
// time, and a grid drawing makes hundreds. The same zone file is named, so
// nothing changes but the lookups; a zone the user named is kept.
void ReadLocalTimeZoneOnce();

}  // namespace Data
