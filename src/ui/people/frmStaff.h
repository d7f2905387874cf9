#pragma once
// The People window: one staff member or camper on four pages (Personal,
// Camp, Time Off, Skills) with Select, Add, Delete, OK, Apply and Cancel. The
// window only wires its controls to the person editor's model
// (people/PersonEditorModel.h), which holds the state and every rule: each
// handler hands the control's value to the model and shows the model again.
//
// One window at a time, through Instance(); a user that the confidentiality
// parameter keeps out gets none. A document window shown without waiting.

#include "data/Session.h"
#include "people/PersonEditorModel.h"
#include "ui/controls/Form.h"

#include <QWidget>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class RoundedStrip;
class SegmentedSelector;
class UpDownArrows;

class frmStaff : public QWidget, public Form {
    Q_OBJECT
public:
    ~frmStaff() override;

    static const FormDesign& DesignTable();
    // The open window, or a new one; nullptr for a user kept out by the
    // confidentiality parameter (no window is made).
    static frmStaff* Instance();
    static frmStaff* OpenInstance();
    // Shows the window (opened from `from`); on the person when id is above 0
    // (the person shown before is replaced without a question). False when no
    // window may open.
    static bool OpenPerson(qint64 id, QWidget* from = nullptr);
    // The main window's openers (face button, toolbar, menu).
    static void RegisterOpener();

    // The editor's state and rules.
    People::PersonEditorModel Model;
    // PID, as other windows set it before UpdateForm.
    qint64& PID = Model.PID;

    void Event_Open();
    void Event_Close();
    void UpdateForm();
    bool SaveRecord();
    void EnableForm(bool enable);
    qint64 GetGenderValue() const;
    // Fills every control from the model (their handlers stay quiet meanwhile).
    void ShowModel();

    // ---- the frame
    RoundedStrip* RectUpdate = nullptr;
    QLabel* UpdateInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QPushButton* cmdSelect = nullptr;
    // ---- Personal
    QLineEdit* txtFirstname = nullptr;
    QLineEdit* txtLastname = nullptr;
    QLineEdit* txtNickname = nullptr;
    QCheckBox* chUseNickname = nullptr;
    QPushButton* cmdFLast = nullptr;
    QLineEdit* txtPName = nullptr;
    SegmentedSelector* segGender = nullptr;
    QLineEdit* txtBirthDate = nullptr;
    QCheckBox* chActive = nullptr;
    QLabel* lblDatesUpdated = nullptr;
    QLineEdit* txtStartDate = nullptr;
    QLineEdit* txtEndDate = nullptr;
    QCheckBox* chContractIn = nullptr;
    QCheckBox* chUpdateIn = nullptr;
    QCheckBox* chSignupComplete = nullptr;
    QLineEdit* txtEMail = nullptr;
    QLineEdit* txtDiet = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLineEdit* txtID = nullptr;
    QLineEdit* txtExternalID = nullptr;
    QLineEdit* txtBarcode = nullptr;
    QPushButton* cmdGetBarcode = nullptr;
    // ---- Camp
    QLabel* lblBunk = nullptr;
    QComboBox* cbxBunk = nullptr;
    QComboBox* cbxUnit = nullptr;
    QComboBox* cbxDept1 = nullptr;
    QLineEdit* txtDept1Target = nullptr;
    QComboBox* cbxDept2 = nullptr;
    QLineEdit* txtDept2Target = nullptr;
    QComboBox* cbxDept3 = nullptr;
    QLineEdit* txtDept3Target = nullptr;
    QCheckBox* chVeteran = nullptr;
    QCheckBox* chXCIT = nullptr;
    QCheckBox* chAllowHoles = nullptr;
    QLineEdit* txtYearsOfService = nullptr;
    // ---- Time Off
    QComboBox* cbxTimeOffPlan = nullptr;
    QComboBox* cbxDayOff = nullptr;
    QLineEdit* txtDayChoice = nullptr;
    QComboBox* cbxNitOff = nullptr;
    QLineEdit* txtNitChoice = nullptr;
    QCheckBox* chSpecialOff = nullptr;
    QPushButton* cmdUpdateOffEventsCurrent = nullptr;
    QPushButton* cmdUpdateOffEventsFuture = nullptr;
    QPushButton* cmdUpdateOffEventsAll = nullptr;
    // ---- Skills
    QTreeWidget* lstSkills = nullptr;
    QComboBox* cbxSource = nullptr;
    RoundedStrip* Rectangle2 = nullptr;
    QLabel* UpdateInfoSkill = nullptr;
    QComboBox* cbxAct = nullptr;
    QLineEdit* txtLevel = nullptr;
    UpDownArrows* udLevel = nullptr;
    QGroupBox* grpInterest = nullptr;
    QCheckBox* chPermission = nullptr;
    QPushButton* cmdUpdateSkill = nullptr;
    QPushButton* cmdAddSkill = nullptr;
    QPushButton* cmdDeleteSkill = nullptr;
    QPushButton* cmdRestore = nullptr;
    QLineEdit* txtQuick = nullptr;

    // The members of the two radio sets by index; nullptr for an index without member.
    QRadioButton* radStaffType(qint64 index) const;
    QRadioButton* radInterest(qint64 index) const;
    // Unselects every member of a set.
    void ClearStaffType();
    void ClearInterest();

    // ---- handlers of the frame
    void cmdOK_Action();
    void cmdApply_Action();
    void cmdCancel_Action();
    void cmdAdd_Action();
    void cmdDelete_Action();
    void cmdSelect_Action();
    // ---- handlers of the pages
    void Field_Change();           // the shared body of the plain edits
    void txtFirstname_TextChange() { Field_Change(); }
    void txtLastname_TextChange() { Field_Change(); }
    void txtNickname_TextChange() { Field_Change(); }
    void chUseNickname_Action() { Field_Change(); }
    void txtPName_TextChange() { Field_Change(); }
    void txtStartDate_TextChange() { Field_Change(); }
    void txtEndDate_TextChange() { Field_Change(); }
    void chContractIn_Action() { Field_Change(); }
    void chUpdateIn_Action() { Field_Change(); }
    void txtNotes_TextChange() { Field_Change(); }
    void txtEMail_TextChange() { Field_Change(); }
    void txtBirthDate_TextChange() { Field_Change(); }
    void txtID_TextChange() { Field_Change(); }
    void txtExternalID_TextChange() { Field_Change(); }
    void chSignupComplete_Action() { Field_Change(); }
    void txtBarcode_TextChange() { Field_Change(); }
    void txtDiet_TextChange() { Field_Change(); }
    void cbxUnit_Change() { Field_Change(); }
    void txtDept1Target_TextChange() { Field_Change(); }
    void txtDept2Target_TextChange() { Field_Change(); }
    void txtDept3Target_TextChange() { Field_Change(); }
    void txtYearsOfService_TextChange() { Field_Change(); }
    void chVeteran_Action() { Field_Change(); }
    void chXCIT_Action() { Field_Change(); }
    void chAllowHoles_Action() { Field_Change(); }
    void txtDayChoice_TextChange() { Field_Change(); }
    void txtNitChoice_TextChange() { Field_Change(); }
    void chSpecialOff_Action() { Field_Change(); }
    void cbxDept1_Change() { cbxDept_Change(); }
    void cbxDept2_Change() { cbxDept_Change(); }
    void cbxDept3_Change() { cbxDept_Change(); }
    void cbxTimeOffPlan_Change() { cbxTimeOff_Change(); }
    void cbxDayOff_Change() { cbxTimeOff_Change(); }
    void cbxNitOff_Change() { cbxTimeOff_Change(); }
    void cmdFLast_Action();
    void chActive_Action();
    void cbxBunk_Change();
    void cbxDept_Change();         // the shared body of the three department popups
    void cbxTimeOff_Change();      // the shared body of the three time-off popups
    void radStaffType_Action(QRadioButton* member);
    void segGender_Pressed(SegmentedSelector* control, int segmentIndex);
    void cmdGetBarcode_Action();
    void cmdUpdateOffEventsCurrent_Action();
    void cmdUpdateOffEventsFuture_Action();
    void cmdUpdateOffEventsAll_Action();
    bool txtDeptTarget_LostFocus(QLineEdit* field);
    bool txtYearsOfService_LostFocus();
    bool txtExternalID_LostFocus();
    // ---- handlers of the skills page
    void lstSkills_Change();
    void cbxSource_Change();
    void cbxAct_Change();
    void radInterest_Action(QRadioButton* member);
    void chPermission_Action();
    void txtLevel_TextChange();
    bool txtLevel_LostFocus();
    void udLevel_Down();
    void udLevel_Up();
    void cmdUpdateSkill_Action();
    void cmdAddSkill_Action();
    void cmdDeleteSkill_Action();
    void cmdRestore_Action();
    // True when the key was taken (Return: character 13, Enter: character 3).
    bool txtQuick_KeyDown(QLineEdit* field, const QString& key);
    void QuickEntry();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit frmStaff(QWidget* parent = nullptr);
    friend class SingleWindow<frmStaff>;
    void fetchControls();
    void wireControls();
    void readFields();
    void showSkills();
    void fitSkillColumns();
    // Runs the leaving check of a field after the focus has moved on; while a
    // check runs no other is started, so two bad fields cannot bounce the focus.
    void checkAfterLeaving(QLineEdit* field, std::function<bool()> check);

    QButtonGroup* staffTypes_ = nullptr;
    QButtonGroup* interests_ = nullptr;
    bool filling_ = false;
    bool checking_ = false;
    bool closed_ = false;
    // The session the window was opened in: once it has ended, the window's
    // saves, additions and deletions write nothing.
    quint64 session_ = Data::SessionSerial();
};
