/*
 * Opens the account windows for those entitled to them and closes them at log-out. An opener that
 * refuses returns false before Instance is called, so no window is made.
 */
#include "ui/setup/AccountWindows.h"

#include "data/Data.h"
#include "ui/app/Windows.h"
#include "ui/setup/frmChangePassword.h"
#include "ui/setup/frmUsers.h"

namespace AccountWindows {

namespace {

bool ShowChangePassword(QWidget* parent, qint64)
{
    // Nobody logged in: there is no password to change.
    if (Data::CurrentUserID == 0) return false;
    Windows::ShowInFront(frmChangePassword::Instance(), parent);
    return true;
}

bool ShowUsers(QWidget* parent, qint64)
{
    // The accounts are an administrator's.
    if (!Data::AdminPriv) return false;
    Windows::ShowInFront(frmUsers::Instance(), parent);
    return true;
}

}  // namespace

void RegisterOpeners()
{
    Windows::SetOpener(WindowId::ChangePassword, ShowChangePassword);
    Windows::SetOpener(WindowId::Users, ShowUsers);
}

void CloseAtLogOut()
{
    // OpenInstance is asked instead of Instance, so a window that is not open is not created just
    // to be closed.
    if (frmUsers* users = frmUsers::OpenInstance()) users->close();
    if (frmChangePassword* password = frmChangePassword::OpenInstance()) password->close();
}

}  // namespace AccountWindows
