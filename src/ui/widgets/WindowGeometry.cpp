#include "widgets/WindowGeometry.h"

#include "data/Data.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"

#include <QWidget>

#include <limits>

namespace Globals {

namespace {

// Where a minimised window reports itself on some platforms.
constexpr int kMinimisedCoordinate = -32000;
// A remembered corner on no screen goes to this left and top.
constexpr int kFallbackLeft = 100;
constexpr int kFallbackTop = 100;

int Clamped(qint64 value)
{
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

void Save(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    if (!window || !ValidSlot(slot)) return;
    ScreenGeometry& place = Data::ScreenGeometries[slot];
    place.SetName(windowName);
    place.LayoutVersion = layoutVersion;
    place.FullScreen = window->isFullScreen();

    QRect rect = window->geometry();
    if (rect.left() == kMinimisedCoordinate && rect.top() == kMinimisedCoordinate) {
        // The platform reports the minimised place: bring the window back first.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        rect = window->geometry();
    } else if (window->isMinimized() || window->isFullScreen()) {
        // Remember the place the window goes back to, not the icon or the whole screen.
        const QRect normal = window->normalGeometry();
        if (normal.isValid()) rect = normal;
    }
    place.Left = rect.left();
    place.Top = rect.top();
    place.Height = rect.height();
    place.Width = rect.width();
}

}  // namespace

void RestoreWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    if (!window || !ValidSlot(slot) || windowName.isEmpty()) return;
    const ScreenGeometry& place = Data::ScreenGeometries[slot];
    if (place.GetName().compare(windowName, Qt::CaseInsensitive) != 0) return;
    if (place.LayoutVersion != layoutVersion) return;

    QRect rect(Clamped(place.Left), Clamped(place.Top), Clamped(place.Width), Clamped(place.Height));
    if (ScreenOfRect(slot) < 0) rect.moveTopLeft(QPoint(kFallbackLeft, kFallbackTop));

    // The bounds are set outside full-screen mode so that they become the place
    // the window returns to when it leaves full screen.
    Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowFullScreen) {
        state &= ~Qt::WindowFullScreen;
        window->setWindowState(state);
    }
    window->setGeometry(rect);
    if (place.FullScreen) window->setWindowState(state | Qt::WindowFullScreen);
}

void SaveWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    Save(windowName, slot, layoutVersion, window);
}

void SaveDesktopWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    Save(windowName, slot, layoutVersion, window);
}

void RestoreWindowPlace(const QString& windowClass, QWidget* window)
{
    if (const WindowPlace* place = FindWindowPlace(windowClass))
        RestoreWindowGeometry(QLatin1String(place->KeyName), place->Slot, place->LayoutVersion, window);
}

void SaveWindowPlace(const QString& windowClass, QWidget* window)
{
    const WindowPlace* place = FindWindowPlace(windowClass);
    if (!place) return;
    const QString key = QLatin1String(place->KeyName);
    if (place->Desktop)
        SaveDesktopWindowGeometry(key, place->Slot, place->LayoutVersion, window);
    else
        SaveWindowGeometry(key, place->Slot, place->LayoutVersion, window);
}

}  // namespace Globals
