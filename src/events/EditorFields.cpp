/*
 * Supports the event editor's fields with text comparison, number reading, the notes counter, the
 * day of camp, activity defaults and the choice of a date. ApplyActLocChoice goes from the chosen
 * actloc row to its act and copies that act's camper limits into the model. Dates go through one
 * replaceable picker shared by the whole program: PickDate opens the calendar dialog unless
 * SetDatePicker has put another function in its place.
 */
#include "events/EditorFields.h"

#include "data/Calendar.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/Numbers.h"
#include "data/SQL.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>

namespace Events {

namespace {

QVariant Id(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// The plain calendar dialog.
QDate CalendarDialog(const QDate& start, bool inCamp, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmCalendar"));
    dialog.setWindowTitle(QStringLiteral("Select Date"));
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setObjectName(QStringLiteral("calendar"));
    if (inCamp && Data::OpenDate.isValid()) {
        const QDate first = Data::OpenDate.date();
        // The end of the range is inclusive, hence the minus one: a MaxWeek of 8 ends 55 days
        // after the opening day. The max keeps a MaxWeek of 0 from putting the end before the
        // start.
        calendar->setDateRange(first, first.addDays(std::max<qint64>(Data::MaxWeek * 7 - 1, 0)));
    }
    calendar->setSelectedDate(start);
    calendar->setCurrentPage(start.year(), start.month());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(calendar);
    layout->addWidget(buttons);
    QDate picked = start;
    // One click on a day both picks it and closes the dialog, so there is no OK button. Cancelling
    // returns the start date unchanged.
    QObject::connect(calendar, &QCalendarWidget::clicked, &dialog, [&](const QDate& day) {
        picked = day;
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (parent) dialog.move(parent->mapToGlobal(QPoint(25, 25)));
    dialog.setModal(true);
    return dialog.exec() == QDialog::Accepted ? picked : start;
}

DatePicker& CurrentPicker()
{
    static DatePicker picker = CalendarDialog;
    return picker;
}

}  // namespace

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool ActLocChanged(std::optional<qint64> chosenActLocId, const QString& customText, qint64 loadedActLocId,
                   const QString& loadedCustom)
{
    // Having no chosen place does not count as a change by itself; the custom text then decides,
    // and a difference in case alone is none.
    if (chosenActLocId && *chosenActLocId != loadedActLocId) return true;
    return !SameText(customText, loadedCustom);
}

TypedNumber ReadTypedNumber(const QString& text)
{
    return {Data::LeadingNumber(text), Data::LeadingInteger(text)};
}

// Counts code points instead of UTF-16 units, so an emoji that QString::size counts as two is one
// character here.
qint64 NotesLength(const QString& notes) { return qint64(notes.toUcs4().size()); }

QString NotesLengthText(qint64 length)
{
    const QString limit = QString::number(kNotesMaxLength);
    if (length <= kNotesMaxLength) return QString::number(length) + QStringLiteral(" / ") + limit + QStringLiteral(" Characters");
    return QStringLiteral("EXCEEDED MAXIMUM LENGTH OF ") + limit + QStringLiteral(" CHARACTERS (") +
           QString::number(length) + QLatin1Char(')');
}

qint64 DayOfCampOf(qint64 week, qint64 weekday)
{
    if (!Data::OpenDate.isValid()) return 0;
    return Data::DayOfCampFromWeekDay(week, weekday);
}

ActivityChange ApplyActLocChoice(EventEditorModel& model, qint64 actLocId, QString* actName)
{
    qint64 actId = 0;
    {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT `ActID` FROM actloc WHERE `ActLocID`=?"), {Id(actLocId)}))
            return ActivityChange::QueryFailed;
        if (rows.AfterLastRow()) return ActivityChange::NotFound;
        actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
    }
    // Another place of the same activity leaves the camper limits already in the model alone.
    if (actId == model.ActID) return ActivityChange::SameActivity;
    Data::RowSet act;
    if (!Data::SQLSelect(act, QStringLiteral("SELECT * FROM act WHERE `ActID`=?"), {Id(actId)}))
        return ActivityChange::QueryFailed;
    if (act.AfterLastRow()) return ActivityChange::NotFound;
    if (actName) *actName = act.Column(QStringLiteral("Name")).StringValue();
    // The model is written only after both queries have found their row, so every failing return
    // leaves it as it was.
    model.D_MinCampers = model.O_MinCampers = act.Column(QStringLiteral("MinCampers")).IntegerValue();
    model.D_MaxCampers = model.O_MaxCampers = act.Column(QStringLiteral("MaxCampers")).IntegerValue();
    model.D_TargetCampers = model.O_TargetCampers = act.Column(QStringLiteral("TargetCampers")).IntegerValue();
    model.ActID = actId;
    return ActivityChange::NewDefaults;
}

DatePicker SetDatePicker(DatePicker picker)
{
    DatePicker previous = CurrentPicker();
    // An empty function puts the calendar dialog back, so PickDate always has something to call.
    CurrentPicker() = picker ? std::move(picker) : DatePicker(CalendarDialog);
    return previous;
}

QDate PickDate(const QDate& start, bool inCamp, QWidget* parent) { return CurrentPicker()(start, inCamp, parent); }

}  // namespace Events
