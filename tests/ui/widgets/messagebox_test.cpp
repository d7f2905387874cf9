// The message dialog: its buttons, default and Escape, icon and texts, and the
// prompter that shows it. The message routine is tested on the store
// (tests/store/data/message_box_test.cpp).

#include "controls/CaptionFaults.h"
#include "data/Data.h"
#include "data/MessageBox.h"
#include "support/ScriptedPrompter.h"
#include "ui/widgets/QtPrompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Which of the three buttons a check refers to.
enum class Which { None, Action, Alternate, Cancel };

QAbstractButton* ButtonOf(const ButtonSet& set, Which which)
{
    switch (which) {
    case Which::Action: return set.Action;
    case Which::Alternate: return set.Alternate;
    case Which::Cancel: return set.Cancel;
    case Which::None: return nullptr;
    }
    return nullptr;
}

MessageRequest Request(int icon, const QString& action, const QString& alternate, const QString& cancel,
                       int defaultCode)
{
    MessageRequest request;
    request.Icon = icon;
    request.Message = QStringLiteral("Message");
    request.ActionCaption = action;
    request.AlternateCaption = alternate;
    request.CancelCaption = cancel;
    request.DefaultCode = defaultCode;
    return request;
}

// Shows a configured box without a modal loop, presses a key on it, and reports
// the result the prompter would return (0 when the key ends nothing).
int PressKey(const MessageRequest& request, Qt::Key key)
{
    QMessageBox box;
    ButtonSet buttons;
    ConfigureMessageBox(box, request, buttons);
    box.show();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    const int result = MessageBoxResult(box.clickedButton(), buttons);
    box.hide();
    return result;
}

struct ButtonCase {
    const char* name;
    QString action, alternate, cancel;
    int defaultCode;
    bool hasAlternate, hasCancel;
    Which defaultButton;
    int enterResult;   // result of pressing Enter
    int escapeResult;  // result of pressing Escape (0: Escape is bound to no button)
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(MessageBoxButtons, DefaultAndEscapeFollowTheDefaultCode)
{
    const ButtonCase& c = GetParam();
    const MessageRequest request = Request(kIconQuestion, c.action, c.alternate, c.cancel, c.defaultCode);

    QMessageBox box;
    ButtonSet buttons;
    ConfigureMessageBox(box, request, buttons);
    ASSERT_NE(buttons.Action, nullptr);
    EXPECT_EQ(buttons.Action->text(), c.action.isEmpty() ? QStringLiteral("OK") : c.action);
    EXPECT_EQ(buttons.Alternate != nullptr, c.hasAlternate);
    EXPECT_EQ(buttons.Cancel != nullptr, c.hasCancel);
    if (buttons.Alternate) {
        EXPECT_EQ(buttons.Alternate->text(), c.alternate);
    }
    if (buttons.Cancel) {
        EXPECT_EQ(buttons.Cancel->text(), c.cancel);
    }
    EXPECT_EQ(box.buttons().size(), 1 + int(c.hasAlternate) + int(c.hasCancel));
    EXPECT_EQ(box.defaultButton(), ButtonOf(buttons, c.defaultButton));

    EXPECT_EQ(PressKey(request, Qt::Key_Return), c.enterResult);
    EXPECT_EQ(PressKey(request, Qt::Key_Escape), c.escapeResult);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxButtons,
    ::testing::Values(
        // All captions empty: one "OK" button; Qt lets a lone button answer Escape too.
        ButtonCase{"OnlyOK", "", "", "", 1, false, false, Which::Action, 1, 1},
        ButtonCase{"SaveCancel", "Save", "", "Cancel", 1, false, true, Which::Action, 1, 3},
        // Alternate never answers Escape, even when it is called "Cancel".
        ButtonCase{"SaveDontSave", "Save", "Don't Save", "", 1, true, false, Which::Action, 1, 0},
        ButtonCase{"CancelAsAlternate", "OK", "Cancel", "", 1, true, false, Which::Action, 1, 0},
        ButtonCase{"YesNoCancelDefaultNo", "Yes", "No", "Cancel", 2, true, true, Which::Alternate, 2, 3},
        // Default 2 without an alternate: the action stays the default, cancel keeps Escape.
        ButtonCase{"Default2WithoutAlternate", "Continue", "", "Cancel", 2, false, true, Which::Action, 1, 3},
        // Default 3 with a cancel caption: cancel is the default and Escape is bound to nothing.
        ButtonCase{"Default3Cancel", "Initialize Data", "", "Cancel", 3, false, true, Which::Cancel, 3, 0},
        ButtonCase{"Default3ThreeButtons", "Quit", "New Database", "Try Again", 3, true, true, Which::Cancel, 3, 0},
        // Default 3 without a cancel caption falls back to the action button.
        ButtonCase{"Default3WithoutCancel", "Save", "Don't Save", "", 3, true, false, Which::Action, 1, 0},
        ButtonCase{"ThreeAnswersTryAgainOnEscape", "Quit", "New Database", "Try Again", 1, true, true, Which::Action,
                   1, 3},
        ButtonCase{"UnknownDefaultCode", "Yes", "No", "Cancel", 7, true, true, Which::Action, 1, 3}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST(MessageBoxDialog, IconFollowsTheCodeAndOtherCodesLeaveTheDialogsIcon)
{
    const std::vector<std::pair<int, QMessageBox::Icon>> cases = {
        {kIconNone, QMessageBox::NoIcon},      {kIconNote, QMessageBox::Information},
        {kIconCaution, QMessageBox::Warning},  {kIconStop, QMessageBox::Critical},
        {kIconQuestion, QMessageBox::Question}};
    for (const auto& [code, icon] : cases) {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        ButtonSet buttons;
        ConfigureMessageBox(box, Request(code, "", "", "", 1), buttons);
        EXPECT_EQ(box.icon(), icon) << "icon code " << code;
    }
    for (int code : {4, 99, -2}) {
        QMessageBox fresh;
        ButtonSet buttons;
        ConfigureMessageBox(fresh, Request(code, "", "", "", 1), buttons);
        EXPECT_EQ(fresh.icon(), QMessageBox::NoIcon) << "icon code " << code;

        QMessageBox preset;
        preset.setIcon(QMessageBox::Critical);
        ConfigureMessageBox(preset, Request(code, "", "", "", 1), buttons);
        EXPECT_EQ(preset.icon(), QMessageBox::Critical) << "icon code " << code << " must set nothing";
    }
}

TEST(MessageBoxDialog, MessageAndExplanationAreShown)
{
    MessageRequest request = Request(kIconCaution, "", "", "", 1);
    request.Message = QStringLiteral("Database is not connected.");
    request.Explanation = QStringLiteral("Click Database, then Select/Connect to connect an existing database.");
    QMessageBox box;
    ButtonSet buttons;
    ConfigureMessageBox(box, request, buttons);
    EXPECT_EQ(box.text(), request.Message);
    EXPECT_EQ(box.informativeText(), request.Explanation);
}

// A box sized by a short message alone would be narrower than its title bar
// needs for the title: each box keeps its title whole, the application's
// name (shown for a box without a title of its own) or a longer title.
TEST(MessageBoxDialog, AShortMessagesBoxKeepsItsTitleWhole)
{
    const LayoutChecks::WindowsFont font;
    struct Case {
        const char* What;
        MessageRequest Request;
        QString Title;
    };
    MessageRequest bare = Request(kIconNone, "", "", "", 1);
    bare.Message = QStringLiteral("x");
    MessageRequest done = Request(kIconNote, "", "", "", 1);
    done.Message = QStringLiteral("Done.");
    MessageRequest question = Request(kIconQuestion, "Yes", "No", "Cancel", 2);
    question.Message = QStringLiteral("Save?");
    const Case cases[] = {
        {"one letter, no icon", bare, QString()},
        {"a completion notice", done, QString()},
        {"a question with three answers", question, QString()},
        {"a title of its own", done, QStringLiteral("Brellwick - Configure Camp and Schedule")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        QMessageBox box;
        box.setWindowTitle(c.Title);
        ButtonSet buttons;
        ConfigureMessageBox(box, c.Request, buttons);
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(LayoutChecks::TitleFaults(box), std::vector<std::string>());
        EXPECT_EQ(box.text(), c.Request.Message);
        box.hide();
    }
}

TEST(MessageBoxDialog, ResultNamesTheClickedButton)
{
    QMessageBox box;
    ButtonSet buttons;
    ConfigureMessageBox(box, Request(kIconQuestion, "Yes", "No", "Cancel", 1), buttons);
    EXPECT_EQ(MessageBoxResult(buttons.Action, buttons), 1);
    EXPECT_EQ(MessageBoxResult(buttons.Alternate, buttons), 2);
    EXPECT_EQ(MessageBoxResult(buttons.Cancel, buttons), 3);
    EXPECT_EQ(MessageBoxResult(nullptr, buttons), 0);
    QPushButton stranger;
    EXPECT_EQ(MessageBoxResult(&stranger, buttons), 0);

    // A hidden button is null in the set and never matches a null click.
    ButtonSet single;
    ConfigureMessageBox(box, Request(kIconNote, "", "", "", 1), single);
    EXPECT_EQ(MessageBoxResult(nullptr, single), 0);
}

// Runs the real modal dialog; a timer inside its event loop presses a button.
// A second timer ends any dialog still open so the test cannot hang.
TEST(QtPrompterDialog, ShowsAFreshParentlessDialogAndReturnsThePressedButton)
{
    QtPrompter prompter;
    std::vector<QMessageBox*> seenBoxes;
    QString seenTitle = QStringLiteral("unset");
    bool seenParent = true;

    auto pressAlternate = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seenBoxes.push_back(box);
        seenTitle = box->windowTitle();
        seenParent = box->parentWidget() != nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("No"))
                button->click();
        }
    };
    auto safety = [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(0);
    };

    const MessageRequest request = Request(kIconQuestion, "Yes", "No", "Cancel", 1);
    for (int round = 0; round < 2; ++round) {
        QTimer::singleShot(0, pressAlternate);
        QTimer::singleShot(3000, safety);
        EXPECT_EQ(prompter.ShowMessage(request), 2);
    }
    ASSERT_EQ(seenBoxes.size(), 2u);
    EXPECT_TRUE(seenTitle.isEmpty());
    EXPECT_FALSE(seenParent);
}

TEST(QtPrompterDialog, ClosingWithoutAButtonAnswersZero)
{
    QtPrompter prompter;
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    QTimer::singleShot(3000, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(0);
    });
    // Default 3: no button answers Escape, so rejecting ends it without a button.
    EXPECT_EQ(prompter.ShowMessage(Request(kIconQuestion, "Yes", "No", "Cancel", 3)), 0);
}

}  // namespace
