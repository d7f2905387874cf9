#pragma once
// Completing an event type's schedule from its set: wherever the type has an
// event on a day and in a period of a day range, every member of its set that
// has no event of the type there gets one.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace SetScheduling {

// A place of an event of the type: day of camp, period, activity-location.
struct Slot {
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ActLocID = 0;
    friend bool operator==(const Slot&, const Slot&) = default;
};

// The events to make: for each day and period (ascending) where an event of
// the type stands, each member (in the given order, repeats counted once)
// without one there. Only the periods 1 to maxPeriodId (the largest PeriodID
// of table period) are walked: events outside the days or in no such period
// (PeriodID 0, a period above the largest) are not looked at.
std::vector<Slot> Plan(const QList<qint64>& members, const std::vector<Slot>& existing, qint64 dayBegin,
                       qint64 dayEnd, qint64 maxPeriodId);

// The name the run's job lock goes by.
inline const QString kJob = QStringLiteral("Schedule Set");

enum class Outcome { Done, Refused, Failed };
struct Result {
    SetScheduling::Outcome Outcome = SetScheduling::Outcome::Failed;
    qint64 Made = 0;     // events made (0 unless Done)
    qint64 Skipped = 0;  // planned events left out because the set or the type's events changed meanwhile
};

// Makes the planned events of the stored set (members whose activity-location
// or activity is gone make none; the periods walked are those up to the
// largest PeriodID of table period as the run reads it), in one transaction:
// each new event gets the columns and the two journal entries that
// Events::NewEventAt followed by Events::SetEventType give it (its first
// values, the place and the activity-location, then the type), written with
// a fixed number of statements however many events are made. Needs the update
// right (refused and told otherwise); a failure (reported) leaves no event. The run holds the job
// lock "Schedule Set" (Data::JobLock): while another run holds it, here or on
// another workstation, it is refused and told. Every message it shows comes
// with the normal pointer, so a caller may show the wait cursor around the
// call. Inside the write's transaction the type's events in the days are
// locked and the set and the events read again; a planned event that no
// longer fits (made meanwhile, its day and period without an event of the type
// now, its member gone) is left out, traced and counted in Skipped.
Result ScheduleSet(qint64 eTypeId, qint64 dayBegin, qint64 dayEnd);

}  // namespace SetScheduling
