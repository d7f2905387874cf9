#pragma once
// The fixed slot, key name and layout version under which every window of the
// program remembers its place (the camper view window keeps none). Two pairs of
// windows share a slot (50 and 54); the key name keeps them apart.

#include <QString>
#include <QtGlobal>

#include <array>

namespace Globals {

struct WindowPlace {
    const char* Window;     // the window's class name
    int Slot;               // 0..62, the slot of Data::ScreenGeometries and the line key of Geometry.ini
    const char* KeyName;    // the name stored in the slot
    qint64 LayoutVersion;   // raised when the window's layout changes: older places are then ignored once
    bool Desktop;           // saves through SaveDesktopWindowGeometry
};

constexpr int kPlacedWindows = 64;
const std::array<WindowPlace, kPlacedWindows>& WindowPlaces();
// The entry of a window class, or nullptr.
const WindowPlace* FindWindowPlace(const QString& windowClass);

}  // namespace Globals
