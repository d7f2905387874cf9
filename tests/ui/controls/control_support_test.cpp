// The segment helper of the controls. The text, list and CSV helpers are tested
// on the store (tests/store/data/text_helpers_test.cpp).

#include "ui/controls/ControlSupport.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Checks two helpers on real Qt widgets: one leaves an exclusive button group with nothing
// checked, the other fills a plain text area and skips the work when its text is already there.
// The second test calls its helper four times on one area, so each step starts from what the step
// before left.
TEST(TextHelpers, ClearSegmentSelectionClearsAnExclusiveGroup)
{
    QWidget window;
    QButtonGroup segments;
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(&window);
        button->setCheckable(true);
        segments.addButton(button);
    }
    segments.buttons()[1]->setChecked(true);
    ClearSegmentSelection(&segments);
    for (QAbstractButton* button : segments.buttons()) EXPECT_FALSE(button->isChecked());
    // Exclusivity has to be on again afterwards, or two segments could later be checked at once.
    EXPECT_TRUE(segments.exclusive());
}

TEST(TextAreas, TheSameTextIsNotPutInAgainUnlessTheAreaWasChangedMeanwhile)
{
    QPlainTextEdit area;
    Controls::ShowPlainText(&area, QStringLiteral("No Event\nToo many Cabins"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("No Event\nToo many Cabins"));
    // Each edit raises the document's revision, so an unchanged number shows the second call did
    // not touch the text.
    const int revision = area.document()->revision();
    Controls::ShowPlainText(&area, QStringLiteral("No Event\nToo many Cabins"));
    EXPECT_EQ(area.document()->revision(), revision) << "nothing laid out again";

    area.setPlainText(QStringLiteral("old reasons"));
    Controls::ShowPlainText(&area, QStringLiteral("No Event\nToo many Cabins"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("No Event\nToo many Cabins"));
    Controls::ShowPlainText(&area, QString());
    EXPECT_TRUE(area.toPlainText().isEmpty());
}

}  // namespace
