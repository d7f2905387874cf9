#pragma once
// The staff finder's data: the event that staff are sought for, the people
// who could work it by skill, interest, department and availability (with
// what each already does at that time), and putting the chosen ones on it.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace StaffFinder {

// The event staff are sought for, with what the list needs of it.
struct Target {
    qint64 EventID = 0;
    qint64 DayOfCamp = 0;
    qint64 PeriodID = 0;
    qint64 ActID = 0;
    qint64 DeptID = 0;  // the department of the event's activity; 0 for none
};
// Reads the event; nullopt when the query failed (reported) or the event is gone.
std::optional<Target> ReadTarget(qint64 eventId);

// The filters of the list, at their starting values.
struct Filters {
    double MinLevel = 4;     // 0: no minimum
    bool Interest = false;   // only people who marked an interest in the activity
    bool InDept = true;      // only people of the activity's department (when it has one)
    bool Available = true;   // only people without a visible event at that time
};
// The minimum-level field read as a number: its leading number, 0 when it begins with none.
double MinLevelOf(const QString& text);
// Skill mode: the list joins the people's skills in the activity.
inline bool SkillMode(const Filters& filters) { return filters.MinLevel > 0 || filters.Interest; }

// One row of the list.
struct Candidate {
    qint64 StaffID = 0;
    qint64 EventID = 0;  // the visible event the person works at that time; 0 when free
    QString FirstName, LastName;
    qint64 StaffType = 0;
    QString UnitName;
    QString ActName, ActLocName, ETypeName;  // of that event; empty when free
    qint64 Level = 0;
    qint64 Interest = 0;
    QString AltSkillActAbbrev;  // the alternate activity a skill counts through

    QString NameText() const;      // "First Last"
    QString TypeText() const;      // the kind of person and the unit
    QString ScheduleText() const;  // activity and type run together, a blank, the location (" " when free)
    QString SkillText() const;     // "3/+"; "0/0" when no skill is asked for
};

// The people who could work the event under the filters: one statement, ordered
// by level and interest (both downwards), then last and first name. Without
// Available, people who work a visible event then are listed too with that event
// (whatever their kind, dates or active flag; the kind, date and active
// conditions bind the free people only). A person can be listed more than once
// (two events then, or a direct and an alternate skill). nullopt when the query
// failed (reported).
std::optional<std::vector<Candidate>> Candidates(const Target& target, const Filters& filters);

// What the information box shows for a person's current event: its description
// and, on a second line, its camper count ("12 Campers").
QString CurrentEventInfo(qint64 eventId);

// The highest skill level (database parameter MaxSkillLevel); 99 when it is
// missing or no number.
qint64 MaxSkillLevel();

// What Schedule did.
struct Scheduled {
    Events::Outcome Result = Events::Outcome::NothingToDo;
    qint64 Added = 0;        // tickets written
    qint64 AlreadyOn = 0;    // people who held a ticket on the event already
    qint64 Skipped = 0;      // ineligible people the user skipped
    qint64 OutsideDept = 0;  // people outside the user's department
    qint64 Gone = 0;         // people (or the event) deleted meanwhile by another user: skipped, told
};
// Puts each person on the event once, at the level: people already on it are
// left out, every question ("Do you want to schedule anyway?") is asked first,
// then all tickets are written in one transaction (all or none, but for
// people deleted meanwhile, who are skipped and told). Result: Done
// when tickets were written; NothingToDo when nobody was left to add; Refused
// without the update right; Failed (reported) with nothing written.
Scheduled Schedule(qint64 eventId, const QList<qint64>& staffIds, qint64 level);

}  // namespace StaffFinder
