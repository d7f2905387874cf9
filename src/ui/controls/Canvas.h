#pragma once
// A drawing surface whose events go to handlers that the control or window
// holding it installs. It shows its backdrop picture (when it has one) and then
// runs Paint; it hands on the pointer's moves (also without a button held,
// while mouse tracking is on), entering and leaving, presses and releases (a
// press handler that returns true claims the press, and only a claimed press
// delivers its release; a double-click's second press is a press too, marked
// as such), the contextual menu (built anew on each request,
// shown through Controls::PopupMenu, so tests choose the item) and dropping.

#include <QPixmap>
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

    // The picture shown under what Paint draws.
    QPixmap Backdrop() const { return backdrop_; }
    // Replaces the picture (a null picture shows none) and repaints.
    void SetBackdrop(const QPixmap& picture);

    std::function<void(QPainter& g)> Paint;
    std::function<bool(int x, int y, Qt::MouseButton button)> MouseDown;
    // While MouseDown runs: the press is a contextual click (right button).
    bool IsContextualClick() const { return contextualClick_; }
    // While MouseDown runs: the press is the second press of a double-click
    // (its first press came to MouseDown as an ordinary press).
    bool IsDoubleClick() const { return doubleClick_; }
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPixmap backdrop_;
    bool claimed_ = false;
    bool contextualClick_ = false;
    bool doubleClick_ = false;
};

}  // namespace Controls
