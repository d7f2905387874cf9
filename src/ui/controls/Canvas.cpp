/*
 * Translates Qt's widget events into calls of the installed handlers, any of which may be unset. A
 * press stores whether its handler claimed it, and the later release consults that state. Pointer
 * events without a taker are ignored, so Qt can offer them to the parent widget. The contextual
 * and double-click flags are set only around the MouseDown call, so handlers must read them there.
 */
#include "ui/controls/Canvas.h"

#include "ui/controls/ControlSupport.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace Controls {

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

void Canvas::SetBackdrop(const QPixmap& picture)
{
    backdrop_ = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (backdrop_.isNull() && !Paint) return;
    QPainter g(this);
    if (!backdrop_.isNull()) g.drawPixmap(0, 0, backdrop_);
    if (Paint) Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    contextualClick_ = event->button() == Qt::RightButton;
    // Stays set after the press, unlike the contextual flag, because mouseReleaseEvent decides by
    // it.
    claimed_ = MouseDown && MouseDown(at.x(), at.y(), event->button());
    contextualClick_ = false;
    if (claimed_)
        event->accept();
    else
        event->ignore();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so it is passed on as one; otherwise its
    // release would find no claim.
    doubleClick_ = true;
    mousePressEvent(event);
    doubleClick_ = false;
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!claimed_) {
        event->ignore();
        return;
    }
    // Cleared before MouseUp runs, so one claim delivers one release.
    claimed_ = false;
    const QPoint at = event->position().toPoint();
    if (MouseUp) MouseUp(at.x(), at.y());
    event->accept();
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!MouseMove) {
        event->ignore();
        return;
    }
    const QPoint at = event->position().toPoint();
    MouseMove(at.x(), at.y());
    event->accept();
}

void Canvas::enterEvent(QEnterEvent*)
{
    if (MouseEnter) MouseEnter();
}

void Canvas::leaveEvent(QEvent*)
{
    if (MouseExit) MouseExit();
}

void Canvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ConstructContextualMenu) {
        event->ignore();
        return;
    }
    // Accepted before the menu is built, so a builder that returns false shows nothing and the
    // request still does not reach the parent.
    event->accept();
    QMenu menu;
    if (!ConstructContextualMenu(&menu, event->pos().x(), event->pos().y())) return;
    QAction* chosen = PopupMenu(menu, event->globalPos());
    if (chosen && ContextualMenuItemSelected) ContextualMenuItemSelected(chosen);
}

void Canvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Without a DragEnter handler every drag is refused, and Qt then delivers no drop here.
    if (DragEnter && DragEnter(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas::dragLeaveEvent(QDragLeaveEvent*)
{
    if (DragExit) DragExit();
}

void Canvas::dropEvent(QDropEvent* event)
{
    if (DropObject) DropObject();
    event->acceptProposedAction();
}

}  // namespace Controls
