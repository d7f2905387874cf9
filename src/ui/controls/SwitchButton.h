#pragma once
// An on/off switch: a pill-shaped track with a round knob, green with the knob
// at the right when on. A click toggles it and raises Action; so does every
// assignment to Value, also one that does not change it.

#include <QWidget>

class SwitchButton : public QWidget {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent = nullptr);

    bool Value() const { return mON; }
    // Stores the state, repaints and raises Action, changed or not.
    void SetValue(bool on);
    // Only the look of the off position: a blue track with a white knob
    // instead of a white track with grey outline and knob.
    bool TwoWay() const { return mTwoWay; }
    void SetTwoWay(bool twoWay);
    // Kept for the windows' layouts; the drawing does not read it.
    bool DrawOvalWhenOff() const { return mDrawOvalWhenOff; }
    void SetDrawOvalWhenOff(bool draw);

    // Event handlers; x and y are relative to the switch's top left corner.
    bool MouseDown(int x, int y, Qt::MouseButton button);
    void Paint(QPainter& g);
    void MouseUp(int x, int y);

    // Armed by a press that is not a contextual click.
    bool mClicked = false;
    bool mON = false;
    bool mTwoWay = false;
    bool mDrawOvalWhenOff = false;

signals:
    void Action();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
