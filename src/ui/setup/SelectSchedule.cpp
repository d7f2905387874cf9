#include "setup/SelectSchedule.h"

#include "data/Connect.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "mainwindow/frmLogin.h"
#include "session/Globals.h"
#include "setup/frmDBConnect.h"

namespace SelectSchedule {

void ConnectAndLogIn()
{
    frmDBConnect::Instance()->ShowModal();
    if (!Data::ConnectDatabase()) {
        frmDBConnect::Instance()->ShowModal();
        if (!Data::ConnectDatabase()) {
            MessageBox(kIconCaution, QStringLiteral("Database is not connected."),
                       QStringLiteral("Click Database, then Select/Connect to connect an existing database.  Or click "
                                      "File then Restore to restore from a backup."),
                       QString(), QString(), QString(), 1);
        }
    }

    Globals::Login(Globals::kLogOut, QString(), QString());
    if (!Data::AutoLoginUsername.isEmpty())
        Globals::Login(Globals::kLoginRemembered, Data::AutoLoginUsername, QString());
    if (Data::CurrentUserID == 0) frmLogin::Instance()->ShowModal();
}

}  // namespace SelectSchedule
