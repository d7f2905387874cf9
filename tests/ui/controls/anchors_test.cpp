// Anchoring controls to the edges of their parent: what each combination of
// locked edges does on a resize, a control moved by code afterwards, resizes
// made while the parent is hidden, and releasing a control.

#include "ui/controls/Anchors.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace Controls;

struct AnchorCase {
    const char* What;
    unsigned Edges;
    QRect Grown;   // after the parent grows by (+50, +30)
    QRect Shrunk;  // after it then shrinks to (-20, -10) of the start
};

std::ostream& operator<<(std::ostream& out, const AnchorCase& c) { return out << c.What; }

// A 100 x 40 control at (20, 30) in a 400 x 300 parent.
const AnchorCase kCases[] = {
    {"none", AnchorNone, {20, 30, 100, 40}, {20, 30, 100, 40}},
    {"left, top", AnchorLeft | AnchorTop, {20, 30, 100, 40}, {20, 30, 100, 40}},
    {"right", AnchorRight, {70, 30, 100, 40}, {0, 30, 100, 40}},
    {"bottom", AnchorBottom, {20, 60, 100, 40}, {20, 20, 100, 40}},
    {"right, bottom", AnchorRight | AnchorBottom, {70, 60, 100, 40}, {0, 20, 100, 40}},
    {"left, right", AnchorLeft | AnchorRight, {20, 30, 150, 40}, {20, 30, 80, 40}},
    {"top, bottom", AnchorTop | AnchorBottom, {20, 30, 100, 70}, {20, 30, 100, 30}},
    {"left, right, bottom", AnchorLeft | AnchorRight | AnchorBottom, {20, 60, 150, 40}, {20, 20, 80, 40}},
    {"all", AnchorAll, {20, 30, 150, 70}, {20, 30, 80, 30}},
};

class AnchorsTest : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorsTest, TheControlKeepsItsDistanceToTheLockedEdges)
{
    const AnchorCase& c = GetParam();
    QWidget parent;
    parent.resize(400, 300);
    auto* control = new QWidget(&parent);
    control->setGeometry(20, 30, 100, 40);
    SetAnchors(control, c.Edges);
    EXPECT_EQ(Anchors(control), c.Edges);
    parent.show();

    parent.resize(450, 330);
    EXPECT_EQ(control->geometry(), c.Grown);
    parent.resize(380, 290);
    EXPECT_EQ(control->geometry(), c.Shrunk);
    // The pure computation agrees.
    EXPECT_EQ(AnchoredRect(QRect(20, 30, 100, 40), QSize(400, 300), QSize(380, 290), c.Edges), c.Shrunk);
}

INSTANTIATE_TEST_SUITE_P(Edges, AnchorsTest, ::testing::ValuesIn(kCases));

TEST(Anchors, AControlMovedByCodeIsCarriedOnFromItsNewPlace)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* control = new QWidget(&parent);
    control->setGeometry(300, 250, 60, 20);
    SetAnchors(control, AnchorRight | AnchorBottom);
    parent.show();
    parent.resize(420, 300);
    EXPECT_EQ(control->geometry(), QRect(320, 250, 60, 20));
    // Code narrows and moves it; the next resize starts from there.
    control->setGeometry(200, 100, 30, 20);
    parent.resize(440, 310);
    EXPECT_EQ(control->geometry(), QRect(220, 110, 30, 20));
}

TEST(Anchors, ResizesWhileTheParentIsHiddenCountWhenItIsShown)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* control = new QWidget(&parent);
    control->setGeometry(10, 250, 380, 20);
    SetAnchors(control, AnchorLeft | AnchorRight | AnchorBottom);
    // Several changes before the first showing: Qt delivers one resize, with no earlier size.
    parent.resize(500, 350);
    parent.resize(600, 400);
    parent.show();
    QApplication::processEvents();
    EXPECT_EQ(control->geometry(), QRect(10, 350, 580, 20));
}

TEST(Anchors, ReleasingOrReanchoringReplacesTheEdges)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* control = new QWidget(&parent);
    control->setGeometry(20, 30, 100, 40);
    parent.show();
    SetAnchors(control, AnchorAll);
    SetAnchors(control, AnchorRight);
    parent.resize(410, 310);
    EXPECT_EQ(control->geometry(), QRect(30, 30, 100, 40)) << "only the last edges count";
    SetAnchors(control, AnchorNone);
    EXPECT_EQ(Anchors(control), unsigned(AnchorNone));
    parent.resize(500, 400);
    EXPECT_EQ(control->geometry(), QRect(30, 30, 100, 40));
    // A size never goes below nothing.
    SetAnchors(control, AnchorLeft | AnchorRight);
    parent.resize(300, 400);
    EXPECT_EQ(control->width(), 0);
}

}  // namespace
