// Lists the user may type into show a row's text from its first letter in a
// box too narrow for it: as the program puts the row there, as the user picks
// one, and after the user leaves the box; typing keeps its place.

#include "ui/widgets/EditableLists.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The first character the box shows, as it is drawn: painting the line
// scrolls it to where its cursor lies.
int FirstShownCharacter(QComboBox& list)
{
    QLineEdit* line = list.lineEdit();
    (void)line->grab();
    return line->cursorPositionAt(QPoint(0, line->height() / 2));
}

// A window with a narrow list of long names and a field to leave it for.
class EditableList : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        list = new QComboBox;
        field = new QLineEdit;
        layout->addWidget(list);
        layout->addWidget(field);
        Lists::MakeEditable(list);
        list->setInsertPolicy(QComboBox::NoInsert);
        list->completer()->setCompletionMode(QCompleter::InlineCompletion);
        list->addItems({QStringLiteral("Afternoon Swim"), QStringLiteral("Breakfast Club"),
                        QStringLiteral("Campfire Songs")});
        list->setCurrentIndex(-1);
        list->setFixedWidth(85);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (int row = 0; row < list->count(); ++row)
            ASSERT_GT(list->lineEdit()->fontMetrics().horizontalAdvance(list->itemText(row)), list->lineEdit()->width());
    }

    // The window active and the focus in the list, or in the other field.
    void Focus(QWidget* control)
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
    }
    void EnterList() { Focus(list); }

    QWidget window;
    QComboBox* list = nullptr;
    QLineEdit* field = nullptr;
};

TEST_F(EditableList, ARowPutThereByTheProgramShowsFromItsStart)
{
    struct Case {
        const char* Way;
        std::function<void(QComboBox&)> Put;
    };
    const Case cases[] = {
        {"current index", [](QComboBox& l) { l.setCurrentIndex(1); }},
        {"current index, signals blocked",
         [](QComboBox& l) {
             const QSignalBlocker quiet(l);
             l.setCurrentIndex(2);
         }},
        {"current text", [](QComboBox& l) { l.setCurrentText(QStringLiteral("Afternoon Swim")); }},
        {"edit text", [](QComboBox& l) { l.setEditText(QStringLiteral("Breakfast Club")); }},
    };
    // A window opens with the focus in its first list, which it then fills.
    for (QWidget* focused : {static_cast<QWidget*>(list), static_cast<QWidget*>(field)}) {
        Focus(focused);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Way) + (focused == list ? ", in the list" : ", elsewhere"));
            list->setCurrentIndex(-1);
            c.Put(*list);
            ASSERT_FALSE(list->currentText().isEmpty());
            EXPECT_EQ(FirstShownCharacter(*list), 0);
        }
    }
}

TEST_F(EditableList, ARowPickedWithTheArrowKeysShowsFromItsStart)
{
    EnterList();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), QStringLiteral("Breakfast Club"));
    EXPECT_EQ(FirstShownCharacter(*list), 0);
}

TEST_F(EditableList, TypingKeepsItsPlaceAndLeavingTheBoxShowsTheStart)
{
    EnterList();
    QTest::keyClicks(list, QStringLiteral("Brea"));
    QLineEdit* line = list->lineEdit();
    ASSERT_EQ(line->text(), QStringLiteral("Breakfast Club"));  // completed inline
    EXPECT_EQ(line->cursorPosition(), 4);
    EXPECT_EQ(line->selectedText(), QStringLiteral("kfast Club"));
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_GT(FirstShownCharacter(*list), 0);  // the typing's place is at the end
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(FirstShownCharacter(*list), 0);
}

}  // namespace
