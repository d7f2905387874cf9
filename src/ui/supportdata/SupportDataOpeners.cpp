#include "supportdata/SupportDataOpeners.h"

#include "app/Windows.h"
#include "mainwindow/frmMain.h"
#include "supportdata/frmEType.h"
#include "supportdata/frmParam.h"
#include "supportdata/frmPeriod.h"
#include "supportdata/frmSession.h"
#include "supportdata/frmSignupDesc.h"
#include "supportdata/frmTravel.h"
#include "supportdata/frmUnit.h"
#include "supportdata/frmBunk.h"
#include "supportdata/frmWithBunk.h"

namespace SupportData {

namespace {

template <typename W>
bool ShowEditor(frmMain&, qint64)
{
    W* window = W::Instance();
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The counselor-with-bunk window for a staff member, or -1 for people picked later.
bool ShowWithBunk(frmMain&, qint64 staffId)
{
    frmWithBunk* window = frmWithBunk::Instance();
    window->StaffID = staffId;
    window->Init();
    window->raise();
    return true;
}

}  // namespace

void RegisterOpeners()
{
    frmMain::SetOpener(WindowId::Period, ShowEditor<frmPeriod>);
    frmMain::SetOpener(WindowId::Session, ShowEditor<frmSession>);
    frmMain::SetOpener(WindowId::SignupDesc, ShowEditor<frmSignupDesc>);
    frmMain::SetOpener(WindowId::Travel, ShowEditor<frmTravel>);
    frmMain::SetOpener(WindowId::Unit, ShowEditor<frmUnit>);
    frmMain::SetOpener(WindowId::Bunk, ShowEditor<frmBunk>);
    frmMain::SetOpener(WindowId::WithBunk, ShowWithBunk);
    frmMain::SetOpener(WindowId::EType, ShowEditor<frmEType>);
    frmMain::SetOpener(WindowId::Param, ShowEditor<frmParam>);
}

}  // namespace SupportData
