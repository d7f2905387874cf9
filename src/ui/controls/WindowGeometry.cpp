#include "ui/controls/WindowGeometry.h"

#include "data/Data.h"
#include "session/Globals.h"
#include "session/WindowPlacement.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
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
    Data::ScreenGeometry& place = Data::ScreenGeometries[slot];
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

// Restores the remembered place; false when there is none for the window.
bool Restore(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    if (!window || !ValidSlot(slot) || windowName.isEmpty()) return false;
    const Data::ScreenGeometry& place = Data::ScreenGeometries[slot];
    if (place.GetName().compare(windowName, Qt::CaseInsensitive) != 0) return false;
    if (place.LayoutVersion != layoutVersion) return false;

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
    return true;
}

// The window a window not shown yet is opened from (SetPlaceOver), and the
// mark of a window that has had its first place.
constexpr char kPlaceOver[] = "brellwickPlaceOver";
constexpr char kPlaced[] = "brellwickPlaced";

// The available screen area that holds the point, else the first one (empty without screens).
QRect AreaAt(const QPoint& point)
{
    const QList<QRect> areas = ScreenAreas();
    for (const QRect& area : areas)
        if (area.contains(point)) return area;
    return areas.isEmpty() ? QRect() : areas.first();
}

}  // namespace

void RestoreWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    Restore(windowName, slot, layoutVersion, window);
}

void SaveWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    Save(windowName, slot, layoutVersion, window);
}

void SaveDesktopWindowGeometry(const QString& windowName, int slot, qint64 layoutVersion, QWidget* window)
{
    Save(windowName, slot, layoutVersion, window);
}

bool RestoreWindowPlace(const QString& windowClass, QWidget* window)
{
    const WindowPlace* place = FindWindowPlace(windowClass);
    return place && Restore(QLatin1String(place->KeyName), place->Slot, place->LayoutVersion, window);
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

QRect FirstPlace(const QSize& size, const QRect& over, const QRect& area)
{
    if (size.isEmpty() || (over.isEmpty() && area.isEmpty())) return QRect();
    const QPoint centre = over.isEmpty() ? area.center() : over.center();
    QRect place(QPoint(centre.x() - (size.width() - 1) / 2, centre.y() - (size.height() - 1) / 2), size);
    if (area.isEmpty()) return place;
    // Inside the area as far as it fits; a window larger than the area keeps
    // its title bar on screen.
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() + 1 - size.width())));
    place.moveTop(std::max(area.top(), std::min(place.top(), area.bottom() + 1 - size.height())));
    return place;
}

void SetPlaceOver(QWidget* window, QWidget* over)
{
    if (window) window->setProperty(kPlaceOver, QVariant::fromValue(QPointer<QWidget>(over)));
}

void PlaceOnOpen(const QString& windowClass, QWidget* window)
{
    if (!window) return;
    const QPointer<QWidget> named = window->property(kPlaceOver).value<QPointer<QWidget>>();
    window->setProperty(kPlaceOver, QVariant());
    // Windows restore their place at every opening, some also while on screen:
    // only the first opening of a window centres it.
    const bool first = !window->property(kPlaced).toBool();
    window->setProperty(kPlaced, true);
    if (RestoreWindowPlace(windowClass, window) || !first) return;

    QWidget* over = named.data();
    if (!over && window->parentWidget()) over = window->parentWidget()->window();
    if (!over) over = QApplication::activeWindow();
    if (over == window || (over && !over->isVisible())) over = nullptr;
    const QRect overFrame = over ? over->frameGeometry() : QRect();
    const QRect area = AreaAt(over ? overFrame.center() : QPoint());
    // The window's own area (its frame is not known before it is shown).
    const QRect place = FirstPlace(window->size(), overFrame, area);
    if (!place.isEmpty()) window->setGeometry(place);
}

}  // namespace Globals
