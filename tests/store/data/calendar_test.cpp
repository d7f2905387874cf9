#include "data/Calendar.h"
#include "data/Data.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override { Data::ResetGlobals(); }

    static void Open(int year, int month, int day, qint64 maxWeek = 8, qint64 maxDay = 55)
    {
        Data::OpenDate = QDateTime(QDate(year, month, day), QTime(0, 0));
        Data::MaxWeek = maxWeek;
        Data::MaxDay = maxDay;
        Data::CloseDate = Data::OpenDate.addDays(maxDay);
    }
};

TEST_F(CalendarTest, WeekOfDayTruncatesTowardZero)
{
    const std::pair<qint64, qint64> cases[] = {{-14, -1}, {-13, 0}, {-1, 0}, {0, 1}, {6, 1}, {7, 2}, {13, 2}, {55, 8}};
    for (const auto& [day, week] : cases) EXPECT_EQ(Data::WeekOfDay(day), week) << "day " << day;
}

struct WeekDayCase {
    QDate opening;
    qint64 week, weekday, day;
};

TEST_F(CalendarTest, DayOfCampFromWeekAndWeekdayFollowsTheOpeningWeekday)
{
    const WeekDayCase cases[] = {
        // Opening on a Wednesday (weekday 4)
        {QDate(2026, 7, 1), 1, 4, 0},
        {QDate(2026, 7, 1), 1, 7, 3},
        {QDate(2026, 7, 1), 1, 1, 4},
        {QDate(2026, 7, 1), 1, 3, 6},
        {QDate(2026, 7, 1), 2, 4, 7},
        // Opening on a Sunday
        {QDate(2026, 6, 28), 1, 1, 0},
        {QDate(2026, 6, 28), 2, 7, 13},
        // Opening on a Saturday: the camp week runs Saturday to Friday
        {QDate(2026, 6, 27), 1, 7, 0},
        {QDate(2026, 6, 27), 1, 6, 6},
        {QDate(2026, 6, 27), 3, 1, 15},
    };
    for (const auto& c : cases) {
        Open(c.opening.year(), c.opening.month(), c.opening.day());
        EXPECT_EQ(Data::DayOfCampFromWeekDay(c.week, c.weekday), c.day)
            << c.opening.toString().toStdString() << " week " << c.week << " weekday " << c.weekday;
        // and back: the date of that day has that weekday
        EXPECT_EQ(Data::WeekdayOf(Data::DateOfDayOfCamp(c.week, c.weekday).date()), c.weekday);
    }
}

TEST_F(CalendarTest, DayOfCampOfADateUsesRealDayDifferencesAcrossAYearEnd)
{
    Open(2025, 12, 30);
    EXPECT_EQ(Data::DayOfCampFromWeekDay(0, 5), 0) << "week 0 without a date";
    EXPECT_EQ(Data::DayOfCampFromWeekDay(0, 0, QDateTime(QDate(2026, 1, 2), QTime(15, 0))), 3);
    EXPECT_EQ(Data::DayOfCampFromWeekDay(0, 0, QDateTime(QDate(2025, 12, 25), QTime(0, 0))), -5);
    Open(2024, 2, 27);  // leap year
    EXPECT_EQ(Data::DayOfCampFromWeekDay(0, 0, QDateTime(QDate(2024, 3, 1), QTime(0, 0))), 3);
    EXPECT_EQ(Data::DateOfDayOfCamp(0, 3).date(), QDate(2024, 3, 1));
}

TEST_F(CalendarTest, IsDateInCampComparesFullDateAndTime)
{
    Open(2026, 7, 1, 8, 55);
    EXPECT_TRUE(Data::IsDateInCamp(Data::OpenDate));
    EXPECT_TRUE(Data::IsDateInCamp(Data::CloseDate));
    EXPECT_FALSE(Data::IsDateInCamp(Data::CloseDate.addSecs(12 * 3600)));
    EXPECT_FALSE(Data::IsDateInCamp(Data::OpenDate.addSecs(-1)));
}

TEST_F(CalendarTest, WithoutAnOpeningDateTheDateRoutinesRaise)
{
    EXPECT_THROW(Data::OpeningWeekday(), Data::MissingObjectError);
    EXPECT_THROW(Data::DateOfDayOfCamp(0, 1), Data::MissingObjectError);
    EXPECT_THROW(Data::IsDateInCamp(QDateTime::currentDateTime()), Data::MissingObjectError);
    EXPECT_EQ(Data::DayOfCampFromWeekDay(0, 3), 0);
}

struct SetWeeksCase {
    bool right;
    qint64 first, last;
    qint64 weekBegin, weekEnd, dayBegin, dayEnd;
};

TEST_F(CalendarTest, SetWeeksClampsIntoTheCampAndThePublishedWeeks)
{
    const SetWeeksCase cases[] = {
        {true, 0, 0, 1, 1, 0, 6},
        {true, 3, 99, 3, 8, 14, 55},
        {true, 5, 2, 2, 3, 7, 20},   // reversed: the published weeks
        {false, 1, 4, 2, 3, 7, 20},  // held inside the published weeks 2..3
        {false, 3, 3, 3, 3, 14, 20},
    };
    for (const auto& c : cases) {
        Open(2026, 7, 1, 8, 40);  // MaxDay smaller than 8 weeks: SetWeeks does not clamp to it
        Data::PublishDayBegin = 7;
        Data::PublishDayEnd = 20;
        Data::SetWeeksPriv = c.right;
        Data::SetWeeks(c.first, c.last);
        EXPECT_EQ(Data::WeekBegin, c.weekBegin) << c.first << ".." << c.last;
        EXPECT_EQ(Data::WeekEnd, c.weekEnd) << c.first << ".." << c.last;
        EXPECT_EQ(Data::DayBegin, c.dayBegin) << c.first << ".." << c.last;
        EXPECT_EQ(Data::DayEnd, c.dayEnd) << c.first << ".." << c.last;
    }
    Open(2026, 7, 1, 0, 0);
    Data::SetWeeksPriv = true;
    Data::SetWeeks(4, 6);
    EXPECT_EQ(Data::WeekBegin, 1);
    EXPECT_EQ(Data::WeekEnd, 1);
}

// A camp set up months ahead publishes "today", a day before camp: the weeks
// the label shows are still weeks of camp, the ones whose days the grid shows.
TEST_F(CalendarTest, APublishedRangeOutsideCampStillGivesAWeekOfCamp)
{
    const struct {
        qint64 publishBegin, publishEnd, weekBegin, weekEnd;
    } cases[] = {{-3, -3, 1, 1}, {-190, -190, 1, 1}, {-3, 9, 1, 1}, {200, 210, 8, 8}};
    for (const auto& c : cases) {
        Open(2026, 7, 1, 8, 55);
        Data::SetWeeksPriv = false;
        Data::PublishDayBegin = c.publishBegin;
        Data::PublishDayEnd = c.publishEnd;
        Data::SetWeeks(1, 1);
        EXPECT_EQ(Data::WeekBegin, c.weekBegin) << c.publishBegin;
        EXPECT_EQ(Data::WeekEnd, c.weekEnd) << c.publishBegin;
        EXPECT_EQ(Data::WeekOfDay(Data::DayBegin), Data::WeekBegin) << c.publishBegin;
        EXPECT_EQ(Data::WeekOfDay(Data::DayEnd), Data::WeekEnd) << c.publishBegin;
    }
}

TEST_F(CalendarTest, SetWeeksKeepsWholeWeeksAcrossAYearEnd)
{
    Open(2025, 12, 27, 4, 27);
    Data::SetWeeksPriv = true;
    Data::SetWeeks(2, 3);
    EXPECT_EQ(Data::DayBegin, 7);
    EXPECT_EQ(Data::DayEnd, 20);
}

TEST_F(CalendarTest, SetDaysClampsAndRemembersThePreviousRange)
{
    Open(2026, 7, 1, 8, 55);
    Data::SetWeeksPriv = true;
    Data::DayBegin = 3;
    Data::DayEnd = 9;
    Data::SetDays(-5, 1000, false);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 55);
    EXPECT_EQ(Data::PrevDayBegin, -1) << "remember false leaves the previous range alone";
    Data::SetDays(10, 14, true);
    EXPECT_EQ(Data::PrevDayBegin, 0);
    EXPECT_EQ(Data::PrevDayEnd, 55);
    EXPECT_EQ(Data::DayBegin, 10);
    EXPECT_EQ(Data::DayEnd, 14);
}

// However the days are clamped, a user is never left with a first day after
// the last: a range clamped into nothing shows the published days inside camp,
// or the camp's first week when none of them is in camp; the weeks follow.
TEST_F(CalendarTest, ARangeClampedIntoNothingFallsBackToDaysTheUserMaySee)
{
    const struct {
        const char* what;
        bool right;
        qint64 publishBegin, publishEnd, first, last;
        qint64 dayBegin, dayEnd, weekBegin, weekEnd;
    } cases[] = {
        {"first day after the last", true, 7, 20, 10, 4, 7, 20, 2, 3},
        {"first day after the last, nothing published in camp", true, -190, -190, 10, 4, 0, 6, 1, 1},
        {"a saved range past the camp's last day", true, 7, 20, 60, 64, 7, 20, 2, 3},
        {"published before camp, without the right", false, -190, -190, 0, 6, 0, 6, 1, 1},
        {"published after camp, without the right", false, 200, 210, 14, 20, 0, 6, 1, 1},
        {"published partly in camp, without the right", false, -3, 9, 30, 40, 0, 9, 1, 2},
        {"published days kept as they are", false, 7, 20, 8, 12, 8, 12, 2, 2},
    };
    for (const auto& c : cases) {
        Open(2026, 7, 1, 8, 55);
        Data::CurrentUserID = 5;
        Data::SetWeeksPriv = c.right;
        Data::PublishDayBegin = c.publishBegin;
        Data::PublishDayEnd = c.publishEnd;
        Data::WeekBegin = Data::WeekOfDay(c.first);
        Data::WeekEnd = Data::WeekOfDay(c.last);
        Data::SetDays(c.first, c.last, false);
        EXPECT_EQ(Data::DayBegin, c.dayBegin) << c.what;
        EXPECT_EQ(Data::DayEnd, c.dayEnd) << c.what;
        if (c.dayBegin != c.first || c.dayEnd != c.last) {
            EXPECT_EQ(Data::WeekBegin, c.weekBegin) << c.what;
            EXPECT_EQ(Data::WeekEnd, c.weekEnd) << c.what;
        }
    }
}

// Before any session gives the camp its last day (a camp just configured),
// the range reaches the last day of the camp's weeks, not only day 0.
TEST_F(CalendarTest, WithoutASessionsLastDayTheRangeReachesTheEndOfTheWeeks)
{
    Open(2027, 6, 26, 4, 0);
    Data::CurrentUserID = 5;
    Data::SetWeeksPriv = true;
    Data::SetWeeks(1, 4);
    Data::SetDays(0, 27, false);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 27);
}

TEST_F(CalendarTest, SetDaysWithoutTheRight)
{
    Open(2026, 7, 1, 8, 55);
    Data::PublishDayBegin = 7;
    Data::PublishDayEnd = 20;
    Data::DayBegin = 30;
    Data::DayEnd = 40;
    // Before the login the saved range stays as it is.
    Data::SetDays(30, 40, true);
    EXPECT_EQ(Data::DayBegin, 30);
    EXPECT_EQ(Data::PrevDayBegin, -1);
    // A logged-in user without the right is held inside the published range.
    Data::CurrentUserID = 5;
    Data::SetDays(30, 12, false);
    EXPECT_EQ(Data::DayBegin, 7);
    EXPECT_EQ(Data::DayEnd, 12);
}

// A range nobody has chosen is the whole camp for each user who logs in, as
// the user's rights hold it; once days are chosen they are kept.
TEST_F(CalendarTest, AnUnchosenRangeIsTheWholeCampAsEachUsersRightsHoldIt)
{
    Open(2027, 6, 26, 4, 27);
    Data::PublishDayBegin = Data::PublishDayEnd = -189;  // "today", half a year before camp
    Data::DayBegin = 0;
    Data::DayEnd = 27;
    Data::UnchosenDays = {{0, 27}};
    Data::CurrentUserID = 5;
    const struct {
        bool right;
        qint64 dayEnd, weekEnd;
    } logins[] = {{false, 6, 1}, {true, 27, 4}, {false, 6, 1}};
    for (const auto& login : logins) {
        Data::SetWeeksPriv = login.right;
        Data::HoldActiveDays();
        EXPECT_EQ(Data::DayBegin, 0) << login.right;
        EXPECT_EQ(Data::DayEnd, login.dayEnd) << login.right;
        EXPECT_EQ(Data::WeekBegin, 1) << login.right;
        EXPECT_EQ(Data::WeekEnd, login.weekEnd) << login.right;
    }

    Data::SetWeeksPriv = true;
    Data::SetWeeks(2, 2);
    Data::SetDays(8, 10, true);
    EXPECT_FALSE(Data::DaysUnchosen());
    Data::HoldActiveDays();
    EXPECT_EQ(Data::DayBegin, 8);
    EXPECT_EQ(Data::DayEnd, 10);
}

TEST(LocalTimeZone, TheZoneFileIsNamedOnceAndAZoneTheUserNamedIsKept)
{
    const QByteArray kept = qgetenv("TZ");
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QDateTime summer(QDate(2026, 7, 1), QTime(12, 0));
    const QDateTime winter(QDate(2026, 1, 1), QTime(12, 0));
    const qint64 summerOffset = summer.offsetFromUtc(), winterOffset = winter.offsetFromUtc();

    qunsetenv("TZ");
    Data::ReadLocalTimeZoneOnce();
    if (QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    }
    // The same zone: local times keep their offsets.
    EXPECT_EQ(QDateTime(QDate(2026, 7, 1), QTime(12, 0)).offsetFromUtc(), summerOffset);
    EXPECT_EQ(QDateTime(QDate(2026, 1, 1), QTime(12, 0)).offsetFromUtc(), winterOffset);

    qputenv("TZ", "UTC");
    Data::ReadLocalTimeZoneOnce();
    EXPECT_EQ(qgetenv("TZ"), QByteArray("UTC"));

    if (wasSet)
        qputenv("TZ", kept);
    else
        qunsetenv("TZ");
}

}  // namespace
