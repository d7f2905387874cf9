// Light and dark appearance.

#include "data/Data.h"
#include "data/Theme.h"
#include "widgets/UpdateInfo.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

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

struct StripWindow {
    QWidget window;
    QFrame* rect = new QFrame(&window);
    QLabel* info = new QLabel(&window);
    QFrame* rectBunk = new QFrame(&window);
    QLabel* infoBunk = new QLabel(&window);
    QLabel* other = new QLabel(&window);
    StripWindow()
    {
        rect->setObjectName(QStringLiteral("RectUpdate"));
        info->setObjectName(QStringLiteral("UpdateInfo"));
        rectBunk->setObjectName(QStringLiteral("RectUpdateBunk"));
        infoBunk->setObjectName(QStringLiteral("UpdateInfoBunk"));
        other->setObjectName(QStringLiteral("lblName"));
    }
};

const QColor kLight(0xEE, 0xEE, 0xEE);

TEST_F(Theme, StripsTurnDarkWhenTheUserOrTheSystemIsDark)
{
    const struct {
        bool followSystem, userDark, systemDark, dark;
    } cases[] = {
        {true, false, false, false},
        {false, true, false, true},
        {true, true, false, true},
        {false, false, true, true},  // unlike ThemeColor, the system counts even when not followed
    };
    for (const auto& c : cases) {
        for (auto setup : {&SetupUpdateInfo, &SetupUpdateInfoDesktop}) {
            Appearance(c.followSystem, c.userDark, c.systemDark);
            StripWindow w;
            const QColor labelBefore = w.other->palette().color(QPalette::WindowText);
            const QColor fillBefore = w.rect->palette().color(QPalette::Window);
            setup(&w.window);
            for (QFrame* rect : {w.rect, w.rectBunk}) {
                EXPECT_EQ(rect->palette().color(QPalette::Window), c.dark ? QColor(Qt::black) : fillBefore);
                EXPECT_EQ(rect->palette().color(QPalette::Light) == kLight, c.dark);
            }
            for (QLabel* label : {w.info, w.infoBunk})
                EXPECT_EQ(label->palette().color(QPalette::WindowText) == kLight, c.dark);
            EXPECT_EQ(w.other->palette().color(QPalette::WindowText), labelBefore);
        }
    }
}

TEST_F(Theme, AStripControlOfTheWrongKindIsAnError)
{
    Appearance(false, true, false);
    QWidget window;
    auto* button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("UpdateInfoButton"));
    EXPECT_THROW(SetupUpdateInfo(&window), std::invalid_argument);
    Appearance(false, false, false);
    EXPECT_NO_THROW(SetupUpdateInfo(&window));  // the light appearance touches nothing
}

}  // namespace
