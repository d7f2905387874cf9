#pragma once
// The plain kinds of control of the main window that Qt has no class for: a
// canvas that shows a picture as its backdrop and hands its mouse, paint and
// contextual-menu events to handlers of the window, and a filled rectangle
// with a border.

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QMimeData;

// A drawing surface. It shows Backdrop (when set) and then runs Paint; the
// window's handlers receive the mouse: moves (also without a button held),
// presses, entering and leaving, and the contextual menu, which is built anew
// for every request and shown through Controls::PopupMenu (so tests choose
// the item).
class WindowCanvas : public QWidget {
    Q_OBJECT
public:
    explicit WindowCanvas(QWidget* parent = nullptr);

    QPixmap Backdrop() const { return mBackdrop; }
    // Replaces the picture shown (a null picture shows none) and repaints.
    void SetBackdrop(const QPixmap& picture);

    std::function<void(QPainter& g)> Paint;
    std::function<void(int x, int y)> MouseMove;
    // A handler that returns true claims the press.
    std::function<bool(int x, int y)> MouseDown;
    // While MouseDown runs: the press is a contextual click (right button).
    bool IsContextualClick() const { return mContextualClick; }
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    // Fills the menu for a contextual click at x, y; true shows it.
    std::function<bool(QMenu* menu, int x, int y)> ConstructContextualMenu;
    std::function<bool(QAction* hitItem)> ContextualMenuAction;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPixmap mBackdrop;
    bool mContextualClick = false;
};

// A rectangle filled with one colour inside a border of another.
class RectangleShape : public QWidget {
    Q_OBJECT
public:
    explicit RectangleShape(QWidget* parent = nullptr);

    QColor FillColor{255, 255, 255};
    QColor BorderColor{0, 0, 0};
    // 0: no border.
    int BorderWidth = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
};
