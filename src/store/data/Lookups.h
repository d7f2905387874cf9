#pragma once
// Small record lookups: one query each, its argument bound to the single "?".
// A failed query has been reported by Data::SQLSelect; the routine then gives
// its failure value, and a key without a row gives the same value.

#include <QDateTime>
#include <QString>

#include <optional>

// The user's full name; "(Unknown)" when the query fails or finds no row.
QString UserFullName(qint64 userId);
// The user's full name, a line end and DateTimeText of the date-time.
QString UpdatedByText(qint64 userId, const QDateTime& updated);
// Empty for 0 without a query, and when the query fails.
QString UnitName(qint64 unitId);
QString SessionName(qint64 sessionId);
// 0 when the query fails or finds no row.
qint64 ActIDOfActLoc(qint64 actLocId);
// The same, telling a failure apart: 0 without a row, nothing when the query
// failed (the user has been told).
std::optional<qint64> ReadActIDOfActLoc(qint64 actLocId);
qint64 ActIDByAbbrev(const QString& abbrev);
// The PeriodIDs from first through last in display order, joined by "," (e.g.
// "3,9,4"); empty when first does not come before last or either is missing.
QString PeriodIDList(qint64 firstPeriodId, qint64 lastPeriodId);
