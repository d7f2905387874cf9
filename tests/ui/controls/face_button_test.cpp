// ReportButton and EditButton: faces, click inside, release outside.

#include "controls/ControlTestSupport.h"
#include "ui/controls/FaceButton.h"

#include <memory>

using namespace ControlTest;

namespace {

// Drives two kinds of picture button with made-up pointer events and reads the outcome from a
// grabbed pixel, the button's state flags and a count of its Action signals. The fixture runs
// every shared scenario once for each kind, and since each picture is a single colour, one pixel
// tells which face is drawn. The plain tests at the end use ReportButton alone for the exact
// release limits, the caption and missing pictures.
const QColor kReportNormal(200, 0, 0), kReportActive(0, 0, 200);
const QColor kEditNormal(0, 160, 0), kEditActive(220, 220, 0);

struct Kind {
    const char* name;
    std::function<FaceButton*(QWidget*)> make;
    QColor normal, active;
};
// GoogleTest finds this by argument-dependent lookup and prints the kind's name in failure
// messages instead of the struct's bytes.
void PrintTo(const Kind& kind, std::ostream* os) { *os << kind.name; }

class FaceButtons : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        window.resize(100, 100);
        button = GetParam().make(&window);
        button->move(10, 10);
        QObject::connect(button, &FaceButton::Action, [this] { ++actions; });
    }
    // Pixel (16, 16) is the middle of the 32 x 32 button.
    QColor Face() { return At(Grab(button), 16, 16); }

    // Declared before the window because members are destroyed in reverse order: the pictures then
    // outlast the window and the button it owns.
    SolidPictures pictures{
        {{"report1", kReportNormal}, {"report2", kReportActive}, {"pencil1", kEditNormal}, {"pencil2", kEditActive}}};
    QWidget window;
    FaceButton* button = nullptr;
    int actions = 0;
};

TEST_P(FaceButtons, HoverShowsTheActiveFaceAndLeavingTheNormalOne)
{
    EXPECT_EQ(button->size(), QSize(32, 32));
    EXPECT_TRUE(Near(Face(), GetParam().normal));
    Enter(button);
    EXPECT_TRUE(Near(Face(), GetParam().active));
    EXPECT_FALSE(button->mHighlight);  // hover alone does not highlight
    Leave(button);
    EXPECT_TRUE(Near(Face(), GetParam().normal));
    EXPECT_EQ(actions, 0);
}

TEST_P(FaceButtons, ClickInsideActsOnceAndLeavesTheNormalFace)
{
    Enter(button);
    Press(button, {16, 16});
    EXPECT_TRUE(button->mDown);
    EXPECT_TRUE(button->mHighlight);
    EXPECT_TRUE(Near(Face(), GetParam().active));
    Release(button, {16, 16});
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(button->mDown);
    // Still over the button, but the active face comes back only on re-entry.
    EXPECT_TRUE(Near(Face(), GetParam().normal));
    Leave(button);
    Enter(button);
    EXPECT_TRUE(Near(Face(), GetParam().active));
}

TEST_P(FaceButtons, ReleasedOutsideDoesNotAct)
{
    Enter(button);
    Press(button, {16, 16});
    // x = 50 lies past the 32-pixel width. The highlight must drop although the mouse button is
    // still held.
    Move(button, {50, 16});  // the pointer leaves while the button is held
    EXPECT_FALSE(button->mHighlight);
    EXPECT_TRUE(Near(Face(), GetParam().normal));
    Release(button, {50, 16});
    Leave(button);  // Qt's deferred leave after the release changes nothing
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->mDown);
    EXPECT_TRUE(Near(Face(), GetParam().normal));
}

TEST_P(FaceButtons, MovingBackInWhileHeldActsOnRelease)
{
    Enter(button);
    Press(button, {16, 16});
    // x = -5 is left of the button. Coming back to (20, 20) must restore both the highlight and
    // the active face before the release can count as a click.
    Move(button, {-5, 16});
    Move(button, {20, 20});
    EXPECT_TRUE(button->mHighlight);
    EXPECT_TRUE(Near(Face(), GetParam().active));
    Release(button, {20, 20});
    EXPECT_EQ(actions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FaceButtons,
    ::testing::Values(Kind{"ReportButton", [](QWidget* p) -> FaceButton* { return new ReportButton(p); }, kReportNormal,
                           kReportActive},
                      Kind{"EditButton", [](QWidget* p) -> FaceButton* { return new EditButton(p); }, kEditNormal,
                           kEditActive}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportButton, OnlyAReleaseStrictlyInsideActs)
{
    struct Case {
        QPoint release;
        Qt::MouseButton button;
        bool acts;
    };
    // The limits are strict on both axes: 1 and 31 act, 0 and 32 do not, so a release counts for 0
    // < x < 32 and 0 < y < 32.
    const Case cases[] = {
        {{1, 1}, Qt::LeftButton, true},    {{31, 31}, Qt::LeftButton, true},  {{0, 16}, Qt::LeftButton, false},
        {{16, 0}, Qt::LeftButton, false},  {{32, 16}, Qt::LeftButton, false}, {{16, 32}, Qt::LeftButton, false},
        {{16, 16}, Qt::RightButton, true},  // every button counts
    };
    for (const Case& c : cases) {
        // A new button for each case keeps a press or highlight of one case out of the next.
        ReportButton button;
        int actions = 0;
        QObject::connect(&button, &FaceButton::Action, [&] { ++actions; });
        Press(&button, {16, 16}, c.button);
        Release(&button, c.release, c.button);
        EXPECT_EQ(actions, c.acts ? 1 : 0) << c.release.x() << "," << c.release.y();
    }
}

TEST(ReportButton, CaptionIsStoredButNeverDrawn)
{
    SolidPictures pictures{{{"report1", kReportNormal}, {"report2", kReportActive}}};
    ReportButton button;
    const QImage before = Grab(&button);
    button.SetCaption(QStringLiteral("Bunk Schedules"));
    EXPECT_EQ(button.Caption(), QStringLiteral("Bunk Schedules"));
    EXPECT_EQ(Grab(&button), before);
}

TEST(ReportButton, ShowsNothingWithoutItsPictures)
{
    SolidPictures none{{}};  // a picture source that has no pictures at all
    ReportButton button;
    EXPECT_TRUE(button.Backdrop().isNull());
    Press(&button, {16, 16});
    Release(&button, {16, 16});  // still works as a button
}

}  // namespace
