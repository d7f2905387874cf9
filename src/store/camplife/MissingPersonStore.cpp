/*
 * Lists, loads and saves the reports in missingperson, together with display texts for their
 * person and event. LoadList and LoadReport share one select and one way of building the person's
 * text, so a person who is out of camp carries the same remark in both. LoadReport hands out the
 * row's MPID and Seq, and Save needs them back in its ReportEdit: Data::SaveGuarded finds the row
 * by the first and detects another user's change by the second. Save compares the edit with the
 * row as read again for the save, and ChangeText turns the differences into the journal text.
 */
#include "camplife/MissingPersonStore.h"

#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/GuardedSave.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/SQL.h"
#include "data/TextEncoding.h"
#include "model/EventTexts.h"
#include "model/People.h"

#include <QStringList>

namespace MissingPersonStore {

namespace {

const QString kMissingPersonTable = QStringLiteral("missingperson");
const QString kMissingPersonKey = QStringLiteral("MPID");

// The report's columns with the reason and in-camp mark of its person's
// current out-of-camp row (NULL when the person is not out).
QString MissingPersonSelect(const QString& reportColumns)
{
    // The result ends after the join, so the caller appends its own WHERE. Report columns should
    // be given with the table name, as outofcamp is joined in and may have columns of the same
    // name. The two aliases are what MissingPersonPersonText reads.
    return QStringLiteral("SELECT ") + reportColumns +
           QStringLiteral(", outofcamp.Notes AS OutNotes, outofcamp.InCamp AS OutInCamp FROM missingperson") +
           People::MissingPersonOutJoin();
}

QString MissingPersonPersonText(const Data::RowSet& rows, const QString& name)
{
    return PersonText(name, rows.Column(QStringLiteral("OutNotes")).StringValue(),
                      rows.Column(QStringLiteral("OutInCamp")).BooleanValue());
}

}  // namespace

// The notes alone decide whether a remark is added: with empty notes the plain name comes back,
// whatever outInCamp says. With the notes "Dentist" the result is "NAME (Out of camp: Dentist)",
// or the "Not at ... or Activities: Dentist" form when the person is still in camp.
QString PersonText(const QString& name, const QString& outNotes, bool outInCamp)
{
    if (outNotes.isEmpty()) return name;
    if (outInCamp)
        return name + QStringLiteral(" (Not at ") + Data::BunkWord + QStringLiteral(" or Activities: ") + outNotes +
               QLatin1Char(')');
    return name + QStringLiteral(" (Out of camp: ") + outNotes + QLatin1Char(')');
}

bool LoadList(std::vector<ListRow>& rows)
{
    // Cleared first, so any failure below leaves the caller an empty list and not the old one.
    rows.clear();
    Data::RowSet found;
    // Open reports always show; resolved ones stay for a while on the same day. The test compares
    // whole hours: one resolved at 9:05 or 9:50 shows until 11:59, since 9+2>=11, and is gone at
    // 12:00. The date test also drops it at midnight. Open reports (0) sort before resolved ones
    // (1), the oldest first.
    if (!Data::SQLSelect(found, MissingPersonSelect(QStringLiteral("missingperson.MPID, missingperson.StaffID, "
                                                                   "missingperson.EventID, missingperson.Extra, "
                                                                   "missingperson.ReportDate, missingperson.Resolved")) +
                                    QStringLiteral(" WHERE missingperson.Resolved=0 OR "
                                                   "(DATE(missingperson.ResolvedDate)=CURRENT_DATE() AND "
                                                   "HOUR(missingperson.ResolvedDate)+2>=HOUR(NOW())) "
                                                   "ORDER BY missingperson.Resolved, missingperson.ReportDate, "
                                                   "missingperson.MPID")))
        return false;
    // The first pass only collects ids, so that names and event texts are read in one call each
    // instead of once per report. An id may occur twice, which is harmless because the results are
    // looked up by id.
    QList<qint64> people;
    QList<qint64> events;
    for (; !found.AfterLastRow(); found.MoveNext()) {
        people << found.Column(QStringLiteral("StaffID")).IntegerValue();
        events << found.Column(QStringLiteral("EventID")).IntegerValue();
    }
    // A failed read of the names or texts (reported) lists nothing, never
    // reports without them.
    bool namesRead = true, textsRead = true;
    const QHash<qint64, QString> names = People::PersonNames(people, false, false, &namesRead);
    if (!namesRead) return false;
    const QHash<qint64, QString> descriptions = Events::EventDescriptions(events, false, &textsRead);
    if (!textsRead) return false;
    rows.reserve(size_t(found.RowCount()));
    // The first pass left the row set behind its last row, so it must go back to the start.
    for (found.MoveFirst(); !found.AfterLastRow(); found.MoveNext()) {
        ListRow row;
        row.MPID = found.Column(QStringLiteral("MPID")).IntegerValue();
        row.Resolved = found.Column(QStringLiteral("Resolved")).BooleanValue();
        row.Extra = found.Column(QStringLiteral("Extra")).IntegerValue();
        row.ReportDate = found.Column(QStringLiteral("ReportDate")).DateTimeValue();
        // An id missing from the hash gives an empty name or event text; the report is still
        // listed.
        row.Person = MissingPersonPersonText(found, names.value(found.Column(QStringLiteral("StaffID")).IntegerValue()));
        row.Event = descriptions.value(found.Column(QStringLiteral("EventID")).IntegerValue());
        rows.push_back(std::move(row));
    }
    return true;
}

// Returns false only when the query fails. A report that no longer exists gives true with a
// freshly constructed Report, so the caller has to look at MPID to tell the two apart.
bool LoadReport(qint64 mpid, Report& report)
{
    report = Report();
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, MissingPersonSelect(QStringLiteral("missingperson.*")) +
                                   QStringLiteral(" WHERE missingperson.MPID=?"),
                         {Data::Id(mpid)}))
        return false;
    if (rows.AfterLastRow()) return true;
    report.MPID = mpid;
    report.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
    report.StaffId = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    report.EventId = rows.Column(QStringLiteral("EventID")).IntegerValue();
    report.Extra = rows.Column(QStringLiteral("Extra")).IntegerValue();
    report.ReportDate = rows.Column(QStringLiteral("ReportDate")).DateTimeValue();
    // Both notes go through ToUTF8, as the stored notes do in Save, so the loaded and the stored
    // text can be compared in the same form.
    report.ReportNotes = ToUTF8(rows.Column(QStringLiteral("ReportNotes")).StringValue());
    report.Resolved = rows.Column(QStringLiteral("Resolved")).BooleanValue();
    report.ResolvedDate = rows.Column(QStringLiteral("ResolvedDate")).DateTimeValue();
    report.ResolvedNotes = ToUTF8(rows.Column(QStringLiteral("ResolvedNotes")).StringValue());
    // Copied out here because the row set is closed before the user names are looked up.
    const qint64 reportedBy = rows.Column(QStringLiteral("ReportByUserID")).IntegerValue();
    const qint64 resolvedBy = rows.Column(QStringLiteral("ResolvedByUserID")).IntegerValue();
    report.Person = MissingPersonPersonText(rows, People::PersonName(report.StaffId, false, false));
    rows.Close();
    report.Event = Events::EventDescription(report.EventId, 1, true, true);
    report.ReportedBy = UserFullName(reportedBy);
    report.ResolvedBy = UserFullName(resolvedBy);
    return true;
}

// Builds the journal text, its parts joined by "; ". Changed notes are only named, while the other
// parts carry the new value: "Updated Missing Person NAME; Report Notes; Resolved: True".
QString ChangeText(const QString& personName, const QString& currentUserName, const StoredReport& stored,
                   const ReportEdit& edit, const QDateTime& now)
{
    QStringList parts{QStringLiteral("Updated Missing Person ") + personName};
    // Notes that differ only in upper and lower case are not named here, although Save writes them
    // all the same.
    if (edit.ReportNotes.compare(stored.ReportNotes, Qt::CaseInsensitive) != 0) parts << QStringLiteral("Report Notes");
    if (edit.Resolved != stored.Resolved)
        parts << QStringLiteral("Resolved: ") + (edit.Resolved ? QStringLiteral("True") : QStringLiteral("False"));
    // Save stores the current user each time, so this part appears whenever the row held a
    // different user id before.
    if (stored.ResolvedByUserId != Data::CurrentUserID) parts << QStringLiteral("Resolved by: ") + currentUserName;
    if (edit.ResolvedTimeChanged)
        parts << QStringLiteral("Resolved Date: ") + (edit.Resolved ? DateTimeText(now) : QString());
    if (edit.ResolvedNotes.compare(stored.ResolvedNotes, Qt::CaseInsensitive) != 0)
        parts << QStringLiteral("Resolved Notes");
    return parts.join(QStringLiteral("; "));
}

// Checks the login and the lengths of the notes first, then writes through the guarded save.
// Nothing is written unless the result is Saved.
SaveResult Save(const ReportEdit& edit)
{
    Data::SaveRefusal refusal;
    // The user's id is written into the row, so a save without a login would have no valid id to
    // store.
    if (Data::CurrentUserID <= 0) {
        refusal.Set(QStringLiteral("You must be logged in to save this record."));
        refusal.Show();
        return SaveResult::Refused;
    }
    switch (Data::CheckValuesFit(kMissingPersonTable,
                                 {{QStringLiteral("ReportNotes"), edit.ReportNotes, QStringLiteral("Report Notes")},
                                  {QStringLiteral("ResolvedNotes"), edit.ResolvedNotes,
                                   QStringLiteral("Resolved Notes")}})) {
    case Data::FitResult::Fits: break;
    case Data::FitResult::Refused: return SaveResult::Refused;
    case Data::FitResult::Failed: return SaveResult::Failed;
    }
    // Read before the transaction: the names for the journal text.
    const QString personName = People::PersonName(edit.StaffId, false, false);
    const QString currentUserName = UserFullName(Data::CurrentUserID);

    Data::GuardedSave save;
    save.ItemType = ItemType::MissingPerson;
    save.Table = kMissingPersonTable;
    save.KeyColumn = kMissingPersonKey;
    save.Key = edit.MPID;
    save.Seq = edit.Seq;
    // Captures the locals by reference, so it may only run while Save is still active, as it does
    // inside SaveGuarded. The row it gets is the stored one, so the journal text describes the
    // change against the database and not against what was loaded earlier. It has no refusal of
    // its own and always lets the save go on.
    save.Build = [&](const Data::RowSet& row, Data::GuardedRowChange& change, Data::SaveRefusal&) {
        // Taken once, so that the time in the journal text and the time written to the row cannot
        // differ for a resolved report.
        const QDateTime now = QDateTime::currentDateTime();
        StoredReport stored;
        stored.ReportNotes = ToUTF8(row.Column(QStringLiteral("ReportNotes")).StringValue());
        stored.Resolved = row.Column(QStringLiteral("Resolved")).BooleanValue();
        stored.ResolvedByUserId = row.Column(QStringLiteral("ResolvedByUserID")).IntegerValue();
        stored.ResolvedNotes = ToUTF8(row.Column(QStringLiteral("ResolvedNotes")).StringValue());
        change.Text = ChangeText(personName, currentUserName, stored, edit, now);
        change.Values = {{QStringLiteral("ReportNotes"), edit.ReportNotes},
                         {QStringLiteral("Resolved"), Data::Id(edit.Resolved ? 1 : 0)},
                         {QStringLiteral("ResolvedByUserID"), Data::Id(Data::CurrentUserID)},
                         {QStringLiteral("ResolvedNotes"), edit.ResolvedNotes}};
        // Without a changed resolved time the column is left out, and the stored date stays as it
        // is.
        if (edit.ResolvedTimeChanged) change.Values.emplace_back(QStringLiteral("ResolvedDate"), now);
        return true;
    };
    switch (Data::SaveGuarded(save, refusal)) {
    case Data::GuardedSaveResult::Saved: return SaveResult::Saved;
    // The message is shown only after SaveGuarded has returned, so no transaction waits for the
    // user to close it.
    case Data::GuardedSaveResult::Refused: refusal.Show(); return SaveResult::Refused;
    case Data::GuardedSaveResult::Failed: break;
    }
    return SaveResult::Failed;
}

}  // namespace MissingPersonStore
