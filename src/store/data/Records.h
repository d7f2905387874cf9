#pragma once
// Creating, copying and deleting whole records from the column definitions.

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace Data {

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// Inserts a row of the item type's table holding every column's default; the
// column named by fieldName (none when empty) gets value instead. Returns the
// new row's key, 0 on failure. A new event's key loses what the quality cache
// held for it (Events::ClearEventQualityOfNewEvents), here and in
// DuplicateRecord.
qint64 NewRecord(qint64 itemType, const QString& fieldName = QString(), qint64 value = 0);

// Copies a row under a new key; overrides then set columns of the copy (each
// must be a column of the item type's table). Returns the new key, 0 on failure,
// in which case nothing was written.
qint64 DuplicateRecord(qint64 itemType, qint64 sourceId, const ColumnValues& overrides = {});

// Deletes one entry of an event type's set, journalled first, the journal row
// and the deletion in one transaction (joining the caller's, if any). True when
// the entry is gone (also when there was none); false after a failure that has
// been reported, with nothing written.
bool DeleteETypeSetEntry(qint64 eTypeSetId);

}  // namespace Data
