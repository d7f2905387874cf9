// Remembering and giving back the place of each window (its slot of
// Data::ScreenGeometries), and the test whether a remembered place is on a screen.

#include "data/Data.h"
#include "session/Globals.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <limits>

namespace Globals {

namespace {

// Where a minimised window reports itself on some platforms.
constexpr int kMinimisedCoordinate = -32000;
// A remembered corner must keep this far from the right and bottom edges of a
// screen's available area; a place on no screen goes to this left and top.
constexpr qint64 kScreenMargin = 100;
constexpr int kFallbackLeft = 100;
constexpr int kFallbackTop = 100;

bool ValidSlot(int slot) { return slot >= 0 && slot < Data::kScreenGeometrySlots; }

int Clamped(qint64 value)
{
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(value);
}

ScreenAreasSource& AreasSource()
{
    static ScreenAreasSource source;
    return source;
}

QList<QRect> PlatformScreenAreas()
{
    QList<QRect> areas;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return areas;
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) areas << screen->availableGeometry();
    return areas;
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

void ScreenGeometry::SetName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() > kNameBytes) {
        qsizetype length = kNameBytes;
        // Step back over the continuation bytes of a character that would be cut.
        while (length > 0 && (static_cast<unsigned char>(bytes.at(length)) & 0xC0) == 0x80) --length;
        bytes.truncate(length);
    }
    WindowName = QString::fromUtf8(bytes);
}

void SetScreenAreasSource(ScreenAreasSource source) { AreasSource() = std::move(source); }

QList<QRect> ScreenAreas() { return AreasSource() ? AreasSource()() : PlatformScreenAreas(); }

int ScreenOfRect(int slot)
{
    if (!ValidSlot(slot)) return -1;
    const ScreenGeometry& place = Data::ScreenGeometries[slot];
    const QList<QRect> areas = ScreenAreas();
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QRect& area = areas[i];
        const qint64 left = area.left();
        const qint64 top = area.top();
        if (left <= place.Left && place.Left <= left + area.width() - kScreenMargin && top <= place.Top &&
            place.Top <= top + area.height() - kScreenMargin)
            return int(i);
    }
    return -1;
}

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

}  // namespace Globals
