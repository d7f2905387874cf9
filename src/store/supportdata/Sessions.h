#pragma once
// The camp's sessions (table session): their record-editor table, the checks
// of the week and order fields, the days of a session as dates, and the last
// day of camp, which follows the sessions' last days.

#include "recordeditor/RecordEditor.h"

#include <QDate>

namespace Sessions {

// Name, First Day, Last Day, Week Begin, Week End and Display Order. Save
// checks the weeks ("Invalid Weeks"), the days ("Invalid Days"), and the
// week and order fields again; a save or deletion recomputes the last day of
// camp (Data::MaxDay, the parameter MaxDay and Data::CloseDate).
const RecordEditor::RecordTable& Table();

// The checks of the fields as the user leaves them: weeks 1 to 52 ("Number
// of weeks"), the order 0 to 9999 ("Display Order"). False after the message.
bool CheckWeek(const QString& text);
bool CheckDisplayOrder(const QString& text);
// The weeks of a form: invalid when the first is not above 0, the last
// beyond the camp's weeks, or the first after the last.
bool WeeksValid(const QString& weekBegin, const QString& weekEnd);
// The days of a form: a first day after the last (both set) is invalid.
bool DaysValid(qint64 dayBegin, qint64 dayEnd);

// The date of a day of camp, and the day of camp of a date (whole days from
// the opening date); nothing for a day of -1.
std::optional<QDate> DateOfDay(qint64 day);
qint64 DayOfDate(const QDate& date);

// Sets the last day of camp from the sessions (Data::MaxDayFromSessions;
// Data::CloseDate follows it).
void RecomputeLastDay();

}  // namespace Sessions
