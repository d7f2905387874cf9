#pragma once
// A row of segments of which at most one is selected (Mixed | Boys | Girls).
// None is selected at first; once one is, a click keeps one selected. The
// segments take no keyboard focus.

#include <QList>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;

class SegmentedSelector : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedSelector(QWidget* parent = nullptr);

    // Appends a segment of that caption and design width. The segments fill
    // the control from the left in proportion to their widths; the last one
    // takes what is left.
    void AddSegment(const QString& caption, int width);
    int SegmentCount() const;
    // The caption of a segment; empty for an index without segment.
    QString SegmentCaption(int index) const;
    // The selected segment, -1 when none.
    int SelectedSegment() const;
    // Selects a segment (-1 or an index without segment: none) without
    // raising Pressed.
    void SetSelectedSegment(int index);
    // The segment's button (tests click it); nullptr for an index without segment.
    QAbstractButton* Segment(int index) const;

signals:
    // A segment was pressed by the user; it is then the selected one.
    void Pressed(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();
    QButtonGroup* group_;
    QList<QAbstractButton*> segments_;
    QList<int> widths_;
};
