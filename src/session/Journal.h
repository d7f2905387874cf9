#pragma once
// The change journal (table log): who changed what and when, with the row as it
// was before an update or deletion so that the change can be undone.

#include "data/Connection.h"

#include <QString>

// Journal function codes.
constexpr qint64 kLogBulk = 101;
constexpr qint64 kLogLogin = 103;
constexpr qint64 kLogUpdate = 105;
constexpr qint64 kLogDelete = 106;

// Mode 2 writes nothing. Function "U" journals an update, "D" a deletion (the row
// must still exist); item types 10038 and 10103 journal a bulk operation and a
// login. Any other function writes nothing.
void WriteLog(qint64 mode, qint64 itemType, const QString& function, qint64 recordId, const QString& text);

// The whole current row of a row set as compact JSON.
QString JournalRecord(const Data::RowSet& rows);
