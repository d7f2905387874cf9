#pragma once
// The program's thread class. It adds nothing to QThread but the Run signal,
// emitted on the new thread when the thread is started: the holding window
// connects its work to it with Qt::DirectConnection.

#include <QThread>

class BackgroundTask : public QThread {
    Q_OBJECT
public:
    explicit BackgroundTask(QObject* parent = nullptr);
    // Waits for a started thread to finish, so that destroying the holder
    // never ends a running thread.
    ~BackgroundTask() override;

signals:
    void Run();

protected:
    void run() override;
};
