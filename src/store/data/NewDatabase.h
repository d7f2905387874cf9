#pragma once
// Making room for a new database on a server (the new-database window and
// the command-line job --create-database): the name checked and claimed, what
// a database of that name holds already counted, the empty database created
// (or found) and connected to. The schema itself is
// BackupRestore::CreateDatabase's.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Data {

class Connection;
class CreationClaim;

// A name a new database may take: 1 to 64 ASCII letters, digits and underscores.
bool ValidDatabaseName(const QString& name);

enum class NewDatabaseResult {
    Ready,           // the connection is on database `name`, which holds nothing; the claim is held
    BadName,         // not a valid name; nothing was sent to the server
    BeingCreated,    // another creation holds the name's claim: it is making that database now;
                     // nothing was changed
    Holds,           // the database holds tables, views or stored routines; nothing was changed
                     // (the claim is held, so that the caller looks at what it holds undisturbed)
    TakenMeanwhile,  // someone else made the database, or put something into it, after it was
                     // counted; nothing of theirs was changed
    Unreachable,     // the server refused or failed; Error holds its message
};
struct NewDatabaseOutcome {
    NewDatabaseResult Result = NewDatabaseResult::Unreachable;
    qint64 Objects = 0;  // with Holds: how many tables, views and routines it holds
    QString Error;       // with Unreachable
    // The database did not exist and was created here by a CREATE DATABASE
    // that would have failed on one made by anyone else; set as soon as it
    // was, whatever follows.
    bool MadeDatabase = false;
};

// Connects the connection (its settings name the server; the database name is
// replaced) and takes the creation's claim of `name` on it (CreationClaim),
// without waiting: a name another creation is making is refused before
// anything is counted. Then counts what database `name` holds. A database
// that holds anything is someone's data (or what a creation that did not
// finish left) and is refused before anything changes. A missing one is
// created (character set latin1); one that someone else creates first is
// refused, and so is one found holding anything once it is there. Last the
// session makes the database its own (no second session: the claim stays
// with it). The claim is held on return with Ready and Holds, and released
// (its session still open) with every other result.
NewDatabaseOutcome OpenNewDatabase(Connection& connection, const QString& name, CreationClaim& claim);

// Test seam: called once the name is claimed and what database `name` holds
// has been counted, before anything is made there, so that a second
// workstation can act in between. An empty function removes it.
void SetBeforeNewDatabaseMadeHook(std::function<void()> hook);

}  // namespace Data
