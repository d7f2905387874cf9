#pragma once
// The queries of the record selector's two lists that are not plain item-type
// lists: the activity-locations free at a grid cell, and the activities that
// have a findable activity-location.

#include <QString>

namespace Data {

// The free-location query takes the day of camp and PeriodID of the grid cell
// as its two bound values.
QString FreeActLocQuery();
QString FindableActQuery();

}  // namespace Data
