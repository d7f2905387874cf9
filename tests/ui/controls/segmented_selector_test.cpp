// SegmentedSelector: choosing one segment at most, what raises Pressed, and
// how the segments share the control's width.

#include "ui/controls/SegmentedSelector.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Selector {
    SegmentedSelector selector;
    std::vector<int> pressed;
    Selector()
    {
        for (const char* caption : {"Mixed", "Boys", "Girls"}) selector.AddSegment(QLatin1String(caption), 55);
        selector.resize(178, 24);
        QObject::connect(&selector, &SegmentedSelector::Pressed, [this](int index) { pressed.push_back(index); });
    }
};

TEST(SegmentedSelectorTest, AClickSelectsOneSegmentAndRaisesPressed)
{
    Selector s;
    ASSERT_EQ(s.selector.SegmentCount(), 3);
    EXPECT_EQ(s.selector.SegmentCaption(1), QStringLiteral("Boys"));
    EXPECT_EQ(s.selector.SelectedSegment(), -1);  // none at first

    s.selector.Segment(2)->click();
    EXPECT_EQ(s.selector.SelectedSegment(), 2);
    s.selector.Segment(0)->click();
    EXPECT_EQ(s.selector.SelectedSegment(), 0);
    EXPECT_FALSE(s.selector.Segment(2)->isChecked());
    // Clicking the selected one keeps it selected.
    s.selector.Segment(0)->click();
    EXPECT_EQ(s.selector.SelectedSegment(), 0);
    EXPECT_EQ(s.pressed, (std::vector<int>{2, 0, 0}));
}

TEST(SegmentedSelectorTest, SelectingFromCodeRaisesNothingAndCanSelectNone)
{
    Selector s;
    s.selector.SetSelectedSegment(1);
    EXPECT_EQ(s.selector.SelectedSegment(), 1);
    for (int none : {-1, 3}) {
        s.selector.SetSelectedSegment(1);
        s.selector.SetSelectedSegment(none);
        EXPECT_EQ(s.selector.SelectedSegment(), -1) << none;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.selector.Segment(i)->isChecked()) << none << " " << i;
    }
    EXPECT_TRUE(s.pressed.empty());
    // After none, a click still selects.
    s.selector.Segment(1)->click();
    EXPECT_EQ(s.selector.SelectedSegment(), 1);
    EXPECT_EQ(s.selector.Segment(3), nullptr);
    EXPECT_TRUE(s.selector.SegmentCaption(-1).isEmpty());
}

TEST(SegmentedSelectorTest, SegmentsShareTheWidthAndTakeNoFocus)
{
    Selector s;
    s.selector.show();  // a hidden control is arranged when it is shown
    int left = 0;
    for (int i = 0; i < 3; ++i) {
        const QRect r = s.selector.Segment(i)->geometry();
        EXPECT_EQ(r.left(), left) << i;
        EXPECT_EQ(r.height(), 24) << i;
        EXPECT_EQ(s.selector.Segment(i)->focusPolicy(), Qt::NoFocus) << i;
        left = r.right() + 1;
    }
    EXPECT_EQ(left, 178);  // the last takes what is left
    EXPECT_EQ(s.selector.Segment(0)->width(), 59);
    s.selector.resize(90, 24);
    EXPECT_EQ(s.selector.Segment(2)->geometry().right(), 89);
}

}  // namespace
