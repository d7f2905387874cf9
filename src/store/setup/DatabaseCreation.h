#pragma once
// "Create New" of the new-database window and the command-line job
// --create-database, as one operation: the fields checked, the questions asked
// first (confirmation, the new administrator's password), the database opened
// on a connection of its own, filled by the schema code, and only then made the
// program's database, with its entry in the connection list and the new
// administrator logged in. The creation's connection is never reconnected: a
// session lost while it runs fails the creation. The name is claimed on that
// connection's session (Data::CreationClaim) from before anything is counted
// there until the creation has ended: a second creation of the name is
// refused meanwhile, and the claim of a creation whose program or session
// ended is free again, leaving nothing in the database. A failure leaves the
// open database, the session and the list as they were, and what the
// creation made is removed again, under the claim, on a connection of its own
// that names the new database in every statement: the objects of the names
// it makes, the rule account when it made it, and the database itself when it
// made it and nothing else is in it. A database someone else makes or begins
// to fill at the same moment is refused and left as it is, and so is one
// that a creation which did not finish left partly filled (the refusal says
// so, and how to drop it). The camp stands or falls by its schema: a rule
// account that cannot be made (refused rights or another failure) leaves it
// made, with a caution.

#include "schema/Connect.h"

#include <QString>

#include <functional>
#include <optional>

namespace DatabaseCreation {

// Seconds the new connection waits for the server to answer its login.
inline constexpr int kConnectTimeoutSeconds = 15;

enum class Ending {
    Created,         // the database is made, its entry current, the administrator logged in
    MissingFields,   // a field was empty
    NotConfirmed,    // the user did not confirm
    NoFreeSlot,      // the connection list is full
    NoPassword,      // the password question was cancelled
    BadName,         // the database name is no plain identifier
    Unreachable,     // the server refused or could not be reached
    BeingCreated,    // another creation of that name runs now (its claim is held): nothing was changed
    Holds,           // the database holds tables, views or routines (a camp, someone's data, or what
                     // a creation that did not finish left): nothing was changed
    TakenMeanwhile,  // someone else made or began to fill it after it was checked: nothing was changed
    Failed,          // creating failed; what was made is dropped again
    NotOpened,       // made and entered, but connecting to it or logging in failed
};

struct Outcome {
    Ending Result = Ending::Failed;
    qint64 Slot = 0;    // the entry's slot after Created or NotOpened
    QString Message;    // the text told to the user (Unreachable, Holds: for the command line too)
};

// What the operation needs from its caller. Every member may be left empty.
struct Steps {
    // Asks for the new administrator's password (typed twice); nullopt cancels.
    std::function<std::optional<QString>()> AskAdminPassword;
    // Runs when the new database is made and about to replace the open one:
    // the open windows leave the old session. False keeps the open one (the
    // new database stays made and listed, not opened).
    std::function<bool()> LeavingOldDatabase;
    // The schema creation; BackupRestore::CreateDatabase when empty (tests
    // put a failing one in its place).
    std::function<bool(const QString& adminPassword)> Create;
    // False skips the "Are you sure?" question (the command line was asked already).
    bool Confirm = true;
    // False keeps the connection list and the session alone: the command line
    // only makes the database.
    bool OpenAfterwards = true;
};

// The whole "Create New". Messages go through the prompter; none is shown
// while the new database is half made but the schema code's own.
Outcome CreateNew(const Data::ConnectionEntry& entry, const Steps& steps);

}  // namespace DatabaseCreation
