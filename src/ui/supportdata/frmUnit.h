#pragma once
// The unit editor: the units that group bunks, each with its leader,
// assistant leader, default staff member and display order. The camp's words
// for a unit and for units stand in its title and captions. One window at a
// time; the main window and the bunk editor open it.

#include "ui/recordeditor/RecordEditorWindow.h"

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class frmUnit : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmUnit* Instance();
    static frmUnit* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtHeadName = nullptr;
    QLineEdit* txtAsstName = nullptr;
    QLineEdit* txtDefaultName = nullptr;
    QLineEdit* txtLevel = nullptr;
    QPushButton* cmdSelectLdr = nullptr;
    QPushButton* cmdDelLdr = nullptr;
    QPushButton* cmdSelectAsst = nullptr;
    QPushButton* cmdDelAsst = nullptr;
    QPushButton* cmdSelectDefault = nullptr;
    QPushButton* cmdDelDefault = nullptr;

    // The StaffIDs of the people shown; 0 for nobody.
    qint64 LeaderID = 0;
    qint64 AsstID = 0;
    qint64 DefaultID = 0;

    // Picks one staff member: the StaffID, or nothing when the pick was
    // cancelled. The person picker unless replaced (a test answers for it).
    std::function<std::optional<qint64>()> PickPerson;

    void lstUnit_Change() { List_Change(); }
    void cmdSelectLdr_Action() { ChoosePerson(LeaderID, txtHeadName); }
    void cmdSelectAsst_Action() { ChoosePerson(AsstID, txtAsstName); }
    void cmdSelectDefault_Action() { ChoosePerson(DefaultID, txtDefaultName); }
    void cmdDelLdr_Action() { ClearPerson(LeaderID, txtHeadName); }
    void cmdDelAsst_Action() { ClearPerson(AsstID, txtAsstName); }
    void cmdDelDefault_Action() { ClearPerson(DefaultID, txtDefaultName); }

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    RecordEditor::Values ReadForm() const override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmUnit>;
    explicit frmUnit(QWidget* parent = nullptr);
    // A cancelled pick leaves the person as it was.
    void ChoosePerson(qint64& id, QLineEdit* nameField);
    void ClearPerson(qint64& id, QLineEdit* nameField);
};
