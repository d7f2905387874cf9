/*
 * Two queries fill lists of keys and texts for a window, in the order the database sorts them.
 * Both empty the caller's list only after the query has worked, so a failure leaves the earlier
 * rows standing.
 */
#include "people/SignupPrepLists.h"

#include "data/Connection.h"
#include "data/SQL.h"

namespace SignupPrep {

bool EventTypes(std::vector<ListedRow>& rows)
{
    Data::RowSet found;
    if (!Data::SQLSelect(found, QStringLiteral("SELECT ETypeID, `Description` FROM etype ORDER BY `Description`")))
        return false;
    rows.clear();
    for (; !found.AfterLastRow(); found.MoveNext())
        rows.push_back({found.Column(QStringLiteral("ETypeID")).IntegerValue(),
                        found.Column(QStringLiteral("Description")).StringValue()});
    return true;
}

bool BunksSpanning(qint64 dayBegin, qint64 dayEnd, std::vector<ListedRow>& rows)
{
    Data::RowSet found;
    // For days 10 to 12, a session from 8 to 12 counts and one from 11 to 20 does not.
    // DisplayOrder is selected though it is not read, since a DISTINCT query should sort only by
    // columns it selects.
    if (!Data::SQLSelect(found,
                         QStringLiteral("SELECT DISTINCT bunk.BunkID, bunk.Name, bunk.DisplayOrder FROM (bunk INNER JOIN "
                                        "bunksession ON bunk.BunkID = bunksession.BunkID) INNER JOIN session ON "
                                        "bunksession.SessionID = session.SessionID WHERE session.DayBegin<=? AND "
                                        "session.DayEnd>=? ORDER BY bunk.DisplayOrder"),
                         {Data::Id(dayBegin), Data::Id(dayEnd)}))
        return false;
    rows.clear();
    for (; !found.AfterLastRow(); found.MoveNext())
        rows.push_back({found.Column(QStringLiteral("BunkID")).IntegerValue(),
                        found.Column(QStringLiteral("Name")).StringValue()});
    return true;
}

}  // namespace SignupPrep
