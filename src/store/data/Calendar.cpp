#include "data/Calendar.h"

#include "data/Data.h"
#include "data/Debug.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace Data {

namespace {

const QDateTime& RequireOpenDate()
{
    if (!OpenDate.isValid()) throw MissingObjectError("The camp's opening date is not known: no database is connected");
    return OpenDate;
}

void Trace(const QString& text)
{
    if (DebugInfo) Debug::Print(text);
}

}  // namespace

qint64 WeekOfDay(qint64 dayOfCamp) { return (dayOfCamp + 7) / 7; }

qint64 WeekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

qint64 OpeningWeekday() { return WeekdayOf(RequireOpenDate().date()); }

qint64 DayOfCampFromWeekDay(qint64 week, qint64 weekday, const std::optional<QDateTime>& date)
{
    if (week != 0) {
        const qint64 opening = OpeningWeekday();
        if (weekday < opening) return 7 * week + weekday - opening;
        return 7 * (week - 1) + weekday - opening;
    }
    if (!date) return 0;
    if (!date->isValid()) throw MissingObjectError("No date given");
    // Calendar days between the two dates, also across a year end.
    return RequireOpenDate().date().daysTo(date->date());
}

QDateTime DateOfDayOfCamp(qint64 week, qint64 day)
{
    const QDateTime& open = RequireOpenDate();
    if (week == 0) return open.addDays(day);
    return open.addDays(DayOfCampFromWeekDay(week, day));
}

bool IsDateInCamp(const QDateTime& date)
{
    if (!date.isValid()) throw MissingObjectError("No date given");
    const QDateTime& open = RequireOpenDate();
    return date >= open && date <= CloseDate;
}

namespace {

// The active weeks inside the camp's weeks, the last not before the first.
void HoldWeeksInCamp()
{
    const qint64 last = std::max<qint64>(1, MaxWeek);
    WeekBegin = std::clamp<qint64>(WeekBegin, 1, last);
    WeekEnd = std::clamp<qint64>(WeekEnd, WeekBegin, last);
}

}  // namespace

qint64 LastDayOfCamp()
{
    // A camp whose sessions have not given it a last day yet (MaxDay 0) still
    // has its weeks.
    if (MaxDay > 0) return MaxDay;
    return std::max<qint64>(1, MaxWeek) * 7 - 1;
}

std::pair<qint64, qint64> FallbackDays()
{
    const qint64 last = LastDayOfCamp();
    const qint64 first = std::max<qint64>(PublishDayBegin, 0);
    const qint64 end = std::min(PublishDayEnd, last);
    if (first <= end) return {first, end};
    return {0, std::min<qint64>(6, last)};
}

bool DaysUnchosen() { return UnchosenDays && *UnchosenDays == std::pair<qint64, qint64>(DayBegin, DayEnd); }

void HoldActiveDays()
{
    const bool unchosen = DaysUnchosen();
    if (unchosen) {
        WeekBegin = 1;
        WeekEnd = std::max<qint64>(1, MaxWeek);
        DayBegin = 0;
        DayEnd = WeekEnd * 7 - 1;
    }
    SetDays(DayBegin, DayEnd, false);
    if (unchosen) UnchosenDays = {DayBegin, DayEnd};
}

void SetWeeks(qint64 firstWeek, qint64 lastWeek)
{
    // The weeks are chosen: the range no longer follows the camp's dates.
    UnchosenDays.reset();
    WeekBegin = std::max<qint64>(1, std::min(firstWeek, MaxWeek));
    WeekEnd = std::max<qint64>(1, std::min(lastWeek, MaxWeek));
    Trace(QStringLiteral("Data.SetWeeks Step 1"));
    if (!SetWeeksPriv) {
        const qint64 pb = WeekOfDay(PublishDayBegin);
        const qint64 pe = WeekOfDay(PublishDayEnd);
        if (WeekBegin < pb || WeekBegin > pe) WeekBegin = pb;
        if (WeekEnd < pb || WeekEnd > pe) WeekEnd = pe;
    }
    Trace(QStringLiteral("Data.SetWeeks Step 2"));
    if (WeekEnd < WeekBegin) {
        WeekBegin = WeekOfDay(PublishDayBegin);
        WeekEnd = WeekOfDay(PublishDayEnd);
    }
    // A published range before or after camp (a camp set up months ahead)
    // still shows a week of camp: the grid shows no days outside it.
    HoldWeeksInCamp();
    Trace(QStringLiteral("Data.SetWeeks Step 3"));
    const qint64 opening = OpeningWeekday();
    DayBegin = DayOfCampFromWeekDay(0, 0, DateOfDayOfCamp(WeekBegin, opening));
    DayEnd = DayOfCampFromWeekDay(0, 0, DateOfDayOfCamp(WeekEnd, opening)) + 6;
}

void SetDays(qint64 firstDay, qint64 lastDay, bool remember)
{
    // Before anyone is logged in the saved range is kept as it is; a logged-in
    // user without the right to set weeks is held inside the published range.
    if (!SetWeeksPriv && CurrentUserID == 0) return;
    if (remember) {
        PrevDayBegin = DayBegin;
        PrevDayEnd = DayEnd;
    }
    DayBegin = firstDay;
    DayEnd = lastDay;
    if (!SetWeeksPriv) {
        if (DayBegin < PublishDayBegin || DayBegin > PublishDayEnd) DayBegin = PublishDayBegin;
        if (DayEnd < PublishDayBegin || DayEnd > PublishDayEnd) DayEnd = PublishDayEnd;
    }
    if (DayBegin < 0) DayBegin = 0;
    const qint64 campEnd = LastDayOfCamp();
    if (DayEnd > campEnd) DayEnd = campEnd;
    // A range clamped into nothing (published days outside camp, a saved range
    // past the camp's last day, a first day after the last) shows days the
    // user may see instead.
    if (DayEnd < DayBegin) std::tie(DayBegin, DayEnd) = FallbackDays();
    if (DayBegin != firstDay || DayEnd != lastDay) {
        // Days moved by a clamp: the weeks shown are theirs.
        WeekBegin = WeekOfDay(DayBegin);
        WeekEnd = WeekOfDay(DayEnd);
    } else if (WeekEnd < WeekBegin) {
        WeekBegin = WeekOfDay(PublishDayBegin);
        WeekEnd = WeekOfDay(PublishDayEnd);
        HoldWeeksInCamp();
    }
    Trace(QStringLiteral("Data.SetDays %1 %2").arg(DayBegin).arg(DayEnd));
}

void ReadLocalTimeZoneOnce()
{
#if defined(Q_OS_LINUX)
    static const char kZoneFile[] = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QLatin1String(kZoneFile))) return;
    qputenv("TZ", QByteArray(":") + kZoneFile);
#endif
}

}  // namespace Data
