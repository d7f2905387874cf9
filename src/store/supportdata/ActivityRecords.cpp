#include "supportdata/ActivityRecords.h"

#include "data/Batch.h"
#include "data/ColumnFit.h"
#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/SaveRefusal.h"
#include "data/TextHelpers.h"
#include "model/EventTexts.h"
#include "model/People.h"

namespace ActivityRecords {

namespace {

using Data::Id;
using RecordEditor::Compare;
using RecordEditor::Field;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

const QString kBlank = QStringLiteral("(Blank)");
const QString kUsedByEvents = QStringLiteral("You cannot delete this Location Name because it is used in scheduled events.");

// Whether the latin1 columns of act can hold every character of the text.
bool ColumnCanHold(const QString& text) { return Data::CharacterSetHolds(QStringLiteral("latin1"), text); }

bool InUse(const QString& column, const QString& text, qint64 actId)
{
    // A text the column cannot hold is in no row (and the server would refuse
    // to compare it).
    if (!ColumnCanHold(text)) return false;
    // The server compares in the column's own character set and its
    // case-insensitive collation, so "CAFÉ" finds "Café". Trailing blanks
    // count, which that comparison alone would pad away.
    const QString quoted = Data::BackQuoted(column);
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT ActID FROM act WHERE ") + quoted + QStringLiteral("=? AND CHAR_LENGTH(") +
                             quoted + QStringLiteral(")=CHAR_LENGTH(?) AND ActID<>? LIMIT 1"),
                         {text, text, Id(actId)}))
        return false;
    return !rows.AfterLastRow();
}

void Stop(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// The save's checks on the form, before its transaction.
bool CheckForm(const RecordEditor::EditorState& state, const RecordEditor::Values& form)
{
    const auto text = [&form](const char* column) {
        const FieldValue* value = RecordEditor::Find(form, QLatin1String(column));
        return value ? value->Text : QString();
    };
    if (InUse(QStringLiteral("Name"), text("Name"), state.Key) ||
        InUse(QStringLiteral("Abbrev"), text("Abbrev"), state.Key)) {
        Stop(QStringLiteral("Activity Name and/or Abbreviation are already in use"));
        return false;
    }
    const FieldValue* dept = RecordEditor::Find(form, QStringLiteral("DeptID"));
    if (!dept || !dept->Set) {
        Stop(QStringLiteral("You must select a Department"));
        return false;
    }
    // A restricted user keeps the activity in the own department.
    if (!MayChange(dept->Value.toLongLong())) {
        Stop(QStringLiteral("You are not allowed to change this record."));
        return false;
    }
    // Texts longer than their columns are refused before these checks, by
    // the record-editor base.
    return true;
}

std::function<QString()> BunkLabel(const QString& before, const QString& after)
{
    return [before, after] { return before + Data::BunkWord + after; };
}

RecordEditor::RecordTable MakeTable(LocNames& names)
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::Act;
    table.Table = QStringLiteral("act");
    table.KeyColumn = QStringLiteral("ActID");
    table.ListSql = QStringLiteral("SELECT ActID,`Name` FROM act ORDER BY `Name`");
    table.ChangeHeading = [](const Data::RowSet& stored) {
        return QStringLiteral("Activity ") + stored.Column(QStringLiteral("Name")).StringValue();
    };
    const auto text = [](const char* column, const char* label, bool refills = false) {
        return Field{QLatin1String(column), Label(QLatin1String(label)), Compare::Text, Write::Always, refills};
    };
    const auto number = [](const char* column, std::function<QString()> label) {
        return Field{QLatin1String(column), std::move(label), Compare::Leading};
    };
    const auto check = [](const char* column, std::function<QString()> label) {
        Field field{QLatin1String(column), std::move(label), Compare::Boolean};
        field.TrueText = QStringLiteral("True");
        field.FalseText = QStringLiteral("False");
        return field;
    };
    const auto fixed = [](const char* text) { return Label(QLatin1String(text)); };
    table.Fields = {
        text("Name", "Name: ", true),
        text("SignupName", "Signup Label: "),
        text("NameOnSchedules", "Name on Schedules: "),
        text("Abbrev", "Abbreviation: "),
        text("Description", "Description: "),
        text("SignupDescription", "Signups Description: "),
        {QStringLiteral("DeptID"), fixed("Department: "), Compare::Key, Write::WhenSet},
        {QStringLiteral("CategoryID"), fixed("Category: "), Compare::Key, Write::WhenSet},
        check("BunkNameOnBunkSched", [] {
            return QStringLiteral("Include ") + Data::BunkWord + QStringLiteral(" names on ") + Data::BunkWord +
                   QStringLiteral(" schedules: ");
        }),
        check("BunkNameOnStaffSched", BunkLabel(QStringLiteral("Include "), QStringLiteral(" names on Staff schedules: "))),
        check("ShowRecurring", fixed("Show Recurring: ")),
        check("StaffNameOnBunkSched",
              BunkLabel(QStringLiteral("Include Staff names on "), QStringLiteral(" schedules: "))),
        check("ETypeNameOnBunkSched",
              BunkLabel(QStringLiteral("Include Event Types on "), QStringLiteral(" schedules: "))),
        check("StaffNameOnStaffSched", fixed("Include Staff names on Staff schedules: ")),
        check("SelectWithAll", fixed("Select with 'All': ")),
        check("CountAsSched", fixed("Scheduled activity (not Unscheduled): ")),
        check("Off", fixed("Time Off: ")),
        check("SpecialTimeOff", fixed("Special Time Off: ")),
        check("MasterCalendar", fixed("Master Calendar: ")),
        check("MedsNeeded", fixed("Medications Needed: ")),
        check("SpecialMeals", fixed("Special Meals: ")),
        {QStringLiteral("AltSkillActID"), fixed("Alternate Skills: "), Compare::Key, Write::WhenSet},
        number("MaxPerDayBunk", BunkLabel(QStringLiteral("Maximum per day ("), QStringLiteral("): "))),
        check("ConsecutiveBunk", BunkLabel(QStringLiteral("Allow consecutive periods ("), QStringLiteral("): "))),
        number("MaxBunks", [] { return QStringLiteral("Maximum ") + Data::BunkWordPlural + QStringLiteral(" scheduled: "); }),
        number("SkillReq", fixed("Minimum skill level for 1st staff: ")),
        number("MaxPerDayStaff", fixed("Maximum per day (Staff): ")),
        number("MinStaff", fixed("Minimum Staff: ")),
        number("StaffRatio", fixed("Staff Ratio: ")),
        number("MinSkilledStaff", fixed("Minimum Skilled Staff: ")),
        check("SameGenderStaff", fixed("Same Gender Staff Required: ")),
        number("MinAgeCamper", fixed("Minimum age (Camper): ")),
        number("MaxPerDayCamper", fixed("Maximum per day (Camper): ")),
        check("PermissionRequired", fixed("Special qualification required: ")),
        number("PrecedenceCampers", fixed("Camper Schedule Precedence: ")),
        text("Cost", "Cost: "),
        number("MinCampers", fixed("Minimum Campers: ")),
        number("MaxCampers", fixed("Maximum Campers: ")),
        number("TargetCampers", fixed("Target Campers: ")),
        check("MaxCampersHardLimit", fixed("Max Campers Limit is Safety or Equipment: ")),
        number("MinGenderMixedCampers", fixed("Minimum Same Gender in Mixed Events: ")),
    };

    // The medication box is the medical right's and the cost the banker
    // right's: without it the stored value stays, whatever the form holds.
    for (Field& field : table.Fields) {
        if (field.Column == QLatin1String("MedsNeeded")) field.MayWrite = [] { return Data::MedicalPriv; };
        if (field.Column == QLatin1String("Cost")) field.MayWrite = [] { return Data::BankerPriv; };
    }

    table.Right = [] { return Data::UpdatePriv && Data::ActivityPriv; };
    table.RecordRight = [](qint64 key) { return MayChangeActivity(key); };
    table.Check = CheckForm;
    table.ChildrenChanged = [&names] { return names.Pending(); };
    table.WriteChildren = [&names](RecordEditor::SaveContext& context) {
        return names.Write(context.Key, context.Refusal);
    };
    // Schedules are judged afresh once an activity's rules have changed.
    table.Within = [](RecordEditor::SaveContext&) { return Events::ClearEventQuality(ItemType::Event, 0); };
    table.AfterSave = [&names](qint64) { names.Settle(); };
    // A restricted user's new activity belongs to the user's department, so
    // that the user can go on editing it.
    table.Added = [](qint64 key) {
        if (Data::UserDeptID <= 0) return true;
        return Data::SQLExecute(QStringLiteral("UPDATE act SET DeptID=?, Seq=Seq+1 WHERE ActID=?"),
                                {Id(Data::UserDeptID), Id(key)});
    };

    table.RecordWord = QStringLiteral("Activity");
    table.Guards = {{QStringLiteral("SELECT EventID FROM event WHERE ActID=? LIMIT 1"),
                     [] { return QStringLiteral("This Activity cannot be deleted because it is scheduled in events."); }}};
    table.Confirm = [](qint64 key, const QString& name) {
        Data::RowSet skills;
        if (!Data::SQLSelect(skills, QStringLiteral("SELECT SkillID FROM skill WHERE ActID=? LIMIT 1"), {Id(key)}))
            return false;
        const QString question =
            skills.AfterLastRow()
                ? QStringLiteral("Really delete Activity ") + name + QStringLiteral(" ?")
                : QStringLiteral("There are Skills for ") + name + QStringLiteral(". If you delete ") + name +
                      QStringLiteral(", these skills will also be deleted.");
        // Cancel is the cancel answer, so that Escape gives it.
        return MessageBox(kIconQuestion, question, QString(), QStringLiteral("Delete"), QString(),
                          QStringLiteral("Cancel"), 1) == 1;
    };
    table.RemoveChildren = [](qint64 key) {
        Data::RowSet skills;
        if (!Data::SQLSelect(skills, QStringLiteral("SELECT SkillID FROM skill WHERE ActID=? ORDER BY SkillID"),
                             {Id(key)}))
            return false;
        for (; !skills.AfterLastRow(); skills.MoveNext())
            if (!People::DeleteSkill(skills.Column(QStringLiteral("SkillID")).IntegerValue())) return false;
        Data::RowSet places;
        if (!Data::SQLSelect(places, QStringLiteral("SELECT ActLocID, `Name` FROM actloc WHERE ActID=? ORDER BY ActLocID"),
                             {Id(key)}))
            return false;
        // Each row journalled whole, so that an undo can bring it back.
        for (; !places.AfterLastRow(); places.MoveNext()) {
            Lists::ActLocRecord row;
            row.ActLocID = places.Column(QStringLiteral("ActLocID")).IntegerValue();
            row.Name = places.Column(QStringLiteral("Name")).StringValue();
            if (!DeleteLocName(row)) return false;
        }
        return true;
    };
    return table;
}

QString ShownName(const QString& name) { return name.isEmpty() ? kBlank : name; }

// The stored columns of an actloc row into the record (its key aside).
void ReadStoredColumns(const Data::RowSet& rows, Lists::ActLocRecord& row)
{
    row.LocID = rows.Column(QStringLiteral("LocID")).IntegerValue();
    row.SetName(rows.Column(QStringLiteral("Name")).StringValue());
    row.ScheduleMethod = rows.Column(QStringLiteral("ScheduleMethod")).IntegerValue();
    row.ScheduleOrder = rows.Column(QStringLiteral("ScheduleOrder")).IntegerValue();
    row.RainyDay = rows.Column(QStringLiteral("RainyDay")).BooleanValue();
    row.HotDay = rows.Column(QStringLiteral("HotDay")).BooleanValue();
    row.Findable = rows.Column(QStringLiteral("Findable")).BooleanValue();
    row.LocationQuality = rows.Column(QStringLiteral("LocationQuality")).IntegerValue();
    row.UpdateBy = rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
}

}  // namespace

// ---------------------------------------------------------------- rights and names

bool MayChange(qint64 deptId)
{
    if (!Data::UpdatePriv || !Data::ActivityPriv) return false;
    return Data::UserDeptID == 0 || deptId == Data::UserDeptID;
}

bool MayChangeActivity(qint64 actId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT DeptID FROM act WHERE ActID=?"), {Id(actId)})) return false;
    // A row that is gone is for the save or deletion to tell.
    if (rows.AfterLastRow()) return Data::UpdatePriv && Data::ActivityPriv;
    return MayChange(rows.Column(QStringLiteral("DeptID")).IntegerValue());
}

bool NameInUse(const QString& name, qint64 actId) { return InUse(QStringLiteral("Name"), name, actId); }

bool AbbrevInUse(const QString& abbrev, qint64 actId) { return InUse(QStringLiteral("Abbrev"), abbrev, actId); }

// ---------------------------------------------------------------- location names

bool LocNames::Pending() const
{
    for (const Lists::ActLocRecord& row : Rows)
        if (row.Changed) return true;
    return false;
}

bool LocNames::Load(qint64 actId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM actloc WHERE ActID=? ORDER BY `Name`"), {Id(actId)}))
        return false;
    Clear();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Lists::ActLocRecord row;
        row.ActLocID = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
        ReadStoredColumns(rows, row);
        Rows.push_back(row);
        Dates.push_back(rows.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    }
    limit_ = qsizetype(Rows.size()) + kRoom;
    return true;
}

void LocNames::Clear()
{
    Rows.clear();
    Dates.clear();
    newKeys_.clear();
    limit_ = kRoom;
}

qint64 LocNames::Add(const QDateTime& now)
{
    if (Full()) return -1;
    Lists::ActLocRecord row;
    row.SetName(QStringLiteral("[New]"));
    row.UpdateBy = Data::CurrentUserID;
    row.Findable = true;
    row.Changed = true;
    Rows.push_back(row);
    Dates.push_back(now);
    return LastActLoc();
}

void LocNames::Update(qint64 index, const QString& name, qint64 locId, qint64 quality, bool rainy, bool hot,
                      bool findable, const QDateTime& now)
{
    Lists::ActLocRecord& row = Rows.at(size_t(index));
    const QString trimmed = name.trimmed();
    row.SetName(trimmed.compare(kBlank, Qt::CaseInsensitive) == 0 ? QString() : Data::FitToColumn(trimmed, 20));
    row.LocID = locId;
    row.RainyDay = rainy;
    row.HotDay = hot;
    row.LocationQuality = quality;
    row.Findable = findable;
    row.UpdateBy = Data::CurrentUserID;
    row.Changed = true;
    Dates.at(size_t(index)) = now;
}

qint64 LocNames::EventsUsing(qint64 actLocId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT COUNT(ActLocID) AS ActLocCount FROM event WHERE ActLocID=?"),
                         {Id(actLocId)}))
        return -1;
    return rows.Column(QStringLiteral("ActLocCount")).IntegerValue();
}

void LocNames::MarkDeleted(qint64 index)
{
    Lists::ActLocRecord& row = Rows.at(size_t(index));
    row.Changed = true;
    row.Deleted = true;
}

bool LocNames::Restore(qint64 index)
{
    Lists::ActLocRecord& row = Rows.at(size_t(index));
    if (row.ActLocID == 0) {
        MarkDeleted(index);
        return true;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM actloc WHERE ActLocID=?"), {Id(row.ActLocID)}))
        return false;
    if (rows.AfterLastRow()) {
        // Removed by another user since the load: nothing left to restore.
        MarkDeleted(index);
        return true;
    }
    ReadStoredColumns(rows, row);
    row.Changed = false;
    row.Deleted = false;
    Dates.at(size_t(index)) = rows.Column(QStringLiteral("UpdateDate")).DateTimeValue();
    return true;
}

bool LocNames::Write(qint64 actId, Data::SaveRefusal& refusal)
{
    newKeys_.clear();
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Lists::ActLocRecord& row = Rows[i];
        if (!row.Changed) continue;
        if (row.Deleted) {
            if (row.ActLocID == 0) continue;  // never saved: nothing to remove or journal
            // An event may have been given the row since it was marked.
            const qint64 used = EventsUsing(row.ActLocID);
            if (used < 0) return false;
            if (used > 0) {
                refusal.Set(kUsedByEvents, ShownName(row.Name));
                return false;
            }
            if (!DeleteLocName(row)) return false;
            continue;
        }
        const qint64 key = SaveLocName(actId, row, Dates[i], refusal);
        if (key <= 0) return false;
        newKeys_.emplace_back(i, key);
    }
    return true;
}

void LocNames::Settle()
{
    for (const auto& [index, key] : newKeys_)
        if (index < Rows.size()) Rows[index].ActLocID = key;
    newKeys_.clear();
    std::vector<Lists::ActLocRecord> rows;
    std::vector<QDateTime> dates;
    for (size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].Deleted) continue;
        Lists::ActLocRecord row = Rows[i];
        row.Changed = false;
        rows.push_back(row);
        dates.push_back(Dates[i]);
    }
    Rows = std::move(rows);
    Dates = std::move(dates);
    limit_ = qsizetype(Rows.size()) + kRoom;
}

QString LocNameChangeText(const StoredLocName& stored, const Lists::ActLocRecord& row, const QString& activityName,
                          const std::function<QString(qint64)>& locationName)
{
    const auto truth = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
    QString text = QStringLiteral("Updated Location Name ") + ShownName(stored.Name) + QStringLiteral(" for ") +
                   activityName;
    if (row.LocID != stored.LocID) text += QStringLiteral("; Location: ") + locationName(row.LocID);
    if (row.LocationQuality != stored.LocationQuality)
        text += QStringLiteral("; Quality: ") + QString::number(row.LocationQuality);
    if (row.RainyDay != stored.RainyDay) text += QStringLiteral("; Activity runs on rainy day: ") + truth(row.RainyDay);
    if (row.HotDay != stored.HotDay) text += QStringLiteral("; Activity runs on hot day: ") + truth(row.HotDay);
    if (row.Findable != stored.Findable) text += QStringLiteral("; Findable: ") + truth(row.Findable);
    return text;
}

namespace {

QString LocationName(qint64 locId)
{
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT `Name` FROM loc WHERE LocID=?"), {Id(locId)})) return QString();
    return rows.AfterLastRow() ? QString() : rows.Column(QStringLiteral("Name")).StringValue();
}

const QString kGone = QStringLiteral("This Location Name no longer exists.");

}  // namespace

qint64 SaveLocName(qint64 actId, const Lists::ActLocRecord& row, const QDateTime& date, Data::SaveRefusal& refusal)
{
    if (!Data::UpdatePriv || !Data::ActivityPriv) return 0;
    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    // The activity as just written in this transaction.
    const QString activity = Events::GetActName(actId);
    if (transaction.Failed()) return 0;
    const QString name = Data::FitToColumn(row.Name, 20);
    StoredLocName stored;
    qint64 key = row.ActLocID;
    if (key != 0) {
        Data::RowSet rows;
        if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM actloc WHERE ActLocID=?"), {Id(key)})) return 0;
        if (rows.AfterLastRow()) {
            refusal.Set(kGone, ShownName(row.Name));
            return 0;
        }
        stored.Name = rows.Column(QStringLiteral("Name")).StringValue();
        stored.LocID = rows.Column(QStringLiteral("LocID")).IntegerValue();
        stored.LocationQuality = rows.Column(QStringLiteral("LocationQuality")).IntegerValue();
        stored.RainyDay = rows.Column(QStringLiteral("RainyDay")).BooleanValue();
        stored.HotDay = rows.Column(QStringLiteral("HotDay")).BooleanValue();
        stored.Findable = rows.Column(QStringLiteral("Findable")).BooleanValue();
    }
    const QString text = LocNameChangeText(stored, row, activity, LocationName);
    if (transaction.Failed()) return 0;
    const Data::ColumnValues values = {{QStringLiteral("LocID"), Id(row.LocID)},
                                       {QStringLiteral("Name"), name},
                                       {QStringLiteral("ActID"), Id(actId)},
                                       {QStringLiteral("LocationQuality"), Id(row.LocationQuality)},
                                       {QStringLiteral("RainyDay"), Id(row.RainyDay ? 1 : 0)},
                                       {QStringLiteral("HotDay"), Id(row.HotDay ? 1 : 0)},
                                       {QStringLiteral("Findable"), Id(row.Findable ? 1 : 0)}};
    if (key == 0) {
        // Inserted whole, so that no row of defaults can stay behind; its
        // journal row follows at once.
        key = Batch::InsertRow(ItemType::ActLoc, values);
        if (key <= 0) return 0;
        WriteLog(1, ItemType::ActLoc, QStringLiteral("U"), key, text);
        if (transaction.Failed()) return 0;
        if (!Data::SQLExecute(QStringLiteral("UPDATE actloc SET UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE ActLocID=?"),
                              {Id(row.UpdateBy), date, Id(key)}))
            return 0;
    } else {
        // The journal holds the row as it was.
        WriteLog(1, ItemType::ActLoc, QStringLiteral("U"), key, text);
        if (transaction.Failed()) return 0;
        if (!Data::SQLExecute(QStringLiteral("UPDATE actloc SET LocID=?, `Name`=?, ActID=?, LocationQuality=?, "
                                             "RainyDay=?, HotDay=?, Findable=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1 "
                                             "WHERE ActLocID=?"),
                              {Id(row.LocID), name, Id(actId), Id(row.LocationQuality), Id(row.RainyDay ? 1 : 0),
                               Id(row.HotDay ? 1 : 0), Id(row.Findable ? 1 : 0), Id(row.UpdateBy), date, Id(key)}))
            return 0;
    }
    Events::ResetNameMemos();
    WriteLog(2, ItemType::ActLoc, QStringLiteral("U"), key, QString());
    if (!transaction.Commit()) return 0;
    return key;
}

bool DeleteLocName(const Lists::ActLocRecord& row)
{
    if (!Data::UpdatePriv || !Data::ActivityPriv) return false;
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    if (row.ActLocID == 0) {
        transaction.NothingToDo();
        return true;
    }
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT ActLocID FROM actloc WHERE ActLocID=?"), {Id(row.ActLocID)}))
        return false;
    if (rows.AfterLastRow()) {
        transaction.NothingToDo();
        return true;
    }
    WriteLog(11, ItemType::ActLoc, QStringLiteral("D"), row.ActLocID, ShownName(row.Name) + QStringLiteral(" Deleted"));
    if (transaction.Failed()) return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM actloc WHERE ActLocID=?"), {Id(row.ActLocID)})) return false;
    Events::ResetNameMemos();
    return transaction.Commit();
}

Enabling EditorEnabling(bool mayEdit, bool loaded, qint64 deptId)
{
    Enabling enabling;
    enabling.Fields = mayEdit;
    enabling.RowCommands = mayEdit && Data::UpdatePriv;
    enabling.MedsNeeded = mayEdit && Data::MedicalPriv;
    enabling.Cost = mayEdit && Data::BankerPriv;
    enabling.Save = mayEdit && loaded && MayChange(deptId);
    enabling.Add = MayChange(Data::UserDeptID);
    return enabling;
}

// ---------------------------------------------------------------- the editor

ActivityEditor::ActivityEditor() : table_(MakeTable(Names)) {}

}  // namespace ActivityRecords
