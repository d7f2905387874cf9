// The handlers of the event's own fields: the selectors of the Event pane, the
// flags, the custom description, the camper numbers, the notes, the date
// button, the campers' gender and the continuation button. None of them
// writes to the database; each ticks or clears the change mark of its element,
// and the save writes what is marked.

#include "ui/events/frmEvent.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "events/EditorFields.h"
#include "model/EventTexts.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/dialogs/DatePicker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

namespace {

// The chosen row's tag; nothing when no row is chosen.
std::optional<qint64> ChosenTag(const QComboBox* combo)
{
    if (combo->currentIndex() < 0) return std::nullopt;
    return combo->currentData().toLongLong();
}

}  // namespace

// ---------------------------------------------------------------- week, day, type, period

void frmEvent::cbxWeek_SelectionChanged(QComboBox*, int)
{
    if (cbxWeek()->currentIndex() < 0) return;
    chModWeek()->setChecked(cbxWeek()->currentIndex() + 1 != model_.O_Week);
    model_.DayOfCamp = Events::DayOfCampOf(cbxWeek()->currentIndex() + 1, cbxDay()->currentIndex() + 1);
    chModDayOfCamp()->setChecked(model_.DayOfCamp != model_.O_DayOfCamp);
    ShowEventDate();
}

void frmEvent::cbxDay_SelectionChanged(QComboBox*, int)
{
    if (cbxDay()->currentIndex() < 0) return;
    chModDay()->setChecked(cbxDay()->currentIndex() + 1 != model_.O_Day);
    model_.DayOfCamp = Events::DayOfCampOf(cbxWeek()->currentIndex() + 1, cbxDay()->currentIndex() + 1);
    chModDayOfCamp()->setChecked(model_.DayOfCamp != model_.O_DayOfCamp);
    ShowEventDate();
}

void frmEvent::cbxEType_SelectionChanged(QComboBox*, int)
{
    const auto tag = ChosenTag(cbxEType());
    if (tag) chModEType()->setChecked(*tag != model_.O_ETypeID);
}

void frmEvent::cbxPeriod_SelectionChanged(QComboBox*, int)
{
    const auto tag = ChosenTag(cbxPeriod());
    if (tag) chModPeriod()->setChecked(*tag != model_.O_PeriodID);
}

// A new activity brings its own camper numbers; while the window is being
// filled nothing happens at all.
void frmEvent::cbxActLoc_SelectionChanged(QComboBox*, int)
{
    const auto tag = ChosenTag(cbxActLoc());
    if (!tag || model_.Freeze) return;
    chModActLoc()->setChecked(Events::ActLocChanged(tag, txtCustom()->text(), model_.O_ActLocID, model_.O_Custom));

    QString name;
    if (Events::ApplyActLocChoice(model_, *tag, &name) != Events::ActivityChange::NewDefaults) return;
    txtMinCampers()->setToolTip(name + QStringLiteral(" Min Campers = ") + QString::number(model_.D_MinCampers));
    txtMaxCampers()->setToolTip(name + QStringLiteral(" Max Campers = ") + QString::number(model_.D_MaxCampers));
    txtTargetCampers()->setToolTip(name + QStringLiteral(" Target Campers = ") +
                                   QString::number(model_.D_TargetCampers));
    SetAssignmentVisual(txtMinCampers(), model_.D_MinCampers, model_.D_MinCampers);
    SetAssignmentVisual(txtMaxCampers(), model_.D_MaxCampers, model_.D_MaxCampers);
    SetAssignmentVisual(txtTargetCampers(), model_.D_TargetCampers, model_.D_TargetCampers);
    chModMinMaxTarget()->setChecked(true);
}

// ---------------------------------------------------------------- flags and the custom description

void frmEvent::chContinues_Action(QCheckBox*)
{
    chModContinues()->setChecked(chContinues()->isChecked() != (model_.O_ChainEventID != 0));
}

void frmEvent::chHidden_Action(QCheckBox*) { chModHidden()->setChecked(chHidden()->isChecked() != model_.O_HiddenEvent); }

void frmEvent::chTemporary_Action(QCheckBox*)
{
    chModTemporary()->setChecked(chTemporary()->isChecked() != model_.O_TempEvent);
}

// Switches between the description and the two selectors; the text and the
// selections stay as they are.
void frmEvent::chCustom_Action(QCheckBox*)
{
    chModActLoc()->setChecked(
        Events::ActLocChanged(ChosenTag(cbxActLoc()), txtCustom()->text(), model_.O_ActLocID, model_.O_Custom));
    const bool custom = chCustom()->isChecked();
    txtCustom()->setEnabled(custom);
    cbxActLoc()->setEnabled(!custom);
    cbxEType()->setEnabled(!custom);
}

void frmEvent::txtCustom_TextChange(QLineEdit*)
{
    chModActLoc()->setChecked(!Events::SameText(txtCustom()->text(), model_.O_Custom));
}

// ---------------------------------------------------------------- camper numbers

namespace {

// A number field that was left: marks a number that differs from its
// reference (fraction included; the mark is never cleared here) and shows the
// whole number against the default.
template <typename Show>
void CamperNumberLeft(QLineEdit* field, qint64 reference, QCheckBox* mark, Show&& show)
{
    const Events::TypedNumber typed = Events::ReadTypedNumber(field->text());
    if (typed.Value != double(reference)) mark->setChecked(true);
    show(typed.Whole);
}

}  // namespace

void frmEvent::txtMinCampers_LostFocus(QLineEdit*)
{
    CamperNumberLeft(txtMinCampers(), model_.O_MinCampers, chModMinMaxTarget(),
                     [&](qint64 whole) { SetAssignmentVisual(txtMinCampers(), model_.D_MinCampers, whole); });
}

void frmEvent::txtTargetCampers_LostFocus(QLineEdit*)
{
    CamperNumberLeft(txtTargetCampers(), model_.O_TargetCampers, chModMinMaxTarget(),
                     [&](qint64 whole) { SetAssignmentVisual(txtTargetCampers(), model_.D_TargetCampers, whole); });
}

void frmEvent::txtMaxCampers_LostFocus(QLineEdit*)
{
    CamperNumberLeft(txtMaxCampers(), model_.O_MaxCampers, chModMinMaxTarget(),
                     [&](qint64 whole) { SetAssignmentVisual(txtMaxCampers(), model_.D_MaxCampers, whole); });
}

// ---------------------------------------------------------------- notes

// Any change of the text counts as a change of the notes; the label warns
// about a text too long for the column, which is neither cut nor refused.
void frmEvent::txtNotes_TextChanged(QTextEdit*)
{
    lblNotesLength()->setText(Events::NotesLengthText(Events::NotesLength(txtNotes()->toPlainText())));
    chModNotes()->setChecked(true);
}

bool frmEvent::txtNotes_ConstructContextualMenu(QTextEdit*, QMenu* base, int, int)
{
    for (const char* item : {"Cut", "Copy", "Paste", "Delete"}) base->addAction(QLatin1String(item));
    base->addSeparator();
    base->addAction(QStringLiteral("Select All"));
    return true;
}

bool frmEvent::txtNotes_ContextualMenuItemSelected(QTextEdit* control, QAction* hitItem)
{
    const QString item = hitItem ? hitItem->text() : QString();
    QTextCursor cursor = control->textCursor();
    // Removing the selection leaves the insertion point where it began.
    auto removeSelection = [&] {
        if (!cursor.hasSelection()) return;
        cursor.removeSelectedText();
        control->setTextCursor(cursor);
    };
    if (item == QLatin1String("Cut")) {
        if (!cursor.hasSelection()) return true;
        control->copy();
        removeSelection();
    } else if (item == QLatin1String("Copy")) {
        QApplication::clipboard()->setText(cursor.selection().toPlainText());
    } else if (item == QLatin1String("Paste")) {
        control->paste();
    } else if (item == QLatin1String("Delete")) {
        removeSelection();
    } else if (item == QLatin1String("Select All")) {
        control->selectAll();
    }
    return true;
}

// ---------------------------------------------------------------- date, gender, continuation

void frmEvent::cmdGetEventDate_Pressed(QToolButton*)
{
    if (!Data::OpenDate.isValid()) return;
    const QDate start = Data::OpenDate.date().addDays(model_.DayOfCamp);
    // A cancelled pick changes nothing.
    const std::optional<QDate> answer = Events::PickDate(start, true, this);
    if (!answer || !answer->isValid()) return;
    const QDate picked = *answer;
    model_.DayOfCamp = Data::DayOfCampFromWeekDay(0, 0, QDateTime(picked, QTime(0, 0)));
    chModDayOfCamp()->setChecked(model_.DayOfCamp != model_.O_DayOfCamp);
    // Selecting the rows raises their handlers, which agree on the same day.
    const qint64 week = Data::WeekOfDay(model_.DayOfCamp);
    cbxWeek()->setCurrentIndex(week >= 1 && week <= cbxWeek()->count() ? int(week - 1) : -1);
    cbxDay()->setCurrentIndex(int(Data::WeekdayOf(picked) - 1));
    ShowEventDate();
}

// The date of the chosen week and weekday (not of DayOfCamp).
void frmEvent::ShowEventDate()
{
    const int week = cbxWeek()->currentIndex();
    const int day = cbxDay()->currentIndex();
    if (week < 0 || day < 0 || !Data::OpenDate.isValid()) {
        lblEventDate()->setText(QString());
        return;
    }
    lblEventDate()->setText(LongDateText(Data::DateOfDayOfCamp(week + 1, day + 1)));
}

void frmEvent::segGender_Pressed(SegmentedSelector*, int segmentIndex)
{
    chModGender()->setChecked(segmentIndex != model_.O_GenderCamper);
}

// 0 mixed, 1 boys, 2 girls; mixed when no segment is selected.
qint64 frmEvent::GetGenderValue()
{
    const int selected = segGender()->SelectedSegment();
    return selected >= 0 && selected <= 2 ? selected : 0;
}

// Opens the next event in an editor of its own; this one stays as it is.
void frmEvent::cmdEditContinued_Action(QPushButton*)
{
    if (model_.ChainEventID != 0) Events::EditEvent(model_.ChainEventID);
}
