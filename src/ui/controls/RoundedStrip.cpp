/*
 * Stores the look of the strip in fields whose setters schedule a repaint, and paints it with one
 * rounded rectangle call.
 */
#include "ui/controls/RoundedStrip.h"

#include <QPainter>

RoundedStrip::RoundedStrip(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedStrip::SetFillColor(const QColor& colour)
{
    fill_ = colour;
    update();
}

void RoundedStrip::SetBorderColor(const QColor& colour)
{
    border_ = colour;
    update();
}

void RoundedStrip::SetBorderWidth(int width)
{
    borderWidth_ = qMax(0, width);
    update();
}

void RoundedStrip::SetCornerSize(int size)
{
    cornerSize_ = qMax(0, size);
    update();
}

void RoundedStrip::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the rectangle: its middle line is half its width in.
    const qreal half = borderWidth_ / 2.0;
    // A border of 3 moves the box in by 1.5, so the pen's outer edge meets the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    g.setBrush(fill_);
    if (borderWidth_ > 0)
        g.setPen(QPen(border_, borderWidth_));
    else
        g.setPen(Qt::NoPen);
    // drawRoundedRect wants radii, half of the curve's size: 16 gives 8.
    g.drawRoundedRect(box, cornerSize_ / 2.0, cornerSize_ / 2.0);
}
