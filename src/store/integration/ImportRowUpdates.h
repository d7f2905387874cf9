#pragma once
// Writing many rows of one table with different values in few statements: the
// imports decide every row's new values in memory, then write them here.

#include "data/Records.h"

#include <QString>

#include <vector>

namespace Integration {

// The new values of one row (column names of the program's own, never input).
struct RowUpdate {
    qint64 Key = 0;
    Data::ColumnValues Values;
};

// Sets every row's values, stamped with the current user and now (a column a
// row does not name keeps its value; a key given again keeps the first value
// of each column, and sets the columns only its later rows name). The rows go
// in one UPDATE whatever their number, as one bound JSON document (more
// statements of the same text only where the document would pass the share
// of the server's packet a statement takes), each value stored as it would be
// when bound; where a column mixes kinds of values (whole numbers, doubles,
// texts and dates) or a value has no exact JSON form (bytes, infinite
// doubles, unsigned numbers past the signed range), the call writes CASE
// lists of bound values, a few hundred rows a statement. Seq is written only
// as a row's values give it. No statement for an empty list. False after a
// failure (reported); call it inside a transaction, which the failure dooms.
bool UpdateRows(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows);

}  // namespace Integration
