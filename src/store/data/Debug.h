#pragma once
// The trace: Debug::Print hands one line to the trace window, when the program
// has one, and to debug.log when Data::DebugLog is on.

#include <QString>

#include <functional>

namespace Debug {

// Traces one line (the window adds the time stamp).
void Print(const QString& text);

// Where traced lines are shown; the program's screen installs its trace
// window here. An empty function shows them nowhere. Returns the one replaced.
using Window = std::function<void(const QString& text)>;
Window SetWindow(Window window);

}  // namespace Debug
