/*
 * Finds the person behind a scanned or typed text and records that this person leaves camp.
 * ParseBarcode splits the text into a number and a name, and FindScannedPerson tries them in that
 * order. Save checks the input, fetches the names the texts need and lets WriteCheckOut do the
 * database work in one transaction, whose outcome decides the message shown. A person counts as
 * checked out while a row of outofcamp has InByUserID 0.
 */
#include "camplife/CheckOutStore.h"

#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/GuardedUpdate.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/SaveRefusal.h"
#include "model/People.h"

#include <QLocale>
#include <QStringList>

namespace CheckOutStore {

namespace {

const QString kCheckOutTable = QStringLiteral("outofcamp");

// Accepts ASCII digits only; QChar::isDigit would also accept the digits of other scripts.
bool IsCheckOutDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The number of the run of digits that begins at `from`; 0 when the run is
// too long for a number.
qint64 CheckOutBarcodeNumber(const QString& text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && IsCheckOutDigit(text[end])) ++end;
    bool ok = false;
    const qint64 number = text.mid(from, end - from).toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

// ---------------------------------------------------------------- identifying a person

ScanText ParseBarcode(const QString& text)
{
    ScanText scan;
    // "C123", "s123" and "123" all give 123. The letter counts only with a digit right behind it,
    // so a name such as "Carter" is not taken for a barcode.
    if (text.size() >= 2 && (text[0].toUpper() == QLatin1Char('C') || text[0].toUpper() == QLatin1Char('S')) &&
        IsCheckOutDigit(text[1]))
        scan.Barcode = CheckOutBarcodeNumber(text, 1);
    else if (!text.isEmpty() && IsCheckOutDigit(text[0]))
        scan.Barcode = CheckOutBarcodeNumber(text, 0);

    // A comma means that the last name comes first: "Smith, Mary Ann" gives first name "Mary Ann"
    // and last name "Smith". Without one the text is split at spaces, so "Ann Smith" gives "Ann"
    // and "Smith". This also runs when a barcode was found.
    const bool lastFirst = text.contains(QLatin1Char(','));
    const QStringList parts = text.split(lastFirst ? QLatin1Char(',') : QLatin1Char(' '));
    if (parts.size() >= 2) {
        scan.FirstName = parts[lastFirst ? 1 : 0].trimmed();
        scan.LastName = parts[lastFirst ? 0 : 1].trimmed();
        if (!scan.NamesSomeone()) scan.FirstName = scan.LastName = QString();
    }
    return scan;
}

// No value means that the query failed, 0 that no single person was found. A barcode that belongs
// to nobody does not end the search; the name is tried next.
std::optional<qint64> FindScannedPerson(const ScanText& scan)
{
    if (scan.Barcode != 0) {
        if (const qint64 staffId = People::StaffIDFromBarcode(scan.Barcode)) return staffId;
    }
    if (!scan.NamesSomeone()) return qint64(0);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT StaffID FROM staff WHERE Active<>0 AND FirstName=? AND LastName=? "
                                        "LIMIT 2"),
                         {scan.FirstName, scan.LastName}))
        return std::nullopt;
    // Two rows are enough to tell a single match from several, hence the LIMIT 2. When two active
    // people share the name, the result is 0 rather than one of them picked by chance.
    if (rows.RowCount() != 1) return qint64(0);
    return rows.Column(QStringLiteral("StaffID")).IntegerValue();
}

// ---------------------------------------------------------------- checking out

QDateTime ShownMoment(const QDateTime& now)
{
    // Cuts the time to what the user's short time format shows. Without seconds in the format,
    // 14:05:37 becomes 14:05:00; milliseconds are dropped in both cases.
    const bool seconds = QLocale().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s'));
    const QTime time = now.time();
    return QDateTime(now.date(), QTime(time.hour(), time.minute(), seconds ? time.second() : 0));
}

// No value means that the query failed, which callers must not take for "not checked out". The
// answer can be out of date by the time of saving, so WriteCheckOut tests again under the lock.
std::optional<bool> IsCheckedOut(qint64 staffId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT outofcamp.ID FROM outofcamp WHERE outofcamp.StaffID=? AND InByUserID=0 "
                                        "LIMIT 1"),
                         {Data::Id(staffId)}))
        return std::nullopt;
    return !rows.AfterLastRow();
}

// Compares the input with the row as it was just made, so that the journal text names what differs
// from the new row's defaults. The person and the time out are named in every case.
QString ChangeText(const QString& personName, const QString& userName, qint64 rowOutByUserId, bool rowInCamp,
                   const QString& rowNotes, const CheckOut& checkOut)
{
    QStringList parts{QStringLiteral("Created Out of Camp record for ") + personName};
    if (rowOutByUserId != Data::CurrentUserID) parts << QStringLiteral("Checked out by: ") + userName;
    parts << QStringLiteral("Out Date/Time: ") + Data::SQLDateTimeText(checkOut.OutDate);
    if (checkOut.InCamp != rowInCamp)
        parts << QStringLiteral("InCamp: ") + (checkOut.InCamp ? QStringLiteral("True") : QStringLiteral("False"));
    // Only the word goes into the text, not the notes themselves. A difference in letter case
    // alone is not mentioned, although the notes are still saved as typed.
    if (checkOut.Notes.compare(rowNotes, Qt::CaseInsensitive) != 0) parts << QStringLiteral("Notes");
    return parts.join(QStringLiteral("; "));
}

namespace {

// The checks that need no transaction; false after telling the user.
bool CheckOutCanStart(const CheckOut& checkOut)
{
    // Returns false so that each check can show its message and leave in one statement; the user
    // is told only about the first check that fails.
    const auto refuse = [](const QString& message, const QString& explanation = QString()) {
        MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
        return false;
    };
    if (Data::CurrentUserID <= 0) return refuse(QStringLiteral("You must be logged in to save this record."));
    if (checkOut.StaffId <= 0) return refuse(QStringLiteral("Select the person who is leaving"));
    if (!checkOut.ReasonGiven) return refuse(QStringLiteral("Select the reason"));
    if (!checkOut.OutDate.isValid()) return refuse(QStringLiteral("Invalid date format for Date/Time out"));
    return Data::CheckValuesFit(kCheckOutTable, {{QStringLiteral("Notes"), checkOut.Notes, QStringLiteral("Notes")}}) ==
           Data::FitResult::Fits;
}

// Refused comes with a text in the refusal object, and NotMade gets a fixed message in Save. For
// Failed, Save shows no message of its own.
enum class CheckOutWritten { Written, Refused, Failed, NotMade };

// The transaction: lock the person (the staff row), test for an open row
// again, make the row, journal it as made, write it. Every check-out takes the
// person's lock first, so two of one person run one after the other.
CheckOutWritten WriteCheckOut(const CheckOut& checkOut, const QString& personName, const QString& userName,
                              Data::SaveRefusal& refusal, qint64& newId)
{
    // Commit is reached only at the very end; each earlier return leaves the function without
    // committing.
    Data::Transaction transaction;
    if (transaction.Failed()) return CheckOutWritten::Failed;

    Data::RowSet person;
    // When two desks check out the same person, the second waits here until the first transaction
    // ends, and then finds the open row below and is refused.
    if (!Data::SQLSelect(person, QStringLiteral("SELECT StaffID FROM staff WHERE StaffID=? FOR UPDATE"),
                         {Data::Id(checkOut.StaffId)}))
        return CheckOutWritten::Failed;
    if (person.AfterLastRow()) {
        // Nothing has been written at this point, nor at the refusal for an open row below. The
        // refusal after the guarded update comes later than NewRecord and so does not make this
        // call.
        transaction.NothingToDo();
        refusal.Set(QStringLiteral("This person no longer exists."));
        return CheckOutWritten::Refused;
    }
    // The first plain read of the transaction, made once the person is
    // locked: it sees every check-out of the person committed before. It
    // locks nothing in outofcamp, so check-outs of different people never
    // wait on each other there.
    Data::RowSet open;
    if (!Data::SQLSelect(open, QStringLiteral("SELECT ID FROM outofcamp WHERE StaffID=? AND InByUserID=0 LIMIT 1"),
                         {Data::Id(checkOut.StaffId)}))
        return CheckOutWritten::Failed;
    if (!open.AfterLastRow()) {
        transaction.NothingToDo();
        refusal.Set(personName + QStringLiteral(" is already checked out"));
        return CheckOutWritten::Refused;
    }

    const qint64 id = Data::NewRecord(ItemType::OutOfCamp);
    if (id == 0 || transaction.Failed()) return CheckOutWritten::NotMade;
    Data::RowSet made;
    // The new row is read back because its Seq guards the update below and its column values are
    // what ChangeText compares with.
    if (!Data::SQLSelect(made, QStringLiteral("SELECT * FROM outofcamp WHERE ID=?"), {Data::Id(id)}))
        return CheckOutWritten::Failed;
    if (made.AfterLastRow()) return CheckOutWritten::NotMade;
    const qint64 seq = made.Column(QStringLiteral("Seq")).IntegerValue();
    const QString text = ChangeText(personName, userName, made.Column(QStringLiteral("OutByUserID")).IntegerValue(),
                                    made.Column(QStringLiteral("InCamp")).BooleanValue(),
                                    made.Column(QStringLiteral("Notes")).StringValue(), checkOut);
    made.Close();

    // The journal takes the row as it stands at the moment of the call, so this has to come before
    // the update.
    WriteLog(1, ItemType::OutOfCamp, QStringLiteral("U"), id, text);
    // WriteLog returns nothing, so a failed journal entry has to be noticed through the
    // transaction.
    if (transaction.Failed()) return CheckOutWritten::Failed;
    const Data::ColumnValues values{{QStringLiteral("StaffID"), Data::Id(checkOut.StaffId)},
                                    {QStringLiteral("OutByUserID"), Data::Id(Data::CurrentUserID)},
                                    {QStringLiteral("OutDate"), checkOut.OutDate},
                                    {QStringLiteral("InCamp"), Data::Id(checkOut.InCamp ? 1 : 0)},
                                    {QStringLiteral("Notes"), checkOut.Notes}};
    // The update carries the Seq read above and goes through only if the row is still the same;
    // otherwise the refusal names who changed it or says that it is gone.
    switch (Data::UpdateIfUnchanged(kCheckOutTable, QStringLiteral("ID"), id, seq, values)) {
    case Data::GuardedWrite::Written: break;
    case Data::GuardedWrite::ChangedMeanwhile:
        refusal.SetChangedRow(kCheckOutTable, QStringLiteral("ID"), id,
                              QStringLiteral("Cannot save this record because it has been changed by "),
                              QStringLiteral("Cannot save this record because it no longer exists"));
        return CheckOutWritten::Refused;
    case Data::GuardedWrite::Failed: return CheckOutWritten::Failed;
    }
    if (transaction.Failed() || !transaction.Commit()) return CheckOutWritten::Failed;
    // Set only after the commit has succeeded, so the caller does not get the id of a row that was
    // not kept.
    newId = id;
    return CheckOutWritten::Written;
}

}  // namespace

// The pointer may be null, and its target is written only when the result is Saved.
CheckOutResult Save(const CheckOut& checkOut, qint64* newId)
{
    if (!CheckOutCanStart(checkOut)) return CheckOutResult::Refused;
    // Read before the transaction: the texts of the journal and of a refusal.
    const QString personName = People::PersonName(checkOut.StaffId, false, false);
    const QString userName = UserFullName(Data::CurrentUserID);

    Data::SaveRefusal refusal;
    qint64 id = 0;
    // The messages below are shown after WriteCheckOut has returned, so they wait for the user
    // outside the transaction.
    switch (WriteCheckOut(checkOut, personName, userName, refusal, id)) {
    case CheckOutWritten::Written:
        if (newId) *newId = id;
        return CheckOutResult::Saved;
    case CheckOutWritten::Refused: refusal.Show(); return CheckOutResult::Refused;
    case CheckOutWritten::NotMade:
        MessageBox(kIconStop, QStringLiteral("Unable to create outofcamp record"), QString(), QString(), QString(),
                   QString(), 1);
        return CheckOutResult::Failed;
    case CheckOutWritten::Failed: break;
    }
    return CheckOutResult::Failed;
}

}  // namespace CheckOutStore
