/*
 * Turns the day ranges a user can pick into day-of-camp numbers and writes them to the shared Data
 * variables. Typed dates are read and checked by ReadDateFields, while memorized and session
 * ranges enter through StoreMemorized and StoreSession, which both hand over to StoreRange.
 * StoreRange alone decides by mode whether the report range or the active weeks and days change.
 * Memorized ranges lie in two parallel Data arrays, one for days and one for labels, joined by the
 * same index. Captions go the other way, from day numbers back to dates.
 */
#include "setup/DayRanges.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QRegularExpression>

#include <algorithm>

namespace DayRanges {

namespace {

QDateTime DateOfDay(qint64 day) { return Data::DateOfDayOfCamp(0, day); }

QString ShortDay(qint64 day)
{
    const QDateTime date = DateOfDay(day);
    return WeekdayName(Data::WeekdayOf(date.date()), 1) + QLatin1Char(' ') + MonthDayText(date);
}

// The date a field denotes: an empty field is today at midnight.
QDateTime FieldDate(const QString& text)
{
    if (text.isEmpty()) return QDateTime(QDate::currentDate(), QTime(0, 0));
    // A text ParseDate cannot read becomes an invalid date rather than a failure here; InCamp then
    // refuses it.
    return ParseDate(text).value_or(QDateTime());
}

// The order matters: Data::IsDateInCamp is asked only once both the date and the opening date are
// known to be valid.
bool InCamp(const QDateTime& date) { return date.isValid() && Data::OpenDate.isValid() && Data::IsDateInCamp(date); }

bool Remembers(Choice choice)
{
    return choice == Choice::Typed || choice == Choice::Session || choice == Choice::Memorized;
}

}  // namespace

QString GetCaption(qint64 firstDay, qint64 lastDay)
{
    return ShortDay(firstDay) + QStringLiteral(" - ") + ShortDay(lastDay);
}

std::optional<DayRange> TodayRange(qint64 today, qint64 maxWeek)
{
    if (maxWeek <= 0) return std::nullopt;
    // Days count from 0, so a camp of 2 weeks ends on day 13.
    const qint64 lastOfWeeks = 7 * maxWeek - 1;
    // With 2 weeks, today = 1 gives First 0 and Last 6. Today = 12 gives 9 to 15, which passes day
    // 13, so the range moves back to 7 to 13 and keeps its seven days.
    DayRange range{std::max<qint64>(today - 3, 0), 0};
    range.Last = range.First + 6;
    if (range.Last > lastOfWeeks) {
        range.Last = lastOfWeeks;
        range.First = std::max<qint64>(range.Last - 6, 0);
    }
    return range;
}

qint64 TodayDayOfCamp() { return Data::DayOfCampFromWeekDay(0, 0, QDateTime(QDate::currentDate(), QTime(0, 0))); }

std::optional<DayRange> StoreRange(qint64 mode, Choice choice, DayRange range, std::optional<Weeks> weeks)
{
    // The report range is taken as given: choice and weeks play no part, and the active range and
    // its weeks stay as they were.
    if (mode == kModeReport) {
        Data::ReportDayBegin = range.First;
        Data::ReportDayEnd = range.Last;
        return range;
    }
    if (choice == Choice::Typed && mode != kModeActive) return std::nullopt;
    // Weeks passed by the caller win over those worked out from the days, because a session's
    // stored weeks need not match its day numbers.
    const Weeks applied = weeks.value_or(Weeks{Data::WeekOfDay(range.First), Data::WeekOfDay(range.Last)});
    Data::SetWeeks(applied.Begin, applied.End);
    Data::SetDays(range.First, range.Last, Remembers(choice));
    return DayRange{Data::DayBegin, Data::DayEnd};
}

std::optional<qint64> ReadDateField(const QString& text, const QString& fieldName)
{
    if (!ValidateDateText(text, fieldName, false)) return std::nullopt;
    const QDateTime date = FieldDate(text);
    if (!InCamp(date)) {
        MessageBox(kIconStop, text + QStringLiteral(" is not in camp"), QString(), QString(), QString(), QString(), 1);
        return std::nullopt;
    }
    return Data::DayOfCampFromWeekDay(0, 0, date);
}

std::optional<DayRange> ReadDateFields(const QString& beginText, const QString& endText)
{
    const std::optional<qint64> first = ReadDateField(beginText, QStringLiteral("Begin Date"));
    if (!first) return std::nullopt;
    const std::optional<qint64> last = ReadDateField(endText, QStringLiteral("End Date"));
    if (!last) return std::nullopt;
    // The day numbers are compared, not the texts, and equal days pass, so a range of one day is
    // allowed.
    if (*first > *last) {
        MessageBox(kIconStop, QStringLiteral("Begin Date is after End Date"), beginText + QStringLiteral(" - ") + endText,
                   QString(), QString(), QString(), 1);
        return std::nullopt;
    }
    return DayRange{*first, *last};
}

QString WeekdayLabel(const QString& text)
{
    if (!ValidateDateText(text, QString(), true)) return QStringLiteral("Invalid Date");
    const QDateTime date = FieldDate(text);
    if (!InCamp(date)) return QStringLiteral("Invalid Date");
    return WeekdayName(Data::WeekdayOf(date.date()), 2);
}

std::optional<DayRange> Memorized(int index)
{
    // The index must be checked before the cast to size_t, which would turn -1 into a huge
    // subscript.
    if (index < 0 || index >= Data::kSetDaysRows) return std::nullopt;
    const auto& row = Data::SetDaysRanges[static_cast<size_t>(index)];
    // Only the first day marks a row as empty. A row whose last day alone is -1 is still returned,
    // which is why StoreMemorized tests Last itself.
    if (row[0] == -1) return std::nullopt;
    return DayRange{row[0], row[1]};
}

QString MemorizedCaption(int index)
{
    const std::optional<DayRange> range = Memorized(index);
    // Without an opening date the day numbers cannot be turned into calendar dates, so the caption
    // stays empty even for a filled row.
    if (!range || !Data::OpenDate.isValid()) return QString();
    return Data::SetDaysLabels[static_cast<size_t>(index)].trimmed() + QLatin1Char(' ') +
           GetCaption(range->First, range->Last);
}

QString CleanLabel(const QString& label)
{
    // The plus sign takes a whole run as one match, so a Windows line break (CR and LF) becomes
    // one blank, not two. The last two codes are the Unicode line and paragraph separators.
    static const QRegularExpression kBreaks(QStringLiteral("[\\t\\r\\n\\x{2028}\\x{2029}]+"));
    return QString(label).replace(kBreaks, QStringLiteral(" ")).trimmed();
}

void Memorize(int index, DayRange range, const QString& label)
{
    if (index < 0 || index >= Data::kSetDaysRows) return;
    // Range and label are replaced together under the same index; writing only one would show the
    // old label beside the new days.
    Data::SetDaysRanges[static_cast<size_t>(index)] = {range.First, range.Last};
    Data::SetDaysLabels[static_cast<size_t>(index)] = CleanLabel(label);
}

std::optional<DayRange> StoreMemorized(qint64 mode, int index)
{
    const std::optional<DayRange> range = Memorized(index);
    if (!range || range->Last == -1) return std::nullopt;
    return StoreRange(mode, Choice::Memorized, *range);
}

std::optional<DayRange> PreviousRange()
{
    if (Data::PrevDayBegin < 0 || Data::PrevDayEnd < 0) return std::nullopt;
    return DayRange{Data::PrevDayBegin, Data::PrevDayEnd};
}

QString PreviousCaption(DayRange range)
{
    return DateText(DateOfDay(range.First)) + QStringLiteral(" - ") + DateText(DateOfDay(range.Last));
}

bool SessionRows(QList<SessionRow>& out)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name`, `WeekBegin`, `WeekEnd`, `DayBegin`, `DayEnd` FROM session "
                                              "ORDER BY `DisplayOrder`")))
        return false;
    // Rows gather in a local list and reach out only at the end, so a failed query leaves the
    // caller's list as it was.
    QList<SessionRow> read;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        read.push_back({rows.Column(QStringLiteral("WeekBegin")).IntegerValue(),
                        rows.Column(QStringLiteral("WeekEnd")).IntegerValue(),
                        rows.Column(QStringLiteral("DayBegin")).IntegerValue(),
                        rows.Column(QStringLiteral("DayEnd")).IntegerValue(), rows.Column(QStringLiteral("Name")).StringValue()});
    }
    rows.Close();
    out = read;
    return true;
}

std::optional<DayRange> StoreSession(qint64 mode, const SessionRow& session)
{
    if (session.DayBegin < 0 || session.DayEnd < 0) return std::nullopt;
    // The session's own weeks go along for the active range; in report mode StoreRange ignores
    // them.
    return StoreRange(mode, Choice::Session, {session.DayBegin, session.DayEnd},
                      Weeks{session.WeekBegin, session.WeekEnd});
}

}  // namespace DayRanges
