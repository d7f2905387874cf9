#pragma once
// Camper barcodes for the sign-up material: how many active campers lack one,
// whether any number is shared, giving the missing ones and renumbering the
// shared ones. Both writers hold the database's barcode lock (the one
// People::DrawBarcode takes), read the numbers in use once, decide the new
// numbers in memory exactly as the stored function GetNextBarcode would give
// them row by row, and write them in a few statements with their journal rows,
// all in one transaction.

#include <QList>
#include <QtGlobal>

#include <map>
#include <utility>
#include <vector>

namespace CamperBarcodes {

// A camper here is a person of type 10 and above (trainees 12 and 13 too).
inline constexpr qint64 kFirstCamperType = 10;

struct Status {
    bool MissingRead = false;     // false: the count query failed (reported)
    qint64 Missing = 0;           // active campers with barcode 0
    bool DuplicatesRead = false;  // false: the duplicate query failed (reported)
    bool Duplicates = false;      // some nonzero barcode is held by two rows or more
};
Status ReadStatus();

enum class BarcodeOutcome {
    Done,     // numbers written and committed
    Nothing,  // nobody needed a number
    Refused,  // no update right, or the lock was not had (told)
    Failed,   // a statement failed (reported); nothing written
};
struct Result {
    BarcodeOutcome Outcome = BarcodeOutcome::Nothing;
    qint64 Changed = 0;  // rows given a new number
};

// Gives every active camper with barcode 0 a number of its own, the lowest free
// numbers first, in StaffID order. Needs the update right.
Result AssignMissing();
// Gives every row that shares a nonzero barcode with another row a new number
// (groups in barcode order, rows by StaffID); no row keeps the shared number
// and rows outside the groups are untouched. Needs the update right.
Result FixDuplicates();

// The numbers GetNextBarcode would give the rows, one after the other, each
// row taking its number before the next is drawn. used: every barcode of
// staff with the number of rows holding it (0 included); rows: (StaffID,
// current barcode) in the order they are written; the holders in used change
// as the rows are renumbered. The new numbers, in the rows' order.
QList<qint64> NumbersRowByRow(std::map<qint64, qint64> used, const std::vector<std::pair<qint64, qint64>>& rows);

}  // namespace CamperBarcodes
