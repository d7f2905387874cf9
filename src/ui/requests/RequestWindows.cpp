#include "requests/RequestWindows.h"

#include "app/Windows.h"
#include "events/EditorCampers.h"
#include "mainwindow/GridMenu.h"
#include "mainwindow/frmMain.h"
#include "requests/frmCamperSchedEvent.h"
#include "requests/frmRequests.h"
#include "requests/frmRequestsSimple.h"
#include "requests/frmScan.h"
#include "requests/frmSelectCamperEvent.h"

namespace RequestWindows {

namespace {

void Bring(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void RegisterWindowOpeners()
{
    frmMain::SetOpener(WindowId::Requests, [](frmMain&, qint64) {
        Bring(frmRequests::Instance());
        return true;
    });
    frmMain::SetOpener(WindowId::RequestsSimple, [](frmMain&, qint64) {
        Bring(frmRequestsSimple::Instance());
        return true;
    });
    frmMain::SetOpener(WindowId::Scan, [](frmMain&, qint64) {
        Bring(frmScan::Instance());
        return true;
    });
    Events::SetCamperRequestsOpener(&frmCamperSchedEvent::OpenForEvent);
    GridEdit::SetSignupChoiceOpener(&frmSelectCamperEvent::OpenChoice);
}

}  // namespace RequestWindows
