#pragma once
// The status line of the main windows: who is logged in to which database.

#include <QString>

namespace Globals {

// "<full name> logged in to <DatabaseTitle> (<database> on <host>)" for the
// logged-in user, "Not logged in" when nobody is.
QString UserLine();

}  // namespace Globals
