#pragma once
// Making room for a new database on a server (the command-line job
// --create-database): the name checked, what a database of that name holds
// already counted, the empty database created (or found), claimed and
// connected to. The schema itself is BackupRestore::CreateDatabase's.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace Data {

class Connection;

// A name a new database may take: 1 to 64 ASCII letters, digits and underscores.
bool ValidDatabaseName(const QString& name);

enum class NewDatabaseResult {
    Ready,           // the connection is on database `name`, empty but for this creation's claim
    BadName,         // not a valid name; nothing was sent to the server
    Holds,           // the database holds tables, views or stored routines; nothing was changed
    TakenMeanwhile,  // someone else made the database, or put something into it, after it was
                     // counted; nothing of theirs was changed (a claim made here may stand: Claimed)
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
    // This creation's claim (kCreationClaim) was made in the database; set as
    // soon as it was, whatever follows. While it stands, another creation of
    // the name is refused, and what the database comes to hold beside it is
    // this creation's, as long as nobody but a creation writes there.
    bool Claimed = false;
};

// The empty table a creation makes first in the database it fills, the
// claim that no other creation may make there as well. The creation drops it
// when it has succeeded, and with what it made when it fails.
inline const QString kCreationClaim = QStringLiteral("bw_creating");

// Connects the connection (its settings name the server; the database name is
// replaced) and counts what database `name` holds. A database that holds
// anything is someone's data and is refused before anything changes. A
// missing one is created (character set latin1); one that someone else
// creates first is refused. Then the claim is made in it, which fails when
// another creation made its claim first; a database found holding anything
// but the claim then is refused as well. Last the connection is connected
// again, now to the database.
NewDatabaseOutcome OpenNewDatabase(Connection& connection, const QString& name);

// Test seam: called once what database `name` holds has been counted and
// before anything is made there, so that a second workstation can act in
// between. An empty function removes it.
void SetBeforeNewDatabaseMadeHook(std::function<void()> hook);

}  // namespace Data
