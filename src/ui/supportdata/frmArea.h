#pragma once
// The editor of the areas that group the locations; the main window's menu and
// the location editor's edit-area button show it. One window at a time.

#include "ui/supportdata/NameEditorWindow.h"

class frmArea : public NameEditorWindow {
    Q_OBJECT
public:
    static const FormDesign& DesignTable();
    // The open window, or a new one (shown by the caller).
    static frmArea* Instance();
    static frmArea* OpenInstance();

    void lstArea_Change() { List_Change(); }

protected:
    void ReleaseInstance() override;

private:
    friend class SingleWindow<frmArea>;
    explicit frmArea(QWidget* parent = nullptr);
};
