#pragma once
// Anchoring a control to edges of its parent: whenever the parent is resized,
// the control keeps the distances it had to the locked edges. Locked to both
// edges of a direction, the control stretches with the parent; locked to the
// right (or bottom) edge alone, it moves with that edge and keeps its size;
// locked to the left (top) edge alone or to neither, it stays where it is.
//
// The helper follows the size changes of the parent from the moment the
// control is anchored, so a control that code moves or sizes later keeps its
// new place and size and is carried along from there.

#include <QRect>
#include <QSize>

class QWidget;

namespace Controls {

enum AnchorEdge : unsigned {
    AnchorNone = 0,
    AnchorLeft = 1u << 0,
    AnchorTop = 1u << 1,
    AnchorRight = 1u << 2,
    AnchorBottom = 1u << 3,
    AnchorAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom,
};

// The edge sets the design tables use, by the edges' initials.
inline constexpr unsigned LT = AnchorLeft | AnchorTop;
inline constexpr unsigned LB = AnchorLeft | AnchorBottom;
inline constexpr unsigned TR = AnchorTop | AnchorRight;
inline constexpr unsigned RB = AnchorRight | AnchorBottom;
inline constexpr unsigned LTR = AnchorLeft | AnchorTop | AnchorRight;
inline constexpr unsigned TRB = AnchorTop | AnchorRight | AnchorBottom;
inline constexpr unsigned LRB = AnchorLeft | AnchorRight | AnchorBottom;
inline constexpr unsigned LTB = AnchorLeft | AnchorTop | AnchorBottom;

// Where a control anchored by `edges` goes when its parent changes from the
// size `before` to the size `after`, given its rectangle `rect` before. A size
// never becomes negative.
QRect AnchoredRect(const QRect& rect, const QSize& before, const QSize& after, unsigned edges);

// Locks the edges of the control to its parent from now on. The parent's size
// now is the starting point: later resizes of the parent move or stretch the
// control by the change. Calling it again replaces the edges; AnchorNone
// releases the control. A control without a parent is left alone.
void SetAnchors(QWidget* control, unsigned edges);
// The edges locked by SetAnchors; AnchorNone for a control never anchored.
unsigned Anchors(const QWidget* control);

}  // namespace Controls
