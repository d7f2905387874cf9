#pragma once
// The custom rule editor: the office's own checks, each a named SELECT over a
// day range whose findings name records of one kind. Administrators keep the
// rules; anyone may run the selected rule, as stored, into a new issue list.
// One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmRule : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmRule* Instance();
    static frmRule* OpenInstance();
    // Opens the editor for WindowId::Rule.
    static void RegisterOpener();

    QLineEdit* txtName = nullptr;
    QCheckBox* chEnabled = nullptr;
    QComboBox* cbxRecType = nullptr;
    QLineEdit* txtDesc = nullptr;
    QPlainTextEdit* txtSQL = nullptr;
    QPushButton* cmdRunRule = nullptr;

    void lstRules_Change() { List_Change(); }
    // Runs the selected rule as stored (unsaved edits are neither used nor
    // saved) into a new issue list.
    void cmdRunRule_Action();

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterAdd() override;

private:
    friend class SingleWindow<frmRule>;
    explicit frmRule(QWidget* parent = nullptr);
};
