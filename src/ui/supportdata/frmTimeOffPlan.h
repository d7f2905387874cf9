#pragma once
// The time-off plan editor: the list of plans, the plan's name and its
// entries (a time-off activity/location on a day of camp in a period), edited
// in memory and saved with the plan. Changing anything needs the update and
// the administrator right. One window at a time, opened from the Database menu.

#include "supportdata/TimeOffPlanStore.h"
#include "ui/recordeditor/RecordEditorWindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class frmTimeOffPlan : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmTimeOffPlan* Instance();
    static frmTimeOffPlan* OpenInstance();
    // Registers how WindowId::TimeOffPlan opens: the one window, shown in front.
    static void RegisterOpener();

    QTreeWidget* lstPlans = nullptr;
    QLineEdit* txtName = nullptr;
    QListWidget* lstEntries = nullptr;
    QLabel* UpdateInfoEntry = nullptr;
    QComboBox* cbxActLoc = nullptr;
    QLineEdit* txtEntryDate = nullptr;
    QToolButton* cmdGetEntryDate = nullptr;
    QLabel* txtEntryDay = nullptr;
    QComboBox* cbxPeriodID = nullptr;
    QPushButton* cmdUpdateEntry = nullptr;
    QPushButton* cmdAddEntry = nullptr;
    QPushButton* cmdRestoreEntry = nullptr;
    QPushButton* cmdDeleteEntry = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    // A member of the caption set by its index (2 and 3).
    QLabel* Labels(int index) const;

    // The pending entries of the plan shown.
    TimeOffPlanStore::PendingEntries& Entries() { return editor_->Entries; }
    qint64 LastEntry() const { return editor_->Entries.LastEntry(); }
    qint64 EntryID = 0;            // of the selected entry; 0 for none or one not saved yet
    qint64 TOEIndex = -1;          // the selected entry; -1 for none
    qint64 SelectedDayOfCamp = 0;  // the day of the date in the entry form

    void lstPlans_Change() { List_Change(); }
    void lstEntries_Change();
    void cmdAddEntry_Action();
    void cmdUpdateEntry_Action();
    void cmdDeleteEntry_Action();
    void cmdRestoreEntry_Action();
    void txtEntryDate_LostFocus();
    void cmdGetEntryDate_Pressed();

    // The entries in the list, "(Update)" / "(Delete)" after the marked
    // ones; selects the row of index (-1: none), which shows it in the form.
    void UpdateEntryList(qint64 index);
    // Shows the selected entry in the entry form.
    void UpdateEntryForm();

protected:
    bool ReadRecord(qint64 key, RecordEditor::LoadedRecord& record) override;
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;
    void AfterSave() override;
    void AfterDelete() override;
    void OfferSave() override;

private:
    friend class SingleWindow<frmTimeOffPlan>;
    explicit frmTimeOffPlan(QWidget* parent = nullptr);
    frmTimeOffPlan(std::unique_ptr<TimeOffPlanStore::PlanEditor> editor, QWidget* parent);

    // The selected entry's row; -1 for none.
    int SelectedEntryRow() const;
    // The row tag of the popup's selected row; 0 for none.
    static qint64 SelectedTag(const QComboBox* popup);
    static void SelectTag(QComboBox* popup, qint64 tag);
    // An edit of the entries: the plan holds unsaved changes.
    void EntriesEdited();

    std::unique_ptr<TimeOffPlanStore::PlanEditor> editor_;
};
