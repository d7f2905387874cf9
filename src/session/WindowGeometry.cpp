#include "data/Data.h"
#include "session/Globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Globals {

namespace {

bool ValidSlot(int slot) { return slot >= 0 && slot < Data::kScreenGeometrySlots; }

bool OnSomeScreen(const QRect& rect)
{
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        if (screen->geometry().intersects(rect))
            return true;
    }
    return false;
}

}  // namespace

void RestoreWindowGeometry(const QString& windowName, int slot, int layoutVersion, QWidget* window)
{
    if (!window || !ValidSlot(slot))
        return;
    const ScreenGeometry& place = Data::ScreenGeometries[slot];
    if (place.WindowName != windowName || place.LayoutVersion != layoutVersion)
        return;

    window->setWindowState(place.FullScreen ? (window->windowState() | Qt::WindowFullScreen)
                                            : (window->windowState() & ~Qt::WindowFullScreen));
    const QRect rect(int(place.Left), int(place.Top), int(place.Width), int(place.Height));
    window->setGeometry(rect);
    if (!OnSomeScreen(rect))
        window->move(100, 100);
}

void SaveWindowGeometry(const QString& windowName, int slot, int layoutVersion, QWidget* window)
{
    if (!window || !ValidSlot(slot))
        return;
    ScreenGeometry& place = Data::ScreenGeometries[slot];
    place.WindowName = windowName;
    place.LayoutVersion = layoutVersion;
    place.FullScreen = window->isFullScreen();
    // A minimised (or full-screen) window is remembered at its normal place.
    const QRect rect = (window->isMinimized() || window->isFullScreen()) ? window->normalGeometry()
                                                                         : window->geometry();
    place.Left = rect.left();
    place.Top = rect.top();
    place.Height = rect.height();
    place.Width = rect.width();
}

}  // namespace Globals
