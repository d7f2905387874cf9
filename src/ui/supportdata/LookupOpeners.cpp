#include "supportdata/LookupOpeners.h"

#include "app/Windows.h"
#include "mainwindow/frmMain.h"
#include "supportdata/frmActivity.h"
#include "supportdata/frmArea.h"
#include "supportdata/frmCategory.h"
#include "supportdata/frmDept.h"
#include "supportdata/frmLocation.h"

namespace LookupEditors {

namespace {

template <typename W>
bool ShowEditor(frmMain&, qint64)
{
    W::Instance()->ShowInFront();
    return true;
}

// An id selects that activity's row, which loads it.
bool ShowActivity(frmMain&, qint64 actId)
{
    frmActivity::Instance()->ShowActivity(actId);
    return true;
}

}  // namespace

void RegisterOpeners()
{
    frmMain::SetOpener(WindowId::Activity, ShowActivity);
    frmMain::SetOpener(WindowId::Area, ShowEditor<frmArea>);
    frmMain::SetOpener(WindowId::Category, ShowEditor<frmCategory>);
    frmMain::SetOpener(WindowId::Dept, ShowEditor<frmDept>);
    frmMain::SetOpener(WindowId::Location, ShowEditor<frmLocation>);
}

}  // namespace LookupEditors
