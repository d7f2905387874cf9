#pragma once
// The travel-rule editor: the rules whose moves between areas the schedule
// checks report as errors, each a period list ("*" for any) and an area list
// with a description built from their names. One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmTravel : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmTravel* Instance();
    static frmTravel* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtPeriodIDs = nullptr;
    QLineEdit* txtAreaIDs = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QCheckBox* chEnabled = nullptr;
    QPushButton* cmdUpdateDesc = nullptr;
    QLabel* lblInfo = nullptr;

    void lstTravel_Change() { List_Change(); }
    // Leaving either list field and Update Description: the lists cleaned,
    // the description rebuilt.
    void cmdUpdateDesc_Action() { UpdateDesc(); }
    // Both list fields in their stored form; an unmodified form stays unmodified.
    void CleanIDs();
    // CleanIDs, then the description of the two lists (kept after a failed query).
    void UpdateDesc();

protected:
    void FillForm(const RecordEditor::LoadedRecord& record) override;
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmTravel>;
    explicit frmTravel(QWidget* parent = nullptr);
};
