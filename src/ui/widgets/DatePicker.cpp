/*
 * Asks the user for a date through a replaceable picker shared by the whole process. PickDate
 * calls whatever CurrentPicker holds, at first the modal calendar built here, and SetDatePicker
 * swaps it and hands back the one before, so that a caller can restore it. A cancelled calendar
 * gives no date.
 */
#include "widgets/DatePicker.h"

#include "data/Data.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Events {

namespace {

// The plain calendar dialog.
std::optional<QDate> CalendarDialog(const QDate& start, bool inCamp, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmCalendar"));
    dialog.setWindowTitle(QStringLiteral("Select Date"));
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    if (inCamp && Data::OpenDate.isValid()) {
        const QDate first = Data::OpenDate.date();
        // The opening day counts as one of the days, hence the minus one: a MaxWeek of 8 allows
        // that day and the 55 after it, and a MaxWeek of 0 is held to the opening day alone.
        calendar->setDateRange(first, first.addDays(std::max<qint64>(Data::MaxWeek * 7 - 1, 0)));
    }
    calendar->setSelectedDate(start);
    calendar->setCurrentPage(start.year(), start.month());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QDate picked = start;
    QObject::connect(calendar, &QCalendarWidget::clicked, &dialog, [&](const QDate& day) {
        picked = day;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (parent) dialog.move(parent->mapToGlobal(QPoint(25, 25)));
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return picked;
}

DatePicker& CurrentPicker()
{
    static DatePicker picker = CalendarDialog;
    return picker;
}

}  // namespace

DatePicker SetDatePicker(DatePicker picker)
{
    DatePicker previous = CurrentPicker();
    // An empty picker brings the calendar back, so PickDate can call the stored one without a
    // check.
    CurrentPicker() = picker ? std::move(picker) : DatePicker(CalendarDialog);
    return previous;
}

std::optional<QDate> PickDate(const QDate& start, bool inCamp, QWidget* parent)
{
    return CurrentPicker()(start, inCamp, parent);
}

}  // namespace Events
