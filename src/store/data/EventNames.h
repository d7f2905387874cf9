#pragma once
// Names of the records events refer to (activities, event types, bunks,
// departments, activity-locations) and the period-name cache: the lookups of
// the Events module that every floor of the store may use.
//
// Every lookup runs its own query; a failed query has already been reported by
// the SQL routines and the routine gives its neutral value (empty text).

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace Events {

// ---- Name lookups -----------------------------------------------------------------
// Each reads one column of the record with that key; the empty text when the
// query fails or the key names no record.

QString GetActName(qint64 actId);
// The names of many activities, one query for each 500; activities without a
// row are missing. A failed query (reported) ends the reading with the names
// read so far.
QHash<qint64, QString> GetActNames(const QList<qint64>& actIds);
QString GetActAbbrev(qint64 actId);
QString GetActDescription(qint64 actId);
QString GetETypeName(qint64 eTypeId);
QString GetETypeDescription(qint64 eTypeId);
QString GetBunkName(qint64 bunkId);
QString GetDeptDescription(qint64 deptId);
// The activity-location's name; with withActivity its activity's name and a
// blank come first. A call that repeats the arguments of the last call that ran
// its query answers from the memo below, even when the names changed since.
QString GetActLocName(qint64 actLocId, bool withActivity);

// The memo of GetActLocName: starts as (0, false, empty).
extern qint64 LastActLocID;
extern bool LastActLocWithAct;
extern QString LastActLocName;
// Puts the memo back to its starting value (tests, and after edits).
void ResetNameMemos();

// ---- Period names -------------------------------------------------------------------

// "<Invalid PeriodID>" below 1; the name from the period-name cache, refilled
// once when the id is missing; "?" when the period does not exist.
QString GetPeriodName(qint64 periodId);
// "Period " and the name, or the name alone when it already begins with the
// word ("Period 1", not "Period Period 1").
QString PeriodWords(const QString& periodName);
// Refills the cache from table period and sets FirstPeriodID / LastPeriodID
// (the first and last period by display order). A failed query changes nothing.
void UpdatePeriodNameCache();
// The same as UpdatePeriodNameCache (older name).
void RefillPeriodNameCache();
// Header1 .. Header5 of the period, each trimmed, joined by one blank, trimmed.
QString PeriodHeaders(qint64 periodId);

// PeriodID to name; created at start-up after the connection (and by the first
// lookup when it is missing).
extern std::unique_ptr<QHash<qint64, QString>> PeriodNameCache;
extern qint64 FirstPeriodID;
extern qint64 LastPeriodID;

// Puts the module state of these routines back to its starting values: the
// period-name cache (none), the period ids, the name memo.
void ResetTextsState();

}  // namespace Events
