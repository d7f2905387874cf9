#include "ui/setup/SelectSchedule.h"

#include "data/ChangeFeed.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "data/Session.h"
#include "model/People.h"
#include "schema/Connect.h"
#include "session/Globals.h"
#include "ui/app/MainWindowSeam.h"
#include "ui/app/Windows.h"
#include "ui/dialogs/frmLogin.h"
#include "ui/setup/frmDBConnect.h"

namespace SelectSchedule {

namespace {

ConnectionChooser& Chooser()
{
    static ConnectionChooser chooser = nullptr;
    return chooser;
}

void ChooseConnection()
{
    if (Chooser())
        Chooser()();
    else
        frmDBConnect::Instance()->ShowModal();
}

}  // namespace

void SetConnectionChooser(ConnectionChooser chooser) { Chooser() = chooser; }

bool LogOut()
{
    if (!Windows::AskToLeave({Data::SessionEnd::LoggedOut})) return false;
    Globals::Login(Globals::kLogOut, QString(), QString());
    return true;
}

bool ConnectAndLogIn(QWidget*)
{
    if (!Windows::AskToLeave({Data::SessionEnd::LoggedOut, Data::SessionEnd::OtherDatabase})) return false;
    // Nobody of the old camp stays logged in while the other one opens.
    Globals::Login(Globals::kLogOut, QString(), QString());

    bool databaseEnded = false;
    const Data::ChangeSubscription ends([&databaseEnded](const Data::RecordChange& change) {
        if (change.End == Data::SessionEnd::OtherDatabase) databaseEnded = true;
    });
    ChooseConnection();
    if (!Data::ConnectDatabase()) {
        ChooseConnection();
        if (!Data::ConnectDatabase()) {
            MessageBox(kIconCaution, QStringLiteral("Database is not connected."),
                       QStringLiteral("Click Database, then Select/Connect to connect an existing database.  Or click "
                                      "File then Restore to restore from a backup."),
                       QString(), QString(), QString(), 1);
        }
    }

    // The same database chosen again is opened anew all the same: the windows
    // follow as for another one, and nothing of the old session lasts.
    if (!databaseEnded) {
        Data::ReplaceSession(Data::CurrentSession().WithoutUser());
        Data::TellSessionEnd(Data::SessionEnd::OtherDatabase);
    }

    if (Data::DBConnected && !Data::AutoLoginUsername.isEmpty())
        Globals::Login(Globals::kLoginRemembered, Data::AutoLoginUsername, QString());
    if (Data::CurrentUserID == 0) frmLogin::Instance()->ShowModal();
    FollowNewDatabase();
    return true;
}

void FollowNewDatabase()
{
    MainWindowSeam::ShowDatabaseSession();
    // Without a connection there is nothing to look up (the failure was told).
    if (Data::DBConnected) People::ShowMissingPersons(false);
}

}  // namespace SelectSchedule
