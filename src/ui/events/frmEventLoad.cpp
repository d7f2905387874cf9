// The event editor's life: what the window prepares when it opens, what it
// refreshes when it becomes active, how it loads its event into the controls,
// and its command buttons OK, Apply and Delete.

#include "ui/events/frmEvent.h"

#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "events/EditorAccess.h"
#include "events/EditorChanges.h"
#include "events/EventEditorLoad.h"
#include "model/EventChanges.h"
#include "model/Lists.h"
#include "ui/controls/Canvas.h"
#include "ui/controls/Colours.h"
#include "ui/controls/ColumnLimits.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/SwitchButton.h"
#include "ui/widgets/ListControls.h"
#include "ui/widgets/UpdateInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Selects the first row whose tag is the key; with no such row the selection
// stays as it was.
void SelectByTag(QComboBox* combo, qint64 key)
{
    for (int row = 0; row < combo->count(); ++row) {
        if (combo->itemData(row).toLongLong() == key) {
            combo->setCurrentIndex(row);
            return;
        }
    }
}

// Selects row number-1; a number without a row selects none.
void SelectNumberedRow(QComboBox* combo, qint64 number)
{
    combo->setCurrentIndex(number >= 1 && number <= combo->count() ? int(number - 1) : -1);
}

}  // namespace

// ---------------------------------------------------------------- window events

void frmEvent::Event_Open()
{
    RestorePlace();
    // In the dark appearance the updated-by strips are light on black.
    SetupUpdateInfo(this);

    // The pick lists and the camp's words come from the database; a window
    // made without one keeps its layout's placeholders. Filling a list selects
    // no row and raises no handler.
    if (Data::DBConnected) {
        // The custom description holds no more than its column.
        Controls::LimitToColumn(txtCustom(), QStringLiteral("event"), QStringLiteral("Custom"));
        {
            const QSignalBlocker quiet(cbxActLoc());
            Lists::FillPopup(cbxActLoc(), ItemType::ActActLoc, false, 0);
            cbxActLoc()->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(cbxEType());
            Lists::FillPopup(cbxEType(), ItemType::EType, true, 0, QStringLiteral("Description"));
            cbxEType()->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(cbxWeek());
            cbxWeek()->clear();
            for (qint64 week = 1; week <= Data::MaxWeek; ++week) cbxWeek()->addItem(QString::number(week));
            cbxWeek()->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(cbxDay());
            cbxDay()->clear();
            for (qint64 day = 1; day <= 7; ++day) cbxDay()->addItem(WeekdayName(day, 1));
            cbxDay()->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(cbxPeriod());
            Lists::FillPopup(cbxPeriod(), ItemType::Period, false, 0);
            cbxPeriod()->setCurrentIndex(-1);
        }
        {
            const QSignalBlocker quiet(cbxSignupDesc());
            Lists::FillPopup(cbxSignupDesc(), ItemType::SignupDesc, true, 0);
            cbxSignupDesc()->setCurrentIndex(-1);
        }

        tabEvent()->setTabText(1, Data::BunkWordPlural);
        chStaffFlagged()->setText(Data::StktFlaggedWord);
        chModBunks()->setText(Data::BunkWordPlural);
        const QString levels[3] = {Data::StktLevel1Word, Data::StktLevel2Word, Data::StktLevel3Word};
        for (qint64 level = 1; level <= 3; ++level) radStaffLevel(level)->setText(levels[level - 1]);
        lblSignupUnits()->setText(QStringLiteral("These ") + Data::UnitWordPlural +
                                  QStringLiteral(" may sign up for this event:"));
    }

    // Until the event is loaded only the right counts; the loading applies the
    // whole rule (department included).
    const bool mayUpdate = Data::UpdatePriv;
    for (QPushButton* button : {cmdOK(), cmdApply(), cmdDelete(), cmdReplcateOdd(), cmdReplicateEven(),
                                cmdReplicateWeekly()})
        button->setEnabled(mayUpdate);

    UpdateAutoGroupBunkHandling();
}

void frmEvent::Event_Activate()
{
    if (model_.CamperScanningActive) {
        cvScan()->show();
        txtScanCamper()->setFocus(Qt::OtherFocusReason);
    }
    if (Data::OpenDate.isValid())
        grpEventGroup()->setTitle(QStringLiteral("All Events in Group for ") + Data::DayRangeText(0, 0));
    // The one rule: a department-closed event keeps its group commands off.
    // A window whose last load failed may show another state than the stored one.
    const bool groupCommands = model_.Loaded && model_.GroupID != 0 && Events::EditorMayEdit(model_);
    cmdOKGroup()->setEnabled(groupCommands);
    cmdDeleteEventGroup()->setEnabled(groupCommands);

    // Only an editor that shows an event takes the changes made to it elsewhere.
    if (EventID == 0) return;
    TakeChangesMadeElsewhere();
}

void frmEvent::Event_Close() { SavePlace(); }

// ---------------------------------------------------------------- commands

// The commands act on the loaded event; a window that shows none has nothing
// to save or delete.
void frmEvent::cmdOK_Action(QPushButton*)
{
    if (EventID != 0 && SaveEvent()) close();
}

void frmEvent::cmdApply_Action(QPushButton*)
{
    if (EventID != 0 && SaveEvent()) UpdateForm();
}

// Deletes at once, without a question; the operation itself refuses what the
// user may not delete. The window closes either way.
void frmEvent::cmdDelete_Action(QPushButton*)
{
    if (EventID == 0) return;
    Events::DeleteEvent(EventID);
    close();
}

// ---------------------------------------------------------------- loading

void frmEvent::UpdateForm()
{
    // Without a database there is nothing to load: the window stays as opened.
    if (!Data::DBConnected) return;
    Events::EventEditorModel& m = model_;
    m.Freeze = true;

    const Events::EditorLoadResult loaded = Events::LoadEditedEvent(m, Events::EditorLoadParts::EventAndBunks);
    if (loaded == Events::EditorLoadResult::EventMissing) {
        MessageBox(kIconStop, QStringLiteral("Database Error: Could not get Event information"),
                   QStringLiteral("EventID=") + QString::number(EventID), QString(), QString(), QString(), 1);
        m.Freeze = false;
        close();
        return;
    }
    if (loaded == Events::EditorLoadResult::QueryFailed) {
        // The window shows what it showed before, which may not be the stored
        // event: nothing may be saved from it.
        m.Freeze = false;
        m.Loaded = false;
        for (QPushButton* button : {cmdOK(), cmdApply(), cmdDelete(), cmdOKGroup(), cmdDeleteEventGroup()})
            button->setEnabled(false);
        return;
    }

    cbxActLoc()->setCurrentIndex(-1);
    cbxEType()->setCurrentIndex(-1);

    // The preparation warnings, before the window is filled.
    lblWarnings()->setText(m.WarningsLabel);
    lblWarnings()->setVisible(!m.WarningsLabel.isEmpty());
    if (!m.LiveCheckText.isEmpty()) txtLiveCheck()->setText(m.LiveCheckText);
    if (!m.WarningMsg.isEmpty())
        MessageBox(kIconCaution, m.WarningMsg, QString(), QString(), QString(), QString(), 1);

    // Activity-location, or the custom description in its place.
    if (!m.IsCustom) {
        chCustom()->setChecked(false);
        txtCustom()->setText(QString());
        txtCustom()->setEnabled(false);
        cbxActLoc()->setEnabled(true);
        cbxEType()->setEnabled(true);
        SelectByTag(cbxActLoc(), m.O_ActLocID);
        SelectByTag(cbxEType(), m.O_ETypeID);
    } else {
        chCustom()->setChecked(true);
        txtCustom()->setText(m.O_Custom);
        txtCustom()->setEnabled(true);
        cbxActLoc()->setEnabled(false);
        cbxEType()->setEnabled(false);
    }

    SelectNumberedRow(cbxWeek(), m.O_Week);
    SelectNumberedRow(cbxDay(), m.O_Day);
    // The week and day handlers computed a day of their own; the stored one counts.
    m.DayOfCamp = m.O_DayOfCamp;
    SelectByTag(cbxPeriod(), m.O_PeriodID);

    chChain()->setChecked(m.ChainCount == 1);
    chContinues()->setChecked(m.O_ChainEventID != 0);
    if (m.ChainEventID != 0) txtNextEvent()->setText(m.NextEventText);
    chContinues()->setEnabled(m.ChainEventID != 0);
    cmdEditContinued()->setEnabled(m.ChainEventID != 0);

    chHidden()->setChecked(m.O_HiddenEvent);
    chTemporary()->setChecked(m.O_TempEvent);
    chSecretSignup()->setChecked(m.O_SecretSignup);
    SelectByTag(cbxSignupDesc(), m.O_SignupDescID);

    SetAssignmentVisual(txtMinCampers(), m.D_MinCampers, m.O_MinCampers);
    SetAssignmentVisual(txtMaxCampers(), m.D_MaxCampers, m.O_MaxCampers);
    SetAssignmentVisual(txtTargetCampers(), m.D_TargetCampers, m.O_TargetCampers);

    segGender()->SetSelectedSegment(m.O_GenderCamper >= 0 && m.O_GenderCamper <= 2 ? int(m.O_GenderCamper) : -1);

    switch (m.EvQuality) {
    case 0: EvQualColor()->SetFillColor(Controls::ToneColour(Controls::Tone::QualityPoor)); break;
    case 1: EvQualColor()->SetFillColor(Controls::ToneColour(Controls::Tone::QualityFair)); break;
    case 2: EvQualColor()->SetFillColor(Controls::ToneColour(Controls::Tone::QualityGood)); break;
    default: break;  // an unknown quality keeps the colour
    }
    lblQualityInfo()->setText(m.EvQualInfo.isEmpty() ? QStringLiteral("Event OK") : m.EvQualInfo);

    txtNotes()->setPlainText(m.O_Notes);
    m.O_Notes = m.Shown.Notes = txtNotes()->toPlainText();
    if (!m.O_Notes.isEmpty()) tabEvent()->setTabText(6, QStringLiteral("* Notes"));

    UpdateInfo()->setText(m.UpdateInfoText);

    UpdateBunkList(-1);
    UpdateStkt();
    UpdateCtkt();

    // What the handlers ticked while the controls were filled is no change.
    for (QCheckBox* box : {chModActLoc(), chModEType(), chModWeek(), chModDay(), chModDayOfCamp(), chModPeriod(),
                           chModContinues(), chModBunks(), chModStaff(), chModCampers(), chModHidden(),
                           chModTemporary(), chModMinMaxTarget(), chModLocked(), chModNotes(), chModSecretSignup()})
        box->setChecked(false);

    UpdateFormGroup();
    UpdateFormSignup();

    setWindowTitle(QStringList{cbxActLoc()->currentText(), cbxEType()->currentText(), cbxWeek()->currentText(),
                               cbxDay()->currentText(), cbxPeriod()->currentText()}
                       .join(QLatin1Char(' ')));

    // The one rule that the handlers check decides the commands that change
    // the event; the group pane's own buttons stay off where the group pane
    // turned them off (no group).
    const bool mayEdit = Events::EditorMayEdit(m);
    for (QPushButton* button : {cmdOK(), cmdApply(), cmdDelete()}) button->setEnabled(mayEdit);
    for (QPushButton* button : {cmdOKGroup(), cmdDeleteEventGroup()}) button->setEnabled(mayEdit && m.GroupID != 0);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdAddStaff(), cmdRemoveStaff(), cmdFindStaff(),
                                                            cmdScanCampers(), cmdImport(), cmdNewGroup(),
                                                            cmdGroup(), cmdAutoGroup()})
        control->setEnabled(mayEdit);
    for (QWidget* control : std::initializer_list<QWidget*>{cmdUngroup(), cmdRegroup(), swGroupLocked()})
        control->setEnabled(mayEdit && control->isEnabled());

    m.Freeze = false;
}
