#pragma once
// The one way a session ends while the program runs: the log-out, and the
// switch to another schedule database ("Select Schedule" of the main window
// and of the medication window, Options > Database Connections). Each goes
// through the same steps: the open windows are asked to leave (each window's
// registration says whether it closes, after its own save question, or
// reloads; app/Windows.h), the user is logged out, then the database is
// connected and the login window of the new camp asked; the windows follow
// the session's ends through the change feed.

class QWidget;

namespace SelectSchedule {

// Asks the open windows to leave, then logs the user out. False when a
// window's question was answered Cancel: nobody was logged out.
bool LogOut();

// The switch: the windows are asked to leave (false, with nothing changed
// but the windows closed so far, when one cancels), the user is logged out,
// then the connection window (modal) and the connection; a failure gives the
// window once more, and a second failure the caution "Database is not
// connected.". Whatever the outcome, the remembered user (if any) is logged
// in again, and when nobody is logged in after that the login window waits
// until it closes; the main windows then show the new session.
bool ConnectAndLogIn(QWidget* from = nullptr);

// After a switch (and after a new database was made its own): the open main
// windows show the new session and, while a database is connected, the
// missing persons are looked up.
void FollowNewDatabase();

// The connection window of a switch, and the connection (tests put their own
// in place of the modal window; nullptr puts it back).
using ConnectionChooser = void (*)();
void SetConnectionChooser(ConnectionChooser chooser);

}  // namespace SelectSchedule
