#pragma once
// The program's start-up: command-line jobs and the windowed run.

#include <QString>


namespace Startup {

// Creates (or re-creates) database `name` on the server named by the
// BRELLWICK_DB_* environment and fills it with an empty schema. Messages go to
// standard error. Returns the process exit code.
int CreateDatabaseFromCommandLine(const QString& name, QString adminPassword);

// Maps the Windows font names of layouts to their metric-compatible fonts.
void MapWindowsFonts();

// Starts the windowed program. Returns the exit code of the event loop.
int RunWindowed();

}  // namespace Startup
