#pragma once
// Continuation chains and event groups.

#include <QString>
#include <QtGlobal>

namespace Events {

}  // namespace Events
