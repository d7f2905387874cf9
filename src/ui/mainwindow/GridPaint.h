#pragma once
// Drawing pieces of the schedule grid: one-line and wrapped text placed by
// its baseline, the line height of the grid's font, clipped areas with their
// own origin, the half discs that join chained events and the group mark.
// They draw with whatever font the painter holds and leave its pen, brush,
// clip and origin as they found them.

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace GridPaint {

// The height of one text line in the painter's font (whole pixels).
int LineHeight(const QPainter& g);

// One line of text whose baseline starts at (x, baseline); shortened with an
// ellipsis when it is wider than width. Nothing for an empty text or a width
// below 1.
void DrawLine(QPainter& g, const QString& text, qreal x, qreal baseline, qreal width, const QColor& color);

// Text wrapped at width, its first line's baseline at (x, baseline).
void DrawWrapped(QPainter& g, const QString& text, qreal x, qreal baseline, qreal width, const QColor& color);

// While it lives, the painter draws only inside the rectangle and its
// coordinates start at the rectangle's top-left corner (which may lie at a
// fractional position). Area() is the rectangle in the painter's own
// coordinates, rounded outwards to whole pixels.
class Clip {
public:
    Clip(QPainter& g, qreal x, qreal y, qreal width, qreal height);
    ~Clip();
    Clip(const Clip&) = delete;
    Clip& operator=(const Clip&) = delete;
    QRect Area() const { return area_; }

private:
    QPainter& g_;
    QRect area_;
};

// The size of a half disc's area: a disc 30 across, cut in half.
constexpr qreal kDiscWidth = 30;
constexpr qreal kDiscHalf = 15;

// The lower half of the disc whose centre lies on the top edge of the area at
// (x, y) (kDiscWidth by kDiscHalf): the mark of an event continued from the
// period above. Returns the area.
QRect LowerHalfDisc(QPainter& g, qreal x, qreal y, const QColor& color);
// The upper half of the disc whose centre lies just below the bottom edge of
// the area at (x, y): the mark of an event that continues into the next period.
QRect UpperHalfDisc(QPainter& g, qreal x, qreal y, const QColor& color);

// Three stacked square outlines in an area of 15 by 30 at (x, y); a locked
// group adds a padlock below them. Returns the area.
QRect GroupMark(QPainter& g, qreal x, qreal y, bool locked, const QColor& color);

}  // namespace GridPaint
