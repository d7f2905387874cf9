/*
 * Holds one on/off state that SetValue or a completed click changes, and reports it through
 * Action. The Qt mouse events are passed to MouseDown and MouseUp, where a press arms the switch
 * and a release inside it toggles.
 */
#include "ui/controls/SwitchButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kOnTrack(46, 230, 30);
const QColor kTwoWayOffTrack(30, 130, 230);
const QColor kLightGrey(208, 208, 208);
const QColor kWhite(255, 255, 255);
// Corner arcs 20 wide and 20 high.
constexpr qreal kCornerRadius = 10;

}  // namespace

SwitchButton::SwitchButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(35, 20);
}

void SwitchButton::SetValue(bool on)
{
    mON = on;
    update();
    // A handler of Action that always calls SetValue on the same switch would recurse without end,
    // since unchanged values are reported too.
    emit Action();
}

void SwitchButton::SetTwoWay(bool twoWay)
{
    mTwoWay = twoWay;
    update();
}

void SwitchButton::SetDrawOvalWhenOff(bool draw)
{
    mDrawOvalWhenOff = draw;
    update();
}

bool SwitchButton::MouseDown(int, int, Qt::MouseButton button)
{
    if (button != Qt::RightButton) mClicked = true;
    return true;
}

void SwitchButton::MouseUp(int x, int y)
{
    if (!mClicked) return;
    // A release ends the press wherever it lies, so that a press released
    // outside does not leave the switch armed for a later contextual click.
    mClicked = false;
    // Both far edges count as inside: x = 35 still toggles a switch 35 wide.
    if (x < 0 || x > width() || y < 0 || y > height()) return;
    mON = !mON;
    // Draws at once, so the new position is painted before the handlers of Action run.
    repaint();
    emit Action();
}

void SwitchButton::Paint(QPainter& g)
{
    const qreal w = g.device()->width();
    const qreal h = g.device()->height();
    const QRectF track(0, 0, w, h);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    if (mON)
        g.setBrush(kOnTrack);
    else if (mTwoWay)
        g.setBrush(kTwoWayOffTrack);
    else
        g.setBrush(kWhite);
    g.drawRoundedRect(track, kCornerRadius, kCornerRadius);
    if (!mON && !mTwoWay) {
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(kLightGrey, 1));
        // The half pixel inset keeps the whole 1 wide pen inside the track.
        g.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
        g.setPen(Qt::NoPen);
    }
    if (mON) {
        g.setBrush(kWhite);
        // At 35 by 20 the knob is 17 across and runs from x = 16 to 33; the off knob is 18 across
        // and starts at x = 2.
        g.drawEllipse(QRectF(w - h + 1, 2, h - 3, h - 3));
    } else {
        g.setBrush(mTwoWay ? kWhite : kLightGrey);
        g.drawEllipse(QRectF(2, 1, h - 2, h - 2));
    }
}

void SwitchButton::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Paint(g);
}

void SwitchButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDown(at.x(), at.y(), event->button())) event->accept();
}

void SwitchButton::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseUp(at.x(), at.y());
}
