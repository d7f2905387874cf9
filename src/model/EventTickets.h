#pragma once
// Bunk, staff and camper tickets of events.

#include <QString>
#include <QtGlobal>

namespace Events {

}  // namespace Events
