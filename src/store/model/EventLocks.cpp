#include "model/EventLocks.h"

#include "data/Batch.h"
#include "data/SQL.h"

#include <algorithm>

namespace Events {

bool LockEvents(const QList<qint64>& eventIds, QSet<qint64>* existing)
{
    QList<qint64> ids = Batch::Distinct(eventIds);
    std::sort(ids.begin(), ids.end());
    if (existing) existing->clear();
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT EventID FROM event WHERE EventID IN (%IN%) ORDER BY EventID FOR UPDATE"), ids,
        [existing](Data::RowSet& rows) {
            if (existing) existing->insert(rows.Column(QStringLiteral("EventID")).IntegerValue());
        });
}

}  // namespace Events
