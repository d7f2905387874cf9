// Date texts: fixed "M/d/yyyy" forms and English weekdays in every locale,
// locale forms for the long date and the time, and the reading of typed dates.

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "model/Events.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

// Checks how dates turn into texts and typed texts back into dates while the default locale
// changes, then how week, day and period texts are counted from the camp's opening date. Several
// tests close the loop by giving ParseDate what the writing functions produced. The default
// locale, the Data globals and the period name cache belong to the whole process, so the fixture
// clears the globals before each test and puts all three back afterwards. Tests that need a camp
// call OpenCamp first; the others run without an opening date.
class DateTexts : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override
    {
        QLocale::setDefault(saved_);
        Data::ResetGlobals();
        // DayLabelsAndPeriodTexts fills this cache by hand; dropping it keeps its "Lunch" entry
        // out of later tests.
        Events::PeriodNameCache.reset();
    }
    // Day numbers count from 0 at the opening date, so eight weeks end on day 8 * 7 - 1 = 55: a
    // camp opening 7/1/2024 closes 8/25/2024. The current week and day selection is not touched
    // here.
    static void OpenCamp(QDate opening)
    {
        Data::OpenDate = opening.startOfDay();
        Data::MaxWeek = 8;
        Data::MaxDay = 55;
        Data::CloseDate = Data::OpenDate.addDays(55);
    }

private:
    // A default-constructed QLocale copies the default locale of that moment. The fixture object
    // is built before the test body runs, so this holds the locale from before any change.
    QLocale saved_;
};

// An afternoon time, so that 12-hour and 24-hour forms differ, and a month and day whose order
// shows in the text.
const QDateTime kJuly4(QDate(2024, 7, 4), QTime(15, 45));

TEST_F(DateTexts, WeekdayNamesAreEnglishWholeOrThreeLetters)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Weekdays run from 1 for Sunday to 7 for Saturday. Style 1 cuts the name to three letters,
    // styles 0 and 2 give it whole, and a number outside 1 to 7 gives an empty text.
    const struct {
        qint64 weekday, style;
        const char* name;
    } cases[] = {{1, 2, "Sunday"}, {4, 2, "Wednesday"}, {4, 1, "Wed"}, {7, 1, "Sat"}, {7, 0, "Saturday"},
                 {0, 1, ""},       {0, 2, ""},          {8, 1, ""},    {8, 2, ""},    {-1, 2, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(WeekdayName(c.weekday, c.style), QLatin1String(c.name)) << c.weekday << "/" << c.style;
}

struct LocaleTexts {
    QLocale locale;
    const char* longDate;
    const char* time;
};

TEST_F(DateTexts, FixedFormsIgnoreTheLocaleLongDateAndTimeFollowIt)
{
    const LocaleTexts locales[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "July 4, 2024", "3:45 PM"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "4 July 2024", "15:45"},
    };
    for (const auto& l : locales) {
        QLocale::setDefault(l.locale);
        SCOPED_TRACE(l.locale.name().toStdString());
        EXPECT_EQ(DateText(kJuly4), "7/4/2024");
        EXPECT_EQ(DateText(QDateTime(QDate(2025, 12, 31), QTime(0, 0))), "12/31/2025");
        EXPECT_EQ(MonthDayText(kJuly4), "7/4");
        EXPECT_EQ(WeekdayDateText(kJuly4), "Thu 7/4/2024");
        EXPECT_EQ(LongDateText(kJuly4), QLatin1String(l.longDate));
        EXPECT_EQ(TimeText(kJuly4), QLatin1String(l.time));
        // The two rules meet in one text: under the British locale the date stays 7/4/2024 while
        // the time turns to 15:45.
        EXPECT_EQ(DateTimeText(kJuly4), QStringLiteral("7/4/2024 ") + QLatin1String(l.time));
    }
}

TEST_F(DateTexts, AMissingDateIsAnErrorNotAText)
{
    // A default-constructed QDateTime is invalid, and each of these functions throws for it
    // instead of returning an empty text or false.
    EXPECT_THROW(DateText(QDateTime()), Data::MissingObjectError);
    EXPECT_THROW(TimeText(QDateTime()), Data::MissingObjectError);
    EXPECT_THROW(IsLeapYear(QDateTime()), Data::MissingObjectError);
}

struct ParseCase {
    const char* text;
    QDate date;  // invalid: the text must not read as a date
};

// A failed ASSERT leaves only this helper, before the empty optional is dereferenced, and the
// caller's loop goes on with its next case.
void ExpectParses(const ParseCase& c)
{
    const auto parsed = ParseDate(QString::fromUtf8(c.text));
    if (c.date.isValid()) {
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(parsed->date(), c.date) << c.text;
        EXPECT_EQ(parsed->time(), QTime(0, 0)) << c.text;
    } else {
        // The streamed message is evaluated only when the expectation fails, which is just when
        // parsed holds a value to print.
        EXPECT_FALSE(parsed.has_value()) << c.text << " read as " << parsed->toString().toStdString();
    }
}

TEST_F(DateTexts, TypedDatesInAUSLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Blanks around a date are ignored, but the rest must be a date as a whole: trailing words
    // spoil it, and so does a day the calendar lacks, such as 2/29 in 2023.
    const ParseCase cases[] = {
        {"7/4/2024", QDate(2024, 7, 4)},
        {"07/04/2024", QDate(2024, 7, 4)},
        {" 7/4/2024 ", QDate(2024, 7, 4)},
        {"7/4/24", QDate(2024, 7, 4)},  // the locale's two-digit year is this century, not 1924
        {"July 4, 2024", QDate(2024, 7, 4)},
        {"2/29/2024", QDate(2024, 2, 29)},
        {"2/29/2023", QDate()},
        {"13/45/2024", QDate()},
        {"", QDate()},
        {"   ", QDate()},
        {"soon", QDate()},
        {"7/4/2024 extra", QDate()},
    };
    for (const auto& c : cases) ExpectParses(c);
}

TEST_F(DateTexts, TypedDatesInADayMonthLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // 13/7/2024 has no month 13, so it falls through to 13 July. 13/45/2024 and 32/13/2024 fail in
    // both orders, as neither number of the pair that would have to be the month is within 1 to
    // 12.
    const ParseCase cases[] = {
        // The program's own form comes first: what DateText wrote reads back the same.
        {"7/4/2024", QDate(2024, 7, 4)},
        // Not a month/day date: the locale's day/month form.
        {"13/7/2024", QDate(2024, 7, 13)},
        {"25/12/2024", QDate(2024, 12, 25)},
        {"4 July 2024", QDate(2024, 7, 4)},
        {"13/45/2024", QDate()},
        {"32/13/2024", QDate()},
    };
    for (const auto& c : cases) ExpectParses(c);
}

// What an office types in a date field reads the same in any locale,
// including the C locale of a machine without one: the program's month/day
// order with a short year or none (the camp's year), ISO dates, English month
// names, and the texts the program itself shows for a day.
TEST_F(DateTexts, TypedOfficeFormsReadInEveryLocale)
{
    // "7/1" carries no year and takes 2027 from this opening date. "2/30" is refused even so,
    // since no year has that day.
    OpenCamp(QDate(2027, 6, 27));
    const QDate july1(2027, 7, 1);
    const ParseCase cases[] = {
        {"7/1/27", july1},
        {"07/01/2027", july1},
        {"07/01/27", july1},
        {"2027-07-01", july1},
        {"2027-7-1", july1},
        {"7-1-2027", july1},
        {"7/1", july1},
        {"Thu 7/1/2027", july1},
        {"Thursday, July 1, 2027", july1},
        {"July 1, 2027", july1},
        {"Jul 1, 2027", july1},
        {"1 July 2027", july1},
        {"7/1/2027 extra", QDate()},
        {"2027-13-01", QDate()},
        {"7/32/27", QDate()},
        {"Thu", QDate()},
        {"2/30", QDate()},
    };
    // Of the texts read back below, LongDateText's is the one that follows the locale, so writing
    // and reading must happen under the same default.
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        for (const auto& c : cases) ExpectParses(c);
        // The texts the program shows for a day read back as that day.
        for (const QString& shown : {DateText(july1.startOfDay()), WeekdayDateText(july1.startOfDay()),
                                     LongDateText(july1.startOfDay())})
            EXPECT_EQ(ParseDate(shown).value_or(QDateTime()).date(), july1) << shown.toStdString();
    }
}

TEST_F(DateTexts, WhatDateTextWritesReadsBackInEveryLocale)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        QLocale::setDefault(locale);
        // The first two dates are each other's mirror: 1/12/2024 read day first would be 1
        // December, and 12/1/2024 would be 12 January. A reader that tried the locale's order
        // first would swap them without failing.
        for (const QDate& date : {QDate(2024, 1, 12), QDate(2024, 12, 1), QDate(2025, 6, 30)}) {
            const auto parsed = ParseDate(DateText(date.startOfDay()));
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(parsed->date(), date) << locale.name().toStdString();
        }
    }
}

TEST_F(DateTexts, ValidateDateTextComplainsOnlyAboutUnreadableTextsAndOnlyWhenNotQuiet)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ScopedPrompter prompter;
    // An empty text passes, so a date field may be left blank.
    EXPECT_TRUE(ValidateDateText(QString(), QStringLiteral("Begin Date"), false));
    EXPECT_TRUE(ValidateDateText(QStringLiteral("7/4/2024"), QStringLiteral("Begin Date"), false));
    // The last argument asks for quiet: the text is still refused, but the prompter has seen
    // nothing.
    EXPECT_FALSE(ValidateDateText(QStringLiteral("13/45/2024"), QString(), true));
    EXPECT_TRUE(prompter->Seen().empty());

    // The expected message is scripted before the call that raises it. It names the field, while
    // the refused text goes into the explanation.
    prompter->Expect(QStringLiteral("Invalid date format for Begin Date"), 1, kIconStop);
    EXPECT_FALSE(ValidateDateText(QStringLiteral("13/45/2024"), QStringLiteral("Begin Date"), false));
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen()[0].Explanation, "13/45/2024");
}

TEST_F(DateTexts, LeapYears)
{
    // Century years decide the rule: 2100 divides by 100 but not by 400 and is no leap year, 2000
    // divides by 400 and is one.
    const std::pair<int, bool> cases[] = {{2024, true}, {2100, false}, {2000, true}, {2023, false}};
    for (const auto& [year, leap] : cases)
        EXPECT_EQ(IsLeapYear(QDateTime(QDate(year, 3, 1), QTime(8, 0))), leap) << year;
}

TEST_F(DateTexts, WeeksAndDayRanges)
{
    OpenCamp(QDate(2024, 7, 1));  // a Monday
    // Week 0 stands for the current selection, each end on its own: (0, 4) becomes 2 to 4. Equal
    // ends give the singular "Week 2".
    Data::WeekBegin = Data::WeekEnd = 2;
    EXPECT_EQ(Data::WeeksText(0, 0), "Week 2");
    EXPECT_EQ(Data::WeeksText(1, 3), "Weeks 1 - 3");
    EXPECT_EQ(Data::WeeksText(0, 4), "Weeks 2 - 4");

    // With both ends 0 the selection 0 to 6 is used, giving 7/1 - 7/7. A single day is written
    // with its year, a range without.
    Data::DayBegin = 0;
    Data::DayEnd = 6;
    EXPECT_EQ(Data::DayRangeText(0, 0), "7/1 - 7/7");
    EXPECT_EQ(Data::DayRangeText(3, 3), "7/4/2024");
    Data::DayBegin = 3;
    EXPECT_EQ(Data::DayRangeText(0, 10), "7/4 - 7/11");  // day 0 stands for the current first day

    // DayBegin is still 3 after the new opening, so day 0 again means day 3: 6/29 plus 3 days is
    // 7/2.
    OpenCamp(QDate(2024, 6, 29));
    EXPECT_EQ(Data::DayRangeText(0, 6), "7/2 - 7/5");
    Data::DayBegin = 0;
    EXPECT_EQ(Data::DayRangeText(0, 6), "6/29 - 7/5");
}

TEST_F(DateTexts, DayLabelsAndPeriodTexts)
{
    OpenCamp(QDate(2024, 7, 1));
    // Filled by hand because this fixture opens no database to read period names from.
    Events::PeriodNameCache = std::make_unique<QHash<qint64, QString>>();
    Events::PeriodNameCache->insert(5, QStringLiteral("Lunch"));

    EXPECT_EQ(Data::DayLabel(3), "Thu 7/4");
    // Days before the opening are counted backwards, into the month before.
    EXPECT_EQ(Data::DayLabel(-1), "Sun 6/30");
    EXPECT_EQ(Data::DayPeriodText(3, 0, QString()), "Week 1 Thu 7/4 ");
    // Day 10 falls in week 10 / 7 + 1 = 2. Period 0 takes the text passed in, whereas a period ID
    // other than 0 ignores it.
    EXPECT_EQ(Data::DayPeriodText(10, 0, QStringLiteral("All day")), "Week 2 Thu 7/11 All day");
    EXPECT_EQ(Data::DayPeriodText(3, 5, QStringLiteral("ignored")), "Week 1 Thu 7/4 Lunch");
    EXPECT_EQ(Data::DayPeriodText(3, -2, QString()), "Week 1 Thu 7/4 <Invalid PeriodID>");
}

TEST_F(DateTexts, DayTextsNeedAnOpeningDate)
{
    // SetUp has reset the globals and OpenCamp was not called, so there is no opening date to
    // count from.
    EXPECT_THROW(Data::DayLabel(3), Data::MissingObjectError);
    EXPECT_THROW(Data::DayRangeText(1, 2), Data::MissingObjectError);
}

}  // namespace
