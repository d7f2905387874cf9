// The remembered places of the windows (slots of Data::ScreenGeometries) and
// the test whether a remembered place is on a screen.

#include "data/Data.h"
#include "session/Globals.h"

#include <QGuiApplication>
#include <QScreen>

namespace Globals {

bool ValidSlot(int slot) { return slot >= 0 && slot < Data::kScreenGeometrySlots; }

namespace {

// A remembered corner must keep this far from the right and bottom edges of a
// screen's available area.
constexpr qint64 kScreenMargin = 100;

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

}  // namespace

void SetScreenAreasSource(ScreenAreasSource source) { AreasSource() = std::move(source); }

QList<QRect> ScreenAreas() { return AreasSource() ? AreasSource()() : PlatformScreenAreas(); }

int ScreenOfRect(int slot)
{
    if (!ValidSlot(slot)) return -1;
    const Data::ScreenGeometry& place = Data::ScreenGeometries[slot];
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

}  // namespace Globals
