// RoundedStrip: its fill, border and rounded corners as drawn, and that clicks
// pass through it.

#include "controls/ControlTestSupport.h"
#include "ui/controls/RoundedStrip.h"

#include <QPushButton>

using namespace ControlTest;

namespace {

const QColor kBackdrop(255, 0, 255), kFill(0, 200, 0), kBorder(0, 0, 220);

struct StripOnBackdrop {
    QWidget window;
    RoundedStrip* strip = new RoundedStrip(&window);
    StripOnBackdrop()
    {
        window.resize(100, 60);
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, kBackdrop);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        strip->setGeometry(10, 10, 60, 30);
    }
};

TEST(RoundedStripTest, DrawsItsFillInsideItsBorderWithRoundedCorners)
{
    StripOnBackdrop w;
    EXPECT_EQ(w.strip->FillColor(), QColor(Qt::white));  // the updated-by strip's look until set
    EXPECT_EQ(w.strip->BorderColor(), QColor(Qt::black));
    w.strip->SetFillColor(kFill);
    w.strip->SetBorderColor(kBorder);
    w.strip->SetBorderWidth(2);
    w.strip->SetCornerSize(16);

    QImage image = Grab(&w.window);
    EXPECT_TRUE(Near(At(image, 40, 25), kFill));                 // the middle
    EXPECT_TRUE(Near(At(image, 10, 25), kBorder, 40));           // the middle of the left edge
    EXPECT_TRUE(Near(At(image, 40, 39), kBorder, 40));           // the middle of the bottom edge
    EXPECT_TRUE(Near(At(image, 10, 10), kBackdrop));             // a rounded corner shows what lies under it
    EXPECT_TRUE(Near(At(image, 5, 25), kBackdrop));              // nothing drawn outside

    // Without a border the fill reaches the edge.
    w.strip->SetBorderWidth(0);
    image = Grab(&w.window);
    EXPECT_TRUE(Near(At(image, 10, 25), kFill, 40));
}

TEST(RoundedStripTest, ClicksReachTheControlUnderIt)
{
    QWidget window;
    window.resize(100, 60);
    auto* button = new QPushButton(&window);
    button->setGeometry(0, 0, 100, 60);
    auto* strip = new RoundedStrip(&window);
    strip->setGeometry(10, 10, 60, 30);
    EXPECT_EQ(window.childAt(40, 25), button);
}

}  // namespace
