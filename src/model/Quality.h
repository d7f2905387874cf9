#pragma once
// Eligibility of staff and campers for events, and the schedule checks of
// bunks, staff and campers (travel rules included).

#include <QString>
#include <QtGlobal>

namespace Events {

}  // namespace Events
