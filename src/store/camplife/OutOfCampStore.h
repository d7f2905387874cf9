#pragma once
// The people who are out of camp (rows of outofcamp whose InByUserID is still
// 0) and the saves of one such record: its notes and in-camp state, and
// checking the person back in. Shared by the windows that check people out
// and in; no widgets here.
//
// A save is one guarded transaction (Data::SaveGuarded): the row is read again,
// refused when it is gone or when another user saved it since it was loaded,
// journalled with the row as it stood, and written with Seq one higher by
// UPDATE ... WHERE ID=? AND Seq=?. A check-in of a record that is checked in
// already is refused, so the first InDate and InByUserID stay. Refusals are
// told once the transaction has ended.

#include "data/SaveRefusal.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace OutOfCampStore {

// One person out, as the list shows it. A person who goes by a nickname has
// two rows (plain name and nickname), both with the same record.
struct OutRow {
    qint64 Id = 0;        // outofcamp.ID
    qint64 StaffId = 0;
    QString Name;         // the display name
    QDateTime OutDate;
};

// Everybody out, by display name. False when the query failed (reported).
bool LoadOutList(std::vector<OutRow>& rows);

// One record as the form shows it.
struct OutRecord {
    qint64 Id = 0;        // 0: the record is gone
    qint64 Seq = 0;
    qint64 StaffId = 0;
    QDateTime OutDate;
    qint64 OutByUserId = 0;
    QString Notes;
    bool InCamp = false;
    QDateTime InDate;
    qint64 InByUserId = 0;
    QString UpdatedBy;    // the updated-by stamp
};

// Loads one record. False when the query failed (reported); true with
// record.Id 0 when the record is gone.
bool LoadOutRecord(qint64 id, OutRecord& record);

// The form's values for a save.
struct OutEdit {
    qint64 Id = 0;
    qint64 StaffId = 0;   // the person shown (named in the journal text)
    qint64 Seq = 0;       // the record's Seq as loaded
    QString Notes;
    bool InCamp = false;
    bool CheckIn = false; // also check the person in
};

// The journal's text for the edit against the stored row: the person, then
// "InCamp: True/False" when the box changed, "Notes" when the notes changed
// (not only in letter case), and the check-in moment and user.
QString ChangeText(const QString& personName, bool storedInCamp, const QString& storedNotes, const OutEdit& edit,
                   const QDateTime& now);

enum class SaveResult {
    Saved,    // committed; the record's Seq is edit.Seq + 1
    Refused,  // told why (no user logged in, changed or removed meanwhile, checked in already); nothing written
    Unfit,    // the notes are more than their column holds (told, naming the field); nothing written
    Failed,   // a database failure (reported); nothing written
};

// Saves the edit into its record (see above). Needs a logged-in user.
SaveResult Save(const OutEdit& edit);

}  // namespace OutOfCampStore
