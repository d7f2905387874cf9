// The medication import: check pass against the people and medications the
// file names, then one transaction that writes one row per medication.

#include "integration/MedicationImport.h"

#include "data/Batch.h"
#include "data/Cipher.h"
#include "data/ColumnFit.h"
#include "data/Connection.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/FileChooser.h"
#include "data/ItemTypes.h"
#include "data/JobLock.h"
#include "data/MessageBox.h"
#include "data/SQL.h"
#include "integration/ImportRowUpdates.h"
#include "integration/ImportRunner.h"
#include "integration/PeopleImportPlan.h"
#include "model/People.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStandardPaths>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace MedicationImport {

namespace {

// Names the job for both the lock and BeforeDecidedWrite, so the two must keep using the same
// text.
const QString kMedJob = QStringLiteral("Medication Import");

// The cells of a line, in file order.
enum MedCell { kMedPersonID, kMedLastName, kMedFirstName, kMedID, kMedName, kMedDose, kMedTime, kMedStart, kMedEnd,
               // Used as indexes into ImportLine::Cells, so the order must match the columns
               // MedFormat lists. ReadImportLines passes on lines with exactly that many cells,
               // which keeps the indexes in range.
               kMedNotes, kMedCells };

// In characters, before the 14 of "...(truncated)" are added: the longest text enciphered for
// Notes has 164.
constexpr qsizetype kMedNotesKept = 150;

// The time words of cell 7 and the columns they set, in the order of the columns.
const std::array<const char*, 5> kMedTimeWords = {"Breakfast", "Lunch", "Dinner", "Bedtime", "AsNeeded"};
// Paired by index with kMedTimeWords and with MedWrite::Times: "AsNeeded" is index 4 and sets PRN.
// Reordering one of the arrays alone would set the wrong column.
const std::array<const char*, 5> kMedTimeColumns = {"Breakfast", "Lunch", "Dinner", "BedTime", "PRN"};

// The index of the time word (letter case does not count); -1 for none.
int MedTimeIndex(const QString& cell)
{
    // The cell is compared as it stands: "lunch" gives 1, while "Lunch " with a blank after it
    // gives -1 and makes a bad line.
    for (size_t i = 0; i < kMedTimeWords.size(); ++i)
        if (cell.compare(QLatin1String(kMedTimeWords[i]), Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// A last name compared as the server's collation compares it: trailing blanks and letter case do not count.
QString MedCollated(const QString& text)
{
    // Only trailing spaces go, leading ones still count: "SMITH  " and "Smith" both become
    // "smith".
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    return text.left(end).toCaseFolded();
}

// The notes as stored: more than 150 characters keep their first 150 and "...(truncated)".
QString MedNotesKept(const QString& notes)
{
    // Counted and cut in whole code points, so a character stored as two QChars is neither counted
    // twice nor split at the cut. A note of 150 characters stays as it is; one of 151 loses its
    // last character and gets the suffix.
    const QList<uint> characters = notes.toUcs4();
    if (characters.size() <= kMedNotesKept) return notes;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), kMedNotesKept) +
           QStringLiteral("...(truncated)");
}

// Text that is not a number, or is past 64 bits, gives 0. Callers that run before the checks
// therefore test for a number above 0; later ones run on cells already found good.
qint64 MedNumber(const QString& cell) { return cell.trimmed().toLongLong(); }

struct MedPerson {
    qint64 StaffID = 0;
    QString Lastname;
};
// A stored medication as it was read. The default MedID of 0 stands for no row: QHash::value
// returns it for a number that is not found, and Finish then inserts.
struct MedRow {
    qint64 MedID = 0;
    qint64 StaffID = 0;
    // Read under the row lock in the writing pass; Finish adds the number of merged lines to it.
    qint64 Seq = 0;
    // Lets Prepare see a change between the two reads: a different Seq, person or MedID makes the
    // rows unequal.
    bool operator==(const MedRow&) const = default;
};

// What the lines are checked and written against.
struct MedLookups {
    QHash<qint64, std::vector<MedPerson>> People;  // active people by ExternalID, in StaffID order
    QHash<qint64, MedRow> Medications;             // the first row of each ExternalMedID
};

// The people and medications the lines name, one query each (for each 500
// numbers). False after a failure (reported).
bool ReadMedLookups(const std::vector<Integration::ImportLine>& lines, bool forUpdate, MedLookups& lookups)
{
    // Called twice for one import: without locks to decide the lines, then inside the transaction
    // with the medication rows locked. Numbers that are not above 0 are left out here;
    // DecideMedLines gives the reason for those lines.
    QList<qint64> people, medications;
    for (const Integration::ImportLine& line : lines) {
        if (MedNumber(line.Cells[kMedPersonID]) > 0) people << MedNumber(line.Cells[kMedPersonID]);
        if (MedNumber(line.Cells[kMedID]) > 0) medications << MedNumber(line.Cells[kMedID]);
    }
    if (!Data::SQLSelectInChunks(QStringLiteral("SELECT StaffID, ExternalID, Lastname FROM staff WHERE Active<>0 "
                                                "AND ExternalID IN (%IN%) ORDER BY StaffID"),
                                 Batch::Distinct(people), [&](Data::RowSet& rows) {
                                     // More than one active person may carry the same external ID,
                                     // so all are kept and the last name picks among them.
                                     lookups.People[rows.Column(QStringLiteral("ExternalID")).IntegerValue()].push_back(
                                         {rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                          rows.Column(QStringLiteral("Lastname")).StringValue()});
                                 }))
        return false;
    // FOR UPDATE holds the medication rows until the transaction ends, so the Seq and owner read
    // here still stand when Finish writes.
    return Data::SQLSelectInChunks(
        QStringLiteral("SELECT MedID, StaffID, ExternalMedID, Seq FROM medication WHERE ExternalMedID IN (%IN%) "
                       "ORDER BY MedID") +
            (forUpdate ? QStringLiteral(" FOR UPDATE") : QString()),
        Batch::Distinct(medications), [&](Data::RowSet& rows) {
            const qint64 number = rows.Column(QStringLiteral("ExternalMedID")).IntegerValue();
            // Rows come in MedID order, so the lowest wins: if MedID 7 and 9 share a number, 7 is
            // kept in both passes and 9 is left alone.
            if (lookups.Medications.contains(number)) return;
            lookups.Medications.insert(number, {rows.Column(QStringLiteral("MedID")).IntegerValue(),
                                                rows.Column(QStringLiteral("StaffID")).IntegerValue(),
                                                rows.Column(QStringLiteral("Seq")).IntegerValue()});
        });
}

// The widths of the three enciphered texts' columns.
struct MedWidths {
    // A width of 0 turns the length check for that text off.
    qsizetype Name = 0, Dose = 0, Notes = 0;
};

// The checks of every line against the lookups: the reasons of the bad lines
// by line number, and the person of each good line.
struct MedDecisions {
    // A line is in exactly one of the two maps: here when it has a reason, in PersonOfLine when it
    // has none.
    std::map<qint64, QString> Reasons;
    // An ordered map, compared as a whole in Prepare: the second decision must give each line the
    // same person as the first.
    std::map<qint64, qint64> PersonOfLine;
};

// Works from its arguments alone and writes nothing, so it can run before the transaction and
// again inside it, and the two results can be compared. All reasons of a line are gathered, not
// just the first, so the user can correct them in one go.
MedDecisions DecideMedLines(const std::vector<Integration::ImportLine>& lines, const MedLookups& lookups,
                            const MedWidths& widths)
{
    MedDecisions decisions;
    QHash<qint64, qint64> ownerInFile;  // a medication new to the database: the person of its first line
    const Integration::CellCheck idCheck = Integration::IDCell();
    // The medication's number is written to ExternalMedID (unsigned 32 bits):
    // a wider one is a bad line here, not a refused write later.
    const Integration::CellCheck medIdCheck = Integration::ExternalIDCell();
    for (const Integration::ImportLine& line : lines) {
        const QStringList& cells = line.Cells;
        const QString name = cells[kMedFirstName] + QLatin1Char(' ') + cells[kMedLastName];
        QStringList reasons;
        // Stays 0 until a person matches. A line that keeps 0 gets a reason, so PersonOfLine never
        // holds 0.
        qint64 staffId = 0;
        const QString personWhy = idCheck(cells[kMedPersonID]);
        if (!personWhy.isEmpty()) {
            reasons << QStringLiteral("External Person ID: ") + personWhy;
        } else {
            // An unknown or inactive person gives an empty list here and so ends at the same
            // reason as a wrong last name.
            for (const MedPerson& person : lookups.People.value(MedNumber(cells[kMedPersonID])))
                if (MedCollated(person.Lastname) == MedCollated(cells[kMedLastName])) {
                    // The first match is the lowest StaffID. The first name is not compared; it
                    // serves the messages.
                    staffId = person.StaffID;
                    break;
                }
            if (staffId == 0) reasons << name + QStringLiteral(" (Last name doesn't match ID, or invalid ID)");
        }
        const QString medWhy = medIdCheck(cells[kMedID]);
        if (!medWhy.isEmpty()) reasons << QStringLiteral("Medication ID: ") + medWhy;
        if (!cells[kMedStart].trimmed().isEmpty() && !ParseDate(cells[kMedStart].trimmed()))
            reasons << name + QStringLiteral(" (Invalid Start Date ") + cells[kMedStart];
        if (!cells[kMedEnd].trimmed().isEmpty() && !ParseDate(cells[kMedEnd].trimmed()))
            reasons << name + QStringLiteral(" (Invalid End Date ") + cells[kMedEnd];
        // Unlike the dates, the time may not be empty. Gather relies on this when it uses the
        // index without testing for -1.
        if (MedTimeIndex(cells[kMedTime]) < 0)
            reasons << name + QStringLiteral(" (Invalid delivery time: ") + cells[kMedTime] + QLatin1Char(')');
        // Ownership is judged only when both the person and the medication number are known;
        // otherwise the line already has its reason.
        if (staffId != 0 && medWhy.isEmpty()) {
            const qint64 number = MedNumber(cells[kMedID]);
            const auto stored = lookups.Medications.find(number);
            const qint64 owner = stored != lookups.Medications.end() ? stored->StaffID
                                                                     : ownerInFile.value(number, staffId);
            if (stored == lookups.Medications.end() && !ownerInFile.contains(number)) ownerInFile.insert(number, staffId);
            if (owner != staffId)
                reasons << name + QStringLiteral(" (Medication ID %1 belongs to another person)").arg(number);
        }
        // The padded flags must equal those Values passes to EncipherText, or the length measured
        // here would not be that of the text stored. The notes are shortened first because the
        // shortened text is what gets enciphered.
        const struct {
            const QString text;
            bool padded;
            qsizetype width;
            const char* caption;
        } texts[] = {{cells[kMedName], true, widths.Name, "Medication Name"},
                     {cells[kMedDose], false, widths.Dose, "Dose"},
                     {MedNotesKept(cells[kMedNotes]), false, widths.Notes, "Notes"}};
        // Enciphered text differs in length from the cell, so the column width is held against the
        // longest form it can take. A text too long becomes a bad line before any write.
        for (const auto& text : texts)
            if (text.width > 0 && Data::LongestEncipheredLength(text.text, text.padded) > text.width)
                reasons << name + QStringLiteral(" (") + QLatin1String(text.caption) +
                               QStringLiteral(" is too long to be stored enciphered)");
        if (!reasons.isEmpty()) decisions.Reasons[line.Number] = reasons.join(QStringLiteral("; "));
        else decisions.PersonOfLine[line.Number] = staffId;
    }
    return decisions;
}

// One medication as the file's lines leave it.
struct MedWrite {
    // The key by which Gather merges lines: one MedWrite for each number in the file.
    qint64 ExternalMedID = 0;
    // Taken from the first line. The ownership check makes later lines of the same medication name
    // the same person.
    qint64 StaffID = 0;
    MedRow Stored;  // MedID 0 for a new row
    // How many lines were merged; a stored row's Seq moves on by this many.
    qint64 Lines = 0;
    QString Name, Dose, Notes;
    // Empty while no line gave the date. Values then leaves the column out instead of writing an
    // empty date.
    std::optional<QDateTime> Start, End;
    // All false at first; each line switches on the one time it names.
    std::array<bool, 5> Times{};
};

// The writing half of the import. The runner calls Prepare once, Gather for each line and Finish
// once, all inside its transaction. Gather touches memory only; the inserts and the update wait
// for Finish, so several lines of one medication become one row.
class MedWriter {
public:
    MedWriter(const MedLookups& checked, const MedDecisions& decided, const MedWidths& widths)
        : checked_(checked), decided_(decided), widths_(widths)
    {
    }

    // Read after RunImportOn returns. It tells a stop by Prepare apart from a database failure, as
    // the runner reports both as Failed.
    bool ChangedMeanwhile() const { return changedMeanwhile_; }

    // The callbacks hold this object's address, so it must stay in place until the run is over.
    Integration::ImportWriter Writer()
    {
        Integration::ImportWriter writer;
        writer.Prepare = [this](const std::vector<Integration::ImportLine>& lines) { return Prepare(lines); };
        // Merging in memory has no failure to report, so the runner always goes on to the next
        // line. The changed records are added in Finish, when the new keys are known.
        writer.Write = [this](const Integration::ImportLine& line, Integration::ImportChanges&) {
            Gather(line);
            return true;
        };
        writer.Finish = [this](Integration::ImportChanges& changes) { return Finish(changes); };
        return writer;
    }

private:
    bool Prepare(const std::vector<Integration::ImportLine>& lines)
    {
        // Read again inside the transaction: the lines were checked against them.
        if (!ReadMedLookups(lines, true, lookups_)) return false;
        // The runner passes the same lines as the first pass had, because this format lets no file
        // with a bad line through. A difference in the decisions therefore comes from the
        // database.
        const MedDecisions again = DecideMedLines(lines, lookups_, widths_);
        bool same = again.Reasons.empty() && again.PersonOfLine == decided_.PersonOfLine;
        // Compares each row now locked with the one the decision saw. A medication another user
        // added since then meets an empty MedRow in checked_ and counts as changed.
        for (auto it = lookups_.Medications.cbegin(); same && it != lookups_.Medications.cend(); ++it)
            same = checked_.Medications.value(it.key()) == it.value();
        // Set only for a real difference. When the read itself failed the flag stays false, and
        // the command adds no message of its own.
        if (!same) changedMeanwhile_ = true;
        return same;
    }

    void Gather(const Integration::ImportLine& line)
    {
        const QStringList& cells = line.Cells;
        const qint64 number = MedNumber(cells[kMedID]);
        auto found = writeOf_.find(number);
        if (found == writeOf_.end()) {
            MedWrite write;
            write.ExternalMedID = number;
            // Each line that gets here was decided good, so at() finds it.
            write.StaffID = decided_.PersonOfLine.at(line.Number);
            // Gives MedID 0 when the number has no stored row, which sends it to the inserts in
            // Finish.
            write.Stored = lookups_.Medications.value(number);
            // The index is taken before push_back, so it is the place the new entry gets. An index
            // is kept, not a pointer, because the vector may move its entries as it grows.
            found = writeOf_.insert(number, writes_.size());
            writes_.push_back(write);
        }
        MedWrite& write = writes_[*found];
        ++write.Lines;
        write.Name = cells[kMedName];
        write.Dose = cells[kMedDose];
        write.Notes = MedNotesKept(cells[kMedNotes]);
        // A line without a date leaves the one an earlier line gave.
        if (const auto start = ParseDate(cells[kMedStart].trimmed())) write.Start = start;
        if (const auto end = ParseDate(cells[kMedEnd].trimmed())) write.End = end;
        write.Times[size_t(MedTimeIndex(cells[kMedTime]))] = true;
    }

    bool Finish(Integration::ImportChanges& changes)
    {
        // New rows in groups by the dates they give (a date no line gives keeps the column's default).
        std::map<std::pair<bool, bool>, std::vector<const MedWrite*>> added;
        std::vector<Integration::RowUpdate> updates;
        for (const MedWrite& write : writes_) {
            if (write.Stored.MedID == 0) {
                // An insert has one column list for all its rows, so rows with different dates
                // given cannot share one. The pair has four possible values, hence at most four
                // inserts by group.
                added[{bool(write.Start), bool(write.End)}].push_back(&write);
                continue;
            }
            // StaffID is not among the new values: the checks ensure that the stored row already
            // belongs to this person.
            Integration::RowUpdate update{write.Stored.MedID, Values(write)};
            // A stored Seq of 3 with two lines in the file becomes 5. The row has been locked
            // since Prepare read it, so no other change to Seq can be lost.
            update.Values.emplace_back(QStringLiteral("Seq"), Data::Id(write.Stored.Seq + write.Lines));
            updates.push_back(update);
            // Noted before the row is written, which does no harm: the runner announces the
            // changes only when Finish has succeeded.
            changes.Add(ItemType::Medication, write.Stored.MedID);
        }
        for (const auto& [dates, group] : added) {
            QStringList columns{QStringLiteral("StaffID"), QStringLiteral("ExternalMedID")};
            std::vector<QVariantList> rows;
            for (const MedWrite* write : group) {
                // The two keys come first and Values after them, in the same order as the column
                // list. Rows of one group have the same columns, so the names can be taken from
                // the first row.
                QVariantList row{Data::Id(write->StaffID), Data::Id(write->ExternalMedID)};
                const Data::ColumnValues values = Values(*write);
                for (const auto& [column, value] : values) row << value;
                if (rows.empty())
                    for (const auto& [column, value] : values) columns << column;
                rows.push_back(row);
            }
            QList<qint64> keys;
            // Fills keys with the keys of the new rows, which the change feed needs.
            if (!Batch::InsertRowsWithKeys(ItemType::Medication, columns, rows, keys)) return false;
            for (qint64 key : keys) changes.Add(ItemType::Medication, key);
        }
        // Does nothing and returns true when the file held new medications only. A false here ends
        // the import with the inserts undone as well.
        return Integration::UpdateRows(QStringLiteral("medication"), QStringLiteral("MedID"), updates);
    }

    // The columns the lines set, the texts enciphered under the key of the medication's person.
    static Data::ColumnValues Values(const MedWrite& write)
    {
        // The key depends on the person, so a text can be read only with the StaffID it was
        // written under. This is why a medication number of another person is refused and not
        // moved.
        const QString key = People::BuildCipherKey(write.StaffID);
        Data::ColumnValues values{{QStringLiteral("Medication"), Data::EncipherText(write.Name, key, true)},
                                  {QStringLiteral("Dose"), Data::EncipherText(write.Dose, key, false)},
                                  {QStringLiteral("Notes"), Data::EncipherText(write.Notes, key, false)}};
        // All five columns are written, the unnamed ones as 0: a stored row loses a time that the
        // file no longer gives. The dates below behave the other way and keep their stored value
        // when no line gives one.
        for (size_t i = 0; i < kMedTimeColumns.size(); ++i)
            values.emplace_back(QLatin1String(kMedTimeColumns[i]), Data::Id(write.Times[i] ? 1 : 0));
        if (write.Start) values.emplace_back(QStringLiteral("StartDate"), Data::SQLDateTimeText(*write.Start));
        if (write.End) values.emplace_back(QStringLiteral("EndDate"), Data::SQLDateTimeText(*write.End));
        return values;
    }

    // This and decided_ refer to objects of the caller, which must outlive the writer.
    const MedLookups& checked_;
    const MedDecisions& decided_;
    const MedWidths widths_;
    // The rows read under lock inside the transaction. Gather takes MedID and Seq from here, not
    // from checked_.
    MedLookups lookups_;
    // In the order in which the file first names each medication.
    std::vector<MedWrite> writes_;
    QHash<qint64, size_t> writeOf_;
    bool changedMeanwhile_ = false;
};

// The columns carry no width or check of their own: DecideMedLines judges the cells, since it
// needs the database and the person's name for its reasons. ReadImportLines thus refuses by
// structure alone until the caller adds format.Check.
Integration::ImportFormat MedFormat()
{
    Integration::ImportFormat format;
    format.HasHeading = true;
    for (const char* name : {"External Person ID", "Last Name", "First Name", "Medication ID", "Medication Name",
                             "Dose", "Time", "Start Date", "End Date", "Notes"})
        format.Columns.push_back({QLatin1String(name), 0, {}});
    return format;
}

void MedStop(const QString& message, const QString& explanation = QString())
{
    MessageBox(kIconStop, message, explanation, QString(), QString(), QString(), 1);
}

void MedNote(const QString& message)
{
    MessageBox(kIconNote, message, QString(), QString(), QString(), QString(), 1);
}

}  // namespace

// Returns true also when the user cancels, chooses no file or is shown bad lines. False means
// missing rights, an unreadable file, a job lock not obtained, a failed database call or data
// changed by another user.
bool ImportMedications()
{
    if (Data::CurrentUserID == 0 || !Data::AdminPriv || !Data::MedicalPriv) {
        MedStop(QStringLiteral("You cannot import medications because you do not have the administrator and "
                               "medical rights."));
        return false;
    }
    const QString columns = QStringList{QStringLiteral("1. External Persion ID Number"), QStringLiteral("2. Last Name"),
                                        QStringLiteral("3. First Name"), QStringLiteral("4. Medication ID Number"),
                                        QStringLiteral("5. Medication Name"), QStringLiteral("6. Dose"),
                                        QStringLiteral("7. Time: Breakfest, Lunch, Dinner, BedTime, AsNeeded"),
                                        QStringLiteral("8. Start Date"), QStringLiteral("9. End Date"),
                                        QStringLiteral("10. Notes")}
                                .join(QLatin1Char('\n'));
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Ready to import? Your CSV file needs the following columns with a header row that "
                                  "will be ignored:"),
                   columns, QStringLiteral("Next"), QStringLiteral("Cancel"), QString(), 1) != 1)
        return true;
    FileRequest request;
    request.Title = QStringLiteral("Select the import file");
    request.StartFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = ChooseFile(request);
    if (path.isEmpty()) return true;

    QFile file(path);
    QByteArray contents;
    // Read once, before the lock is asked for. Both passes work on these bytes, so a change to the
    // file on disk meanwhile cannot make them differ.
    if (file.open(QIODevice::ReadOnly)) contents = file.readAll();
    // isOpen covers a failed open, error a read that broke off partway.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        MedStop(QStringLiteral("The import file cannot be read."), file.errorString());
        return false;
    }

    QString refusal;
    Integration::ImportResult result;
    bool changedMeanwhile = false;
    {
        // The block ends before the outcome is told, so the lock object is gone by the time a
        // message waits for the user. The refusal is carried out in a string for the same reason.
        Data::JobLock lock(kMedJob);
        if (!lock.Held()) {
            refusal = lock.Refusal();
        } else {
            Integration::ImportFormat format = MedFormat();
            // Filled but not read: RunImportOn goes through the same contents again and reports
            // these lines itself.
            std::vector<Integration::BadLine> unused;
            const std::vector<Integration::ImportLine> lines = Integration::ReadImportLines(contents, format, unused);
            const QString table = QStringLiteral("medication");
            const MedWidths widths{Data::ColumnWidth(table, QStringLiteral("Medication")),
                                   Data::ColumnWidth(table, QStringLiteral("Dose")),
                                   Data::ColumnWidth(table, QStringLiteral("Notes"))};
            MedLookups lookups;
            // No message here, because the failed query has been reported already.
            if (!ReadMedLookups(lines, false, lookups)) return false;
            const MedDecisions decisions = DecideMedLines(lines, lookups, widths);
            // Looks the reason up by line number, which fits because both passes number the same
            // contents alike. It is set after the first ReadImportLines, as the decisions need
            // that pass's lines.
            format.Check = [&decisions](const Integration::ImportLine& line) {
                const auto found = decisions.Reasons.find(line.Number);
                return found == decisions.Reasons.end() ? QString() : found->second;
            };
            MedWriter writer(lookups, decisions, widths);
            Data::BeforeDecidedWrite(kMedJob);
            result = Integration::RunImportOn(contents, format, writer.Writer(), QStringLiteral("Medication Import"));
            // Fetched while the writer still exists; it goes with this block.
            changedMeanwhile = writer.ChangedMeanwhile();
        }
    }
    if (!refusal.isEmpty()) {
        MedStop(refusal);
        return false;
    }
    switch (result.Outcome) {
    case Integration::ImportOutcome::Written:
        MedNote(QStringLiteral("Imported %1 Medications").arg(result.Written));
        return true;
    case Integration::ImportOutcome::BadLines:
        MedStop(QStringLiteral("Cannot import medications because the following errors. Correct the import data and "
                               "try again."),
                Integration::BadLinesText(result.Bad));
        return true;
    case Integration::ImportOutcome::Cancelled:
        MedNote(QStringLiteral("The import was cancelled; nothing was imported."));
        return true;
    case Integration::ImportOutcome::Unreadable:
        MedStop(QStringLiteral("The import file cannot be read."), result.Error);
        return false;
    case Integration::ImportOutcome::Failed:
        // Without the flag the SQL helpers have already told the failure, and a second message
        // would only repeat it.
        if (changedMeanwhile)
            MedStop(QStringLiteral("Another user changed the people or medications of the file while it was "
                                   "imported; nothing was imported. Please try again."));
        return false;
    }
    return false;
}

}  // namespace MedicationImport
