#pragma once
// The "Special Meals" list of one meal time, for the kitchen: each event that
// needs special meals with its camper and staff counts and its staff, one
// block per event. Started by the special meals window.
//
// Options: "Heading" (printed centred at the top) and the events under "sql"
// with their bound values under "sqlvalues" (Reports::StoreStatement): one
// column EventID, one row per event, printed in the statement's order.
// Descriptions, counts and staff lists are read for all events at once. A
// failed query has been reported; the routine returns false and the engine
// discards the output.

#include "orvo/Orvo.h"

#include <QHash>
#include <QList>

#include <optional>

namespace Reports {

bool PrintSpecialMeals(orvo::Graphics& g, orvo::ReportParams& params, orvo::IssueSink* issues);

// Events::StaffCount of each event (its staff tickets), one query for each 500
// events; an event without tickets is missing (count 0). Nothing when a query
// failed (reported).
std::optional<QHash<qint64, qint64>> StaffTicketCounts(const QList<qint64>& eventIds);

}  // namespace Reports
