/*
 * Gathers edits to the entries of a time-off plan in memory and writes them together with the
 * plan's row. PlanEditor builds a record table whose callbacks work on its PendingEntries. Load
 * fills the list; Add, Update, MarkDeleted and Restore change it and its marks; a save then runs
 * Write inside its transaction and Settle after the commit. Rows and Dates share one index, and
 * newKeys_ uses it too, so no row may be moved or removed between Write and Settle. Deleting a
 * plan takes its entries from the database, not from this list.
 */
#include "supportdata/TimeOffPlanStore.h"

#include "data/Calendar.h"
#include "data/Data.h"
#include "data/DateTexts.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/MessageBox.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "data/SaveRefusal.h"
#include "model/EventTexts.h"

namespace TimeOffPlanStore {

namespace {

using Data::Id;

const QString kSelectEntry = QStringLiteral("Select an entry");
const QString kChooseSlot = QStringLiteral("Select an Activity/Location, Date, and Period");
const QString kEntryGone = QStringLiteral("This Time Off Plan Entry no longer exists.");

void TimeOffPlanStop(const QString& message)
{
    MessageBox(kIconStop, message, QString(), QString(), QString(), QString(), 1);
}

// The stored columns of a timeoffentry row into the entry (its key aside).
void ReadTimeOffEntryColumns(const Data::RowSet& rows, Lists::TimeOffEntryRecord& entry)
{
    entry.ActLocID = rows.Column(QStringLiteral("ActLocID")).IntegerValue();
    entry.DayOfCamp = rows.Column(QStringLiteral("DayOfCamp")).IntegerValue();
    entry.PeriodID = rows.Column(QStringLiteral("PeriodID")).IntegerValue();
    // UpdateDate has no place in the record: Load and Restore put it into Dates under the same
    // index. The Modified and Deleted marks are not touched here either, so Restore has to reset
    // them itself.
    entry.UpdateBy = rows.Column(QStringLiteral("UpdateBy")).IntegerValue();
}

// True means only that the query ran. A key with no row also gives true, so callers must test
// AfterLastRow before they read a column.
bool SelectTimeOffEntry(Data::RowSet& rows, qint64 key)
{
    return Data::SQLSelect(rows, QStringLiteral("SELECT * FROM timeoffentry WHERE TimeOffEntryID=?"), {Id(key)});
}

// "Updated Time Off Plan Entry <description>", then "; <label><new value>"
// for each of activity/location, date and period that differs from the row
// as stored.
QString TimeOffEntryChangeText(const Data::RowSet& stored, const Lists::TimeOffEntryRecord& entry)
{
    // The description is built from the new values, so the heading names the slot after the
    // change. An entry moved from Monday to Tuesday reads as the Tuesday entry, followed by ";
    // Date: " and Tuesday's date; the old day is not in this text.
    QString text = QStringLiteral("Updated Time Off Plan Entry ") + EntryDescription(entry);
    if (stored.Column(QStringLiteral("ActLocID")).IntegerValue() != entry.ActLocID)
        text += QStringLiteral("; Activity/Location: ") + Events::GetActLocName(entry.ActLocID, false);
    if (stored.Column(QStringLiteral("DayOfCamp")).IntegerValue() != entry.DayOfCamp)
        text += QStringLiteral("; Date: ") + WeekdayDateText(Data::DateOfDayOfCamp(0, entry.DayOfCamp));
    if (stored.Column(QStringLiteral("PeriodID")).IntegerValue() != entry.PeriodID)
        text += QStringLiteral("; Period: ") + Events::GetPeriodName(entry.PeriodID);
    return text;
}

// Writes one entry of the plan inside the caller's transaction: a new entry
// is first inserted with the table's defaults, so that its journal row keeps
// the row before the change as for any other. Its key, or 0 when nothing may
// be written (a failure, reported, or the stored row gone: refusal set).
qint64 SaveTimeOffEntry(qint64 planId, const Lists::TimeOffEntryRecord& entry, const QDateTime& date,
                        Data::SaveRefusal& refusal)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return 0;
    qint64 key = entry.TimeOffEntryID;
    // Key 0 marks an entry that was never stored. Once its row is inserted, new and old entries
    // take the same path: read the stored row, journal, update.
    if (key == 0) {
        key = Data::NewRecord(ItemType::TimeOffEntry);
        if (key <= 0) return 0;
    }
    Data::RowSet stored;
    if (!SelectTimeOffEntry(stored, key)) return 0;
    // Another user may have deleted the row since it was loaded. Without this test the UPDATE
    // would match no row and the edit would be lost without a word.
    if (stored.AfterLastRow()) {
        refusal.Set(kEntryGone, EntryDescription(entry));
        return 0;
    }
    // Must come before the UPDATE, because the text compares the new values with the row as still
    // stored. For a new entry that row holds the table's defaults, so the values that differ from
    // them are listed.
    WriteLog(1, ItemType::TimeOffEntry, QStringLiteral("U"), key, TimeOffEntryChangeText(stored, entry));
    // The transaction is asked again after the journal step, so that the row is not changed once
    // something in it has failed.
    if (transaction.Failed()) return 0;
    // Week is derived from the day of camp at each write, which keeps the two columns in
    // agreement. The date is the time of the edit from Dates, not the time of the save.
    if (!Data::SQLExecute(QStringLiteral("UPDATE timeoffentry SET TimeOffPlanID=?, ActLocID=?, Week=?, DayOfCamp=?, "
                                         "PeriodID=?, UpdateBy=?, UpdateDate=?, Seq=Seq+1 WHERE TimeOffEntryID=?"),
                          {Id(planId), Id(entry.ActLocID), Id(Data::WeekOfDay(entry.DayOfCamp)), Id(entry.DayOfCamp),
                           Id(entry.PeriodID), Id(entry.UpdateBy), date, Id(key)}))
        return 0;
    if (!transaction.Commit()) return 0;
    return key;
}

// Journals the entry whole ("D") and removes it, inside the caller's
// transaction. An entry gone meanwhile counts as removed.
bool DeleteTimeOffEntry(const Lists::TimeOffEntryRecord& entry)
{
    Data::Transaction transaction;
    if (transaction.Failed()) return false;
    Data::RowSet stored;
    if (!SelectTimeOffEntry(stored, entry.TimeOffEntryID)) return false;
    // With no row left there is nothing to journal or delete. Returning true lets the rest of the
    // save or plan deletion go on.
    if (stored.AfterLastRow()) {
        transaction.NothingToDo();
        return true;
    }
    WriteLog(11, ItemType::TimeOffEntry, QStringLiteral("D"), entry.TimeOffEntryID,
             EntryDescription(entry) + QStringLiteral(" Deleted"));
    if (transaction.Failed()) return false;
    if (!Data::SQLExecute(QStringLiteral("DELETE FROM timeoffentry WHERE TimeOffEntryID=?"), {Id(entry.TimeOffEntryID)}))
        return false;
    return transaction.Commit();
}

// Every entry of a plan being deleted, each journalled whole so that an undo
// brings it back.
bool RemoveTimeOffEntries(qint64 planId)
{
    // Reads the stored entries afresh, so edits still pending in the editor have no influence on
    // what is journalled. The first entry that fails ends the loop with false.
    Data::RowSet rows;
    if (!Data::SQLSelect(rows, QStringLiteral("SELECT * FROM timeoffentry WHERE TimeOffPlanID=? ORDER BY TimeOffEntryID"),
                         {Id(planId)}))
        return false;
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Lists::TimeOffEntryRecord entry;
        entry.TimeOffEntryID = rows.Column(QStringLiteral("TimeOffEntryID")).IntegerValue();
        ReadTimeOffEntryColumns(rows, entry);
        if (!DeleteTimeOffEntry(entry)) return false;
    }
    return true;
}

// Counts by walking to the end, which leaves the row set past its last row. One row gives "1 staff
// member follows it.", three give "3 staff members follow it."
QStringList FollowersText(Data::RowSet& rows)
{
    qint64 count = 0;
    for (; !rows.AfterLastRow(); rows.MoveNext()) ++count;
    return {count == 1 ? QStringLiteral("1 staff member follows it.")
                       : QString::number(count) + QStringLiteral(" staff members follow it.")};
}

// The callbacks keep a reference to the entries, so these must outlive the table. PlanEditor
// ensures it by declaring Entries before table_ and by forbidding copies, since a copied table
// would still point to the entries of the first editor.
RecordEditor::RecordTable MakeTimeOffPlanTable(PendingEntries& entries)
{
    using RecordEditor::Compare;
    using RecordEditor::Field;
    using RecordEditor::Write;
    RecordEditor::RecordTable table;
    table.ItemType = ItemType::TimeOffPlan;
    table.Table = QStringLiteral("timeoffplan");
    table.KeyColumn = QStringLiteral("TimeOffPlanID");
    table.ListSql = QStringLiteral("SELECT TimeOffPlanID,`Name` FROM timeoffplan ORDER BY `Name`");
    table.ChangeHeading = [](const Data::RowSet& stored) {
        return QStringLiteral("Time Off Plan ") + stored.Column(QStringLiteral("Name")).StringValue();
    };
    // A name longer than its column is refused before the save by the base.
    Field name{QStringLiteral("Name"), RecordEditor::Label(QStringLiteral("Name: ")), Compare::Text, Write::Always, true};
    name.Caption = QStringLiteral("Plan Name");
    table.Fields = {name};
    table.Right = [] { return MayChange(); };
    // The entries are written with the plan row, whose Seq guards them: a
    // save of entries alone writes and journals the row too.
    table.ChildrenChanged = [&entries] { return entries.Pending(); };
    table.ChildOnlyWritesRow = true;
    // Hands over the key of the plan being saved, which each written entry gets as its
    // TimeOffPlanID.
    table.WriteChildren = [&entries](RecordEditor::SaveContext& context) {
        return entries.Write(context.Key, context.Refusal);
    };
    // New keys and cleared marks wait for this callback, so a save that fails leaves the marks in
    // place for another try.
    table.AfterSave = [&entries](qint64) { entries.Settle(); };

    table.RecordWord = QStringLiteral("Time Off Plan");
    table.Guards = {{QStringLiteral("SELECT StaffID FROM staff WHERE TimeOffPlanID=?"),
                     [] { return QStringLiteral("This Time Off Plan cannot be deleted because staff follow it."); },
                     {}, 0, {}, FollowersText, true}};
    table.Confirm = [](qint64, const QString& name) {
        // Cancel is the cancel answer, so that Escape gives it.
        return MessageBox(kIconQuestion, QStringLiteral("Really delete Time Off Plan ") + name + QStringLiteral(" ?"),
                          QString(), QStringLiteral("Delete"), QString(), QStringLiteral("Cancel"), 1) == 1;
    };
    table.RemoveChildren = RemoveTimeOffEntries;
    return table;
}

}  // namespace

bool MayChange() { return Data::UpdatePriv && Data::AdminPriv; }

bool TimeOffPlaces(QList<Lists::ListRow>& rows)
{
    Data::RowSet result;
    // The inner joins drop a name whose activity-location or activity is missing. The result
    // replaces the caller's rows only after the query has succeeded.
    if (!Data::SQLSelect(result, QStringLiteral("SELECT actloc.ActLocID,actactloc.Name FROM actactloc INNER JOIN actloc ON "
                                                "actactloc.ActLocID=actloc.ActLocID INNER JOIN act ON "
                                                "actloc.ActID=act.ActID WHERE act.Off <> 0")))
        return false;
    rows.clear();
    for (; !result.AfterLastRow(); result.MoveNext())
        rows.append({result.Column(QStringLiteral("ActLocID")).IntegerValue(),
                     result.Column(QStringLiteral("Name")).StringValue()});
    return true;
}

EntryDay ReadEntryDate(const QString& text, const QDate& today)
{
    if (!ValidateDateText(text, QString(), true)) return {std::nullopt, QStringLiteral("Invalid")};
    const std::optional<QDateTime> typed = ParseDate(text);
    // A text that passes the check but yields no date is the empty one, which stands for today at
    // midnight.
    const QDateTime date = typed ? *typed : QDateTime(today, QTime(0, 0));
    // The day number is turned back into a date before the label is chosen, so the label speaks of
    // the day that would be stored. A date outside camp still returns its number beside "Not in
    // camp"; only an invalid text returns none.
    const qint64 day = Data::DayOfCampFromWeekDay(0, 0, date);
    const QDateTime shown = Data::DateOfDayOfCamp(0, day);
    return {day, Data::IsDateInCamp(shown) ? WeekdayName(Data::WeekdayOf(shown.date()), 2)
                                           : QStringLiteral("Not in camp")};
}

QString EntryDescription(const Lists::TimeOffEntryRecord& entry)
{
    return Events::GetActLocName(entry.ActLocID, true) + QLatin1Char(' ') +
           WeekdayDateText(Data::DateOfDayOfCamp(0, entry.DayOfCamp)) + QLatin1Char(' ') +
           Events::GetPeriodName(entry.PeriodID);
}

// ---------------------------------------------------------------- pending entries

bool PendingEntries::Pending() const
{
    // An entry that was added and then restored keeps its Modified mark, so it still counts as
    // pending although Write has nothing to store for it.
    for (const Lists::TimeOffEntryRecord& entry : Rows)
        if (entry.Modified) return true;
    return false;
}

bool PendingEntries::Load(qint64 planId)
{
    // Both queries run before Clear, so a failure in either keeps the old entries. The count takes
    // in the entries that the join with period leaves out, so it can exceed the number of rows
    // shown.
    Data::RowSet count;
    if (!Data::SQLSelect(count,
                         QStringLiteral("SELECT Count(TimeOffEntryID) AS EntryCount FROM timeoffentry WHERE TimeOffPlanID=?"),
                         {Id(planId)}))
        return false;
    Data::RowSet rows;
    if (!Data::SQLSelect(rows,
                         QStringLiteral("SELECT timeoffentry.* FROM timeoffentry INNER JOIN period ON "
                                        "timeoffentry.PeriodID=period.PeriodID WHERE TimeOffPlanID=? "
                                        "ORDER BY DayOfCamp, period.DisplayOrder, TimeOffEntryID"),
                         {Id(planId)}))
        return false;
    Clear();
    for (; !rows.AfterLastRow(); rows.MoveNext()) {
        Lists::TimeOffEntryRecord entry;
        entry.TimeOffEntryID = rows.Column(QStringLiteral("TimeOffEntryID")).IntegerValue();
        ReadTimeOffEntryColumns(rows, entry);
        Rows.push_back(entry);
        Dates.push_back(rows.Column(QStringLiteral("UpdateDate")).DateTimeValue());
    }
    // Five stored entries give a top index of 105.
    top_ = count.Column(QStringLiteral("EntryCount")).IntegerValue() + kRoom;
    return true;
}

void PendingEntries::Clear()
{
    Rows.clear();
    Dates.clear();
    newKeys_.clear();
    // With no rows LastEntry is -1 as well, so Full holds and Add refuses until a plan has been
    // loaded.
    top_ = -1;
}

qint64 PendingEntries::Add(qint64 actLocId, qint64 dayOfCamp, qint64 periodId, const QDateTime& now)
{
    // The room is tested before the values, so a full list gives its own message even when no slot
    // was chosen.
    if (Full()) {
        MessageBox(kIconCaution, QStringLiteral("Cannot add any more entires at this time."),
                   QStringLiteral("Click OK to save these, then you will be able to create more."), QString(), QString(),
                   QString(), 1);
        return -1;
    }
    if (actLocId <= 0 || periodId <= 0) {
        TimeOffPlanStop(kChooseSlot);
        return -1;
    }
    Lists::TimeOffEntryRecord entry;
    entry.ActLocID = actLocId;
    entry.DayOfCamp = dayOfCamp;
    entry.PeriodID = periodId;
    entry.UpdateBy = Data::CurrentUserID;
    entry.Modified = true;
    // Rows and Dates must grow together, since every later step finds an entry's date by its
    // index. The key stays 0, which tells Write to insert the entry.
    Rows.push_back(entry);
    Dates.push_back(now);
    return LastEntry();
}

bool PendingEntries::Update(qint64 index, qint64 actLocId, qint64 dayOfCamp, qint64 periodId, const QDateTime& now)
{
    if (index < 0 || index > LastEntry()) {
        TimeOffPlanStop(kSelectEntry);
        return false;
    }
    if (actLocId <= 0 || periodId <= 0) {
        TimeOffPlanStop(kChooseSlot);
        return false;
    }
    Lists::TimeOffEntryRecord& entry = Rows[size_t(index)];
    entry.ActLocID = actLocId;
    entry.DayOfCamp = dayOfCamp;
    entry.PeriodID = periodId;
    entry.UpdateBy = Data::CurrentUserID;
    // Deleted is left as it is, and Write looks at that mark first: an entry marked for deletion
    // is removed even if it was updated afterwards.
    entry.Modified = true;
    Dates[size_t(index)] = now;
    return true;
}

bool PendingEntries::MarkDeleted(qint64 index)
{
    if (index < 0 || index > LastEntry()) {
        TimeOffPlanStop(kSelectEntry + QLatin1Char('.'));
        return false;
    }
    // The row stays in the list until Settle, so the indexes of the other entries do not shift and
    // Restore can still take the mark back.
    Rows[size_t(index)].Modified = true;
    Rows[size_t(index)].Deleted = true;
    return true;
}

bool PendingEntries::Restore(qint64 index)
{
    if (index < 0 || index > LastEntry()) {
        TimeOffPlanStop(kSelectEntry);
        return false;
    }
    Lists::TimeOffEntryRecord& entry = Rows[size_t(index)];
    if (entry.TimeOffEntryID == 0) {
        // Never stored: dropped at the next save.
        entry.Modified = true;
        entry.Deleted = true;
        return true;
    }
    Data::RowSet rows;
    // A failed read returns before anything is changed, so the pending edit survives.
    if (!SelectTimeOffEntry(rows, entry.TimeOffEntryID)) return false;
    if (rows.AfterLastRow()) {
        // Removed since the load: nothing left to restore.
        entry.Modified = true;
        // At the next save DeleteTimeOffEntry finds no row, counts the entry as removed, and
        // Settle then takes it off the list.
        entry.Deleted = true;
        return true;
    }
    ReadTimeOffEntryColumns(rows, entry);
    entry.Modified = false;
    entry.Deleted = false;
    Dates[size_t(index)] = rows.Column(QStringLiteral("UpdateDate")).DateTimeValue();
    return true;
}

QString PendingEntries::RowText(qint64 index) const
{
    // at() throws for an index outside the list, -1 included, so the caller must pass an existing
    // row. The commands above check the range themselves.
    const Lists::TimeOffEntryRecord& entry = Rows.at(size_t(index));
    QString text = entry.ActLocID != 0 ? EntryDescription(entry) : QStringLiteral("[New]");
    if (entry.Modified) text += entry.Deleted ? QStringLiteral(" (Delete)") : QStringLiteral(" (Update)");
    return text;
}

bool PendingEntries::Write(qint64 planId, Data::SaveRefusal& refusal)
{
    // Drops keys left by an earlier save that failed after Write, because the rows they name were
    // not kept.
    newKeys_.clear();
    for (size_t i = 0; i < Rows.size(); ++i) {
        const Lists::TimeOffEntryRecord& entry = Rows[i];
        if (!entry.Modified) continue;
        if (entry.Deleted) {
            if (entry.TimeOffEntryID == 0) continue;   // never stored: nothing to remove or journal
            if (!DeleteTimeOffEntry(entry)) return false;
            continue;
        }
        if (entry.ActLocID == 0) continue;   // nothing chosen: never written
        const qint64 key = SaveTimeOffEntry(planId, entry, Dates[i], refusal);
        if (key <= 0) return false;
        // The key is not put into the entry yet, because the save can still fail and undo the
        // insert. With such a key the next try would look for a row that does not exist and be
        // refused.
        newKeys_.emplace_back(i, key);
    }
    return true;
}

void PendingEntries::Settle()
{
    // Runs before the rows are compacted, because the indexes are those Write saw. If row 1 is
    // deleted and row 2 was inserted as key 42, row 2 gets its key first and only then moves up to
    // index 1.
    for (const auto& [index, key] : newKeys_)
        if (index < Rows.size()) Rows[index].TimeOffEntryID = key;
    newKeys_.clear();
    std::vector<Lists::TimeOffEntryRecord> rows;
    std::vector<QDateTime> dates;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // Besides deleted entries this drops marked ones with neither an activity/location nor a
        // key, which Write skipped and which therefore have no stored row.
        if (Rows[i].Deleted || (Rows[i].Modified && Rows[i].ActLocID == 0 && Rows[i].TimeOffEntryID == 0)) continue;
        Lists::TimeOffEntryRecord entry = Rows[i];
        entry.Modified = false;
        rows.push_back(entry);
        dates.push_back(Dates[i]);
    }
    Rows = std::move(rows);
    Dates = std::move(dates);
    top_ = qint64(Rows.size()) + kRoom;
}

// ---------------------------------------------------------------- the editor

PlanEditor::PlanEditor() : table_(MakeTimeOffPlanTable(Entries)) {}

}  // namespace TimeOffPlanStore
