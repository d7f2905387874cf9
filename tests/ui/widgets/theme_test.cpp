// Light and dark appearance: the editors' updated-by strips. The colours
// themselves are tested on the store (tests/store/data/theme_test.cpp).

#include "data/Data.h"
#include "data/Theme.h"
#include "ui/controls/RoundedStrip.h"
#include "ui/widgets/UpdateInfo.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Checks that the update strips and their texts take dark colours when the user setting or the
// system is dark, and keep their look otherwise. Appearance sets the three inputs through shared
// globals and a system override, so it has to run before the setup function under test, which
// recolours the children of the window it is given. Tests record palette colours before that call,
// so expectations for untouched controls do not depend on the platform's palette.
class Theme : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override
    {
        // The override is set apart from the globals, so it is withdrawn here as well; otherwise
        // the last test's system appearance could carry over into the next one.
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

// The window is declared first because the other members are created as its children; it also
// deletes them. The label infoStrip sits inside strip, so it needs strip to exist already and
// makes the setup reach a grandchild. Strip and text share the ending of their names, such as
// RectUpdateBunk with UpdateInfoBunk, while lblName fits no pair and must keep its colour.
struct StripWindow {
    QWidget window;
    QFrame* rect = new QFrame(&window);
    QLabel* info = new QLabel(&window);
    QFrame* rectBunk = new QFrame(&window);
    QLabel* infoBunk = new QLabel(&window);
    QLabel* other = new QLabel(&window);
    // The event editor draws its strips as rounded strips.
    RoundedStrip* strip = new RoundedStrip(&window);
    QLabel* infoStrip = new QLabel(strip);
    StripWindow()
    {
        strip->setObjectName(QStringLiteral("RectUpdateCamper"));
        infoStrip->setObjectName(QStringLiteral("UpdateInfoCamper"));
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
    // In these rows dark is the user's choice or the system's: the third row is dark through the
    // user although the followed system is light.
    const struct {
        bool followSystem, userDark, systemDark, dark;
    } cases[] = {
        {true, false, false, false},
        {false, true, false, true},
        {true, true, false, true},
        {false, false, true, true},  // unlike ThemeColor, the system counts even when not followed
    };
    for (const auto& c : cases) {
        // Both entry points must give the same result. Each gets a fresh window, since colours
        // left by the first would spoil the second one's starting values.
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
            // A rounded strip is read through its own colours, not the palette, and in light
            // appearance it shows white with a black border.
            EXPECT_EQ(w.strip->FillColor(), c.dark ? QColor(Qt::black) : QColor(Qt::white));
            EXPECT_EQ(w.strip->BorderColor(), c.dark ? kLight : QColor(Qt::black));
            for (QLabel* label : {w.info, w.infoBunk, w.infoStrip})
                EXPECT_EQ(label->palette().color(QPalette::WindowText) == kLight, c.dark);
            EXPECT_EQ(w.other->palette().color(QPalette::WindowText), labelBefore);
        }
    }
}

// A text goes light only with its own strip: one that lies on a strip of
// another name stays dark until the window names the pair.
TEST_F(Theme, ATextIsRecolouredOnlyWithItsOwnStrip)
{
    // Dark in both passes, so the pairing is the sole difference between them.
    Appearance(false, true, false);
    for (bool paired : {false, true}) {
        SCOPED_TRACE(paired);
        QWidget window;
        auto* strip = new RoundedStrip(&window);
        strip->setObjectName(QStringLiteral("Rectangle2"));
        auto* label = new QLabel(&window);
        label->setObjectName(QStringLiteral("UpdateInfoSkill"));
        const QColor before = label->palette().color(QPalette::WindowText);
        if (paired)
            SetupUpdateInfoPairs(&window, {{QStringLiteral("Rectangle2"), QStringLiteral("UpdateInfoSkill")}});
        else
            SetupUpdateInfo(&window);
        EXPECT_EQ(strip->FillColor(), paired ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), paired ? kLight : before);
    }
}

TEST_F(Theme, AStripControlOfTheWrongKindIsAnError)
{
    Appearance(false, true, false);
    QWidget window;
    auto* button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("UpdateInfoButton"));
    EXPECT_THROW(SetupUpdateInfo(&window), std::invalid_argument);
    button->setObjectName(QStringLiteral("RectUpdateButton"));
    EXPECT_THROW(SetupUpdateInfo(&window), std::invalid_argument);
    // The button still carries its strip name, so the same window that threw in dark appearance
    // must now pass.
    Appearance(false, false, false);
    EXPECT_NO_THROW(SetupUpdateInfo(&window));  // the light appearance touches nothing
}

}  // namespace
