/*
 * Turns Qt's mouse events into a small set of handlers that swap the face picture and emit Action.
 * mDown says whether a press is being held, and pointerInside_ filters repeated reports so that
 * MouseEnter and MouseExit run only when the pointer crosses the edge. Faces are looked up by name
 * at each change, so a picture source installed later shows from the next change on.
 */
#include "ui/controls/FaceButton.h"

#include "ui/controls/ControlSupport.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

FaceButton::FaceButton(QString normalFace, QString activeFace, QWidget* parent)
    : QWidget(parent), normalFace_(std::move(normalFace)), activeFace_(std::move(activeFace))
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(32, 32);
    Open();
}

void FaceButton::SetCaption(const QString& text)
{
    mCaption = text;
    repaint();
}

void FaceButton::SetBackdrop(const QPixmap& picture)
{
    mBackdrop = picture;
    update();
}

QPixmap FaceButton::NormalFace() const { return Controls::Picture(normalFace_); }

QPixmap FaceButton::ActiveFace() const { return Controls::Picture(activeFace_); }

void FaceButton::Open() { SetBackdrop(NormalFace()); }

bool FaceButton::MouseDown(int, int)
{
    mDown = true;
    mHighlight = true;
    SetBackdrop(ActiveFace());
    return true;
}

void FaceButton::MouseEnter()
{
    SetBackdrop(ActiveFace());
    if (mDown) {
        mHighlight = true;
        repaint();
    }
}

void FaceButton::MouseExit()
{
    mHighlight = false;
    SetBackdrop(NormalFace());
    repaint();
}

void FaceButton::MouseUp(int x, int y)
{
    mDown = false;
    SetBackdrop(NormalFace());
    // Both edges are left out: on a button 32 wide, x counts from 1 to 31, and a release at 0
    // gives no Action. mDown is cleared before the signal, so a slot finds the press already over.
    if (0 < x && x < width() && 0 < y && y < height()) emit Action();
}

void FaceButton::paintEvent(QPaintEvent*)
{
    if (mBackdrop.isNull()) return;
    QPainter g(this);
    g.drawPixmap(0, 0, mBackdrop);
}

void FaceButton::PointerAt(bool inside)
{
    if (inside == pointerInside_) return;
    pointerInside_ = inside;
    if (inside)
        MouseEnter();
    else
        MouseExit();
}

void FaceButton::mousePressEvent(QMouseEvent* event)
{
    // Set directly, not through PointerAt, because MouseDown shows the active face itself.
    pointerInside_ = true;
    const QPoint at = event->position().toPoint();
    if (MouseDown(at.x(), at.y())) event->accept();
}

void FaceButton::mouseMoveEvent(QMouseEvent* event)
{
    if (mDown) PointerAt(rect().contains(event->position().toPoint()));
}

void FaceButton::mouseReleaseEvent(QMouseEvent* event)
{
    // With two mouse buttons held, the first release ends the press and the second one stops here,
    // so Action is not emitted twice.
    if (!mDown) return;
    const QPoint at = event->position().toPoint();
    MouseUp(at.x(), at.y());
}

void FaceButton::enterEvent(QEnterEvent*) { PointerAt(true); }

void FaceButton::leaveEvent(QEvent*) { PointerAt(false); }

ReportButton::ReportButton(QWidget* parent) : FaceButton(QStringLiteral("report1"), QStringLiteral("report2"), parent)
{
}

EditButton::EditButton(QWidget* parent) : FaceButton(QStringLiteral("pencil1"), QStringLiteral("pencil2"), parent) {}
