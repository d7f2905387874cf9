#pragma once
// The sign-up description editor: the named HTML texts that sign-up events
// point to, with the events that use the description shown. The description
// is edited as HTML source, never rendered. One window at a time.

#include "ui/recordeditor/RecordEditorWindow.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class frmSignupDesc : public RecordEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    static frmSignupDesc* Instance();
    static frmSignupDesc* OpenInstance();

    QLineEdit* txtName = nullptr;
    QPlainTextEdit* txtDesc = nullptr;
    QListWidget* lstEvents = nullptr;

    void lstSD_Change() { List_Change(); }
    // Refills lstEvents for the loaded description (each row's data: its EventID).
    void UpdateEventList();
    // Opens the selected event in the event editor.
    void lstEvents_Change();

protected:
    void EnableForm(bool enabled) override;
    QString ShownName() const override;
    void ReleaseInstance() override;
    void AfterLoad() override { UpdateEventList(); }
    void AfterAdd() override;

private:
    friend class SingleWindow<frmSignupDesc>;
    explicit frmSignupDesc(QWidget* parent = nullptr);
};
