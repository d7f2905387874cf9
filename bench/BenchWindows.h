#pragma once
// What the benchmarks of windows share: closing a window as its close box
// does and deleting it, so that the next step starts without it.

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace BenchSupport {

template <typename W>
void CloseWindow(W* open)
{
    QPointer<W> window = open;
    if (!window) return;
    window->close();
    delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace BenchSupport
