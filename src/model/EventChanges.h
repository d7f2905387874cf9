#pragma once
// Changing, placing, deleting and duplicating events.

#include <QString>
#include <QtGlobal>

namespace Events {

}  // namespace Events
