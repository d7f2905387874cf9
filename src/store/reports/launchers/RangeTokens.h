#pragma once
// Statements over a day range written with tokens: {B} and {E} for the first
// and last day, {C} for the first camper type, {Members} for the table of the
// campers of each event's bunks over the range (EventID, Cnt) as
// GetEventCamperCount counts them, {Campers} for the table of the active
// campers with the days of their stay, and {Counted} and {CountedDay} for the
// conditions that keep the events a statement counts for, {F} for a bound
// text of the statement's own.

#include "reports/launchers/Statements.h"

namespace Reports {

// Which events of the range {Counted} (of an event aliased "counted") keeps,
// {CountedDay} (of one aliased "other") keeping the days of such events: every
// one (both keep every row), those that have no row in the quality cache, or
// the visible events whose activity's camper maximum is a hard limit.
enum class CountedEvents { All, Unrated, HardCamperLimit };

// The statement with {Members} and {Campers} written out and every other
// token a "?", its value bound in its place (figures that of {F}).
BoundStatement BindRangeTokens(QString sql, qint64 dayBegin, qint64 dayEnd,
                               CountedEvents counted = CountedEvents::All, const QString& figures = QString());

}  // namespace Reports
