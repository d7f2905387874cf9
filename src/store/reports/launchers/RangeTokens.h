#pragma once
// Statements over a day range written with tokens: {B} and {E} for the first
// and last day, {C} for the first camper type, {Members} for the table of the
// campers of each event's bunks over the range (EventID, Cnt) as
// GetEventCamperCount counts them.

#include "reports/launchers/Statements.h"

namespace Reports {

// The statement with {Members} written out and every other token a "?", its
// value bound in its place.
BoundStatement BindRangeTokens(QString sql, qint64 dayBegin, qint64 dayEnd);

}  // namespace Reports
