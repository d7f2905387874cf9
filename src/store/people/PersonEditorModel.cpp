/*
 * Holds the state and rules of an editor for one person and that person's skills. Open fills the
 * choice lists and comes first, since Load selects in them; Load reads the staff row named by PID
 * into Fields, then the skills, and resets Modified. Rule methods adjust dependent fields and set
 * Modified. Skill edits change only records in memory, with Skills and SkillsUpdateDate in step by
 * index and LastSkill the last one in use; Save hands the whole model to SavePerson. newKey_
 * remembers a freshly added row so that LeavePerson can remove it if it was never saved.
 */
#include "people/PersonEditorModel.h"

#include "data/ChangeFeed.h"
#include "data/Connection.h"
#include "data/DBParams.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Lookups.h"
#include "data/MessageBox.h"
#include "data/Numbers.h"
#include "data/SQL.h"
#include "data/ScopedFlag.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"
#include "people/PersonEditorSave.h"
#include "recordeditor/RecordEditor.h"

namespace People {

namespace {

void StopPerson(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// A database parameter read as a leading number (a missing one reads as 0).
double NumberParameter(const QString& name) { return Data::LeadingNumber(Data::GetDBParam(name, QString())); }

QString DateTextOf(const Data::DatabaseField& column)
{
    // A column without a valid date shows as an empty field.
    const QDateTime date = column.DateTimeValue();
    return date.isValid() ? DateText(date) : QString();
}

QString NumberTextOf(const Data::DatabaseField& column) { return QString::number(column.IntegerValue()); }

// The source name of a record; empty beyond the list.
QString SkillSourceName(const QStringList& sources, qint64 source)
{
    return source >= 0 && source < sources.size() ? sources.at(source) : QString();
}

QString EscapedPattern(QString text)
{
    // Backslashes must be doubled first; done later, this would also double those put in front of
    // % and _. "50%_a" becomes "50\%\_a", so LIKE takes the user's signs literally.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text;
}

}  // namespace

// ---------------------------------------------------------------- choices

qint64 Choice::Key() const { return Index >= 0 && Index < Rows.size() ? Rows.at(Index).Key : Stored; }

QString Choice::Text() const { return Index >= 0 && Index < Rows.size() ? Rows.at(Index).Text : QString(); }

void Choice::SelectKey(qint64 key)
{
    // Clearing the index first means that an unlisted key leaves nothing selected, and Key() falls
    // back to Stored.
    Index = -1;
    for (int i = 0; i < Rows.size(); ++i)
        if (Rows.at(i).Key == key) {
            Index = i;
            return;
        }
}

void Choice::Load(qint64 key)
{
    // The key is kept in Stored even if the list has no row for it. With key 42 not listed, Index
    // is -1, Text() is empty and Key() still gives 42, so showing a person does not lose the
    // reference.
    Stored = key;
    SelectKey(key);
}

const QList<qint64>& StaffTypeMembers()
{
    // Type numbers outside this list are treated as no type: Load turns them into 0,
    // StaffTypeChosen ignores them and StaffTypeCaption gives an empty caption.
    static const QList<qint64> members = {1, 2, 7, 3, 4, 5, 6, 12, 13, 14};
    return members;
}

bool MayOpenPersonEditor() { return !Data::StaffConfidential(); }

QDateTime PersonDate(const QString& text)
{
    // Empty text counts as now, while text that is no date gives an invalid QDateTime, so the two
    // cases must not be mixed up.
    if (text.isEmpty()) return QDateTime::currentDateTime();
    return ParseDate(text).value_or(QDateTime());
}

QString PersonEditorModel::StaffTypeCaption(qint64 member)
{
    return StaffTypeMembers().contains(member) ? StaffTypeName(member) : QString();
}

// ---------------------------------------------------------------- opening and loading

void PersonEditorModel::Open()
{
    MaxSkillLevel = qint64(NumberParameter(QStringLiteral("MaxSkillLevel")));
    BunkLabel = Data::BunkWord + QStringLiteral(", ") + Data::UnitWord + QStringLiteral(":");
    XCITCaption = QStringLiteral("Former ") + Data::CITWord;
    Lists::ListRows(ItemType::Bunk, true, QString(), Fields.Bunk.Rows);
    Lists::ListRows(ItemType::Unit, true, QString(), Fields.Unit.Rows);
    Lists::ListRows(ItemType::Dept, true, QStringLiteral("Description"), Fields.Dept1.Rows);
    // The three departments choose from the same rows, so one query serves them all; each keeps
    // its own selection.
    Fields.Dept2.Rows = Fields.Dept1.Rows;
    Fields.Dept3.Rows = Fields.Dept1.Rows;
    Lists::ListRows(ItemType::TimeOffPlan, true, QString(), Fields.TimeOffPlan.Rows);
    Fields.DayOff.Rows = Lists::WeekdayRows(true);
    Fields.NitOff.Rows = Fields.DayOff.Rows;
    Lists::ListRows(ItemType::Act, false, QString(), Pane.Act.Rows);
    // A skill record stores its source as a position in this comma-separated list, so the order of
    // the parameter matters: with "A,B,C" source 1 is "B".
    SkillSources = Data::GetDBParam(QStringLiteral("SkillSources"), QString()).split(QLatin1Char(','));
    SourceRows.clear();
    for (int i = 0; i < SkillSources.size(); ++i) SourceRows.push_back({i, SkillSources.at(i)});
    // The remembered source is used only if it lies within the list; otherwise none is selected.
    SourceIndex = Data::SkillSourceIndex >= 0 && Data::SkillSourceIndex < SourceRows.size()
                      ? int(Data::SkillSourceIndex)
                      : -1;
    // Without an opening date no day has a date yet.
    const bool dated = Data::OpenDate.isValid();
    CurrentOffCaption = QStringLiteral("Update Events for ") + (dated ? Data::DayRangeText(0, 0) : QString());
    FutureOffCaption = QStringLiteral("Update Events for ") +
                       (dated ? Data::DayRangeText(Data::DayBegin, Data::MaxDay) : QString());
}

bool PersonEditorModel::PersonExists() const
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT StaffID FROM staff WHERE `StaffID`=?"), {Data::Id(PID)}))
        return true;  // unknown: keep what is shown
    return !rows.AfterLastRow();
}

void PersonEditorModel::ClearPerson()
{
    PID = 0;
    FieldsEnabled = false;
    Modified = false;
}

void PersonEditorModel::LeavePerson()
{
    if (newKey_ == 0) return;
    // newKey_ is cleared before any step that can return or fail, so removing the row is tried
    // only once.
    const qint64 key = newKey_;
    newKey_ = 0;
    // Only a row nobody has saved since it was added (Seq 0) goes.
    if (!People::MayChangePeople()) return;
    // The database tests Seq in the DELETE itself, so a save made just before, here or on another
    // workstation, keeps the row. The change is announced only if a row really went.
    if (Data::SQLExecute(QStringLiteral("DELETE FROM staff WHERE `StaffID`=? AND Seq=0"), {Data::Id(key)}) &&
        Data::DB->AffectedRows() > 0)
        Data::RecordChanged(ItemType::Staff, key);
}

PersonEditorModel::LoadResult PersonEditorModel::Load()
{
    if (PID == 0) return LoadResult::Nothing;
    // The same rule as for opening the editor at all.
    if (!MayOpenPersonEditor()) {
        ClearPerson();
        return LoadResult::Nothing;
    }
    // Another person is being loaded while an added one is pending, so that row is given up first.
    // PID is set again afterwards so that the load goes on with the person asked for.
    if (newKey_ != 0 && newKey_ != PID) {
        const qint64 wanted = PID;
        LeavePerson();
        PID = wanted;
    }
    // While Freeze is set, ActiveChanged and CalcDeptTargets leave dates and percentages alone;
    // otherwise filling the form could replace stored values with computed ones.
    const Data::ScopedFlag freeze(Freeze);
    DatesAdjusted = false;
    Title = PersonName(PID);
    IdText = QString::number(PID);

    Data::RowSet row;
    if (!Data::SQLSelect(row, QStringLiteral("SELECT * FROM staff WHERE `StaffID`=?"), {Data::Id(PID)}))
        return LoadResult::Failed;
    if (row.AfterLastRow()) {
        StopPerson(QStringLiteral("This person no longer exists."));
        ClearPerson();
        Title = QStringLiteral("People");
        return LoadResult::Gone;
    }
    const auto col = [&row](const char* name) { return row.Column(QLatin1String(name)); };
    PersonFields& f = Fields;
    f.Firstname = col("Firstname").StringValue();
    f.Lastname = col("Lastname").StringValue();
    f.Nickname = col("Nickname").StringValue();
    f.UseNickname = col("UseNickname").BooleanValue();
    f.PName = col("Pname").StringValue();
    f.Active = col("Active").BooleanValue();
    f.Gender = col("Gender").IntegerValue();
    f.EMail = col("EMail").StringValue();
    f.Diet = col("Diet").StringValue();
    DietReadOnly = !Data::MealPrepPriv;
    f.YearsOfService = NumberTextOf(col("YearsOfService"));
    f.StartDate = DateTextOf(col("StartDate"));
    f.EndDate = DateTextOf(col("EndDate"));
    f.BirthDate = DateTextOf(col("BirthDate"));
    f.ExternalID = NumberTextOf(col("ExternalID"));
    f.Barcode = NumberTextOf(col("Barcode"));
    // The number as loaded is kept beside the editable text, so that a change of barcode can be
    // told.
    StoredBarcode = col("Barcode").IntegerValue();
    f.ContractIn = col("ContractIn").BooleanValue();
    f.UpdateIn = col("UpdateIn").BooleanValue();
    f.SignupComplete = col("SignupComplete").BooleanValue();
    f.Notes = col("Notes").StringValue();
    f.Bunk.Load(col("BunkID").IntegerValue());
    f.Unit.Load(col("UnitID").IntegerValue());
    f.Dept1.Load(col("Dept1ID").IntegerValue());
    f.Dept1Target = NumberTextOf(col("Dept1Target"));
    f.Dept2.Load(col("Dept2ID").IntegerValue());
    f.Dept2Target = NumberTextOf(col("Dept2Target"));
    f.Dept3.Load(col("Dept3ID").IntegerValue());
    f.Dept3Target = NumberTextOf(col("Dept3Target"));
    const qint64 type = col("StaffType").IntegerValue();
    StaffType = StaffTypeMembers().contains(type) ? type : 0;
    f.Veteran = col("Veteran").BooleanValue();
    f.XCIT = col("XCIT").BooleanValue();
    f.AllowHoles = col("AllowHoles").BooleanValue();
    f.TimeOffPlan.Load(col("TimeOffPlanID").IntegerValue());
    f.DayOff.Load(col("DayOff").IntegerValue());
    f.DayChoice = col("DayChoice").StringValue();
    f.NitOff.Load(col("NitOff").IntegerValue());
    f.NitChoice = col("NitChoice").StringValue();
    f.SpecialOff = col("SpecialOff").BooleanValue();
    UpdateInfo = UpdatedByText(col("UpdateBy").IntegerValue(), col("UpdateDate").DateTimeValue());
    Seq = col("Seq").IntegerValue();
    row.Close();

    SetupSkills();
    ClearPane();
    FieldsEnabled = true;
    // Cleared only after everything is filled, so that changes made while loading do not count as
    // the user's.
    Modified = false;
    // The rebuild writes tickets: only for a user who may change them.
    TimeOffButtonsEnabled = People::MayChangePeople();
    return LoadResult::Loaded;
}

// ---------------------------------------------------------------- field rules

void PersonEditorModel::FLast()
{
    // The bunk's name becomes part of the generated name only for types 10 and above with a bunk
    // chosen; everyone else gets an empty suffix.
    const QString suffix = StaffType >= 10 && Fields.Bunk.Chosen() ? Fields.Bunk.Text() : QString();
    Fields.PName = Data::MakePName(Fields.Firstname, Fields.Lastname, suffix);
    Modified = true;
}

bool PersonEditorModel::ActiveChanged()
{
    // A start date that does not validate stops the change before anything is marked or adjusted.
    if (!ValidateDateText(Fields.StartDate, QStringLiteral("Start Date"), false)) return false;
    Modified = true;
    if (!Fields.Active || Freeze) return true;
    // An active person whose start lies before the camp's opening gets the whole season, opening
    // to closing date, and DatesAdjusted records it. An empty start date reads as now, so it is
    // replaced only while the opening is still ahead.
    if (PersonDate(Fields.StartDate) < Data::OpenDate) {
        Fields.StartDate = DateText(Data::OpenDate);
        Fields.EndDate = DateText(Data::CloseDate);
        DatesAdjusted = true;
    }
    return true;
}

void PersonEditorModel::BunkChanged()
{
    if (Fields.Bunk.Index < 0) return;
    Data::RowSet rows;
    // The person's unit follows the bunk's. If the query fails or the bunk's unit is not in the
    // list, the unit stays as chosen.
    if (Data::SQLSelect(rows, QStringLiteral("SELECT UnitID FROM bunk WHERE BunkID=?"),
                        {Data::Id(Fields.Bunk.Key())}) &&
        !rows.AfterLastRow()) {
        const qint64 unit = rows.Column(QStringLiteral("UnitID")).IntegerValue();
        for (int i = 0; i < Fields.Unit.Rows.size(); ++i)
            if (Fields.Unit.Rows.at(i).Key == unit) {
                Fields.Unit.Index = i;
                break;
            }
    }
    Modified = true;
}

void PersonEditorModel::CalcDeptTargets()
{
    if (Freeze) return;
    const bool one = Fields.Dept1.Chosen(), two = Fields.Dept2.Chosen(), three = Fields.Dept3.Chosen();
    const auto set = [this](const char* a, const char* b, const char* c) {
        Fields.Dept1Target = QLatin1String(a);
        Fields.Dept2Target = QLatin1String(b);
        Fields.Dept3Target = QLatin1String(c);
    };
    // Departments filled from the first on share 100: one gets 100, two get 50 and 50, three get
    // 50, 25 and 25. Combinations with a gap, such as the first and third without the second,
    // match no branch and keep their targets.
    if (!one && !two && !three) set("0", "0", "0");
    else if (one && !two && !three) set("100", "0", "0");
    else if (one && two && !three) set("50", "50", "0");
    else if (one && two && three) set("50", "25", "25");
}

void PersonEditorModel::DeptChanged()
{
    CalcDeptTargets();
    Modified = true;
}

void PersonEditorModel::TimeOffChoiceChanged()
{
    Modified = true;
    // The rebuild is given only the person and the days, not the edited choices, so its buttons go
    // off once a choice changes. Load switches them on again for a user with the right.
    TimeOffButtonsEnabled = false;
}

void PersonEditorModel::StaffTypeChosen(qint64 member)
{
    if (!StaffTypeMembers().contains(member)) return;
    StaffType = member;
    Modified = true;
}

void PersonEditorModel::GetBarcode()
{
    Fields.Barcode = QString::number(NextBarcode());
    Modified = true;
}

bool PersonEditorModel::CheckDeptTarget(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Department %"), 0, 100);
}

bool PersonEditorModel::CheckYearsOfService(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Years of Service"), 0, 100);
}

bool PersonEditorModel::CheckExternalID(const QString& text)
{
    return Data::ValidateWholeNumber(text, QStringLiteral("ExternalID"), 0, 1000000000);
}

bool PersonEditorModel::UpdateTimeOff(qint64 firstDay, qint64 lastDay)
{
    // The right is checked here too, so the call does not depend on the state of the buttons.
    if (PID == 0 || !People::MayChangePeople()) return false;
    return People::UpdateTimeOff(PID, firstDay, lastDay);
}

// ---------------------------------------------------------------- commands

void PersonEditorModel::OfferSave()
{
    if (!Modified || PID == 0) return;
    // Any answer but the first button leaves the record unsaved and Modified as it was.
    if (MessageBox(kIconQuestion, QStringLiteral("Do you want to save this record?"), QString(),
                   QStringLiteral("Save"), QString(), QStringLiteral("Cancel"), 1) == 1)
        Save();
}

bool PersonEditorModel::Save() { return SavePerson(*this); }

qint64 PersonEditorModel::Add()
{
    // Edits of the current person must be offered for saving before PID moves on to the new one.
    OfferSave();
    const qint64 key = RecordEditor::Add(PersonTable());
    if (key <= 0) return 0;
    // An earlier added row that was never saved goes before the new one takes its place. newKey_
    // is set only after the load, when no older key can be left in it.
    LeavePerson();
    PID = key;
    if (Load() != LoadResult::Loaded) return 0;
    newKey_ = key;
    Modified = true;
    return key;
}

bool PersonEditorModel::Delete()
{
    if (PID == 0) return false;
    // A user who may not delete hears why, and is not asked first.
    if (!CheckDeleteRight(PID)) return false;
    if (MessageBox(kIconQuestion,
                   QStringLiteral("Really delete ") + Fields.Firstname + QStringLiteral(" ") + Fields.Lastname +
                       QStringLiteral("?"),
                   QString(), QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) != 1)
        return false;
    // With the row deleted, LeavePerson has nothing to remove later.
    if (DeletePerson(PID) && newKey_ == PID) newKey_ = 0;
    Modified = false;
    FieldsEnabled = false;
    return true;
}

// ---------------------------------------------------------------- skills

qint64 PersonEditorModel::ValidateInterest(qint64 value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

void PersonEditorModel::SetupSkills()
{
    Data::RowSet twice;
    // More than one record for an activity is only reported; all of them are still listed below,
    // so the user can settle it.
    if (!Data::SQLSelect(twice,
                         QStringLiteral("SELECT act.Name AS ActName FROM skill INNER JOIN act ON skill.ActID=act.ActID "
                                        "WHERE skill.StaffID=? GROUP BY act.Name HAVING COUNT(SkillID)>1"),
                         {Data::Id(PID)}))
        return;
    QStringList names;
    for (; !twice.AfterLastRow(); twice.MoveNext()) names << twice.Column(QStringLiteral("ActName")).StringValue();
    twice.Close();
    if (!names.isEmpty())
        MessageBox(kIconCaution, QStringLiteral("CAUTION! There are multiple records for the following skills:"),
                   names.join(QStringLiteral(", ")), QString(), QString(), QString(), 1);

    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT skill.*, act.`Name` AS ActName, act.Abbrev FROM skill INNER JOIN act "
                                        "ON skill.ActID=act.ActID WHERE StaffID=? ORDER BY ActName, skill.SkillID"),
                         {Data::Id(PID)}))
        return;
    Skills.clear();
    SkillsUpdateDate.clear();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        SkillRecord record;
        record.SkillID = rows.Column(QStringLiteral("SkillID")).IntegerValue();
        record.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
        record.SetAbbrev(rows.Column(QStringLiteral("Abbrev")).StringValue());
        record.SetActName(rows.Column(QStringLiteral("ActName")).StringValue());
        record.Level = rows.Column(QStringLiteral("Level")).IntegerValue();
        // Only the sign of the stored interest counts: 5 becomes 1 and -3 becomes -1.
        record.Interest = ValidateInterest(rows.Column(QStringLiteral("Interest")).IntegerValue());
        record.Permission = rows.Column(QStringLiteral("Permission")).IntegerValue();
        record.Source = rows.Column(QStringLiteral("Source")).IntegerValue();
        record.UpdateBy = rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
        Skills.push_back(record);
        // One date per record at the same index; UpdateSkillForm reads both lists with one row
        // number.
        SkillsUpdateDate.push_back(rows.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    }
    // Converted to int before subtracting, so that an empty list gives -1, with which no row
    // number is accepted.
    LastSkill = int(Skills.size()) - 1;
    UpdateSkillList(-1);
}

std::vector<QStringList> PersonEditorModel::SkillRows() const
{
    std::vector<QStringList> rows;
    for (int i = 0; i <= LastSkill && i < int(Skills.size()); ++i) {
        const SkillRecord& record = Skills[size_t(i)];
        // A record marked as deleted keeps its place, so that row numbers in the list stay equal
        // to indexes in Skills.
        if (record.Deleted)
            rows.push_back({record.GetAbbrev(), record.GetActName(), QString(), QString(), QStringLiteral("(Delete)")});
        else
            rows.push_back({record.GetAbbrev(), record.GetActName(), QString::number(record.Level),
                            InterestMark(record.Interest, record.Permission), SkillSourceName(SkillSources, record.Source)});
    }
    return rows;
}

void PersonEditorModel::ClearPane()
{
    Pane.Act.Index = -1;
    Pane.Level.clear();
    Pane.InterestMember = 0;
    Pane.Permission = false;
    Pane.UpdateInfo.clear();
}

void PersonEditorModel::UpdateSkillList(int row)
{
    // A row out of range, such as the -1 that RemoveSkill passes, drops the selection and empties
    // the pane.
    if (row >= 0 && row <= LastSkill) {
        SelectSkill(row);
        return;
    }
    SkillIndex = -1;
    SkillID = 0;
    ClearPane();
}

void PersonEditorModel::SelectSkill(int row)
{
    if (row < 0 || row > LastSkill) {
        SkillIndex = -1;
        SkillID = 0;
        return;
    }
    SkillIndex = row;
    SkillID = Skills[size_t(row)].SkillID;
    UpdateSkillForm();
}

void PersonEditorModel::UpdateSkillForm()
{
    if (SkillIndex < 0 || SkillIndex > LastSkill) return;
    const SkillRecord& record = Skills[size_t(SkillIndex)];
    for (int i = 0; i < Pane.Act.Rows.size(); ++i)
        if (Pane.Act.Rows.at(i).Key == record.ActID) Pane.Act.Index = i;
    // LevelEdited clears the qualification mark for a level above 0, so the record's own
    // Permission has to be set after it.
    LevelEdited(QString::number(record.Level));
    // The interest choices are numbered 9, 10 and 11 for -1, 0 and 1; 0 is left free to mean that
    // none is chosen.
    Pane.InterestMember = int(record.Interest + 10);
    Pane.Permission = record.Permission == 1;
    Pane.UpdateInfo = UpdatedByText(record.UpdateBy, SkillsUpdateDate[size_t(SkillIndex)]);
}

bool PersonEditorModel::CheckSkill() const
{
    if (Pane.Act.Index < 0) {
        StopPerson(QStringLiteral("Select an activity."));
        return false;
    }
    // A level other than 0 is enough by itself. Level 0 says something only together with an
    // interest of -1 or 1 or with a qualification.
    if (Data::LeadingNumber(Pane.Level) != 0) return true;
    const int interest = Pane.InterestMember == 0 ? 0 : Pane.InterestMember - 10;
    if (interest == -1 || interest == 1 || Pane.Permission) return true;
    StopPerson(QStringLiteral("Level 0 is not valid unless Interest is + or -, or Qualification is checked."));
    return false;
}

void PersonEditorModel::LevelEdited(const QString& text)
{
    Pane.Level = text;
    // Entering a level above 0 takes the qualification mark away; level 0 leaves it as it is.
    if (Data::LeadingNumber(text) > 0) Pane.Permission = false;
}

bool PersonEditorModel::CheckLevel(const QString& text) const
{
    return Data::ValidateWholeNumber(text, QStringLiteral("Maximum Skill Level"), 0, MaxSkillLevel);
}

void PersonEditorModel::LevelDown()
{
    const double level = Data::LeadingNumber(Pane.Level);
    // Goes through LevelEdited so that stepping obeys the same rule as typing. At level 0 nothing
    // happens.
    if (level > 0) LevelEdited(QString::number(level - 1));
}

void PersonEditorModel::LevelUp()
{
    const double level = Data::LeadingNumber(Pane.Level);
    if (level < double(MaxSkillLevel)) LevelEdited(QString::number(level + 1));
}

void PersonEditorModel::SourceChosen(int row)
{
    if (row < 0) return;
    SourceIndex = row;
    // Kept in Data as well, because TakePane and QuickEntry take the source from there and Open
    // selects it the next time.
    Data::SkillSourceIndex = row;
}

int PersonEditorModel::RecordFor(qint64 actId, bool& added)
{
    added = false;
    // Deleted records are found too, so adding the activity again revives the old record with its
    // SkillID instead of making a second one for the same activity.
    for (int i = 0; i <= LastSkill && i < int(Skills.size()); ++i)
        if (Skills[size_t(i)].ActID == actId) return i;
    added = true;
    ++LastSkill;
    // Both lists grow together. References into Skills do not survive the resize, so callers take
    // theirs only after this method returns.
    if (int(Skills.size()) <= LastSkill) {
        Skills.resize(size_t(LastSkill) + 1);
        SkillsUpdateDate.resize(size_t(LastSkill) + 1);
    }
    Skills[size_t(LastSkill)] = SkillRecord();
    return LastSkill;
}

void PersonEditorModel::TakePane(int index, const QString& actName)
{
    SkillRecord& record = Skills[size_t(index)];
    record.ActID = Pane.Act.Key();
    record.SetActName(actName);
    record.SetAbbrev(Events::GetActAbbrev(record.ActID));
    record.Level = qint64(Data::LeadingNumber(Pane.Level));
    // Without a chosen interest the record keeps the one it had; otherwise 9 gives -1 and 11 gives
    // 1.
    if (Pane.InterestMember != 0) record.Interest = Pane.InterestMember - 10;
    record.Permission = NormalizeBoolean(Pane.Permission);
    record.Source = Data::SkillSourceIndex;
    record.UpdateBy = Data::CurrentUserID;
    SkillsUpdateDate[size_t(index)] = QDateTime::currentDateTime();
    // Taking the pane over also revives a record that was marked as deleted.
    record.Deleted = false;
    record.Changed = true;
}

void PersonEditorModel::UpdateSkill()
{
    if (CheckSkill()) {
        if (SkillIndex < 0 || SkillIndex > LastSkill)
            StopPerson(QStringLiteral("Select a Skill."));
        else
            TakePane(SkillIndex, Events::GetActName(Pane.Act.Key()));
    }
    // Fills the pane from the selected record again, so that it shows what the record holds.
    UpdateSkillList(SkillIndex);
    Modified = true;
}

void PersonEditorModel::AddSkill()
{
    if (CheckSkill()) {
        bool added = false;
        // This is either the activity's existing record or a new one at the end, so adding an
        // activity that is already listed overwrites its record.
        SkillIndex = RecordFor(Pane.Act.Key(), added);
        TakePane(SkillIndex, Pane.Act.Text());
    }
    UpdateSkillList(SkillIndex);
    Modified = true;
}

void PersonEditorModel::RemoveSkill(int selectedRow)
{
    if (selectedRow < 0 || selectedRow > LastSkill) {
        StopPerson(QStringLiteral("Select a Skill."));
        return;
    }
    SkillIndex = selectedRow;
    Skills[size_t(selectedRow)].Changed = true;
    // Nothing is deleted in the database here; the record is only marked, and RestoreSkill can
    // bring back one that has a SkillID.
    Skills[size_t(selectedRow)].Deleted = true;
    UpdateSkillList(-1);
    Modified = true;
}

void PersonEditorModel::RestoreSkill(int selectedRow)
{
    SkillIndex = selectedRow >= 0 && selectedRow <= LastSkill ? selectedRow : -1;
    if (SkillIndex < 0) {
        StopPerson(QStringLiteral("Select a skill"));
        UpdateSkillList(-1);
        return;
    }
    SkillRecord& record = Skills[size_t(SkillIndex)];
    SkillID = record.SkillID;
    if (SkillID == 0) {
        // A record without a SkillID has no stored row to return to, so undoing it means dropping
        // it.
        record.Deleted = true;
    } else {
        Data::RowSet rows;
        if (Data::SQLSelect(rows, QStringLiteral("SELECT * FROM skill WHERE `SkillID`=?"), {Data::Id(SkillID)})) {
            if (rows.AfterLastRow() && !PersonExists()) {
                // The person went with the skill.
                StopPerson(QStringLiteral("This person no longer exists."));
                ClearPerson();
            } else if (rows.AfterLastRow()) {
                // Removed by someone else: nothing to return to; the next save
                // writes it anew.
                StopPerson(QStringLiteral("This skill no longer exists."));
                record.SkillID = 0;
            } else {
                record.ActID = rows.Column(QStringLiteral("ActID")).IntegerValue();
                record.SetAbbrev(Events::GetActAbbrev(record.ActID));
                record.SetActName(Events::GetActName(record.ActID));
                record.Level = rows.Column(QStringLiteral("Level")).IntegerValue();
                record.Interest = ValidateInterest(rows.Column(QStringLiteral("Interest")).IntegerValue());
                record.Permission = rows.Column(QStringLiteral("Permission")).IntegerValue();
                record.Source = rows.Column(QStringLiteral("Source")).IntegerValue();
                record.UpdateBy = rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
                SkillsUpdateDate[size_t(SkillIndex)] = rows.Column(QStringLiteral("UpdateDate")).DateTimeValue();
                record.Deleted = false;
                // The record now equals its stored row, so it no longer counts as changed.
                record.Changed = false;
            }
        }
    }
    UpdateSkillList(SkillIndex);
}

bool PersonEditorModel::QuickEntry(const QString& line)
{
    // The line is a name without blanks, a mark and, if wanted, a sign as a third word: "swim 3+",
    // "swim 3 +" and "swim q" all have the right form.
    const QStringList words = line.split(QLatin1Char(' '));
    if (words.size() < 2) {
        StopPerson(QStringLiteral("Invalid format for Skills Quick Entry"));
        return false;
    }
    const QString& name = words.at(0);
    qint64 actId = 0;
    QString abbrev, actName;
    {
        Data::RowSet rows;
        // An exact abbreviation wins; only without one is the word tried as the beginning of a
        // name.
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActID, Abbrev, `Name` FROM act WHERE Abbrev=?"), {name}))
            return false;
        if (!rows.AfterLastRow()) {
            actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
            abbrev = rows.Column(QStringLiteral("Abbrev")).StringValue();
            actName = rows.Column(QStringLiteral("Name")).StringValue();
        }
    }
    if (actId == 0) {
        Data::RowSet rows;
        // Two rows are enough to tell a unique match from an ambiguous one.
        if (!Data::SQLSelect(rows,
                             QStringLiteral("SELECT ActID, Abbrev, `Name` FROM act WHERE `Name` LIKE ? ORDER BY ActID "
                                            "LIMIT 2"),
                             {EscapedPattern(name) + QLatin1Char('%')}))
            return false;
        int found = 0;
        for (; !rows.AfterLastRow(); rows.MoveNext(), ++found) {
            if (found > 0) continue;
            actId = rows.Column(QStringLiteral("ActID")).IntegerValue();
            abbrev = rows.Column(QStringLiteral("Abbrev")).StringValue();
            actName = rows.Column(QStringLiteral("Name")).StringValue();
        }
        if (found == 0) {
            StopPerson(QStringLiteral("No such Skill/Activity: ") + name);
            return false;
        }
        if (found > 1) {
            StopPerson(QStringLiteral("Ambigous Skill/Activity name: ") + name);
            return false;
        }
    }

    // A value left empty is not written, and the record keeps its own. "swim q" thus sets only the
    // qualification and leaves level and interest alone.
    std::optional<qint64> level, interest;
    bool permission = false;
    const QString& mark = words.at(1);
    const QChar last = mark.isEmpty() ? QChar() : mark.back();
    const auto before = [&mark] { return qint64(Data::LeadingNumber(mark.left(mark.size() - 1))); };
    if (last == QLatin1Char('+')) {
        level = before();
        interest = 1;
    } else if (last == QLatin1Char('-')) {
        level = before();
        interest = -1;
    } else if (last == QLatin1Char('0')) {
        // A final 0 is the sign for no interest, not part of the number: "30" is level 3 with
        // interest 0, and "10" is level 1.
        level = before();
        interest = 0;
    } else if (QStringLiteral("PpQq").contains(last) && !last.isNull()) {
        permission = true;
    } else {
        // Here the level is the whole word and the sign comes as a third word. A third word other
        // than +, - or 0 leaves the interest as it was.
        level = qint64(Data::LeadingNumber(mark));
        if (words.size() < 3) {
            interest = 0;
        } else if (words.at(2) == QLatin1String("+")) {
            interest = 1;
        } else if (words.at(2) == QLatin1String("-")) {
            interest = -1;
        } else if (words.at(2) == QLatin1String("0")) {
            interest = 0;
        }
    }
    // Checked before RecordFor, so that a refused line does not leave an empty record in the list.
    if (level && (*level < 0 || *level > MaxSkillLevel)) {
        StopPerson(QStringLiteral("Invalid Skill Level (must be between 0 and ") + QString::number(MaxSkillLevel) +
             QStringLiteral(")"));
        return false;
    }

    bool added = false;
    SkillIndex = RecordFor(actId, added);
    SkillRecord& record = Skills[size_t(SkillIndex)];
    record.ActID = actId;
    record.SetActName(actName);
    record.SetAbbrev(abbrev);
    if (level) record.Level = *level;
    if (interest) record.Interest = *interest;
    if (permission) record.Permission = 1;
    record.Source = Data::SkillSourceIndex;
    record.UpdateBy = Data::CurrentUserID;
    SkillsUpdateDate[size_t(SkillIndex)] = QDateTime::currentDateTime();
    record.Deleted = false;
    record.Changed = true;
    UpdateSkillList(SkillIndex);
    Modified = true;
    return true;
}

}  // namespace People
