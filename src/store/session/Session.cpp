// The current session and its serial numbers.

#include "session/Session.h"

namespace Data {

// Keeps the current session and numbers each replacement, so that code holding an earlier serial
// can tell its session has ended.
constinit Session SessionStorage;

namespace {
quint64 gLastSerial = 0;
}  // namespace

Session Session::WithoutUser() const
{
    // Starts from defaults: a field not copied below is dropped, Serial included.
    Session next;
    next.Connected = Connected;
    next.Server = Server;
    next.Database = Database;
    next.DBID = DBID;
    return next;
}

const Session& CurrentSession() { return SessionStorage; }

quint64 SessionSerial() { return SessionStorage.Serial; }

// 0 never counts as lasting; the first replacement gets 1.
bool SessionLasts(quint64 serial) { return serial != 0 && serial == SessionStorage.Serial; }

void ReplaceSession(Session next)
{
    // Overwrites any serial the passed copy carried, so even putting back the same session ends
    // earlier serials.
    next.Serial = ++gLastSerial;
    SessionStorage = std::move(next);
}

void ResetSession() { ReplaceSession(Session()); }

}  // namespace Data
