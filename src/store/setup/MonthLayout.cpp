/*
 * Works out what a month calendar offers and where each day lies in its grid. CampSeason reads the
 * opening date and week count from Data; the other functions depend only on their arguments. Its
 * result is passed to OfferedMonths, FirstShown and LayOutMonth, and in each of them an empty
 * season means no limit.
 */
#include "setup/MonthLayout.h"

#include "data/Data.h"

#include <QString>

#include <algorithm>

namespace MonthLayout {

std::optional<Season> CampSeason()
{
    if (!Data::OpenDate.isValid()) return std::nullopt;
    const QDate first = Data::OpenDate.date();
    // The last day is included, so 8 weeks add 55 days. With MaxWeek 0 the -1 is raised to 0 and
    // the season is the opening day alone.
    return Season{first, first.addDays(std::max<qint64>(Data::MaxWeek * 7 - 1, 0))};
}

Offered OfferedMonths(const std::optional<Season>& season, const QDate& today)
{
    Offered offered;
    if (!season) {
        for (int month = 1; month <= 12; ++month) offered.Months << month;
        for (int year = today.year() - 5; year <= today.year() + 10; ++year) offered.Years << year;
        return offered;
    }
    // Month by month from the first to the last; a season of a year or more
    // offers every month once.
    QDate month(season->First.year(), season->First.month(), 1);
    // Both ends are set to day 1 so that whole months are compared: a season from 30 June to 2
    // August gives 6, 7, 8.
    const QDate last(season->Last.year(), season->Last.month(), 1);
    while (month <= last && offered.Months.size() < 12) {
        offered.Months << month.month();
        month = month.addMonths(1);
    }
    for (int year = season->First.year(); year <= season->Last.year(); ++year) offered.Years << year;
    return offered;
}

QDate FirstShown(const QDate& start, const std::optional<Season>& season, const QDate& today)
{
    const QDate day = start.isValid() ? start : today;
    if (!season) return day;
    // std::clamp requires an upper bound not below the lower one; the inner max keeps that true
    // for a season whose Last precedes its First.
    return std::clamp(day, season->First, std::max(season->First, season->Last));
}

Month LayOutMonth(const QDate& shown, const QDate& offered, const std::optional<Season>& season)
{
    Month layout;
    const QDate first(shown.year(), shown.month(), 1);
    const int days = first.daysInMonth();
    // Qt numbers Monday 1 to Sunday 7, so the remainder turns Sunday into 0 and then 1.
    const int weekday = first.dayOfWeek() % 7 + 1;  // 1 Sunday .. 7 Saturday
    for (int i = 0; i < kCells; ++i) {
        // When day 1 is a Saturday (weekday 7) it falls in cell 6, and day 31 in cell 36, the last
        // of the 37.
        const int day = i - weekday + 2;
        if (day < 1 || day > days) continue;
        const QDate date(shown.year(), shown.month(), day);
        layout.Cells[static_cast<size_t>(i)] = {day, !season || (date >= season->First && date <= season->Last)};
        if (date == offered) layout.Highlight = i;
    }
    return layout;
}

QDate WithYearMonth(const QDate& date, int year, int month)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(date.day(), first.daysInMonth()));
}

QString MonthName(int month)
{
    static const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    if (month < 1 || month > 12) return QString();
    return QLatin1String(kNames[month - 1]);
}

}  // namespace MonthLayout
