/*
 * Ties five window ids to functions that bring the matching editor's single window to the front.
 * Four share one template; the activity editor has its own function because it alone uses the id
 * it is given.
 */
#include "ui/supportdata/LookupOpeners.h"

#include "ui/app/Windows.h"
#include "ui/supportdata/frmActivity.h"
#include "ui/supportdata/frmArea.h"
#include "ui/supportdata/frmCategory.h"
#include "ui/supportdata/frmDept.h"
#include "ui/supportdata/frmLocation.h"

namespace LookupEditors {

namespace {

// The id is left unnamed because it is ignored: 7 and 0 show the same window.
template <typename W>
bool ShowEditor(QWidget* parent, qint64)
{
    Windows::ShowInFront(W::Instance(), parent);
    return true;
}

// An id selects that activity's row, which loads it.
bool ShowActivity(QWidget* parent, qint64 actId)
{
    frmActivity::Instance()->ShowActivity(actId, parent);
    return true;
}

}  // namespace

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::Activity, ShowActivity);
    Windows::SetOpener(WindowId::Area, ShowEditor<frmArea>);
    Windows::SetOpener(WindowId::Category, ShowEditor<frmCategory>);
    Windows::SetOpener(WindowId::Dept, ShowEditor<frmDept>);
    Windows::SetOpener(WindowId::Location, ShowEditor<frmLocation>);
}

}  // namespace LookupEditors
