#include "session/Globals.h"

#include <QCursor>
#include <QGuiApplication>

namespace Globals {

bool CursorLocked = false;

namespace {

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

QString YesNo(bool value) { return value ? QStringLiteral("Yes") : QStringLiteral("No"); }

}  // namespace Globals
