#pragma once
// The plain kinds of control of the main windows (the scheduling window and the
// medication window) that Qt has no class for: a filled rectangle with a
// border. The windows' drawing surfaces (the grid, the face, the toolbar's
// backdrop) are Controls::Canvas.

#include "ui/controls/Canvas.h"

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
