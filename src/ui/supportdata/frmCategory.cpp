/*
 * Supplies the shared name editor with what the category editor needs: window title, prompt, list
 * control name and the table from AreasCategories. SingleWindow handles creation and release, and
 * the remaining behaviour is inherited from NameEditorWindow.
 */
#include "ui/supportdata/frmCategory.h"

#include "supportdata/AreasCategories.h"

const FormDesign& frmCategory::DesignTable()
{
    static const FormDesign design = MakeDesign(
        {QStringLiteral("frmCategory"), QStringLiteral("Activity Categories"), QStringLiteral("Select Category:"), QStringLiteral("lstCategory")});
    return design;
}

frmCategory* frmCategory::Instance() { return SingleWindow<frmCategory>::Instance(); }

frmCategory* frmCategory::OpenInstance() { return SingleWindow<frmCategory>::OpenInstance(); }

frmCategory::frmCategory(QWidget* parent)
    : NameEditorWindow(DesignTable(), AreasCategories::CategoryTable(), QStringLiteral("lstCategory"), parent)
{
}

void frmCategory::ReleaseInstance() { SingleWindow<frmCategory>::Release(this); }
