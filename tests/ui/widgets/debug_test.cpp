// The trace window: its layout, what a trace line does to it, and its place.
// The trace's time stamps and debug.log are tested on the store
// (tests/store/data/debug_log_test.cpp).

#include "data/Data.h"
#include "data/Debug.h"
#include "data/DebugLog.h"
#include "ui/widgets/frmDebug.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Drives the trace window through Debug::Print and checks its text, LineCount, scroll position and
// stored place. The window and the settings in Data are shared by the whole process, so the
// fixture resets the globals and closes the window before and after each test. OpenInstance only
// looks for a window, while Instance opens one when there is none; a test that expects no window
// has to ask OpenInstance.
void CloseDebugWindow()
{
    if (frmDebug* window = frmDebug::OpenInstance())
        window->close();
    // A deletion put off with deleteLater waits for the event loop, which these tests do not run.
    // Delivering it here destroys a closed window at once, so the next step starts without it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DebugWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Data::ResetGlobals();
        CloseDebugWindow();
    }
    void TearDown() override
    {
        // The log is closed while its directory still exists, since dir is destroyed only after
        // TearDown. The globals are reset last because closing the window writes its geometry into
        // them.
        Globals::CloseDebugLog();
        CloseDebugWindow();
        Data::ResetGlobals();
    }

    static QString Text() { return frmDebug::Instance()->txtDebug()->toPlainText(); }
    // Each trace ends with a line end; skipping empty parts drops the piece behind the last one,
    // so five traces give five lines.
    static QStringList Lines() { return Text().split('\n', Qt::SkipEmptyParts); }
    // The trace text of a window line, without its "H:mm:ss " stamp.
    static QString Unstamped(const QString& line)
    {
        // "9:05:07 first" loses its first 8 characters and leaves "first". A line without a stamp
        // fails the check and comes back whole.
        static const QRegularExpression stamp(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d "));
        const auto match = stamp.match(line);
        EXPECT_TRUE(match.hasMatch()) << qPrintable(line);
        return line.mid(match.capturedLength());
    }
    static int FirstVisibleLine()
    {
        QPlainTextEdit* text = frmDebug::Instance()->txtDebug();
        // Block numbers count from 0, so 0 means the first trace is at the top.
        return text->cursorForPosition(QPoint(1, 1)).blockNumber();
    }

    QStringList LogLines() const
    {
        QFile file(dir.filePath("debug.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

TEST_F(DebugWindow, HasItsDesignedLayoutAndKeepsItsAnchorsOnResize)
{
    frmDebug* window = frmDebug::Instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Debug");
    EXPECT_EQ(window->size(), QSize(500, 184));
    EXPECT_EQ(window->minimumSize(), QSize(100, 100));
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtDebug"), window->txtDebug());
    EXPECT_EQ(window->findChild<QPushButton*>("cmdClear"), window->cmdClear());
    EXPECT_EQ(window->txtDebug()->geometry(), QRect(10, 10, 480, 130));
    EXPECT_EQ(window->cmdClear()->geometry(), QRect(10, 152, 80, 22));
    EXPECT_EQ(window->cmdClear()->text(), "Clear");
    EXPECT_FALSE(window->txtDebug()->isReadOnly());
    EXPECT_TRUE(window->txtDebug()->tabChangesFocus());
    EXPECT_FALSE(window->cmdClear()->isDefault());
    // The text area's own child widgets, such as its viewport, may sit in the focus chain too;
    // they are skipped to reach the next control.
    QWidget* afterText = window->txtDebug()->nextInFocusChain();
    while (window->txtDebug()->isAncestorOf(afterText))
        afterText = afterText->nextInFocusChain();
    EXPECT_EQ(afterText, window->cmdClear()) << "Clear comes second in the tab order";

    // 200 wider and 116 higher: the text area takes up both (480 to 680, 130 to 246), while the
    // button keeps its size and moves down from 152 to 268.
    window->resize(700, 300);
    EXPECT_EQ(window->txtDebug()->geometry(), QRect(10, 10, 680, 246));
    EXPECT_EQ(window->cmdClear()->geometry(), QRect(10, 268, 80, 22));
}

TEST_F(DebugWindow, TraceWhileClosedOpensAWindowHoldingOnlyThatLine)
{
    ASSERT_EQ(frmDebug::OpenInstance(), nullptr);
    Debug::Print("first");
    ASSERT_NE(frmDebug::OpenInstance(), nullptr);
    EXPECT_TRUE(frmDebug::OpenInstance()->isVisible());
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Unstamped(Lines()[0]), "first");
    EXPECT_TRUE(Text().endsWith('\n'));

    // A window opened again after closing starts empty.
    Debug::Print("second");
    CloseDebugWindow();
    EXPECT_EQ(frmDebug::OpenInstance(), nullptr);
    Debug::Print("third");
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_EQ(Unstamped(Lines()[0]), "third");
    EXPECT_EQ(frmDebug::Instance()->LineCount, 1);
}

TEST_F(DebugWindow, ClearThenOneTraceLeavesOneLineAndLineCountOne)
{
    for (int i = 0; i < 5; ++i)
        Debug::Print(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(frmDebug::Instance()->LineCount, 5);
    frmDebug::Instance()->cmdClear()->click();
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_EQ(frmDebug::Instance()->LineCount, 0);
    Debug::Print("after clear");
    EXPECT_EQ(Lines().size(), 1);
    EXPECT_EQ(frmDebug::Instance()->LineCount, 1);
}

TEST_F(DebugWindow, TraceAppendsToWhatTheUserTyped)
{
    Debug::Print("one");
    // The text area is editable; a trace appends behind whatever is there.
    QTextCursor cursor(frmDebug::Instance()->txtDebug()->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText("typed note\n");
    Debug::Print("two");
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "typed note");
    EXPECT_EQ(Unstamped(lines[2]), "two");
    // Two traces and one typed line make 3, so LineCount is no mere tally of traces.
    EXPECT_EQ(frmDebug::Instance()->LineCount, 3);
}

TEST_F(DebugWindow, SuspendedTraceLeavesTheWindowAloneButStillReachesTheLog)
{
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    Data::DebugLog = true;
    Data::DebugWindowSuspend = 1;
    Debug::Print("while closed");
    EXPECT_EQ(frmDebug::OpenInstance(), nullptr);

    Data::DebugWindowSuspend = 0;
    Debug::Print("shown");
    const QString before = Text();
    Data::DebugWindowSuspend = 1;
    Debug::Print("while open");
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(frmDebug::Instance()->LineCount, 1);

    const QStringList log = LogLines();
    // The log holds all three traces, the window only "shown"; entries 0 and 2 are the ones made
    // while suspended.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].endsWith("  while closed"));
    EXPECT_TRUE(log[2].endsWith("  while open"));
}

TEST_F(DebugWindow, TextIsCutToItsLastThousandCharactersOnlyAfterMoreThanAThousandLines)
{
    for (int i = 1; i <= 1001; ++i)
        Debug::Print(QStringLiteral("trace number %1").arg(i));
    // 1000 lines do not trigger the cut: the 1001st trace appends normally.
    EXPECT_EQ(frmDebug::Instance()->LineCount, 1001);
    EXPECT_EQ(Lines().size(), 1001);
    EXPECT_EQ(Unstamped(Lines().first()), "trace number 1");

    const QString before = Text();
    // The length is tested before the new line is added: trace 1001 found 1000 lines and passed,
    // this one finds 1001 and cuts. The cut counts characters, so the kept text may begin in the
    // middle of a line.
    Debug::Print("after the cut");
    const QString after = Text();
    const QString kept = before.right(1000);
    ASSERT_TRUE(after.startsWith(kept));
    EXPECT_EQ(Unstamped(after.mid(kept.size()).chopped(1)), "after the cut");
    // Measured afresh: the kept text's line ends plus the new one.
    EXPECT_EQ(frmDebug::Instance()->LineCount, after.count('\n'));
    // "9:05:07 trace number 990" takes 25 characters with its line end, so 1000 characters hold
    // about 40 lines. A count carried on from before the cut would be above 1000.
    EXPECT_LT(frmDebug::Instance()->LineCount, 100);
}

TEST_F(DebugWindow, ViewFollowsTheEndOnlyPastFifteenLines)
{
    for (int i = 1; i <= 15; ++i)
        Debug::Print(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(frmDebug::Instance()->LineCount, 15);
    EXPECT_EQ(FirstVisibleLine(), 0);

    Debug::Print("line 16");
    EXPECT_EQ(FirstVisibleLine(), 6);

    for (int i = 17; i <= 40; ++i)
        Debug::Print(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(FirstVisibleLine(), 30);
}

TEST_F(DebugWindow, GeometryIsStoredOnCloseAndRestoredOnOpen)
{
    frmDebug::Instance()->setGeometry(40, 50, 320, 200);
    CloseDebugWindow();
    const Data::ScreenGeometry& slot = Data::ScreenGeometries[20];
    EXPECT_EQ(slot.WindowName, "frmDebug");
    EXPECT_EQ(slot.LayoutVersion, 1);
    EXPECT_FALSE(slot.FullScreen);
    EXPECT_EQ(QRect(slot.Left, slot.Top, slot.Width, slot.Height), QRect(40, 50, 320, 200));

    // Changing only the stored Left shows that a new window reads its place from this slot.
    Data::ScreenGeometries[20].Left = 60;
    EXPECT_EQ(frmDebug::Instance()->geometry(), QRect(60, 50, 320, 200));
}

}  // namespace
