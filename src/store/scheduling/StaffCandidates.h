#pragma once
// The staff assistant's store side: the events of one activity-location, the
// staffing need of one event, and the free staff scored for it with a named
// weight set (table param), best first.

#include "model/EventOutcome.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace Scheduling {

// ---- Scoring, without the database -------------------------------------------

// The weights of one row of table param that take part in the score.
struct StaffWeights {
    qint64 Available = 0;
    qint64 NoFree = 0;
    qint64 Bunk = 0;
    qint64 Unit = 0;
    qint64 AdjacentUnit = 0;
    qint64 Dept = 0;
    qint64 Veteran = 0;
    qint64 XCIT = 0;
    double Skill = 0;
    double Interest = 0;
};

// What one candidate brings to the event.
struct StaffTerms {
    bool NoFree = false;          // the day's counted tickets and the free allowance fill the day
    qint64 OwnBunkTickets = 0;    // bunk tickets of the event on the candidate's own bunk
    bool InEventUnit = false;     // the candidate's unit is a unit of the event's bunks
    qint64 AdjacentUnits = 0;     // 0, 1 or 2: the unit next above and/or below the event's unit
    qint64 Level = 0;             // skill level in the activity
    bool InDept = false;          // one of the three departments is the activity's (never without one)
    bool Veteran = false;
    bool XCIT = false;
    qint64 Interest = 0;          // interest in the activity
};

// The score: the whole-number terms, the skill term cut toward zero, the
// department and flag terms, then the interest term cut toward zero.
qint64 StaffScore(const StaffWeights& weights, const StaffTerms& terms);
// The display order the adjacent units are found from: the one order shared
// by the event's units, in the order given; 0 before any, -1 once two differ
// (a 0 taken first is replaced by the next order).
qint64 ReferenceDisplayOrder(const std::vector<qint64>& unitDisplayOrders);
// The day is full for the free-period term: the counted tickets that day and
// the free periods kept reach the number of activity periods.
bool DayIsFull(qint64 activityPeriods, qint64 countedTickets, qint64 freePeriods);
// The score as shown: at least four digits, "-" in front when negative.
QString StaffScoreText(qint64 score);
// "level / mark" (the mark of the interest, without qualification).
QString StaffSkillText(qint64 level, qint64 interest);

// ---- The candidate list ------------------------------------------------------

// Which of the event's staff numbers the candidates should reach.
enum class HowMany { None = 0, Minimum = 1, Target = 2, Maximum = 3 };

enum class StaffListStatus {
    NotAsked,          // no event or no weight set: nothing read, no label
    NoParameters,      // the weight set is gone
    NoEvent,           // the event is gone
    NoStaffNeeded,
    NoStaffAvailable,
    Listed,
    Failed,            // a query failed (reported); the label stays "Working..."
};

struct StaffCandidate {
    qint64 StaffID = 0;
    QString Name;
    qint64 Score = 0;
    QString ScoreText;
    QString SkillText;
};

struct StaffCandidateList {
    StaffListStatus Status = StaffListStatus::NotAsked;
    QString Label;       // the status line of the window
    qint64 Needed = 0;   // staff still needed (Listed only)
    std::vector<StaffCandidate> Rows;  // best score first; equal scores in query order
};

// The free active staff for the event: those with a skill row for its
// activity who hold no staff ticket in its day and period, or, when there is
// none, every free active staff member with level and interest 0; scored with
// the weight set paramId and sorted by score as a number, highest first.
StaffCandidateList ListStaffCandidates(qint64 eventId, qint64 paramId, HowMany howMany);

// Puts each staff member on the event with level 1 (Events::AddStaffTicket,
// which asks about an ineligible one and, checking again under the event's
// lock, leaves out and tells one another user scheduled at that time
// meanwhile), in the given order. Refused with
// nothing written and nothing asked when the user has no update right.
Events::Outcome ScheduleStaff(qint64 eventId, const QList<qint64>& staffIds);

// ---- The activity-location's events --------------------------------------------

struct ActLocEventRow {
    qint64 EventID = 0;
    QString ETypeName;
    QString When;     // "week weekday period", as 2 Mon A
    QString Bunks;
};

// The visible events of the activity-location in the active day range, of the
// event type eTypeTag (-1: every type), by day and the periods' display order.
// Nothing when the query failed (reported).
std::optional<std::vector<ActLocEventRow>> ListActLocEvents(qint64 actLocId, qint64 eTypeTag);

struct HowManyCaptions {
    QString Minimum = QStringLiteral("Minimum");
    QString Target = QStringLiteral("Target");
    QString Maximum = QStringLiteral("Maximum");
};
// The captions of the three staff numbers of the event; the minimum shows the
// activity's own minimum in brackets where the event departs from it. Nothing when the query
// failed or found no event.
std::optional<HowManyCaptions> StaffingCaptions(qint64 eventId, bool* failed = nullptr);

}  // namespace Scheduling
