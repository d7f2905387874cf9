#pragma once
// Find Time's search on the database: when and where a bunk could do an
// activity within a range of days. Every activity period of every day at every
// findable activity-location of the activity is written into the scratch table
// findtime of this connection; the busy ones are removed with a few set-based
// statements, and what is left is read back in the order it was written.

#include "grid/FindTime.h"

#include <QString>
#include <QtGlobal>

namespace FindTime {

// A findable activity-location of the activity.
struct ActLocInfo {
    qint64 ActLocID = 0;
    qint64 LocID = 0;
    QString ActLocName;
    bool MultipleEvents = false;
};
// A regular (activity) period of the day.
struct PeriodInfo {
    qint64 PeriodID = 0;
    QString PeriodName;
};

struct SearchInput {
    qint64 ActID = 0;
    qint64 BunkID = 0;
    qint64 DayBegin = 0;  // the range searched, both days included
    qint64 DayEnd = 0;
};

enum class SearchResult {
    Found,         // Free holds the results (without rows when reading them back failed; that was told)
    NothingFound,  // no free time: no findable activity-location, no activity period, an empty range, or all busy
    Failed,        // a statement failed; the user has been told
};

struct SearchOutcome {
    SearchResult Result = SearchResult::Failed;
    // The activity's name, for the message that nothing was found.
    QString ActName;
    // With Found: the bunk, the prompt ("Select time(s) and location(s) for
    // <bunk word> <bunk> <activity>"), the headings Time and Location and one
    // row per free activity-location in each free day and activity period, by
    // day, then period display order, then activity-location name.
    Results Free;
};

// Runs the search. A time is busy when the bunk has a visible event then, or
// the default staff member of the bunk's unit, or the camp's default person
// (database parameter DefaultStaff); a candidate at a location that takes one
// event at a time is taken when any event there, hidden or not, needs staff or
// has no event type. The names go into the scratch table fitted to its columns
// (20 characters of the activity and activity-location names, 45 of the
// period's). The scratch table stays on the connection until the next search.
SearchOutcome SearchFreeTimes(const SearchInput& in);

}  // namespace FindTime
