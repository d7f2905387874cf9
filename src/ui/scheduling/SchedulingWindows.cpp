/*
 * Registers one opener for each scheduling window with Windows: three as lambdas here, two through
 * the window classes' own RegisterOpener.
 */
#include "ui/scheduling/SchedulingWindows.h"

#include "ui/app/Windows.h"
#include "ui/scheduling/frmAutoSched.h"
#include "ui/scheduling/frmBestFacility.h"
#include "ui/scheduling/frmCamperSched.h"
#include "ui/scheduling/frmRule.h"
#include "ui/scheduling/frmTimeOff.h"

namespace Scheduling {

void RegisterWindowOpeners()
{
    Windows::SetOpener(WindowId::AutoSched, [](QWidget* parent, qint64 actLocId) {
        if (actLocId <= 0) return false;
        frmAutoSched* window = frmAutoSched::Instance();
        // Set before the window is shown, because its activation reads ActLocID to fill the
        // location box and the event list; the test above has already turned away ids of 0 or
        // less.
        window->ActLocID = actLocId;
        Windows::ShowInFront(window, parent);
        return true;
    });
    Windows::SetOpener(WindowId::BestFacility, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmBestFacility::Instance(), parent);
        return true;
    });
    Windows::SetOpener(WindowId::CamperSched, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmCamperSched::Instance(), parent);
        return true;
    });
    frmRule::RegisterOpener();
    frmTimeOff::RegisterOpener();
}

}  // namespace Scheduling
