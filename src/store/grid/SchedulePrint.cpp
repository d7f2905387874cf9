/*
 * Finds the campers of a list of bunks with one statement per block of distinct bunks, then lays
 * them out again in the caller's order.
 */
#include "grid/SchedulePrint.h"

#include "data/Connection.h"
#include "data/SQL.h"
#include "schema/SchemaRoutines.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

namespace SchedulePrint {

namespace {

// Bunks a statement names at most.
constexpr qsizetype kChunk = 500;

}  // namespace

bool CampersOfBunks(const QList<qint64>& bunkIds, QList<qint64>& staffIds)
{
    // A bunk asked for in two chunks would have its campers appended twice to its entry, so
    // repeats are dropped before the list is cut: 1200 distinct bunks make chunks of 500, 500 and
    // 200.
    QList<qint64> distinct;
    for (const qint64 bunk : bunkIds)
        if (!distinct.contains(bunk)) distinct << bunk;

    QHash<qint64, QList<qint64>> campers;
    for (qsizetype from = 0; from < distinct.size(); from += kChunk) {
        QStringList marks;
        QVariantList params;
        for (const qint64 bunk : distinct.mid(from, kChunk)) {
            marks << QStringLiteral("?");
            params << bunk;
        }
        params << BackupRestore::kFirstCamperType;
        Data::RowSet rows;
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT BunkID, StaffID FROM staff WHERE BunkID IN (") +
                                 marks.join(QLatin1Char(',')) +
                                 QStringLiteral(") AND StaffType>=? AND Active<>0 ORDER BY Lastname, Firstname, StaffID"),
                             params))
            return false;
        for (; !rows.AfterLastRow(); rows.MoveNext())
            campers[rows.Column(QStringLiteral("BunkID")).IntegerValue()]
                << rows.Column(QStringLiteral("StaffID")).IntegerValue();
        rows.Close();
    }

    // Built aside and handed over only after every chunk succeeded; a bunk without campers adds
    // nothing.
    QList<qint64> ids;
    for (const qint64 bunk : bunkIds) ids << campers.value(bunk);
    staffIds = ids;
    return true;
}

}  // namespace SchedulePrint
