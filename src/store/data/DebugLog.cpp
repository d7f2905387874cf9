/*
 * Appends trace lines to a log held in one static pointer, which is null while no log is open.
 * Opening by path builds the file and its stream first and stores the pair only after the open
 * succeeded, so writers need to test nothing but the pointer. Closing empties it, and writes then
 * do nothing.
 */
#include "data/DebugLog.h"

#include "data/MessageBox.h"
#include "data/ProductFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <memory>

namespace {

struct DebugLogFile {
    QFile file;
    // Declared after file so that it is destroyed first, while the device it writes to still
    // exists.
    QTextStream stream;
};

std::unique_ptr<DebugLogFile>& LogFile()
{
    static std::unique_ptr<DebugLogFile> log;
    return log;
}

}  // namespace

QString DebugLogLine(const QDateTime& when, const QString& text)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + text;
}

QString TraceTimeStamp(const QTime& time) { return time.toString(QStringLiteral("H:mm:ss")); }

void WriteDebugLog(const QString& text)
{
    auto& log = LogFile();
    if (!log)
        return;
    log->stream << DebugLogLine(QDateTime::currentDateTime(), text) << '\n';
    log->stream.flush();
}

namespace Globals {

bool OpenDebugLog()
{
    // Closing first leaves no log open when the folder check below fails.
    CloseDebugLog();
    if (!CheckPrefsFolder()) return false;
    if (!OpenDebugLog(QDir(ProductFolder()).filePath(QStringLiteral("debug.log")))) {
        MessageBox(kIconStop, QStringLiteral("Unable to open debug.log file"), QString(), QString(), QString(),
                   QString(), 1);
        return false;
    }
    return true;
}

bool OpenDebugLog(const QString& path)
{
    CloseDebugLog();
    auto log = std::make_unique<DebugLogFile>();
    log->file.setFileName(path);
    if (!log->file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    log->stream.setDevice(&log->file);
    log->stream.setEncoding(QStringConverter::Utf8);
    LogFile() = std::move(log);
    return true;
}

void CloseDebugLog()
{
    auto& log = LogFile();
    if (!log)
        return;
    // Text still buffered in the stream must reach the file before it closes.
    log->stream.flush();
    log->file.close();
    log.reset();
}

bool DebugLogOpen() { return LogFile() != nullptr; }

}  // namespace Globals
