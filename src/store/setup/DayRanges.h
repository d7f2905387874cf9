#pragma once
// The day-range chooser's rules: the short caption of a range, the week about
// today, reading the two typed dates, storing a chosen range by the chooser's
// mode, the memorized ranges of its eighteen buttons and its session list.
// Days are days of camp (day 0 is the opening date).

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace DayRanges {

// What the chooser sets: the active day range of the schedule windows, or the
// report day range. Any other mode lets OK store nothing.
constexpr qint64 kModeActive = 1;
constexpr qint64 kModeReport = 2;

struct DayRange {
    qint64 First = 0;
    qint64 Last = 0;
    bool operator==(const DayRange&) const = default;
};

// "Sun 7/4 - Sat 7/10": short weekday, month/day of both days, no year.
QString GetCaption(qint64 firstDay, qint64 lastDay);

// Today and the three days on either side, moved inside days 0 to the last day
// of the camp weeks (7 * maxWeek - 1); never before day 0. Nothing when the
// camp has no weeks, so the shown range stays as it was.
std::optional<DayRange> TodayRange(qint64 today, qint64 maxWeek);
// The day of camp of today's date.
qint64 TodayDayOfCamp();

// The ways a range is chosen; each stores by the mode (StoreRange).
enum class Choice { Typed, Session, Memorized, Previous, Today };

// Stores a chosen range by mode. Mode 2 sets the report range and nothing
// else. Otherwise the active range is set, Data::SetWeeks then Data::SetDays,
// with the weeks of the two days (a session gives its own weeks) and
// remembering the range it replaces for Typed, Session and Memorized; except
// that Typed (OK) stores nothing in a mode other than 1 and 2. Returns the
// range stored (the active range as Data::SetDays left it), or nothing.
struct Weeks {
    qint64 Begin = 0;
    qint64 End = 0;
};
std::optional<DayRange> StoreRange(qint64 mode, Choice choice, DayRange range,
                                   std::optional<Weeks> weeks = std::nullopt);

// The day of a typed date field named fieldName ("Begin Date"), or nothing
// after telling the user why: an unreadable text, or a date not in camp. An
// empty field is today's date.
std::optional<qint64> ReadDateField(const QString& text, const QString& fieldName);
// Both fields, the first date first (a refusal there leaves the second
// unread); a first date after the last is refused too.
std::optional<DayRange> ReadDateFields(const QString& beginText, const QString& endText);
// The label under a date field: the whole weekday name of its date (an empty
// field: today's), "Invalid Date" for a text that is no date or no date in camp.
QString WeekdayLabel(const QString& text);

// The memorized range of a button (0..17), when its first day is set.
std::optional<DayRange> Memorized(int index);
// The caption of a button: its label, one blank and the range's caption;
// empty for a row that holds no range.
QString MemorizedCaption(int index);
// A button's label as kept: tabs and line breaks become blanks (the options
// file keeps the label on one tab-separated line), outer blanks go.
QString CleanLabel(const QString& label);
// Memorizes a range with its label under a button.
void Memorize(int index, DayRange range, const QString& label);
// Stores a button's range by mode; nothing when its first or last day is -1.
std::optional<DayRange> StoreMemorized(qint64 mode, int index);

// The previous active range, while both its days are 0 or more.
std::optional<DayRange> PreviousRange();
// "7/4/2021 - 7/10/2021" for the previous range's button.
QString PreviousCaption(DayRange range);

// The camp sessions by display order.
struct SessionRow {
    qint64 WeekBegin = 0;
    qint64 WeekEnd = 0;
    qint64 DayBegin = 0;
    qint64 DayEnd = 0;
    QString Name;
};
// False after a reported failure (rows untouched).
bool SessionRows(QList<SessionRow>& rows);
// Stores a session's range; a session without days (-1) stores nothing.
std::optional<DayRange> StoreSession(qint64 mode, const SessionRow& session);

}  // namespace DayRanges
