#include "session/WaitCursor.h"

#include "session/Globals.h"

namespace Globals {

namespace {
int gWaitDepth = 0;
}  // namespace

WaitCursor::WaitCursor(Mode mode) : held_(mode == kHold), wasLocked_(CursorLocked)
{
    // Every guard sets it, so one begun after a message put the pointer back
    // shows the wait again.
    ++gWaitDepth;
    SetWaitCursor();
    if (held_) CursorLocked = true;
}

WaitCursor::~WaitCursor() { Release(); }

void WaitCursor::Release()
{
    if (!active_) return;
    active_ = false;
    if (held_) CursorLocked = wasLocked_;
    if (--gWaitDepth == 0) SetPointerCursor();
}

int WaitCursor::Depth() { return gWaitDepth; }

}  // namespace Globals
