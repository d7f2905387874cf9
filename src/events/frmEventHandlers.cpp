// The event editor's handlers and methods. What belongs to the window's frame
// (the radio sets marking their pane changed, scanning's canvas, the
// auto-group slider, Cancel, copying camper names) is done here; loading,
// the event's fields, the ticket panes and saving come with the editor's
// logic and are empty until then.

#include "events/frmEvent.h"

#include "controls/Canvas.h"
#include "controls/ControlSupport.h"
#include "controls/SwitchButton.h"
#include "data/Data.h"
#include "events/frmEventControls.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QToolButton>

namespace {
// The menu is built with these strings and the chosen item's tag is compared with them, so a new
// wording here reaches both places at once.
const QString kCopySelected = QStringLiteral("Copy Selected");
const QString kCopyAll = QStringLiteral("Copy All");
}  // namespace

// ---------------------------------------------------------------- event fields

void frmEvent::cbxWeek_SelectionChanged(QComboBox*, int) {}
void frmEvent::cbxDay_SelectionChanged(QComboBox*, int) {}
void frmEvent::cbxEType_SelectionChanged(QComboBox*, int) {}
void frmEvent::cbxActLoc_SelectionChanged(QComboBox*, int) {}
void frmEvent::cbxPeriod_SelectionChanged(QComboBox*, int) {}
void frmEvent::chContinues_Action(QCheckBox*) {}
void frmEvent::chHidden_Action(QCheckBox*) {}
void frmEvent::chTemporary_Action(QCheckBox*) {}
void frmEvent::chCustom_Action(QCheckBox*) {}
void frmEvent::txtCustom_TextChange(QLineEdit*) {}
void frmEvent::txtMinCampers_LostFocus(QLineEdit*) {}
void frmEvent::txtTargetCampers_LostFocus(QLineEdit*) {}
void frmEvent::txtMaxCampers_LostFocus(QLineEdit*) {}
void frmEvent::chSecretSignup_Action(QCheckBox*) {}
void frmEvent::txtNotes_TextChanged(QTextEdit*) {}
bool frmEvent::txtNotes_ConstructContextualMenu(QTextEdit*, QMenu*, int, int) { return false; }
bool frmEvent::txtNotes_ContextualMenuItemSelected(QTextEdit*, QAction*) { return false; }
void frmEvent::cmdEditContinued_Action(QPushButton*) {}
void frmEvent::cmdGetEventDate_Pressed(QToolButton*) {}
void frmEvent::segGender_Pressed(segGender_*, int) {}

// ---------------------------------------------------------------- bunk pane

void frmEvent::lstBunks_Change(QListWidget*) {}
void frmEvent::cmdAddBunks_Action(QPushButton*) {}
void frmEvent::cmdRemoveBunks_Action(QPushButton*) {}

// ---------------------------------------------------------------- staff pane

void frmEvent::lstStaff_Change(QListWidget*) {}
void frmEvent::cmdRemoveStaff_Action(QPushButton*) {}
void frmEvent::cmdAddStaff_Action(QPushButton*) {}
void frmEvent::cmdFindStaff_Action(QPushButton*) {}
void frmEvent::cmdUpdateStaff_Action(QPushButton*) {}
void frmEvent::cmdRestoreStaff_Action(QPushButton*) {}
void frmEvent::cmdMissingStaff_Action(QPushButton*) {}
void frmEvent::cmdExtraStaff_Action(QPushButton*) {}

// The level or flag of the shown staff ticket changed in the pane.
void frmEvent::radStaffLevel_Action(radStaffLevel_*) { model_.StktModified = true; }
// The handler only raises the mark and does not look at the box, so ticking it and unticking it
// again still leaves the ticket marked as changed.
void frmEvent::chStaffFlagged_Action(QCheckBox*) { model_.StktModified = true; }

// ---------------------------------------------------------------- camper pane

void frmEvent::lstCampers_Change(QListWidget*) {}

// Adds both copy items whatever was clicked: the list and the position are not looked at, so the
// menu is the same over a name, over empty space and in an empty list.
bool frmEvent::lstCampers_ConstructContextualMenu(QListWidget*, QMenu* base, int, int)
{
    Controls::AddMenuItem(*base, kCopySelected, QString(), kCopySelected);
    Controls::AddMenuItem(*base, kCopyAll, QString(), kCopyAll);
    return true;
}

// Works from the item's tag alone and reads the names from the list at the moment of the choice.
bool frmEvent::lstCampers_ContextualMenuAction(QListWidget* control, QAction* hitItem)
{
    const QString tag = Controls::MenuTag(hitItem);
    // Any other item is reported as not handled, before the clipboard is touched.
    if (tag != kCopySelected && tag != kCopyAll) return false;
    QString text;
    // The rows are walked from top to bottom, so the names keep the order of the list, whatever
    // order they were selected in. Each name is followed by a line feed, the last one too: with
    // Ann and Bob selected the text is Ann, line feed, Bob, line feed.
    for (int row = 0; row < control->count(); ++row) {
        const QListWidgetItem* item = control->item(row);
        if (tag == kCopyAll || item->isSelected()) text += item->text() + QLatin1Char('\n');
    }
    // With Copy Selected and no row selected the text is empty, and it still replaces what the
    // clipboard held.
    QApplication::clipboard()->setText(text);
    return true;
}

void frmEvent::cmdRemoveCampers_Action(QPushButton*) {}
void frmEvent::cmdAddCampers_Action(QPushButton*) {}
void frmEvent::cmdUpdateCamper_Action(QPushButton*) {}
void frmEvent::cmdRestoreCamper_Action(QPushButton*) {}
void frmEvent::chShowHiddenCampers_Action(QCheckBox*) {}
void frmEvent::cmdMissingCamper_Action(QPushButton*) {}
void frmEvent::cmdExtraCamper_Action(QPushButton*) {}
void frmEvent::cmdImport_Action(QPushButton*) {}
void frmEvent::cmdRequests_Action(QPushButton*) {}

// The choice, hidden or no-show mark of the shown camper ticket changed in the pane.
void frmEvent::radChoice_Action(radChoice_*) { model_.CtktModified = true; }
// All three camper marks raise the same CtktModified flag. It is separate from StktModified, so a
// change in this pane does not mark the staff ticket.
void frmEvent::chHiddenCamper_Action(QCheckBox*) { model_.CtktModified = true; }
void frmEvent::chNoShow_Action(QCheckBox*) { model_.CtktModified = true; }

// ---------------------------------------------------------------- scanning

void frmEvent::cmdScanCampers_Action(QPushButton*)
{
    // The canvas is shown before the field gets the focus, and txtScanCamper_LostFocus hides it
    // again, so the canvas is visible just as long as the field is in use.
    cvScan()->show();
    txtScanCamper()->setFocus(Qt::OtherFocusReason);
    model_.CamperScanningActive = true;
}

// The canvas frames the scan field in the highlight colour.
void frmEvent::cvScan_Paint(Controls::Canvas* control, QPainter& g, const QList<QRect>&)
{
    // The whole canvas is filled, and the list of areas to repaint is not used; what the scan
    // field leaves uncovered shows as the frame. QColor ignores the alpha part of a QRgb, so a
    // colour given as 0xRRGGBB is painted opaque.
    g.fillRect(control->rect(), QColor(QRgb(Data::GridColorSmudge)));
}

bool frmEvent::txtScanCamper_KeyDown(QLineEdit*, const QString& key)
{
    // Character 13 is the carriage return, and character 3 is treated the same way. Only these two
    // lead to ParseCamperBarcode and report the key as used; any other key returns false with
    // nothing done.
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
        ParseCamperBarcode();
        return true;
    }
    return false;
}

// Scanning stays on (CamperScanningActive) until a code names no camper.
void frmEvent::txtScanCamper_LostFocus(QLineEdit*)
{
    // The focus goes to the scan button whichever control took it from the field. Pressing that
    // button runs cmdScanCampers_Action again, which brings the canvas and the field back.
    cmdScanCampers()->setFocus(Qt::OtherFocusReason);
    cvScan()->hide();
}

// ---------------------------------------------------------------- group pane

void frmEvent::lstGroup_Change(QListWidget*) {}
void frmEvent::cmdGroup_Action(QPushButton*) {}
void frmEvent::cmdUngroup_Action(QPushButton*) {}
void frmEvent::cmdRegroup_Action(QPushButton*) {}
void frmEvent::cmdEdit_Action(QPushButton*) {}
void frmEvent::cmdAutoGroup_Action(QPushButton*) {}
void frmEvent::cmdNewGroup_Action(QPushButton*) {}
void frmEvent::slAutoGroupBunks_ValueChanged(QSlider*) { UpdateAutoGroupBunkHandling(); }
// The switch only ever ticks chModLocked and never clears it, so turning the switch back leaves
// the box ticked.
void frmEvent::swGroupLocked_Action(SwitchButton*) { chModLocked()->setChecked(true); }
void frmEvent::cmdReplicateEven_Action(QPushButton*) {}
void frmEvent::cmdReplcateOdd_Action(QPushButton*) {}
void frmEvent::cmdReplicateWeekly_Action(QPushButton*) {}

// Carries the slider's position into the model and names the choice in the tooltip. The position
// is read from the slider itself, so this can be called at any time, not just from the slider's
// own handler.
void frmEvent::UpdateAutoGroupBunkHandling()
{
    const int position = slAutoGroupBunks()->value();
    const qint64 match = Events::EventEditorModel::BunkMatchForSlider(position);
    // A negative match means that the position stands for no setting; the model and the tooltip
    // then keep what they had. The return also guards the lookup in words, which needs a position
    // from 1 to 3.
    if (match < 0) return;
    model_.AutoGroupBunkMatch = match;
    // The order has to follow the slider: 1 is Any, 2 is Similar, 3 is Same. Each word ends in a
    // space because the plural word for bunks is joined on directly.
    static const char* const words[] = {"Any ", "Similar ", "Same "};
    // Positions count from 1 and the array from 0, so position 2 reads words[1]; with the plural
    // word Cabins the tooltip is "Similar Cabins".
    slAutoGroupBunks()->setToolTip(QLatin1String(words[position - 1]) + Data::BunkWordPlural);
}

// ---------------------------------------------------------------- sign-up pane

void frmEvent::cbxSignupDesc_Change(QComboBox*) {}
void frmEvent::cmdAddSignupUnits_Action(QPushButton*) {}
void frmEvent::cmdRemoveSignupUnits_Action(QPushButton*) {}

// ---------------------------------------------------------------- commands

void frmEvent::cmdCancel_Action(QPushButton*) { close(); }
void frmEvent::cmdOKGroup_Action(QPushButton*) {}
void frmEvent::cmdDeleteEventGroup_Action(QPushButton*) {}
void frmEvent::cmdDelete_Action(QPushButton*) {}
void frmEvent::cmdApply_Action(QPushButton*) {}
void frmEvent::cmdOK_Action(QPushButton*) {}

// ---------------------------------------------------------------- window events

void frmEvent::Event_Close() {}
void frmEvent::Event_Open() {}
void frmEvent::Event_Activate() {}

// ---------------------------------------------------------------- the editor's methods

void frmEvent::UpdateForm() {}
void frmEvent::UpdateBunkList(qint64) {}
void frmEvent::SetAssignmentVisual(QLineEdit*, qint64, qint64) {}
void frmEvent::AddBunk(qint64) {}
void frmEvent::UpdateStaffList(qint64) {}
void frmEvent::UpdateCamperList(qint64) {}
void frmEvent::SaveStaff(bool) {}
void frmEvent::SaveCamper(bool) {}
void frmEvent::AddStaff(qint64) {}
void frmEvent::AddCamper(qint64) {}
bool frmEvent::SaveEvent() { return false; }
void frmEvent::SaveCtkt(qint64) {}
void frmEvent::SaveBtkt(qint64) {}
void frmEvent::SaveStkt(qint64) {}
void frmEvent::ReplicateEvent(qint64) {}
void frmEvent::ParseCamperBarcode() {}
void frmEvent::SaveGroupedEvent(qint64) {}
void frmEvent::UpdateStkt() {}
void frmEvent::UpdateFormGroup() {}
void frmEvent::UpdateCtkt() {}
void frmEvent::SaveGroup() {}
// The number of the selected segment is passed on without translation, so its meaning depends on
// the order of the segments in segGender.
qint64 frmEvent::GetGenderValue() { return segGender()->SelectedSegment(); }
void frmEvent::ShowEventDate() {}
void frmEvent::UpdateFormSignup() {}
void frmEvent::AddSignupUnit(qint64) {}
void frmEvent::SaveSignupUnits() {}
