// TabButton: width from the caption and drawing in its states.

#include "controls/TabTestSupport.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace ControlTest;

namespace {

using TabLook = TabStripTest;

// Checks how a TabButton sizes and paints itself by adding tabs to the fixture's strip, setting
// their state, grabbing them as images and comparing single pixels with known colours. The strip
// supplies the border and text colours, while the global Data settings decide the close mark and
// the dark appearance, so the tests set these before a tab is added or grabbed. Outline thickness
// is read by counting border-coloured rows down one column.
const QColor kGroupGreen(187, 255, 170);
const QColor kSearchLight(255, 184, 120), kSearchDark(123, 89, 58);
// The light search colour with its saturation halved.
const QColor kSearchLightTint(255, 220, 188);
const QColor kBorder(200, 0, 0);

// Rows of the border colour in a column, from the top.
int BorderRows(const QImage& image, int x)
{
    int rows = 0;
    // Only the upper 12 rows of the 24-pixel tab are scanned, so a border along the bottom edge
    // never enters the count.
    for (int y = 0; y < 12; ++y)
        if (Near(At(image, x, y), kBorder, 0)) ++rows;
    return rows;
}

TEST_F(TabLook, WidthFollowsTheCaption)
{
    for (const bool closeMark : {false, true}) {
        Data::TabsShowClose = closeMark;
        const int extra = closeMark ? 20 : 0;
        TabButton* tab = strip->AddTab(QString());
        EXPECT_EQ(tab->width(), 40 + extra);
        const QString caption = QStringLiteral("Pine Lodge Activities and Schedules");
        tab->SetButtonCaption(caption);
        const qreal measured = QFontMetricsF(tab->cvTab->font()).horizontalAdvance(caption);
        // Guards the next check: the text has to be wider than the 40 pixels an empty tab gets, or
        // a minimum width could hide a wrong sum.
        ASSERT_GT(measured, 40);
        // The fraction is cut after adding: a caption of 230.6 gives 240, or 260 with the close
        // mark.
        EXPECT_EQ(tab->width(), static_cast<int>(measured + 10 + extra));
        EXPECT_EQ(tab->cvTab->width(), tab->width());
        EXPECT_EQ(tab->height(), 24);
    }
}

TEST_F(TabLook, FillFollowsSearchGroupAndCurrent)
{
    struct Case {
        const char* what;
        bool current, search, group, dark;
        QColor fill;
    };
    // The last row sets both search and group and expects the search colour, so a search match
    // outranks the group's green.
    const Case cases[] = {
        {"current", true, false, false, false, QColor(255, 255, 255)},
        {"other", false, false, false, false, QColor(221, 221, 221)},
        {"group current", true, false, true, false, kGroupGreen},
        {"group other", false, false, true, false, kGroupGreen},
        {"searched current", true, true, false, false, kSearchLight},
        {"searched current dark", true, true, false, true, kSearchDark},
        {"searched other", false, true, false, false, kSearchLightTint},
        {"searched group current", true, true, true, false, kSearchLight},
    };
    auto tabs = AddTabs({"Maple", "Oak"});
    for (const Case& c : cases) {
        Data::DarkModeSystem = false;
        Data::DarkMode = c.dark;
        // The tab added last is the current one, so tabs[1] serves the current cases and tabs[0]
        // the others.
        TabButton* tab = c.current ? tabs[1] : tabs[0];
        tab->GroupNumber = c.group ? 7 : 0;
        tab->SetSearchEnabled(c.search);
        const QImage image = Grab(tab);
        EXPECT_TRUE(Near(At(image, 6, 20), c.fill)) << c.what;
        // Both tabs are reused by later cases and by the check after the loop, so neither may keep
        // its group or search state.
        tab->GroupNumber = 0;
        tab->SetSearchEnabled(false);
    }
    // The strip's own colours do not follow the appearance.
    Data::DarkMode = true;
    EXPECT_TRUE(Near(At(Grab(tabs[1]), 6, 20), QColor(255, 255, 255)));
}

TEST_F(TabLook, CurrentTabStandsThreePixelsHigher)
{
    strip->BorderColor = kBorder;
    auto tabs = AddTabs({"Maple", "Oak"});
    const QImage current = Grab(tabs[1]);
    const QImage other = Grab(tabs[0]);
    const int mid = tabs[0]->width() / 2;
    EXPECT_TRUE(Near(At(current, mid, 0), kBorder, 0));
    // Row 2 is already fill here, while on the other tab the outline only starts at row 3.
    EXPECT_TRUE(Near(At(current, mid, 2), QColor(255, 255, 255), 0));
    // Above a tab that is not current the strip shows through.
    for (int y = 0; y < 3; ++y) EXPECT_FALSE(Near(At(other, mid, y), kBorder, 30)) << y;
    EXPECT_TRUE(Near(At(other, mid, 3), kBorder, 0));
    // The cut corners: outside the 45-degree edge at the top left.
    EXPECT_FALSE(Near(At(current, 1, 1), QColor(255, 255, 255), 0));
    EXPECT_TRUE(Near(At(other, 0, 8), kBorder, 0));
}

TEST_F(TabLook, OutlineThickensForGroupsAndDropTargets)
{
    strip->BorderColor = kBorder;
    auto tabs = AddTabs({"Maple", "Oak"});
    TabButton* tab = tabs[0];
    const int mid = tab->width() / 2;
    EXPECT_EQ(BorderRows(Grab(tab), mid), 1);
    tab->SetIsGroup(true);
    EXPECT_EQ(BorderRows(Grab(tab), mid), 3);
    strip->MoveInProgress = true;
    QMimeData dragged;
    dragged.setData(QStringLiteral("text/plain"), "TabButton");
    ASSERT_TRUE(tab->cvTab_DragEnter(&dragged));
    EXPECT_EQ(BorderRows(Grab(tab), mid), 5);  // even on a group heading
    tab->cvTab_DragExit();
    // Back to 3 rows, not 1: leaving ends only the drop highlight, and the tab is still a group
    // heading.
    EXPECT_EQ(BorderRows(Grab(tab), mid), 3);
}

TEST_F(TabLook, TabOutOfTheRowDrawsNothing)
{
    auto tabs = AddTabs({"Maple"});
    // A search match would paint a coloured fill, so any drawing would show up in the transparent
    // image.
    tabs[0]->SetSearchEnabled(true);
    tabs[0]->SetVisible(false);
    EXPECT_FALSE(tabs[0]->isVisible());
    QImage image(tabs[0]->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter g(&image);
    tabs[0]->cvTab_Paint(g);
    g.end();
    for (int x = 0; x < image.width(); x += 5)
        for (int y = 0; y < image.height(); y += 5) ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
}

TEST_F(TabLook, CloseMarkAndCaptionPlace)
{
    SolidPictures pictures{{{"menu_close2", QColor(255, 0, 255)}}, QSize(12, 12)};
    strip->TextColor = QColor(0, 0, 255);
    // Leftmost column of caption ink.
    auto textLeft = [](const QImage& image) {
        // Ink is strongly blue with little red, which rules out white fill and the magenta close
        // mark. Without ink the result is -1, far from the expected position.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 8; y < 20; ++y)
                if (At(image, x, y).blue() > 150 && At(image, x, y).red() < 120) return x;
        return -1;
    };
    const QString caption = QStringLiteral("Willow");
    for (const bool closeMark : {false, true}) {
        Data::TabsShowClose = closeMark;
        TabButton* tab = strip->AddTab(caption);
        tab->resize(200, 24);
        const QImage image = Grab(tab);
        const qreal tw = QFontMetricsF(tab->cvTab->font()).horizontalAdvance(caption);
        // The caption is centred in what the close mark leaves: for a text 40 wide, (200 - 0 - 40)
        // / 2 = 80 without the mark and (200 - 20 - 40) / 2 = 70 with it.
        const int centred = static_cast<int>((200 - (closeMark ? 20 : 0) - tw) / 2);
        EXPECT_NEAR(textLeft(image), centred, 3) << closeMark;
        // Samples (183, 9), inside the mark's place at the right end; comparing with closeMark
        // also proves that no mark is drawn when the setting is off.
        EXPECT_EQ(Near(At(image, 200 - 20 + 3, 6 + 3), QColor(255, 0, 255), 0), closeMark);
        strip->RemoveAllTabs();
    }
}

}  // namespace
