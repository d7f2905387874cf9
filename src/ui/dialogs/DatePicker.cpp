/*
 * Sends each date request through one stored function object, so PickDate opens the calendar
 * window or whatever SetDatePicker last put in its place.
 */
#include "ui/dialogs/DatePicker.h"

#include "ui/dialogs/frmCalendar.h"

namespace Events {

namespace {

// A new picker window for every request.
std::optional<QDate> CalendarWindow(const QDate& start, bool inCamp, QWidget* parent)
{
    frmCalendar picker(parent);
    return picker.GetDate(start, inCamp, parent);
}

DatePicker& CurrentPicker()
{
    static DatePicker picker = CalendarWindow;
    return picker;
}

}  // namespace

DatePicker SetDatePicker(DatePicker picker)
{
    // Copied before the assignment, because CurrentPicker returns a reference to the one stored
    // picker.
    DatePicker previous = CurrentPicker();
    CurrentPicker() = picker ? std::move(picker) : DatePicker(CalendarWindow);
    return previous;
}

std::optional<QDate> PickDate(const QDate& start, bool inCamp, QWidget* parent)
{
    return CurrentPicker()(start, inCamp, parent);
}

}  // namespace Events
