#pragma once
// The log of people reported missing from an event or found extra at one
// (rows of missingperson): the list of open and recently resolved reports,
// one report as the form shows it, and the save of its notes and resolution.
// No widgets here.
//
// A report is paired with the out-of-camp row its person is out on now (the
// open row checked out last, People::MissingPersonOutJoin), whose reason
// qualifies the person's name; a report is listed once, whatever out-of-camp
// rows its person has.
//
// A save is one guarded transaction (Data::SaveGuarded): the row is read
// again, refused when it is gone or when another user saved it since it was
// loaded, journalled with the row as it stood, and written with Seq one
// higher by UPDATE ... WHERE MPID=? AND Seq=?. A refused or failed save writes
// nothing, no journal row either. Refusals are told once the transaction has
// ended.

#include <QDateTime>
#include <QString>

#include <vector>

namespace MissingPersonStore {

// One row of the list.
struct ListRow {
    qint64 MPID = 0;
    bool Resolved = false;
    qint64 Extra = 0;        // 0 missing, anything else extra
    QDateTime ReportDate;
    QString Person;          // the person text (PersonText)
    QString Event;           // the event's level-1 description, without the date
};

// The open reports and those resolved today within the current hour or the
// two before it (by the database server's clock: a report resolved at any
// minute of hour h is listed until the end of hour h + 2, never past
// midnight); open ones first, each group by report time. The names and the
// event texts are read with one query each. False when a query failed
// (reported).
bool LoadList(std::vector<ListRow>& rows);

// The person's name with the reason of the out-of-camp row joined to the
// report: " (Not at <bunk word> or Activities: <reason>)" while the person is in
// camp, else " (Out of camp: <reason>)"; the name alone without a reason.
QString PersonText(const QString& name, const QString& outNotes, bool outInCamp);

// One report as the form shows it.
struct Report {
    qint64 MPID = 0;         // 0: the report is gone
    qint64 Seq = 0;
    qint64 StaffId = 0;
    qint64 EventId = 0;
    qint64 Extra = 0;
    QString Person;          // PersonText
    QString Event;           // the level-1 description with the day and period
    QDateTime ReportDate;
    QString ReportedBy;      // the full name of the reporting user
    QString ReportNotes;
    bool Resolved = false;
    QDateTime ResolvedDate;
    QString ResolvedBy;      // the full name of the resolving user
    QString ResolvedNotes;
};

// Loads one report. False when a query failed (reported); true with
// report.MPID 0 when the report is gone.
bool LoadReport(qint64 mpid, Report& report);

// The form's values for a save.
struct ReportEdit {
    qint64 MPID = 0;
    qint64 StaffId = 0;                // the person (named in the journal text)
    qint64 Seq = 0;                    // the report's Seq as loaded
    QString ReportNotes;
    bool Resolved = false;
    bool ResolvedTimeChanged = false;  // the Resolved box was clicked since loading: ResolvedDate is written
    QString ResolvedNotes;
};

// What a save compares the edit with: the report as it is stored now.
struct StoredReport {
    QString ReportNotes;
    bool Resolved = false;
    qint64 ResolvedByUserId = 0;
    QString ResolvedNotes;
};

// The journal's text: "Updated Missing Person <name>", then, separated by
// "; ", "Report Notes" when those notes changed (beyond letter case),
// "Resolved: True/False" when the mark changed, "Resolved by: <full name>"
// when the current user was not the resolver, "Resolved Date: <now>" (empty
// after the mark was cleared) when the mark was clicked, and "Resolved Notes"
// when those notes changed.
QString ChangeText(const QString& personName, const QString& currentUserName, const StoredReport& stored,
                   const ReportEdit& edit, const QDateTime& now);

enum class SaveResult {
    Saved,    // committed; the report's Seq is edit.Seq + 1
    Refused,  // told why (nobody logged in, notes too long, changed or removed meanwhile); nothing written
    Failed,   // a database failure (reported); nothing written
};

// Saves the edit into its report: the notes, the mark (1 or 0), the current
// user as resolver, and ResolvedDate now when the mark was clicked. Needs a
// logged-in user.
SaveResult Save(const ReportEdit& edit);

}  // namespace MissingPersonStore
