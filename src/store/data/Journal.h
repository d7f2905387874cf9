#pragma once
// The change journal (table log): who changed what and when, with the row as it
// was before an update or deletion so that the change can be undone.
//
// A caller journals just before it writes. When the caller runs its change in a
// Data::Transaction, the journal row joins it: both are saved or neither.

#include "data/Connection.h"

#include <QString>

#include <vector>

// Journal function codes (column FN).
constexpr qint64 kLogBulk = 101;
constexpr qint64 kLogLogin = 103;
constexpr qint64 kLogUpdate = 105;
constexpr qint64 kLogDelete = 106;

// A call that journals a record (function "U" or "D") and every call after a
// save (mode 2) tell the change feed (data/ChangeFeed.h) of the record, and of
// a ticket's event (see ReportJournalled); logins and bulk operations name no
// record. Mode 2 (the call after a save) writes nothing. Item type 10038 journals a bulk
// operation and 10103 a login, whatever the function text; otherwise function
// "U" journals the record before an update and "D" before a deletion (the row
// must still exist), and any other function writes nothing. A failed insert is
// reported by the SQL routines; nothing is returned.
void WriteLog(qint64 mode, qint64 itemType, const QString& function, qint64 recordId, const QString& text);

// A journalled record with its image (JournalRecord; empty for none).
struct JournalledRecord {
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    QString Image;
};
// Tells the change feed of journalled records: one report per item type, and
// for staff, bunk and camper tickets whose image names their event, one report
// of those events (ItemType::Event, with the ticket type as the part), so that
// an editor of the event hears of them. A writer that journals a ticket before
// it carries its event (a new one) reports the event itself. WriteLog and
// Batch::WriteLogEntries call it.
void ReportJournalled(const std::vector<JournalledRecord>& records);
// Staff, bunk and camper tickets: the item types whose changes are changes of an event.
bool IsTicketItemType(qint64 itemType);
// The EventID a ticket's journal image names; 0 for none or another item type.
qint64 TicketEventInImage(qint64 itemType, const QString& image);

// The record of the item type with that key as compact JSON: one member per
// column (NULL as null, numbers as numbers, dates as "yyyy-MM-dd HH:mm:ss"),
// password digests left out. Empty when the record could not be read or
// does not exist.
QString JournalRecord(qint64 itemType, qint64 recordId);
// The current row of a row set the same way.
QString JournalRecord(const Data::RowSet& rows);

// The password digest column (user.Pwd): never part of a journal image and never
// written back by an undo.
bool IsPasswordDigestColumn(const QString& table, const QString& column);
