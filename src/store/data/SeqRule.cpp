#include "data/SeqRule.h"

#include "data/ItemTypes.h"

namespace Data {

bool TableCarriesSeq(const QString& table) { return IsRecordTable(table); }

const std::vector<SeqExemptColumn>& SeqExemptColumns()
{
    // None today. The ratings of events, the one cache worked out again in
    // the background, live in evq, a table without Seq; event.Quality is
    // written by nobody. A cache column that a recomputation writes into a
    // record table goes here, so that its writes need not disturb the
    // editors that hold the row.
    static const std::vector<SeqExemptColumn> columns;
    return columns;
}

}  // namespace Data
