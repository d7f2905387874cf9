/*
 * Keeps a row of tab widgets laid out side by side, scrolled and grouped. Buttons holds the tabs,
 * and Redraw turns their display orders into positions, so removals and order changes take effect
 * on screen through it. NextTabX is the width of the row and mScrollValue its shift; a placed tab
 * sits at the sum of its own offset and that shift. Both also decide which arrow can act. Signals
 * are raised in the middle of adding and removing, so a handler may see a half-finished row.
 */
#include "ui/controls/TabStrip.h"

#include "ui/controls/Canvas.h"
#include "ui/controls/ControlSupport.h"
#include "ui/controls/TabButton.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kArrowsWidth = 50;
// The gaps leave room for a dragged tab: order 250 falls between 200 and 300, and the next Redraw
// renumbers it to 300.
constexpr qint64 kOrderStep = 100;
// Puts a new tab behind the renumbered ones until Redraw gives it a regular order.
constexpr qint64 kNewTabOrder = 999999;
// An arrow that can act is drawn 30 per cent transparent, one that cannot 90.
constexpr qreal kActiveArrowOpacity = 0.7;
constexpr qreal kIdleArrowOpacity = 0.1;

}  // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);

    cvTabs = new Controls::Canvas(this);
    cvTabs->setObjectName(QStringLiteral("cvTabs"));
    cvTabs->setGeometry(0, 0, 200, 24);
    cvTabs->ConstructContextualMenu = [this](QMenu* menu, int x, int y) {
        return cvTabs_ConstructContextualMenu(menu, x, y);
    };
    cvTabs->ContextualMenuItemSelected = [this](QAction* item) { return cvTabs_ContextualMenuItemSelected(item); };

    cvArrrows = new Controls::Canvas(this);
    cvArrrows->setObjectName(QStringLiteral("cvArrrows"));
    cvArrrows->setGeometry(200, 0, kArrowsWidth, 24);
    cvArrrows->Paint = [this](QPainter& g) { cvArrrows_Paint(g); };
    cvArrrows->MouseDown = [this](int x, int y, Qt::MouseButton) { return cvArrrows_MouseDown(x, y); };
    cvArrrows->MouseUp = [this](int x, int y) { cvArrrows_MouseUp(x, y); };
    cvArrrows->MouseExit = [this] { cvArrrows_MouseExit(); };

    resize(250, 24);
}

TabStrip::~TabStrip()
{
    // The tabs go with the tab area; nothing may call back into the strip then.
    for (TabButton* tab : std::as_const(Buttons)) tab->ParentTabStrip = nullptr;
    Buttons.clear();
}

void TabStrip::resizeEvent(QResizeEvent* event)
{
    // The tab area keeps its left, top and right edges, the arrows their top,
    // right and bottom edges.
    const QSize size = event->size();
    cvTabs->setGeometry(0, 0, std::max(0, size.width() - kArrowsWidth), cvTabs->height());
    // At a width of 40 the tab area shrinks to 0 and the arrows start at -10, so their right edge
    // still meets the strip's.
    cvArrrows->setGeometry(size.width() - kArrowsWidth, 0, kArrowsWidth, size.height());
}

// ---------------------------------------------------------------- properties

qint64 TabStrip::AverageTabWidth() const
{
    // Guards the division below. Hidden tabs count too, and the result is rounded down: widths
    // 100, 120 and 141 give 120.
    if (Buttons.isEmpty()) return 0;
    qint64 total = 0;
    for (const TabButton* tab : Buttons) total += tab->width();
    return total / Buttons.size();
}

void TabStrip::SetCurrentButton(TabButton* tab)
{
    // The old tab is unmarked first, so choosing the current tab again leaves it marked. The
    // signals come last, when CurrentButton already returns the new value.
    if (mCurrentButton) {
        mCurrentButton->SetIsCurrent(false);
        mCurrentButton->Repaint();
    }
    mCurrentButton = tab;
    if (tab) {
        tab->SetIsCurrent(true);
        tab->Repaint();
        emit Action(tab);
    } else {
        emit NoCurrentTab();
    }
}

void TabStrip::SetOverflow(bool overflow)
{
    mOverflow = overflow;
    cvArrrows->update();
}

void TabStrip::SetScrollValue(qint64 value)
{
    mScrollValue = value;
    cvArrrows->update();
}

bool TabStrip::LeftArrowActive() const { return mScrollValue < 0; }

// Compares the right end of the shifted row with the tab area. With an area of 200 and a row of
// 300, the arrow acts at scroll 0 but not at -100, where the row ends exactly at the edge.
bool TabStrip::RightArrowActive() const { return mOverflow && cvTabs->width() < mScrollValue + NextTabX; }

// ---------------------------------------------------------------- arrows

void TabStrip::cvArrrows_Paint(QPainter& g)
{
    // Coordinates count from the right edge: at width 50 the left arrow spans 10 to 25 and the
    // right one 35 to 50. cvArrrows_MouseUp uses the same offsets for its hit areas, so change
    // them together.
    const int w = cvArrrows->width();
    const int mid = cvArrrows->height() / 2;
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::black);

    QPainterPath left;
    left.moveTo(w - 40, mid);
    left.lineTo(w - 25, mid - 10);
    left.lineTo(w - 25, mid + 10);
    left.closeSubpath();
    g.setOpacity(LeftArrowActive() ? kActiveArrowOpacity : kIdleArrowOpacity);
    g.drawPath(left);

    QPainterPath right;
    right.moveTo(w, mid);
    right.lineTo(w - 15, mid - 10);
    right.lineTo(w - 15, mid + 10);
    right.closeSubpath();
    g.setOpacity(RightArrowActive() ? kActiveArrowOpacity : kIdleArrowOpacity);
    g.drawPath(right);
}

bool TabStrip::cvArrrows_MouseDown(int, int)
{
    ArrowsMouseDownSeen = true;
    return true;
}

void TabStrip::cvArrrows_MouseExit() { ArrowsMouseDownSeen = false; }

void TabStrip::cvArrrows_MouseUp(int x, int y)
{
    const int w = cvArrrows->width();
    const int h = cvArrrows->height();
    // A release counts only if a press came before it and the pointer has not left since. Without
    // overflow both arrows are dead, the left one included.
    if (!ArrowsMouseDownSeen || x < 0 || x > w || y < 0 || y > h || !mOverflow) return;
    qint64 step = AverageTabWidth();
    if (x >= w - 15) {
        if (!RightArrowActive()) return;
        // The widgets and the stored scroll value must change by the same amount, or the next
        // Redraw would make the row jump.
        ScrollTabs(-step);
        SetScrollValue(mScrollValue - step);
    } else if (x >= w - 40) {
        // Shortens the last step so that the row never moves past its start: at scroll -80 with a
        // step of 120 it moves 80 and ends at 0.
        if (-mScrollValue < step) step = -mScrollValue;
        ScrollTabs(step);
        SetScrollValue(mScrollValue + step);
    }
}

void TabStrip::ScrollTabs(qint64 dx)
{
    if (dx == 0) return;
    // Hidden tabs are shifted as well. NextTabX stays as it is, since it measures the row without
    // its scroll shift.
    for (TabButton* tab : std::as_const(Buttons)) tab->move(tab->x() + static_cast<int>(dx), tab->y());
}

// ---------------------------------------------------------------- menu of the empty bar

bool TabStrip::cvTabs_ConstructContextualMenu(QMenu* base, int x, int y)
{
    if (x < 0 || x > cvTabs->width() || y < 0 || y > cvTabs->height()) return false;
    Controls::AddMenuItem(*base, QStringLiteral("Create Group"), QStringLiteral("menu_newtab"),
                          QStringLiteral("CreateGroup"));
    Controls::AddMenuItem(*base, QStringLiteral("Close All Grids"), QStringLiteral("menu_closeall"),
                          QStringLiteral("CloseAll"));
    return true;
}

bool TabStrip::cvTabs_ContextualMenuItemSelected(QAction* hitItem)
{
    // The tags are those given to the items in cvTabs_ConstructContextualMenu; an item with
    // another tag does nothing.
    const QString tag = Controls::MenuTag(hitItem);
    if (tag == QLatin1String("CloseAll"))
        RemoveAllTabs();
    else if (tag == QLatin1String("CreateGroup"))
        AddGroupTab();
    return false;
}

TabButton* TabStrip::AddGroupTab()
{
    // AddTab raises Action before the lines below run, so its handler does not yet see a group
    // heading.
    TabButton* group = AddTab(QStringLiteral("New Group"));
    group->SetIsGroup(true);
    group->SetGroupExpanded(true);
    group->GroupNumber = GetNewGroupNumber();
    group->SetRecordID(0);
    return group;
}

// ---------------------------------------------------------------- tabs

TabButton* TabStrip::AddTab(const QString& caption)
{
    // The tab area is the Qt parent and owns the tab.
    auto* tab = new TabButton(cvTabs);
    for (TabButton* other : std::as_const(Buttons)) {
        other->SetIsCurrent(false);
        other->Repaint();
    }
    tab->ParentTabStrip = this;
    tab->SetDisplayOrder(kNewTabOrder);
    tab->SetButtonCaption(caption);
    tab->SetVisible(true);
    // Action runs here while the tab is not yet in Buttons and has no position.
    SetCurrentButton(tab);

    // Adding the scroll value lines the tab up with a row that the arrows have moved.
    tab->move(static_cast<int>(NextTabX + mScrollValue), 0);
    tab->placed_ = true;
    tab->QWidget::setVisible(tab->Visible());
    Buttons.append(tab);
    NextTabX += tab->width();
    UpdateOverflow();
    return tab;
}

void TabStrip::SortButtons()
{
    // A stable sort keeps tabs of equal order in their present sequence, such as several new ones
    // added before a Redraw.
    std::stable_sort(Buttons.begin(), Buttons.end(),
                     [](const TabButton* a, const TabButton* b) { return Sort_DisplayOrder(a, b) < 0; });
}

// With a tab area of 200 and arrows of 50, a row of 150 does not overflow and one of 151 does.
void TabStrip::UpdateOverflow() { SetOverflow((cvTabs->width() - cvArrrows->width()) < NextTabX); }

void TabStrip::Redraw()
{
    SortButtons();
    NextTabX = 0;
    qint64 order = kOrderStep;
    for (TabButton* tab : std::as_const(Buttons)) {
        // Hidden tabs are numbered too, so they keep their place among the others, but they take
        // no width. Widths 80, 60 (hidden) and 90 get orders 100, 200 and 300; the visible ones
        // start at 0 and 80, and NextTabX ends at 170.
        tab->SetDisplayOrder(order);
        if (tab->Visible()) {
            // The row keeps the offset the arrows gave it.
            tab->move(static_cast<int>(NextTabX + mScrollValue), 0);
            NextTabX += tab->width();
        }
        tab->Repaint();
        order += kOrderStep;
    }
    UpdateOverflow();
    // A row that fits again is shown from its start: the arrows, which act
    // only on an overflowing row, could not bring it back otherwise.
    if (!mOverflow && mScrollValue != 0) {
        ScrollTabs(-mScrollValue);
        SetScrollValue(0);
    }
}

void TabStrip::MoveTabTo(qint64 order)
{
    // Does nothing when no tab has been dragged or the dragged one is gone.
    if (MoveButton) MoveButton->SetDisplayOrder(order);
}

int TabStrip::Sort_DisplayOrder(const TabButton* a, const TabButton* b)
{
    if (b->DisplayOrder() < a->DisplayOrder()) return 1;
    if (a->DisplayOrder() < b->DisplayOrder()) return -1;
    return 0;
}

int TabStrip::Sort_AccessTime(const TabButton*, const TabButton*) { return 0; }

void TabStrip::SearchChanged(TabButton* tab, bool enabled) { emit SearchChangedEvent(tab, enabled); }

qint64 TabStrip::GetNewGroupNumber() const
{
    // Starting from 0 makes the first group number 1. With groups 1 and 3 the next is 4; once 3 is
    // closed and unused, it is 2.
    qint64 highest = 0;
    for (const TabButton* tab : Buttons) highest = std::max(highest, tab->GroupNumber);
    return highest + 1;
}

void TabStrip::CloseTab(TabButton* tab)
{
    // All references go before the tab is told to close. No signal is raised and the row is not
    // laid out again; the callers do both after their last removal.
    Buttons.removeOne(tab);
    if (mCurrentButton == tab) mCurrentButton = nullptr;
    if (MoveButton == tab) MoveButton = nullptr;
    tab->Close();
}

void TabStrip::ReleaseOrphanedMembers(const QList<qint64>& closedGroups)
{
    for (const qint64 group : closedGroups) {
        // Works only after the headings have left Buttons, since a heading still listed keeps its
        // members in the group. Callers run Redraw afterwards to give the released tabs their
        // positions.
        const bool headingLeft = std::any_of(Buttons.cbegin(), Buttons.cend(), [group](const TabButton* tab) {
            return tab->IsGroup() && tab->GroupNumber == group;
        });
        if (headingLeft) continue;
        for (TabButton* tab : std::as_const(Buttons)) {
            if (tab->GroupNumber != group) continue;
            tab->GroupNumber = 0;
            tab->SetVisible(true);
        }
    }
}

void TabStrip::RemoveTab(TabButton* tab)
{
    if (!tab) return;
    SortButtons();
    // NoCurrentTab is raised while the tab is still in the row. Its handler may change Buttons, so
    // membership is tested only afterwards.
    if (tab->IsCurrent()) SetCurrentButton(nullptr);
    QList<qint64> closedGroups;
    if (Buttons.contains(tab)) {
        // The group number is noted before the tab closes; 0 means no group.
        if (tab->IsGroup() && tab->GroupNumber != 0) closedGroups.append(tab->GroupNumber);
        CloseTab(tab);
    }
    ReleaseOrphanedMembers(closedGroups);
    Redraw();
    emit TabRemoved();
}

void TabStrip::RemoveTabsHereToEnd(TabButton* tab)
{
    if (!tab) return;
    SortButtons();
    // Copied because the tab itself is among those closed below. With orders 100, 200 and 300,
    // starting at 200 keeps only the first.
    const qint64 from = tab->DisplayOrder();
    TabButton* before = nullptr;
    for (TabButton* other : std::as_const(Buttons)) {
        if (other->DisplayOrder() < from) before = other;  // sorted: the last one below wins
    }
    if (!before) {
        RemoveAllTabs();
        emit NoCurrentTab();
        return;
    }
    // Moves the current mark to a tab that stays before the closing starts, so no current tab is
    // closed in the loop.
    SetCurrentButton(before);

    QList<qint64> closedGroups;
    for (;;) {
        // Each pass searches afresh, because CloseTab changes the list and makes the iterator
        // invalid.
        SortButtons();
        const auto it = std::find_if(Buttons.cbegin(), Buttons.cend(),
                                     [from](const TabButton* other) { return other->DisplayOrder() >= from; });
        if (it == Buttons.cend()) break;
        TabButton* closing = *it;
        if (closing->IsGroup() && closing->GroupNumber != 0) closedGroups.append(closing->GroupNumber);
        CloseTab(closing);
    }
    ReleaseOrphanedMembers(closedGroups);
    Redraw();
    emit TabRemoved();
}

void TabStrip::RemoveAllTabs()
{
    // Loops over a copy, since CloseTab takes each tab out of Buttons.
    const QList<TabButton*> closing = Buttons;
    for (TabButton* tab : closing) CloseTab(tab);
    Buttons.clear();
    emit NoCurrentTab();
    // With no tabs left this sets NextTabX back to 0; the NoCurrentTab handler above still sees
    // the old width.
    Redraw();
}
