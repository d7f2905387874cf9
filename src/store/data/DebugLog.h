#pragma once
// debug.log in the product folder: one line per trace, written through a stream
// held open for the rest of the run.

#include <QString>

class QDateTime;
class QTime;

// Appends "yyyy-MM-dd HH:mm:ss", two blanks and the text as one line to the open
// debug.log and flushes it. Does nothing while no log is open.
void WriteDebugLog(const QString& text);

// The line WriteDebugLog writes at that moment, without its line end.
QString DebugLogLine(const QDateTime& when, const QString& text);
// The time stamp in front of a line of the Debug window: "H:mm:ss", the hour without a leading zero.
QString TraceTimeStamp(const QTime& time);

namespace Globals {

// Opens debug.log in the product folder for appending, creating the folder and
// the file when missing and closing a log already open. False after telling
// the user why it could not (the log is then closed).
bool OpenDebugLog();
// Opens the log at path for appending (closing one already open); false, with
// no message, when it cannot be opened.
bool OpenDebugLog(const QString& path);
void CloseDebugLog();
bool DebugLogOpen();

}  // namespace Globals
