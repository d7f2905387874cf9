/*
 * Brings the arrow back by popping Qt's whole stack of override cursors, since one pop would only
 * uncover the one below.
 */
#include "session/Globals.h"

#include <QGuiApplication>

namespace Globals {

bool CursorLocked = false;

void SetPointerCursor()
{
    if (CursorLocked || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace Globals
