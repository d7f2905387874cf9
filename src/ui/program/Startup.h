#pragma once
// The program's start-up: command-line jobs, and the windowed run with the
// steps of the application's open and close events. The steps are separate
// functions so that tests can run them one by one without an event loop.

#include "ui/app/Quitting.h"

#include <QString>

class BrellwickApplication;

namespace Startup {

// Creates database `name` on the server named by the BRELLWICK_DB_*
// environment and fills it with an empty schema. A database of that name that
// already holds tables, views or stored routines is refused and left as it
// is; an existing empty one is filled. Messages go to standard error. Returns
// the process exit code: 0 created, 1 the server or the creation failed,
// 2 bad arguments or no server named, 3 refused because the database holds
// something already.
int CreateDatabaseFromCommandLine(const QString& name, QString adminPassword);

// ---------------------------------------------------------------- project

// Before the application object exists: file types (the list and the set).
void InitializeProject();
// Once the application object exists: its name and version data, the
// program's faces and application font (app/AppFonts.h), the pictures, and the program's handlers that do not
// belong to one window (Help > About).
void SetUpApplication();
// The windows' openers, and what every window does when its session ends
// (app/Windows.h); part of SetUpApplication.
void RegisterWindows();
void RegisterSessionEnds();
// Connects the store's seams to the windows: the trace window, the scanner's
// beep, the type-ahead's beep, the progress dialog, and what a login shows;
// and the menus' Login and Check In (program/ProgramCommands.h). The message
// prompter is installed apart (tests keep their scripted one).
void InstallWindowSeams();

// Runs the windowed program: the open event once the event loop runs, the
// close event when it quits. Returns the event loop's exit code.
int RunWindowed(BrellwickApplication& app);

// ---------------------------------------------------------------- quitting

// RequestQuit and QuitRequested: app/Quitting.h.

// ---------------------------------------------------------------- open event

// The open event: every step below in order, stopping early when a quit was
// requested. True when it ran to its end (App().AppStarted is then set).
bool EventOpen();

// Steps 1 to 7: automatic quitting held off while the start-up dialogs come
// and go, the product folder (false, with the quit requested, when it cannot
// be made), the cipher key settings, the settings files, the trace window and
// debug.log.
bool OpenSettings();
// Steps 8 and 9: the field table and a new, unconnected connection object.
void PrepareDatabase();
// Steps 10 and 11: the connection, with the connection window on a first run
// and once more after a failure. A connection named by the BRELLWICK_DB_*
// environment fills slot 1 and is used in place of the first-run window.
void ConnectAtStart();
// Steps 12 to 14: the active day range, the random generator, the period-name cache.
void PrepareSession();
// Steps 15 and 16: the remembered login, then the login window while nobody is logged in.
void LogInAtStart();
// Step 17: the check-in window when it was open at the last exit.
void ShowCheckInAtStart();
// Step 18: the start is complete. From now on the program quits when its last
// window closes, at once when no window is open.
void FinishOpen();

// ---------------------------------------------------------------- close event

// At exit, after a complete start only: the window places, then the options
// (connections sorted by name). The writers themselves wait for a main window.
void EventClose();

// Forgets a quit request and lets the program quit on its last window again (tests).
void ResetState();

}  // namespace Startup
