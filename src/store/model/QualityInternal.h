#pragma once
// Helpers shared by the files of the eligibility and schedule checks.

#include "data/SQL.h"

#include <QString>
#include <QVariant>

namespace Data {
class RowSet;
}

namespace Events::QualityDetail {

using Data::Id;

// Forgets which broken travel rules the user has been told about.
void ForgetReportedTravelRules();

// The columns and joins that a short event description (EventDescription at
// level 1 with the date) is made of, so that a check's own query brings the
// texts of its lines and needs no query per line. A query puts its select list
// before DescriptionColumns() (which ends in "FROM" and opens the joins), then
// its own tables, joined with their parentheses balanced and one of them named
// event, then DescriptionJoins() and its WHERE clause.
const QString& DescriptionColumns();
const QString& DescriptionJoins();
// The description of the current row of such a query.
QString ShortDescription(const Data::RowSet& row);

}  // namespace Events::QualityDetail
