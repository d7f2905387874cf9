// The People window's handlers: each hands its control's value to the model,
// lets the model's rule act and shows the model again.

#include "ui/people/frmStaff.h"

#include "data/Data.h"
#include "data/WaitCursor.h"
#include "recordeditor/RecordEditor.h"
#include "session/Globals.h"
#include "ui/controls/DisabledWhileRunning.h"
#include "ui/controls/SegmentedSelector.h"
#include "ui/controls/UpDownArrows.h"
#include "ui/dialogs/SelectPeople.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

// Hooks each control's signal to its handler. Needs the controls and both radio groups to exist,
// since the pointers are used at once. The textChanged, toggled and currentIndexChanged signals
// are raised by code as well as by the user, which is why their handlers test filling_ first.
void frmStaff::wireControls()
{
    // The handlers take no argument; Qt drops the new text the signal carries, and the handler
    // reads the model's values from the controls instead.
    const auto text = [this](QLineEdit* field, void (frmStaff::*handler)()) {
        connect(field, &QLineEdit::textChanged, this, handler);
    };
    text(txtFirstname, &frmStaff::txtFirstname_TextChange);
    text(txtLastname, &frmStaff::txtLastname_TextChange);
    text(txtNickname, &frmStaff::txtNickname_TextChange);
    text(txtPName, &frmStaff::txtPName_TextChange);
    text(txtStartDate, &frmStaff::txtStartDate_TextChange);
    text(txtEndDate, &frmStaff::txtEndDate_TextChange);
    text(txtEMail, &frmStaff::txtEMail_TextChange);
    text(txtBirthDate, &frmStaff::txtBirthDate_TextChange);
    text(txtID, &frmStaff::txtID_TextChange);
    text(txtExternalID, &frmStaff::txtExternalID_TextChange);
    text(txtBarcode, &frmStaff::txtBarcode_TextChange);
    text(txtDiet, &frmStaff::txtDiet_TextChange);
    text(txtDept1Target, &frmStaff::txtDept1Target_TextChange);
    text(txtDept2Target, &frmStaff::txtDept2Target_TextChange);
    text(txtDept3Target, &frmStaff::txtDept3Target_TextChange);
    text(txtYearsOfService, &frmStaff::txtYearsOfService_TextChange);
    text(txtDayChoice, &frmStaff::txtDayChoice_TextChange);
    text(txtNitChoice, &frmStaff::txtNitChoice_TextChange);
    connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmStaff::txtNotes_TextChange);
    const auto tick = [this](QCheckBox* box, void (frmStaff::*handler)()) {
        connect(box, &QCheckBox::toggled, this, handler);
    };
    tick(chUseNickname, &frmStaff::chUseNickname_Action);
    tick(chContractIn, &frmStaff::chContractIn_Action);
    tick(chUpdateIn, &frmStaff::chUpdateIn_Action);
    tick(chSignupComplete, &frmStaff::chSignupComplete_Action);
    tick(chVeteran, &frmStaff::chVeteran_Action);
    tick(chXCIT, &frmStaff::chXCIT_Action);
    tick(chAllowHoles, &frmStaff::chAllowHoles_Action);
    tick(chSpecialOff, &frmStaff::chSpecialOff_Action);
    tick(chActive, &frmStaff::chActive_Action);
    const auto popup = [this](QComboBox* box, void (frmStaff::*handler)()) {
        // Raised when the chosen row changes, so choosing the same row again runs no handler.
        connect(box, &QComboBox::currentIndexChanged, this, handler);
    };
    popup(cbxUnit, &frmStaff::cbxUnit_Change);
    popup(cbxBunk, &frmStaff::cbxBunk_Change);
    popup(cbxDept1, &frmStaff::cbxDept1_Change);
    popup(cbxDept2, &frmStaff::cbxDept2_Change);
    popup(cbxDept3, &frmStaff::cbxDept3_Change);
    popup(cbxTimeOffPlan, &frmStaff::cbxTimeOffPlan_Change);
    popup(cbxDayOff, &frmStaff::cbxDayOff_Change);
    popup(cbxNitOff, &frmStaff::cbxNitOff_Change);
    // A member raises the handler whenever it is switched on or off, also by code.
    for (QAbstractButton* member : staffTypes_->buttons())
        connect(member, &QAbstractButton::toggled, this,
                [this, member] { radStaffType_Action(qobject_cast<QRadioButton*>(member)); });
    // Moving from one member to another toggles both, the old one off and the new one on;
    // radInterest_Action passes over the one going off.
    for (QAbstractButton* member : interests_->buttons())
        connect(member, &QAbstractButton::toggled, this,
                [this, member] { radInterest_Action(qobject_cast<QRadioButton*>(member)); });
    // The signal carries just the segment index, so the lambda adds the control the handler's
    // signature asks for.
    connect(segGender, &SegmentedSelector::Pressed, this, [this](int index) { segGender_Pressed(segGender, index); });
    connect(cmdFLast, &QPushButton::clicked, this, &frmStaff::cmdFLast_Action);
    connect(cmdGetBarcode, &QPushButton::clicked, this, &frmStaff::cmdGetBarcode_Action);
    connect(cmdUpdateOffEventsCurrent, &QPushButton::clicked, this, &frmStaff::cmdUpdateOffEventsCurrent_Action);
    connect(cmdUpdateOffEventsFuture, &QPushButton::clicked, this, &frmStaff::cmdUpdateOffEventsFuture_Action);
    connect(cmdUpdateOffEventsAll, &QPushButton::clicked, this, &frmStaff::cmdUpdateOffEventsAll_Action);

    connect(cmdOK, &QPushButton::clicked, this, &frmStaff::cmdOK_Action);
    connect(cmdApply, &QPushButton::clicked, this, &frmStaff::cmdApply_Action);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStaff::cmdCancel_Action);
    connect(cmdAdd, &QPushButton::clicked, this, &frmStaff::cmdAdd_Action);
    connect(cmdDelete, &QPushButton::clicked, this, &frmStaff::cmdDelete_Action);
    connect(cmdSelect, &QPushButton::clicked, this, &frmStaff::cmdSelect_Action);

    connect(lstSkills, &QTreeWidget::itemSelectionChanged, this, &frmStaff::lstSkills_Change);
    connect(cbxSource, &QComboBox::currentIndexChanged, this, &frmStaff::cbxSource_Change);
    connect(cbxAct, &QComboBox::currentIndexChanged, this, &frmStaff::cbxAct_Change);
    connect(chPermission, &QCheckBox::toggled, this, &frmStaff::chPermission_Action);
    connect(txtLevel, &QLineEdit::textChanged, this, &frmStaff::txtLevel_TextChange);
    connect(udLevel, &UpDownArrows::Down, this, &frmStaff::udLevel_Down);
    connect(udLevel, &UpDownArrows::Up, this, &frmStaff::udLevel_Up);
    connect(cmdUpdateSkill, &QPushButton::clicked, this, &frmStaff::cmdUpdateSkill_Action);
    connect(cmdAddSkill, &QPushButton::clicked, this, &frmStaff::cmdAddSkill_Action);
    connect(cmdDeleteSkill, &QPushButton::clicked, this, &frmStaff::cmdDeleteSkill_Action);
    connect(cmdRestore, &QPushButton::clicked, this, &frmStaff::cmdRestore_Action);

    // These fields have a check on leaving. A line edit's text signals do not tell why the focus
    // went, so eventFilter watches FocusOut and its reason.
    for (QLineEdit* field : {txtDept1Target, txtDept2Target, txtDept3Target, txtYearsOfService, txtExternalID, txtLevel})
        field->installEventFilter(this);
    // Watched for key presses, so that Return and Enter can be taken before the field handles
    // them.
    txtQuick->installEventFilter(this);
}

// Starts the leaving checks and takes the quick entry keys. Only a key taken by txtQuick_KeyDown
// is swallowed; a FocusOut goes on to its field, which must finish losing the focus.
bool frmStaff::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport also changes size when a scroll bar comes or goes, so the columns are fitted to
    // it and not to the window.
    if (watched == lstSkills->viewport() && event->type() == QEvent::Resize) fitSkillColumns();
    if (watched == txtQuick && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QString text = key->text();
        // Return and the keypad's Enter are told apart by key code and turned into the characters
        // 13 and 3 that txtQuick_KeyDown compares with.
        if (key->key() == Qt::Key_Return) text = QString(QChar(13));
        else if (key->key() == Qt::Key_Enter) text = QString(QChar(3));
        if (txtQuick_KeyDown(txtQuick, text)) return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a menu taking the focus is no leaving of the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtExternalID) checkAfterLeaving(txtExternalID, [this] { return txtExternalID_LostFocus(); });
            else if (watched == txtYearsOfService)
                checkAfterLeaving(txtYearsOfService, [this] { return txtYearsOfService_LostFocus(); });
            else if (watched == txtLevel) checkAfterLeaving(txtLevel, [this] { return txtLevel_LostFocus(); });
            else if (watched == txtDept1Target || watched == txtDept2Target || watched == txtDept3Target) {
                // The pointer has just been matched with one of three line edits, so the cast
                // holds. One check serves all three, hence the lambda carries the field.
                auto* field = static_cast<QLineEdit*>(watched);
                checkAfterLeaving(field, [this, field] { return txtDeptTarget_LostFocus(field); });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A zero timer puts the check off to the next pass of the event loop, when the new field has the
// focus. With this window as the timer's context the call is dropped if the window is destroyed
// first. A leaving that comes while a check is pending is passed over, not queued.
void frmStaff::checkAfterLeaving(QLineEdit* field, std::function<bool()> check)
{
    if (checking_) return;
    checking_ = true;
    // The guarded pointer turns null if the field is destroyed before the timer fires.
    QTimer::singleShot(0, this, [this, field = QPointer<QLineEdit>(field), check = std::move(check)] {
        // checking_ must still be set during setFocus: leaving txtLevel with a bad value for
        // txtExternalID gives txtLevel the focus back, which raises a FocusOut on txtExternalID
        // that must not start its own check. A field disabled meanwhile is not checked.
        if (field && field->isEnabled() && !check()) field->setFocus();
        checking_ = false;
    });
}

// ---------------------------------------------------------------- the frame

void frmStaff::UpdateForm()
{
    // PID is a reference to Model.PID, so an id set on the window beforehand is already in the
    // model when it loads.
    Model.Load();
    ShowModel();
}

// Returns true only when the model reports a save; cmdOK_Action closes the window on that answer.
bool frmStaff::SaveRecord()
{
    if (RecordEditor::SessionEnded(session_)) return false;
    // While ShowModel is filling, some controls still hold old values, and reading them would
    // overwrite the model with a mixture.
    if (!filling_) readFields();
    const bool saved = Model.Save();
    // Shown after a failed save too, so the controls agree with whatever the model holds now.
    ShowModel();
    return saved;
}

void frmStaff::cmdOK_Action()
{
    // A failed save leaves the window open with its entries.
    if (SaveRecord()) close();
}

void frmStaff::cmdApply_Action() { SaveRecord(); }

void frmStaff::cmdCancel_Action() { close(); }

void frmStaff::cmdAdd_Action()
{
    if (RecordEditor::SessionEnded(session_)) return;
    // Hands over the edits of the person now shown before the model turns to a new one.
    readFields();
    const qint64 key = Model.Add();
    ShowModel();
    // A key of 0 or below means no person was added; page and focus then stay where they are.
    if (key <= 0) return;
    // The page has to be in front first, since a field on a hidden page cannot take the focus.
    TabPanel1->setCurrentIndex(0);
    txtFirstname->setFocus();
}

void frmStaff::cmdDelete_Action()
{
    if (RecordEditor::SessionEnded(session_)) return;
    readFields();
    Model.Delete();
    ShowModel();
}

// Leaves the present person before the picker opens: the edits are read, offered for saving, and
// the window is cleared. A cancelled pick therefore leaves an empty editor, not the former person.
void frmStaff::cmdSelect_Action()
{
    readFields();
    Model.OfferSave();
    Model.LeavePerson();
    Model.ClearPerson();
    ShowModel();
    const std::optional<People::PeoplePick> pick = People::PickPeople({false, People::kPickEveryone, false});
    // No pick and a pick with id 0 are treated alike.
    const qint64 chosen = pick ? pick->StaffID() : 0;
    if (chosen == 0) return;
    // Writes through to Model.PID, which UpdateForm then loads.
    PID = chosen;
    UpdateForm();
    // The default mark and the focus move on from Select to OK once a person is loaded.
    cmdSelect->setDefault(false);
    cmdOK->setDefault(true);
    cmdOK->setFocus();
}

// ---------------------------------------------------------------- the pages

void frmStaff::Field_Change()
{
    // ShowModel sets controls and so raises these same signals; without this test, half-filled
    // controls would be read back and count as an edit.
    if (filling_) return;
    readFields();
    // The model is not shown again here, because setting the text anew would move the cursor while
    // the user types.
    Model.Edited();
}

void frmStaff::cmdFLast_Action()
{
    readFields();
    Model.FLast();
    ShowModel();
}

void frmStaff::chActive_Action()
{
    if (filling_) return;
    // The new tick must be in the model before its rule runs; the rule may change other fields, so
    // everything is shown again.
    readFields();
    Model.ActiveChanged();
    ShowModel();
}

void frmStaff::cbxBunk_Change()
{
    if (filling_) return;
    readFields();
    Model.BunkChanged();
    ShowModel();
}

void frmStaff::cbxDept_Change()
{
    if (filling_) return;
    // All three department popups are read together, so the rule sees the whole set and need not
    // know which one changed.
    readFields();
    Model.DeptChanged();
    ShowModel();
}

void frmStaff::cbxTimeOff_Change()
{
    if (filling_) return;
    readFields();
    Model.TimeOffChoiceChanged();
    ShowModel();
}

void frmStaff::radStaffType_Action(QRadioButton* member)
{
    // The member going off raises toggled as well; acting on it would hand the model the old
    // choice.
    if (filling_ || !member || !member->isChecked()) return;
    Model.StaffTypeChosen(staffTypes_->id(member));
}

// Both arguments go unused, since readFields carries the controls' values to the model.
void frmStaff::segGender_Pressed(SegmentedSelector*, int)
{
    if (filling_) return;
    readFields();
    Model.Edited();
}

void frmStaff::cmdGetBarcode_Action()
{
    readFields();
    Model.GetBarcode();
    ShowModel();
}

// Covers DayBegin to DayEnd. The two other buttons run the same update over wider ranges: from
// DayBegin to MaxDay, and from 0 to MaxDay.
void frmStaff::cmdUpdateOffEventsCurrent_Action()
{
    // Both locals last until the update returns and are destroyed in reverse order, the wait
    // cursor before the button guard. All three buttons are named because each starts the same
    // update.
    const DisabledWhileRunning running{cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll};
    const Globals::WaitCursor waiting;
    Model.UpdateTimeOff(Data::DayBegin, Data::DayEnd);
}

void frmStaff::cmdUpdateOffEventsFuture_Action()
{
    const DisabledWhileRunning running{cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll};
    const Globals::WaitCursor waiting;
    Model.UpdateTimeOff(Data::DayBegin, Data::MaxDay);
}

void frmStaff::cmdUpdateOffEventsAll_Action()
{
    const DisabledWhileRunning running{cmdUpdateOffEventsCurrent, cmdUpdateOffEventsFuture, cmdUpdateOffEventsAll};
    const Globals::WaitCursor waiting;
    Model.UpdateTimeOff(0, Data::MaxDay);
}

bool frmStaff::txtDeptTarget_LostFocus(QLineEdit* field)
{
    // False makes checkAfterLeaving put the focus back into the field; the same holds for the
    // other LostFocus checks.
    return People::PersonEditorModel::CheckDeptTarget(field->text());
}

bool frmStaff::txtYearsOfService_LostFocus()
{
    return People::PersonEditorModel::CheckYearsOfService(txtYearsOfService->text());
}

bool frmStaff::txtExternalID_LostFocus() { return People::PersonEditorModel::CheckExternalID(txtExternalID->text()); }

// ---------------------------------------------------------------- skills

void frmStaff::lstSkills_Change()
{
    if (filling_) return;
    const QList<QTreeWidgetItem*> selected = lstSkills->selectedItems();
    // The row is passed as its index among the top-level items, so the third row is 2, and -1
    // stands for no selection.
    Model.SelectSkill(selected.isEmpty() ? -1 : lstSkills->indexOfTopLevelItem(selected.first()));
    showSkills();
}

void frmStaff::cbxSource_Change()
{
    if (filling_) return;
    Model.SourceChosen(cbxSource->currentIndex());
}

// The pane's choices take effect when Update or Add is pressed.
void frmStaff::cbxAct_Change()
{
    // Goes straight into the pane's state; nothing else depends on it yet, so nothing is shown
    // again.
    if (!filling_) Model.Pane.Act.Index = cbxAct->currentIndex();
}

void frmStaff::radInterest_Action(QRadioButton* member)
{
    if (filling_ || !member || !member->isChecked()) return;
    Model.Pane.InterestMember = interests_->id(member);
}

void frmStaff::chPermission_Action()
{
    if (!filling_) Model.Pane.Permission = chPermission->isChecked();
}

void frmStaff::txtLevel_TextChange()
{
    if (filling_) return;
    Model.LevelEdited(txtLevel->text());
    showSkills();
}

bool frmStaff::txtLevel_LostFocus() { return Model.CheckLevel(txtLevel->text()); }

void frmStaff::udLevel_Down()
{
    // The text in the box goes to the model first, so the step starts from what the user sees.
    Model.LevelEdited(txtLevel->text());
    Model.LevelDown();
    showSkills();
}

void frmStaff::udLevel_Up()
{
    Model.LevelEdited(txtLevel->text());
    Model.LevelUp();
    showSkills();
}

void frmStaff::cmdUpdateSkill_Action()
{
    // No control is read here: the pane's handlers have already stored each choice in the model.
    Model.UpdateSkill();
    showSkills();
}

void frmStaff::cmdAddSkill_Action()
{
    Model.AddSkill();
    showSkills();
}

void frmStaff::cmdDeleteSkill_Action()
{
    // The row is taken from the list at the moment of the click; with none selected the model gets
    // -1.
    const QList<QTreeWidgetItem*> selected = lstSkills->selectedItems();
    Model.RemoveSkill(selected.isEmpty() ? -1 : lstSkills->indexOfTopLevelItem(selected.first()));
    showSkills();
}

void frmStaff::cmdRestore_Action()
{
    const QList<QTreeWidgetItem*> selected = lstSkills->selectedItems();
    Model.RestoreSkill(selected.isEmpty() ? -1 : lstSkills->indexOfTopLevelItem(selected.first()));
    showSkills();
}

bool frmStaff::txtQuick_KeyDown(QLineEdit*, const QString& key)
{
    // Other keys return false and reach the field as ordinary typing.
    if (key != QString(QChar(13)) && key != QString(QChar(3))) return false;
    QuickEntry();
    return true;
}

void frmStaff::QuickEntry()
{
    // Text the model refuses stays in the field to be corrected; either way the focus returns for
    // the next entry.
    if (Model.QuickEntry(txtQuick->text())) {
        txtQuick->clear();
        showSkills();
    }
    txtQuick->setFocus();
}
