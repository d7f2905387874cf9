// The people of an import file, decided in memory and written together.

#include "integration/PeopleImportPlan.h"
#include "integration/ImportRowUpdates.h"
#include "integration/PeopleImports.h"

#include "data/Batch.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/FileChooser.h"
#include "data/ItemTypes.h"
#include "data/MessageBox.h"
#include "data/SQL.h"

#include <QFile>
#include <QSet>
#include <QStandardPaths>


namespace Integration {

// Turns the checked lines of a people file into staff rows and tells the user how the import
// ended. AskForPeopleFile delivers the bytes, and the cell checks judge single cells before the
// converters below them read the values. ReadPeople must come first on the plan, because it
// empties it and loads the stored people; PersonFor then finds or adds a person, and Write stores
// the result. people_ holds the persons and byExternalId_ their positions in it, so both must grow
// together. EndPeopleImport turns the run's outcome into the result and its message.
QString PeopleImportedText(qint64 added, qint64 updated, const QString& people)
{
    return QStringLiteral("Imported %1 new %3, Updated %2 existing %3").arg(added).arg(updated).arg(people);
}

void TellPeopleImportEnd(const PeopleImportResult& result, const QString& people)
{
    switch (result.End) {
    case PeopleImportEnd::Imported:
        MessageBox(kIconNote, PeopleImportedText(result.Added, result.Updated, people), result.Remarks,
                   QString(), QString(), QString(), 1);
        break;
    case PeopleImportEnd::BadLines:
        MessageBox(kIconStop,
                   QStringLiteral("Some lines cannot be imported, so nothing was imported. Fix the problem and "
                                  "import again."),
                   BadLinesText(result.Bad), QString(), QString(), QString(), 1);
        break;
    case PeopleImportEnd::Changed:
        MessageBox(kIconStop,
                   QStringLiteral("Another user changed the camp's data while the file was checked, so nothing was "
                                  "imported. Import the file again."),
                   QString(), QString(), QString(), QString(), 1);
        break;
    case PeopleImportEnd::Cancelled:
        MessageBox(kIconNote, QStringLiteral("The import was cancelled; nothing was imported."), QString(), QString(),
                   QString(), QString(), 1);
        break;
    // Aborted, NotStarted and Failed show no message here.
    default: break;
    }
}

// Remarks and Bad are not set here but are shown in the closing message, so the caller fills them
// in result beforehand. The counts are copied only for a written run.
void EndPeopleImport(const ImportResult& run, const PeopleImportPlan& plan, bool changed, bool aborted,
                     const QString& people, PeopleImportResult& result)
{
    switch (run.Outcome) {
    case ImportOutcome::Written:
        result.End = PeopleImportEnd::Imported;
        result.Added = plan.Added();
        result.Updated = plan.Updated();
        break;
    // A run the user aborted also arrives as BadLines; only the flag tells the two apart. In the
    // same way, changed splits Failed below.
    case ImportOutcome::BadLines: result.End = aborted ? PeopleImportEnd::Aborted : PeopleImportEnd::BadLines; break;
    case ImportOutcome::Cancelled: result.End = PeopleImportEnd::Cancelled; break;
    case ImportOutcome::Unreadable: result.End = PeopleImportEnd::NotStarted; break;
    case ImportOutcome::Failed: result.End = changed ? PeopleImportEnd::Changed : PeopleImportEnd::Failed; break;
    }
    TellPeopleImportEnd(result, people);
}

bool AskForPeopleFile(const QString& columns, QByteArray& contents)
{
    contents.clear();
    // Only the first button, Next, answers 1; with any other answer the function returns false and
    // contents stays empty.
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Ready to import? Your CSV file needs a heading row that will be ignored, and the "
                                  "following columns:"),
                   columns, QStringLiteral("Next"), QStringLiteral("Cancel"), QString(), 1) != 1)
        return false;
    const QString path = ChooseFile({false, QStringLiteral("Select the import file"),
                                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QString(),
                                     QString()});
    if (path.isEmpty()) return false;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        contents = file.readAll();
        // readAll gives no error of its own, only fewer or no bytes, so the file's error state
        // decides whether the contents are complete.
        if (file.error() == QFileDevice::NoError) return true;
    }
    // Drops what a failed read may have left, so that false never comes with half a file.
    contents.clear();
    MessageBox(kIconStop, QStringLiteral("The import file cannot be read."), file.errorString(), QString(), QString(),
               QString(), 1);
    return false;
}

CellCheck ExternalIDCell()
{
    // The lambda keeps its own copy of the check, since it outlives this call.
    const CellCheck id = IDCell();
    return [id](const QString& cell) -> QString {
        QString why = id(cell);
        // The number is compared only once IDCell has accepted the cell, so its reason comes
        // first. 4294967295 passes, 4294967296 is refused.
        if (why.isEmpty() && cell.trimmed().toLongLong() > kMaxExternalID)
            why = QStringLiteral("the ID %1 is above %2").arg(cell.trimmed()).arg(kMaxExternalID);
        return why;
    };
}

CellCheck StaffTextCell(const QString& column, const QString& label)
{
    return [column, label](const QString& cell) -> QString {
        Data::Misfit misfit;
        switch (Data::CheckValueFits(QStringLiteral("staff"), {column, cell, label}, misfit)) {
        case Data::FitResult::Fits: return {};
        case Data::FitResult::Refused: return misfit.Message;
        // Column definitions that cannot be read make the cell bad instead of letting it through
        // unchecked.
        case Data::FitResult::Failed: break;
        }
        return QStringLiteral("the column definitions could not be read");
    };
}

// toLongLong gives 0 for text that is not a number, so the cell must have passed its check before.
qint64 ExternalIDOf(const QString& cell) { return cell.trimmed().toLongLong(); }

std::optional<QDateTime> DateOf(const QString& cell)
{
    const QString text = cell.trimmed();
    if (text.isEmpty()) return std::nullopt;
    return ParseDate(text);
}

qint64 GenderCode(const QString& cell)
{
    const QString word = cell.trimmed().toUpper();
    if (word == QLatin1String("M") || word == QLatin1String("MALE")) return 1;
    if (word == QLatin1String("F") || word == QLatin1String("FEMALE")) return 2;
    return 0;
}

QString NameKey(const QString& name)
{
    // Only plain spaces at the end are cut: "Smith  " and "SMITH" both become "smith", while "
    // Smith" keeps its leading blank and stays different.
    qsizetype end = name.size();
    while (end > 0 && name[end - 1] == QLatin1Char(' ')) --end;
    return name.left(end).toCaseFolded();
}

void ImportedPerson::Set(const QString& column, const QVariant& value)
{
    // Replacing in place keeps each column once in the list: A=1, B=2, then A=3 leaves A=3, B=2.
    for (auto& [name, stored] : Values) {
        if (name == column) {
            stored = value;
            return;
        }
    }
    Values.emplace_back(column, value);
}

bool PeopleImportPlan::ReadPeople(const std::vector<ImportLine>& lines, int idColumn)
{
    people_.clear();
    byExternalId_.clear();
    added_ = updated_ = 0;
    counted_.clear();
    QList<qint64> ids;
    // An ID on several lines is asked for once, in the order of its first line.
    QSet<qint64> seen;
    for (const ImportLine& line : lines) {
        const qint64 id = ExternalIDOf(line.Cells.at(idColumn));
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    // Each ID falls in one piece, so the first row of an ID is its lowest key.
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT StaffID, ExternalID, Barcode, Seq FROM staff WHERE ExternalID IN (%IN%) "
                       "ORDER BY StaffID FOR UPDATE"),
        ids, [this](Data::RowSet& rows) {
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                const qint64 externalId = rows.Column(QStringLiteral("ExternalID")).IntegerValue();
                // Rows come by rising StaffID, so the first one seen wins and later rows with the
                // same ExternalID are left out of the plan.
                if (byExternalId_.count(externalId)) continue;
                ImportedPerson person;
                person.StaffID = rows.Column(QStringLiteral("StaffID")).IntegerValue();
                person.ExternalID = externalId;
                person.Barcode = rows.Column(QStringLiteral("Barcode")).IntegerValue();
                person.Seq = rows.Column(QStringLiteral("Seq")).IntegerValue();
                byExternalId_[externalId] = people_.size();
                people_.push_back(std::move(person));
            }
        });
}

// The reference points into people_, and adding a person can move that vector's elements. Use it
// only until the next call. The names count only when the person is added here; for a known ID
// they are ignored.
ImportedPerson& PeopleImportPlan::PersonFor(qint64 externalId, const QString& firstname, const QString& lastname,
                                            bool& added)
{
    const auto found = byExternalId_.find(externalId);
    added = found == byExternalId_.end();
    if (!added) {
        const size_t index = found->second;
        // counted_ is grown only when needed, so it may be shorter than people_; a missing entry
        // means not yet counted.
        if (counted_.size() <= index) counted_.resize(index + 1, false);
        // A person added by this file never counts as updated: a new ID on three lines gives one
        // added and none updated.
        if (!people_[index].New && !counted_[index]) {
            counted_[index] = true;
            ++updated_;
        }
        return people_[index];
    }
    ++added_;
    ImportedPerson person;
    person.ExternalID = externalId;
    person.New = true;
    person.Firstname = firstname;
    person.Lastname = lastname;
    // The size before the push is the position the new person gets.
    byExternalId_[externalId] = people_.size();
    people_.push_back(std::move(person));
    return people_.back();
}

bool PeopleImportPlan::Write(ImportChanges& changes)
{
    // The new people first, in file order (keys in that order), with the
    // columns only a new person gets.
    std::vector<size_t> fresh;
    // rows and fresh run in parallel: with person 0 stored and 1 and 2 new, fresh is {1, 2} and
    // the first key returned belongs to person 1.
    std::vector<QVariantList> rows;
    for (size_t i = 0; i < people_.size(); ++i) {
        if (!people_[i].New) continue;
        fresh.push_back(i);
        rows.push_back({Data::Id(people_[i].ExternalID), people_[i].Firstname, people_[i].Lastname});
    }
    if (!rows.empty()) {
        QList<qint64> keys;
        if (!Batch::InsertRowsWithKeys(ItemType::Staff,
                                       {QStringLiteral("ExternalID"), QStringLiteral("Firstname"),
                                        QStringLiteral("Lastname")},
                                       rows, keys) ||
            keys.size() != qsizetype(fresh.size()))
            return false;
        // The keys must be in place before the updates below, which find their rows by StaffID.
        for (size_t i = 0; i < fresh.size(); ++i) people_[fresh[i]].StaffID = keys.at(qsizetype(i));
    }

    // Then every person's columns, Seq moved on from the row as it was read
    // (locked since) or inserted.
    std::vector<RowUpdate> updates;
    updates.reserve(people_.size());
    for (const ImportedPerson& person : people_) {
        RowUpdate update{person.StaffID, person.Values};
        // Seq goes into the update's copy of the values, not into the plan. A stored 4 becomes 5,
        // and a new person starts at 1.
        update.Values.emplace_back(QStringLiteral("Seq"), Data::Id(person.Seq + 1));
        updates.push_back(std::move(update));
    }
    if (!UpdateRows(QStringLiteral("staff"), QStringLiteral("StaffID"), updates)) return false;
    // Changes are noted only after all updates have succeeded; by now the new people have their
    // keys too.
    for (const ImportedPerson& person : people_) changes.Add(ItemType::Staff, person.StaffID);
    return true;
}

}  // namespace Integration
