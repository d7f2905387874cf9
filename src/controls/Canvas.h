#pragma once
// A transparent drawing surface whose events go to handlers that the control
// holding it installs: paint, press and release (a press handler that returns
// true claims the press, and only a claimed press delivers its release), the
// pointer leaving, the contextual menu (built anew on each request, shown
// through Controls::PopupMenu) and dropping.

#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QMimeData;

namespace Controls {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    std::function<void(QPainter& g)> Paint;
    std::function<bool(int x, int y, Qt::MouseButton button)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> MouseExit;
    // Fills the menu for a click at x, y; true shows it.
    std::function<bool(QMenu* menu, int x, int y)> ConstructContextualMenu;
    std::function<bool(QAction* item)> ContextualMenuItemSelected;
    // True accepts the drag over the canvas (drops then reach DropObject).
    std::function<bool(const QMimeData* data)> DragEnter;
    std::function<void()> DragExit;
    std::function<void()> DropObject;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool claimed_ = false;
};

}  // namespace Controls
