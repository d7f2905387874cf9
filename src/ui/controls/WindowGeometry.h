#pragma once
// Giving a window its remembered place, and remembering it; a window opened
// for the first time appears centred over the window it was opened from.

#include <QRect>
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

// Restore and save a window by its entry in the placement table. True when a
// remembered place was given.
bool RestoreWindowPlace(const QString& windowClass, QWidget* window);
void SaveWindowPlace(const QString& windowClass, QWidget* window);

// Where a window of `size` appears when it has no remembered place: centred
// over `over` (the frame of the window it is opened from; an empty rectangle
// for none), else over `area`, then moved into `area` as far as it fits (its
// top-left corner always on it). An empty `area` places it over `over` as it
// is; with neither, the result is empty (the window keeps its place).
QRect FirstPlace(const QSize& size, const QRect& over, const QRect& area);
// Names the window that `window`, not shown yet, is opened from: its first
// place is centred over it (once).
void SetPlaceOver(QWidget* window, QWidget* over);
// The place of an opening window: the remembered one by the placement table;
// without one, at the window's first opening its FirstPlace over the window
// it is opened from (SetPlaceOver, else its parent's window, else the active
// window) on that window's screen, or over the first screen. At a later
// opening a window without a remembered place stays where it is.
void PlaceOnOpen(const QString& windowClass, QWidget* window);

}  // namespace Globals
