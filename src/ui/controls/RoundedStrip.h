#pragma once
// A filled rectangle with rounded corners and an optional border, drawn under
// other controls (an updated-by strip under its text, a quality light). It
// takes no mouse events: clicks reach what lies under it.

#include <QColor>
#include <QWidget>

class RoundedStrip : public QWidget {
    Q_OBJECT
public:
    explicit RoundedStrip(QWidget* parent = nullptr);

    // Each setter repaints the strip.
    QColor FillColor() const { return fill_; }
    void SetFillColor(const QColor& colour);
    QColor BorderColor() const { return border_; }
    void SetBorderColor(const QColor& colour);
    // The border's width in pixels; 0 draws none.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // The width and height of the corner curves.
    int CornerSize() const { return cornerSize_; }
    void SetCornerSize(int size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_{255, 255, 255};
    QColor border_{0, 0, 0};
    int borderWidth_ = 1;
    int cornerSize_ = 16;
};
