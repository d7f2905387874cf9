// The message routine: what it hands the prompter and what it traces first;
// and the scripted prompter the tests answer messages with.

#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/MessageBox.h"
#include "support/ScriptedPrompter.h"
#include "support/TraceCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

class MessageBoxRoutine : public ::testing::Test {
protected:
    // Resetting before the test as well as after it means the debug flags start from known values;
    // the test with DebugInfo off relies on this and never sets that flag.
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override
    {
        // The log lies in the temporary directory, which is removed when the fixture is destroyed
        // after TearDown, so the file has to be closed by then.
        Globals::CloseDebugLog();
        Data::ResetGlobals();
    }

    // The log's lines without their time stamps. A file that cannot be opened gives an empty list,
    // the same as a log with no lines.
    QStringList LogTexts() const
    {
        QFile file(dir.filePath("debug.log"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList texts;
        // The stamp takes 19 characters and two spaces follow, hence 21. The indent of an
        // explanation line comes after that and is kept.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            texts << line.mid(21);  // after "yyyy-MM-dd HH:mm:ss  "
        return texts;
    }

    QTemporaryDir dir;
    TraceCapture trace;
};

TEST_F(MessageBoxRoutine, PassesEveryArgumentToThePrompterAndReturnsItsAnswer)
{
    ScopedPrompter prompter;
    prompter->Expect("Are you sure you want to create a new schedule database?", 2, kIconQuestion);
    EXPECT_EQ(MessageBox(kIconQuestion, "Are you sure you want to create a new schedule database?", "More",
                         "Yes", "No", "Cancel", 2),
              2);
    // ASSERT stops the test here, because front() on an empty list is undefined.
    ASSERT_EQ(prompter->Seen().size(), 1u);
    const MessageRequest& seen = prompter->Seen().front();
    EXPECT_EQ(seen.Icon, kIconQuestion);
    EXPECT_EQ(seen.Explanation, "More");
    EXPECT_EQ(seen.ActionCaption, "Yes");
    EXPECT_EQ(seen.AlternateCaption, "No");
    EXPECT_EQ(seen.CancelCaption, "Cancel");
    EXPECT_EQ(seen.DefaultCode, 2);
}

// Records what debug.log held at the moment the message was shown.
class LogPeekingPrompter : public Prompter {
public:
    explicit LogPeekingPrompter(std::function<QStringList()> read) : read_(std::move(read)) {}
    int ShowMessage(const MessageRequest&) override
    {
        // Reading inside the call is what proves the order: a line written only after the message
        // was shown would be missing from this copy.
        logAtShow = read_();
        // An answer that differs from the default code 1 used below, so the test can tell the
        // prompter's answer from the default.
        return 3;
    }
    QStringList logAtShow;

private:
    std::function<QStringList()> read_;
};

TEST_F(MessageBoxRoutine, TracesMessageAndExplanationBeforeShowing)
{
    Data::DebugInfo = true;
    Data::DebugLog = true;
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    auto peeking = std::make_shared<LogPeekingPrompter>([this] { return LogTexts(); });
    // The prompter installed before is kept and put back after the last message, so later tests do
    // not get this one, whose callback holds a pointer to this fixture.
    auto previous = InstallPrompter(peeking);

    EXPECT_EQ(MessageBox(kIconStop, "Select an Event Type", "", "", "", "", 1), 3);
    // An empty explanation adds no line of its own.
    EXPECT_EQ(peeking->logAtShow, QStringList{"MessageBox: Select an Event Type"});

    EXPECT_EQ(MessageBox(kIconStop, "Unable to save record", "Duplicate entry", "", "", "", 1), 3);
    InstallPrompter(previous);
    // The log grows, so the second reading still holds the first message. The explanation is
    // indented by 12 spaces, the length of "MessageBox: ".
    const QStringList expected = {"MessageBox: Select an Event Type", "MessageBox: Unable to save record",
                                  "            Duplicate entry"};
    EXPECT_EQ(peeking->logAtShow, expected);

    // The trace got the same lines (the trace window puts its time stamps before them).
    EXPECT_EQ(trace.Lines(), expected);
}

TEST_F(MessageBoxRoutine, TracesNothingWhenDebugInfoIsOff)
{
    // The log is switched on and open, so only the DebugInfo flag can be what keeps the lines out.
    Data::DebugLog = true;
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    ScopedPrompter prompter;
    prompter->Expect("Undo complete.", 1, kIconNote);
    EXPECT_EQ(MessageBox(kIconNote, "Undo complete.", "details", "", "", "", 1), 1);
    EXPECT_TRUE(trace.Lines().isEmpty());
    EXPECT_TRUE(LogTexts().isEmpty());
}

// The scripted prompter itself: it is the safety net of every other test.
TEST(ScriptedPrompterSupport, AnswersInOrderAndMatchesPrefixesAndIcons)
{
    ScopedPrompter prompter;
    prompter->Expect("Save?", 3).ExpectPrefix("Database error ", 1, kIconStop);
    EXPECT_EQ(MessageBox(kIconQuestion, "Save?", "", "Save", "", "Cancel", 1), 3);
    EXPECT_EQ(MessageBox(kIconStop, "Database error 1062: Duplicate", "SQL", "", "", "", 1), 1);
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_EQ(prompter->Seen().size(), 2u);
}

TEST(ScriptedPrompterSupport, UnexpectedAndMissingMessagesFailTheTest)
{
    // Called directly and not installed, so the expectation left over at the end does not fail
    // this test as it would with a ScopedPrompter.
    ScriptedPrompter prompter;
    prompter.Expect("Expected", 2, kIconStop);
    MessageRequest wrongIcon;
    wrongIcon.Icon = kIconNote;
    wrongIcon.Message = "Expected";
    wrongIcon.Explanation = "why";
    // Starts at a value other than 0, so the check below shows that the call did return 0.
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(answer = prompter.ShowMessage(wrongIcon), "icon 0, message \"Expected\", explanation \"why\"");
    EXPECT_EQ(answer, 0);
    // A message with the right text but the wrong icon does not use up the expectation.
    EXPECT_EQ(prompter.Pending().size(), 1u);

    // The leftover is reported when the scoped prompter is destroyed, so its whole life has to lie
    // inside the macro that catches the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScopedPrompter scoped;
            scoped->Expect("Never shown");
        },
        "Never shown");
}

}  // namespace
