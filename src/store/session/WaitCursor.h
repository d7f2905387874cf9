#pragma once
// The wait cursor for the life of a scope, over Globals::SetWaitCursor and
// Globals::SetPointerCursor (session/Globals.h).

namespace Globals {

// Shows the wait cursor while it lives and puts the pointer back on every way
// out of the scope. Guards nest: only the end of the outermost one puts the
// pointer back, so a helper that waits inside a longer wait leaves it on.
// Release ends the guard's wait early (before a message is shown, say), with
// the same rule; the destructor then does nothing more. kHold also sets
// CursorLocked for the guard's life, so that the steps it runs cannot put the
// pointer back in between; the lock it found comes back at the end.
class WaitCursor {
public:
    enum Mode { kFree, kHold };
    explicit WaitCursor(Mode mode = kFree);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void Release();
    // How many guards are waiting now.
    static int Depth();

private:
    bool active_ = true;
    bool held_ = false;
    bool wasLocked_ = false;
};

}  // namespace Globals
