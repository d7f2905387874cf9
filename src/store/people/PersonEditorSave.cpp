/*
 * Turns the person form into one staff record and stores it. A table built once says how each
 * column is labelled, compared and written, and PersonValues supplies the form's values under the
 * same column names, so the two lists must be kept in step. SavePerson checks the right and the
 * form, copies the table, hangs its own steps for skills, event quality and the barcode lock on
 * the copy and hands it to RecordEditor::Save. Those steps report back through local variables,
 * and the model takes over the new Seq only after a Done result.
 */
#include "people/PersonEditorSave.h"

#include "data/Batch.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "people/PersonEditorModel.h"

namespace People {

namespace {

using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;

void RefuseSave(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

Field TextField(const char* column, const char* label, bool nameField = false)
{
    // nameField goes into Refills and is set for the columns that make up the person's name;
    // SavePerson renews the title when the save's result has Refill set.
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Text};
    field.Refills = nameField;
    return field;
}

Field TickField(const char* column, const char* label, bool nameField = false)
{
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Boolean};
    field.TrueText = QStringLiteral("True");
    field.FalseText = QStringLiteral("False");
    field.Refills = nameField;
    return field;
}

// Whole numbers and popup keys: the value compared as a number, the text shown.
Field KeyField(const char* column, const char* label)
{
    return Field{QLatin1String(column), Label(QLatin1String(label)), Compare::Key};
}

Field TargetField(const char* column, const char* label)
{
    // A target compares by number, as KeyField does, and adds only the percent sign as its unit.
    Field field = KeyField(column, label);
    field.Unit = QStringLiteral("%");
    return field;
}

// A stored NULL differs from every date; otherwise the moments are compared.
Field DateField(const char* column, const char* label)
{
    Field field{QLatin1String(column), Label(QLatin1String(label)), Compare::Custom};
    // The null test comes first because a NULL converts to an invalid QDateTime, and two invalid
    // ones are equal: without it, a form value that is no date would count as unchanged against a
    // stored NULL.
    field.Differs = [](const QVariant& stored, const FieldValue& form) {
        return stored.isNull() || stored.toDateTime() != form.Value.toDateTime();
    };
    return field;
}

RecordEditor::RecordTable MakePersonTable()
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Staff;
    table.Table = QStringLiteral("staff");
    table.KeyColumn = QStringLiteral("StaffID");
    table.NameColumn = QStringLiteral("Lastname");
    // The heading comes from the stored row it is handed, not from the form, so a person being
    // renamed is still headed by the stored name.
    table.ChangeHeading = [](const Data::RowSet& stored) {
        return stored.Column(QStringLiteral("Firstname")).StringValue() + QLatin1Char(' ') +
               stored.Column(QStringLiteral("Lastname")).StringValue();
    };
    table.RecordWord = QStringLiteral("person");
    // The rule the window enables its storing commands by.
    table.Right = MayChangePeople;
    Field diet = TextField("Diet", "Diet: ");
    // The table is built once, but this function is run each time it is asked, so the privilege
    // counts as it stands at that moment.
    diet.MayWrite = [] { return Data::MealPrepPriv; };
    Field barcode = KeyField("Barcode", "");
    // KeyField gave the barcode the Key comparison, which is replaced here. Its label is empty, so
    // the caption below is what names the column in words.
    barcode.Kind = Compare::Never;
    barcode.Caption = QStringLiteral("Barcode");
    Field externalId = KeyField("ExternalID", "ExternalID: ");
    externalId.Caption = QStringLiteral("External ID");
    table.Fields = {
        TextField("Firstname", "First name: ", true),
        TextField("Lastname", "Last name: ", true),
        TextField("Nickname", "Nickname: ", true),
        TickField("UseNickname", "Use Nickname: ", true),
        TextField("Pname", "Abbreviated name: "),
        KeyField("Gender", "Gender: "),
        TextField("EMail", "EMail: "),
        diet,
        TickField("Active", "Active: "),
        DateField("StartDate", "Start Date: "),
        DateField("EndDate", "End Date: "),
        DateField("BirthDate", "Birth Date: "),
        externalId,
        TickField("ContractIn", "Contract Received: "),
        TickField("UpdateIn", "Update Received: "),
        TickField("SignupComplete", "Signups Complete: "),
        TextField("Notes", "Notes: "),
        KeyField("BunkID", "Bunk: "),
        KeyField("UnitID", "Unit: "),
        KeyField("Dept1ID", "Department 1: "),
        TargetField("Dept1Target", "Department 1 Target: "),
        KeyField("Dept2ID", "Department 2: "),
        TargetField("Dept2Target", "Department 2 Target: "),
        KeyField("Dept3ID", "Department 3: "),
        TargetField("Dept3Target", "Department 3 Target: "),
        KeyField("StaffType", "Type: "),
        TickField("Veteran", "Camp Veteran: "),
        TickField("XCIT", "Former CIT: "),
        TickField("AllowHoles", "Allow unscheduled periods: "),
        KeyField("TimeOffPlanID", "Time Off Plan: "),
        KeyField("DayOff", "Day off: "),
        TextField("DayChoice", "Day off note: "),
        KeyField("NitOff", "Night off: "),
        TextField("NitChoice", "Night off note: "),
        TickField("SpecialOff", "Special Time Off: "),
        KeyField("YearsOfService", "Years of Service: "),
        barcode,
    };
    return table;
}

FieldValue ChoiceValue(const People::Choice& choice) { return FieldValue::OfKey(choice.Key(), choice.Text()); }

FieldValue DateValue(const QString& text)
{
    // The shown text is made from the parsed date, not from the typing, so two spellings that
    // parse to the same date give the same value and the same text.
    const QDateTime date = PersonDate(text);
    return FieldValue{date, DateText(date), true};
}

// A person's barcode must be no other person's: checked under the lock that
// drawing a barcode takes, so that no barcode is drawn meanwhile. The lock is
// the session's: taken as the save's last step before its commit and given
// back as soon as the transaction has ended, before anything is told.
const QString kBarcodeLock = QStringLiteral("CONCAT('brellwick-barcode-', DATABASE())");

bool TakeBarcodeLock()
{
    Data::RowSet lock;
    // GET_LOCK waits up to 30 seconds and answers 1 when the lock is held, 0 when the wait ran out
    // and NULL on an error; only 1 counts as held. The name contains DATABASE() because such locks
    // span the whole server: two databases on one server then do not wait for each other.
    if (!Data::SQLSelect(lock, QStringLiteral("SELECT GET_LOCK(") + kBarcodeLock + QStringLiteral(", 30) AS Got")))
        return false;
    return !lock.AfterLastRow() && lock.Column(QStringLiteral("Got")).IntegerValue() == 1;
}

// With the lock held: whether another person holds barcode (holder is set
// to that person). Asked on the connection itself, so that a failure is not
// told while the lock is held: it becomes the save's refusal, told once the
// lock is back.
bool BarcodeIsFree(qint64 barcode, qint64 personId, qint64& holder, Data::SaveRefusal& refusal)
{
    try {
        // The person's own row is left out, so a barcode that is already this person's does not
        // count as taken. One row is enough, since any other holder refuses the save.
        const Data::RowSet rows =
            Data::DB->Select(QStringLiteral("SELECT StaffID FROM staff WHERE Barcode=? AND `StaffID`<>? LIMIT 1"),
                             {Data::Id(barcode), Data::Id(personId)});
        if (rows.AfterLastRow()) return true;
        holder = rows.Column(QStringLiteral("StaffID")).IntegerValue();
    } catch (const Data::DatabaseError& error) {
        refusal.Set(QStringLiteral("Database error ") + error.Message());
    }
    // Reached in two cases that the caller tells apart: holder is set when the barcode is taken,
    // refusal is set when the query failed.
    return false;
}

void ReleaseBarcodeLock()
{
    // This must run on the connection that took the lock, since the server gives a named lock back
    // only for the session holding it. Neither commit nor rollback frees it.
    Data::RowSet released;
    Data::SQLSelect(released, QStringLiteral("SELECT RELEASE_LOCK(") + kBarcodeLock + QStringLiteral(") AS Released"));
}

// The skill rows marked in memory, each written or deleted with its journal
// entry, inside the save's transaction.
bool WriteSkills(PersonEditorModel& model)
{
    // LastSkill is the index of the last row in use, hence the <=; the size test keeps the loop
    // inside Skills should LastSkill point beyond it.
    for (int i = 0; i <= model.LastSkill && i < int(model.Skills.size()); ++i) {
        const SkillRecord& record = model.Skills[size_t(i)];
        if (!record.Changed) continue;
        if (record.Deleted) {
            // A record never stored has no row; a row already gone is fine too.
            if (record.SkillID != 0) DeleteSkill(record.SkillID);
        } else if (!model.SaveSkill(i)) {
            // The first skill that cannot be stored ends the loop, and the false result makes the
            // whole save fail, including skills written before it.
            return false;
        }
    }
    return true;
}

}  // namespace

const RecordEditor::RecordTable& PersonTable()
{
    // Built at the first call and then shared by every caller, so it must stay free of anything
    // that belongs to a single save; SavePerson works on a copy for that reason.
    static const RecordEditor::RecordTable table = MakePersonTable();
    return table;
}

RecordEditor::Values PersonValues(const PersonEditorModel& model)
{
    const PersonFields& f = model.Fields;
    FieldValue pname = FieldValue::OfText(f.PName);
    // Only Value is cut to kPNameWidth, so a long abbreviated name is shortened instead of being
    // refused for its length; the text that OfText made is left alone.
    pname.Value = Data::FitToColumn(f.PName, kPNameWidth);
    // The column names must match those in MakePersonTable, and SavePerson looks up Barcode here
    // by name. StaffType is the one value read from the model itself instead of its Fields.
    return {
        {QStringLiteral("Firstname"), FieldValue::OfText(f.Firstname)},
        {QStringLiteral("Lastname"), FieldValue::OfText(f.Lastname)},
        {QStringLiteral("Nickname"), FieldValue::OfText(f.Nickname)},
        {QStringLiteral("UseNickname"), FieldValue::OfBoolean(f.UseNickname)},
        {QStringLiteral("Pname"), pname},
        {QStringLiteral("Gender"), FieldValue::OfKey(f.Gender, GenderText(f.Gender, false))},
        {QStringLiteral("EMail"), FieldValue::OfText(f.EMail)},
        {QStringLiteral("Diet"), FieldValue::OfText(f.Diet)},
        {QStringLiteral("Active"), FieldValue::OfBoolean(f.Active)},
        {QStringLiteral("StartDate"), DateValue(f.StartDate)},
        {QStringLiteral("EndDate"), DateValue(f.EndDate)},
        {QStringLiteral("BirthDate"), DateValue(f.BirthDate)},
        {QStringLiteral("ExternalID"), FieldValue::OfNumber(f.ExternalID)},
        {QStringLiteral("ContractIn"), FieldValue::OfBoolean(f.ContractIn)},
        {QStringLiteral("UpdateIn"), FieldValue::OfBoolean(f.UpdateIn)},
        {QStringLiteral("SignupComplete"), FieldValue::OfBoolean(f.SignupComplete)},
        {QStringLiteral("Notes"), FieldValue::OfText(f.Notes)},
        {QStringLiteral("BunkID"), ChoiceValue(f.Bunk)},
        {QStringLiteral("UnitID"), ChoiceValue(f.Unit)},
        {QStringLiteral("Dept1ID"), ChoiceValue(f.Dept1)},
        {QStringLiteral("Dept1Target"), FieldValue::OfNumber(f.Dept1Target)},
        {QStringLiteral("Dept2ID"), ChoiceValue(f.Dept2)},
        {QStringLiteral("Dept2Target"), FieldValue::OfNumber(f.Dept2Target)},
        {QStringLiteral("Dept3ID"), ChoiceValue(f.Dept3)},
        {QStringLiteral("Dept3Target"), FieldValue::OfNumber(f.Dept3Target)},
        {QStringLiteral("StaffType"), FieldValue::OfKey(model.StaffType, StaffTypeName(model.StaffType))},
        {QStringLiteral("Veteran"), FieldValue::OfBoolean(f.Veteran)},
        {QStringLiteral("XCIT"), FieldValue::OfBoolean(f.XCIT)},
        {QStringLiteral("AllowHoles"), FieldValue::OfBoolean(f.AllowHoles)},
        {QStringLiteral("TimeOffPlanID"), ChoiceValue(f.TimeOffPlan)},
        {QStringLiteral("DayOff"), ChoiceValue(f.DayOff)},
        {QStringLiteral("DayChoice"), FieldValue::OfText(f.DayChoice)},
        {QStringLiteral("NitOff"), ChoiceValue(f.NitOff)},
        {QStringLiteral("NitChoice"), FieldValue::OfText(f.NitChoice)},
        {QStringLiteral("SpecialOff"), FieldValue::OfBoolean(f.SpecialOff)},
        {QStringLiteral("YearsOfService"), FieldValue::OfNumber(f.YearsOfService)},
        {QStringLiteral("Barcode"), FieldValue::OfNumber(f.Barcode)},
    };
}

bool CheckPerson(const PersonEditorModel& model)
{
    const PersonFields& f = model.Fields;
    if (model.StaffType == 0) {
        RefuseSave(QStringLiteral("Cannot save record: choose one of Counselor, Camper, etc."));
        return false;
    }
    // The tests stop at the first bad date, so the user is told of one at a time.
    if (!ValidateDateText(f.StartDate, QStringLiteral("Start Date"), false) ||
        !ValidateDateText(f.EndDate, QStringLiteral("End Date"), false) ||
        !ValidateDateText(f.BirthDate, QStringLiteral("Birthdate"), false))
        return false;
    // Compares only after all three texts were validated. Just the calendar day counts, and equal
    // days pass, so a person may start and end on the same day.
    if (PersonDate(f.EndDate).date() < PersonDate(f.StartDate).date()) {
        RefuseSave(QStringLiteral("Cannot save record: the End Date is before the Start Date."));
        return false;
    }
    const bool one = f.Dept1.Index >= 0, two = f.Dept2.Index >= 0, three = f.Dept3.Index >= 0;
    // "(None)" counts as no department.
    const bool first = one && f.Dept1.Chosen(), second = two && f.Dept2.Chosen(), third = three && f.Dept3.Chosen();
    // Departments must be filled from the first without a gap. Department 2 alone is refused by
    // the first half, 1 and 3 without 2 by the second half; none at all, 1 alone, 1 and 2, or all
    // three pass.
    if ((!first && (second || third)) || (first && !second && third)) {
        RefuseSave(QStringLiteral("Cannot save record: Invalid Department selection, you must select Department 1 if you "
                            "have 2, and 2 if you have 3."));
        return false;
    }
    // Typed numbers are checked again: Enter saves without leaving the field.
    for (const QString* target : {&f.Dept1Target, &f.Dept2Target, &f.Dept3Target})
        if (!PersonEditorModel::CheckDeptTarget(*target)) return false;
    if (!PersonEditorModel::CheckYearsOfService(f.YearsOfService) || !PersonEditorModel::CheckExternalID(f.ExternalID))
        return false;
    // Values the columns cannot hold, before the question below.
    if (RecordEditor::CheckFits(PersonTable(), PersonValues(model)) != RecordEditor::Outcome::Done) return false;
    const qint64 total = Data::LeadingInteger(f.Dept1Target) + Data::LeadingInteger(f.Dept2Target) +
                         Data::LeadingInteger(f.Dept3Target);
    // Targets of 60 and 40 make 100 and pass silently; 60 and 30 make 90 and bring up the
    // question. A total of 0, as when no target is set, is not asked about. Any answer other than
    // 1, the Save button, ends the save.
    if (total > 0 && total != 100 &&
        MessageBox(kIconQuestion, QStringLiteral("Department percents do not total 100%.  Save anyway?"), QString(),
                   QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return false;
    return true;
}

// Stores the skill row at index together with its journal entry. It reads the stored row, inserts
// a new one when there is none, builds the journal text from the differences, and updates last.
// The index must lie within both Skills and SkillsUpdateDate, which run in parallel; it is not
// checked here. False means a statement failed, and the caller must then give up the transaction.
bool PersonEditorModel::SaveSkill(int index)
{
    const SkillRecord& record = Skills[size_t(index)];
    const Data::ColumnValues values = {
        {QStringLiteral("StaffID"), Data::Id(PID)},
        {QStringLiteral("ActID"), Data::Id(record.ActID)},
        {QStringLiteral("Level"), Data::Id(record.Level)},
        {QStringLiteral("Interest"), Data::Id(record.Interest)},
        {QStringLiteral("Permission"), Data::Id(record.Permission)},
        {QStringLiteral("Source"), Data::Id(record.Source)},
        {QStringLiteral("UpdateBy"), Data::Id(record.UpdateBy)},
        {QStringLiteral("UpdateDate"), SkillsUpdateDate[size_t(index)]},
    };
    // SkillID is a member of the model, used here as the key being worked on. The record itself is
    // not touched, so a save that is rolled back leaves the skills in memory as they were and can
    // be tried again.
    SkillID = record.SkillID;
    Data::RowSet stored;
    if (SkillID != 0) {
        if (!Data::SQLSelect(stored, QStringLiteral("SELECT * FROM skill WHERE `SkillID`=?"), {Data::Id(SkillID)}))
            return false;
        // A row removed meanwhile is written anew.
        if (stored.AfterLastRow()) SkillID = 0;
    }
    const bool added = SkillID == 0;
    if (added) {
        SkillID = Batch::InsertRow(ItemType::Skill, values);
        // InsertRow gives the new row's key, which the journal entry below needs; 0 means that
        // nothing was inserted.
        if (SkillID == 0) return false;
    }
    QString text = QStringLiteral("Updated Skill ") + Events::GetActName(record.ActID) + QStringLiteral(" for ") +
                   PersonName(PID) + QStringLiteral("; ");
    const auto differs = [&](const char* column, qint64 value) {
        // For an added row the test ends at added, because stored then has no row to read. Every
        // part is thus listed for a new skill, and only the changed ones for an existing skill.
        return added || stored.Column(QLatin1String(column)).IntegerValue() != value;
    };
    if (differs("ActID", record.ActID))
        text += QStringLiteral("Activity: ") + Events::GetActName(record.ActID) + QStringLiteral("; ");
    if (differs("Level", record.Level))
        text += QStringLiteral("Level: ") + QString::number(record.Level) + QStringLiteral("; ");
    // Interest and permission are shown together as one mark, so a change in either writes the
    // mark made from both.
    if (differs("Interest", record.Interest) || differs("Permission", record.Permission))
        text += QStringLiteral("Interest/Qualification: ") + InterestMark(record.Interest, record.Permission) +
                QStringLiteral("; ");
    // A source outside the range of SkillSources is logged with an empty name, so the list is not
    // read beyond its ends.
    if (differs("Source", record.Source))
        text += QStringLiteral("Source: ") +
                (record.Source >= 0 && record.Source < SkillSources.size() ? SkillSources.at(record.Source)
                                                                             : QString()) +
                QStringLiteral("; ");
    // Drops the last "; ". The text has one even when nothing differed, after the person's name,
    // so no wanted characters are cut: "Level: 3; " ends as "Level: 3".
    text.chop(2);
    // The differs function reads from stored, so it must not be called after this line.
    stored.Close();
    WriteLog(1, ItemType::Skill, QStringLiteral("U"), SkillID, text);
    // The insert has already stored all the values, so a new row needs no update.
    if (added) return true;
    // Skips the first pair, StaffID, because the statement below already begins with it; otherwise
    // the column would be set twice. StaffID must therefore stay first in values.
    Data::ColumnValues update(values.begin() + 1, values.end());
    QString sql = QStringLiteral("UPDATE skill SET StaffID=?");
    QVariantList params{Data::Id(PID)};
    for (const auto& [column, value] : update) {
        sql += QStringLiteral(", ") + Data::BackQuoted(column) + QStringLiteral("=?");
        params << value;
    }
    // Seq is raised from the row's current value in the database, not from one read earlier, so no
    // increase gets lost between two writers. The key is added to the parameters last because its
    // placeholder is the last in the statement.
    sql += QStringLiteral(", Seq=Seq+1 WHERE `SkillID`=?");
    params << Data::Id(SkillID);
    return Data::SQLExecute(sql, params);
}

bool SavePerson(PersonEditorModel& model)
{
    if (!model.Modified) return true;
    // Edits without a person behind them have nowhere to go.
    if (model.PID == 0) {
        model.Modified = false;
        return true;
    }
    const RecordEditor::RecordTable& base = PersonTable();
    // The right is tested before the form's checks, so that a user who may not change this person
    // is not first asked about percentages.
    if (!RecordEditor::MayChange(base, model.PID)) {
        RefuseSave(base.RightRefusal);
        return false;
    }
    if (!CheckPerson(model)) return false;

    // A copy, because the functions added below capture this call's variables by reference. In the
    // shared table they would outlive those variables and be run by a later save.
    RecordEditor::RecordTable table = base;
    const RecordEditor::Values values = PersonValues(model);
    const FieldValue* barcode = RecordEditor::Find(values, QStringLiteral("Barcode"));
    // A value that is missing or not a number becomes 0, which stands for no barcode and skips the
    // lock and the check below.
    const qint64 newBarcode = barcode ? barcode->Value.toLongLong() : 0;
    bool locked = false;
    qint64 barcodeHolder = 0;  // another person found holding the new barcode
    // Lets the base see edits made to skills alone, when no staff column differs. A skill marked
    // for deletion counts only if it is also marked Changed, the same rule WriteSkills follows.
    table.ChildrenChanged = [&model] {
        for (int i = 0; i <= model.LastSkill && i < int(model.Skills.size()); ++i)
            if (model.Skills[size_t(i)].Changed) return true;
        return false;
    };
    table.WriteChildren = [&](RecordEditor::SaveContext&) { return WriteSkills(model); };
    // Runs inside the transaction. The lock is needed only for a barcode that is neither 0 nor the
    // one already stored, so most of this step falls away when the barcode was left alone.
    // Whatever the check then answers, the lock stays held until Ended runs.
    table.Within = [&](RecordEditor::SaveContext& context) {
        if (!Events::ClearEventQuality(ItemType::Event, 0)) return false;
        // Last, so that nothing that may fail and be told runs under the lock.
        if (newBarcode == 0 || newBarcode == model.StoredBarcode) return true;
        // Assigns as well as tests: locked is what Ended reads to know whether there is a lock to
        // give back.
        if (!(locked = TakeBarcodeLock())) {
            context.Refusal.Set(QStringLiteral("Another user is drawing a barcode; please try again."));
            return false;
        }
        return BarcodeIsFree(newBarcode, model.PID, barcodeHolder, context.Refusal);
    };
    // Clearing the flag keeps a second call from releasing a lock that is no longer held.
    table.Ended = [&locked] {
        if (locked) ReleaseBarcodeLock();
        locked = false;
    };

    RecordEditor::EditorState state;
    state.Key = model.PID;
    // The Seq the form holds, not a fresh one: the guard compares it with the row to notice that
    // someone else has stored the person meanwhile.
    state.Seq = model.Seq;
    state.Loaded = true;
    state.Modified = true;
    const RecordEditor::SaveResult result = RecordEditor::Save(table, state, values);
    // Tested before the general result, since a barcode already taken sets no refusal text in the
    // context and would otherwise be refused without a reason.
    if (barcodeHolder != 0) {
        // Named only now, with the lock given back and the transaction over.
        RefuseSave(QStringLiteral("Cannot save record: barcode ") + QString::number(newBarcode) +
                   QStringLiteral(" belongs to ") + PersonName(barcodeHolder) + QStringLiteral("."));
        return false;
    }
    if (result.Result != RecordEditor::Outcome::Done) {
        // A refusal may mean that the person has been deleted, so the row is looked up again. The
        // form is cleared only when the query worked and found nothing; if the row still exists or
        // the query failed, the user's edits stay.
        if (result.Result == RecordEditor::Outcome::Refused) {
            Data::RowSet row;
            if (Data::SQLSelect(row, QStringLiteral("SELECT StaffID FROM staff WHERE `StaffID`=?"),
                                {Data::Id(model.PID)}) &&
                row.AfterLastRow())
                model.ClearPerson();
        }
        return false;
    }
    // Takes over the Seq that the save left in the state; with the old one the next save from this
    // form would fail the guard.
    model.Seq = state.Seq;
    // The next save compares with this value, so an unchanged barcode does not take the lock
    // again.
    model.StoredBarcode = newBarcode;
    model.Modified = false;
    model.UpdateInfo = result.UpdatedBy;
    if (result.Refill) model.Title = PersonName(model.PID);
    model.TimeOffButtonsEnabled = true;
    // WriteSkills leaves the Changed marks and the zero keys of new skills in place, so the rows
    // are set up again here; otherwise the next save would write the same skills once more.
    model.SetupSkills();
    return true;
}

}  // namespace People
