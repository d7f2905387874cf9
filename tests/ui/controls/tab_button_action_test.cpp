// TabButton: clicks and the close area, group folding, the contextual menu,
// dragging and dropping, and renaming a group.

#include "controls/TabTestSupport.h"

#include "data/Debug.h"
#include "ui/widgets/frmDebug.h"

#include <QDrag>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace ControlTest;

namespace {

using TabClick = TabStripTest;

// Exercises tab buttons through the strip that holds them: clicks, closing, group folding, the
// contextual menu, drags and renaming. A left press outside the close area starts timDrag; a
// release before it fires stops it and is judged as a click, while a timeout starts a drag through
// a runner that the tests replace. Results are read from the strip's order and current button and
// from the fixture's events list, which accumulates, so tests clear it between steps. Some tests
// send mouse events to cvTab and others call its handlers directly.
TEST_F(TabClick, ClickSelectsAndClickOnCurrentActsAgain)
{
    auto tabs = AddTabs({"A", "B"});
    Press(tabs[0]->cvTab, {10, 10});
    EXPECT_TRUE(tabs[0]->timDrag->isActive());
    Release(tabs[0]->cvTab, {10, 10});
    EXPECT_FALSE(tabs[0]->timDrag->isActive());
    EXPECT_EQ(strip->CurrentButton(), tabs[0]);
    EXPECT_FALSE(tabs[1]->IsCurrent());
    Press(tabs[0]->cvTab, {10, 10});
    Release(tabs[0]->cvTab, {10, 10});
    // The second click changes no selection, yet it logs the action again.
    EXPECT_EQ(events, (QStringList{"Action A", "Action A"}));
}

// The release position picks the outcome, and the press position only settles whether the drag
// timer starts. A press at W - 17 released at 10 therefore selects, although it began in the close
// area.
TEST_F(TabClick, ReleaseDecides)
{
    // Positions from the right edge W are written W + n.
    constexpr int W = -1000;
    struct Case {
        bool closeMark;
        int pressX;
        int releaseX, releaseY;
        const char* outcome;  // "select", "close" or "none"
    };
    // These cases sit on the limits. With a close mark, W - 17 closes and W - 18 selects; without
    // one, W - 17 selects. The outer edges are inclusive, so W and 24 still count while W + 1 and
    // 25 do not.
    const Case cases[] = {
        {true, 10, W - 17, 10, "close"},     {true, 10, W - 18, 10, "select"},  {true, W - 17, 10, 10, "select"},
        {true, W - 17, W - 17, 10, "close"}, {false, 10, W - 17, 10, "select"}, {false, 10, W, 24, "select"},
        {false, 10, W + 1, 10, "none"},      {false, 10, 10, -1, "none"},       {false, 10, 10, 25, "none"},
    };
    for (const Case& c : cases) {
        Data::TabsShowClose = c.closeMark;
        auto tabs = AddTabs({"A", "B"});
        TabButton* tab = tabs[0];
        ASSERT_EQ(tab->height(), 24);
        // Values at or below -500 are taken from the right edge, so W - 17 = -1017 becomes the
        // tab's width minus 17, while 10 stays 10. The width is known only once the tab exists.
        auto x = [&](int v) { return v <= W + 500 ? tab->width() + (v - W) : v; };
        Press(tab->cvTab, {x(c.pressX), 10});
        // A press in the close area never starts a drag.
        EXPECT_EQ(tab->timDrag->isActive(), !tab->InCloseArea(x(c.pressX)));
        Release(tab->cvTab, {x(c.releaseX), c.releaseY});
        // The size is tested first because a close leaves one of the two tabs. A is not current
        // beforehand, as B was added last, so "none" can be told apart from "select".
        const QString outcome = strip->Buttons.size() == 1      ? "close"
                                : strip->CurrentButton() == tab ? "select"
                                                                : "none";
        EXPECT_EQ(outcome, QString(c.outcome)) << c.closeMark << " " << c.pressX << " " << c.releaseX;
        strip->RemoveAllTabs();
    }
}

TEST_F(TabClick, TraceLines)
{
    // Tracing has to be on before the tabs are used, since the lines are read back afterwards from
    // the debug form's text box.
    Data::DebugInfo = true;
    auto tabs = AddTabs({"A", "B"});
    tabs[0]->cvTab_MouseDown(10, 10, Qt::LeftButton);
    tabs[0]->cvTab_MouseUp(10, 10);
    UseMenu(tabs[0]->cvTab, {5, 5}, "CreateGroup");
    ASSERT_NE(frmDebug::OpenInstance(), nullptr);
    // The text is copied out before the form is closed, so the checks below do not depend on the
    // form.
    const QString trace = frmDebug::OpenInstance()->txtDebug()->toPlainText();
    frmDebug::OpenInstance()->close();
    EXPECT_TRUE(trace.contains("MouseDown"));
    EXPECT_TRUE(trace.contains("MouseUp in A Moving=False TabMoveInProgress=False"));
    EXPECT_TRUE(trace.contains("Created new Tab Group Number 1"));
}

TEST_F(TabClick, ContextualPressStartsNoDrag)
{
    auto tabs = AddTabs({"A", "B"});
    // A false result means that the press is not claimed. The event route is tried as well, to
    // show that neither way starts the timer.
    EXPECT_FALSE(tabs[0]->cvTab_MouseDown(10, 10, Qt::RightButton));
    EXPECT_FALSE(tabs[0]->timDrag->isActive());
    Press(tabs[0]->cvTab, {10, 10}, Qt::RightButton);
    Release(tabs[0]->cvTab, {10, 10}, Qt::RightButton);
    EXPECT_FALSE(tabs[0]->timDrag->isActive());
    EXPECT_TRUE(events.isEmpty());  // the release of an unclaimed press does nothing
}

TEST_F(TabClick, GroupHeadingFoldsAndUnfoldsItsMembers)
{
    auto tabs = AddTabs({"A", "B", "C"});
    TabButton* group = strip->AddGroupTab();
    // A tab belongs to a group just by carrying the same GroupNumber as the heading; its place in
    // the strip is not changed here.
    tabs[1]->GroupNumber = group->GroupNumber;
    tabs[2]->GroupNumber = group->GroupNumber;
    strip->SetCurrentButton(tabs[0]);
    // Drops whatever the set-up logged, so the later check sees only what folding raises.
    events.clear();

    group->cvTab_MouseDown(5, 5, Qt::LeftButton);
    group->cvTab_MouseUp(5, 5);
    EXPECT_FALSE(group->GroupExpanded());
    EXPECT_FALSE(tabs[1]->Visible());
    EXPECT_FALSE(tabs[2]->isVisible());
    EXPECT_TRUE(group->Visible());
    // The heading was added last, after B and C, so with both folded it moves up to start right
    // where A ends.
    EXPECT_EQ(group->x(), tabs[0]->width());  // the folded members take no room
    EXPECT_EQ(strip->CurrentButton(), tabs[0]);
    EXPECT_TRUE(events.isEmpty());

    group->cvTab_MouseDown(5, 5, Qt::LeftButton);
    group->cvTab_MouseUp(5, 5);
    EXPECT_TRUE(group->GroupExpanded());
    EXPECT_TRUE(tabs[1]->Visible());
    EXPECT_TRUE(tabs[2]->isVisible());
}

TEST_F(TabClick, ClosingAFoldedHeadingBringsItsMembersBack)
{
    for (const bool toEnd : {false, true}) {
        auto tabs = AddTabs({"A", "B"});
        TabButton* group = strip->AddGroupTab();
        // Tabs are numbered in steps of 100, so A has 100 and B has 200, and 150 falls between
        // them. Redraw then lays the strip out in the new order.
        group->SetDisplayOrder(150);  // between A and B
        strip->Redraw();
        tabs[1]->GroupNumber = group->GroupNumber;
        group->cvTab_MouseDown(5, 5, Qt::LeftButton);
        group->cvTab_MouseUp(5, 5);
        ASSERT_FALSE(tabs[1]->Visible());
        if (toEnd) {
            // Closing from a member before the heading takes the heading with it.
            tabs[1]->SetDisplayOrder(120);
            // B at 120 now comes after A at 100 and before the heading, so closing from B to the
            // end removes both and leaves A.
            strip->RemoveTabsHereToEnd(tabs[1]);
            EXPECT_EQ(Order(), QStringList{"A"});
        } else {
            strip->RemoveTab(group);
            EXPECT_EQ(Order(), (QStringList{"A", "B"}));
            EXPECT_TRUE(tabs[1]->Visible());
            EXPECT_TRUE(tabs[1]->isVisible());
            // Zero stands for no group, so the former member does not keep the number of a heading
            // that is gone.
            EXPECT_EQ(tabs[1]->GroupNumber, 0);
            EXPECT_EQ(tabs[1]->x(), tabs[0]->width());
        }
        strip->RemoveAllTabs();
    }
}

using TabMenu = TabStripTest;

// Fills a local menu without showing it and returns each entry as "text|tag", with "|checked"
// added when it is ticked. The strings are copied because the actions go away with the menu. It
// also expects every entry to be enabled.
QStringList Texts(TabButton* tab)
{
    QMenu menu;
    EXPECT_TRUE(tab->cvTab_ConstructContextualMenu(&menu, 5, 5));
    QStringList texts;
    for (const QAction* item : menu.actions()) {
        texts << item->text() + "|" + Controls::MenuTag(item) + (item->isChecked() ? "|checked" : "");
        EXPECT_TRUE(item->isEnabled());
    }
    return texts;
}

TEST_F(TabMenu, EntriesFollowTheTab)
{
    auto tabs = AddTabs({"Cedar", "Birch"});
    // Birch was added last and is current, so its first entry is Refresh. A tab that is not
    // current offers Select with its caption in that place.
    EXPECT_EQ(Texts(tabs[1]),
              (QStringList{"Refresh|Refresh", "Close Grid|Close", "Search|Search", "Create Group|CreateGroup",
                           "Move to Beginning|MoveFirst", "Move to End|MoveLast", "Close Grids Here to End|CloseToEnd",
                           "Close All Grids|CloseAll"}));
    tabs[0]->SetSearchEnabled(true);
    const QStringList other = Texts(tabs[0]);
    EXPECT_EQ(other.value(0), "Select Cedar|Select");
    EXPECT_EQ(other.value(2), "Search|Search|checked");
    // Turning the same tab into a heading swaps its menu for the shorter group one, with no
    // search, refresh or select entry.
    tabs[0]->SetIsGroup(true);
    EXPECT_EQ(Texts(tabs[0]), (QStringList{"Rename|Rename", "Close Group|Close", "Move to Beginning|MoveFirst",
                                           "Move to End|MoveLast"}));
    QMenu outside;
    // A point outside the tab must be refused before anything is added, so the menu stays empty.
    EXPECT_FALSE(tabs[0]->cvTab_ConstructContextualMenu(&outside, tabs[0]->width() + 1, 5));
    EXPECT_FALSE(tabs[0]->cvTab_ConstructContextualMenu(&outside, 5, -1));
    EXPECT_TRUE(outside.actions().isEmpty());
}

TEST_F(TabMenu, RightClickOffersTheMenuWithoutBlocking)
{
    auto tabs = AddTabs({"Cedar", "Birch"});
    const QStringList offered = UseMenu(tabs[0]->cvTab, {5, 5}, QStringLiteral("Select"));
    EXPECT_EQ(offered.value(0), "Select Cedar");
    // The count matches the eight entries of a current tab, as Select only takes the place of
    // Refresh.
    EXPECT_EQ(offered.size(), 8);
    EXPECT_EQ(strip->CurrentButton(), tabs[0]);
    EXPECT_EQ(events, QStringList{"Action Cedar"});
    events.clear();
    UseMenu(tabs[0]->cvTab, {5, 5}, QString());  // dismissed
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TabMenu, MoveSearchAndClose)
{
    auto tabs = AddTabs({"A", "B", "C", "D"});
    UseMenu(tabs[3]->cvTab, {5, 5}, "MoveFirst");
    EXPECT_EQ(Order(), (QStringList{"D", "A", "B", "C"}));
    // Moving a tab renumbers the strip: as the first of four D gets 100, and as the last it gets
    // 400.
    EXPECT_EQ(tabs[3]->DisplayOrder(), 100);
    UseMenu(tabs[3]->cvTab, {5, 5}, "MoveLast");
    EXPECT_EQ(Order(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(tabs[3]->DisplayOrder(), 400);
    EXPECT_EQ(tabs[3]->x(), tabs[0]->width() + tabs[1]->width() + tabs[2]->width());
    EXPECT_TRUE(events.isEmpty());

    UseMenu(tabs[1]->cvTab, {5, 5}, "Search");
    UseMenu(tabs[1]->cvTab, {5, 5}, "Refresh");  // not offered on a tab that is not current
    EXPECT_TRUE(tabs[1]->SearchEnabled());
    // Only the search change is logged, so asking for the missing Refresh entry chose nothing.
    EXPECT_EQ(events, QStringList{"SearchChanged B on"});
    events.clear();

    // D has stayed current through both moves, which is why Refresh is offered here and acts on
    // it.
    UseMenu(tabs[3]->cvTab, {5, 5}, "Refresh");
    EXPECT_EQ(events, QStringList{"Action D"});
    events.clear();
    UseMenu(tabs[3]->cvTab, {5, 5}, "Close");
    // Closing the current tab selects no neighbour by itself: it reports that none is current and
    // then the removal.
    EXPECT_EQ(events, (QStringList{"NoCurrentTab", "TabRemoved"}));
    events.clear();
    UseMenu(tabs[1]->cvTab, {5, 5}, "CloseToEnd");
    // No tab was current before this, and A, the one left, is selected before the removal is
    // reported.
    EXPECT_EQ(events, (QStringList{"Action A", "TabRemoved"}));
    EXPECT_EQ(Order(), QStringList{"A"});
    events.clear();
    UseMenu(tabs[0]->cvTab, {5, 5}, "CloseAll");
    // Closing everything reports only the loss of the current tab, without TabRemoved.
    EXPECT_EQ(events, QStringList{"NoCurrentTab"});
    EXPECT_TRUE(strip->Buttons.isEmpty());
}

TEST_F(TabMenu, CreateGroupAddsAHeadingOutsideOfWhichTheTabStays)
{
    auto tabs = AddTabs({"A", "B"});
    tabs[0]->GroupNumber = 2;
    UseMenu(tabs[0]->cvTab, {5, 5}, "CreateGroup");
    ASSERT_EQ(Order(), (QStringList{"A", "B", "New Group"}));
    TabButton* group = strip->Buttons.last();
    EXPECT_EQ(strip->CurrentButton(), group);
    EXPECT_TRUE(group->IsGroup());
    EXPECT_TRUE(group->GroupExpanded());
    // The highest group number in use is 2, so the new heading gets 3 and cannot pick up A, which
    // keeps its own number.
    EXPECT_EQ(group->GroupNumber, 3);
    EXPECT_EQ(group->RecordID(), 0);
    EXPECT_EQ(tabs[0]->GroupNumber, 2);
    EXPECT_EQ(events, QStringList{"Action New Group"});
}

using TabRename = TabStripTest;

TEST_F(TabRename, FieldCoversTheHeadingWithTheCaptionSelected)
{
    for (const int width : {100, 200}) {
        TabButton* group = strip->AddGroupTab();
        group->resize(width, 24);
        UseMenu(group->cvTab, {5, 5}, "Rename");
        EXPECT_TRUE(group->Renaming());
        EXPECT_FALSE(group->txtTabGroupName->isHidden());
        // The field is at least 150 wide, so a heading of 100 gets a field wider than itself,
        // while one of 200 gets 200. The height leaves one pixel above and below: 24 - 2 = 22.
        EXPECT_EQ(group->txtTabGroupName->geometry(), QRect(1, 1, std::max(150, width), 22));
        EXPECT_EQ(group->txtTabGroupName->text(), QStringLiteral("New Group"));
        EXPECT_EQ(group->txtTabGroupName->selectedText(), QStringLiteral("New Group"));
        strip->RemoveAllTabs();
    }
}

TEST_F(TabRename, ReturnOrLeavingTheFieldApplies)
{
    Data::TabsShowClose = true;
    auto tabs = AddTabs({"A"});
    TabButton* group = strip->AddGroupTab();
    UseMenu(group->cvTab, {5, 5}, "Rename");
    group->txtTabGroupName->setText(QStringLiteral("Juniors and their friends"));
    // The field reacts to key releases, and one other than Return must leave it open with nothing
    // applied.
    QKeyEvent other(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(group->txtTabGroupName, &other);
    EXPECT_TRUE(group->Renaming());
    QKeyEvent enter(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(group->txtTabGroupName, &enter);
    EXPECT_FALSE(group->Renaming());
    EXPECT_TRUE(group->txtTabGroupName->isHidden());
    EXPECT_EQ(group->ButtonCaption(), QStringLiteral("Juniors and their friends"));
    EXPECT_GT(group->width(), 100);
    // Applying a caption changes the heading's width, so the strip has to be laid out again or the
    // next free position would be stale.
    EXPECT_EQ(strip->NextTabX, tabs[0]->width() + group->width());

    // Leaving the field applies the text as typed, an empty one too.
    UseMenu(group->cvTab, {5, 5}, "Rename");
    group->txtTabGroupName->clear();
    QFocusEvent lost(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(group->txtTabGroupName, &lost);
    EXPECT_EQ(group->ButtonCaption(), QString());
    EXPECT_EQ(group->width(), 60);
    // A second loss of focus after the field has closed changes nothing.
    group->SetButtonCaption(QStringLiteral("Seniors"));
    // The field still holds the empty text from before. If this call applied it again, it would
    // overwrite the caption just set.
    group->txtTabGroupName_FocusLost();
    EXPECT_EQ(group->ButtonCaption(), QStringLiteral("Seniors"));
}

// Plays whole drags without a real drag loop. A replacement runner records the state in the middle
// of the drag in duringDrag and may play a drop; ExpectDragOver then compares that record with the
// state after the drag has ended.
class TabDrag : public TabStripTest {
protected:
    // Holds the press long enough for the timer, then plays the drop.
    void DragAndDrop(TabButton* dragged, TabButton* target)
    {
        // This runs from within timDrag_Action, so what it reads is the state while the drag is
        // under way. Checking after the call would be too late, as the flags are cleared by then.
        Controls::SetDragRunner([&, target](QDrag& drag) {
            duringDrag.cursorLocked = Globals::CursorLocked;
            duringDrag.moveInProgress = strip->MoveInProgress;
            duringDrag.moveButton = strip->MoveButton == dragged;
            duringDrag.moving = dragged->Moving;
            Globals::SetWaitCursor();  // a query meanwhile leaves the drag pointer alone
            // With no override pointer set, this falls back to the arrow, so the later comparison
            // fails cleanly instead of reading through null.
            duringDrag.pointer =
                QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            // A null target plays a drag that ends without any drop.
            if (!target) return Qt::IgnoreAction;
            duringDrag.accepted = target->cvTab_DragEnter(drag.mimeData());
            target->cvTab_DropObject();
            return Qt::MoveAction;
        });
        dragged->cvTab_MouseDown(10, 10, Qt::LeftButton);
        ASSERT_TRUE(dragged->timDrag->isActive());
        // The timer is stopped and its action called by hand, so the test neither waits nor risks
        // a second drag.
        dragged->timDrag->stop();
        dragged->timDrag_Action();
    }
    // Call this after DragAndDrop, since the first five checks read what the runner recorded. The
    // others confirm that the lock, the flags, the pointer and the drop marks are all cleared.
    void ExpectDragOver(TabButton* dragged)
    {
        EXPECT_TRUE(duringDrag.cursorLocked);
        EXPECT_TRUE(duringDrag.moveInProgress);
        EXPECT_TRUE(duringDrag.moveButton);
        EXPECT_TRUE(duringDrag.moving);
        EXPECT_EQ(duringDrag.pointer, Qt::OpenHandCursor);
        EXPECT_FALSE(Globals::CursorLocked);
        EXPECT_FALSE(strip->MoveInProgress);
        EXPECT_FALSE(dragged->Moving);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        for (const TabButton* tab : strip->Buttons) EXPECT_FALSE(tab->ShowingDrop());
    }

    struct {
        bool cursorLocked = false, moveInProgress = false, moveButton = false, moving = false, accepted = false;
        Qt::CursorShape pointer = Qt::ArrowCursor;
    } duringDrag;
};

TEST_F(TabDrag, HeldPressStartsADragAfterAQuarterSecond)
{
    auto tabs = AddTabs({"A", "B"});
    int drags = 0;
    QEventLoop loop;
    Controls::SetDragRunner([&](QDrag&) {
        ++drags;
        loop.quit();
        return Qt::IgnoreAction;
    });
    // A quick click never drags.
    Press(tabs[0]->cvTab, {10, 10});
    Release(tabs[0]->cvTab, {10, 10});
    // 400 ms is longer than the timer's interval, so a timer left running by the quick click would
    // have fired by then.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(drags, 0);
    // A held press does.
    Press(tabs[0]->cvTab, {10, 10});
    // This is only a limit in case no drag comes, as the runner normally ends the loop first. With
    // the loop as its context, the pending call is dropped when the loop is destroyed.
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(drags, 1);
    EXPECT_FALSE(strip->MoveInProgress);
}

TEST_F(TabDrag, DropOnATabPutsTheDraggedTabBeforeIt)
{
    auto tabs = AddTabs({"A", "B", "C", "D"});
    tabs[3]->GroupNumber = 4;
    DragAndDrop(tabs[3], tabs[1]);
    EXPECT_TRUE(duringDrag.accepted);
    EXPECT_EQ(Order(), (QStringList{"A", "D", "B", "C"}));
    EXPECT_EQ(tabs[3]->GroupNumber, 4);  // a drop beside a tab changes no group
    EXPECT_EQ(tabs[3]->x(), tabs[0]->width());
    ExpectDragOver(tabs[3]);
    // The release that ended the press only ends the drag.
    tabs[3]->cvTab_MouseUp(10, 10);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(TabDrag, DropOnAGroupHeadingJoinsTheGroup)
{
    auto tabs = AddTabs({"A", "B", "C"});
    TabButton* group = strip->AddGroupTab();
    // 150 puts the heading between A at 100 and B at 200, so its member B follows it.
    group->SetDisplayOrder(150);
    strip->Redraw();
    tabs[1]->GroupNumber = group->GroupNumber;
    group->cvTab_MouseDown(5, 5, Qt::LeftButton);
    group->cvTab_MouseUp(5, 5);  // fold
    ASSERT_EQ(Order(), (QStringList{"A", "New Group", "B", "C"}));
    DragAndDrop(tabs[2], group);
    // C lands directly behind the heading and ahead of B, whereas a drop on an ordinary tab goes
    // in front of that tab.
    EXPECT_EQ(Order(), (QStringList{"A", "New Group", "C", "B"}));
    EXPECT_EQ(tabs[2]->GroupNumber, group->GroupNumber);
    EXPECT_TRUE(tabs[2]->isVisible());  // shows although the group is folded
    EXPECT_FALSE(tabs[1]->isVisible());
    ExpectDragOver(tabs[2]);
}

TEST_F(TabDrag, DropOnItselfKeepsTheOrder)
{
    auto tabs = AddTabs({"A", "B", "C"});
    DragAndDrop(tabs[1], tabs[1]);
    EXPECT_EQ(Order(), (QStringList{"A", "B", "C"}));
    ExpectDragOver(tabs[1]);
}

TEST_F(TabDrag, DragEndingAnywhereClearsTheDragState)
{
    auto tabs = AddTabs({"A", "B"});
    DragAndDrop(tabs[0], nullptr);
    EXPECT_EQ(Order(), (QStringList{"A", "B"}));
    ExpectDragOver(tabs[0]);
    // The pointer routines work again.
    Globals::SetWaitCursor();
    // The same call left the pointer alone during the drag; that it works now shows the lock was
    // released.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(TabDrag, TabClosedDuringItsDragLeavesNothingBehind)
{
    auto tabs = AddTabs({"A", "B"});
    // A QPointer becomes null when its object is deleted, so the test can tell that the tab was
    // really destroyed.
    QPointer<TabButton> dragged = tabs[0];
    Controls::SetDragRunner([&](QDrag&) {
        strip->RemoveTab(dragged);
        // This deletes the tab while its own StartDrag is still running. Once the runner returns,
        // StartDrag must not touch the tab's members, and the strip's drag state still has to be
        // cleared.
        DeleteClosedTabs();
        return Qt::IgnoreAction;
    });
    dragged->StartDrag();
    EXPECT_TRUE(dragged.isNull());
    EXPECT_EQ(strip->MoveButton, nullptr);
    EXPECT_FALSE(strip->MoveInProgress);
    EXPECT_FALSE(Globals::CursorLocked);
    // A drop without a dragged tab changes nothing.
    tabs[1]->cvTab_DropObject();
    EXPECT_EQ(Order(), QStringList{"B"});
}

TEST_F(TabDrag, OnlyATabOfThisStripIsAccepted)
{
    auto tabs = AddTabs({"A", "B"});
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QMimeData tab;
    // setText also stores its text as text/plain, so both objects have the same format and only
    // the content "TabButton" tells them apart.
    tab.setData(QStringLiteral("text/plain"), "TabButton");
    // The flag is set by hand in place of a real drag. Acceptance needs both the flag and the
    // right content, so the same data is refused once the flag is off.
    strip->MoveInProgress = true;
    EXPECT_FALSE(tabs[0]->cvTab_DragEnter(&text));
    EXPECT_TRUE(tabs[0]->cvTab_DragEnter(&tab));
    strip->MoveInProgress = false;
    tabs[0]->cvTab_DragExit();
    EXPECT_FALSE(tabs[0]->cvTab_DragEnter(&tab));
}

}  // namespace
