#pragma once
// The text of the report on an error that nothing handled: the error's class
// name and one readable signature per stack frame. The frames come in the
// encoded form "qualified name%result codes%parameter codes"; frames of the
// start-up and the event loop are left out. Pure functions: the handler that
// shows and logs the report belongs to the application object.

#include <QString>
#include <QStringList>

#include <exception>

namespace ErrorReport {

// The two frames of the framework itself (besides "_NewAppInstance", "_Main"
// and "% main") that never appear in a report.
inline constexpr const char* kRegistrationFrame = "%%o<Application>";
inline constexpr const char* kRunLoopFrame = "QCoreApplication.exec%i4%";

inline constexpr const char* kMessage = "Congratulations! You've discovered a bug in Brellwick.";
inline constexpr const char* kFirstLine = "The following techno-babble may help find the cause.";

// The type texts of a string of type codes, in the order of the codes.
QStringList DemangleTypes(const QString& codes);
// "Sub|Function|Event name( params ) [as result]", or empty for a dropped frame.
QString DemangleFrame(const QString& frame);
// One line per frame that is not dropped, in the given order.
QStringList StackDemangle(const QStringList& frames);

// The lines of StackDemangle joined with line ends.
QString StackText(const QStringList& frames);
// The explanation of the report's message box: the first line, an empty line,
// the class name, a line end and the stack text.
QString Explanation(const QString& className, const QStringList& frames);
// What the report adds to debug.log: the class name, a line end and the stack text.
QString LogText(const QString& className, const QStringList& frames);

// The full class name of an exception, e.g. "Data::DatabaseError".
QString ClassName(const std::exception& error);

}  // namespace ErrorReport
