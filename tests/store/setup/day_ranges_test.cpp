// The day-range chooser's rules on the calendar globals: captions, the week
// about today, storing a range by mode with and without the Set Days right,
// reading typed dates, memorized ranges and the session list.

#include "setup/DayRanges.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "model/events_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <QLocale>

// Failures print a range as "first..last" (found beside the type).
namespace DayRanges {
std::ostream& operator<<(std::ostream& out, const DayRange& r) { return out << r.First << ".." << r.Last; }
}  // namespace DayRanges

namespace {

using namespace EventsFixture;
using DayRanges::Choice;
using DayRanges::DayRange;

// Days are counted from 0 at the opening date, so the tests can name a day by number or by date.
// The ranges under test live in the Data globals, which the tests set and read directly.
class DayRangesTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        UseOpenDate();  // Sunday 30 June 2024, eight weeks: days 0 .. 55
        Data::CurrentUserID = 3;
    }
    // Gives a day number in the form the date fields take: Text(4) is "7/4/2024", and Text(56) is
    // "8/25/2024", the first day after camp.
    static QString Text(qint64 day) { return DateOfDay(day).toString(QStringLiteral("M/d/yyyy")); }
};

TEST_F(DayRangesTest, CaptionsShowShortWeekdaysAndMonthDays)
{
    EXPECT_EQ(DayRanges::GetCaption(0, 6), "Sun 6/30 - Sat 7/6");
    EXPECT_EQ(DayRanges::GetCaption(4, 4), "Thu 7/4 - Thu 7/4");
    EXPECT_EQ(DayRanges::GetCaption(7, 13), "Sun 7/7 - Sat 7/13");
    // An inverted range is captioned as given, without swapping its ends.
    EXPECT_EQ(DayRanges::GetCaption(10, 2), "Wed 7/10 - Tue 7/2");
    // The previous range is shown with full dates and years instead of weekdays.
    EXPECT_EQ(DayRanges::PreviousCaption({7, 13}), "7/7/2024 - 7/13/2024");
}

TEST_F(DayRangesTest, TodayIsTheWeekAboutItInsideTheCampWeeks)
{
    struct Case {
        qint64 Today, MaxWeek;
        std::optional<DayRange> Range;
    };
    // The week is the block of seven days that holds today: day 10 lies in days 7 to 13. A day
    // before camp gives the first week and a day after it the last one, so with four weeks the
    // days from 21 on, however late, give 21 to 27.
    const Case cases[] = {
        {1, 8, DayRange{0, 6}},     {-20, 8, DayRange{0, 6}},   {10, 8, DayRange{7, 13}}, {52, 8, DayRange{49, 55}},
        {90, 8, DayRange{49, 55}},  {24, 4, DayRange{21, 27}},  {25, 4, DayRange{21, 27}}, {26, 4, DayRange{21, 27}},
        {3, 0, std::nullopt},  // no camp weeks: no range, the shown one stays
        {0, -1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(DayRanges::TodayRange(c.Today, c.MaxWeek), c.Range) << c.Today;
}

TEST_F(DayRangesTest, EachChoiceStoresByModeWithAndWithoutTheSetDaysRight)
{
    // Stored is what StoreRange returns. Active, Previous and Report are the three global ranges
    // expected after the call, with -1 for a pair that was left alone.
    struct Case {
        const char* Name;
        bool Right;
        qint64 Mode;
        Choice Chosen;
        DayRange Range;
        std::optional<DayRanges::Weeks> Weeks;
        std::optional<DayRange> Stored;
        DayRange Active, Previous, Report;
    };
    const std::optional<DayRange> none;
    // Mode 1 stores the active range and mode 2 the report range. With mode 0 a typed range is
    // dropped, but a session still becomes the active range. Storing an active range also sets the
    // previous one, widened to whole weeks: 9 to 11 starts in the week of day 7 and ends in the
    // week of day 13, giving 7 to 13. The Previous and Today choices leave it as it was. Report
    // ranges are not held to the published days and may be inverted.
    const Case cases[] = {
        {"typed, active", true, 1, Choice::Typed, {9, 11}, {}, DayRange{9, 11}, {9, 11}, {7, 13}, {-1, -1}},
        {"typed, report", true, 2, Choice::Typed, {9, 11}, {}, DayRange{9, 11}, {0, 55}, {-1, -1}, {9, 11}},
        {"typed, report, inverted", true, 2, Choice::Typed, {11, 9}, {}, DayRange{11, 9}, {0, 55}, {-1, -1}, {11, 9}},
        {"typed, no mode", true, 0, Choice::Typed, {9, 11}, {}, none, {0, 55}, {-1, -1}, {-1, -1}},
        {"session, no mode", true, 0, Choice::Session, {15, 17}, DayRanges::Weeks{3, 3}, DayRange{15, 17}, {15, 17},
         {14, 20}, {-1, -1}},
        {"session, report", true, 2, Choice::Session, {14, 27}, DayRanges::Weeks{3, 4}, DayRange{14, 27}, {0, 55},
         {-1, -1}, {14, 27}},
        {"memorized, active", true, 1, Choice::Memorized, {8, 20}, {}, DayRange{8, 20}, {8, 20}, {7, 20}, {-1, -1}},
        {"previous forgets nothing", true, 1, Choice::Previous, {3, 5}, {}, DayRange{3, 5}, {3, 5}, {-1, -1}, {-1, -1}},
        {"today forgets nothing", true, 1, Choice::Today, {0, 6}, {}, DayRange{0, 6}, {0, 6}, {-1, -1}, {-1, -1}},
        // Without the right the active range is held to the published days 14 .. 27.
        {"typed, active, no right", false, 1, Choice::Typed, {9, 11}, {}, DayRange{14, 27}, {14, 27}, {14, 27},
         {-1, -1}},
        {"typed, active, no right, inside", false, 1, Choice::Typed, {15, 16}, {}, DayRange{15, 16}, {15, 16},
         {14, 20}, {-1, -1}},
        {"typed, report, no right", false, 2, Choice::Typed, {9, 11}, {}, DayRange{9, 11}, {0, 55}, {-1, -1}, {9, 11}},
        {"today, no right", false, 1, Choice::Today, {0, 6}, {}, DayRange{14, 27}, {14, 27}, {-1, -1}, {-1, -1}},
    };
    for (const Case& c : cases) {
        // StoreRange writes these globals, so each case starts from the same full camp. The -1
        // pairs make an unwanted write to the previous or report range visible.
        Data::SetWeeksPriv = c.Right;
        Data::PublishDayBegin = 14;
        Data::PublishDayEnd = 27;
        Data::DayBegin = 0;
        Data::DayEnd = 55;
        Data::WeekBegin = 1;
        Data::WeekEnd = 8;
        Data::PrevDayBegin = Data::PrevDayEnd = -1;
        Data::ReportDayBegin = Data::ReportDayEnd = -1;
        EXPECT_EQ(DayRanges::StoreRange(c.Mode, c.Chosen, c.Range, c.Weeks), c.Stored) << c.Name;
        // The globals are compared after the call as well as its result, because a range can be
        // returned yet land in the wrong pair.
        EXPECT_EQ((DayRange{Data::DayBegin, Data::DayEnd}), c.Active) << c.Name;
        EXPECT_EQ((DayRange{Data::PrevDayBegin, Data::PrevDayEnd}), c.Previous) << c.Name;
        EXPECT_EQ((DayRange{Data::ReportDayBegin, Data::ReportDayEnd}), c.Report) << c.Name;
    }
}

TEST_F(DayRangesTest, TypedDatesAreReadInOrderAndRefusedWithAMessage)
{
    // An empty Message means the dates must be accepted without a prompt.
    struct Case {
        const char* Name;
        QString Begin, End;
        std::optional<DayRange> Read;
        QString Message;
    };
    // The begin date is read first and a failure there ends the reading, so two bad dates give one
    // message. The order of the two is checked after both have been read and found inside camp.
    // Camp includes day 55 and ends before day 56.
    const Case cases[] = {
        {"two days of camp", Text(4), Text(10), DayRange{4, 10}, {}},
        {"one day", Text(55), Text(55), DayRange{55, 55}, {}},
        {"no date: the end is not read", "2/30/2024", "no date either", std::nullopt,
         "Invalid date format for Begin Date"},
        {"the end no date", Text(4), "13/45/2024", std::nullopt, "Invalid date format for End Date"},
        {"before camp", "6/29/2024", Text(4), std::nullopt, "6/29/2024 is not in camp"},
        {"after camp", Text(4), Text(56), std::nullopt, Text(56) + " is not in camp"},
        {"the first after the last", Text(10), Text(4), std::nullopt, "Begin Date is after End Date"},
    };
    for (const Case& c : cases) {
        // Each case gets its own prompter, so an expected message belongs to one case alone.
        ScopedPrompter prompter;
        if (!c.Message.isEmpty()) prompter->Expect(c.Message, 1, kIconStop);
        EXPECT_EQ(DayRanges::ReadDateFields(c.Begin, c.End), c.Read) << c.Name;
    }
}

TEST_F(DayRangesTest, AnEmptyFieldIsTodaysDate)
{
    // Today outside camp: refused with the empty text.
    {
        ScopedPrompter prompter;
        // The message quotes the typed text, which is empty here, so it begins with the blank. The
        // fixture's camp of summer 2024 is long over, which puts the real current date outside it.
        prompter->Expect(" is not in camp", 1, kIconStop);
        EXPECT_EQ(DayRanges::ReadDateField(QString(), "Begin Date"), std::nullopt);
    }
    // The label answers a date outside camp with text and no prompt, unlike ReadDateField.
    EXPECT_EQ(DayRanges::WeekdayLabel(QString()), "Invalid Date");
    // Today the last day of camp: its date counts, whatever the time of day.
    UseOpenDate(QDate::currentDate().addDays(-55));
    // Opening 55 days ago makes today day 55, the last of the eight weeks. A time of day counted
    // into the difference could push it past the end.
    EXPECT_EQ(DayRanges::ReadDateField(QString(), "Begin Date"), 55);
    EXPECT_EQ(DayRanges::TodayDayOfCamp(), 55);
    // The expected name is worked out from the clock, since the weekday depends on the day the
    // test runs.
    EXPECT_EQ(DayRanges::WeekdayLabel(QString()), WeekdayName(Data::WeekdayOf(QDate::currentDate()), 2));
}

TEST_F(DayRangesTest, TheWeekdayLabelNamesTheDayOrSaysInvalid)
{
    EXPECT_EQ(DayRanges::WeekdayLabel("7/4/2024"), "Thursday");
    EXPECT_EQ(DayRanges::WeekdayLabel("2/30/2024"), "Invalid Date");
    // A real date, but a year before camp: the label treats it like a date that does not exist.
    EXPECT_EQ(DayRanges::WeekdayLabel("7/4/2023"), "Invalid Date");
    // The forms an office types, in the C locale of a machine without one.
    const QLocale kept;
    // The default locale is shared by the whole process, so it is put back after the loop to keep
    // later tests unaffected.
    QLocale::setDefault(QLocale::c());
    // The last form has no year. It must still be placed inside camp, because a day outside would
    // show "Invalid Date".
    for (const char* typed : {"7/4/24", "2024-07-04", "07/04/2024", "Thu 7/4/2024", "July 4, 2024", "7/4"})
        EXPECT_EQ(DayRanges::WeekdayLabel(QLatin1String(typed)), "Thursday") << typed;
    QLocale::setDefault(kept);
}

TEST_F(DayRangesTest, MemorizedRangesStartEmptyAndKeepTheirLabelsOnOneLine)
{
    // A row that was never memorized gives no range and an empty caption, not a caption of invalid
    // dates.
    for (int i = 0; i < Data::kSetDaysRows; ++i) {
        EXPECT_EQ(DayRanges::Memorized(i), std::nullopt) << i;
        EXPECT_TRUE(DayRanges::MemorizedCaption(i).isEmpty()) << i;
    }
    DayRanges::Memorize(3, {7, 13}, "  Week A  ");
    EXPECT_EQ(DayRanges::Memorized(3), (DayRange{7, 13}));
    EXPECT_EQ(Data::SetDaysLabels[3], "Week A");
    // The caption is the label, a blank and the range's short caption, so the empty label below
    // leaves a leading blank.
    EXPECT_EQ(DayRanges::MemorizedCaption(3), "Week A Sun 7/7 - Sat 7/13");
    DayRanges::Memorize(4, {0, 6}, QString());
    EXPECT_EQ(DayRanges::MemorizedCaption(4), " Sun 6/30 - Sat 7/6");
    DayRanges::Memorize(5, {0, 6}, "Week\tB\r\nlate\n");
    // Tabs and line breaks become blanks, the pair "\r\n" gives one, and the break at the end is
    // dropped.
    EXPECT_EQ(Data::SetDaysLabels[5], "Week B late");

    // A row without its last day shows, but stores nothing.
    Data::SetWeeksPriv = true;
    // Written straight into the global to get a half-filled row.
    Data::SetDaysRanges[6] = {14, -1};
    EXPECT_FALSE(DayRanges::MemorizedCaption(6).isEmpty());
    EXPECT_EQ(DayRanges::StoreMemorized(1, 6), std::nullopt);
    // Row 7 was never memorized, so it stores nothing either.
    EXPECT_EQ(DayRanges::StoreMemorized(1, 7), std::nullopt);
    // Mode 2 sends a memorized range to the report days, as it does a typed one.
    EXPECT_EQ(DayRanges::StoreMemorized(2, 3), (DayRange{7, 13}));
    EXPECT_EQ(Data::ReportDayBegin, 7);
}

TEST_F(DayRangesTest, SessionsByDisplayOrderAndOnlyWithDays)
{
    // The sessions are made out of display order, so rows in order of creation would fail the
    // checks below.
    Make(ItemType::Session, {{"Name", "Second"}, {"DisplayOrder", 2}, {"WeekBegin", 3}, {"WeekEnd", 4},
                             {"DayBegin", 14}, {"DayEnd", 27}});
    Make(ItemType::Session, {{"Name", "First"}, {"DisplayOrder", 1}, {"WeekBegin", 1}, {"WeekEnd", 2},
                             {"DayBegin", 0}, {"DayEnd", 13}});
    // A session without days is still listed. It is refused when it is stored, not when the rows
    // are read.
    Make(ItemType::Session, {{"Name", "Unplanned"}, {"DisplayOrder", 3}, {"DayBegin", -1}, {"DayEnd", -1}});
    QList<DayRanges::SessionRow> rows;
    ASSERT_TRUE(DayRanges::SessionRows(rows));
    // The size is asserted because the lines below index the rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Name, "First");
    EXPECT_EQ(rows[1].Name, "Second");
    EXPECT_EQ(rows[1].WeekBegin, 3);
    EXPECT_EQ(rows[1].DayEnd, 27);

    Data::SetWeeksPriv = true;
    // Refusing the session must also leave the active range alone, here still the whole camp.
    EXPECT_EQ(DayRanges::StoreSession(1, rows[2]), std::nullopt);
    EXPECT_EQ(Data::DayBegin, 0);
    EXPECT_EQ(Data::DayEnd, 55);
    EXPECT_EQ(DayRanges::StoreSession(1, rows[1]), (DayRange{14, 27}));
}

}  // namespace
