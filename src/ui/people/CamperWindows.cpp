/*
 * Registers two openers by WindowId: camper requests builds a new window for the given id on each
 * call, while the viewer ignores both arguments and brings its single window to the front.
 */
#include "ui/people/CamperWindows.h"

#include "ui/app/Windows.h"
#include "ui/people/frmCamperRequests.h"
#include "ui/people/frmCamperView.h"

namespace CamperWindows {

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::CamperRequests, [](QWidget* parent, qint64 staffId) {
        frmCamperRequests::OpenForCamper(staffId, parent);
        return true;
    });
    // Shown without a parent window, full screen.
    Windows::SetOpener(WindowId::CamperView, [](QWidget*, qint64) {
        frmCamperView* window = frmCamperView::Instance();
        window->show();
        window->raise();
        window->activateWindow();
        return true;
    });
}

}  // namespace CamperWindows
