/*
 * Turns dates into the program's texts and typed text back into dates. The functions that write a
 * date pass it through Require, which throws on an invalid one, while ParseDate tries a series of
 * formats and returns nothing when none fits. The functions in namespace Data start from day and
 * week numbers of the camp, get the date from DateOfDayOfCamp and build on the same writers. Some
 * of them read the chosen days and weeks from the globals, so their text changes with the user's
 * choice.
 */
#include "data/DateTexts.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/EventNames.h"
#include "data/MessageBox.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

// Returns the very reference it was given, so it can wrap an argument inside an expression; the
// result is good only as long as the caller's object lives.
const QDateTime& Require(const QDateTime& date)
{
    if (!date.isValid()) throw Data::MissingObjectError("No date given");
    return date;
}

QString ShortWeekday(const QDate& date) { return WeekdayName(Data::WeekdayOf(date), 1); }

// Qt writes some locales' times with narrow or ordinary no-break spaces; the
// program's texts use plain blanks.
QString PlainBlanks(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text;
}

// A locale date format that also reads days and months typed without a leading zero.
QString Lenient(QString format)
{
    // The look-behind and look-ahead match exactly two letters, so "MM/dd/yyyy" becomes
    // "M/d/yyyy", while "dddd" and "MMMM", which stand for names, stay whole.
    static const QRegularExpression kDay(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression kMonth(QStringLiteral("(?<!M)MM(?!M)"));
    format.replace(kDay, QStringLiteral("d"));
    format.replace(kMonth, QStringLiteral("M"));
    return format;
}

// The long format without its weekday ("dddd, MMMM d, yyyy" -> "MMMM d, yyyy").
QString WithoutWeekday(QString format)
{
    // The first alternative takes a leading weekday with the comma and blanks after it, the second
    // a trailing one with those before it: "yyyy MMMM d, dddd" becomes "yyyy MMMM d".
    static const QRegularExpression kWeekday(QStringLiteral("dddd[,.]?\\s*|\\s*[,.]?\\s*dddd"));
    return format.replace(kWeekday, QString()).trimmed();
}

bool HasTwoDigitYearOnly(const QString& format)
{
    // The second test is needed because "yyyy" contains "yy" as well.
    return format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyyy"));
}

// Qt reads "yy" as 19yy; a typed two-digit year means the century around now.
QDate InCurrentCentury(QDate date)
{
    // Years up to 20 ahead count as meant. In 2027 the limit is 2047: "27" is read as 1927, which
    // is not above 1947, and becomes 2027; "48" is read as 1948 and stays. An invalid date skips
    // the loop and is returned as it came.
    const int latest = QDate::currentDate().year() + 20;
    while (date.isValid() && date.year() <= latest - 100) date = date.addYears(100);
    return date;
}

QDate TryFormat(const QLocale& locale, const QString& text, const QString& format)
{
    if (format.isEmpty()) return QDate();
    if (HasTwoDigitYearOnly(format)) {
        // Four digits are tried first, so a format with a two-digit year still reads "7/1/2027" as
        // typed. Only text that fails this goes through the century shift.
        QString fourDigits = format;
        fourDigits.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        const QDate full = locale.toDate(text, fourDigits);
        if (full.isValid()) return full;
        return InCurrentCentury(locale.toDate(text, format));
    }
    return locale.toDate(text, format);
}

// The forms an office types whatever the locale: the program's own month/day
// order with a two-digit year or none (the camp's year), ISO dates, dashes,
// English month names, and any of these after an English weekday ("Thu
// 7/1/2027", as lists show a day).
QDate ReadOfficeForm(QString text)
{
    // A blank must follow the weekday, and no English month begins with these letters, so "March
    // 1, 2027" is left alone.
    static const QRegularExpression kWeekday(
        QStringLiteral("^(sun|mon|tue|wed|thu|fri|sat)[a-z]*\\.?,?\\s+"), QRegularExpression::CaseInsensitiveOption);
    text.remove(kWeekday);
    // The C locale knows the English month names whatever language the user has set.
    const QLocale english = QLocale::c();
    static const QString kForms[] = {QStringLiteral("M/d/yyyy"), QStringLiteral("M/d/yy"),
                                     QStringLiteral("yyyy-M-d"), QStringLiteral("M-d-yyyy"),
                                     QStringLiteral("M-d-yy"),   QStringLiteral("MMMM d, yyyy"),
                                     QStringLiteral("MMM d, yyyy"), QStringLiteral("MMMM d yyyy"),
                                     QStringLiteral("MMM d yyyy"), QStringLiteral("d MMMM yyyy"),
                                     QStringLiteral("d MMM yyyy")};
    // The first form that fits wins, and the numeric ones put the month before the day, so
    // "7-1-2027" is July 1.
    for (const QString& form : kForms) {
        const QDate date = TryFormat(english, text, form);
        if (date.isValid()) return date;
    }
    // With no year in the format, the parsed date carries a placeholder year; only its month and
    // day are used.
    const QDate monthDay = english.toDate(text, QStringLiteral("M/d"));
    if (!monthDay.isValid()) return QDate();
    // If the camp opens in 2027, "7/1" means July 1, 2027. The current year steps in while no
    // opening date is loaded.
    const int year = Data::OpenDate.isValid() ? Data::OpenDate.date().year() : QDate::currentDate().year();
    return QDate(year, monthDay.month(), monthDay.day());
}

}  // namespace

QString WeekdayName(qint64 weekday, qint64 style)
{
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    // Weekdays run from 1 for Sunday to 7 for Saturday, unlike Qt's own numbering, which starts
    // with Monday. A number outside that range gives an empty text.
    if (weekday < 1 || weekday > 7) return QString();
    const QString name = QLatin1String(kNames[weekday - 1]);
    return style == 1 ? name.left(3) : name;
}

QString DateText(const QDateTime& date)
{
    const QDate d = Require(date).date();
    // Independent of the locale, with no leading zeros and a year of at least four digits, as in
    // 7/1/2027. ParseDate tries this same form first, so the text reads back as the same day.
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString MonthDayText(const QDateTime& date)
{
    const QDate d = Require(date).date();
    return QStringLiteral("%1/%2").arg(d.month()).arg(d.day());
}

QString WeekdayDateText(const QDateTime& date)
{
    return ShortWeekday(Require(date).date()) + QLatin1Char(' ') + DateText(date);
}

QString LongDateText(const QDateTime& date)
{
    const QLocale locale;
    // The default locale sets the language and the order of the parts here, unlike in DateText.
    return PlainBlanks(locale.toString(Require(date).date(), WithoutWeekday(locale.dateFormat(QLocale::LongFormat))));
}

QString TimeText(const QDateTime& date)
{
    return PlainBlanks(QLocale().toString(Require(date).time(), QLocale::ShortFormat));
}

QString DateTimeText(const QDateTime& date) { return DateText(date) + QLatin1Char(' ') + TimeText(date); }

std::optional<QDateTime> ParseDate(const QString& text)
{
    const QString t = PlainBlanks(text).trimmed();
    if (t.isEmpty()) return std::nullopt;

    // The program's own order goes before the locale's, so "7/1/2027" is July 1 everywhere.
    // "25/12/2027" has no month 25, fails every earlier form and is left to a locale that puts the
    // day first.
    QDate date = QDate::fromString(t, QStringLiteral("M/d/yyyy"));
    if (!date.isValid()) date = ReadOfficeForm(t);
    if (!date.isValid()) {
        const QLocale locale;
        const QString longFormat = locale.dateFormat(QLocale::LongFormat);
        const QString formats[] = {
            Lenient(locale.dateFormat(QLocale::ShortFormat)),
            Lenient(locale.dateFormat(QLocale::NarrowFormat)),
            longFormat,
            WithoutWeekday(longFormat),
        };
        for (const QString& format : formats) {
            date = TryFormat(locale, t, format);
            if (date.isValid()) break;
        }
    }
    if (!date.isValid()) return std::nullopt;
    // The result is midnight at the start of the day; a typed date carries no time.
    return QDateTime(date, QTime(0, 0));
}

bool ValidateDateText(const QString& text, const QString& fieldLabel, bool quiet)
{
    // An empty field counts as valid. Blanks alone do not: ParseDate trims them and returns
    // nothing.
    if (text.isEmpty()) return true;
    if (ParseDate(text)) return true;
    if (!quiet) {
        MessageBox(kIconStop, QStringLiteral("Invalid date format for ") + fieldLabel, text, QString(), QString(),
                   QString(), 1);
    }
    return false;
}

bool IsLeapYear(const QDateTime& date) { return QDate::isLeapYear(Require(date).date().year()); }

namespace Data {

QString WeeksText(qint64 firstWeek, qint64 lastWeek)
{
    // Weeks count from 1, so 0 is free to mean the chosen week: with weeks 2 to 3 chosen, passing
    // 0 and 0 gives "Weeks 2 - 3".
    if (firstWeek == 0) firstWeek = WeekBegin;
    if (lastWeek == 0) lastWeek = WeekEnd;
    if (firstWeek == lastWeek) return QStringLiteral("Week %1").arg(firstWeek);
    return QStringLiteral("Weeks %1 - %2").arg(firstWeek).arg(lastWeek);
}

QString DayRangeText(qint64 firstDay, qint64 lastDay)
{
    // Here too 0 means the chosen day, although 0 is also the number of a real day. A caller that
    // means day 0 itself uses CountedDaysText, which takes its numbers as they are.
    if (firstDay == 0) firstDay = DayBegin;
    if (lastDay == 0) lastDay = DayEnd;
    return CountedDaysText(firstDay, lastDay);
}

QString CountedDaysText(qint64 firstDay, qint64 lastDay)
{
    // A single day is shown with its year, a range without: "7/1/2027", but "7/1 - 7/7".
    if (firstDay == lastDay) return DateText(DateOfDayOfCamp(0, firstDay));
    return MonthDayText(DateOfDayOfCamp(0, firstDay)) + QStringLiteral(" - ") +
           MonthDayText(DateOfDayOfCamp(0, lastDay));
}

QString DayLabel(qint64 dayOfCamp)
{
    const QDateTime date = DateOfDayOfCamp(0, dayOfCamp);
    return ShortWeekday(date.date()) + QLatin1Char(' ') + MonthDayText(date);
}

QString DayPeriodText(qint64 dayOfCamp, qint64 periodId, const QString& text)
{
    // The given text takes the place of the period's name when periodId is 0, so no name is looked
    // up then.
    const QDateTime date = DateOfDayOfCamp(0, dayOfCamp);
    return QStringLiteral("Week %1 ").arg(WeekOfDay(dayOfCamp)) + ShortWeekday(date.date()) + QLatin1Char(' ') +
           MonthDayText(date) + QLatin1Char(' ') + (periodId != 0 ? Events::GetPeriodName(periodId) : text);
}

}  // namespace Data
