#pragma once
// The department editor: name, description, head and assistant head, the
// event roster spacing and the two roster options. The main window's menu
// and the activity editor's edit-department button show it. One window at a
// time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QCheckBox;
class QLineEdit;
class QToolButton;

class frmDept : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmDept* Instance();
    static frmDept* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtDescription = nullptr;
    QLineEdit* txtHeadName = nullptr;
    QLineEdit* txtAsstHeadName = nullptr;
    QLineEdit* txtEventRosterSpacing = nullptr;
    QCheckBox* chPrintDeptRosters = nullptr;
    QCheckBox* chShowRecurring = nullptr;
    QToolButton* cmdSelectDeptHd = nullptr;
    QToolButton* cmdDelDeptHd = nullptr;
    QToolButton* cmdSelectDeptAsst = nullptr;
    QToolButton* cmdDelDeptAsst = nullptr;

    // The StaffIDs of the head and the assistant head in the form; 0 for none.
    qint64 HeadID = 0;
    qint64 AsstHeadID = 0;

    void lstDept_Change() { List_Change(); }
    // False when the spacing was refused (the focus is put back).
    bool txtEventRosterSpacing_LostFocus();
    // Picks a staff member; a cancelled pick leaves the person as it was.
    void cmdSelectDeptHd_Action();
    void cmdSelectDeptAsst_Action();
    // Clears the person.
    void cmdDelDeptHd_Action();
    void cmdDelDeptAsst_Action();

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmDept>;
    explicit frmDept(QWidget* parent = nullptr);
    void PickPerson(qint64& staffId, QLineEdit* shown);
    void ClearPerson(qint64& staffId, QLineEdit* shown);
};
