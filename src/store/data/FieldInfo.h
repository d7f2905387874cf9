#pragma once
// Column definitions of the record tables, held in memory for table creation,
// new rows with their defaults and row copies.

#include <QString>
#include <QtGlobal>

#include <array>
#include <unordered_map>

namespace BackupRestore {

// Column type codes.
enum DataTypeCode : qint64 {
    kVarchar = 0,
    kDateTime = 1,
    kFloat = 2,
    kInt = 3,
    kTinyIntUnsigned = 8,
    kIntUnsigned = 32,
    kAutoIncrement = 33,
};

struct FieldInfo {
    QString Name;
    qint64 DataType = 0;
    qint64 Size = 0;
    bool IsKey = false;
    bool IsIndexed = false;
    bool InUse = false;
    QString DefaultValue;
};

// The field table: rows are item type minus 10000 (0..10056), field numbers 0..54.
// Only rows that were written hold storage; every other entry reads as empty.
class FieldTable {
public:
    static constexpr qint64 kMaxRow = 10056;
    static constexpr qint64 kMaxField = 54;

    // Throws std::out_of_range for a row or field number outside the table.
    const FieldInfo& Entry(qint64 row, qint64 field) const;
    FieldInfo& MutableEntry(qint64 row, qint64 field);

    // Clears InUse of every entry in rows 1..10056, fields 1..54.
    void ClearInUse();

private:
    static void CheckBounds(qint64 row, qint64 field);
    std::unordered_map<qint64, std::array<FieldInfo, kMaxField + 1>> rows_;
};

}  // namespace BackupRestore
