#pragma once
// Making room for a new database on a server (the command-line job
// --create-database): the name checked, what a database of that name holds
// already counted, and the empty database created and connected to. The
// schema itself is BackupRestore::CreateDatabase's.

#include <QString>
#include <QtGlobal>

namespace Data {

class Connection;

// A name a new database may take: 1 to 64 ASCII letters, digits and underscores.
bool ValidDatabaseName(const QString& name);

enum class NewDatabaseResult {
    Ready,        // the connection is on the empty database `name`
    BadName,      // not a valid name; nothing was sent to the server
    Holds,        // the database holds tables, views or stored routines; nothing was changed
    Unreachable,  // the server refused or failed; Error holds its message
};
struct NewDatabaseOutcome {
    NewDatabaseResult Result = NewDatabaseResult::Unreachable;
    qint64 Objects = 0;  // with Holds: how many tables, views and routines it holds
    QString Error;       // with Unreachable
    // The database did not exist and was created here (so undoing the
    // creation drops it whole); set as soon as it was, whatever follows.
    bool MadeDatabase = false;
};

// Connects the connection (its settings name the server; the database name is
// replaced) and counts what database `name` holds. A database that holds
// anything is someone's data and is refused before anything changes. A
// missing one is created (character set latin1), and the connection is
// connected again, now to the empty database.
NewDatabaseOutcome OpenNewDatabase(Connection& connection, const QString& name);

}  // namespace Data
