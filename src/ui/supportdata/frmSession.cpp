/*
 * Edits sessions on top of the shared record editor. Name, weeks and display order are plain
 * bindings, but the first and last day take another path: the record holds day numbers, while the
 * form shows a date and a weekday. FillForm copies the numbers into DayBegin and DayEnd and shows
 * them, PickDay replaces one of them from the date picker, and ReadForm hands them back for
 * saving. These two members, and not the date texts, are what the form works from, so code that
 * changes a day must set the member and refresh the display.
 */
#include "ui/supportdata/frmSession.h"

#include "data/Calendar.h"
#include "data/DateTexts.h"
#include "supportdata/Sessions.h"
#include "ui/app/Pictures.h"
#include "ui/controls/Anchors.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/dialogs/DatePicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QWidget* MakeSessionStrip(QWidget* parent) { return new RoundedStrip(parent); }

// Makes both date buttons. The 28 by 28 icon leaves 4 on each side within the 36 by 36 that the
// design table gives the button.
QWidget* MakeDateButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(Pictures::calendardate()));
    button->setIconSize(QSize(28, 28));
    return button;
}

// The fields the form shows as they are.
std::vector<RecordBinding::Binding> FieldBindings()
{
    using K = RecordBinding::Kind;
    // DayBegin and DayEnd are left out because their stored numbers differ from the dates on the
    // form; FillForm and ReadForm carry them.
    return {
        {QStringLiteral("Name"), QStringLiteral("txtName"), K::Text},
        {QStringLiteral("WeekBegin"), QStringLiteral("txtWeekBegin"), K::Number},
        {QStringLiteral("WeekEnd"), QStringLiteral("txtWeekEnd"), K::Number},
        {QStringLiteral("DisplayOrder"), QStringLiteral("txtDisplayOrder"), K::Number},
    };
}

}  // namespace

const FormDesign& frmSession::DesignTable()
{
    using K = ControlKind;
    using namespace Controls;
    // Despite their prefix, txtBeginDay and txtEndDay are labels, which show the weekday below
    // each date. The week fields and the dash share one row: 375 to 405, the dash from 407 to 427,
    // then the second field from 428.
    static const FormDesign design{
        QStringLiteral("frmSession"),
        QStringLiteral("Sessions"),
        QSize(478, 272),
        QSize(425, 272),
        QSize(32000, 32000),
        {
            {QStringLiteral("RectUpdate"), K::Custom, QRect(20, 126, 157, 51), LB, {}, {}, 0, -1, MakeSessionStrip},
            {QStringLiteral("UpdateInfo"), K::Label, QRect(26, 136, 145, 34), LB, {}, QStringLiteral("RectUpdate"), 0},
            {QStringLiteral("lblSelect"), K::Label, QRect(20, 7, 151, 17), LT, QStringLiteral("Select Session:"), {}, 1},
            {QStringLiteral("lstSession"), K::Tree, QRect(20, 25, 157, 88), AnchorAll, {}, {}, 2},
            {QStringLiteral("StaticText2"), K::Label, QRect(204, 25, 153, 17), TR, QStringLiteral("Name:"), {}, 3},
            {QStringLiteral("txtName"), K::Edit, QRect(204, 42, 250, 22), TR, {}, {}, 4},
            {QStringLiteral("cmdOK"), K::Button, QRect(77, 230, 80, 22), LB, QStringLiteral("OK"), {}, 19},
            {QStringLiteral("cmdApply"), K::Button, QRect(194, 230, 80, 22), LB, QStringLiteral("Apply"), {}, 20},
            {QStringLiteral("cmdCancel"), K::Button, QRect(311, 230, 80, 22), LB, QStringLiteral("Cancel"), {}, 21},
            {QStringLiteral("cmdAdd"), K::Button, QRect(20, 196, 65, 22), LB, QStringLiteral("Add"), {}, 22},
            {QStringLiteral("cmdDelete"), K::Button, QRect(112, 196, 65, 22), LB, QStringLiteral("Delete"), {}, 23},
            {QStringLiteral("StaticText71"), K::Label, QRect(204, 146, 142, 20), TR, QStringLiteral("Weeks:"), {}, 13},
            {QStringLiteral("txtWeekBegin"), K::Edit, QRect(375, 146, 30, 22), TR, {}, {}, 14},
            {QStringLiteral("txtWeekEnd"), K::Edit, QRect(428, 146, 30, 22), TR, {}, {}, 16},
            {QStringLiteral("lblLevel"), K::Label, QRect(204, 181, 141, 21), TR, QStringLiteral("Display Order:"), {},
             17},
            {QStringLiteral("txtDisplayOrder"), K::Edit, QRect(413, 181, 44, 22), TR, {}, {}, 18},
            {QStringLiteral("Label1"), K::Label, QRect(407, 146, 20, 20), TR, QStringLiteral("-"), {}, 15},
            {QStringLiteral("cmdGetBeginDate"), K::Custom, QRect(289, 88, 36, 36), TR, {}, {}, 8, -1, MakeDateButton},
            {QStringLiteral("txtBeginDate"), K::Edit, QRect(204, 88, 80, 22), TR, {}, {}, 6},
            {QStringLiteral("txtBeginDay"), K::Label, QRect(204, 112, 80, 20), TR, {}, {}, 7},
            {QStringLiteral("Label2"), K::Label, QRect(204, 68, 100, 17), TR, QStringLiteral("First Day:"), {}, 5},
            {QStringLiteral("cmdGetEndDate"), K::Custom, QRect(422, 88, 36, 36), TR, {}, {}, 12, -1, MakeDateButton},
            {QStringLiteral("txtEndDate"), K::Edit, QRect(337, 88, 80, 22), TR, {}, {}, 11},
            {QStringLiteral("txtEndDay"), K::Label, QRect(337, 112, 80, 20), TR, {}, {}, 10},
            {QStringLiteral("Label3"), K::Label, QRect(337, 68, 100, 17), TR, QStringLiteral("Last Day:"), {}, 9},
        }};
    return design;
}

frmSession* frmSession::Instance() { return SingleWindow<frmSession>::Instance(); }

frmSession* frmSession::OpenInstance() { return SingleWindow<frmSession>::OpenInstance(); }

frmSession::frmSession(QWidget* parent)
    : RecordEditorWindow(DesignTable(), Sessions::Table(), QStringLiteral("lstSession"), parent)
{
    txtName = Control<QLineEdit>(QStringLiteral("txtName"));
    txtWeekBegin = Control<QLineEdit>(QStringLiteral("txtWeekBegin"));
    txtWeekEnd = Control<QLineEdit>(QStringLiteral("txtWeekEnd"));
    txtDisplayOrder = Control<QLineEdit>(QStringLiteral("txtDisplayOrder"));
    txtBeginDate = Control<QLineEdit>(QStringLiteral("txtBeginDate"));
    txtEndDate = Control<QLineEdit>(QStringLiteral("txtEndDate"));
    txtBeginDay = Control<QLabel>(QStringLiteral("txtBeginDay"));
    txtEndDay = Control<QLabel>(QStringLiteral("txtEndDay"));
    // The plain lookup returns a general widget, so the cast brings back the button type that the
    // clicked connections below need. It gives null if the control is of another class.
    cmdGetBeginDate = qobject_cast<QToolButton*>(Control(QStringLiteral("cmdGetBeginDate")));
    cmdGetEndDate = qobject_cast<QToolButton*>(Control(QStringLiteral("cmdGetEndDate")));

    for (QLineEdit* field : {txtWeekBegin, txtWeekEnd, txtDisplayOrder, txtBeginDate, txtEndDate})
        field->setAlignment(Qt::AlignCenter);
    for (QLabel* label : {txtBeginDay, txtEndDay}) label->setAlignment(Qt::AlignCenter);
    Control<QLabel>(QStringLiteral("Label1"))->setAlignment(Qt::AlignCenter);
    Control<QLabel>(QStringLiteral("lblLevel"))->setWordWrap(true);
    // The dates come only from the records and the date picker.
    txtBeginDate->setReadOnly(true);
    // Read-only stops typing but not setText, so ShowDayOfCamp can still write to the fields.
    txtEndDate->setReadOnly(true);

    Bind(FieldBindings());
    // Each check gets the text of its own field alone, so the first and last week are judged
    // separately.
    CheckOnLeaving(txtWeekBegin, [](const QString& text) { return Sessions::CheckWeek(text); });
    CheckOnLeaving(txtWeekEnd, [](const QString& text) { return Sessions::CheckWeek(text); });
    CheckOnLeaving(txtDisplayOrder, [](const QString& text) { return Sessions::CheckDisplayOrder(text); });
    // This hook and the next one do not judge the text: they return true in every case and use the
    // moment of leaving to bring the weekday label in line with the date.
    CheckOnLeaving(txtBeginDate, [this](const QString& text) {
        txtBeginDay->setText(ShowDay(text));
        return true;
    });
    CheckOnLeaving(txtEndDate, [this](const QString& text) {
        txtEndDay->setText(ShowDay(text));
        return true;
    });
    connect(cmdGetBeginDate, &QToolButton::clicked, this, &frmSession::cmdGetBeginDate_Pressed);
    connect(cmdGetEndDate, &QToolButton::clicked, this, &frmSession::cmdGetEndDate_Pressed);
    // Has to come after the lookups, because EnableForm uses the pointers they set.
    EnableForm(false);
}

// Turns a date text into the name of its weekday. Empty text, or text that is not a valid date,
// gives an empty string, which clears the label.
QString frmSession::ShowDay(const QString& dateText)
{
    // The empty test comes first, so ValidateDateText is not called for a field without a date.
    if (dateText.isEmpty() || !ValidateDateText(dateText, QString(), true)) return QString();
    const std::optional<QDateTime> date = ParseDate(dateText);
    // The result of parsing is tested again before use, since reading an empty optional would be
    // undefined.
    return date ? WeekdayName(Data::WeekdayOf(date->date()), 2) : QString();
}

// Shows a day number as date and weekday together. If the number has no date, both are cleared, so
// nothing of the previous record is left standing.
void frmSession::ShowDayOfCamp(qint64 day, QLineEdit* dateField, QLabel* dayLabel)
{
    const std::optional<QDate> date = Sessions::DateOfDay(day);
    // DateText gets a date with a time, so midnight is added to the plain date.
    dateField->setText(date ? DateText(QDateTime(*date, QTime(0, 0))) : QString());
    dayLabel->setText(date ? WeekdayName(Data::WeekdayOf(*date), 2) : QString());
}

// Shared by both date buttons; the day is passed by reference, so the picked value lands directly
// in DayBegin or DayEnd.
void frmSession::PickDay(qint64& day, QLineEdit* dateField, QLabel* dayLabel)
{
    // EnableForm does not disable the date buttons, so a click without a loaded record has to be
    // stopped here.
    if (!State.Loaded) return;
    const std::optional<QDateTime> shown = ParseDate(dateField->text());
    // The picker opens at the date on the form, or at today if the field is empty or cannot be
    // read as a date.
    const QDate start = shown ? shown->date() : QDate::currentDate();
    const std::optional<QDate> picked = Events::PickDate(start, true, this);
    if (!picked) return;  // a cancelled pick changes nothing
    // The picked date is turned into a day number first and then shown from that number, so the
    // form displays what ReadForm will return.
    day = Sessions::DayOfDate(*picked);
    ShowDayOfCamp(day, dateField, dayLabel);
    // Setting the member and the read-only fields is not typing, so the change is reported
    // explicitly. It stands after the return for a cancelled pick, which therefore does not count
    // as an edit.
    Edited();
}

void frmSession::cmdGetBeginDate_Pressed() { PickDay(DayBegin, txtBeginDate, txtBeginDay); }

void frmSession::cmdGetEndDate_Pressed() { PickDay(DayEnd, txtEndDate, txtEndDay); }

// The numbers go into the members before they are shown, because ReadForm later takes them from
// there and does not parse the date fields.
void frmSession::FillForm(const RecordEditor::LoadedRecord& record)
{
    DayBegin = record.Column(QStringLiteral("DayBegin")).toLongLong();
    DayEnd = record.Column(QStringLiteral("DayEnd")).toLongLong();
    ShowDayOfCamp(DayBegin, txtBeginDate, txtBeginDay);
    ShowDayOfCamp(DayEnd, txtEndDate, txtEndDay);
}

// Returns just the two days, each with the date text beside its number; the columns in
// FieldBindings are not repeated here.
RecordEditor::Values frmSession::ReadForm() const
{
    using RecordEditor::FieldValue;
    return {
        {QStringLiteral("DayBegin"), FieldValue::OfKey(DayBegin, txtBeginDate->text())},
        {QStringLiteral("DayEnd"), FieldValue::OfKey(DayEnd, txtEndDate->text())},
    };
}

// The date fields are missing because they are read-only throughout, and PickDay does its own test
// for a loaded record.
void frmSession::EnableForm(bool enabled)
{
    for (QLineEdit* field : {txtName, txtWeekBegin, txtWeekEnd, txtDisplayOrder}) field->setEnabled(enabled);
}

// Takes the name from the field, so an unsaved change to it is included.
QString frmSession::ShownName() const { return txtName->text(); }

// Uses the holder for frmSession, the one from which Instance hands out this window.
void frmSession::ReleaseInstance() { SingleWindow<frmSession>::Release(this); }
