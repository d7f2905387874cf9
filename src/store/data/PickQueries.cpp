/*
 * Holds the SQL texts of two pick lists; callers bind the values and run them.
 */
#include "data/PickQueries.h"

namespace Data {

QString FreeActLocQuery()
{
    // A location with MultipleEvents set is offered even when occupied. Any other drops out once a
    // non-hidden event uses it in that period, through whichever activity. The day is bound first.
    return QStringLiteral(
        "SELECT actloc.ActLocID, Concat(act.Name, \" \" , actloc.Name) AS Name FROM actloc "
        "INNER JOIN act ON actloc.ActID=act.ActID INNER JOIN loc ON actloc.LocID=loc.LocID "
        "WHERE actloc.Findable <> 0 AND (loc.MultipleEvents <> 0 OR loc.LocID NOT IN  "
        "(SELECT loc.LocID FROM event INNER JOIN actloc ON event.ActLocID=actloc.ActLocID "
        "INNER JOIN loc ON actloc.LocID=loc.LocID WHERE HiddenEvent=0 AND DayOfCamp=? AND PeriodID=?  ) ) "
        "ORDER BY act.Name, actloc.Name");
}

QString FindableActQuery()
{
    return QStringLiteral(
        "SELECT DISTINCT act.ActID, act.`Name` FROM actloc INNER JOIN act ON actloc.ActID=act.ActID  "
        "WHERE actloc.Findable <> 0 ORDER BY `Name`");
}

}  // namespace Data
