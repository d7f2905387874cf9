#pragma once
// The mouse pointer: the wait cursor for the whole application, and a guard
// that shows it for the life of a scope.

namespace Globals {

// While set (a tab of the main window is being dragged), SetWaitCursor and
// SetPointerCursor leave the pointer alone.
extern bool CursorLocked;

// Shows the wait cursor for the whole application. The calls do not nest: a
// second call while waiting changes nothing, and one SetPointerCursor ends it.
void SetWaitCursor();
// Puts the standard arrow pointer back (drops every override cursor), unless
// CursorLocked is set. Neither call does anything without a GUI application.
void SetPointerCursor();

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
