/*
 * Binds three window ids, and the event editor's hook for camper requests, to functions that bring
 * the matching window forward.
 */
#include "ui/requests/RequestWindows.h"

#include "events/EditorCampers.h"
#include "ui/app/Windows.h"
#include "ui/requests/frmCamperSchedEvent.h"
#include "ui/requests/frmRequests.h"
#include "ui/requests/frmRequestsSimple.h"
#include "ui/requests/frmScan.h"

namespace RequestWindows {

void RegisterWindowOpeners()
{
    // The number passed to an opener is ignored here, as the window isn't tied to one record.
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
    // This window needs an event id, so it has its own hook.
    Events::SetCamperRequestsOpener(&frmCamperSchedEvent::OpenForEvent);
}

}  // namespace RequestWindows
