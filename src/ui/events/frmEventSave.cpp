// The event editor's save: what the controls show is read into the model, and
// the model-level save (events/EventEditorSave.h) writes it.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/Lookups.h"
#include "events/EditorFields.h"
#include "events/EventEditorSave.h"
#include "ui/controls/SwitchButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

namespace {

// The chosen row's tag; 0 when no row is chosen.
qint64 ChosenTag(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toLongLong();
}

// The number of the chosen row, counted from 1; 0 when no row is chosen.
qint64 ChosenNumber(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentIndex() + 1; }

QString ChosenText(const QComboBox* combo) { return combo->currentIndex() < 0 ? QString() : combo->currentText(); }

}  // namespace

void frmEvent::ReadControlsIntoModel()
{
    Events::EventEditorModel& m = model_;
    Events::EventEditorFields& f = m.Shown;
    Events::EventEditorTexts& t = m.ShownTexts;

    m.IsCustom = chCustom()->isChecked();
    f.Custom = txtCustom()->text();
    f.ActLocID = ChosenTag(cbxActLoc());
    t.ActLoc = ChosenText(cbxActLoc());
    f.ETypeID = ChosenTag(cbxEType());
    m.ETypeChosen = cbxEType()->currentIndex() >= 0;
    t.EType = ChosenText(cbxEType());
    f.Week = ChosenNumber(cbxWeek());
    t.Week = ChosenText(cbxWeek());
    f.Day = ChosenNumber(cbxDay());
    t.Day = ChosenText(cbxDay());
    f.PeriodID = ChosenTag(cbxPeriod());
    t.Period = ChosenText(cbxPeriod());
    f.DayOfCamp = m.DayOfCamp;

    f.Continues = chContinues()->isChecked();
    f.HiddenEvent = chHidden()->isChecked();
    f.TempEvent = chTemporary()->isChecked();
    f.SecretSignup = chSecretSignup()->isChecked();

    m.SignupDescChosen = cbxSignupDesc()->currentIndex() >= 0;
    f.SignupDescID = ChosenTag(cbxSignupDesc());
    t.SignupDesc = ChosenText(cbxSignupDesc());

    // Camper numbers: the number the text begins with, 0 when none.
    const auto typed = [](QLineEdit* field, double& value, qint64& whole, QString& text) {
        const Events::TypedNumber number = Events::ReadTypedNumber(field->text());
        value = number.Value;
        whole = number.Whole;
        text = field->text();
    };
    typed(txtMinCampers(), m.TypedMinCampers, f.MinCampers, t.MinCampers);
    typed(txtTargetCampers(), m.TypedTargetCampers, f.TargetCampers, t.TargetCampers);
    typed(txtMaxCampers(), m.TypedMaxCampers, f.MaxCampers, t.MaxCampers);

    f.Notes = txtNotes()->toPlainText();
    f.GenderCamper = GetGenderValue();
    f.Locked = swGroupLocked()->Value();

    // The boxes of "Modify These Event Elements" are the truth in the window.
    for (Events::EditorMark mark : Events::AllEditorMarks()) {
        const auto* box = findChild<QCheckBox*>(Events::EditorMarkBox(mark));
        if (box != nullptr) m.SetMark(mark, box->isChecked());
    }
}

bool frmEvent::SaveEvent()
{
    ReadControlsIntoModel();
    const Data::ChangeSource mine(this);  // this editor does not hear its own save
    const bool saved = Events::SaveEditedEvent(model_);
    // After a failure the model is as it was; after a save the rows carry their keys.
    ShowSignupUnits();
    if (saved) UpdateInfo()->setText(UpdatedByText(Data::CurrentUserID, QDateTime::currentDateTime()));
    return saved;
}
