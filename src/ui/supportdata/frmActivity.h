#pragma once
// The activity editor: the list of activities, one activity's names, rules
// and options on six pages, and its location names, edited in memory and
// saved with the activity. The main window, the location editor and the issue
// list open it on one activity by selecting its row. One window at a time.

#include "supportdata/ActivityRecords.h"
#include "ui/recordeditor/RecordEditorWindow.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class frmActivity : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmActivity* Instance();
    static frmActivity* OpenInstance();

    // Shows the window (opened from `from`) and selects the activity's row, which loads it.
    void ShowActivity(qint64 actId, QWidget* from = nullptr);

    QTreeWidget* lstAct = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtAbbrev = nullptr;
    QLineEdit* txtNameOnSchedules = nullptr;
    QLineEdit* txtDescription = nullptr;
    QComboBox* cbxDept = nullptr;
    QComboBox* cbxCategory = nullptr;
    QTabWidget* tabActivity = nullptr;
    QToolButton* cmdEditLoc = nullptr;
    QToolButton* cmdEditDept = nullptr;
    QToolButton* cmdEditCat = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    // Page 1: the location names.
    QListWidget* lstLocNames = nullptr;
    QLineEdit* txtLocName = nullptr;
    QComboBox* cbxLoc = nullptr;
    QComboBox* cbxQuality = nullptr;
    QCheckBox* chRainyDay = nullptr;
    QCheckBox* chHotDay = nullptr;
    QCheckBox* chFindable = nullptr;
    QLabel* UpdateInfoActLoc = nullptr;
    QPushButton* cmdAddActLoc = nullptr;
    QPushButton* cmdUpdateActLoc = nullptr;
    QPushButton* cmdDeleteActLoc = nullptr;
    QPushButton* cmdRestoreActLoc = nullptr;
    // Pages 2 to 6.
    QCheckBox *chBunkOnBunk = nullptr, *chBunkOnStaff = nullptr, *chShowRecurring = nullptr, *chStaffOnBunk = nullptr,
              *chETypeOnBunk = nullptr, *chStaffOnStaff = nullptr, *chSelectWithAll = nullptr, *chSched = nullptr,
              *chTimeOff = nullptr, *chSpecialTimeOff = nullptr, *chMasterCal = nullptr, *chMedsNeeded = nullptr,
              *chSpecialMeals = nullptr, *chConsecutive = nullptr, *chSameGenderStaff = nullptr,
              *chPermission = nullptr, *chMaxCampersHardLimit = nullptr;
    QComboBox* cbxAltSkill = nullptr;
    QLabel* lblAltSkill = nullptr;
    QLineEdit *txtMaxPerDayBunk = nullptr, *txtMaxBunks = nullptr, *txtSkillReq = nullptr,
              *txtMaxPerDayStaff = nullptr, *txtMinStaff = nullptr, *txtStaffRatio = nullptr,
              *txtMinSkilledStaff = nullptr, *txtMinAgeCamper = nullptr, *txtMaxPerDayCamper = nullptr,
              *txtMinCampers = nullptr, *txtMaxCampers = nullptr, *txtTargetCampers = nullptr,
              *txtPrecedenceCampers = nullptr, *txtCost = nullptr, *txtMinGenderMixedCampers = nullptr,
              *txtSignupName = nullptr;
    QPlainTextEdit* txtSignupDesc = nullptr;
    // A member of the caption set by its index (0-6, 10-29).
    QLabel* Labels(int index) const;

    // The location names of the shown activity.
    ActivityRecords::LocNames& LocNames() { return editor_->Names; }
    qint64 LastActLoc() const { return editor_->Names.LastActLoc(); }
    qint64 ActLocID = 0;      // of the selected location name; 0 for none or one not saved yet
    qint64 ActLocIndex = -1;  // the selected location name; -1 for none

    // The window's handlers under their own names.
    void lstAct_SelectionChanged() { List_Change(); }
    void txtName_LostFocus();
    void txtAbbrev_LostFocus();
    void cmdEditLoc_Pressed();
    void cmdEditDept_Pressed();
    void cmdEditCat_Pressed();
    void lstLocNames_Change();
    void cmdAddActLoc_Action();
    void cmdUpdateActLoc_Action();
    void cmdDeleteActLoc_Action();
    void cmdRestoreActLoc_Action();

    // The location names in the list, "(Update)" / "(Delete)" after the
    // marked ones; selects the row of index (-1: none).
    void UpdateActLocList(qint64 index);
    // Shows the selected location name in the editing controls. The marked
    // names are written by the activity's save alone (LocNames::Write, in the
    // save's transaction): the window writes none on its own.
    void UpdateActLocForm();

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;
    void AfterLoad() override;
    void AfterSave() override;
    void OfferSave() override;

private:
    friend class SingleWindow<frmActivity>;
    explicit frmActivity(QWidget* parent = nullptr);
    frmActivity(std::unique_ptr<ActivityRecords::ActivityEditor> editor, QWidget* parent);

    std::unique_ptr<ActivityRecords::ActivityEditor> editor_;
    qint64 deptId_ = 0;   // the loaded activity's stored department
    // The user has typed into the location-name fields since they last showed
    // a row: Add takes what they hold rather than dropping it.
    bool locNameTyped_ = false;
};
