// An exception that escapes an event handler ends in the report: the message
// box with the class name and the stack, debug.log when logging is on, and
// the program goes on handling events.

#include "data/Connection.h"
#include "data/Data.h"
#include "data/DebugLog.h"
#include "data/ErrorReport.h"
#include "support/ScriptedPrompter.h"
#include "ui/app/Application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Event numbers from QEvent::User upward are free for programs, so Qt itself does not send this
// type and a poke cannot be mistaken for a system event.
const QEvent::Type kPoke = static_cast<QEvent::Type>(QEvent::User + 1);

// An object whose handler runs the given action for every poke.
class Handler : public QObject {
public:
    // May be empty. A poke is then only counted and reported as handled, which is how a test turns
    // the throwing off again.
    std::function<void()> Action;
    int Handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kPoke) return QObject::event(event);
        // Counted before the action runs, because an action that throws leaves the method here.
        // One throwing and one quiet poke therefore give 2.
        ++Handled;
        if (Action) Action();
        return true;
    }
};

// sendEvent delivers the event before it returns, so the event can live on the stack. The result
// is the handler's own true, or false when an exception kept the handler from returning.
bool Poke(Handler& handler)
{
    QEvent poke(kPoke);
    return QCoreApplication::sendEvent(&handler, &poke);
}

// Builds the fixed start of an explanation: the first line, an empty line, then the class name on
// a line of its own. The stack follows directly, so the size of this text is also the offset at
// which the stack begins.
QString ExplanationHead(const QString& className)
{
    return QLatin1String(ErrorReport::kFirstLine) + QStringLiteral("\n\n") + className + QLatin1Char('\n');
}

// Records what debug.log held at the moment the message box appeared.
class LogReadingPrompter : public Prompter {
public:
    explicit LogReadingPrompter(QString path) : path_(std::move(path)) {}
    int ShowMessage(const MessageRequest& request) override
    {
        Requests.push_back(request);
        QFile file(path_);
        // Read while the message is being shown, since reading after the poke could not tell
        // whether the log or the message came first. A file that cannot be opened counts as an
        // empty log.
        LogAtMessage = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        return 1;
    }
    std::vector<MessageRequest> Requests;
    QString LogAtMessage;

private:
    QString path_;
};

class ExceptionReportTest : public ::testing::Test {
protected:
    // The flag and the open log are global. Resetting them here also covers a test that a failed
    // ASSERT ended early.
    void TearDown() override
    {
        Data::DebugLog = false;
        Globals::CloseDebugLog();
    }
};

TEST_F(ExceptionReportTest, HandlerExceptionIsReportedAndTheNextEventIsHandled)
{
    struct Case {
        std::function<void()> Throw;
        QString ClassName;
    };
    // A standard exception, one of the program's own classes, and a plain int, which has no
    // exception base class from which a name could be taken.
    const std::vector<Case> cases{
        {[] { throw std::runtime_error("nil object"); }, QStringLiteral("std::runtime_error")},
        {[] { throw Data::DatabaseError(2006, QStringLiteral("gone")); }, QStringLiteral("Data::DatabaseError")},
        {[] { throw 42; }, QStringLiteral("int")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName.toStdString());
        ScopedPrompter prompter;
        prompter->Expect(QLatin1String(ErrorReport::kMessage), 1, kIconCaution);
        Handler handler;
        handler.Action = c.Throw;
        // False because the exception cut the handler off before its return. The same call gives
        // true below, once the action is gone.
        EXPECT_FALSE(Poke(handler));
        ASSERT_EQ(prompter->Seen().size(), 1u);
        const MessageRequest& shown = prompter->Seen().front();
        EXPECT_TRUE(shown.Explanation.startsWith(ExplanationHead(c.ClassName))) << shown.Explanation.toStdString();
        EXPECT_TRUE(shown.ActionCaption.isEmpty());
        EXPECT_TRUE(shown.AlternateCaption.isEmpty());
        EXPECT_TRUE(shown.CancelCaption.isEmpty());
        EXPECT_EQ(shown.DefaultCode, 1);

        // The program goes on: the same object handles the next event.
        handler.Action = nullptr;
        EXPECT_TRUE(Poke(handler));
        EXPECT_EQ(handler.Handled, 2);
    }
}

TEST_F(ExceptionReportTest, StackNamesTheHandlerPathAndStopsAtTheEventDispatch)
{
    ScopedPrompter prompter;
    prompter->Expect(QLatin1String(ErrorReport::kMessage));
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] { throw std::logic_error("timer"); });
    timer.start(0);
    // The timer fires only while events are processed. The limit of 200 rounds of about 5 ms lets
    // a missing report fail at the ASSERT after roughly a second instead of hanging the test.
    for (int i = 0; i < 200 && prompter->Seen().empty(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(prompter->Seen().size(), 1u);

    const QString explanation = prompter->Seen().front().Explanation;
    ASSERT_TRUE(explanation.startsWith(ExplanationHead(QStringLiteral("std::logic_error"))));
    // Cuts off the head, which leaves one frame per line.
    const QStringList stack = explanation.mid(ExplanationHead(QStringLiteral("std::logic_error")).size()).split('\n');
    // The timer's own frames lie between the handler and the dispatch.
    EXPECT_TRUE(stack.join('\n').contains(QStringLiteral("QTimer::timeout"))) << explanation.toStdString();
    // Nothing of the dispatch or the loop that called notify().
    for (const QString& frame : stack) {
        EXPECT_FALSE(frame.contains(QStringLiteral("processEvents"))) << frame.toStdString();
        EXPECT_FALSE(frame.contains(QStringLiteral("notify"))) << frame.toStdString();
        // The C++ runtime's throw function would be the innermost frame, so the stack is trimmed
        // at this end too.
        EXPECT_FALSE(frame.contains(QStringLiteral("__cxa_throw"))) << frame.toStdString();
    }
}

TEST_F(ExceptionReportTest, DebugLogGetsTheReportBeforeTheMessageOnlyWhenLoggingIsOn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("debug.log"));
    // Opened once for both rounds. With the flag off, an open log alone must not be enough to get
    // the report written.
    ASSERT_TRUE(Globals::OpenDebugLog(path));

    for (const bool logging : {false, true}) {
        SCOPED_TRACE(logging ? "logging on" : "logging off");
        Data::DebugLog = logging;
        // Empties the log so that a round sees only its own lines.
        QFile::resize(path, 0);
        auto reader = std::make_shared<LogReadingPrompter>(path);
        const auto previous = InstallPrompter(reader);
        Handler handler;
        handler.Action = [] { throw std::out_of_range("index"); };
        Poke(handler);
        // Put back before the first ASSERT, because a failed ASSERT returns from the test and
        // would leave this prompter installed. The reader stays usable through its shared pointer.
        InstallPrompter(previous);

        ASSERT_EQ(reader->Requests.size(), 1u);
        if (!logging) {
            EXPECT_TRUE(reader->LogAtMessage.isEmpty()) << reader->LogAtMessage.toStdString();
            continue;
        }
        // One time-stamped line with the class name, then the stack lines:
        // the same stack as the message box shows.
        const QStringList lines = reader->LogAtMessage.split('\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  std::out_of_range$"))
                        .match(lines.first())
                        .hasMatch())
            << lines.first().toStdString();
        const QString shown = reader->Requests.front().Explanation;
        const QString stackShown = shown.mid(ExplanationHead(QStringLiteral("std::out_of_range")).size());
        // If the log holds the stamped line and then A and B, the text after the head in the
        // message must be A, a line break and B.
        EXPECT_EQ(lines.mid(1).join('\n'), stackShown);
    }
}

TEST_F(ExceptionReportTest, ReportWithoutStackEndsWithTheClassNameAndALineEnd)
{
    ScopedPrompter prompter;
    prompter->Expect(QLatin1String(ErrorReport::kMessage), 1, kIconCaution);
    // Calls the report directly with an empty stack, so the explanation can be compared as a whole
    // and not just by its start.
    EXPECT_TRUE(BrellwickApplication::Event_UnhandledException(QStringLiteral("Data::MissingObjectError"), {}));
    ASSERT_EQ(prompter->Seen().size(), 1u);
    EXPECT_EQ(prompter->Seen().front().Explanation, ExplanationHead(QStringLiteral("Data::MissingObjectError")));
}

}  // namespace
