// SwitchButton: drawing of the four looks, clicks, edges and Value.

#include "controls/ControlTestSupport.h"
#include "ui/controls/SwitchButton.h"

using namespace ControlTest;

namespace {

// Drives a SwitchButton with simulated mouse presses and releases and with direct assignments,
// then checks its value, how often Action was raised, and pixels sampled from a grabbed image. The
// fixture makes a new window and switch for each test, and its Action handler notes the value seen
// while the signal is being delivered. Tests that loop over cases keep the same switch, so they
// reset the counter and allow for the state left by the previous case.
const QColor kGreen(46, 230, 30), kBlue(30, 130, 230), kWhite(255, 255, 255), kGrey(208, 208, 208);

class Switch : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(100, 40);
        sw = new SwitchButton(&window);
        sw->move(5, 5);
        QObject::connect(sw, &SwitchButton::Action, [this] {
            ++actions;
            // Reading Value() inside the handler checks the order: the new value must already be
            // stored when Action is raised.
            valueAtAction = sw->Value();
        });
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(sw, at, button);
        Release(sw, at, button);
    }

    QWidget window;
    SwitchButton* sw = nullptr;
    int actions = 0;
    bool valueAtAction = false;
};

TEST_F(Switch, DrawsTrackAndKnobInEachState)
{
    struct Case {
        bool on, twoWay;
        QPoint trackAt;
        QColor track;
        QPoint knobAt;
        QColor knob;
    };
    // A 35 by 20 switch: knob of 17 at (16, 2) when on, of 18 at (2, 1) when off.
    const Case cases[] = {
        {true, false, {6, 10}, kGreen, {25, 10}, kWhite},
        {true, true, {6, 10}, kGreen, {25, 10}, kWhite},
        {false, true, {28, 10}, kBlue, {11, 10}, kWhite},
        {false, false, {28, 10}, kWhite, {11, 10}, kGrey},
    };
    // The sample points below are fixed for this size, so a different size would make the pixel
    // checks meaningless.
    ASSERT_EQ(sw->size(), QSize(35, 20));
    for (const Case& c : cases) {
        sw->SetTwoWay(c.twoWay);
        sw->SetValue(c.on);
        const QImage image = Grab(sw);
        EXPECT_TRUE(Near(At(image, c.trackAt.x(), c.trackAt.y()), c.track)) << c.on << c.twoWay;
        EXPECT_TRUE(Near(At(image, c.knobAt.x(), c.knobAt.y()), c.knob)) << c.on << c.twoWay;
    }
    // The plain off track has a light-grey outline along its straight edges.
    const QImage off = Grab(sw);
    // The loop ends with the plain off case, so that look is still set here. Column 17 is the
    // middle of 35, and rows 0 and 19 are the first and last of 20.
    EXPECT_TRUE(Near(At(off, 17, 0), kGrey, 6));
    EXPECT_TRUE(Near(At(off, 17, 19), kGrey, 6));
}

TEST_F(Switch, ClickTogglesAndActsOnce)
{
    for (const bool twoWay : {false, true}) {
        sw->SetTwoWay(twoWay);
        // The second click of each round leaves the switch off, so the next round also starts from
        // off and only the counter needs resetting.
        actions = 0;
        Click({10, 10});
        EXPECT_TRUE(sw->Value());
        EXPECT_TRUE(valueAtAction);
        EXPECT_EQ(actions, 1);
        EXPECT_TRUE(Near(At(Grab(sw), 6, 10), kGreen));
        Click({10, 10});
        EXPECT_FALSE(sw->Value());
        EXPECT_FALSE(valueAtAction);
        EXPECT_EQ(actions, 2);
    }
}

TEST_F(Switch, ReleaseOnTheEdgesCountsAsInside)
{
    struct Case {
        QPoint release;
        bool toggles;
    };
    // The right and bottom limits are inclusive: x = 35 equals the width and still toggles, while
    // 36 does not.
    const Case cases[] = {{{0, 0}, true},    {{35, 20}, true},  {{0, 10}, true},   {{35, 10}, true},
                          {{36, 10}, false}, {{-1, 10}, false}, {{10, 21}, false}, {{10, -1}, false}};
    for (const Case& c : cases) {
        // The value carries over from case to case, so the check compares with the value before
        // the press and not with a fixed one.
        const bool before = sw->Value();
        actions = 0;
        Press(sw, {10, 10});
        Release(sw, c.release);
        EXPECT_EQ(sw->Value() != before, c.toggles) << c.release.x() << "," << c.release.y();
        EXPECT_EQ(actions, c.toggles ? 1 : 0);
    }
}

TEST_F(Switch, ContextualClickDoesNotToggle)
{
    Click({10, 10}, Qt::RightButton);
    EXPECT_FALSE(sw->Value());
    EXPECT_EQ(actions, 0);
    // A press released outside ends the press: a later contextual click still does nothing.
    Press(sw, {10, 10});
    Release(sw, {60, 10});
    Click({10, 10}, Qt::RightButton);
    EXPECT_FALSE(sw->Value());
    EXPECT_EQ(actions, 0);
}

TEST_F(Switch, EveryAssignmentActsButTwoWayDoesNot)
{
    sw->SetValue(true);
    sw->SetValue(true);
    // The second assignment repeats the same value and still counts, which gives 2. Setting false
    // makes it 3, and the two look setters add nothing.
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(valueAtAction);
    sw->SetValue(false);
    sw->SetTwoWay(true);
    sw->SetDrawOvalWhenOff(true);
    EXPECT_EQ(actions, 3);
    EXPECT_FALSE(sw->Value());
    EXPECT_TRUE(Near(At(Grab(sw), 28, 10), kBlue));
}

}  // namespace
