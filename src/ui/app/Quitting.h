#pragma once
// Asking the program to quit, for the windows that end it (closing a main
// window, the login window's Quit) without reaching into the start-up code.

namespace Startup {

// Asks the application to quit: the open event stops at its next step and the
// event loop ends. Without a running event loop (tests) only the request is noted.
void RequestQuit();
bool QuitRequested();

// The event loop runs (RunWindowed): a request from now on ends it at once.
void SetEventLoopRunning(bool running);
// Forgets a quit request.
void ForgetQuitRequest();

}  // namespace Startup
