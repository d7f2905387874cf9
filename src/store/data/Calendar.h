#pragma once
// The camp calendar: days of camp, camp weeks, weekdays (1 Sunday .. 7 Saturday)
// and dates, and the active day range.

#include <QDateTime>

#include <optional>
#include <utility>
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
// Sets the weeks (and their whole days) the user chose; the range then no
// longer follows the camp's dates (UnchosenDays).
void SetWeeks(qint64 firstWeek, qint64 lastWeek);
// Sets the days, held inside the published days for a user without the right
// to set days, from day 0 to the camp's last day, and never left empty: a
// range clamped into nothing becomes FallbackDays. Days moved by a clamp carry
// their weeks with them. Before anyone is logged in it changes nothing.
void SetDays(qint64 firstDay, qint64 lastDay, bool remember);
// The last day a range may reach: MaxDay, or the last day of the camp's weeks
// while no session has given the camp a last day (MaxDay 0).
qint64 LastDayOfCamp();
// The days a user may see when a range is clamped into nothing: the published
// days inside camp, else the camp's first week.
std::pair<qint64, qint64> FallbackDays();
// Whether the active range still holds the days the program gave a range
// that was never set (UnchosenDays).
bool DaysUnchosen();
// The active range for the user just logged in, or after the camp's dates
// changed: a range nobody has chosen is the whole camp's weeks; then SetDays
// holds it, remembering nothing.
void HoldActiveDays();

// Has the C library read the local time zone once for the whole run: with
// TZ unset it looks at the zone file again on every conversion of a local
// time, and a grid drawing makes hundreds. The same zone file is named, so
// nothing changes but the lookups; a zone the user named is kept.
void ReadLocalTimeZoneOnce();

}  // namespace Data
