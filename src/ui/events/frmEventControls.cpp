/*
 * Builds the editor's numbered labels and radio buttons, draws its rounded rectangle and runs its
 * segmented selector. Members of a set share one object name, so only the stored index tells them
 * apart. The selector keeps its buttons and design widths in two parallel lists and gives each
 * button its list position as group id, so the id the group reports is the segment index used
 * everywhere else. Adding a segment or resizing the control lays out all the segments again.
 */
#include "events/frmEventControls.h"

#include <QButtonGroup>
#include <QPainter>
#include <QToolButton>

// ---------------------------------------------------------------- control sets

frmEvent::StaticText1_::StaticText1_(qint64 index, QWidget* parent) : QLabel(parent), index_(index)
{
    setObjectName(QStringLiteral("StaticText1"));
}

frmEvent::radChoice_::radChoice_(qint64 index, QWidget* parent) : QRadioButton(parent), index_(index)
{
    setObjectName(QStringLiteral("radChoice"));
}

frmEvent::radStaffLevel_::radStaffLevel_(qint64 index, QWidget* parent) : QRadioButton(parent), index_(index)
{
    setObjectName(QStringLiteral("radStaffLevel"));
}

// ---------------------------------------------------------------- RoundRect_

frmEvent::RoundRect_::RoundRect_(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath the rectangle, which would otherwise swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void frmEvent::RoundRect_::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal half = BorderWidth / 2.0;
    // A pen draws centred on its path, so the box shrinks by half the border: a width of 4 moves
    // each side in by 2 and keeps the stroke inside the widget.
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    g.setBrush(FillColor);
    // Width 0 needs NoPen, because Qt draws a pen of width 0 as a one-pixel line.
    if (BorderWidth > 0)
        g.setPen(QPen(BorderColor, BorderWidth));
    else
        g.setPen(Qt::NoPen);
    // CornerSize is a diameter and Qt takes radii: 16 gives a radius of 8.
    g.drawRoundedRect(box, CornerSize / 2.0, CornerSize / 2.0);
}

// ---------------------------------------------------------------- segGender_

frmEvent::segGender_::segGender_(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    // None selected at first; once one is, clicking keeps one selected.
    group_->setExclusive(true);
    // idClicked comes from clicks and not from setChecked, which keeps SetSelectedSegment silent.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) { emit Pressed(id); });
}

void frmEvent::segGender_::AddSegment(const QString& caption, int width)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("segment%1").arg(segments_.size()));
    button->setText(caption);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The id is taken before the append, so the first button gets 0, its own index.
    group_->addButton(button, int(segments_.size()));
    segments_.append(button);
    widths_.append(width);
    Arrange();
}

int frmEvent::segGender_::SegmentCount() const { return int(segments_.size()); }

QString frmEvent::segGender_::SegmentCaption(int index) const
{
    return index >= 0 && index < segments_.size() ? segments_[index]->text() : QString();
}

int frmEvent::segGender_::SelectedSegment() const { return group_->checkedId(); }

void frmEvent::segGender_::SetSelectedSegment(int index)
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

QAbstractButton* frmEvent::segGender_::Segment(int index) const
{
    return index >= 0 && index < segments_.size() ? segments_[index] : nullptr;
}

void frmEvent::segGender_::resizeEvent(QResizeEvent*) { Arrange(); }

void frmEvent::segGender_::Arrange()
{
    // The design widths, scaled so that the segments fill the control.
    int total = 0;
    for (int w : widths_) total += w;
    if (total <= 0) return;
    int left = 0;
    for (int i = 0; i < segments_.size(); ++i) {
        const bool last = i == segments_.size() - 1;
        // The division rounds down and the last segment takes the rest: three equal widths in 100
        // pixels become 33, 33 and 34.
        const int w = last ? width() - left : widths_[i] * width() / total;
        segments_[i]->setGeometry(left, 0, w, height());
        left += w;
    }
}
