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

// Sets every row's values, stamped with the current user and now, in as few
// UPDATE statements as the bound-value limit allows (a column a row does not
// name keeps its value). Seq is written only as a row's values give it. No
// statement for an empty list. False after a failure (reported); call it
// inside a transaction, which the failure dooms.
bool UpdateRows(const QString& table, const QString& keyColumn, const std::vector<RowUpdate>& rows);

}  // namespace Integration
