#pragma once
// The main window's bar of open schedules: a row of TabButton tabs in their
// display order, one of them current, two scroll arrows at the right end for a
// row that does not fit, and a small menu on the empty part of the bar.
//
// The hosting window connects to the four signals (Action, SearchChangedEvent,
// TabRemoved, NoCurrentTab); they are raised synchronously, so its handler
// runs to its end before the strip's operation goes on.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class TabButton;

namespace Controls {
class Canvas;
}

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);
    ~TabStrip() override;

    // The tab area (the tabs are its children) and the arrow canvas, 50 wide
    // at the right end.
    Controls::Canvas* cvTabs = nullptr;
    Controls::Canvas* cvArrrows = nullptr;

    // Every tab, hidden ones included; ascending DisplayOrder after a sort.
    QList<TabButton*> Buttons;
    // Summed width of the visible tabs laid out so far.
    qint64 NextTabX = 0;

    QColor XColor{255, 0, 0};
    QColor TextColor{0, 0, 0};
    QColor BGColor{221, 221, 221};
    QColor BGActiveColor{255, 255, 255};
    QColor SearchColor{204, 204, 0};
    QColor SearchActiveColor{255, 255, 0};
    QColor BorderColor{0, 0, 0};

    // A tab of this strip is being dragged.
    bool MoveInProgress = false;
    // The tab being or last dragged; cleared when that tab is removed.
    QPointer<TabButton> MoveButton;

    // Scroll step of the arrows: the mean width of all tabs, 0 without tabs.
    qint64 AverageTabWidth() const;
    // The current tab, or nullptr. Assigning a tab raises Action (also for the
    // tab that is current already); assigning nullptr raises NoCurrentTab.
    TabButton* CurrentButton() const { return mCurrentButton; }
    void SetCurrentButton(TabButton* tab);
    // The laid-out tabs are wider than the room left for them.
    bool Overflow() const { return mOverflow; }
    void SetOverflow(bool overflow);
    // How far the arrows have moved the row, 0 or negative.
    qint64 ScrollValue() const { return mScrollValue; }
    void SetScrollValue(qint64 value);

    // Whether each arrow can act (and is drawn dark).
    bool LeftArrowActive() const;
    bool RightArrowActive() const;

    // Handlers of the two canvases; x and y are relative to the canvas.
    void cvArrrows_Paint(QPainter& g);
    bool cvArrrows_MouseDown(int x, int y);
    void cvArrrows_MouseUp(int x, int y);
    void cvArrrows_MouseExit();
    bool cvTabs_ConstructContextualMenu(QMenu* base, int x, int y);
    bool cvTabs_ContextualMenuItemSelected(QAction* hitItem);

    // Creates a tab at the end of the row, makes it current (raising Action
    // before it is placed and before the caller gives it a record) and
    // returns it.
    TabButton* AddTab(const QString& caption);
    // Sorts the tabs by DisplayOrder, renumbers them 100, 200, ... and places
    // the visible ones side by side.
    void Redraw();
    // Closes the tab and every tab after it. On the first tab (no tab has a
    // lower DisplayOrder) closes all and raises NoCurrentTab twice; otherwise
    // the tab before it becomes current, then TabRemoved.
    void RemoveTabsHereToEnd(TabButton* tab);
    // Gives the dragged tab that order; the caller then calls Redraw.
    void MoveTabTo(qint64 order);
    // 1 when b sorts before a, -1 when a before b, 0 when equal.
    static int Sort_DisplayOrder(const TabButton* a, const TabButton* b);
    static int Sort_AccessTime(const TabButton* a, const TabButton* b);
    // Called by a tab when its search switch changes: raises SearchChangedEvent.
    void SearchChanged(TabButton* tab, bool enabled);
    // Closes every tab and raises NoCurrentTab.
    void RemoveAllTabs();
    // Closes one tab (NoCurrentTab first when it was current), then TabRemoved.
    void RemoveTab(TabButton* tab);
    // One more than the greatest group number in use.
    qint64 GetNewGroupNumber() const;

    // A new expanded group heading "New Group" at the end of the row, current.
    TabButton* AddGroupTab();

signals:
    void Action(TabButton* tab);
    void SearchChangedEvent(TabButton* tab, bool enabled);
    void TabRemoved();
    void NoCurrentTab();

protected:
    void resizeEvent(QResizeEvent* event) override;

    // A press on the arrows has been seen and the pointer has not left them.
    bool ArrowsMouseDownSeen = false;

private:
    void SortButtons();
    void UpdateOverflow();
    // Takes a tab off the tab area and out of Buttons; no reference to it is kept.
    void CloseTab(TabButton* tab);
    // Members of groups whose heading was closed come back into view and leave
    // the group, so that no heading-less group stays folded.
    void ReleaseOrphanedMembers(const QList<qint64>& closedGroups);
    void ScrollTabs(qint64 dx);

    QPointer<TabButton> mCurrentButton;
    bool mOverflow = false;
    qint64 mScrollValue = 0;
};
