#pragma once
// Choosing the schedule database again while the program runs and logging in
// to it, as "Open Schedule" of the main window and "Select Schedule" of the
// medication window do. What each window clears before and shows after is
// its own.

namespace SelectSchedule {

// The connection window (modal), then the connection; a failure gives the
// window once more, and a second failure the caution "Database is not
// connected.". Whatever the outcome, the user is logged out, the remembered
// user (if any) logged in again, and when nobody is logged in after that the
// login window waits until it closes.
void ConnectAndLogIn();

}  // namespace SelectSchedule
