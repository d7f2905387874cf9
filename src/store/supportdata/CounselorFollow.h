#pragma once
// Counselors put on the events of their own bunk over the active day range,
// limited to chosen weekdays, periods and an event type, at a chosen level.
//
// A run of people is read in sets, in a few statements whatever its number of
// people: their rows (bunk, stay, departments), their bunks' events that
// pass the choices, ordered by day of camp, period and event, and
// the days and periods where each person holds a staff ticket already (hidden
// events count), which keep the person off. A read that fails (told) is made
// again person by person at each person's turn, with the reads after it, so
// that one person's failed read leaves that person alone without tickets.
// Walking a person's events in that order, an event whose day and period
// already got a ticket in this run is passed over, so a second bunk event in
// one slot is requested only when the first got no ticket. The department
// restriction and the staff eligibility rule are applied in memory; an
// ineligible person is asked about ("Do you want to schedule anyway?",
// Schedule / Skip) in the order of the person's events. Once a person's
// questions are answered, that person's tickets go in with a transaction of
// their own (six statements), before the next person comes, so that nothing
// answered is lost and a failure for one person leaves the others' saved: the
// events are locked with their days and periods of that moment, then the
// person's row with the days and periods of the person's tickets over those
// days, read again in one pass; an event that is gone or where the person was
// scheduled meanwhile is skipped and traced, a person deleted meanwhile gets
// nothing, and the rest go in together with one clear of the events' cached
// quality.
//
// A run holds the job lock "Counselor Follow" (Data::JobLock) from its first
// read to its last commit: a second run, here or on another workstation, is
// refused and told. The lock is given up while a question waits and taken
// again after it; when another workstation's run took it meanwhile, the run
// ends there (told), and what it saved before stays saved.

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace CounselorFollow {

struct Choices {
    bool EveryDay = true;
    QList<qint64> Weekdays;   // event.Day values (1 Sunday .. 7 Saturday), when not EveryDay
    bool AllDay = true;
    QList<qint64> PeriodIDs;  // when not AllDay
    qint64 ETypeID = -1;      // -1 any type; 0 events without a type; else that type
    bool Signups = false;     // events of camper sign-up types count too
    qint64 Level = 3;
    qint64 DayBegin = 0;      // the days of camp, both inclusive
    qint64 DayEnd = 0;
};

// False when the choices leave no weekday or no period.
bool HasSomethingToSchedule(const Choices& choices);
inline const QString kNothingToSchedule = QStringLiteral("There is nothing to schedule: choose a weekday and a period.");

// Told each event as it is requested: its level-2 description with its day and
// period, chain arrows and bunks (Events::LevelTwoDescriptions).
using EventStatus = std::function<void(const QString& description)>;

// The name the run's job lock goes by.
inline const QString kJob = QStringLiteral("Counselor Follow");

struct PersonResult {
    qint64 BunkID = 0;     // the bunk used (the person's when looked up); 0 none
    qint64 Inserted = 0;   // tickets written
    bool Failed = false;   // a query or the write failed (reported); nothing written
    bool Refused = false;  // another run holds the job lock (told); nothing written
    QList<qint64> SkippedMeanwhile;  // decided events left out: taken meanwhile or gone
    bool Gone = false;     // the person was deleted meanwhile: nothing written
};

// One person of a run and the bunk to follow (-1: the person's own).
struct PersonRequest {
    qint64 StaffID = 0;
    qint64 BunkID = -1;
};

// Told each person's name as the run comes to the person's events.
using PersonStatus = std::function<void(const QString& name)>;

// Schedules each person with the bunk, in their order; one result for each.
// Nothing without the update right (told once; each result Failed), with no
// weekday or period chosen, or while another run holds the job lock (told;
// the run ends at its first person, whose result alone is given, Refused). A
// read that fails for the set (told) is made again for each person alone at
// the person's turn, with the reads after it: a person whose own read fails
// (told) gets nothing and is Failed, and so is a person whose write fails;
// the run goes on with the next in both cases. A run that lost its lock over
// a message (told) leaves the people from there on Refused; one that lost its
// connection (told) leaves them Failed. A person who comes again is scheduled
// after the earlier turn is written.
std::vector<PersonResult> ScheduleCounselors(const std::vector<PersonRequest>& people, const Choices& choices,
                                             const EventStatus& status = {}, const PersonStatus& personStatus = {});

// What a run reads before it decides, in this order: the people's rows (their
// bunks), their bunks' events, and the days and periods where they are busy.
enum class Read { People, Events, Busy };
// Test seam: called right before each of a run's reads, with what it reads and
// the people it reads for (the whole set, or one person once a read of the set
// has failed), so that a test can make the server refuse one person's read.
// An empty function removes it.
using ReadHook = std::function<void(Read read, const QList<qint64>& staffIds)>;
void SetBeforeReadHook(ReadHook hook);

// ScheduleCounselors for one person.
PersonResult ScheduleCounselor(qint64 staffId, qint64 bunkId, const Choices& choices,
                               const EventStatus& status = {});

// "3 Counselors, 12 Events scheduled"; without the people part when people is 0.
QString Summary(qint64 people, qint64 events);

// ---- what the window shows

struct PeriodRow {
    qint64 PeriodID = 0;
    QString Name;
};
// The camp's periods in their display order; nullopt when the query failed (told).
std::optional<QList<PeriodRow>> Periods();

// The person's bunk and its name (0 and "" without one); nullopt when the
// query failed (told).
struct PersonBunk {
    qint64 BunkID = 0;
    QString BunkName;
};
std::optional<PersonBunk> BunkOfPerson(qint64 staffId);

// Whether the event type is a camper sign-up type; nullopt when the query
// failed (told) or the type is gone.
std::optional<bool> IsSignupType(qint64 etypeId);

}  // namespace CounselorFollow
