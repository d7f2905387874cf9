#pragma once
// The date picker's month: which months and years it offers, and how one month
// lies in its grid of 37 day cells (seven columns, Sunday first). Plain
// functions of dates, so the layout is tested without a window.

#include <QDate>
#include <QList>

#include <array>
#include <optional>

namespace MonthLayout {

constexpr int kCells = 37;

// The camp season: the opening date to the last day of the camp weeks.
struct Season {
    QDate First;
    QDate Last;
};
// The season of the connected camp (Data::OpenDate, Data::MaxWeek); nothing
// while no opening date is known, and the picker then offers every date.
std::optional<Season> CampSeason();

// The months (1..12, in the order offered) and years (ascending) the lists
// offer: with a season, the months from its first to its last month, across
// the year end, each once, and the years of its two ends; without one, January
// to December and the years from five before to ten after the current year.
struct Offered {
    QList<int> Months;
    QList<int> Years;
};
Offered OfferedMonths(const std::optional<Season>& season, const QDate& today);

// The day the picker first shows for a start date: the start itself, today for
// no date, and with a season the season's nearest day, so the picker never opens
// on a month it does not offer (with empty lists and no day to choose).
QDate FirstShown(const QDate& start, const std::optional<Season>& season, const QDate& today);

// One day cell: its day of the month (0: the cell is hidden) and whether the
// day can be chosen.
struct Cell {
    int Day = 0;
    bool Enabled = false;
};
// The month of shown in the grid: day 1 in the column of its weekday in the
// first row, the following days on; with a season only its days are enabled.
// Highlight is the cell of the offered day while its month is shown, else -1.
struct Month {
    std::array<Cell, kCells> Cells{};
    int Highlight = -1;
};
Month LayOutMonth(const QDate& shown, const QDate& offered, const std::optional<Season>& season);

// The date with another year and month and the same day, moved back to the
// month's last day when the month is shorter (31 March to April: 30 April).
QDate WithYearMonth(const QDate& date, int year, int month);

// "January" .. "December".
QString MonthName(int month);

}  // namespace MonthLayout
