#pragma once
// The date picker of the date buttons (frmCalendar), replaceable in tests.

#include <QDate>

#include <functional>
#include <optional>

class QWidget;

namespace Events {

// The date picker of the date button: a modal month calendar over the parent,
// starting on (and selecting) start; with inCamp only the days of camp can be
// chosen. It returns the day chosen, or nullopt when the user cancelled.
using DatePicker = std::function<std::optional<QDate>(const QDate& start, bool inCamp, QWidget* parent)>;
// Replaces the picker (tests answer with a date or a cancel); nullptr puts the
// picker window back. Returns the picker replaced.
DatePicker SetDatePicker(DatePicker picker);
std::optional<QDate> PickDate(const QDate& start, bool inCamp, QWidget* parent);

}  // namespace Events
