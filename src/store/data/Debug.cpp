/*
 * Passes a traced line to two independent outputs: a replaceable window function, silenced while
 * the suspend value is not zero, and the debug log.
 */
#include "data/Debug.h"

#include "data/Data.h"
#include "data/DebugLog.h"

#include <utility>

namespace Debug {

namespace {

Window& Shown()
{
    static Window window;
    return window;
}

}  // namespace

Window SetWindow(Window window) { return std::exchange(Shown(), std::move(window)); }

void Print(const QString& text)
{
    if (Data::DebugWindowSuspend == 0 && Shown()) Shown()(text);
    if (Data::DebugLog) WriteDebugLog(text);
}

}  // namespace Debug
