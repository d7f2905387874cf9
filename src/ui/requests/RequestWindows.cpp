#include "requests/RequestWindows.h"

#include "app/Windows.h"
#include "events/EditorCampers.h"
#include "requests/frmCamperSchedEvent.h"
#include "requests/frmRequests.h"
#include "requests/frmRequestsSimple.h"
#include "requests/frmScan.h"

namespace RequestWindows {

void RegisterWindowOpeners()
{
    Windows::SetOpener(WindowId::Requests, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmRequests::Instance(), parent);
        return true;
    });
    Windows::SetOpener(WindowId::RequestsSimple, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmRequestsSimple::Instance(), parent);
        return true;
    });
    Windows::SetOpener(WindowId::Scan, [](QWidget* parent, qint64) {
        Windows::ShowInFront(frmScan::Instance(), parent);
        return true;
    });
    Events::SetCamperRequestsOpener(&frmCamperSchedEvent::OpenForEvent);
}

}  // namespace RequestWindows
