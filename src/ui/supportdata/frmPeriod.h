#pragma once
// The period editor: the periods of the camp day with their order, type,
// medication time and header lines. One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class frmPeriod : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmPeriod* Instance();
    static frmPeriod* OpenInstance();

    QLineEdit* txtName = nullptr;
    QLineEdit* txtDisplayOrder = nullptr;
    QLineEdit* txtHeader[5] = {};
    QComboBox* cbxMedTime = nullptr;
    // Index 0 "Unknown" (never shown), 1 "Activity", 2 "Meal".
    QRadioButton* radType(int index) const;

    void lstPeriod_Change() { List_Change(); }
    bool txtDisplayOrder_LostFocus();

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterOpen() override;

private:
    friend class SingleWindow<frmPeriod>;
    explicit frmPeriod(QWidget* parent = nullptr);
};
