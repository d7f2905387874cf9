#pragma once
// Statements over a day range written with tokens: {B} and {E} for the first
// and last day, {C} for the first camper type, {Members} for the table of the
// campers of each event's bunks over the range (EventID, Cnt) as
// GetEventCamperCount counts them, and {Unrated} and {UnratedDay} for the
// conditions that keep the events not rated yet.

#include "reports/launchers/Statements.h"

namespace Reports {

// The statement with {Members} written out and every other token a "?", its
// value bound in its place. With unratedOnly, {Unrated} (of an event aliased
// "counted") keeps the events that have no row in the quality cache and
// {UnratedDay} (of one aliased "other") the days of such events; without it
// both keep every row.
BoundStatement BindRangeTokens(QString sql, qint64 dayBegin, qint64 dayEnd, bool unratedOnly = false);

}  // namespace Reports
