/*
 * Builds the login status line from the current user's ID, the DatabaseTitle parameter and the
 * connection's settings. User ID 0 ends it early; a null connection leaves database and host empty
 * instead of being dereferenced.
 */
#include "session/UserLine.h"

#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/Lookups.h"

namespace Globals {

QString UserLine()
{
    if (Data::CurrentUserID == 0) return QStringLiteral("Not logged in");
    const QString database = Data::DB ? Data::DB->Settings.DatabaseName : QString();
    const QString host = Data::DB ? Data::DB->Settings.Host : QString();
    return UserFullName(Data::CurrentUserID) + QStringLiteral(" logged in to ") +
           Data::GetDBParam(QStringLiteral("DatabaseTitle"), QString()) + QStringLiteral(" (") + database +
           QStringLiteral(" on ") + host + QLatin1Char(')');
}

}  // namespace Globals
