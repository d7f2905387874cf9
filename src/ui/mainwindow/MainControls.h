#pragma once
// The plain kinds of control of the main window that Qt has no class for: a
// filled rectangle with a border. The window's drawing surfaces (the grid, the
// face, the toolbar's backdrop) are Controls::Canvas.

#include "controls/Canvas.h"

#include <QColor>
#include <QWidget>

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
