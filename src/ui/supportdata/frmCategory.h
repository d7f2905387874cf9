#pragma once
// The editor of the activity categories; the main window's menu and
// the activity editor's edit-category button show it. One window at a time.

#include "ui/supportdata/NameEditorWindow.h"

class frmCategory : public NameEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmCategory* Instance();
    static frmCategory* OpenInstance();

    void lstCategory_Change() { List_Change(); }

protected:
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmCategory>;
    explicit frmCategory(QWidget* parent = nullptr);
};
