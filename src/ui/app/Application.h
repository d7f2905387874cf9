#pragma once
// The program's QApplication: every event, timer and queued call of the run
// passes through notify(), which is where an exception that no handler caught
// ends up. It is reported to the user (and to debug.log when logging is on),
// and the event loop goes on with the next event.

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>

class BrellwickApplication : public QApplication {
    Q_OBJECT
public:
    BrellwickApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The report on an exception that escaped a handler: the class name and
    // the stack go to debug.log (when Data::DebugLog is on and the log is open),
    // then into the message box. True when the report was shown; false when
    // making it failed (the failure is then passed on).
    static bool Event_UnhandledException(const QString& className, const QStringList& stackLines);

    // Reports the exception being handled (call it inside a catch block):
    // works out its class name and the stack captured where it was thrown.
    static bool ReportCurrentException();
};

namespace ErrorReport {

// The readable frames of the stack captured when the exception now being
// handled was thrown, from the throwing function outwards, cut off where the
// event dispatch begins; empty when no stack was captured for it (thrown
// outside the program's code, or on a platform without stack capture).
// Frames without a name are left out.
QStringList CapturedStack(const void* thrownObject);

}  // namespace ErrorReport
