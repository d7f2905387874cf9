#pragma once
// The scheduling parameter editor: the named weight sets with which the staff
// scheduling assistant scores candidates. The camp's words for a bunk, a unit
// and a senior trainee stand in the weights' captions. One window at a time;
// the main window and the staff assistant open it.

#include "ui/recordeditor/RecordEditorWindow.h"

#include <array>

class QLineEdit;

class frmParam : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmParam* Instance();
    static frmParam* OpenInstance();

    QLineEdit* txtName = nullptr;
    // txtAvailable .. txtInterest, in the order of the weight columns.
    std::array<QLineEdit*, 12> Weights{};

    void lstParam_Change() { List_Change(); }

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmParam>;
    explicit frmParam(QWidget* parent = nullptr);
};
