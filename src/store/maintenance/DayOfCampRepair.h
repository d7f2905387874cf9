#pragma once
// The repair of the stored days of camp (the Tools menu's "Fix Events Day of
// Camp"): days worked out again from weeks and weekdays, and events without a
// week or weekday deleted, as the event rules allow.

#include <QtGlobal>

namespace BackupRestore {

// What the repair of the days of camp did.
struct DayOfCampRepair {
    // Every pass ran and the whole repair was committed. When false nothing was
    // changed; the database error has been shown.
    bool Completed = false;
    // The rows changed (a session counts once per day written; deleted events
    // do not count); 0 unless Completed.
    qint64 Changed = 0;
    // Events without a week or a weekday that the user may not delete (they
    // hold bunks, campers or staff outside the user's department); they stay.
    qint64 Refused = 0;
};

// Works the stored days of camp out again from their weeks and weekdays
// (event.DayOfCamp, session.DayBegin/DayEnd where still -1, timeoffentry.DayOfCamp)
// and deletes the events that have no week or no weekday, in one transaction.
// Shows nothing of its own inside the transaction; the caller tells the
// outcome (TellDayOfCampRepair). Throws Data::MissingObjectError when a row
// needs a day and the camp has no opening date; nothing is changed then.
DayOfCampRepair FixDayOfCamp();

// Tells the user the outcome of a repair: a stop message for each refused
// event, then "Fixed n Events" when it completed, or that it failed and
// nothing was changed.
void TellDayOfCampRepair(const DayOfCampRepair& repair);

// The Tools menu's "Fix Events Day of Camp": the repair, then its outcome told.
// True when the repair completed.
bool FixDayOfCampAndTell();

}  // namespace BackupRestore
