// TabStrip: adding, current tab, layout and order, removal, scrolling arrows,
// group numbers and the menu of the empty bar.

#include "controls/TabTestSupport.h"

#include <QPainter>
#include <QPointer>

using namespace ControlTest;

namespace {

using Strip = TabStripTest;

TEST_F(Strip, FirstTabBecomesCurrentBeforeItIsPlaced)
{
    EXPECT_EQ(strip->cvTabs->geometry(), QRect(0, 0, 800, 24));
    EXPECT_EQ(strip->cvArrrows->geometry(), QRect(800, 0, 50, 24));
    int listedAtAction = -1;
    QObject::connect(strip, &TabStrip::Action, [&](TabButton*) { listedAtAction = int(strip->Buttons.size()); });
    TabButton* first = strip->AddTab(QStringLiteral("Cedar"));
    EXPECT_EQ(events, QStringList{"Action Cedar"});
    EXPECT_EQ(listedAtAction, 0);  // raised before the tab is listed
    EXPECT_EQ(strip->CurrentButton(), first);
    EXPECT_TRUE(first->IsCurrent());
    EXPECT_EQ(first->ParentTabStrip, strip);
    EXPECT_EQ(first->parentWidget(), strip->cvTabs);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->pos(), QPoint(0, 0));
    EXPECT_EQ(strip->NextTabX, first->width());
    EXPECT_EQ(first->DisplayOrder(), 999999);

    TabButton* second = strip->AddTab(QStringLiteral("Birch"));
    EXPECT_FALSE(first->IsCurrent());
    EXPECT_TRUE(second->IsCurrent());
    EXPECT_EQ(second->x(), first->width());
    EXPECT_EQ(first->DisplayOrder(), 100);  // renumbered by the new tab's caption
}

TEST_F(Strip, RedrawRenumbersAndPlacesOnlyVisibleTabs)
{
    auto tabs = AddTabs({"A", "B", "C", "D"});
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tabs[i]->DisplayOrder(), 100 * (i + 1));
    tabs[1]->SetVisible(false);
    strip->Redraw();
    EXPECT_EQ(tabs[1]->DisplayOrder(), 200);
    EXPECT_FALSE(tabs[1]->isVisible());
    EXPECT_EQ(tabs[2]->x(), tabs[0]->width());
    EXPECT_EQ(tabs[3]->x(), tabs[0]->width() + tabs[2]->width());
    EXPECT_EQ(strip->NextTabX, tabs[0]->width() + tabs[2]->width() + tabs[3]->width());

    tabs[3]->SetDisplayOrder(-1);
    tabs[0]->SetDisplayOrder(99999);
    strip->Redraw();
    EXPECT_EQ(Order(), (QStringList{"D", "B", "C", "A"}));
    EXPECT_EQ(tabs[3]->DisplayOrder(), 100);
    EXPECT_EQ(tabs[0]->DisplayOrder(), 400);
    EXPECT_EQ(tabs[3]->x(), 0);
}

TEST_F(Strip, OverflowAndRightArrowFollowTheRowWidth)
{
    auto tabs = AddTabs({"A", "B", "C"});
    struct Case {
        int width;  // of each of the three tabs
        bool overflow, rightActive;
    };
    // Tab area 800: overflow past 750, right arrow active past 800.
    const Case cases[] = {{250, false, false}, {251, true, false}, {267, true, true}};
    for (const Case& c : cases) {
        for (TabButton* tab : tabs) tab->resize(c.width, 24);
        strip->Redraw();
        EXPECT_EQ(strip->Overflow(), c.overflow) << c.width;
        EXPECT_EQ(strip->RightArrowActive(), c.rightActive) << c.width;
        EXPECT_FALSE(strip->LeftArrowActive());
    }
}

TEST_F(Strip, ArrowsScrollByTheAverageTabWidth)
{
    auto tabs = AddTabs({"A", "B", "C", "D", "E", "F", "G", "H"});
    for (TabButton* tab : tabs) tab->resize(120, 24);
    strip->Redraw();
    ASSERT_EQ(strip->AverageTabWidth(), 120);
    ASSERT_TRUE(strip->RightArrowActive());
    auto click = [&](int x) {
        Press(strip->cvArrrows, {x, 12});
        Release(strip->cvArrrows, {x, 12});
    };

    click(35);  // x = W - 15: right arrow
    EXPECT_EQ(strip->ScrollValue(), -120);
    EXPECT_EQ(tabs[0]->x(), -120);
    EXPECT_EQ(tabs[1]->x(), 0);
    click(9);  // left of both arrows
    EXPECT_EQ(strip->ScrollValue(), -120);

    strip->SetScrollValue(-30);
    strip->Redraw();  // layout keeps the offset
    EXPECT_EQ(tabs[0]->x(), -30);
    click(34);  // x = W - 16: left arrow, shortened to what is left
    EXPECT_EQ(strip->ScrollValue(), 0);
    EXPECT_EQ(tabs[0]->x(), 0);
    click(34);
    EXPECT_EQ(strip->ScrollValue(), 0);

    // The pointer leaving the arrows forgets the press.
    Press(strip->cvArrrows, {40, 12});
    Leave(strip->cvArrrows);
    strip->cvArrrows_MouseUp(40, 12);
    EXPECT_EQ(strip->ScrollValue(), 0);

    // A row that fits again after a change is shown from its start.
    click(35);
    ASSERT_EQ(strip->ScrollValue(), -120);
    for (TabButton* tab : tabs) tab->resize(40, 24);
    strip->Redraw();
    EXPECT_EQ(strip->ScrollValue(), 0);
    EXPECT_EQ(tabs[0]->x(), 0);
    EXPECT_EQ(tabs[1]->x(), 40);

    // Without overflow the arrows do nothing, even when scrolled.
    strip->SetScrollValue(-50);
    click(20);
    EXPECT_EQ(strip->ScrollValue(), -50);
}

TEST_F(Strip, ArrowsLookActiveOnlyWhenTheyCanAct)
{
    // An arrow that can act is black at 70 per cent, one that cannot at 10.
    auto darkness = [&](int x) {
        QImage image(strip->cvArrrows->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        strip->cvArrrows_Paint(g);
        g.end();
        return 255 - At(image, x, 12).red();
    };
    auto tabs = AddTabs({"A", "B", "C"});
    EXPECT_NEAR(darkness(20), 25, 3);  // left arrow: not scrolled
    EXPECT_NEAR(darkness(40), 25, 3);  // right arrow: row fits
    const QImage idle = Grab(strip->cvArrrows);
    EXPECT_GT(At(idle, 20, 12).lightness(), 150) << At(idle, 20, 12).name().toStdString();
    EXPECT_GT(At(idle, 40, 12).lightness(), 150);
    for (TabButton* tab : tabs) tab->resize(300, 24);
    strip->SetScrollValue(-10);
    strip->Redraw();
    EXPECT_NEAR(darkness(20), 179, 3);
    EXPECT_NEAR(darkness(40), 179, 3);
    // The same on screen: the active arrows are the darker ones.
    const QImage shown = Grab(strip->cvArrrows);
    EXPECT_LT(At(shown, 20, 12).lightness(), 100);
    EXPECT_LT(At(shown, 40, 12).lightness(), 100);
}

TEST_F(Strip, RemovingTheCurrentTabLeavesNoCurrentTab)
{
    auto tabs = AddTabs({"A", "B", "C"});
    strip->RemoveTab(tabs[0]);  // not current
    EXPECT_EQ(events, QStringList{"TabRemoved"});
    events.clear();
    strip->RemoveTab(tabs[2]);
    EXPECT_EQ(events, (QStringList{"NoCurrentTab", "TabRemoved"}));
    EXPECT_EQ(strip->CurrentButton(), nullptr);
    EXPECT_EQ(Order(), QStringList{"B"});
    EXPECT_EQ(tabs[1]->x(), 0);
    EXPECT_EQ(tabs[1]->DisplayOrder(), 100);
}

TEST_F(Strip, RemoveTabsHereToEnd)
{
    auto tabs = AddTabs({"A", "B", "C", "D", "E"});
    strip->RemoveTabsHereToEnd(tabs[2]);
    EXPECT_EQ(events, (QStringList{"Action B", "TabRemoved"}));
    EXPECT_EQ(Order(), (QStringList{"A", "B"}));
    EXPECT_EQ(strip->CurrentButton(), tabs[1]);
    EXPECT_EQ(strip->NextTabX, tabs[0]->width() + tabs[1]->width());
}

TEST_F(Strip, RemoveTabsHereToEndOnTheLowestOrderClosesAll)
{
    auto tabs = AddTabs({"A", "B", "C"});
    // The first tab is the one with the lowest order, wherever the list has it.
    tabs[2]->SetDisplayOrder(50);
    strip->RemoveTabsHereToEnd(tabs[2]);
    EXPECT_EQ(events, (QStringList{"NoCurrentTab", "NoCurrentTab"}));
    EXPECT_TRUE(strip->Buttons.isEmpty());
    EXPECT_EQ(strip->NextTabX, 0);
}

TEST_F(Strip, RemovedTabsLeaveNoReferenceBehind)
{
    auto tabs = AddTabs({"A", "B"});
    QPointer<TabButton> current = tabs[1];
    strip->MoveButton = tabs[0];
    strip->RemoveAllTabs();
    EXPECT_EQ(events, QStringList{"NoCurrentTab"});
    EXPECT_EQ(strip->CurrentButton(), nullptr);
    EXPECT_EQ(strip->MoveButton, nullptr);
    EXPECT_FALSE(current->isVisible());
    DeleteClosedTabs();
    EXPECT_TRUE(current.isNull());
    // Neither a new current tab nor a move touches the closed ones.
    TabButton* fresh = strip->AddTab(QStringLiteral("C"));
    EXPECT_EQ(strip->CurrentButton(), fresh);
    strip->MoveTabTo(5);
    EXPECT_EQ(fresh->DisplayOrder(), 999999);
}

TEST_F(Strip, NumbersAndWidths)
{
    EXPECT_EQ(strip->GetNewGroupNumber(), 1);
    EXPECT_EQ(strip->AverageTabWidth(), 0);
    auto tabs = AddTabs({"A", "B", "C"});
    tabs[0]->GroupNumber = 0;
    tabs[1]->GroupNumber = 3;
    tabs[2]->GroupNumber = 1;
    EXPECT_EQ(strip->GetNewGroupNumber(), 4);
    tabs[0]->resize(100, 24);
    tabs[1]->resize(101, 24);
    tabs[2]->SetVisible(false);  // hidden tabs count too
    tabs[2]->resize(100, 24);
    EXPECT_EQ(strip->AverageTabWidth(), 100);
}

TEST_F(Strip, EmptyBarMenuOffersGroupAndCloseAll)
{
    auto tabs = AddTabs({"A", "B"});
    const QPoint empty(strip->NextTabX + 20, 10);
    EXPECT_EQ(UseMenu(strip->cvTabs, empty, QString()), (QStringList{"Create Group", "Close All Grids"}));
    QMenu outside;
    EXPECT_FALSE(strip->cvTabs_ConstructContextualMenu(&outside, 801, 10));
    EXPECT_TRUE(outside.actions().isEmpty());

    UseMenu(strip->cvTabs, empty, QStringLiteral("CreateGroup"));
    ASSERT_EQ(strip->Buttons.size(), 3);
    TabButton* group = strip->Buttons.last();
    EXPECT_EQ(group->ButtonCaption(), QStringLiteral("New Group"));
    EXPECT_EQ(strip->CurrentButton(), group);
    EXPECT_TRUE(group->IsGroup());
    EXPECT_TRUE(group->GroupExpanded());
    EXPECT_EQ(group->GroupNumber, 1);
    EXPECT_EQ(group->RecordID(), 0);
    EXPECT_EQ(events, QStringList{"Action New Group"});

    events.clear();
    UseMenu(strip->cvTabs, empty, QStringLiteral("CloseAll"));
    EXPECT_TRUE(strip->Buttons.isEmpty());
    EXPECT_EQ(events, QStringList{"NoCurrentTab"});
}

}  // namespace
