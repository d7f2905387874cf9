/*
 * Looks up column definitions by row and field number after checking both: reading leaves the map
 * as it is, while asking for a writable entry creates the row's storage.
 */
#include "data/FieldInfo.h"

#include <stdexcept>
#include <string>

namespace BackupRestore {

namespace {
// Shared by reads of rows without storage; callers get a reference to it, so it must outlive them.
const FieldInfo kEmptyEntry{};
}

void FieldTable::CheckBounds(qint64 row, qint64 field)
{
    if (row < 0 || row > kMaxRow || field < 0 || field > kMaxField) {
        throw std::out_of_range("Field table index out of range: row " + std::to_string(row) +
                                ", field " + std::to_string(field));
    }
}

const FieldInfo& FieldTable::Entry(qint64 row, qint64 field) const
{
    CheckBounds(row, field);
    auto it = rows_.find(row);
    if (it == rows_.end()) return kEmptyEntry;
    return it->second[static_cast<size_t>(field)];
}

FieldInfo& FieldTable::MutableEntry(qint64 row, qint64 field)
{
    CheckBounds(row, field);
    // The first access to a row makes all 55 of its fields, each with default values.
    return rows_[row][static_cast<size_t>(field)];
}

void FieldTable::ClearInUse()
{
    for (auto& [row, fields] : rows_) {
        if (row < 1) continue;
        for (size_t f = 1; f < fields.size(); ++f) fields[f].InUse = false;
    }
}

}  // namespace BackupRestore
