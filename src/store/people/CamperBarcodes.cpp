#include "people/CamperBarcodes.h"

#include "data/Batch.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "model/People.h"

#include <QHash>
#include <QStringList>

namespace CamperBarcodes {

namespace {

void TellBarcodeRefusal(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// Holds the database's barcode lock for its life, giving it back before any
// message; Held() is false when the lock could not be had in time (told) or
// the query failed (reported).
class CamperBarcodeLock {
public:
    CamperBarcodeLock() : lock_(People::BarcodeLockName(), 30)
    {
        if (lock_.Busy()) TellBarcodeRefusal(QStringLiteral("Another user is giving out barcodes; please try again."));
    }
    bool Held() const { return lock_.Held(); }
    bool Busy() const { return lock_.Busy(); }

private:
    Data::WaitedLock lock_;
};

// One row to renumber, with what its journal row needs.
struct BarcodeChange {
    qint64 StaffID = 0;
    qint64 Old = 0;
    qint64 New = 0;
    QString Name;
    QString Image;
};

// Every barcode in use with its number of holders: one read.
bool ReadUsedBarcodes(std::map<qint64, qint64>& used)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT Barcode, COUNT(*) AS Holders FROM staff GROUP BY Barcode")))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        used[rows.Column(QStringLiteral("Barcode")).IntegerValue()] = rows.Column(QStringLiteral("Holders")).IntegerValue();
    return true;
}

// The rows of the query (SELECT * FROM staff ..., in writing order, locked).
bool ReadBarcodeRows(const QString& sql, const QVariantList& params, std::vector<BarcodeChange>& changes)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, sql, params)) return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        BarcodeChange change;
        change.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
        change.Old = rows.Column(QStringLiteral("Barcode")).IntegerValue();
        change.Name = rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                      rows.Column(QStringLiteral("Lastname")).StringValue();
        change.Image = JournalRecord(rows);
        changes.push_back(change);
    }
    return true;
}

// The new numbers written in one statement, each row's Seq moved, with one
// journal row per person.
bool WriteBarcodes(const std::vector<BarcodeChange>& changes)
{
    std::vector<Batch::LogEntry> entries;
    entries.reserve(changes.size());
    for (const BarcodeChange& c : changes)
        entries.push_back({kLogUpdate, ItemType::Staff, c.StaffID,
                           c.Old == 0 ? QStringLiteral("Gave barcode %1 to %2").arg(c.New).arg(c.Name)
                                      : QStringLiteral("Changed barcode of %1 from %2 to %3").arg(c.Name).arg(c.Old).arg(c.New),
                           c.Image});
    if (!Batch::WriteLogEntries(entries)) return false;
    if (changes.empty()) return true;
    std::vector<std::pair<qint64, qint64>> numbers;  // StaffID, its new barcode
    numbers.reserve(changes.size());
    for (const BarcodeChange& c : changes) numbers.push_back({c.StaffID, c.New});
    return Data::SQLExecute(QStringLiteral("UPDATE ") + QLatin1String(Batch::kPairArrayTable) +
                                QStringLiteral(" AS numbers INNER JOIN staff ON staff.StaffID = numbers.PairKey SET "
                                               "staff.Barcode = numbers.PairValue, staff.Seq = staff.Seq + 1"),
                            {Batch::PairArray(numbers)});
}

// The common shape of both writers: right, lock, one transaction that reads
// the rows to change and the numbers in use, decides and writes.
Result Renumber(const QString& rowsSql, const QVariantList& rowsParams)
{
    Result result;
    if (!Data::UpdatePriv) {
        TellBarcodeRefusal(QStringLiteral("You are not allowed to change barcodes."));
        result.Outcome = BarcodeOutcome::Refused;
        return result;
    }
    if (!Data::DB || Data::DB->TransactionDepth() > 0) {
        // The numbers must be committed before the lock is given back.
        result.Outcome = BarcodeOutcome::Failed;
        return result;
    }
    CamperBarcodeLock lock;
    if (!lock.Held()) {
        result.Outcome = lock.Busy() ? BarcodeOutcome::Refused : BarcodeOutcome::Failed;
        return result;
    }
    std::vector<BarcodeChange> changes;
    const bool written = [&] {
        Data::Transaction transaction;
        std::map<qint64, qint64> used;
        if (!ReadBarcodeRows(rowsSql, rowsParams, changes) || !ReadUsedBarcodes(used)) return false;
        if (changes.empty()) {
            transaction.NothingToDo();
            return true;
        }
        std::vector<std::pair<qint64, qint64>> order;
        order.reserve(changes.size());
        for (const BarcodeChange& c : changes) order.emplace_back(c.StaffID, c.Old);
        const QList<qint64> numbers = NumbersRowByRow(std::move(used), order);
        for (size_t i = 0; i < changes.size(); ++i) changes[i].New = numbers.at(qsizetype(i));
        if (!WriteBarcodes(changes)) return false;
        return transaction.Commit();
    }();
    if (!written) {
        result.Outcome = BarcodeOutcome::Failed;
        return result;
    }
    result.Changed = qint64(changes.size());
    result.Outcome = changes.empty() ? BarcodeOutcome::Nothing : BarcodeOutcome::Done;
    return result;
}

}  // namespace

QList<qint64> NumbersRowByRow(std::map<qint64, qint64> used, const std::vector<std::pair<qint64, qint64>>& rows)
{
    QList<qint64> numbers;
    numbers.reserve(qsizetype(rows.size()));
    for (const auto& [staffId, old] : rows) {
        Q_UNUSED(staffId);
        // GetNextBarcode: one more than the smallest number in use whose
        // successor is not in use.
        auto it = used.begin();
        qint64 last = it->first;
        for (++it; it != used.end() && it->first == last + 1; ++it) last = it->first;
        const qint64 next = last + 1;
        if (--used[old] == 0) used.erase(old);
        ++used[next];
        numbers << next;
    }
    return numbers;
}

Status ReadStatus()
{
    Status status;
    Data::RowSet missing;
    if (!Data::SQLSelect(missing,
                         QStringLiteral("SELECT COUNT(*) AS Count FROM staff WHERE Active<>0 AND Barcode=0 AND StaffType>=?"),
                         {Data::Id(kFirstCamperType)}))
        return status;
    status.MissingRead = true;
    status.Missing = missing.AfterLastRow() ? 0 : missing.Column(QStringLiteral("Count")).IntegerValue();
    Data::RowSet shared;
    if (!Data::SQLSelect(shared, QStringLiteral("SELECT Barcode FROM staff WHERE Barcode<>0 GROUP BY Barcode "
                                                "HAVING COUNT(*) > 1 LIMIT 1")))
        return status;
    status.DuplicatesRead = true;
    status.Duplicates = !shared.AfterLastRow();
    return status;
}

Result AssignMissing()
{
    return Renumber(QStringLiteral("SELECT * FROM staff WHERE Active<>0 AND Barcode=0 AND StaffType>=? "
                                   "ORDER BY StaffID FOR UPDATE"),
                    {Data::Id(kFirstCamperType)});
}

Result FixDuplicates()
{
    // The rows themselves, not a joined id list: a group of any size arrives whole.
    return Renumber(QStringLiteral("SELECT staff.* FROM staff INNER JOIN (SELECT Barcode FROM staff WHERE Barcode<>0 "
                                   "GROUP BY Barcode HAVING COUNT(*) > 1) AS shared ON staff.Barcode=shared.Barcode "
                                   "ORDER BY staff.Barcode, staff.StaffID FOR UPDATE"),
                    {});
}

}  // namespace CamperBarcodes
