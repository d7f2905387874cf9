#pragma once
// After each test of a UI program, every window is gone: those closed during
// the test are deleted, and so is any window still there, shown or hidden (a
// single window the program keeps for reuse among them), so that the next
// test starts with none, whatever ran before it.

#include <QApplication>
#include <QPointer>
#include <QWidget>

inline void DeleteWindowsLeftBehind()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A window with a parent goes with its parent.
    QList<QPointer<QWidget>> left;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget()) left << QPointer<QWidget>(window);
    for (const QPointer<QWidget>& window : left) delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
