#include "supportdata/SupportDataOpeners.h"

#include "app/Windows.h"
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
bool ShowEditor(QWidget* parent, qint64)
{
    Windows::ShowInFront(W::Instance(), parent);
    return true;
}

// The counselor-with-bunk window for a staff member, or -1 for people picked later.
bool ShowWithBunk(QWidget* parent, qint64 staffId)
{
    frmWithBunk* window = frmWithBunk::Instance();
    window->StaffID = staffId;
    window->Init();
    Windows::ShowInFront(window, parent);
    return true;
}

}  // namespace

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::Period, ShowEditor<frmPeriod>);
    Windows::SetOpener(WindowId::Session, ShowEditor<frmSession>);
    Windows::SetOpener(WindowId::SignupDesc, ShowEditor<frmSignupDesc>);
    Windows::SetOpener(WindowId::Travel, ShowEditor<frmTravel>);
    Windows::SetOpener(WindowId::Unit, ShowEditor<frmUnit>);
    Windows::SetOpener(WindowId::Bunk, ShowEditor<frmBunk>);
    Windows::SetOpener(WindowId::WithBunk, ShowWithBunk);
    Windows::SetOpener(WindowId::EType, ShowEditor<frmEType>);
    Windows::SetOpener(WindowId::Param, ShowEditor<frmParam>);
}

}  // namespace SupportData
