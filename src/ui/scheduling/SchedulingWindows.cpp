#include "scheduling/SchedulingWindows.h"

#include "app/Windows.h"
#include "mainwindow/frmMain.h"
#include "scheduling/frmAutoSched.h"
#include "scheduling/frmBestFacility.h"
#include "scheduling/frmCamperSched.h"

namespace Scheduling {

namespace {

template <typename W>
void ShowWindow(W* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void RegisterWindowOpeners()
{
    frmMain::SetOpener(WindowId::AutoSched, [](frmMain&, qint64 actLocId) {
        if (actLocId <= 0) return false;
        frmAutoSched* window = frmAutoSched::Instance();
        window->ActLocID = actLocId;
        ShowWindow(window);
        return true;
    });
    frmMain::SetOpener(WindowId::BestFacility, [](frmMain&, qint64) {
        ShowWindow(frmBestFacility::Instance());
        return true;
    });
    frmMain::SetOpener(WindowId::CamperSched, [](frmMain&, qint64) {
        ShowWindow(frmCamperSched::Instance());
        return true;
    });
}

}  // namespace Scheduling
