#pragma once
// The event type editor: the event types with their sign-up settings and, for
// the type shown, its set of activity-locations. The set's changes are held
// here until the type is saved; "Show Activities in Set" opens the members'
// schedules in the main window, "Schedule Set" gives every member an event of
// the type wherever the type has one in the active day range. One window at a
// time; the main window opens it.

#include "supportdata/ETypes.h"
#include "ui/recordeditor/RecordEditorWindow.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmEType : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmEType* Instance();
    static frmEType* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtNameOnBunkSched = nullptr;
    QLineEdit* txtDesc = nullptr;
    QComboBox* cbxParent = nullptr;
    QCheckBox* chSchedCampersForGroup = nullptr;
    QCheckBox* chCamperSignup = nullptr;
    QCheckBox* chOverlay = nullptr;
    QCheckBox* chNoStaff = nullptr;
    QLineEdit* txtMinGenderMixedCampers = nullptr;
    QComboBox* cbxSignupStyle = nullptr;
    QLineEdit* txtSignupDesc = nullptr;
    QLineEdit* txtSignupDisplayOrder = nullptr;
    QListWidget* lstEventSet = nullptr;
    QPushButton* cmdAddToSet = nullptr;
    QPushButton* cmdRemoveFromSet = nullptr;
    QPushButton* cmdScheduleSet = nullptr;
    QPushButton* cmdShowSet = nullptr;

    // The set of the type shown, with its pending changes.
    const ETypes::SetEdits& Set() const { return *set_; }

    // Chooses activity-locations for the set: their ids, or nothing when the
    // choice was cancelled. The record selector unless replaced (tests).
    std::function<std::optional<QList<qint64>>()> PickActLocs;

    void lstEType_Change() { List_Change(); }
    // Refills lstEventSet from the set held here (row r is entry r).
    void UpdateSetList();
    void cmdAddToSet_Action();
    void cmdRemoveFromSet_Action();
    void cmdShowSet_Action();
    void cmdScheduleSet_Action();
    // Selects the sign-up style row of that number (none when no row has it).
    void SetSignupStyle(qint64 style);
    // Selects the hidden parent popup's row of that key.
    void SetParent(qint64 eTypeId);

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterLoad() override;
    void AfterOpen() override { ShowDayRange(); }
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<frmEType>;
    struct Parts;
    explicit frmEType(QWidget* parent = nullptr);

public:
    ~frmEType() override;

private:
    frmEType(std::unique_ptr<Parts> parts, QWidget* parent);
    // "Schedule Set" and the active day range.
    void ShowDayRange();
    // The set as stored, after a load or a save.
    void ReloadSet();

    std::unique_ptr<Parts> parts_;
    std::shared_ptr<ETypes::SetEdits> set_;
};
