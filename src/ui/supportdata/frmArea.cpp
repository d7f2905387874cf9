/*
 * Sets up the area editor by giving the general name editor the area table and the name of its
 * list control, while SingleWindow hands out the window and is told when to release it.
 */
#include "ui/supportdata/frmArea.h"

#include "supportdata/AreasCategories.h"

const FormDesign& frmArea::DesignTable()
{
    static const FormDesign design = MakeDesign(
        {QStringLiteral("frmArea"), QStringLiteral("Areas"), QStringLiteral("Select Area:"), QStringLiteral("lstArea")});
    return design;
}

frmArea* frmArea::Instance() { return SingleWindow<frmArea>::Instance(); }

frmArea* frmArea::OpenInstance() { return SingleWindow<frmArea>::OpenInstance(); }

frmArea::frmArea(QWidget* parent)
    : NameEditorWindow(DesignTable(), AreasCategories::AreaTable(), QStringLiteral("lstArea"), parent)
{
}

void frmArea::ReleaseInstance() { SingleWindow<frmArea>::Release(this); }
