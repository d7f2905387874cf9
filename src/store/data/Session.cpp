// The current session and its serial numbers.

#include "data/Session.h"

#include "data/ChangeFeed.h"
#include "data/DatabaseState.h"

#include <utility>

namespace Data {

// Constant-initialized, so start-up code in other source files can read it before main begins.
constinit Session SessionStorage;

namespace {
quint64 gLastSerial = 0;

std::function<void()>& LoggedOutHook()
{
    static std::function<void()> hook;
    return hook;
}
}  // namespace

Session Session::WithoutUser() const
{
    Session next;
    next.Connected = Connected;
    next.Server = Server;
    next.Database = Database;
    next.DBID = DBID;
    return next;
}

const Session& CurrentSession() { return SessionStorage; }

quint64 SessionSerial() { return SessionStorage.Serial; }

// Serial 0 never lasts: a holder that noted it before the first ReplaceSession would otherwise
// match the untouched storage.
bool SessionLasts(quint64 serial) { return serial != 0 && serial == SessionStorage.Serial; }

void ReplaceSession(Session next)
{
    // Whatever number next brings along is overwritten, so even a copy of the current session
    // counts as a new one.
    next.Serial = ++gLastSerial;
    SessionStorage = std::move(next);
}

void ResetSession() { ReplaceSession(Session()); }

void EndLogin()
{
    // Read first, because the replacement clears UserID.
    const bool wasLoggedIn = SessionStorage.LoggedIn();
    ReplaceSession(SessionStorage.WithoutUser());
    // With nobody logged in the serial has still moved on, but caches, hook and feed are left
    // alone.
    if (!wasLoggedIn) return;
    // The next login (here or in another database) reads the caches afresh.
    ForgetDatabaseStateAtLogOut();
    if (LoggedOutHook()) LoggedOutHook()();
    TellSessionEnd(SessionEnd::LoggedOut);
}

void SetLoggedOutHook(std::function<void()> hook) { LoggedOutHook() = std::move(hook); }

}  // namespace Data
