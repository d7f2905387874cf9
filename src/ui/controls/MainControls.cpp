/*
 * Paints a bordered rectangle as two nested fills: the border colour over everything, then the
 * fill colour over the inside.
 */
#include "ui/controls/MainControls.h"

#include <QPainter>

// ---------------------------------------------------------------- RectangleShape

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), BorderWidth > 0 ? BorderColor : FillColor);
    if (BorderWidth > 0) {
        const QRect inside = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
        // A 10 by 4 rectangle with border 2 has no inside left and stays all border.
        if (inside.isValid()) g.fillRect(inside, FillColor);
    }
}
