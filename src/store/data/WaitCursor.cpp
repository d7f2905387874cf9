#include "data/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace Globals {

bool CursorLocked = false;

namespace {

int gWaitDepth = 0;

bool HasGuiApplication() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

void SetWaitCursor()
{
    if (CursorLocked || !HasGuiApplication()) return;
    // One level only, so that a single SetPointerCursor always ends it.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetPointerCursor()
{
    if (CursorLocked || !HasGuiApplication()) return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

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
