/*
 * Paints the main window's canvas and bordered rectangle, and turns the canvas's Qt events into
 * calls of its handler members. A handler that is not set is skipped. The backdrop is drawn first
 * and Paint runs over it.
 */
#include "mainwindow/MainControls.h"

#include "controls/ControlSupport.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// ---------------------------------------------------------------- WindowCanvas

WindowCanvas::WindowCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    // Moves without a button held reach MouseMove too (the hover timer needs them).
    setMouseTracking(true);
}

void WindowCanvas::SetBackdrop(const QPixmap& picture)
{
    mBackdrop = picture;
    update();
}

void WindowCanvas::paintEvent(QPaintEvent*)
{
    if (mBackdrop.isNull() && !Paint) return;
    QPainter g(this);
    if (!mBackdrop.isNull()) g.drawPixmap(0, 0, mBackdrop);
    if (Paint) Paint(g);
}

void WindowCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (MouseMove) MouseMove(at.x(), at.y());
    event->accept();
}

void WindowCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    mContextualClick = event->button() == Qt::RightButton;
    const bool claimed = MouseDown && MouseDown(at.x(), at.y());
    mContextualClick = false;
    // An ignored press is offered by Qt to the parent widget, so only a claimed one stops here.
    if (claimed)
        event->accept();
    else
        event->ignore();
}

void WindowCanvas::enterEvent(QEnterEvent*)
{
    if (MouseEnter) MouseEnter();
}

void WindowCanvas::leaveEvent(QEvent*)
{
    if (MouseExit) MouseExit();
}

void WindowCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ConstructContextualMenu) {
        event->ignore();
        return;
    }
    event->accept();
    QMenu menu;
    // The event is already accepted, so a false here shows no menu and does not send the request
    // on to the parent.
    if (!ConstructContextualMenu(&menu, event->pos().x(), event->pos().y())) return;
    QAction* chosen = Controls::PopupMenu(menu, event->globalPos());
    if (chosen && ContextualMenuAction) ContextualMenuAction(chosen);
}

// ---------------------------------------------------------------- RectangleShape

RectangleShape::RectangleShape(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // With a border the whole area first takes the border colour and the fill goes on top: 100 by
    // 40 with a border of 2 gets a fill of 96 by 36.
    g.fillRect(rect(), BorderWidth > 0 ? BorderColor : FillColor);
    if (BorderWidth > 0) {
        const QRect inside = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
        // A thick border can leave no inside: 10 by 10 with a border of 5 stays entirely in the
        // border colour.
        if (inside.isValid()) g.fillRect(inside, FillColor);
    }
}
