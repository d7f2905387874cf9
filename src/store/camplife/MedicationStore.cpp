/*
 * Lists, loads, saves, adds and deletes the medication records of a person, whose four texts are
 * stored enciphered under a key built from the person's StaffID. Reading deciphers them into plain
 * text for the list and the form. Saving reads the stored row again, decides for each text whether
 * it changed, collects all problems, and only then hands the prepared values to RecordEditor,
 * which does the writing by the description in Table(). The medical right is checked before a
 * medication is read or changed, and saving and deleting first make sure that the editor's session
 * has not ended.
 */
#include "camplife/MedicationStore.h"

#include "data/ChangeFeed.h"
#include "data/Cipher.h"
#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/People.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace MedicationStore {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;

// The four enciphered texts: their columns, whether they carry filler, the
// longest plain text the form takes and the field's name in messages.
struct MedicationText {
    const char* Column;
    bool Padded;
    // Counted by MedCharacters in Unicode characters, not in the 16-bit units of QString::size().
    qsizetype Limit;
    const char* Caption;
    const char* TooLong;   // the message of the limit
};

// LoadList picks entries 0, 1 and 3 by position, so name, dose and notes have to keep their
// places.
const MedicationText kMedicationTexts[] = {
    {"Medication", true, 254, "Medication name", "Medication name exceeds 254 characters"},
    {"Dose", false, 20, "Dose information", "Dose information exceeds 20 characters"},
    {"PRNInfo", false, 20, "PRN information", "PRN information exceeds 20 characters"},
    {"Notes", false, 255, "Notes", "Notes exceeds 255 characters"},
};

const QString kMedicationTable = QStringLiteral("medication");

// The action is a bare verb: "view" gives "You cannot view medication records because you do not
// have the medical right."
QString MedicationRightRefusal(const QString& action)
{
    return QStringLiteral("You cannot ") + action +
           QStringLiteral(" medication records because you do not have the medical right.");
}

// False, with the refusal told, without the medical right.
bool MayUseMedications(const QString& action)
{
    if (Data::MedicalPriv) return true;
    MessageBox(kIconStop, MedicationRightRefusal(action), QString(), QString(), QString(), QString(), 1);
    return false;
}

// "M/d/yyyy"; empty for a stored value that is no valid date.
QString MedicationDateText(const QDateTime& date) { return date.isValid() ? DateText(date) : QString(); }

// The stored text of a column, deciphered under the row's key.
QString MedDeciphered(const Data::RowSet& row, const MedicationText& text, const QString& key)
{
    return Data::DecipherText(row.Column(QLatin1String(text.Column)).StringValue(), key, text.Padded);
}

// The key depends on the record's person, so a row passed here must have been selected with its
// StaffID.
QString MedRowKey(const Data::RowSet& row)
{
    return People::BuildCipherKey(row.Column(QStringLiteral("StaffID")).IntegerValue());
}

// A character outside the 16-bit range, such as an emoji, counts as one here and as two in size().
qsizetype MedCharacters(const QString& text) { return text.toUcs4().size(); }

// An enciphered text is written as it is and differs when the text written differs from the stored one
// (a text left as it was is handed back exactly as stored).
bool MedStoredTextDiffers(const QVariant& stored, const FieldValue& form) { return stored.toString() != form.Value.toString(); }

// Dates differ by calendar day.
bool MedDayDiffers(const QVariant& stored, const FieldValue& form)
{
    // The time of day is dropped, so noon and midnight of the same day are no change.
    return stored.toDateTime().date() != form.Value.toDateTime().date();
}

Field MedTextField(const char* column, const char* label)
{
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Custom};
    field.Differs = MedStoredTextDiffers;
    return field;
}

Field MedDateField(const char* column, const char* label, const char* caption)
{
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Custom};
    field.Differs = MedDayDiffers;
    field.Caption = QLatin1String(caption);
    return field;
}

Field MedTimeField(const char* column, const char* label)
{
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Boolean};
    field.TrueText = QStringLiteral("True");
    field.FalseText = QStringLiteral("False");
    return field;
}

RecordEditor::RecordTable MakeMedicationTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Medication;
    table.Table = kMedicationTable;
    table.KeyColumn = QStringLiteral("MedID");
    table.NameColumn = QStringLiteral("Medication");
    // The list is read by LoadList (its rows belong to one person); these are
    // the columns it shows after the name.
    table.ListExtraColumns = {QStringLiteral("Dose"), QStringLiteral("StartDate"), QStringLiteral("EndDate"),
                              QStringLiteral("Notes")};
    // The row holds the name enciphered, so the heading is a fixed word and the row is ignored.
    table.ChangeHeading = [](const Data::RowSet&) { return QStringLiteral("Medication"); };
    // The four texts are named without their values.
    Field name = MedTextField("Medication", "Medication name");
    name.Caption = QStringLiteral("Medication name");
    Field dose = MedTextField("Dose", "Dose");
    dose.Caption = QStringLiteral("Dose information");
    Field prnInfo = MedTextField("PRNInfo", "PRN Info");
    prnInfo.Caption = QStringLiteral("PRN information");
    table.Fields = {
        name,
        dose,
        MedDateField("StartDate", "Start Date: ", "Start Date"),
        MedDateField("EndDate", "End Date: ", "End Date"),
        MedTimeField("Breakfast", "Breakfast: "),
        MedTimeField("Lunch", "Lunch: "),
        MedTimeField("Dinner", "Dinner: "),
        MedTimeField("BedTime", "Bed Time: "),
        MedTimeField("PRN", "PRN: "),
        prnInfo,
        MedTextField("Notes", "Notes"),
    };
    // Reads the right at each check. The table is built once and kept, so a value copied here
    // would stay as it was on first use.
    table.Right = [] { return Data::MedicalPriv; };
    table.RightRefusal = MedicationRightRefusal(QStringLiteral("change"));
    table.SelectFirst = [] { return QStringLiteral("Select a medication"); };
    // Delete below asks before the base's deletion runs.
    table.Confirm = [](qint64, const QString&) { return true; };
    return table;
}

const FieldValue* MedFormValue(const RecordEditor::Values& form, const char* column)
{
    return RecordEditor::Find(form, QLatin1String(column));
}

// A column absent from the form reads as empty text. For the four enciphered texts that means a
// cleared field, so the form has to carry all of them, or stored ones would be overwritten with an
// empty text.
QString MedFormText(const RecordEditor::Values& form, const char* column)
{
    const FieldValue* value = MedFormValue(form, column);
    return value ? value->Text : QString();
}

// A typed date: the day it denotes, or the problem with it.
struct MedicationDay {
    std::optional<QDateTime> Day;
    QString Problem;
};

// Exactly one of the two results is filled: a day with an empty Problem, or a Problem without a
// day.
MedicationDay ReadMedicationDay(const QString& typed, const QString& caption)
{
    if (typed.trimmed().isEmpty()) return {std::nullopt, caption + QStringLiteral(" is empty")};
    const std::optional<QDateTime> day = ParseDate(typed.trimmed());
    if (!day) return {std::nullopt, QStringLiteral("Invalid date format for ") + caption};
    return {day, QString()};
}

// The form as the base writes it, and what is wrong with it. The texts are
// decided against the row read just before (its Seq is checked again by the
// write, so they hold for the row the write finds).
struct MedicationWrite {
    // Gets entries even when there are problems, so it may be written only if Problems is empty.
    RecordEditor::Values Values;
    QStringList Problems;
};

MedicationWrite PrepareMedicationWrite(const RecordEditor::Values& form, const Data::RowSet& stored)
{
    MedicationWrite write;
    const QString key = MedRowKey(stored);
    for (const MedicationText& text : kMedicationTexts) {
        const QString plain = MedFormText(form, text.Column);
        const QString storedText = stored.Column(QLatin1String(text.Column)).StringValue();
        // Plain text is compared with plain text, as LoadRecord gave the form deciphered values.
        // Taking over the stored text unchanged makes MedStoredTextDiffers report no change for
        // it.
        if (plain == MedDeciphered(stored, text, key)) {
            // Left as it was loaded: written back as stored, not checked again.
            write.Values.emplace_back(QLatin1String(text.Column), FieldValue{storedText, QString(), true});
            continue;
        }
        // A text reports at most one problem: a name of 255 characters fails the limit of 254 and
        // its width is not looked at, while one of 254 goes on to the width test.
        if (MedCharacters(plain) > text.Limit) {
            write.Problems << QLatin1String(text.TooLong);
        } else {
            const int width = Data::ColumnWidth(kMedicationTable, QLatin1String(text.Column));
            // The test takes the greatest length the enciphered text can reach, not that of one
            // result, and is skipped when the column's width is not positive.
            if (width > 0 && Data::LongestEncipheredLength(plain, text.Padded) > width)
                write.Problems << QLatin1String(text.Caption) + QStringLiteral(" is too long to be stored enciphered");
        }
        write.Values.emplace_back(QLatin1String(text.Column),
                                  FieldValue{Data::EncipherText(plain, key, text.Padded), QString(), true});
    }

    // Both dates are read before either is judged, so two bad dates are told in one message; the
    // order test below needs both days and is left out otherwise.
    const MedicationDay start = ReadMedicationDay(MedFormText(form, "StartDate"), QStringLiteral("Start Date"));
    const MedicationDay end = ReadMedicationDay(MedFormText(form, "EndDate"), QStringLiteral("End Date"));
    for (const MedicationDay* day : {&start, &end})
        if (!day->Problem.isEmpty()) write.Problems << day->Problem;
    if (start.Day && end.Day) {
        // The end has to be a later calendar day: the 3rd to the 4th passes, the 3rd to the 3rd
        // and the 4th to the 3rd are refused.
        if (start.Day->date() == end.Day->date())
            write.Problems << QStringLiteral("Start and End date are the same");
        else if (end.Day->date() < start.Day->date())
            write.Problems << QStringLiteral("End date is before the Start date");
    }
    if (start.Day) write.Values.emplace_back(QStringLiteral("StartDate"), FieldValue{*start.Day, DateText(*start.Day), true});
    if (end.Day) write.Values.emplace_back(QStringLiteral("EndDate"), FieldValue{*end.Day, DateText(*end.Day), true});

    bool anyTime = false;
    // All five flags go into the values, an absent one as off, and PRN alone is enough to count as
    // a selected time.
    for (const char* column : {"Breakfast", "Lunch", "Dinner", "BedTime", "PRN"}) {
        const FieldValue* value = MedFormValue(form, column);
        const bool on = value && value->Value.toBool();
        anyTime = anyTime || on;
        write.Values.emplace_back(QLatin1String(column), FieldValue::OfBoolean(on));
    }
    if (!anyTime) write.Problems << QStringLiteral("No time has been selected");
    return write;
}

// The order the problems are told in: the texts' limits and fits, the dates,
// the times.
void TellMedicationProblems(const QStringList& problems)
{
    MessageBox(kIconStop, QStringLiteral("Medication record cannot be saved:"), problems.join(QLatin1Char('\n')),
               QStringLiteral("OK"), QString(), QString(), 1);
}

}  // namespace

const RecordEditor::RecordTable& Table()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const RecordEditor::RecordTable table = MakeMedicationTable();
    return table;
}

bool LoadList(qint64 staffId, std::vector<RecordEditor::ListRow>& rows)
{
    if (!MayUseMedications(QStringLiteral("view"))) return false;
    Data::RowSet result;
    if (!Data::SQLSelect(result,
                         QStringLiteral("SELECT MedID, StaffID, Medication, Dose, StartDate, EndDate, Notes FROM "
                                        "medication WHERE StaffID=? ORDER BY MedID"),
                         {Data::Id(staffId)}))
        return false;
    // Cleared only after the query succeeded; a refusal or a failed query leaves the caller's list
    // as it was.
    rows.clear();
    QHash<qint64, QString> keys;
    for (; !result.AfterLastRow(); result.MoveNext()) {
        const qint64 owner = result.Column(QStringLiteral("StaffID")).IntegerValue();
        auto key = keys.find(owner);
        if (key == keys.end()) key = keys.insert(owner, People::BuildCipherKey(owner));
        const QString notes = MedDeciphered(result, kMedicationTexts[3], *key);
        // The extra texts have to follow the order of ListExtraColumns: dose, start, end, notes.
        // Notes show only as a star when there are any.
        rows.push_back({result.Column(QStringLiteral("MedID")).IntegerValue(),
                        MedDeciphered(result, kMedicationTexts[0], *key),
                        {MedDeciphered(result, kMedicationTexts[1], *key),
                         MedicationDateText(result.Column(QStringLiteral("StartDate")).DateTimeValue()),
                         MedicationDateText(result.Column(QStringLiteral("EndDate")).DateTimeValue()),
                         notes.isEmpty() ? QString() : QStringLiteral("*")}});
    }
    return true;
}

bool LoadRecord(qint64 medId, RecordEditor::LoadedRecord& record)
{
    // Reset first, so a refusal, a failed query and a missing row all leave a default record. The
    // missing row still returns true, so a caller has to look at the record to notice it.
    record = RecordEditor::LoadedRecord();
    if (!MayUseMedications(QStringLiteral("view"))) return false;
    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT * FROM medication WHERE MedID=?"), {Data::Id(medId)}))
        return false;
    if (row.AfterLastRow()) return true;
    const QString key = MedRowKey(row);
    record.Key = medId;
    record.Seq = row.Column(QStringLiteral("Seq")).IntegerValue();
    // Takes over each column the table has, and replaces the four enciphered ones, found by name
    // in any letter case, with their plain text.
    for (int i = 0; i < int(row.Columns().size()); ++i) {
        const QString& column = row.Columns()[size_t(i)].Name;
        QVariant value = row.Column(i).Value();
        for (const MedicationText& text : kMedicationTexts)
            if (column.compare(QLatin1String(text.Column), Qt::CaseInsensitive) == 0) value = MedDeciphered(row, text, key);
        record.Columns.emplace_back(column, value);
    }
    record.UpdatedBy = UpdatedByText(row.Column(QStringLiteral("UpdateBy")).IntegerValue(),
                                     row.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    return true;
}

RecordEditor::SaveResult Save(RecordEditor::EditorState& state, const RecordEditor::Values& form)
{
    RecordEditor::SaveResult result;
    if (!state.Modified || !state.Loaded) return result;
    // From here an early return means Refused unless it sets something else; with nothing modified
    // or loaded, the default result has already gone back.
    result.Result = RecordEditor::Outcome::Refused;
    // A record of a session that ended is the old camp's; its key names
    // another person's record now.
    if (RecordEditor::SessionEnded(state.Session)) return result;
    if (!MayUseMedications(QStringLiteral("change"))) return result;

    // The row as stored now: its person gives the key, its texts tell which
    // ones the user changed.
    Data::RowSet stored;
    if (!Data::SQLSelect(stored,
                         QStringLiteral("SELECT StaffID, Medication, Dose, PRNInfo, Notes FROM medication WHERE MedID=?"),
                         {Data::Id(state.Key)})) {
        // A failed read counts as Failed, while a row deleted in the meantime is Refused with a
        // message.
        result.Result = RecordEditor::Outcome::Failed;
        return result;
    }
    if (stored.AfterLastRow()) {
        MessageBox(kIconStop, QStringLiteral("Cannot save this record because it no longer exists"), QString(),
                   QString(), QString(), QString(), 1);
        return result;
    }
    const MedicationWrite write = PrepareMedicationWrite(form, stored);
    if (!write.Problems.isEmpty()) {
        TellMedicationProblems(write.Problems);
        return result;
    }
    // Replaces the whole result, the Refused set above included, with the outcome of the write.
    result = RecordEditor::Save(Table(), state, write.Values);
    if (result.Result == RecordEditor::Outcome::Done) result.Refill = true;
    return result;
}

qint64 Add(qint64 staffId)
{
    // The right is asked first, so a user without it is told even when no person is given; a
    // missing person then returns 0 silently.
    if (!MayUseMedications(QStringLiteral("add"))) return 0;
    if (staffId <= 0) return 0;
    const qint64 key = Data::NewRecord(ItemType::Medication, QStringLiteral("StaffID"), staffId);
    // The change is announced only for a record that was created; a key of 0 or less is returned
    // as 0.
    if (key > 0) Data::RecordChanged(ItemType::Medication, key);
    return key > 0 ? key : 0;
}

RecordEditor::Outcome Delete(RecordEditor::EditorState& state, const QString& shown)
{
    // The session is tested first and refuses without a message, so a key left over from an ended
    // session is neither asked about nor deleted.
    if (RecordEditor::SessionEnded(state.Session)) return RecordEditor::Outcome::Refused;
    if (!state.Loaded || state.Key <= 0) {
        MessageBox(kIconStop, QStringLiteral("Select a medication"), QString(), QString(), QString(), QString(), 1);
        return RecordEditor::Outcome::Refused;
    }
    if (!MayUseMedications(QStringLiteral("delete"))) return RecordEditor::Outcome::Refused;
    // Button 1 is Delete. Any other answer gives Nothing, which lets the caller tell a cancelled
    // deletion from a refused one.
    if (MessageBox(kIconQuestion, QStringLiteral("Really delete ") + shown + QStringLiteral("?"), QString(),
                   QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return RecordEditor::Outcome::Nothing;
    // Read, journal ("Medication Deleted") and delete in one transaction.
    return RecordEditor::Delete(Table(), state, QStringLiteral("Medication"));
}

// Takes the first or last day from the person's staff row, not from a medication, and so asks for
// no medical right. A failed query, an unknown person and an invalid date all give the empty text,
// so the result does not tell them apart.
QString PersonDay(qint64 staffId, bool lastDay)
{
    Data::RowSet row;
    if (!Data::SQLSelect(row,
                         lastDay ? QStringLiteral("SELECT EndDate FROM staff WHERE StaffID=?")
                                 : QStringLiteral("SELECT StartDate FROM staff WHERE StaffID=?"),
                         {Data::Id(staffId)}))
        return QString();
    if (row.AfterLastRow()) return QString();
    return MedicationDateText(row.Column(0).DateTimeValue());
}

}  // namespace MedicationStore
