/*
 * Lines up checkable buttons and leaves the one-at-a-time rule to an exclusive QButtonGroup. A
 * segment's index is its position in both lists and also its id in the group, so clicks and the
 * checked id need no translation.
 */
#include "ui/controls/SegmentedSelector.h"

#include <QButtonGroup>
#include <QToolButton>

SegmentedSelector::SegmentedSelector(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    // idClicked follows clicks but not setChecked, which is why SetSelectedSegment stays silent.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit Pressed(id); });
}

void SegmentedSelector::AddSegment(const QString& caption, int width)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("segment%1").arg(segments_.size()));
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The id is the list size before the append, so it equals the index the button is about to
    // get.
    group_->addButton(button, int(segments_.size()));
    segments_.append(button);
    widths_.append(width);
    Arrange();
}

int SegmentedSelector::SegmentCount() const { return int(segments_.size()); }

QString SegmentedSelector::SegmentCaption(int index) const
{
    return index >= 0 && index < segments_.size() ? segments_[index]->text() : QString();
}

int SegmentedSelector::SelectedSegment() const { return group_->checkedId(); }

void SegmentedSelector::SetSelectedSegment(int index)
{
    if (index >= 0 && index < segments_.size()) {
        segments_[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps its checked button: let go of it for a moment.
    group_->setExclusive(false);
    for (QAbstractButton* button : segments_) button->setChecked(false);
    group_->setExclusive(true);
}

QAbstractButton* SegmentedSelector::Segment(int index) const
{
    return index >= 0 && index < segments_.size() ? segments_[index] : nullptr;
}

void SegmentedSelector::resizeEvent(QResizeEvent*) { Arrange(); }

void SegmentedSelector::Arrange()
{
    int total = 0;
    for (int w : widths_) total += w;
    // Guards the division below; the buttons then keep their geometry.
    if (total <= 0) return;
    int left = 0;
    for (int i = 0; i < segments_.size(); ++i) {
        const bool last = i == segments_.size() - 1;
        // Three equal widths in a control 100 wide give 33, 33 and 34, because the last segment
        // takes up the rounding loss.
        const int w = last ? width() - left : widths_[i] * width() / total;
        segments_[i]->setGeometry(left, 0, w, height());
        left += w;
    }
}
