#pragma once
// Eligibility of staff and campers for events, and the schedule checks of
// bunks, staff and campers (travel rules included).
//
// Every check empties Events::CheckMessage when it starts and appends one line
// per reason (each line ended), so the caller reads the reasons of exactly the
// check it ran, right after it returns. The checks only read the database; a
// failed query has been reported by the SQL routines and the check gives up
// without a message of its own.

#include "model/EventIdSpan.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace Data {
class RowSet;
class SelectAhead;
}

namespace Events {

// The reasons found by the last eligibility or schedule check, one a line.
extern QString CheckMessage;

// Puts the module state of the checks back to its start: CheckMessage empty and
// no broken travel rule reported yet.
void ResetQualityState();

// Quality levels of the schedule checks.
constexpr qint64 kQualityError = -1;
constexpr qint64 kQualityWarning = 0;
constexpr qint64 kQualityGood = 1;

// ---- Eligibility ----------------------------------------------------------------

// May the person be scheduled as staff on the event? A camper may not, and the
// event's day must lie in the person's stay (the day after the departure date
// still passes). False with no reason when a query failed.
bool CanScheduleStaff(qint64 staffId, qint64 eventId);
// The same check for an event not made yet, on that day of camp.
bool CanScheduleStaffOnDay(qint64 staffId, qint64 dayOfCamp);
// The person's side of that check, read once and applied to many dates: the
// reasons why the person may not be staff on the date, one a line as
// CheckMessage holds them; empty when the person may.
struct StaffStay {
    qint64 StaffType = 0;
    QDate Arrival;    // invalid: no limit
    QDate Departure;  // invalid: no limit
};
QString StaffStayReasons(const StaffStay& stay, const QDate& date);

// May the camper be signed up to the event? Checks, in this order: in a bunk,
// a camper kind, another visible ticket at the same time (unless skipped, and
// never for overlay events), the stay, the gender, the qualification, the age
// and whether the camper's bunk has a visible event at that time (not for
// overlay events). False with the reasons found so far when a query failed.
// With wholeGroup, last: the camper must be free at the time of every visible
// event of the event's group in the day range, and the group must hold no two
// visible events at one time (the camper gets the whole group or nothing).
bool CanScheduleCamper(qint64 camperStaffId, qint64 eventId, bool skipTimeConflict, bool wholeGroup = false);

// Whether the whole group of the event fits the camper as above, in free;
// false after a failed query (reported).
bool CamperFreeForGroup(qint64 camperStaffId, qint64 eventId, bool& free);

// The same rule for a group whose visible events in the day range lie at the
// given times (day of camp, period), as a caller about to move them sees them:
// GroupClash when two of the times are one, CamperBusy when the camper holds a
// visible ticket on a visible event outside the group at one of them. False
// after a failed query (reported).
enum class GroupFit { Free, CamperBusy, GroupClash };
bool CamperFitsGroupTimes(qint64 camperStaffId, qint64 groupId, const QList<QPair<qint64, qint64>>& times,
                          GroupFit& fit);

// ---- Schedule checks --------------------------------------------------------------

// One day-and-period cell of the working grid of the bunk and staff checks.
struct EventQualityRecord {
    qint64 ActID = 0;
    qint64 LocID = 0;
    qint64 AreaID = 0;
    quint8 Gender = 0;          // 0 mixed, 1 male / boys, 2 female / girls
    qint64 EventID = 0;         // 0 no event, > 0 the one event, -1 several events
    quint8 MaxPerDay = 0;       // the activity's periods a day for the kind checked; 0 no limit
    bool Consecutive = false;   // bunk check: the activity may fill adjacent periods
    bool CountAsSched = false;  // staff check: the event counts as a scheduled period
};

// The working grid of one bunk or staff check: a cell per day of the checked
// range and per period position (1 .. PeriodCount(), in the periods' display
// order), with the period index both ways.
class QualityGrid {
public:
    enum class Kind { Bunk, Staff };

    // Reads the periods in display order. False after a failed query.
    bool LoadPeriods();
    // Takes periods already read (every PeriodID in display order).
    void SetPeriods(const std::vector<qint64>& periodIds);
    // Empty cells for the days first .. last (none when first > last).
    void Reset(qint64 firstDay, qint64 lastDay);
    // Places the rows of a layered query ordered by Layer (columns Layer, EventID,
    // DayOfCamp, PeriodID, ActID, LocID, AreaID and the kind's gender, limit and
    // flag columns). A period of several own (layer 1) events becomes a cell of
    // several events; events of the default staff (layers 2, 3) only fill empty
    // cells. The same event met again changes nothing, and rows outside the
    // grid or in unknown periods are skipped.
    void Fill(Data::RowSet& rows, Kind kind);

    qint64 PeriodCount() const { return static_cast<qint64>(periodIds_.size()) - 1; }
    // The PeriodID at a position 1 .. PeriodCount().
    qint64 PeriodAt(qint64 position) const { return periodIds_.at(static_cast<size_t>(position)); }
    // The position of a period, -1 for a period that is not in the index.
    qint64 PositionOf(qint64 periodId) const;
    qint64 FirstDay() const { return firstDay_; }
    qint64 LastDay() const { return lastDay_; }
    bool HasCell(qint64 day, qint64 position) const;
    // The cell of a day of the range and a position 1 .. PeriodCount().
    const EventQualityRecord& Cell(qint64 day, qint64 position) const;

private:
    EventQualityRecord& At(qint64 day, qint64 position);

    std::vector<qint64> periodIds_{0};  // position 0 is never used
    qint64 firstDay_ = 0;
    qint64 lastDay_ = -1;
    std::vector<EventQualityRecord> cells_;
};

// Checks a bunk's schedule over the days of camp first .. last (kept within the
// camp's days): one event in every period, genders, adjacent periods and the
// per-day limit of activities, travel rules, shared locations and the number of
// bunks of its events. Returns kQualityGood, kQualityWarning (only periods
// without event) or kQualityError; the reasons are in CheckMessage.
qint64 BunkScheduleQuality(qint64 bunkId, qint64 firstDay, qint64 lastDay);

// Checks a staff member's schedule over first .. last: empty periods (unless the
// person allows them), events outside the stay, genders, free periods of fully
// scheduled days, the per-day limit of activities and the travel rules.
qint64 StaffScheduleQuality(qint64 staffId, qint64 firstDay, qint64 lastDay);

// Checks a camper's schedule over first .. last: sign-up periods of the bunk the
// camper is not scheduled in (warning), activities held more often in a day than
// allowed, and the travel rules.
qint64 CamperScheduleQuality(qint64 camperStaffId, qint64 firstDay, qint64 lastDay);

// The bunk and staff checks on what a caller has read already, e.g. the
// grid's drawing: the periods (every PeriodID in display order, ties by
// PeriodID) and, when known, the bounds of the event IDs of days first..last
// (clamped to the camp's days as the check clamps them; EventIdSpan.h).
qint64 BunkScheduleQuality(qint64 bunkId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>& periodIds,
                           const std::optional<EventIdBounds>& events);
qint64 StaffScheduleQuality(qint64 staffId, qint64 firstDay, qint64 lastDay, const std::vector<qint64>& periodIds,
                            const std::optional<EventIdBounds>& events);

// A bunk or staff check on what a caller has read already (as above) whose
// statement is sent to the server when it is made and whose rows are taken
// by Result(), so that the server reads while the caller draws. Result()
// answers as the check does, with the reasons in CheckMessage.
class ScheduleCheckAhead {
public:
    enum class Subject { Bunk, Staff };
    ScheduleCheckAhead(Subject subject, qint64 id, qint64 firstDay, qint64 lastDay, std::vector<qint64> periodIds,
                       const std::optional<EventIdBounds>& events);
    ~ScheduleCheckAhead();
    ScheduleCheckAhead(const ScheduleCheckAhead&) = delete;
    ScheduleCheckAhead& operator=(const ScheduleCheckAhead&) = delete;
    qint64 Result();

private:
    Subject subject_;
    qint64 id_, firstDay_, lastDay_;
    std::vector<qint64> periodIds_;
    std::optional<EventIdBounds> events_;
    std::unique_ptr<Data::SelectAhead> ahead_;
};

// The bunk or the staff checks of many subjects over the same days, read
// with a few statements for all of them (the periods with the bounds of the
// days' event IDs, the activities' names, and the subjects' events in pieces
// of at most 500 subjects) and then run one subject at a time from memory:
// each gives the result and the reasons that the check of that one subject
// gives. The travel rules alone, when one is enabled, are still tested with
// statements of each subject's own.
class ScheduleBatch {
public:
    enum class Subject { Bunk, Staff };
    ScheduleBatch();
    ~ScheduleBatch();
    ScheduleBatch(const ScheduleBatch&) = delete;
    ScheduleBatch& operator=(const ScheduleBatch&) = delete;

    // Reads for the subjects (BunkIDs or StaffIDs) over the days first..last
    // (kept within the camp's days as the checks keep them). False after a
    // failed query (reported); the batch then holds nobody.
    bool Load(Subject subject, const QList<qint64>& ids, qint64 firstDay, qint64 lastDay);

    Subject Kind() const;
    // The days as Load was given them.
    qint64 FirstDay() const;
    qint64 LastDay() const;
    // Whether the subject was loaded.
    bool Holds(qint64 id) const;
    // What the checks take from the batch: the periods in display order, the
    // bounds of the days' event IDs when read, the name of every activity,
    // and a subject's rows as its own check's statement gives them (false
    // when the batch does not hold the subject).
    const std::vector<qint64>& PeriodIds() const;
    const std::optional<EventIdBounds>& Bounds() const;
    const QHash<qint64, QString>& ActNames() const;
    bool RowsOf(qint64 id, Data::RowSet& rows) const;

private:
    struct Loaded;
    std::unique_ptr<Loaded> loaded_;
};

// The check of a subject over the batch's days, from a batch of its kind; a
// subject the batch does not hold is read on its own.
qint64 BunkScheduleQuality(qint64 bunkId, const ScheduleBatch& batch);
qint64 StaffScheduleQuality(qint64 staffId, const ScheduleBatch& batch);

// Tests the schedule of a bunk (ItemType::Bunk) or a person (ItemType::Staff or
// ItemType::Camper) over first .. last against the enabled travel rules. Empty
// when no rule is broken; otherwise one "Travel rule violation: " line per
// violation, each ended, or one failure text without a line end ("Database
// Error in CheckTravel", "Invalid call to CheckTravel"). A rule whose lists are
// not whole numbers separated by commas is left out, and the user is told once.
QString CheckTravel(qint64 itemType, qint64 recordId, qint64 firstDay, qint64 lastDay);

}  // namespace Events
