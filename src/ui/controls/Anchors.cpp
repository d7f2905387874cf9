/*
 * Keeps controls in place relative to their parent's edges as the parent is resized. SetAnchors
 * hangs a keeper object on the control, and the keeper filters the parent's events; each resize
 * goes through AnchoredRect, which works from the change between the last size seen and the new
 * one. The keeper is the only record of the anchoring, so Anchors reads the edges back from it,
 * and deleting it ends the anchoring.
 */
#include "ui/controls/Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace Controls {

namespace {

// Kept as a child of the anchored control (so it goes with it), watching the
// control's parent for size changes.
class AnchorKeeper : public QObject {
public:
    AnchorKeeper(QWidget* control, QWidget* parent, unsigned edges)
        : QObject(control), Control(control), Parent(parent), Edges(edges), LastSize(parent->size())
    {
        setObjectName(QStringLiteral("anchorKeeper"));
        parent->installEventFilter(this);
    }
    ~AnchorKeeper() override
    {
        if (Parent) Parent->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == Parent && event->type() == QEvent::Resize) Follow();
        // Lets the event pass, so the parent still handles its own resize.
        return false;
    }

    // Carries the control along by the parent's change of size since the last look.
    void Follow()
    {
        if (!Control || !Parent) return;
        const QSize now = Parent->size();
        if (now == LastSize) return;
        // The control may have been moved to another parent meanwhile.
        if (Control->parentWidget() == Parent)
            Control->setGeometry(AnchoredRect(Control->geometry(), LastSize, now, Edges));
        // Updated even when the control sits under another parent, so that changes missed there
        // are not applied later.
        LastSize = now;
    }

    QPointer<QWidget> Control;
    QPointer<QWidget> Parent;
    unsigned Edges;
    QSize LastSize;
};

// The cast is dynamic_cast because AnchorKeeper has no Q_OBJECT, which qobject_cast needs.
AnchorKeeper* KeeperOf(const QWidget* control)
{
    if (!control) return nullptr;
    for (QObject* child : control->children()) {
        if (auto* keeper = dynamic_cast<AnchorKeeper*>(child)) return keeper;
    }
    return nullptr;
}

}  // namespace

QRect AnchoredRect(const QRect& rect, const QSize& before, const QSize& after, unsigned edges)
{
    const int dx = after.width() - before.width();
    const int dy = after.height() - before.height();
    int x = rect.x();
    int y = rect.y();
    int width = rect.width();
    int height = rect.height();
    // With a parent going from 100 to 150 wide, a control at x 10, width 80 becomes 130 wide when
    // locked left and right, or moves to x 60 when locked right alone.
    if ((edges & AnchorLeft) && (edges & AnchorRight))
        width = std::max(0, width + dx);
    else if (edges & AnchorRight)
        x += dx;
    if ((edges & AnchorTop) && (edges & AnchorBottom))
        height = std::max(0, height + dy);
    else if (edges & AnchorBottom)
        y += dy;
    return QRect(x, y, width, height);
}

void SetAnchors(QWidget* control, unsigned edges)
{
    if (!control) return;
    // Comes before the early return, so AnchorNone releases the control and a repeated call never
    // leaves two keepers.
    delete KeeperOf(control);
    QWidget* parent = control->parentWidget();
    if (!parent || edges == AnchorNone) return;
    new AnchorKeeper(control, parent, edges);
}

unsigned Anchors(const QWidget* control)
{
    const AnchorKeeper* keeper = KeeperOf(control);
    return keeper ? keeper->Edges : AnchorNone;
}

}  // namespace Controls
