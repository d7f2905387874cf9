// The date picker's months: the lists it offers and how a month lies in the
// 37 day cells.

#include "setup/MonthLayout.h"

#include "data/Data.h"

#include <gtest/gtest.h>

namespace {

using MonthLayout::Season;

// The cells that show a day, as (first cell, last cell, days).
struct Shown {
    // A first or last cell of -1 means that no day was found. The count exposes gaps: cells 1 to
    // 31 with 31 days leave no blank between them.
    int FirstCell = -1, LastCell = -1, Days = 0;
    bool operator==(const Shown&) const = default;
};
Shown ShownCells(const MonthLayout::Month& month)
{
    Shown shown;
    for (int i = 0; i < MonthLayout::kCells; ++i) {
        // Day 0 marks a cell before the 1st or after the month's end.
        if (month.Cells[static_cast<size_t>(i)].Day == 0) continue;
        // The first cell is set once, while the last one moves on with each day found.
        if (shown.FirstCell < 0) shown.FirstCell = i;
        shown.LastCell = i;
        ++shown.Days;
    }
    return shown;
}

// Lets a failed comparison print the cells, such as "1..31 (31)", instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.FirstCell << ".." << s.LastCell << " (" << s.Days << ")";
}

TEST(MonthLayout, EachMonthStartsInTheColumnOfItsWeekday)
{
    struct Case {
        QDate Month;
        Shown Cells;
    };
    // Columns run from Sunday at 0 to Saturday at 6, and the 1st sits in the cell of its weekday.
    // The last day follows at first + days - 1: a Saturday start with 31 days gives 6 + 30 = 36,
    // which is why 37 cells are enough.
    const Case cases[] = {
        {QDate(2024, 7, 1), {1, 31, 31}},   // the 1st a Monday
        {QDate(2015, 2, 1), {0, 27, 28}},   // a Sunday, 28 days
        {QDate(2025, 3, 1), {6, 36, 31}},   // a Saturday, 31 days: the last cell
        {QDate(2023, 2, 1), {3, 30, 28}},
        {QDate(2024, 2, 1), {4, 32, 29}},
    };
    for (const Case& c : cases) {
        // The 10th is passed, not the 1st, to show that the layout goes by the month of the date.
        // The null date offers no day, hence the highlight of -1.
        const MonthLayout::Month month = MonthLayout::LayOutMonth(c.Month.addDays(9), QDate(), std::nullopt);
        EXPECT_EQ(ShownCells(month), c.Cells) << c.Month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(month.Cells[static_cast<size_t>(c.Cells.FirstCell)].Day, 1);
        EXPECT_EQ(month.Highlight, -1);
    }
}

TEST(MonthLayout, ASeasonOffersItsMonthsAndEnablesItsDays)
{
    const Season summer{QDate(2024, 6, 20), QDate(2024, 8, 14)};  // 20 June and eight weeks
    const Season newYear{QDate(2024, 12, 15), QDate(2025, 1, 25)};
    const Season july{QDate(2024, 7, 7), QDate(2024, 7, 20)};
    struct Case {
        const char* Name;
        Season Camp;
        QList<int> Months, Years;
    };
    // Months come in the season's order, so December stands before January. Sorting them by number
    // would break the second case.
    const Case cases[] = {
        {"20 June + 8 weeks", summer, {6, 7, 8}, {2024}},
        {"across New Year", newYear, {12, 1}, {2024, 2025}},
        {"inside one month", july, {7}, {2024}},
    };
    for (const Case& c : cases) {
        // The current date given here lies outside all three seasons, so the lists must come from
        // the season alone.
        const MonthLayout::Offered offered = MonthLayout::OfferedMonths(c.Camp, QDate(2026, 5, 1));
        EXPECT_EQ(offered.Months, c.Months) << c.Name;
        EXPECT_EQ(offered.Years, c.Years) << c.Name;
    }

    // Enabled days by full dates: June from the 20th, August to the 14th, all July.
    auto enabledDays = [](const QDate& month, const Season& season) {
        QList<int> days;
        // The loop's reference to the member Cells keeps the temporary month alive until the loop
        // ends.
        for (const MonthLayout::Cell& cell : MonthLayout::LayOutMonth(month, QDate(), season).Cells)
            if (cell.Day != 0 && cell.Enabled) days << cell.Day;
        return days;
    };
    EXPECT_EQ(enabledDays(QDate(2024, 6, 1), summer).first(), 20);
    // Both ends of the season count: 20 to 30 June are 11 days.
    EXPECT_EQ(enabledDays(QDate(2024, 6, 1), summer).size(), 11);
    EXPECT_EQ(enabledDays(QDate(2024, 7, 1), summer).size(), 31);
    EXPECT_EQ(enabledDays(QDate(2024, 8, 1), summer).last(), 14);
    EXPECT_EQ(enabledDays(QDate(2024, 8, 1), summer).size(), 14);
    // The same months of another year lie outside the season.
    EXPECT_TRUE(enabledDays(QDate(2025, 7, 1), summer).isEmpty());
    // 15 to 31 December are 17 days. January then starts enabled on the 1st and stops after the
    // 25th, so day numbers alone cannot decide; the full date must be compared.
    EXPECT_EQ(enabledDays(QDate(2024, 12, 1), newYear).size(), 17);
    EXPECT_EQ(enabledDays(QDate(2025, 1, 1), newYear).size(), 25);
    // A season inside one month cuts that month at both ends.
    EXPECT_EQ(enabledDays(QDate(2024, 7, 1), july), (QList<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST(MonthLayout, FreeModeOffersEveryMonthAndSixteenYears)
{
    const MonthLayout::Offered offered = MonthLayout::OfferedMonths(std::nullopt, QDate(2026, 3, 4));
    EXPECT_EQ(offered.Months.size(), 12);
    // Without a season the years run from five before the current one to ten after it: 2026 gives
    // 2021 to 2036, which is 16 years.
    EXPECT_EQ(offered.Years.first(), 2021);
    EXPECT_EQ(offered.Years.last(), 2036);
    EXPECT_EQ(offered.Years.size(), 16);
}

TEST(MonthLayout, TheOfferedDayIsHighlightedOnlyInItsMonth)
{
    const QDate offered(2024, 7, 4);
    // July 2024 has its 1st in cell 1, so the 4th lies in cell 4: the expected 4 is both the day
    // number and the cell index.
    EXPECT_EQ(MonthLayout::LayOutMonth(QDate(2024, 7, 20), offered, std::nullopt).Highlight, 4);
    // The same day number in another month, or the same month in another year, must not be
    // highlighted.
    EXPECT_EQ(MonthLayout::LayOutMonth(QDate(2024, 8, 4), offered, std::nullopt).Highlight, -1);
    EXPECT_EQ(MonthLayout::LayOutMonth(QDate(2025, 7, 4), offered, std::nullopt).Highlight, -1);
}

TEST(MonthLayout, AnotherMonthKeepsTheDayInsideTheMonth)
{
    EXPECT_EQ(MonthLayout::WithYearMonth(QDate(2024, 3, 15), 2024, 5), QDate(2024, 5, 15));
    // A day the new month lacks becomes that month's last day, so 31 March moves to 30 April.
    // February's end depends on the year: the 29th in 2024, the 28th in 2023.
    EXPECT_EQ(MonthLayout::WithYearMonth(QDate(2024, 3, 31), 2024, 4), QDate(2024, 4, 30));
    EXPECT_EQ(MonthLayout::WithYearMonth(QDate(2024, 1, 31), 2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(MonthLayout::WithYearMonth(QDate(2024, 2, 29), 2023, 2), QDate(2023, 2, 28));
}

TEST(MonthLayout, TheCampSeasonNeedsAnOpeningDate)
{
    // This test has no fixture, so it keeps the two globals itself and puts them back at the end
    // for other tests in the process.
    const QDateTime open = Data::OpenDate;
    const qint64 weeks = Data::MaxWeek;
    // A null date stands for a camp without an opening date, which gives no season.
    Data::OpenDate = QDateTime();
    EXPECT_FALSE(MonthLayout::CampSeason().has_value());
    Data::OpenDate = QDateTime(QDate(2024, 6, 20), QTime(0, 0));
    Data::MaxWeek = 8;
    ASSERT_TRUE(MonthLayout::CampSeason().has_value());
    // The last day counts as part of camp: 8 weeks are 56 days, so it is 55 days after 20 June,
    // which is 14 August.
    EXPECT_EQ(MonthLayout::CampSeason()->Last, QDate(2024, 8, 14));
    Data::OpenDate = open;
    Data::MaxWeek = weeks;
}

}  // namespace
