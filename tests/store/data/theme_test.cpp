// Light and dark appearance: the colours of the program's own drawing.

#include "data/Data.h"
#include "data/Theme.h"

#include <gtest/gtest.h>

namespace {

class Theme : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override
    {
        Data::SetSystemDarkModeOverride(std::nullopt);
        Data::ResetGlobals();
    }
    static void Appearance(bool followSystem, bool userDark, bool systemDark)
    {
        Data::DarkModeSystem = followSystem;
        Data::DarkMode = userDark;
        Data::SetSystemDarkModeOverride(systemDark);
    }
};

TEST_F(Theme, ColourCodesInEachAppearance)
{
    const struct {
        qint64 code;
        quint32 light, dark;
    } cases[] = {
        {100, 0x000000, 0xFFFFFF}, {101, 0xFFFFFF, 0x000000}, {102, 0xF2F2F2, 0x4A4A4A}, {103, 0xFFB878, 0x7B593A},
        {200, 0x000000, 0xFFFFFF}, {204, 0x555555, 0xBB77FF}, {205, 0x0000FF, 0x80FFFF}, {206, 0xFF0000, 0xFF0000},
        {307, 0xFFFFBB, 0x888800}, {308, 0x009900, 0x55FF55}, {104, 0x000000, 0x000000}, {0, 0x000000, 0x000000},
    };
    for (const auto& c : cases) {
        Appearance(false, false, true);
        EXPECT_EQ(Data::ThemeColor(c.code), c.light) << c.code;
        Appearance(false, true, false);
        EXPECT_EQ(Data::ThemeColor(c.code), c.dark) << c.code;
    }
    // The settings are read at every call.
    Data::GridColorSmudge = 0x123456;
    Appearance(true, false, false);
    EXPECT_EQ(Data::ThemeColor(307), 0x123456u);
}

TEST_F(Theme, WhoDecidesTheAppearance)
{
    Appearance(true, true, false);  // following a light system: the user's dark choice does not count
    EXPECT_EQ(Data::ThemeColor(100), 0x000000u);
    Appearance(true, false, true);
    EXPECT_EQ(Data::ThemeColor(100), 0xFFFFFFu);
    Appearance(false, false, true);  // not following: the system does not count
    EXPECT_EQ(Data::ThemeColor(100), 0x000000u);
}

}  // namespace
