#pragma once
// Helpers shared by the files of the People module: the right checks of the
// writers, bound-value lists, rows inserted whole, journal rows written in one
// statement, and the level-1 event texts the journal texts of this module use.

#include "data/Data.h"
#include "data/Records.h"
#include "session/Debug.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace Data {
class Connection;
}

namespace People::Detail {

inline QVariant Id(qint64 value) { return QVariant::fromValue<qlonglong>(value); }

// Writes need the update right (or the administrator's); without it the
// routine changes nothing and says so only in the trace.
inline bool MayWrite(const QString& call)
{
    if (Data::UpdatePriv || Data::AdminPriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the update right: ") + call);
    return false;
}

// Camper qualifications need the qualification right as well as the update right.
inline bool MayWriteQualification(const QString& call)
{
    if (!MayWrite(call)) return false;
    if (Data::PermissionPriv) return true;
    if (Data::DebugInfo) Debug::Print(QStringLiteral("Refused without the camper qualification right: ") + call);
    return false;
}

// "?,?,?" for n values.
QString Marks(qsizetype n);
QVariantList IdParams(const QList<qint64>& ids);
// The ids without repeats, in first-seen order.
QList<qint64> Distinct(const QList<qint64>& ids);
// The ids in pieces of at most size, so that a statement never binds too many values.
std::vector<QList<qint64>> Chunks(const QList<qint64>& ids, qsizetype size = 500);

// "yyyy-MM-dd HH:mm:ss" of now, as the journal and the update stamps store it.
QString NowText();

// Inserts one row of the item type with every column at its default and the
// given values in their place, stamped with the current user, now and Seq 0:
// one statement, so no default row is left behind. The new key, 0 on failure.
qint64 InsertRow(qint64 itemType, const Data::ColumnValues& values);
// Inserts many rows that set the same columns (the others at their defaults),
// stamped like InsertRow, with as few statements as the statement size allows.
bool InsertRows(qint64 itemType, const QStringList& columns, const std::vector<QVariantList>& rows);

// One journal row: function code (kLogDelete / kLogUpdate), item type, record id,
// text and the record image (JournalRecord) taken while the row still existed.
struct LogEntry {
    qint64 Function = 0;
    qint64 ItemType = 0;
    qint64 RecordID = 0;
    QString Text;
    QString Image;
};
// Writes the entries in their order, in as few statements as possible. An empty
// list writes nothing. False after a reported failure.
bool WriteLogEntries(const std::vector<LogEntry>& entries);

// The activity's name, empty when it has none or the query failed.
QString ActName(qint64 actId);
// The names of many activities with one query; activities without a row are missing.
QHash<qint64, QString> ActNames(const QList<qint64>& actIds);

// The short description of an event used in journal texts: its own name when it
// has one, else activity name and event type name run together, a blank and the
// activity-location's name; withDate adds a blank and the day-and-period text.
// Empty for an event without a row.
QString EventDescription(qint64 eventId, bool withDate);
// The same for many events with one query; events without a row are missing.
QHash<qint64, QString> EventDescriptions(const QList<qint64>& eventIds, bool withDate);

// Gives the person the next free barcode on that session, holding the database's
// barcode lock meanwhile; the number, or 0 when the person has no row. Throws
// Data::DatabaseError.
qint64 DrawBarcodeOn(Data::Connection& connection, qint64 staffId);

}  // namespace People::Detail
