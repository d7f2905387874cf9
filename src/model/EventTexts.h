#pragma once
// Event operations: descriptions of events, names of the records they refer
// to, the period-name cache, lists and counts of an event's people, event facts.

#include <QHash>
#include <QString>

#include <memory>

namespace Events {

QString GetETypeName(qint64 eTypeId);
// The activity-location's name; with withActivity its activity's name and a
// blank come first. Remembers its last answer.
QString GetActLocName(qint64 actLocId, bool withActivity);
// The period's name from the period-name cache, refilled once when the id is missing.
QString GetPeriodName(qint64 periodId);

// PeriodID to name; created at start-up after the connection.
extern std::unique_ptr<QHash<qint64, QString>> PeriodNameCache;
void RefillPeriodNameCache();
// Forgets the remembered activity-location name (tests, and after edits).
void ResetNameMemos();

}  // namespace Events
