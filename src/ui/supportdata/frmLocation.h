#pragma once
// The location editor: name, area and the three flags of a location, with
// the activity-locations that use it. The main window's menu and the activity
// editor's edit-location button show it; from it the area editor and the
// activity editor open. One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

class frmLocation : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmLocation* Instance();
    static frmLocation* OpenInstance();

    QLineEdit* txtName = nullptr;
    QComboBox* cbxArea = nullptr;
    QCheckBox* chMultiple = nullptr;
    QCheckBox* chMeds = nullptr;
    QCheckBox* chMeals = nullptr;
    QListWidget* lstUsedBy = nullptr;   // each row's data: the ActID
    QToolButton* cmdEditAct = nullptr;
    QToolButton* cmdEditArea = nullptr;

    // The window's handlers under their own names; the behaviour is the
    // record editor's.
    void Event_Opening() { Event_Open(); }
    void Event_Closing() { Event_Close(); }
    void lstLocation_SelectionChanged() { List_Change(); }
    void cmdOK_Pressed() { cmdOK_Action(); }
    void cmdApply_Pressed() { cmdApply_Action(); }
    void cmdCancel_Pressed() { cmdCancel_Action(); }
    void cmdAdd_Pressed() { cmdAdd_Action(); }
    void cmdDelete_Pressed() { cmdDelete_Action(); }
    // Opens the selected activity in the activity editor.
    void cmdEditAct_Pressed();
    // Shows the area editor.
    void cmdEditArea_Pressed();
    // Refills lstUsedBy for the loaded location.
    void UpdateUsedBy();

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;
    void AfterLoad() override { UpdateUsedBy(); }

private:
    friend class SingleWindow<frmLocation>;
    explicit frmLocation(QWidget* parent = nullptr);
};
