// The event editor's staff pane: loading and drawing the staff tickets, the
// level and flag edits, adding, removing and restoring staff, the missing and
// extra reports, and taking what the change feed told of the event's staff or
// campers changed elsewhere.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/TextHelpers.h"
#include "events/EditorAccess.h"
#include "events/EditorChanges.h"
#include "events/EditorStaff.h"
#include "model/EventTexts.h"
#include "ui/dialogs/SelectPeople.h"
#include "ui/dialogs/frmFindStaff.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

QList<qint64> SelectedStaffRows(const QListWidget* list)
{
    QList<qint64> rows;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) rows.append(row);
    return rows;
}

// What the pane's level buttons and flag box hold.
Events::StaffPaneChoice StaffChoice(const frmEvent& window)
{
    Events::StaffPaneChoice choice;
    for (qint64 level = 1; level <= 3; ++level)
        if (window.radStaffLevel(level)->isChecked()) choice.Level = level;
    choice.Flagged = window.chStaffFlagged()->isChecked();
    choice.FlagTouched = window.Editor().StktFlagTouched;
    return choice;
}

// Selects the level's button; none of them for a level other than 1 to 3.
void ShowLevel(const frmEvent& window, qint64 level)
{
    if (level >= 1 && level <= 3) {
        window.radStaffLevel(level)->setChecked(true);
        return;
    }
    for (qint64 j = 1; j <= 3; ++j) {
        QRadioButton* button = window.radStaffLevel(j);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Tells the user how many unsaved edits of a pane a reload could not keep.
void SayEditsLost(qint64 lost, const QString& pane)
{
    if (lost <= 0) return;
    MessageBox(kIconCaution,
               QString::number(lost) + QStringLiteral(" unsaved ") + pane + QLatin1Char(' ') +
                   Plural(QStringLiteral("change"), lost) + QStringLiteral(" could not be kept."),
               QStringLiteral("The tickets concerned were removed from the event in another window."), QString(),
               QString(), QString(), 1);
}

}  // namespace

// ---------------------------------------------------------------- loading and drawing

// Row edits that the save would still write (the staff box ticked) survive a
// reload of the same event; a pending edit in the level and flag controls is
// settled first with the pane's question.
void frmEvent::UpdateStkt()
{
    bool unsaved = false;
    for (qint64 i = 0; i <= model_.LastStkt(); ++i) unsaved = unsaved || model_.Stkt[i].Modified;
    ReloadStaffPane(unsaved && chModStaff()->isChecked());
}

void frmEvent::ReloadStaffPane(bool keepEdits)
{
    if (Events::SettleStaffEdit(model_, StaffChoice(*this)) == Events::PendingStaffEdit::Saved &&
        model_.Stkt[model_.StktIndex].Modified) {
        chModStaff()->setChecked(true);
        keepEdits = true;
    }
    if (!keepEdits) {
        if (!model_.Stkt.Load(EventID)) return;
    } else {
        const Events::ReloadOutcome outcome = Events::ReloadStaffKeepingEdits(model_);
        if (!outcome.Loaded) return;
        if (outcome.Kept > 0) chModStaff()->setChecked(true);
        SayEditsLost(outcome.Lost, QStringLiteral("staff"));
    }
    UpdateStaffList(-1);
    model_.StktModified = false;
}

void frmEvent::UpdateStaffList(qint64 selectRow)
{
    // A redraw drops a pending edit and never asks about it.
    model_.StktModified = false;
    {
        const QSignalBlocker quiet(lstStaff());
        lstStaff()->clear();
        for (qint64 i = 0; i <= model_.LastStkt(); ++i) lstStaff()->addItem(Events::StaffRowText(model_.Stkt[i]));
        if (selectRow >= 0 && selectRow < lstStaff()->count()) lstStaff()->item(int(selectRow))->setSelected(true);
    }
    Raise([&] { lstStaff_Change(lstStaff()); });
    lblStaff()->setText(Events::StaffCaption(model_));
}

void frmEvent::lstStaff_Change(QListWidget*)
{
    if (Events::SettleStaffEdit(model_, StaffChoice(*this)) == Events::PendingStaffEdit::Saved) {
        // The edited row is written and shown again, selected alone.
        if (model_.Stkt[model_.StktIndex].Modified) chModStaff()->setChecked(true);
        UpdateStaffList(model_.StktIndex);
        return;
    }
    const QList<qint64> rows = SelectedStaffRows(lstStaff());
    if (rows.size() == 1 && model_.Stkt.InUse(rows.first())) {
        const qint64 i = rows.first();
        const Events::StktRecord& row = model_.Stkt[i];
        model_.StktIndex = i;
        UpdateInfoStaff()->setText(UpdatedByText(row.UpdateBy, model_.Stkt.Updated(i)));
        ShowLevel(*this, row.Level);
        chStaffFlagged()->setChecked(row.Flagged != 0);
    } else {
        ShowLevel(*this, 0);
        chStaffFlagged()->setChecked(false);
        UpdateInfoStaff()->clear();
    }
    // What was just shown is no edit.
    model_.StktModified = false;
    model_.StktFlagTouched = false;
}

// ---------------------------------------------------------------- level and flag edits

void frmEvent::radStaffLevel_Action(QRadioButton*) { model_.StktModified = true; }

void frmEvent::chStaffFlagged_Action(QCheckBox*)
{
    model_.StktModified = true;
    model_.StktFlagTouched = true;
}

void frmEvent::SaveStaff(bool refill)
{
    if (!model_.Stkt.InUse(model_.StktIndex)) {
        model_.StktModified = false;
        return;
    }
    if (Events::UpdateEditorStaff(model_, {model_.StktIndex}, StaffChoice(*this)) >= 0)
        chModStaff()->setChecked(true);
    model_.StktModified = false;
    if (refill) UpdateStaffList(model_.StktIndex);
}

void frmEvent::cmdUpdateStaff_Action(QPushButton*)
{
    if (Events::UpdateEditorStaff(model_, SelectedStaffRows(lstStaff()), StaffChoice(*this)) >= 0)
        chModStaff()->setChecked(true);
    UpdateStaffList(model_.StktIndex);
}

// ---------------------------------------------------------------- adding, removing, restoring

// Appends a row for the person with the pane's level and flag; the caller has
// decided on the person's eligibility.
void frmEvent::AddStaff(qint64 staffId)
{
    const Events::StaffPaneChoice choice = StaffChoice(*this);
    model_.StktIndex = model_.Stkt.Add(staffId, EventID, choice.Level, choice.Flagged);
}

void frmEvent::cmdAddStaff_Action(QPushButton*)
{
    // Checked before anyone is picked; the same rule enables the button.
    if (!Events::EditorMayEdit(model_)) {
        Events::SayEditorMayNotEdit(model_);
        return;
    }
    const std::optional<People::PeoplePick> people = People::PickPeople({true, People::kPickStaff, false});
    if (!people) return;
    Events::AddEditorStaff(model_, people->StaffIDs, StaffChoice(*this));
    chModStaff()->setChecked(true);
    UpdateStaffList(model_.LastStkt());
    model_.StktModified = false;
}

void frmEvent::cmdRemoveStaff_Action(QPushButton*)
{
    if (Events::RemoveEditorStaff(model_, SelectedStaffRows(lstStaff())) > 0) chModStaff()->setChecked(true);
    UpdateStaffList(model_.StktIndex);
}

void frmEvent::cmdRestoreStaff_Action(QPushButton*)
{
    if (!Events::RestoreEditorStaff(model_, SelectedStaffRows(lstStaff()))) return;
    UpdateStaffList(-1);
    model_.StktModified = false;
}

void frmEvent::cmdFindStaff_Action(QPushButton*) { frmFindStaff::Find(EventID); }

// ---------------------------------------------------------------- reports

void frmEvent::cmdMissingStaff_Action(QPushButton*)
{
    if (Events::ReportMissingStaff(model_, SelectedStaffRows(lstStaff())) < 0) return;
    Events::ShowMissingPersonsWindow();
}

void frmEvent::cmdExtraStaff_Action(QPushButton*)
{
    const std::optional<People::PeoplePick> people = People::PickPeople({true, People::kPickStaff, false});
    if (!people) return;
    Events::ReportExtraStaff(EventID, people->StaffIDs);
    Events::ShowMissingPersonsWindow();
}

// ---------------------------------------------------------------- changes made elsewhere

void frmEvent::TakeChangesMadeElsewhere()
{
    // Both reloads keep this editor's unsaved rows (and ask about an edit still
    // in the pane's controls first).
    if (changes_.TakeStaff()) ReloadStaffPane(true);
    if (changes_.TakeCampers()) UpdateCtkt();
}
