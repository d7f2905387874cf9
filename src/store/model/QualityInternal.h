#pragma once
// Helpers shared by the files of the eligibility and schedule checks.

#include "data/SQL.h"

#include <QString>
#include <QVariant>

#include <vector>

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

// An enabled travel rule as stored (its lists not parsed yet).
struct StoredTravelRule {
    qint64 TravelID = 0;
    QString Name;
    QString PeriodIDs;
    QString AreaIDs;
};
// The rules among a check's rows: those whose column part holds value, with
// the rule's columns TravelID, TravelName, PeriodIDs and AreaIDs.
std::vector<StoredTravelRule> TravelRulesOf(Data::RowSet& rows, const QString& part, qint64 value);
// The statement that reads them (columns TravelID, Name, PeriodIDs, AreaIDs),
// ordered by TravelID.
QString EnabledTravelRulesSql();
// CheckTravel on rules read already (by a check's own statement), in TravelID order.
QString CheckTravelRules(const std::vector<StoredTravelRule>& rules, qint64 itemType, qint64 recordId,
                         qint64 firstDay, qint64 lastDay);

}  // namespace Events::QualityDetail
