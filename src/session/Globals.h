#pragma once
// Session-wide helpers of module Globals: the mouse pointer and remembered window places.

#include <QString>

class QWidget;

namespace Globals {

// While set, SetPointerCursor leaves the pointer alone.
extern bool CursorLocked;

// Puts the standard arrow pointer back (drops every override cursor), unless
// CursorLocked is set. Does nothing without a GUI application.
void SetPointerCursor();

// Gives the window the place remembered in Data::ScreenGeometries[slot] when that
// slot holds the same window name and layout version; a place that lies on no
// screen becomes 100,100. Otherwise the window keeps its designed place.
void RestoreWindowGeometry(const QString& windowName, int slot, int layoutVersion, QWidget* window);
// Remembers the window's place in Data::ScreenGeometries[slot] under the name and layout version.
void SaveWindowGeometry(const QString& windowName, int slot, int layoutVersion, QWidget* window);

}  // namespace Globals
