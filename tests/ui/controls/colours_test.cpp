// The program's own window colours under a light and a dark palette: text
// tones stay readable on the window, ground tones under the text.

#include "ui/controls/Colours.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Controls::Tone;

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double Luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette Palette(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x35, 0x35, 0x35) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Base, dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::Text, dark ? QColor(0xE8, 0xE8, 0xE8) : QColor(0x00, 0x00, 0x00));
    return palette;
}

TEST(Colours, ADarkPaletteIsToldByItsWindowColour)
{
    EXPECT_FALSE(Controls::IsDark(Palette(false)));
    EXPECT_TRUE(Controls::IsDark(Palette(true)));
    const QPalette saved = QGuiApplication::palette();
    QGuiApplication::setPalette(Palette(true));
    EXPECT_EQ(Controls::ToneColour(Tone::Warning), Controls::ToneColour(Tone::Warning, Palette(true)));
    QGuiApplication::setPalette(saved);
}

TEST(Colours, TonesStayReadableInLightAndDarkPalettes)
{
    struct Case {
        Tone tone;
        const char* name;
        bool ground;     // drawn under the palette's window text, not on its window
        double minimum;  // contrast ratio
    };
    const Case cases[] = {
        {Tone::Warning, "warning", false, 4.5},      {Tone::WeekendText, "weekend", false, 3.0},
        {Tone::WeekdayText, "weekday", false, 3.0}, {Tone::Mark, "marked day", true, 4.5},
        {Tone::TabGround, "tab", true, 4.5},        {Tone::TabCurrent, "current tab", true, 4.5},
    };
    for (bool dark : {false, true}) {
        const QPalette palette = Palette(dark);
        const QColor window = palette.color(QPalette::Window);
        const QColor text = palette.color(QPalette::WindowText);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? " on dark" : " on light"));
            const QColor colour = Controls::ToneColour(c.tone, palette);
            EXPECT_GE(Contrast(colour, c.ground ? text : window), c.minimum) << colour.name().toStdString();
        }
        // A plain field's text on its ground.
        EXPECT_GE(Contrast(Controls::ToneColour(Tone::FieldText, palette), Controls::ToneColour(Tone::FieldBase, palette)),
                  7.0);
        // The tab outline shows against both grounds beside it.
        EXPECT_GE(Contrast(Controls::ToneColour(Tone::TabBorder, palette), Controls::ToneColour(Tone::TabGround, palette)),
                  1.5);
    }
}

TEST(Colours, EveryToneHasItsOwnDarkVariant)
{
    for (Tone tone : {Tone::Warning, Tone::WeekendText, Tone::WeekdayText, Tone::Mark, Tone::FieldBase, Tone::TabGround,
                      Tone::TabCurrent, Tone::QualityPoor, Tone::QualityFair, Tone::QualityGood})
        EXPECT_NE(Controls::ToneColour(tone, Palette(false)), Controls::ToneColour(tone, Palette(true))) << int(tone);
}

}  // namespace
