#pragma once
// People: the texts that name a person, small lookups on person rows, the rows
// that hang off a person (skills, requests, go-with links), deleting a person,
// rebuilding time-off tickets and missing-person reports. The cipher key is in
// data/CipherKey.h.
//
// Every lookup runs its own query; a failed query has already been reported by
// the SQL routines and the routine gives its neutral value (empty text, 0, false).

#include "data/CipherKey.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <cstring>
#include <functional>
#include <optional>

namespace People {

// ---- Person texts -------------------------------------------------------------

// The display text of one person: "Firstname Lastname", or "Nickname (Firstname
// Lastname)" when the person goes by the nickname; campers and trainees (type 10
// and above) get " (Bunk)"; then optionally two blanks and the birth date
// (M/d/yyyy), then optionally two blanks and "*" when the notes are not empty.
// Empty for a key without a row.
QString PersonName(qint64 staffId, bool withBirthDate = false, bool withNotesMark = false);
// PersonName of many people with one query; keys without a row are missing from
// the result (PersonName would give the empty text for them). A failed query
// (reported) ends the reading and sets *ok false when ok is given.
QHash<qint64, QString> PersonNames(const QList<qint64>& staffIds, bool withBirthDate = false,
                                   bool withNotesMark = false, bool* ok = nullptr);
// The name part of PersonName from a row's own columns, for lists that read
// them already: "Nickname (Firstname Lastname)" or "Firstname Lastname".
QString NameFromParts(const QString& firstname, const QString& lastname, const QString& nickname, bool useNickname);

// The camp's word for a person type; "Unknown" for codes without one.
QString StaffTypeName(qint64 staffType);
// The person's StaffType; 0 when the query fails or finds no row.
qint64 GetStaffType(qint64 staffId);
// The person's BunkID: 0 without a bunk or without a row; nothing when the
// query failed (the user has been told).
std::optional<qint64> PersonBunkID(qint64 staffId);
// "Q" for a qualification, else "-", "0" or "+" by interest; empty otherwise.
QString InterestMark(qint64 interest, qint64 permission);
// True when the activity needs no qualification or the person holds one.
bool HasPermission(qint64 staffId, qint64 actId);
// The active staff members of a bunk as "First Last (Nick), First Last".
QString BunkStaffNames(qint64 bunkId);
// BunkStaffNames of many bunks with one query; every asked bunk has an entry.
QHash<qint64, QString> BunkStaffNamesOf(const QList<qint64>& bunkIds);
// True when the department is one of the person's three department slots.
bool GetStaffDepts(qint64 staffId, qint64 deptId);

// ---- Barcodes -------------------------------------------------------------------

// The next free barcode number as the database proposes it (nothing reserved); 0 on failure.
qint64 NextBarcode();
// Gives the person the next free barcode and returns it, serialised against other
// users drawing at the same moment, so two people never draw the same number.
// 0 when it could not be drawn (reported) or the person does not exist. Called
// inside an open transaction it draws nothing and gives 0 (told to the trace):
// the number must be committed when the lock is released.
qint64 DrawBarcode(qint64 staffId);
// The name of the database's barcode lock, as an SQL expression (one lock per
// database): whoever gives out barcode numbers holds it until they are committed.
QString BarcodeLockName();
// True when every active camper has a barcode and no non-zero barcode is shared.
bool CountMissingBarcodes();
// The person holding the barcode; 0 for barcode 0 (no query), no row or failure.
qint64 StaffIDFromBarcode(qint64 barcode);

// ---- Skills, qualifications, requests and go-with rows --------------------------

// One skill row of a person as the person editor holds it while editing. The
// texts are held whole; they are the activity's (act.Name, act.Abbrev).
struct SkillRecord {
    qint64 SkillID = 0;
    qint64 ActID = 0;
    qint64 Interest = 0;
    qint64 Source = 0;
    qint64 Permission = 0;
    qint64 Level = 0;
    QString ActName;
    QString Abbrev;
    qint64 UpdateBy = 0;
    bool Deleted = false;
    bool Changed = false;

    QString GetActName() const { return ActName; }
    void SetActName(const QString& text) { ActName = text; }
    QString GetAbbrev() const { return Abbrev; }
    void SetAbbrev(const QString& text) { Abbrev = text; }
};

// Every writer here needs the update right (UpdatePriv); without it
// the writer changes nothing, tells only the trace and gives its neutral result.

// Adds a go-with row for the request (with the request's event). No journal row.
// Returns the new GoWithID, 0 when nothing was added.
qint64 AddGoWith(qint64 requestId, qint64 camperStaffId);
// Each deletes one row after journalling it; false when there was no such row,
// the user lacks the right or the deletion failed (reported). DeleteRequest
// removes only the request row.
bool DeleteSkill(qint64 skillId);
bool DeleteGoWith(qint64 goWithId);
bool DeleteRequest(qint64 requestId);
// Adds a qualification row (Permission 1) for the person and activity; true when
// saved. It needs the camper qualification right (PermissionPriv) as well.
bool AddPermission(qint64 staffId, qint64 actId);

// ---- Deleting a person -----------------------------------------------------------

// The right to store people from the person editor: the update right. Its
// save, Add and Delete check it, and the People window enables OK, Apply, Add
// and Delete by it.
bool MayChangePeople();

// Deletes the person with every row that belongs to the person, one journal row
// for each row removed, in one transaction: all or nothing. The checks are made
// on the locked rows inside it; a refusal ends the transaction and is told
// afterwards, changing nothing: when the user lacks the update right, when there
// are medications and the user lacks the medical right, or when a department
// restriction covers a person who holds staff tickets. True when the person was
// deleted; false after a refusal, a failure (reported) or for a person already gone.
bool DeletePerson(qint64 staffId);
// Whether the user may delete people (MayChangePeople); without it tells the
// refusal and returns false. A caller that asks before deleting checks this
// first, so that a user who may not delete is asked nothing.
bool CheckDeleteRight(qint64 staffId);
// The batch form of DeletePerson for many chosen people. First the checks of
// DeletePerson for every one of them, each refusal told in the people's
// order; then the others are deleted in one transaction, with the journal rows
// DeletePerson writes, reporting progress (title, caption) through the
// progress seam. A person refused inside the transaction (changed meanwhile)
// is skipped and traced; one already gone is skipped. The deletion runs one
// set-based statement per table for all of them (the journal rows go in
// thousands to a statement), and leaves the rows and journal rows that
// DeletePerson for each of them in turn would leave, in that order. Cancel or a failure
// rolls the whole transaction back. The number of people deleted; -1 after
// a cancel or a failure (reported), when nothing was deleted.
qsizetype DeletePeople(const QList<qint64>& staffIds, const QString& title, const QString& caption);

// ---- Time off ----------------------------------------------------------------------

// Rebuilds the person's time-off tickets for days of camp firstDay..lastDay
// (inclusive): removes those in the range and adds them again from the person's
// time-off plan or weekly day off and night off. Nothing outside the range is
// touched, and no ticket the person already holds is added twice. When some of
// the slots fall outside the person's dates, asks once for the person, before
// anything is written. True when the rebuild was written or had nothing to do;
// false without the update right (nothing changed, told only to the trace) or
// after a reported failure (nothing changed either).
bool UpdateTimeOff(qint64 staffId, qint64 firstDay, qint64 lastDay);
// The same for several people (the time-off window), in one transaction; the
// work on each person is reported through the progress seam, whose cancel
// (before anything is written) leaves everything as it was and gives false.
//
// A rebuild holds the job lock kTimeOffJob (Data::JobLock), except while a
// question waits: while another rebuild holds it, here or on another
// workstation, nothing is done, the refusal is told and the answer is false.
// What it writes is read inside its transaction, the people's rows locked
// first: a change saved while the progress was shown or a question waited
// (a plan, a day off, a ticket) is followed, not overwritten or missed.
inline const QString kTimeOffJob = QStringLiteral("Time Off Rebuild");
bool UpdateTimeOff(const QList<qint64>& staffIds, qint64 firstDay, qint64 lastDay);

// ---- Missing persons ----------------------------------------------------------------

// Stores one report of a person missing from (extra false) or extra at an event.
// Returns the new report's key, 0 when nothing was stored.
qint64 ReportMissingPerson(qint64 eventId, qint64 staffId, bool extra);
// Shows the missing-persons window when forced or when unresolved reports exist,
// unless it is shown already.
void ShowMissingPersons(bool force);
// The same with the number of unresolved reports counted already (no query).
void ShowMissingPersonsCounted(qint64 unresolved);
// The join from a report (missingperson) to the out-of-camp row its person is
// out on now, as " LEFT JOIN outofcamp ON ...": the person's open row
// (InByUserID 0) checked out last. A report meets at most one row, and none
// while its person is in camp, whatever rows of earlier check-outs exist.
QString MissingPersonOutJoin();
// The number of unresolved reports as a scalar subquery for a select list.
// Every unresolved report counts once, out of camp or not.
QString UnresolvedReportCountSql();
// The window is shown; its close clears it.
extern bool MissingPersonsShown;
// What ShowMissingPersons calls to show the window (the missing-persons window
// installs itself here; tests install a recorder). While none is set nothing
// shows and MissingPersonsShown stays false.
using MissingPersonsOpener = std::function<void()>;
void SetMissingPersonsOpener(MissingPersonsOpener opener);

// Puts the module's state back to its start: the cipher key base and the shown
// flag of the missing-persons window (the installed opener stays).
void ResetState();

}  // namespace People
