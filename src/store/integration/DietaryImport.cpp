// The dietary information import on the import runner: the file's people are
// looked up once before the check pass and once more, locked, inside the
// write transaction; changed diets are journalled and written together.

#include "integration/DietaryImport.h"

#include "data/Batch.h"
#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/FileChooser.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace Integration {

namespace {

using DietaryImportOutcome = DietaryImportResult::Outcome;

// The width of staff.Diet.
constexpr qsizetype kDietaryDietWidth = 255;
constexpr qsizetype kDietaryIdCell = 0;
constexpr qsizetype kDietaryDietCell = 5;

// A person the file names, by external ID.
struct DietaryPerson {
    qint64 StaffID = 0;
    QString Diet;
    QString Name;
    QString Image;   // the row as it stood (journal), read inside the transaction only
    qint64 Count = 0;  // people with this external ID
};
using DietaryPeople = QHash<qint64, DietaryPerson>;

qint64 DietaryExternalID(const ImportLine& line) { return line.Cells[kDietaryIdCell].trimmed().toLongLong(); }

// The people of the lines by external ID; locked: inside the write
// transaction, rows locked and their journal images kept. False after a
// reported failure.
bool DietaryLookUp(const std::vector<ImportLine>& lines, bool locked, DietaryPeople& people)
{
    QList<qint64> ids;
    for (const ImportLine& line : lines) ids << DietaryExternalID(line);
    people.clear();
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT * FROM staff WHERE ExternalID IN (%IN%) ORDER BY StaffID") +
            (locked ? QStringLiteral(" FOR UPDATE") : QString()),
        Batch::Distinct(ids), [&people, locked](Data::RowSet& rows) {
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                DietaryPerson& person = people[rows.Column(QStringLiteral("ExternalID")).IntegerValue()];
                if (++person.Count > 1) continue;
                person.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
                person.Diet = rows.Column(QStringLiteral("Diet")).StringValue();
                person.Name = rows.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
                              rows.Column(QStringLiteral("Lastname")).StringValue();
                if (locked) person.Image = JournalRecord(rows);
            }
        });
}

// Why the line cannot be imported over these people; empty when it can.
QString DietaryLineProblem(const ImportLine& line, const DietaryPeople& people)
{
    const qint64 id = DietaryExternalID(line);
    const auto person = people.constFind(id);
    if (person == people.constEnd()) return QStringLiteral("Person ID %1 does not exist").arg(id);
    if (person->Count > 1) return QStringLiteral("Person ID %1 belongs to %2 people").arg(id).arg(person->Count);
    if (!person->Diet.isEmpty() && line.Cells[kDietaryDietCell].isEmpty())
        return QStringLiteral("You cannot remove existing dietary information (%1)").arg(person->Diet);
    return {};
}

// A diet staff.Diet holds: a character outside the column's set is a bad
// line here, not a write the server refuses inside the transaction.
QString DietaryDietFits(const QString& cell)
{
    Data::Misfit misfit;
    switch (Data::CheckValueFits(QStringLiteral("staff"),
                                 {QStringLiteral("Diet"), cell, QStringLiteral("Dietary Information")}, misfit)) {
    case Data::FitResult::Fits: return {};
    case Data::FitResult::Refused: return misfit.Message;
    case Data::FitResult::Failed: break;
    }
    return QStringLiteral("the column definitions could not be read");
}

bool DietaryRightsHeld() { return Data::UpdatePriv && Data::MealPrepPriv; }

// Writes the diets of the people (StaffID to text), Seq moved on and stamped,
// in few statements. False after a reported failure.
bool DietaryWriteDiets(const QList<qint64>& staffIds, const QHash<qint64, QString>& diets)
{
    for (const QList<qint64>& chunk : Batch::Chunks(staffIds, 1000)) {
        QString cases;
        QVariantList params;
        for (const qint64 id : chunk) {
            cases += QStringLiteral(" WHEN ? THEN ?");
            params << Data::Id(id) << diets.value(id);
        }
        params << Data::Id(Data::CurrentUserID) << Data::SQLNow();
        params += Batch::IdParams(chunk);
        if (!Data::SQLExecute(QStringLiteral("UPDATE staff SET Diet=CASE StaffID") + cases +
                                  QStringLiteral(" END, Seq=Seq+1, UpdateBy=?, UpdateDate=? WHERE StaffID IN (") +
                                  Batch::Marks(chunk.size()) + QLatin1Char(')'),
                              params))
            return false;
    }
    return true;
}

}  // namespace

ImportFormat DietaryImportFormat()
{
    ImportFormat format;
    format.HasHeading = true;
    format.QuotedLineBreaks = true;
    format.Columns = {{QStringLiteral("Person ID"), 0, IDCell()},
                      {QStringLiteral("Last Name"), 0, {}},
                      {QStringLiteral("First Name"), 0, {}},
                      {QStringLiteral("Date of Birth"), 0, {}},
                      {Data::BunkWord, 0, {}},
                      {QStringLiteral("Dietary Information"), kDietaryDietWidth, DietaryDietFits}};
    return format;
}

DietaryImportResult ImportDietaryInformation(const QByteArray& contents)
{
    DietaryImportResult result;
    if (!DietaryRightsHeld()) return result;

    // The people as they stand now, for the check pass.
    ImportFormat format = DietaryImportFormat();
    std::vector<BadLine> foundAgainBelow;
    DietaryPeople before;
    if (!DietaryLookUp(ReadImportLines(contents, format, foundAgainBelow), false, before)) {
        result.Result = DietaryImportOutcome::Failed;
        return result;
    }
    format.Check = [&before](const ImportLine& line) { return DietaryLineProblem(line, before); };

    // Inside the transaction: the people again, locked; what the check decided
    // must still hold.
    DietaryPeople people;
    QHash<qint64, QString> diets;   // StaffID: the diet as the lines so far leave it
    QList<qint64> changed;          // StaffIDs, in the order of their first change
    bool changedMeanwhile = false;
    ImportWriter writer;
    writer.Prepare = [&](const std::vector<ImportLine>& lines) {
        if (!DietaryRightsHeld() || !DietaryLookUp(lines, true, people)) return false;
        for (const ImportLine& line : lines) {
            if (!DietaryLineProblem(line, people).isEmpty()) {
                changedMeanwhile = true;
                return false;
            }
        }
        for (const DietaryPerson& person : std::as_const(people)) diets.insert(person.StaffID, person.Diet);
        return true;
    };
    writer.Write = [&](const ImportLine& line, ImportChanges&) {
        const qint64 staffId = people.value(DietaryExternalID(line)).StaffID;
        const QString& diet = line.Cells[kDietaryDietCell];
        QString& stored = diets[staffId];
        if (stored.compare(diet, Qt::CaseInsensitive) == 0) return true;
        stored = diet;
        ++result.Updated;
        if (!changed.contains(staffId)) changed << staffId;
        return true;
    };
    writer.Finish = [&](ImportChanges&) {
        if (changed.isEmpty()) return true;
        QHash<qint64, const DietaryPerson*> byStaff;
        for (const DietaryPerson& person : std::as_const(people)) byStaff.insert(person.StaffID, &person);
        std::vector<Batch::LogEntry> entries;
        for (const qint64 staffId : std::as_const(changed)) {
            const DietaryPerson* person = byStaff.value(staffId);
            entries.push_back({kLogUpdate, ItemType::Staff, staffId,
                               person->Name + QStringLiteral(" Dietary Information Imported"), person->Image});
        }
        // The journal reports the people to the change feed.
        return Batch::WriteLogEntries(entries) && DietaryWriteDiets(changed, diets);
    };

    // One dietary import at a time, across workstations: a second one is
    // refused plainly rather than meeting the first one's row locks.
    ImportResult run;
    {
        Data::JobLock lock(QStringLiteral("Dietary Information Import"));
        if (!lock.Held()) {
            Data::TellJobRefusal(lock);
            result.Result = DietaryImportOutcome::Refused;
            return result;
        }
        run = RunImportOn(contents, format, writer, QStringLiteral("Dietary Information"));
    }
    result.Bad = run.Bad;
    switch (run.Outcome) {
    case ImportOutcome::Written: result.Result = DietaryImportOutcome::Written; break;
    case ImportOutcome::Unreadable:
        result.Result = DietaryImportOutcome::Unreadable;
        result.Error = run.Error;
        break;
    case ImportOutcome::BadLines: result.Result = DietaryImportOutcome::BadLines; break;
    case ImportOutcome::Cancelled: result.Result = DietaryImportOutcome::Cancelled; break;
    case ImportOutcome::Failed:
        result.Result = changedMeanwhile ? DietaryImportOutcome::ChangedMeanwhile : DietaryImportOutcome::Failed;
        break;
    }
    if (result.Result != DietaryImportOutcome::Written) result.Updated = 0;
    return result;
}

DietaryImportResult ImportDietaryInformationFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        DietaryImportResult result;
        result.Result = DietaryRightsHeld() ? DietaryImportOutcome::Unreadable : DietaryImportOutcome::Refused;
        result.Error = file.errorString();
        return result;
    }
    const QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        DietaryImportResult result;
        result.Result = DietaryRightsHeld() ? DietaryImportOutcome::Unreadable : DietaryImportOutcome::Refused;
        result.Error = file.errorString();
        return result;
    }
    return ImportDietaryInformation(contents);
}

void ImportDietaryInformationCommand()
{
    const auto tell = [](int icon, const QString& message, const QString& explanation = QString()) {
        MessageBox(icon, message, explanation, QString(), QString(), QString(), 1);
    };
    if (!DietaryRightsHeld()) {
        tell(kIconStop, QStringLiteral("You are not authorized to import dietary information."),
             QStringLiteral("It needs the Update and the Meal Planning rights."));
        return;
    }
    const QStringList columns{QStringLiteral("1. Person ID"),    QStringLiteral("2. Last Name"),
                              QStringLiteral("3. First Name"),   QStringLiteral("4. Date of Birth"),
                              QStringLiteral("5. ") + Data::BunkWord, QStringLiteral("6. Dietary Information")};
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Ready to import? Your CSV file needs a heading row that will be ignored, and the "
                                  "following columns:"),
                   columns.join(QLatin1Char('\n')), QStringLiteral("Next"), QStringLiteral("Cancel"), QString(),
                   1) != 1)
        return;

    FileRequest request;
    request.Title = QStringLiteral("Select the import file");
    request.StartFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return;

    const DietaryImportResult result = ImportDietaryInformationFile(path);
    switch (result.Result) {
    case DietaryImportOutcome::Written:
        tell(kIconNote, QStringLiteral("Updated %1 %2").arg(result.Updated).arg(Plural(QStringLiteral("record"), result.Updated)));
        return;
    case DietaryImportOutcome::Unreadable:
        tell(kIconStop, QStringLiteral("The file ") + QFileInfo(path).fileName() + QStringLiteral(" could not be read."),
             result.Error);
        return;
    case DietaryImportOutcome::BadLines:
        tell(kIconStop, QStringLiteral("Import cancelled: nothing was imported."), BadLinesText(result.Bad));
        return;
    case DietaryImportOutcome::ChangedMeanwhile:
        tell(kIconStop,
             QStringLiteral("Import cancelled: people of the file were changed by another user while it was checked. "
                            "Nothing was imported; please try again."));
        return;
    case DietaryImportOutcome::Refused:
    case DietaryImportOutcome::Cancelled:
    case DietaryImportOutcome::Failed:  // the SQL helpers have told it
        return;
    }
}

}  // namespace Integration
