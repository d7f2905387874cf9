// The trace's time stamps and debug.log: what reaches the file, when, and in
// which form.

#include "data/Data.h"
#include "data/Debug.h"
#include "data/DebugLog.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks what the trace writes to debug.log, under which conditions, and how its lines and time
// stamps look. A line arrives only while a log file is open, and Debug::Print also needs the
// Data::DebugLog switch. Both are shared by the whole process, so the fixture resets them around
// each test, and the files live in temporary directories.
class DebugTrace : public ::testing::Test {
protected:
    void SetUp() override { Data::ResetGlobals(); }
    void TearDown() override
    {
        // Closed before the dir member is destroyed, so that the directory is not removed under an
        // open log.
        Globals::CloseDebugLog();
        Data::ResetGlobals();
    }

    // Reads through a second handle while the log may still be open. Skipping empty parts drops
    // the piece after the last newline, so the size is the number of lines.
    QStringList LogLines() const
    {
        QFile file(dir.filePath("debug.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
};

TEST_F(DebugTrace, LogGetsTheBareTextOnlyWhenSwitchedOn)
{
    ASSERT_TRUE(Globals::OpenDebugLog(dir.filePath("debug.log")));
    Debug::Print("not logged");
    Data::DebugLog = true;
    const QDateTime before = QDateTime::currentDateTime();
    Debug::Print("Zoë's ticket");
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList log = LogLines();
    ASSERT_EQ(log.size(), 1);
    const QRegularExpression format(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)  (.*)$"));
    const auto match = format.match(log[0]);
    ASSERT_TRUE(match.hasMatch()) << qPrintable(log[0]);
    EXPECT_EQ(match.captured(2), QStringLiteral("Zoë's ticket"));
    const QDateTime stamped = QDateTime::fromString(match.captured(1), "yyyy-MM-dd HH:mm:ss");
    // The stamp has whole seconds only. A line written at 10:00:00.800 reads 10:00:00, earlier
    // than a start at 10:00:00.750, so the start is cut to its second.
    EXPECT_GE(stamped, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamped, after);
}

TEST(TraceTimeStamp, HourHasNoLeadingZeroMinutesAndSecondsHaveTwoDigits)
{
    const std::vector<std::pair<QTime, QString>> cases = {
        {QTime(9, 5, 3), "9:05:03"}, {QTime(0, 0, 0), "0:00:00"},
        {QTime(10, 0, 7), "10:00:07"}, {QTime(23, 59, 59), "23:59:59"}};
    for (const auto& [time, text] : cases)
        EXPECT_EQ(TraceTimeStamp(time), text);
}

TEST(DebugLogFile, LinesAreDateTimeTwoBlanksAndTheTextAppendedToTheFile)
{
    EXPECT_EQ(DebugLogLine(QDateTime(QDate(2025, 7, 4), QTime(9, 5, 3)), "Connect: camp"),
              "2025-07-04 09:05:03  Connect: camp");

    QTemporaryDir dir;
    const QString path = dir.filePath("debug.log");
    {
        // The scope closes this file, which puts the older line on disk before the log opens.
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("older line\n");
    }
    WriteDebugLog("before open");  // no log open: nothing happens
    ASSERT_TRUE(Globals::OpenDebugLog(path));
    WriteDebugLog("one");
    // Flushed at once: readable while the log is still open.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    Globals::CloseDebugLog();
    WriteDebugLog("after close");

    // Empty parts are kept here: two lines, each ended by a newline, split into three pieces with
    // an empty last one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "older line");
    EXPECT_TRUE(lines[1].endsWith("  one"));
    EXPECT_EQ(lines[1].size(), 19 + 2 + 3);
    EXPECT_EQ(lines[2], "");
    // Rewinding the handle reads the file afresh, including anything appended since the first
    // read.
    file.seek(0);
    EXPECT_FALSE(file.readAll().contains("after close"));
}

}  // namespace
