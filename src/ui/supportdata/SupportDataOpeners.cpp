/*
 * Registers a function for each of nine window ids, so that code elsewhere can open an editor by
 * its id alone. An opener fetches the single instance of its window class and passes it to
 * Windows::ShowInFront with the caller's window; the one for WithBunk also hands over a staff id
 * first.
 */
#include "ui/supportdata/SupportDataOpeners.h"

#include "ui/app/Windows.h"
#include "ui/supportdata/frmBunk.h"
#include "ui/supportdata/frmEType.h"
#include "ui/supportdata/frmParam.h"
#include "ui/supportdata/frmPeriod.h"
#include "ui/supportdata/frmSession.h"
#include "ui/supportdata/frmSignupDesc.h"
#include "ui/supportdata/frmTravel.h"
#include "ui/supportdata/frmUnit.h"
#include "ui/supportdata/frmWithBunk.h"

namespace SupportData {

namespace {

template <typename W>
bool ShowEditor(QWidget* parent, qint64)
{
    // The second argument is left unnamed: these editors ignore the id.
    Windows::ShowInFront(W::Instance(), parent);
    return true;
}

// The counselor-with-bunk window for a staff member, or -1 for people picked later.
bool ShowWithBunk(QWidget* parent, qint64 staffId)
{
    frmWithBunk* window = frmWithBunk::Instance();
    // The instance is reused, so the last caller's id is overwritten before Init runs.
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
