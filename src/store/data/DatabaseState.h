#pragma once
// What the store keeps of the open database: caches of names and lookups, the
// parameters read once, the Slack token, column definitions, flags of what has
// been shown for it. Each module registers how to forget its part, from the
// file that holds it, as modules register their options. Connecting to a
// database (a switch, a reconnect, a new database) runs every registered
// forget before anything of the database is read, logging out those of the
// caches; the next reader fills them from the database open then. The user's
// options are no part of it: they stay.

#include <QStringList>

namespace Data {

// When a part is forgotten.
enum class ForgottenAt {
    // At every connect and every log-out: a cache or a memo that the next
    // reader fills again from the open database.
    ConnectAndLogOut,
    // At every connect only: what the connect itself reads again (the camp's
    // words, calendar and title). A log-out keeps it, the database staying open.
    Connect,
};

using ForgetFunction = void (*)();

// Registers a module's part under a name that says what is kept (a second
// registration under the same name replaces the first). Returns true, so that
// a file registers its part where the part lives, before main() runs:
//     const bool kNamesRegistered = Data::RegisterDatabaseState("period names", &ForgetPeriodNames);
bool RegisterDatabaseState(const char* name, ForgetFunction forget,
                           ForgottenAt when = ForgottenAt::ConnectAndLogOut);

// A connect: runs the forget of every part, in the order of registration.
void ForgetDatabaseState();
// A log-out: the same for the parts forgotten at log-outs too.
void ForgetDatabaseStateAtLogOut();

// The names registered, in order (the tests list what is forgotten).
QStringList DatabaseStateNames();

}  // namespace Data
