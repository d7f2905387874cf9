#pragma once
// The event editor: one event (an activity at a location in one period of one
// day of camp) with its bunk, staff and camper tickets, its sign-up units, its
// notes and its event group. Every edit opens a new window (OpenEditor); several
// can be open at once, each with its own state, and a closed one is deleted.
//
// The window is declared by its design table (DesignTable): the Form base
// makes every control, places it (controls on the pages of tabEvent by their
// rectangle in the window, anchored to the tab panel), sets the tab order and
// gives the window its remembered place. The window then gives its controls
// the settings the table cannot say and only then connects them to their
// handlers, so building the window runs no handler.
//
// The editor's state lives in a plain model (Editor(), events/EventEditorModel.h)
// that the window fills from its controls and reads back into them.

#include "events/EditorChanges.h"
#include "events/EventEditorModel.h"
#include "ui/controls/Form.h"

#include <QList>
#include <QRect>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QTextEdit;
class QToolButton;
class RoundedStrip;
class SegmentedSelector;
class SwitchButton;
namespace Controls {
class Canvas;
}

// The controls that every method reaches through a public accessor of the
// same name (the control sets and the three private controls are declared
// apart).
#define BRELLWICK_EVENT_CONTROLS(X)                                                                                  \
    X(QTabWidget, tabEvent) X(QComboBox, cbxWeek) X(QComboBox, cbxDay) X(QComboBox, cbxEType)                        \
    X(QComboBox, cbxActLoc) X(QComboBox, cbxPeriod) X(QCheckBox, chContinues) X(QCheckBox, chHidden)                 \
    X(QCheckBox, chTemporary) X(QCheckBox, chCustom) X(QLineEdit, txtCustom) X(RoundedStrip, RectUpdateBunk)           \
    X(QLabel, UpdateInfoBunk) X(RoundedStrip, RectUpdateStaff) X(QLabel, UpdateInfoStaff)                              \
    X(RoundedStrip, RectUpdateCamper) X(QLabel, UpdateInfoCamper) X(QListWidget, lstBunks) X(QListWidget, lstStaff)    \
    X(QListWidget, lstCampers) X(QPushButton, cmdAddBunks) X(QPushButton, cmdRemoveBunks) X(QLabel, lblBunks)        \
    X(QLabel, lblStaff) X(QLabel, lblCampers) X(QPushButton, cmdRemoveStaff) X(QPushButton, cmdAddStaff)             \
    X(QPushButton, cmdRemoveCampers) X(QPushButton, cmdAddCampers) X(QCheckBox, chHiddenCamper)                      \
    X(QCheckBox, chShowHiddenCampers) X(QPushButton, cmdScanCampers) X(QCheckBox, chChain)                           \
    X(QPushButton, cmdFindStaff) X(QPushButton, cmdUpdateCamper) X(QPushButton, cmdUpdateStaff)                      \
    X(QCheckBox, chStaffFlagged) X(QLineEdit, txtMinCampers) X(QLineEdit, txtTargetCampers)                          \
    X(QLineEdit, txtMaxCampers) X(QLabel, StaticText7) X(QLabel, StaticText8) X(QLabel, StaticText6)                 \
    X(QPushButton, cmdRestoreStaff) X(QPushButton, cmdRestoreCamper) X(QLabel, txtNextEvent) X(QLabel, StaticText9)  \
    X(QLineEdit, txtLiveCheck) X(Controls::Canvas, cvScan) X(QLineEdit, txtScanCamper) X(QLabel, StaticText10)       \
    X(QCheckBox, chNoShow) X(QPushButton, cmdMissingCamper) X(QPushButton, cmdMissingStaff) X(QLabel, lblWarnings)   \
    X(QPushButton, cmdImport) X(QPushButton, cmdRequests) X(QListWidget, lstGroup) X(QPushButton, cmdGroup)          \
    X(QPushButton, cmdReplicateEven) X(QPushButton, cmdReplcateOdd) X(QPushButton, cmdReplicateWeekly)               \
    X(QLabel, Label1) X(QPushButton, cmdUngroup) X(QPushButton, cmdRegroup) X(QPushButton, cmdEdit)                  \
    X(QTextEdit, txtGroupEventInfo) X(QPushButton, cmdAutoGroup) X(QSlider, slAutoGroupBunks)                        \
    X(QPushButton, cmdExtraCamper) X(QPushButton, cmdExtraStaff) X(QLabel, lblEventDate) X(RoundedStrip, EvQualColor)  \
    X(QLabel, lblQualityInfo) X(QComboBox, cbxSignupDesc) X(QLabel, lblSignupUnits)                                  \
    X(QPushButton, cmdAddSignupUnits) X(QPushButton, cmdRemoveSignupUnits) X(QListWidget, lstSignupUnits)            \
    X(QCheckBox, chSecretSignup) X(QLabel, Label4) X(QTextEdit, txtNotes) X(QLabel, lblNotesLength)                  \
    X(QPushButton, cmdEditContinued) X(QToolButton, cmdGetEventDate) X(QPushButton, cmdNewGroup)                     \
    X(RoundedStrip, RectUpdate) X(QLabel, UpdateInfo) X(QPushButton, cmdCancel) X(QGroupBox, grpEventGroup)            \
    X(QPushButton, cmdOKGroup) X(QPushButton, cmdDeleteEventGroup) X(QGroupBox, GroupBox4)                           \
    X(QCheckBox, chModActLoc) X(QCheckBox, chModEType) X(QCheckBox, chModWeek) X(QCheckBox, chModDay)                \
    X(QCheckBox, chModPeriod) X(QCheckBox, chModContinues) X(QCheckBox, chModHidden) X(QCheckBox, chModTemporary)    \
    X(QCheckBox, chModBunks) X(QCheckBox, chModStaff) X(QCheckBox, chModCampers) X(QCheckBox, chModGender)           \
    X(QCheckBox, chModSecretSignup) X(QLabel, Label2) X(QCheckBox, chModMinMaxTarget) X(QCheckBox, chModLocked)      \
    X(QCheckBox, chModNotes) X(QCheckBox, chModDayOfCamp) X(QGroupBox, grpThisEvent) X(QPushButton, cmdDelete)       \
    X(QPushButton, cmdApply) X(QPushButton, cmdOK)

class frmEvent : public QWidget, public Form {
    Q_OBJECT
    // Declared first: the public references below bind to its fields.
    Events::EventEditorModel model_;
    // What the change feed tells of this event's tickets changed elsewhere
    // (made under another source than this window's saves).
    Events::EditorChangeWatch changes_;

public:
    // The window's controls; its design size is also its smallest.
    static const FormDesign& DesignTable();

    explicit frmEvent(QWidget* parent = nullptr);
    ~frmEvent() override;

    // Creates a new editor, shows it, sets EventID and loads the event. The
    // window deletes itself when closed.
    static frmEvent* OpenEditor(qint64 eventId);
    // Makes Events::EditEvent open this window; call once at start-up.
    static void RegisterEditorOpener();

    // ------------------------------------------------------------ public state

    // The editor's state (the window's properties).
    Events::EventEditorModel& Editor() { return model_; }
    const Events::EventEditorModel& Editor() const { return model_; }
    // The event being edited; set by the opener before UpdateForm runs.
    qint64& EventID = model_.EventID;
    // The event selected alone in lstGroup.
    qint64& GroupEventID = model_.GroupEventID;

    // ------------------------------------------------------------ control accessors

#define BRELLWICK_DECLARE_ACCESSOR(Type, name) \
    Type* name() const { return name##_; }
    BRELLWICK_EVENT_CONTROLS(BRELLWICK_DECLARE_ACCESSOR)
#undef BRELLWICK_DECLARE_ACCESSOR
    // The members of the control sets; nullptr for an index without member.
    QLabel* StaticText1(qint64 index) const;             // 0..6
    QRadioButton* radChoice(qint64 index) const;         // 1..3, the camper's choice
    QRadioButton* radStaffLevel(qint64 index) const;     // 1..3, the staff level

    // ------------------------------------------------------------ control event handlers

    void cbxWeek_SelectionChanged(QComboBox* control, int item);
    void cbxDay_SelectionChanged(QComboBox* control, int item);
    void cbxEType_SelectionChanged(QComboBox* control, int item);
    void cbxActLoc_SelectionChanged(QComboBox* control, int item);
    void cbxPeriod_SelectionChanged(QComboBox* control, int item);
    void chContinues_Action(QCheckBox* control);
    void chHidden_Action(QCheckBox* control);
    void chTemporary_Action(QCheckBox* control);
    void chCustom_Action(QCheckBox* control);
    void txtCustom_TextChange(QLineEdit* control);
    void lstBunks_Change(QListWidget* control);
    void lstStaff_Change(QListWidget* control);
    void lstCampers_Change(QListWidget* control);
    bool lstCampers_ConstructContextualMenu(QListWidget* control, QMenu* base, int x, int y);
    bool lstCampers_ContextualMenuAction(QListWidget* control, QAction* hitItem);
    void cmdAddBunks_Action(QPushButton* control);
    void cmdRemoveBunks_Action(QPushButton* control);
    void cmdRemoveStaff_Action(QPushButton* control);
    void cmdAddStaff_Action(QPushButton* control);
    void cmdRemoveCampers_Action(QPushButton* control);
    void cmdAddCampers_Action(QPushButton* control);
    void radChoice_Action(QRadioButton* control);
    void chHiddenCamper_Action(QCheckBox* control);
    void chShowHiddenCampers_Action(QCheckBox* control);
    void cmdScanCampers_Action(QPushButton* control);
    void cmdFindStaff_Action(QPushButton* control);
    void radStaffLevel_Action(QRadioButton* control);
    void cmdUpdateCamper_Action(QPushButton* control);
    void cmdUpdateStaff_Action(QPushButton* control);
    void chStaffFlagged_Action(QCheckBox* control);
    void txtMinCampers_LostFocus(QLineEdit* control);
    void txtTargetCampers_LostFocus(QLineEdit* control);
    void txtMaxCampers_LostFocus(QLineEdit* control);
    void cmdRestoreStaff_Action(QPushButton* control);
    void cmdRestoreCamper_Action(QPushButton* control);
    void cvScan_Paint(Controls::Canvas* control, QPainter& g, const QList<QRect>& areas);
    bool txtScanCamper_KeyDown(QLineEdit* control, const QString& key);
    void txtScanCamper_LostFocus(QLineEdit* control);
    void chNoShow_Action(QCheckBox* control);
    void cmdMissingCamper_Action(QPushButton* control);
    void cmdMissingStaff_Action(QPushButton* control);
    void cmdImport_Action(QPushButton* control);
    void cmdRequests_Action(QPushButton* control);
    void lstGroup_Change(QListWidget* control);
    void cmdGroup_Action(QPushButton* control);
    void cmdReplicateEven_Action(QPushButton* control);
    void cmdReplcateOdd_Action(QPushButton* control);
    void cmdReplicateWeekly_Action(QPushButton* control);
    void cmdUngroup_Action(QPushButton* control);
    void cmdRegroup_Action(QPushButton* control);
    void cmdEdit_Action(QPushButton* control);
    void cmdAutoGroup_Action(QPushButton* control);
    void slAutoGroupBunks_ValueChanged(QSlider* control);
    void swGroupLocked_Action(SwitchButton* control);
    void cmdExtraCamper_Action(QPushButton* control);
    void cmdExtraStaff_Action(QPushButton* control);
    void cbxSignupDesc_Change(QComboBox* control);
    void cmdAddSignupUnits_Action(QPushButton* control);
    void cmdRemoveSignupUnits_Action(QPushButton* control);
    void chSecretSignup_Action(QCheckBox* control);
    void txtNotes_TextChanged(QTextEdit* control);
    bool txtNotes_ConstructContextualMenu(QTextEdit* control, QMenu* base, int x, int y);
    bool txtNotes_ContextualMenuItemSelected(QTextEdit* control, QAction* hitItem);
    void cmdEditContinued_Action(QPushButton* control);
    void cmdGetEventDate_Pressed(QToolButton* control);
    void segGender_Pressed(SegmentedSelector* control, int segmentIndex);
    void cmdNewGroup_Action(QPushButton* control);
    void cmdCancel_Action(QPushButton* control);
    void cmdOKGroup_Action(QPushButton* control);
    void cmdDeleteEventGroup_Action(QPushButton* control);
    void cmdDelete_Action(QPushButton* control);
    void cmdApply_Action(QPushButton* control);
    void cmdOK_Action(QPushButton* control);

    // ------------------------------------------------------------ window events

    void Event_Close();
    void Event_Open();
    void Event_Activate();

    // ------------------------------------------------------------ the editor's methods

    // Loads the event EventID and fills the window.
    void UpdateForm();

    // How many handlers the controls have raised since the window was built
    // (construction raises none).
    int HandlersRaised() const { return handlersRaised_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Return and Enter press OK while it is enabled; Escape presses Cancel.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblGroupLocked() const { return lblGroupLocked_; }
    SwitchButton* swGroupLocked() const { return swGroupLocked_; }
    SegmentedSelector* segGender() const { return segGender_; }

    // ---- building: the settings the design table cannot say, then the handlers
    void fetchControls();
    void setUpEventPage();
    void setUpTicketPages();
    void setUpGroupSignupAndNotesPages();
    void setUpSideControls();
    void connectHandlersEventPage();
    void connectHandlersTicketPages();
    void connectHandlersGroupSignupAndNotesPages();
    void connectHandlersSideControls();

    void UpdateBunkList(qint64 selectRow);
    void SetAssignmentVisual(QLineEdit* field, qint64 defaultValue, qint64 value);
    void AddBunk(qint64 bunkId);
    void UpdateStaffList(qint64 selectRow);
    void UpdateCamperList(qint64 selectRow);
    void SaveStaff(bool refill);
    void SaveCamper(bool refill);
    void AddStaff(qint64 staffId);
    void AddCamper(qint64 camperStaffId);
    bool SaveEvent();
    void SaveCtkt(qint64 row);
    void SaveBtkt(qint64 row);
    void SaveStkt(qint64 row);
    void ReplicateEvent(qint64 week);
    void ParseCamperBarcode();
    void SaveGroupedEvent(qint64 otherEventId);
    void UpdateAutoGroupBunkHandling();
    void UpdateStkt();
    void UpdateFormGroup();
    void UpdateCtkt();
    void SaveGroup();
    qint64 GetGenderValue();
    void ShowEventDate();
    void UpdateFormSignup();
    void AddSignupUnit(qint64 unitId);
    void SaveSignupUnits();
    // Copies what the controls show (choices, their texts, the change marks,
    // the camper numbers as typed, notes, gender, lock) into the model, for a save.
    void ReadControlsIntoModel();

    // Each part of the editor adds its own members below its heading.
    // ---- loading, the event's fields, date, notes and the commands
    // ---- saving and sign-up units
    // Redraws the rows of lstSignupUnits from the model's SignupUnits (after a
    // save the rows carry their new keys).
    void ShowSignupUnits();

    // ---- bunk and staff panes
public:
    // Loads the event's bunk and staff rows and draws both panes, with no row
    // selected.
    void LoadBunkAndStaffPanes();
    // Takes what the change feed told of this event's staff or camper
    // tickets changed elsewhere (events/EditorChanges.h) and reloads those
    // panes, keeping this editor's unsaved edits; a pending edit in a pane's
    // controls is settled first with the pane's save question. Run when the
    // window becomes active, and at once when it hears a change while active.
    void TakeChangesMadeElsewhere();

private:
    // Reloads the staff rows; with keepEdits the rows this editor changed and
    // has not saved are carried into the reloaded ones.
    void ReloadStaffPane(bool keepEdits);
    // ---- camper pane, scanning and import
    // ---- event group, applying to the group, replication
    // The one access rule for the group commands (the stored event's department included).
    bool GroupCommandAllowed() const;
    // The EventIDs of the selected rows of lstGroup, first to last.
    QList<qint64> SelectedGroupEvents() const;
    // Copies the event into the weeks first, first + step, ... (not its own week).
    void ReplicateWeeks(qint64 first, qint64 step);

    // ---- building helpers
    // Connects the control's signal to its handler, raised through Raise.
    template <typename C, typename Signal>
    void Wire(C* control, Signal signal, void (frmEvent::*handler)(C*))
    {
        connect(control, signal, this, [this, control, handler] { Raise([&] { (this->*handler)(control); }); });
    }
    // Counts a raised handler and runs it.
    template <typename F>
    auto Raise(F&& handler)
    {
        ++handlersRaised_;
        return handler();
    }

#define BRELLWICK_DECLARE_MEMBER(Type, name) Type* name##_ = nullptr;
    BRELLWICK_EVENT_CONTROLS(BRELLWICK_DECLARE_MEMBER)
#undef BRELLWICK_DECLARE_MEMBER
    QLabel* lblGroupLocked_ = nullptr;
    SwitchButton* swGroupLocked_ = nullptr;
    SegmentedSelector* segGender_ = nullptr;
    bool opened_ = false;
    int handlersRaised_ = 0;
};
