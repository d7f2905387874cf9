#include "grid/FreeTimeEvents.h"

#include "data/SQL.h"
#include "grid/GridEditing.h"

namespace FindTime {

Created CreateEvents(qint64 bunkId, const std::vector<Row>& rows)
{
    if (rows.empty()) return Created::NothingToDo;
    Data::Transaction transaction;
    if (transaction.Failed()) return Created::Failed;
    for (const Row& row : rows) {
        switch (GridEditing::NewEventWithBunk(row.ActLocID, row.DayOfCamp, row.PeriodID, bunkId)) {
        case GridEditing::BunkEvent::Done: break;
        // Left unended, the scope takes the rows made so far back with it.
        case GridEditing::BunkEvent::OutsideDept: return Created::OutsideDept;
        case GridEditing::BunkEvent::Failed: return Created::Failed;
        }
    }
    return transaction.Commit() ? Created::Done : Created::Failed;
}

}  // namespace FindTime
