/*
 * Keeps two process-wide flags, so that a quit asked for before the event loop runs is remembered,
 * while one asked for during it also exits the loop with code 0.
 */
#include "ui/app/Quitting.h"

#include <QCoreApplication>

namespace Startup {

namespace {

struct RunState {
    bool QuitRequested = false;
    bool LoopRunning = false;
};

RunState& State()
{
    static RunState state;
    return state;
}

}  // namespace

void RequestQuit()
{
    State().QuitRequested = true;
    if (State().LoopRunning) QCoreApplication::exit(0);
}

bool QuitRequested() { return State().QuitRequested; }

void SetEventLoopRunning(bool running) { State().LoopRunning = running; }

void ForgetQuitRequest() { State().QuitRequested = false; }

}  // namespace Startup
