#pragma once
// Giving a window its remembered place, and remembering it.

#include <QString>
#include <QtGlobal>

class QWidget;

namespace Globals {

// Gives the window the place remembered in Data::ScreenGeometries[slot] when
// that slot holds the same window name (any letter case) and layout version; a
// remembered corner that lies on no screen becomes 100,100. Otherwise the
// window keeps its designed place. Call it before the window is first shown.
void RestoreWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window);
// Remembers the window's place, size and full-screen state in the slot under
// the name and layout version. A minimised or full-screen window is remembered
// at its normal place.
void SaveWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window);
// The same for the windows that the placement table marks as desktop windows.
void SaveDesktopWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window);

// Restore and save a window by its entry in the placement table.
void RestoreWindowPlace(const QString& windowClass, QWidget* window);
void SaveWindowPlace(const QString& windowClass, QWidget* window);

}  // namespace Globals
