/*
 * Gives the record editor its description of the event types and keeps each type's set of
 * activity-locations in step with the type's save. The set is read into memory, where adding and
 * removing only mark entries; nothing reaches the database until the save runs the table's
 * callbacks. Those callbacks and the form share one SetEdits object, so the save sees the edits
 * made after the table was built. The type's row, its set and the clearing of cached quality
 * succeed or fail together in the editor's transaction. A separate step turns the form's inputs
 * into the values that the editor compares and writes.
 */
#include "supportdata/ETypes.h"

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Numbers.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "model/EventTexts.h"

#include <algorithm>

namespace ETypes {

namespace {

using RecordEditor::Compare;
using RecordEditor::FieldValue;
using RecordEditor::Label;
using RecordEditor::Write;

constexpr qsizetype kListedNameLength = 54;

// Inserts one new member and journals it as an update of the inserted row.
bool InsertMember(qint64 eTypeId, qint64 actLocId)
{
    // The row is created first and filled in by the UPDATE at the end; a key of 0 or less means
    // there is no row to fill.
    const qint64 key = Data::NewRecord(ItemType::ETypeSet);
    if (key <= 0) return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM etypeset WHERE `ETypeSetID`=?"), {Data::Id(key)}))
        return false;
    if (rows.AfterLastRow()) return false;
    // These are the values the row was created with. They are copied out before the result is
    // closed, because the journal text below needs them.
    const qint64 storedType = rows.Column(QStringLiteral("ETypeID")).IntegerValue();
    const qint64 storedActLoc = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
    rows.Close();
    QString text = QStringLiteral("Updated EType Set ") + Events::GetETypeName(storedType) + QStringLiteral(": ") +
                   Events::GetActLocName(storedActLoc, true);
    // The activity is added to the text only when it differs from the row as created: with 0
    // stored and 12 chosen, the name of 12 follows "; Activity: ".
    if (storedActLoc != actLocId) text += QStringLiteral("; Activity: ") + Events::GetActLocName(actLocId, true);
    WriteLog(1, ItemType::ETypeSet, QStringLiteral("U"), key, text);
    // Seq is raised from its value in the database, not from one read earlier.
    return Data::SQLExecute(QStringLiteral("UPDATE etypeset SET ETypeID=?, ActLocID=?, Seq=Seq+1 WHERE `ETypeSetID`=?"),
                            {Data::Id(eTypeId), Data::Id(actLocId), Data::Id(key)});
}

// The number a text begins with, shown as a number ("05" is 5).
FieldValue LeadingNumberValue(const QString& text)
{
    const double number = Data::LeadingNumber(text);
    return FieldValue{number, QString::number(number), true};
}

}  // namespace

bool LoadSet(qint64 eTypeId, SetEdits& set)
{
    Data::RowSet rows;
    // ETypeSetID as second sort key keeps members with equal names in the same order at every
    // load.
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT etypeset.ETypeSetID, etypeset.ActLocID, actactloc.`Name` AS ActLocName "
                                        "FROM etypeset INNER JOIN actactloc ON etypeset.ActLocID=actactloc.ActLocID "
                                        "WHERE ETypeID=? ORDER BY ActLocName, etypeset.ETypeSetID"),
                         {Data::Id(eTypeId)}))
        return false;
    // Emptied only after the query succeeded, so a failed read leaves the caller's entries and
    // pending marks alone. This also resets Changed.
    set = SetEdits();
    for (; !rows.AfterLastRow(); rows.MoveNext())
        set.Entries.push_back({rows.Column(QStringLiteral("ETypeSetID")).IntegerValue(),
                               rows.Column(QStringLiteral("ActLocID")).IntegerValue(),
                               rows.Column(QStringLiteral("ActLocName")).StringValue().left(kListedNameLength)});
    return true;
}

void AddToSet(SetEdits& set, const QList<qint64>& actLocIds)
{
    for (const qint64 id : actLocIds) {
        // The test runs against the growing list, so a repeated choice is added once: with 7 in
        // the set, choosing 7, 9, 9 appends a single 9. An entry marked for removal still counts
        // as a member and keeps its mark.
        const bool member = std::any_of(set.Entries.begin(), set.Entries.end(),
                                        [id](const SetEntry& entry) { return entry.ActLocID == id; });
        if (member) continue;
        // Key 0 with Modified set is what makes WriteSet insert this entry.
        set.Entries.push_back({0, id, Events::GetActLocName(id, true), false, true});
    }
    set.Changed = true;
}

bool RemoveFromSet(SetEdits& set, qsizetype index)
{
    // Tested before the casts below, where a negative index would turn into a huge one.
    if (index < 0 || index >= qsizetype(set.Entries.size())) return false;
    // The entry is marked, not erased, so the positions of the others stay valid and WriteSet
    // still finds the key to delete.
    set.Entries[size_t(index)].Deleted = true;
    set.Entries[size_t(index)].Modified = true;
    set.Changed = true;
    return true;
}

QString SetListText(const SetEntry& entry)
{
    return entry.Deleted ? entry.ActLocName + QStringLiteral(" (Delete)") : entry.ActLocName;
}

QList<qint64> ShownMembers(const SetEdits& set)
{
    QList<qint64> ids;
    for (const SetEntry& entry : set.Entries)
        if (!entry.Deleted) ids << entry.ActLocID;
    return ids;
}

bool WriteSet(qint64 eTypeId, const std::vector<SetEntry>& entries)
{
    // Stored entry 5 marked for removal is deleted, a new entry (key 0) marked for removal is
    // passed over, and a new unmarked one is inserted. The first failure ends the loop, leaving
    // earlier writes for the caller to roll back. The entries keep their marks, so a second run
    // over the same list would insert the new ones again; load the set afresh after a save.
    for (const SetEntry& entry : entries) {
        if (!entry.Modified) continue;
        if (entry.Deleted) {
            if (entry.ETypeSetID != 0 && !Data::DeleteETypeSetEntry(entry.ETypeSetID)) return false;
            continue;
        }
        if (entry.ETypeSetID == 0 && !InsertMember(eTypeId, entry.ActLocID)) return false;
    }
    return true;
}

// The callbacks hold their own shared pointer, so the set lives at least as long as the table. A
// null set is allowed: it reports no change and writes nothing.
RecordEditor::RecordTable MakeTable(std::shared_ptr<SetEdits> set, std::function<void(qint64 key)> onSaved)
{
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::EType;
    table.Table = QStringLiteral("etype");
    table.KeyColumn = QStringLiteral("ETypeID");
    table.NameColumn = QStringLiteral("Description");
    table.ListSql = QStringLiteral("SELECT ETypeID, `Description` FROM etype ORDER BY `Description`");
    // Changes are headed by Name, although the list and NameColumn use Description.
    table.ChangeHeading = [](const Data::RowSet& stored) { return stored.Column(QStringLiteral("Name")).StringValue(); };
    // The label with the bunk word is a function, so Data::BunkWord is read when the label is
    // asked for, not when the table is built.
    table.Fields = {
        {QStringLiteral("Name"), Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("NameOnBunkSched"),
         [] { return QStringLiteral("Name on ") + Data::BunkWord + QStringLiteral(" Schedules: "); }, Compare::Text},
        {QStringLiteral("Description"), Label(QStringLiteral("Description: ")), Compare::Text, Write::Always, true},
        {QStringLiteral("SchedCampersForGroup"), Label(QStringLiteral("Schedule campers for event group: ")),
         Compare::Boolean},
        {QStringLiteral("CamperSignup"), Label(QStringLiteral("Campers signup for events: ")), Compare::Boolean},
        {QStringLiteral("Overlay"), Label(QStringLiteral("Overlay: ")), Compare::Boolean},
        {QStringLiteral("NoStaffRequired"), Label(QStringLiteral("Staff not required: ")), Compare::Boolean},
        {QStringLiteral("MinGenderMixedCampers"), Label(QStringLiteral("Minimum Same Gender in Mixed Events: ")),
         Compare::Leading},
        {QStringLiteral("ParentETypeID"), {}, Compare::Never},
        {QStringLiteral("SignupStyle"), {}, Compare::Never, Write::WhenSet},
        {QStringLiteral("SignupDescription"), Label(QStringLiteral("Signup Description: ")), Compare::Text},
        {QStringLiteral("SignupDisplayOrder"), Label(QStringLiteral("Signup Display Order: ")), Compare::Leading},
    };
    // Edits to the set touch no field of the row, so they have to be reported separately.
    table.ChildrenChanged = [set] { return set && set->Changed; };
    // The key is taken from the save itself, since MakeTable is not told which type is being
    // edited.
    table.WriteChildren = [set](RecordEditor::SaveContext& context) {
        return !set || WriteSet(context.Key, set->Entries);
    };
    // The cached quality of the type's events is worked out again.
    table.Within = [](RecordEditor::SaveContext& context) {
        return Events::ClearEventQuality(ItemType::EType, context.Key);
    };
    table.AfterSave = [onSaved](qint64 key) {
        // onSaved is empty by default, and calling an empty std::function throws.
        if (onSaved) onSaved(key);
    };
    table.RecordWord = QStringLiteral("Event Type");
    // One event is enough to refuse, and the message names none, hence LIMIT 1.
    table.Guards = {{QStringLiteral("SELECT EventID FROM event WHERE `ETypeID`=? LIMIT 1"), [] {
                         return QStringLiteral("This Event Type cannot be deleted because there are events in it.");
                     }}};
    return table;
}

// Uses the same conversion as FormValues, so both read a text such as "05" as 5.
FieldValue SignupDisplayOrderValue(const QString& text) { return LeadingNumberValue(text); }

RecordEditor::Values FormValues(qint64 eTypeId, const Form& form)
{
    // An absent style differs from style 0: choosing "(None)" gives the key 0, which is written,
    // while no choice gives Unset and Write::WhenSet leaves the column alone.
    return {
        {QStringLiteral("Name"), FieldValue::OfText(form.Name)},
        {QStringLiteral("NameOnBunkSched"), FieldValue::OfText(form.NameOnBunkSched)},
        {QStringLiteral("Description"), FieldValue::OfText(form.Description)},
        {QStringLiteral("SchedCampersForGroup"), FieldValue::OfBoolean(form.SchedCampersForGroup)},
        {QStringLiteral("CamperSignup"), FieldValue::OfBoolean(form.CamperSignup)},
        {QStringLiteral("Overlay"), FieldValue::OfBoolean(form.Overlay)},
        {QStringLiteral("NoStaffRequired"), FieldValue::OfBoolean(form.NoStaffRequired)},
        {QStringLiteral("MinGenderMixedCampers"), FieldValue::OfNumber(form.MinGenderMixedCampers)},
        {QStringLiteral("ParentETypeID"), FieldValue::OfKey(eTypeId, QString::number(eTypeId))},
        {QStringLiteral("SignupStyle"),
         form.SignupStyle ? FieldValue::OfKey(*form.SignupStyle, QString::number(*form.SignupStyle)) : FieldValue::Unset()},
        {QStringLiteral("SignupDescription"), FieldValue::OfText(form.SignupDescription)},
        {QStringLiteral("SignupDisplayOrder"), LeadingNumberValue(form.SignupDisplayOrder)},
    };
}

const std::vector<std::pair<QString, qint64>>& SignupStyles()
{
    // The numbers are what etype.SignupStyle stores. Captions and row order can change freely, but
    // renumbering would change the meaning of saved types.
    static const std::vector<std::pair<QString, qint64>> styles{
        {QStringLiteral("(None)"), 0},
        {QStringLiteral("Multiple buttons per row, one signup per Event Group"), 1},
        {QStringLiteral("Multiple buttons per row"), 2},
        {QStringLiteral("One button per row, include Event Signup Description"), 3},
    };
    return styles;
}

}  // namespace ETypes
