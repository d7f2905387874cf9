// Dates and date-times in the server's fixed text forms, field by field.

#include "data/ServerDates.h"

namespace Data {

namespace {

char16_t CodeUnit(char c) { return char16_t(static_cast<unsigned char>(c)); }
char16_t CodeUnit(QChar c) { return c.unicode(); }

// The number that the count digits of text from position at make; -1 when
// one of them is no digit.
template <typename View>
int DigitsAt(View text, qsizetype at, qsizetype count)
{
    int number = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = CodeUnit(text[i]);
        if (c < u'0' || c > u'9') return -1;
        number = number * 10 + int(c - u'0');
    }
    return number;
}

template <typename View>
bool CharAt(View text, qsizetype at, char16_t c)
{
    return CodeUnit(text[at]) == c;
}

// The date of "yyyy-MM-dd" at the start of text.
template <typename View>
QDate DateAtStart(View text)
{
    if (text.size() < 10 || !CharAt(text, 4, u'-') || !CharAt(text, 7, u'-')) return QDate();
    const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0) return QDate();
    return QDate(year, month, day);
}

template <typename View>
QDateTime DateTimeAtStart(View text, SteadyDays& days)
{
    if (text.size() < 19 || !CharAt(text, 10, u' ') || !CharAt(text, 13, u':') || !CharAt(text, 16, u':'))
        return QDateTime();
    const QDate date = DateAtStart(text);
    const int hour = DigitsAt(text, 11, 2), minute = DigitsAt(text, 14, 2), second = DigitsAt(text, 17, 2);
    if (!date.isValid() || hour < 0 || minute < 0 || second < 0) return QDateTime();
    const QTime time(hour, minute, second);
    if (!time.isValid() || !days.Steady(date)) return QDateTime();
    QDateTime moment(date, time);
    // A time that a change to summer time skips comes out moved: the general
    // parser has always had the say on those.
    if (!moment.isValid() || moment.date() != date || moment.time() != time) return QDateTime();
    return moment;
}

void AppendDigits(QString& text, int number, int width)
{
    char16_t digits[4];
    for (int i = width - 1; i >= 0; --i) {
        digits[i] = char16_t(u'0' + number % 10);
        number /= 10;
    }
    text.append(reinterpret_cast<const QChar*>(digits), width);
}

void AppendDate(QString& text, const QDate& date)
{
    AppendDigits(text, date.year(), 4);
    text.append(QLatin1Char('-'));
    AppendDigits(text, date.month(), 2);
    text.append(QLatin1Char('-'));
    AppendDigits(text, date.day(), 2);
}

// Years of other lengths are left to toString.
bool HasFourDigitYear(const QDate& date) { return date.year() >= 1000 && date.year() <= 9999; }

}  // namespace

bool SteadyDays::Steady(const QDate& date)
{
    const qint64 day = date.toJulianDay();
    if (const auto found = known_.constFind(day); found != known_.cend()) return found.value();
    // Every time of the date lies within 13 hours of its noon, so the offsets
    // a day and a half either side leave a day of room for any change.
    constexpr qint64 kReach = 38 * 3600 * qint64(1000);
    const QTime noon(12, 0);
    const QDateTime middle(date, noon);
    bool steady = false;
    if (middle.isValid() && middle.time() == noon) {
        const qint64 at = middle.toMSecsSinceEpoch();
        const int offset = middle.offsetFromUtc();
        steady = QDateTime::fromMSecsSinceEpoch(at - kReach, Qt::LocalTime).offsetFromUtc() == offset &&
                 QDateTime::fromMSecsSinceEpoch(at + kReach, Qt::LocalTime).offsetFromUtc() == offset;
    }
    known_.insert(day, steady);
    return steady;
}

QDateTime ServerDateTime(QByteArrayView text, SteadyDays& days) { return DateTimeAtStart(text, days); }

QDateTime ServerDateTime(QStringView text, SteadyDays& days) { return DateTimeAtStart(text, days); }

QDate ServerDate(QByteArrayView text) { return text.size() == 10 ? DateAtStart(text) : QDate(); }

QDate ServerDate(QStringView text) { return text.size() == 10 ? DateAtStart(text) : QDate(); }

QString ServerDateTimeText(const QDateTime& moment)
{
    if (!moment.isValid()) return QString();
    const QDate date = moment.date();
    if (!HasFourDigitYear(date)) return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime time = moment.time();
    QString text;
    text.reserve(19);
    AppendDate(text, date);
    text.append(QLatin1Char(' '));
    AppendDigits(text, time.hour(), 2);
    text.append(QLatin1Char(':'));
    AppendDigits(text, time.minute(), 2);
    text.append(QLatin1Char(':'));
    AppendDigits(text, time.second(), 2);
    return text;
}

QString ServerDateText(const QDate& date)
{
    if (!date.isValid()) return QString();
    if (!HasFourDigitYear(date)) return date.toString(QStringLiteral("yyyy-MM-dd"));
    QString text;
    text.reserve(10);
    AppendDate(text, date);
    return text;
}

}  // namespace Data
