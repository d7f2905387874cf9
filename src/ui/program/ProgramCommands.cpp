/*
 * Binds three menu names to two handlers, one that ends the session and shows the login window and
 * one that brings up check-in. Both handlers return true on every path.
 */
#include "ui/program/ProgramCommands.h"

#include "ui/app/Menus.h"
#include "ui/app/Windows.h"
#include "ui/camplife/frmCheckIn.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/setup/SelectSchedule.h"

#include <QString>
#include <QWidget>

namespace ProgramCommands {

namespace {

bool LogIn(QWidget* window)
{
    // Every window leaves the session first; Cancel keeps it.
    if (!SelectSchedule::LogOut()) return true;
    // With no window, or none of its children named lblStatus, nothing is cleared and the login
    // window still shows.
    if (QObject* status = window ? window->findChild<QObject*>(QStringLiteral("lblStatus")) : nullptr)
        status->setProperty("text", QString());
    frmLogin::Instance()->show();
    return true;
}

bool ShowCheckIn(QWidget* from)
{
    Windows::ShowInFront(frmCheckIn::Instance(), from);
    return true;
}

}  // namespace

void Bind()
{
    Menus::SetStartingHandler(QStringLiteral("FileLogin"), LogIn);
    Menus::SetStartingHandler(QStringLiteral("SchedulingCheckIn"), ShowCheckIn);
    Menus::SetStartingHandler(QStringLiteral("ToolsOutofCamporActivities"), ShowCheckIn);
}

}  // namespace ProgramCommands
