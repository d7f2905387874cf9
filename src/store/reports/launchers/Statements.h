#pragma once
// The SELECT statements that report buttons hand to their routines. Each is
// fixed text with "?" for every value (days, dates, ids), the values bound in
// order: nothing chosen or typed is ever spliced into the text. A report keeps
// a statement under a key ("sql") and its values under the key followed by
// "values" ("sqlvalues"), as the routines read them.

#include "orvo/ReportParams.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <vector>

namespace Events {
struct RangeCamperCounts;
}

namespace Reports {

struct BoundStatement {
    QString Sql;
    QVariantList Values;
};

// Puts the statement under key and its values under key + "values".
void StoreStatement(orvo::ReportParams& params, const BoundStatement& statement,
                    const QString& key = orvo::kSQLKey);
// The statement kept under key (its values empty when none were kept); throws
// orvo::MissingReportParam when there is no text under key.
BoundStatement StoredStatement(const orvo::ReportParams& params, const QString& key = orvo::kSQLKey);

// Individual schedules by bunk: StaffID, BunkName, DisplayOrder of the active
// campers (StaffType 10 and up) of the bunks who are in camp for the whole
// range (arrived on or before its first day, leaving on or after its last),
// by the bunk's DisplayOrder, last and first name.
BoundStatement CamperSchedulesByBunk(const QList<qint64>& bunkIds, qint64 dayBegin, qint64 dayEnd);

// Every column of the active campers whose stay overlaps the range, with
// BunkName (none for a camper without a bunk). The alphabetical list by last
// and first name; incompleteOnly keeps those whose SignupComplete is 0, by the
// bunk's DisplayOrder (no bunk first), last and first name.
BoundStatement CamperList(qint64 dayBegin, qint64 dayEnd, bool incompleteOnly);

// First choices not met: per activity and camper (one row per camper, even
// for two campers of one bunk with the same name), ActName, StaffID,
// FirstName, Lastname, Nickname, UseNickname, BunkName and RequestCount, the
// camper's first-choice requests for events of that activity in the range,
// when the camper holds no ticket on any event of that activity on any day.
// By activity name, the bunk's DisplayOrder, last and first name.
BoundStatement FirstChoiceShortfall(qint64 dayBegin, qint64 dayEnd);

// The active staff list: staff.*, TimeOffPlanName, BunkName, UnitName,
// Dept1Name, Dept2Name, Dept3Name of every active person below StaffType 10,
// by last and first name.
BoundStatement ActiveStaffList();

// The event list of one day over periods: EventID, HiddenEvent in period
// display order. withCampers: only events with a camper ticket that is not
// hidden or with a bunk ticket. rainyDay: only rainy-day activity-locations;
// else hotDay: only hot-day ones.
BoundStatement EventList(qint64 dayOfCamp, const QList<qint64>& periodIds, bool withCampers, bool rainyDay,
                         bool hotDay);

// The activity-locations free in one period of a day: ActName, ActLocName of
// those whose location takes several events at once or holds no visible event
// then; findableOnly keeps the findable ones. By activity and location name.
BoundStatement AvailableFacilities(qint64 dayOfCamp, qint64 periodId, bool findableOnly);

// Events with staff issues: EventID, EventQuality, EventQualityInfo,
// MinStaff, StaffCount of the visible events of the range whose type needs
// staff (or that have no type) and whose quality is below 2, by day, period
// display order and event. The qualities are those of the cache table evq,
// read without a stored function: an event that the cache holds no level for
// comes with EventQuality and EventQualityInfo NULL, and is rated by
// RateUnratedEvents (PrintEventStaffIssues does so), so that the rows with
// a quality of 2 then left out are those GetEventQuality rates so.
BoundStatement EventStaffIssues(qint64 dayBegin, qint64 dayEnd);
// The range the events with staff issues were selected over, kept apart from
// the report's day range ("DayBegin", "DayEnd"): the report's statement fixes
// its days, so its preview and issue list offer no other days, yet the
// routine rates and counts the range's events together before it.
inline const QString kRatedDayBeginKey = QStringLiteral("RatedDayBegin");
inline const QString kRatedDayEndKey = QStringLiteral("RatedDayEnd");
// What the report button stores for the events with staff issues of the
// range: the statement (EventStaffIssues) under "sql" and "sqlvalues", the
// range under the keys above.
void StoreEventStaffIssues(orvo::ReportParams& params, qint64 dayBegin, qint64 dayEnd);
// The events' EventID, EventQuality and EventQualityInfo as GetEventQuality
// and GetEventQualityInfo give them (rating and caching those not rated
// yet), each event's quality worked out once. In no order.
BoundStatement RateUnratedEvents(const QList<qint64>& eventIds);
// The statement (no rows) that rates the events EventStaffIssues rates over
// the same range and puts their levels and reasons into the cache table evq,
// for those that have no row there yet: the rows GetEventQuality would put
// there, written in one statement. The campers of the events' bunks and
// their camper tickets come counted (Events::CamperCountsOfDays of the same
// range), so that the statement reads no camper ticket. Events without an
// activity are left to the function.
BoundStatement EventQualityRating(qint64 dayBegin, qint64 dayEnd, const Events::RangeCamperCounts& counts);
// One row, Unrated 1 when that statement has an event of the range to rate,
// else 0.
BoundStatement EventsToRate(qint64 dayBegin, qint64 dayEnd);

// The camper schedule checks over a range, one SELECT per section, in the
// order the report prints them. Each key names the section's statement in
// the report's params (its values under the key followed by "values").
struct CamperCheckSection {
    QString Key;
    BoundStatement Statement;
};
std::vector<CamperCheckSection> CamperChecks(qint64 dayBegin, qint64 dayEnd);

}  // namespace Reports
