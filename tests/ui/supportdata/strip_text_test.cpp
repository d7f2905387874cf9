// The updated-by text of a record editor as drawn: in contrast with its strip
// in the light appearance and in the dark one, where the strip turns black.

#include "data/Theme.h"
#include "editor_windows_fixture.h"
#include "ui/supportdata/frmPeriod.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace SupportDataTest;

class StripTextTest : public DatabaseTest {
protected:
    void TearDown() override
    {
        CloseAll<frmPeriod>();
        Data::SetSystemDarkModeOverride(std::nullopt);
        DatabaseTest::TearDown();
    }
};

TEST_F(StripTextTest, TheUpdatedByTextStandsOutFromItsStripInBothAppearances)
{
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark);
        Data::SetSystemDarkModeOverride(dark);
        frmPeriod* window = Show<frmPeriod>();
        auto* label = window->findChild<QLabel*>(QStringLiteral("UpdateInfo"));
        ASSERT_NE(label, nullptr);
        label->setText(QStringLiteral("Updated by Ann Editor"));
        const QImage image =
            window->grab(QRect(label->mapTo(window, QPoint(0, 0)), label->size())).toImage();
        // The strip is most of the picture; the text is what lies farthest from it.
        std::vector<int> lightness;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) lightness.push_back(image.pixelColor(x, y).lightness());
        ASSERT_FALSE(lightness.empty());
        std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2, lightness.end());
        const int strip = lightness[lightness.size() / 2];
        int text = strip;
        for (int value : lightness)
            if (std::abs(value - strip) > std::abs(text - strip)) text = value;
        EXPECT_EQ(strip < 128, dark);
        EXPECT_GT(std::abs(text - strip), 128) << "strip " << strip << ", text " << text;
        CloseAll<frmPeriod>();
    }
}

}  // namespace
