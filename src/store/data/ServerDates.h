#pragma once
// The server's fixed text forms of dates and date-times ("yyyy-MM-dd" and
// "yyyy-MM-dd HH:mm:ss"), read and written field by field, without a general
// date parser or formatter: every DATETIME and DATE of every result passes
// through here, and every date the program writes as SQL text. What they give
// is what QDateTime::fromString and toString give with those formats; a text
// or a moment they cannot settle so is left to those.

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QStringView>

namespace Data {

// Which local dates lie clear of any change of the UTC offset (summer time
// or another): from a day and a half before such a date to a day and a half
// after it, the offset stays as it is at its noon, so that a time on it names
// one moment only (or, being skipped, none). Learned once for each date.
// A change and its reversal within those three days are not looked for.
class SteadyDays {
public:
    bool Steady(const QDate& date);

private:
    QHash<qint64, bool> known_;  // by Julian day
};

// The local date-time that the first 19 characters of text name in the form
// "yyyy-MM-dd HH:mm:ss" (a fraction of a second after them is not read); an
// invalid one when they are in another form, name no date and time (a zero
// date, 30 February), or name a time on a date that days does not find
// steady: the general parser decides those.
QDateTime ServerDateTime(QByteArrayView text, SteadyDays& days);
QDateTime ServerDateTime(QStringView text, SteadyDays& days);
// The date of a text that is exactly "yyyy-MM-dd"; invalid for any other
// text and for one that names no date.
QDate ServerDate(QByteArrayView text);
QDate ServerDate(QStringView text);

// "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd", as toString writes them with those
// formats (empty for an invalid moment or date).
QString ServerDateTimeText(const QDateTime& moment);
QString ServerDateText(const QDate& date);

}  // namespace Data
