// Drawing and keeping the camper schedule viewer's grids.

#include "people/CamperGridCache.h"

#include "orvo/Orvo.h"
#include "orvo/ReportParams.h"
#include "reports/Reports.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace People {

CamperGridCache::CamperGridCache()
    : changes_([this](const Data::RecordChange&) { Clear(); })
{
}

void CamperGridCache::SetFont(const QFont& font)
{
    if (font == font_) return;
    font_ = font;
    Clear();
}

QImage CamperGridCache::Grid(qint64 staffId, qint64 dayBegin, qint64 dayEnd, const QSize& size, qreal pixelRatio)
{
    const Key key{staffId, dayBegin, dayEnd, size, pixelRatio};
    const auto found = std::find_if(grids_.begin(), grids_.end(), [&](const Entry& e) { return e.Of == key; });
    if (found != grids_.end()) return found->Image;
    QImage image;
    if (!Draw(key, image)) return image;
    grids_.push_back({key, image});
    while (grids_.size() > static_cast<size_t>(kMaxGrids)) grids_.pop_front();
    return image;
}

bool CamperGridCache::Draw(const Key& key, QImage& image)
{
    const QSize pixels(static_cast<int>(std::ceil(key.Size.width() * key.PixelRatio)),
                       static_cast<int>(std::ceil(key.Size.height() * key.PixelRatio)));
    image = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.PixelRatio);
    image.fill(Qt::white);
    ++drawings_;

    orvo::ReportParams params;
    params.SetCallback(Reports::PrintCamperSchedules);
    params.Insert(QStringLiteral("StaffList"), QString::number(key.StaffID));
    params.Insert(orvo::kDayBeginKey, key.DayBegin);
    params.Insert(orvo::kDayEndKey, key.DayEnd);

    // The report moves the engine's cursor; other outputs keep theirs.
    const qint64 cursorX = orvo::CursorX, cursorY = orvo::CursorY;
    orvo::CursorX = orvo::CursorY = 0;
    bool drawn = false;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font_);
        painter.setPen(Qt::black);
        orvo::Graphics g = orvo::Graphics::Canvas(painter, key.Size.width());
        drawn = Reports::PrintCamperSchedules(g, params, nullptr);
    }
    orvo::CursorX = cursorX;
    orvo::CursorY = cursorY;
    return drawn;
}

}  // namespace People
