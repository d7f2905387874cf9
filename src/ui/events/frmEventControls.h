#pragma once
// The control classes of the event editor: the members of its three control
// sets (each knows its index) and the two kinds of control Qt has no class
// for, a rounded rectangle and a segmented selector.

#include "events/frmEvent.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QRadioButton>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class frmEvent::StaticText1_ : public QLabel {
public:
    // Member `index` of the set, named "StaticText1".
    explicit StaticText1_(qint64 index, QWidget* parent = nullptr);
    qint64 Index() const { return index_; }

private:
    qint64 index_;
};

class frmEvent::radChoice_ : public QRadioButton {
public:
    // Member `index` (the choice 1..3), named "radChoice".
    explicit radChoice_(qint64 index, QWidget* parent = nullptr);
    qint64 Index() const { return index_; }

private:
    qint64 index_;
};

class frmEvent::radStaffLevel_ : public QRadioButton {
public:
    // Member `index` (the level 1..3), named "radStaffLevel".
    explicit radStaffLevel_(qint64 index, QWidget* parent = nullptr);
    qint64 Index() const { return index_; }

private:
    qint64 index_;
};

class frmEvent::RoundRect_ : public QWidget {
    Q_OBJECT
public:
    explicit RoundRect_(QWidget* parent = nullptr);

    QColor FillColor{255, 255, 255};
    QColor BorderColor{0, 0, 0};
    int BorderWidth = 1;  // 0: no border
    int CornerSize = 16;  // width and height of the corner curves

protected:
    void paintEvent(QPaintEvent* event) override;
};

class frmEvent::segGender_ : public QWidget {
    Q_OBJECT
public:
    explicit segGender_(QWidget* parent = nullptr);

    // Appends a segment of that caption and width; segments fill the control
    // from the left, the last one takes what is left.
    void AddSegment(const QString& caption, int width);
    int SegmentCount() const;
    QString SegmentCaption(int index) const;
    // The selected segment, -1 when none.
    int SelectedSegment() const;
    // Selects a segment (-1: none) without raising Pressed.
    void SetSelectedSegment(int index);
    // The segment's button, for tests that click it; nullptr for none.
    QAbstractButton* Segment(int index) const;

signals:
    // A segment was pressed by the user (it is then selected).
    void Pressed(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    QButtonGroup* group_;
    QList<QAbstractButton*> segments_;
    QList<int> widths_;
};
