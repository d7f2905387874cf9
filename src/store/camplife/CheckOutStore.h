#pragma once
// Checking a person out of camp or the activities: a new outofcamp row, open
// (InByUserID 0) until the person is checked in again, and the ways the
// check-out window finds the person, by pick or by a scanned or typed ID.
// No widgets here.
//
// A check-out is checked first (a user logged in, a person, a reason, a valid
// moment, notes that fit their column), then written in one transaction: the
// person's staff row is locked, the person must still have no open row, the
// row is made (Data::NewRecord), journalled as made and then written with its
// values. Two users who check one person out at the same moment are
// serialised by the lock, and the second one is refused. A refusal or a
// failure leaves neither the new row nor its journal row.

#include <QDateTime>
#include <QString>

#include <optional>

namespace CheckOutStore {

// ---- identifying a person by a scanned or typed text --------------------------------

// What a scanned or typed text can stand for. A text is a barcode when it
// begins with a digit, or with C or S (either case) followed by a digit: its
// number is the run of digits there (a run too long for a number gives none).
// Independently, the text names a person when it splits into two parts,
// "First Last" (at blanks) or "Last, First" (at commas, when it holds one),
// each part trimmed and neither empty; further parts are ignored.
struct ScanText {
    qint64 Barcode = 0;  // 0: not a barcode
    QString FirstName;
    QString LastName;
    bool NamesSomeone() const { return !FirstName.isEmpty() && !LastName.isEmpty(); }
};
ScanText ParseBarcode(const QString& text);

// The person the text stands for: the holder of the barcode (active or not);
// else, when the text names someone, the one active person of that first and
// last name (none when there are several). 0 for nobody; nothing when the name
// query failed (reported). A failed barcode query counts as an unknown number.
std::optional<qint64> FindScannedPerson(const ScanText& scan);

// ---- checking out -------------------------------------------------------------------

// The moment of choosing as the form shows it: to the second when the short
// time format shows seconds, else to the minute, so that the stored OutDate is
// the moment the user saw.
QDateTime ShownMoment(const QDateTime& now);

// Whether the person has an open row. Nothing when the query failed (reported).
std::optional<bool> IsCheckedOut(qint64 staffId);

// The form's values for a check-out.
struct CheckOut {
    qint64 StaffId = 0;        // 0: nobody chosen
    QDateTime OutDate;         // the moment the person was chosen (ShownMoment)
    QString Notes;
    bool InCamp = false;
    bool ReasonGiven = false;  // a reason was chosen or the notes were edited
};

// The journal text of a new record: "Created Out of Camp record for " and the
// person, "Checked out by: " and the user when the row's OutByUserID is not the
// user, "Out Date/Time: " and the moment (yyyy-MM-dd HH:mm:ss), "InCamp: True"
// or "False" when it differs from the row, and "Notes" (never their text) when
// the notes differ from the row's beyond letter case; joined by "; ". The row's
// values are those of the record as made.
QString ChangeText(const QString& personName, const QString& userName, qint64 rowOutByUserId, bool rowInCamp,
                   const QString& rowNotes, const CheckOut& checkOut);

enum class CheckOutResult {
    Saved,    // committed: the open row is written, journalled as made
    Refused,  // told why; nothing written
    Failed,   // a database failure (reported); nothing written
};

// Checks the person out (see above). Needs a logged-in user. Messages are
// shown once the transaction has ended. newId, when given, takes the new
// row's key after Saved.
CheckOutResult Save(const CheckOut& checkOut, qint64* newId = nullptr);

}  // namespace CheckOutStore
