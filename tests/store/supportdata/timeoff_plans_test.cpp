// The time-off plans and their pending entries: the entry commands in memory
// (marks, row texts, the room for new entries, the refusals), the typed date,
// and on the database the plan's save with its entries in one transaction
// (journal 105/106, new keys, nothing written twice), another user's save in
// between, a failing entry write, the deletion with its guard and undo, the
// rights and the name's length.

#include "recordeditor/record_fixture.h"

#include "data/Calendar.h"
#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "session/Undo.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/TimeOffPlanStore.h"

#include <QDateTime>

namespace {

using namespace RecordTest;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::Values;
using TimeOffPlanStore::PendingEntries;
using TimeOffPlanStore::PlanEditor;

// Add gives this text for a missing place or period (key 0), and Update for a missing period. A
// missing selection has its own text.
const QString kChooseSlot = QStringLiteral("Select an Activity/Location, Date, and Period");

// The form carries the name alone. The entries reach a save through PlanEditor's Entries, not
// through these Values.
Values NamedForm(const QString& name) { return {{QStringLiteral("Name"), FieldValue::OfText(name)}}; }

// Each test starts with one plan and three stored entries. The tests pick rows by their sorted
// position after Load, so changing the entries made in SetUp shifts the indexes used throughout.
class TimeOffPlanStoreTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Saving a plan takes this right as well as the update right. With either one alone the
        // save is refused, as AUserWithoutBothRightsChangesNothing checks.
        Data::AdminPriv = true;
        // Days of camp count from this date as day 0, so day 2 is Tue 7/1/2025 and day 9 is Tue
        // 7/8/2025. Moving it changes the dates expected in the row texts and journal texts.
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));   // a Sunday
        // This is day 55. The typed date 9/1/2025 is day 64 and therefore reads "Not in camp".
        Data::CloseDate = QDateTime(QDate(2025, 8, 23), QTime(0, 0));
        // Evening is made before Morning but has the higher DisplayOrder, 3 against 1. Rows sorted
        // by creation instead of display order would fail the load test.
        evening_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Evening")},
                                           {QStringLiteral("DisplayOrder"), Data::Id(3)}});
        morning_ = Make(ItemType::Period, {{QStringLiteral("Name"), QStringLiteral("Morning")},
                                           {QStringLiteral("DisplayOrder"), Data::Id(1)}});
        // Off=1 is what makes the places of this activity available to a plan; the last test adds
        // an activity without it and expects its place to be left out.
        const qint64 off = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Day Off")},
                                                {QStringLiteral("Off"), Data::Id(1)}});
        cabin_ = Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Cabin")},
                                         {QStringLiteral("ActID"), Data::Id(off)}});
        town_ = Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Town")},
                                        {QStringLiteral("ActID"), Data::Id(off)}});
        plan_ = Make(ItemType::TimeOffPlan, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
        // Stored out of order: the load sorts by day, then the periods' order.
        entries_ = {Entry(plan_, cabin_, 9, morning_), Entry(plan_, town_, 2, evening_), Entry(plan_, cabin_, 2, morning_)};
    }

    // Stores one entry directly, without the editor, and returns its key. The week is worked out
    // from the day so the two agree: day 2 falls in week 1.
    qint64 Entry(qint64 plan, qint64 actLoc, qint64 day, qint64 period)
    {
        return Make(ItemType::TimeOffEntry, {{QStringLiteral("TimeOffPlanID"), Data::Id(plan)},
                                             {QStringLiteral("ActLocID"), Data::Id(actLoc)},
                                             {QStringLiteral("DayOfCamp"), Data::Id(day)},
                                             {QStringLiteral("Week"), Data::Id(Data::WeekOfDay(day))},
                                             {QStringLiteral("PeriodID"), Data::Id(period)}});
    }

    // The plan's entries as stored: "actloc/day/period", by key.
    QStringList StoredEntries()
    {
        // Each text also ends in the week, so an entry on day 8 ends in "/w2" and a save that
        // moved the day but not the week would show.
        QStringList rows;
        // The fixed order by key lets two lists be compared whole, before and after a save. Rows
        // added later come last.
        Data::RowSet stored = Select(QStringLiteral("SELECT * FROM timeoffentry WHERE TimeOffPlanID=? ORDER BY "
                                                    "TimeOffEntryID"),
                                     {Data::Id(plan_)});
        for (; !stored.AfterLastRow(); stored.MoveNext())
            rows << QStringLiteral("%1/%2/%3/w%4")
                        .arg(stored.Column(QStringLiteral("ActLocID")).IntegerValue())
                        .arg(stored.Column(QStringLiteral("DayOfCamp")).IntegerValue())
                        .arg(stored.Column(QStringLiteral("PeriodID")).IntegerValue())
                        .arg(stored.Column(QStringLiteral("Week")).IntegerValue());
        return rows;
    }

    // Loads the entries and the plan's own row, which are separate reads. Modified is cleared so
    // that each test sets the marks it wants with MarkModified and MarkChildrenModified before
    // saving.
    RecordEditor::EditorState LoadedPlan(PlanEditor& editor)
    {
        EXPECT_TRUE(editor.Entries.Load(plan_));
        RecordEditor::EditorState state = Loaded(editor.Table(), plan_);
        state.Modified = false;
        return state;
    }

    qint64 morning_ = 0, evening_ = 0, cabin_ = 0, town_ = 0, plan_ = 0;
    // Kept in the order of creation, which is the reverse of the loaded order: Rows[0] is
    // entries_[2], Rows[1] is entries_[1] and Rows[2] is entries_[0].
    std::vector<qint64> entries_;
    // Handed to Add and Update as the time of the edit, so the stamp can be compared exactly
    // without reading the clock.
    const QDateTime now_ = QDateTime(QDate(2025, 7, 1), QTime(9, 30));
};

// Nothing is saved here. Load and the Restore of a stored entry read the database; the other
// commands are checked by their effect on the rows in memory.
TEST_F(TimeOffPlanStoreTest, PendingEntriesAreMarkedListedAndRestoredInMemory)
{
    PendingEntries entries;
    ASSERT_TRUE(entries.Load(plan_));
    // By day, then by the periods' display order.
    ASSERT_EQ(entries.LastEntry(), 2);
    // Day 2 comes before day 9, and within day 2 Morning (order 1) comes before Evening (order 3).
    EXPECT_EQ(entries.Rows[0].TimeOffEntryID, entries_[2]);
    EXPECT_EQ(entries.Rows[1].TimeOffEntryID, entries_[1]);
    EXPECT_EQ(entries.Rows[2].TimeOffEntryID, entries_[0]);
    EXPECT_EQ(entries.RowText(0), QStringLiteral("Day Off Cabin Tue 7/1/2025 Morning"));
    EXPECT_FALSE(entries.Pending());

    ScopedPrompter prompter;
    // Update keeps the deletion mark; Restore of a stored entry reads it back.
    ASSERT_TRUE(entries.MarkDeleted(1));
    // The mark shows as a suffix of the row text, while the entry stays in the list until a save.
    EXPECT_EQ(entries.RowText(1), QStringLiteral("Day Off Town Tue 7/1/2025 Evening (Delete)"));
    ASSERT_TRUE(entries.Update(1, cabin_, 5, morning_, now_));
    // Day 5 is 7/4/2025. The place, day and period are all replaced, yet the suffix stays
    // "(Delete)" and does not turn into "(Update)".
    EXPECT_EQ(entries.RowText(1), QStringLiteral("Day Off Cabin Fri 7/4/2025 Morning (Delete)"));
    // The edit is stamped with the session's user at once, not first at the save.
    EXPECT_EQ(entries.Rows[1].UpdateBy, userId_);
    ASSERT_TRUE(entries.Restore(1));
    // Restore undoes both the update and the mark, because it takes the stored values again.
    EXPECT_EQ(entries.RowText(1), QStringLiteral("Day Off Town Tue 7/1/2025 Evening"));
    EXPECT_FALSE(entries.Pending());

    // A new entry is marked for writing; Restore drops it at the next save.
    const qint64 added = entries.Add(town_, 7, evening_, now_);
    // Add returns the index of the new row. Three rows are loaded at 0 to 2, so the new one is at
    // 3.
    ASSERT_EQ(added, 3);
    EXPECT_EQ(entries.RowText(added), QStringLiteral("Day Off Town Sun 7/6/2025 Evening (Update)"));
    // Dates runs parallel to Rows and takes the time given to Add at the same index.
    EXPECT_EQ(entries.Dates[size_t(added)], now_);
    ASSERT_TRUE(entries.Restore(added));
    // An added entry has no stored version to read back, so Restore marks it deleted instead. The
    // row remains in Rows, and the refusals below therefore start from four rows.
    EXPECT_TRUE(entries.Rows[size_t(added)].Deleted);

    // The refusals change nothing.
    struct Refused {
        // One command that must be refused, reduced to true or false. Add returns an index, or -1
        // when refused, so its cases compare with >= 0; the other commands return bool already.
        const char* name;
        std::function<bool()> run;
        QString message;
    };
    // The texts are pinned for each command: MarkDeleted's message ends in a full stop, those of
    // Update and Restore do not.
    const Refused refused[] = {
        {"add without a place", [&] { return entries.Add(0, 3, morning_, now_) >= 0; }, kChooseSlot},
        {"add without a period", [&] { return entries.Add(cabin_, 3, 0, now_) >= 0; }, kChooseSlot},
        {"update without a selection", [&] { return entries.Update(-1, cabin_, 3, morning_, now_); },
         QStringLiteral("Select an entry")},
        {"update without a period", [&] { return entries.Update(0, cabin_, 3, 0, now_); }, kChooseSlot},
        {"delete without a selection", [&] { return entries.MarkDeleted(-1); }, QStringLiteral("Select an entry.")},
        {"restore without a selection", [&] { return entries.Restore(-1); }, QStringLiteral("Select an entry")},
    };
    // A copy taken before the loop, so that a refused command which changed Rows could not change
    // the expectation with it.
    const std::vector<Lists::TimeOffEntryRecord> before = entries.Rows;
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        // The expected message has to be queued before the command runs, since the command asks
        // the prompter while it is running.
        prompter->Expect(c.message, 1, kIconStop);
        EXPECT_FALSE(c.run());
        // With four rows the last index must still be 3, so a refused Add has not left a half-made
        // row behind.
        EXPECT_EQ(entries.LastEntry(), qint64(before.size()) - 1);
        EXPECT_EQ(entries.Rows[0].PeriodID, before[0].PeriodID);
    }
}

// Works through the limit by number: the room is set by Load and again by Settle, and Add uses it
// up one row at a time.
TEST_F(TimeOffPlanStoreTest, ALoadLeavesRoomForAHundredAndOneNewEntries)
{
    ScopedPrompter prompter;
    const QString full = QStringLiteral("Cannot add any more entires at this time.");
    PendingEntries entries;
    // No plan shown: no room at all.
    prompter->Expect(full, 1, kIconCaution);
    // Before any Load the list has no slots, so even a complete entry is refused with -1.
    EXPECT_EQ(entries.Add(cabin_, 1, morning_, now_), -1);

    // An entry whose period is gone is counted but not loaded.
    Entry(plan_, cabin_, 4, 9999);
    ASSERT_TRUE(entries.Load(plan_));
    EXPECT_EQ(entries.LastEntry(), 2);
    // Four stored entries are counted, the one with period 9999 included, and 101 slots are added.
    // That makes 105 slots, with indexes 0 to 104.
    EXPECT_EQ(entries.TopIndex(), 104);
    // The loaded rows end at 2, so indexes 3 to 104 are free, which is 102 additions. That is one
    // more than 101 because the entry left out of the load still had a slot counted for it.
    for (int i = 0; i < 102; ++i) ASSERT_GE(entries.Add(cabin_, 1, morning_, now_), 0) << i;
    prompter->Expect(full, 1, kIconCaution);
    EXPECT_EQ(entries.Add(cabin_, 1, morning_, now_), -1);
    EXPECT_EQ(entries.LastEntry(), 104);
    // After a save the room is counted anew from the entries kept.
    entries.Settle();
    // The 105 rows now held are the new count: 105 + 101 = 206 slots, so the top index is 205.
    EXPECT_EQ(entries.TopIndex(), 205);
}

// One save carries an update, a deletion and an addition, while the plan's name stays the same.
// Row 1 is left alone to show that an untouched entry is neither written nor journalled.
TEST_F(TimeOffPlanStoreTest, ASaveWritesPlanAndEntriesOnceWithTheirJournalRows)
{
    PlanEditor editor;
    RecordEditor::EditorState state = LoadedPlan(editor);
    PendingEntries& entries = editor.Entries;
    ASSERT_TRUE(entries.Update(0, cabin_, 2, evening_, now_));   // the period alone
    ASSERT_TRUE(entries.MarkDeleted(2));                         // day 9
    ASSERT_EQ(entries.Add(town_, 8, morning_, now_), 3);
    state.MarkModified();
    state.MarkChildrenModified();

    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week A"))).Result, Outcome::Done);
    // The state takes over the new Seq, so the next save is guarded against the row as it now
    // stands. The whole save raises it by one, from 0 to 1, however many entries it writes.
    EXPECT_EQ(state.Seq, 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM timeoffplan WHERE TimeOffPlanID=?"), {Data::Id(plan_)}), 1);
    const QStringList stored = StoredEntries();
    // In key order: the untouched entry, the updated one and the inserted one. The entry on day 9
    // is gone.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("%1/2/%2/w1").arg(town_).arg(evening_),
                                   QStringLiteral("%1/2/%2/w1").arg(cabin_).arg(evening_),
                                   QStringLiteral("%1/8/%2/w2").arg(town_).arg(morning_)}));

    // The plan row is journalled by its name alone; each entry by its own row.
    const std::vector<LogEntry> plan = Journal(ItemType::TimeOffPlan);
    // The name did not change, so the text lists no fields after it, but the plan still gets one
    // row of its own.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].FN, 105);
    EXPECT_EQ(plan[0].Info, QStringLiteral("Updated Time Off Plan Week A"));
    const std::vector<LogEntry> log = Journal(ItemType::TimeOffEntry);
    // The journal follows the order of Rows: the update of row 0, the deletion of row 2, then the
    // addition at row 3.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].FN, 105);
    EXPECT_EQ(log[0].RecordID, entries_[2]);
    // The entry is described as it is after the edit, followed by just the field that changed.
    EXPECT_EQ(log[0].Info, QStringLiteral("Updated Time Off Plan Entry Day Off Cabin Tue 7/1/2025 Evening; Period: Evening"));
    EXPECT_EQ(log[1].FN, 106);
    EXPECT_EQ(log[1].RecordID, entries_[0]);
    // The deletion is described by the entry's stored values; day 9 is 7/8/2025.
    EXPECT_EQ(log[1].Info, QStringLiteral("Day Off Cabin Tue 7/8/2025 Morning Deleted"));
    EXPECT_EQ(log[2].FN, 105);
    // An added entry is journalled under 105 like an update, but with its place, date and period
    // all listed. Day 8 is 7/7/2025.
    EXPECT_EQ(log[2].Info, QStringLiteral("Updated Time Off Plan Entry Day Off Town Mon 7/7/2025 Morning; "
                                          "Activity/Location: Town; Date: Mon 7/7/2025; Period: Morning"));

    // The entries took their keys and lost their marks: a second save writes nothing.
    ASSERT_EQ(entries.LastEntry(), 2);
    EXPECT_EQ(entries.Rows[2].TimeOffEntryID, log[2].RecordID);
    EXPECT_FALSE(entries.Pending());
    EXPECT_FALSE(state.Modified);
    // Outcome::Nothing depends on the cleared marks. Were one left, this save would write the
    // entry again and add a fourth journal row.
    EXPECT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week A"))).Result, Outcome::Nothing);
    EXPECT_EQ(Journal(ItemType::TimeOffEntry).size(), 3u);
    EXPECT_EQ(StoredEntries().size(), 3);

    // An edit of the saved new entry updates its row rather than adding one.
    ASSERT_TRUE(entries.Update(2, town_, 8, evening_, now_));
    // Only the entries are marked this time. That is enough for the save to go through, although
    // the plan's own fields are unchanged.
    state.MarkChildrenModified();
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week A"))).Result, Outcome::Done);
    EXPECT_EQ(StoredEntries().size(), 3);
    EXPECT_EQ(state.Seq, 2);   // the entries moved the plan's Seq
}

// The other user's save lands while this one is under way, not before it starts, so a check made
// only at the beginning of Save would miss it.
TEST_F(TimeOffPlanStoreTest, AnotherUsersSaveInBetweenWritesNothingAndKeepsTheEdits)
{
    // The refusal names the other user by Fullname, so the user must exist as a row.
    const qint64 olive = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    PlanEditor editor;
    RecordEditor::EditorState state = LoadedPlan(editor);
    ASSERT_TRUE(editor.Entries.MarkDeleted(0));
    ASSERT_GE(editor.Entries.Add(town_, 4, morning_, now_), 0);
    state.MarkModified();
    state.MarkChildrenModified();
    const QStringList before = StoredEntries();
    // The hook runs inside Save, ahead of the guarded write. It uses a second connection so that
    // its change stands apart from the transaction being refused, and it moves Seq from 0 to 1.
    Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) {
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE timeoffplan SET Seq=Seq+1, UpdateBy=? WHERE TimeOffPlanID=?"),
            {Data::Id(olive), Data::Id(plan_)});
    });
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1,
                         kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week B"))).Result,
                  Outcome::Refused);
    }
    // The hook outlives this scope and its lambda refers to local variables, so it must be cleared
    // before the test ends or a later guarded write would call it with dangling references.
    Data::SetBeforeGuardedWriteHook({});
    EXPECT_EQ(StoredEntries(), before);
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM timeoffplan WHERE TimeOffPlanID=?"), {Data::Id(plan_)})
                  .Column(0)
                  .StringValue(),
              QStringLiteral("Week A"));
    // The rows made by the fixture are not journalled, so zero means that the refused save left
    // nothing in the log.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_TRUE(state.Modified);
    // The state keeps the Seq it was loaded with, although the stored row is now at 1.
    EXPECT_EQ(state.Seq, 0);
    EXPECT_TRUE(editor.Entries.Rows[0].Deleted);
    // The added entry still has key 0, which marks it as not yet stored.
    EXPECT_EQ(editor.Entries.Rows[3].TimeOffEntryID, 0);
    EXPECT_TRUE(editor.Entries.Pending());
}

// An update and a deletion are pending beside the failing insert, so the test shows that work
// already done in the same save is rolled back.
TEST_F(TimeOffPlanStoreTest, AFailingEntryWriteLeavesEveryTableAsItWas)
{
    PlanEditor editor;
    RecordEditor::EditorState state = LoadedPlan(editor);
    // The first entry is written before the new one fails.
    ASSERT_TRUE(editor.Entries.Update(0, town_, 3, evening_, now_));
    ASSERT_TRUE(editor.Entries.MarkDeleted(1));
    ASSERT_GE(editor.Entries.Add(town_, 4, morning_, now_), 0);
    state.MarkModified();
    state.MarkChildrenModified();
    const QStringList before = StoredEntries();
    // The trigger refuses inserts alone, so the update of row 0 still succeeds before the save
    // reaches the new entry and fails.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_timeoffentry BEFORE INSERT ON timeoffentry FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        // Only the start of the message is compared, as the database's own error text may go on
        // after it.
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week B"))).Result,
                  Outcome::Failed);
    }
    // The trigger has to go before the second save below, which inserts the same entry.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_timeoffentry"));
    EXPECT_EQ(StoredEntries(), before);
    // The plan row belongs to the same transaction: its Seq stays at 0 along with the entries.
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM timeoffplan WHERE TimeOffPlanID=?"), {Data::Id(plan_)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(state.Seq, 0);
    EXPECT_TRUE(editor.Entries.Pending());

    // The next save writes everything, once.
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week B"))).Result, Outcome::Done);
    // Three entries less one deleted plus one added is three. The three journal rows all come from
    // this save, as the failed one left none.
    EXPECT_EQ(StoredEntries().size(), 3);
    EXPECT_EQ(Journal(ItemType::TimeOffEntry).size(), 3u);
}

TEST_F(TimeOffPlanStoreTest, APlanThatStaffFollowIsNotDeletedOtherwiseUndoBringsItBack)
{
    PlanEditor editor;
    RecordEditor::EditorState state = LoadedPlan(editor);
    // Two staff rather than one, so the explanation below has to count them and use the plural.
    for (int i = 0; i < 2; ++i) Make(ItemType::Staff, {{QStringLiteral("TimeOffPlanID"), Data::Id(plan_)}});
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("This Time Off Plan cannot be deleted because staff follow it."), 1, kIconStop);
        // The guard comes before the question: the refusal is the only message seen.
        EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Week A")), Outcome::Refused);
        ASSERT_EQ(prompter->Seen().size(), 1u);
        EXPECT_EQ(prompter->Seen()[0].Explanation, QStringLiteral("2 staff members follow it."));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffplan")), 1);
    EXPECT_EQ(StoredEntries().size(), 3);

    // Releases the staff without deleting them, so that the same loaded state can be used for the
    // second attempt.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE staff SET TimeOffPlanID=0, Seq=Seq+1")));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete Time Off Plan Week A ?"), 1, kIconQuestion);
        EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Week A")), Outcome::Done);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffplan")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffentry")), 0);
    const std::vector<LogEntry> removed = Journal(ItemType::TimeOffEntry);
    ASSERT_EQ(removed.size(), 3u);
    // Each entry has a deletion row of its own beside the plan's, which is what lets undo bring
    // them back one at a time.
    for (const LogEntry& entry : removed) EXPECT_EQ(entry.FN, 106);
    ASSERT_EQ(Journal(ItemType::TimeOffPlan).size(), 1u);
    EXPECT_EQ(Journal(ItemType::TimeOffPlan)[0].Info, QStringLiteral("Week A Deleted"));

    // Undo runs from the newest row to the oldest, the reverse of the deletion. The four log rows
    // are selected before the first undo.
    Data::RowSet log = Select(QStringLiteral("SELECT LogID FROM log ORDER BY LogID DESC"));
    for (; !log.AfterLastRow(); log.MoveNext())
        ASSERT_TRUE(UndoLogEntry(log.Column(QStringLiteral("LogID")).IntegerValue()));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffplan")), 1);
    EXPECT_EQ(StoredEntries().size(), 3);
}

TEST_F(TimeOffPlanStoreTest, AUserWithoutBothRightsChangesNothing)
{
    struct Rights {
        const char* name;
        bool update;
        bool admin;
    };
    // Each right is tried without the other, to show that neither is enough alone.
    for (const Rights& r : {Rights{"update alone", true, false}, Rights{"administrator alone", false, true}}) {
        SCOPED_TRACE(r.name);
        Data::UpdatePriv = r.update;
        Data::AdminPriv = r.admin;
        PlanEditor editor;
        RecordEditor::EditorState state = LoadedPlan(editor);
        // Rights do not stop an edit in memory; the refusal comes with the save.
        ASSERT_GE(editor.Entries.Add(town_, 4, morning_, now_), 0);
        state.MarkModified();
        state.MarkChildrenModified();
        const QString refusal = QStringLiteral("You are not allowed to change this record.");
        ScopedPrompter prompter;
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QStringLiteral("Week B"))).Result,
                  Outcome::Refused);
        prompter->Expect(refusal, 1, kIconStop);
        // A refused Add returns 0, meaning that no record was made.
        EXPECT_EQ(RecordEditor::Add(editor.Table()), 0);
        prompter->Expect(refusal, 1, kIconStop);
        EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Week A")), Outcome::Refused);
        // MayChange gives the same answer without a message, so a caller can ask before it tries.
        EXPECT_FALSE(TimeOffPlanStore::MayChange());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM timeoffplan")), 1);
    EXPECT_EQ(StoredEntries().size(), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
}

TEST_F(TimeOffPlanStoreTest, ANameLongerThanItsColumnIsRefusedBeforeSaving)
{
    PlanEditor editor;
    RecordEditor::EditorState state = LoadedPlan(editor);
    state.MarkModified();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("The field Plan Name holds at most 20 characters."), 1, kIconStop);
        // At 21 characters the name is one over the limit, and the refusal comes from the editor's
        // own check, not as a database error.
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QString(21, QLatin1Char('x')))).Result,
                  Outcome::Refused);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    // Exactly 20 characters pass. The same state is used again, so a refusal leaves it fit for
    // another save.
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, NamedForm(QString(20, QLatin1Char('x')))).Result, Outcome::Done);
    // The text names the plan as it was stored, then gives the new name as a changed field.
    EXPECT_EQ(Journal(ItemType::TimeOffPlan)[0].Info,
              QStringLiteral("Updated Time Off Plan Week A; Name: ") + QString(20, QLatin1Char('x')));
}

TEST_F(TimeOffPlanStoreTest, ATypedEntryDateNamesItsDayOfCamp)
{
    struct Case {
        const char* text;
        // An empty optional means the text is not a date. A number cannot stand for that, since 0
        // is the opening day and days before it are negative.
        std::optional<qint64> day;
        const char* label;
    };
    // Passed in as an argument, so the empty text gives day 4 whenever the test runs.
    const QDate today(2025, 7, 3);
    const Case cases[] = {
        {"7/1/2025", 2, "Tuesday"},
        {"", 4, "Thursday"},                 // empty: today
        {"6/1/2025", -28, "Not in camp"},    // the day is still taken
        {"9/1/2025", 64, "Not in camp"},
        {"Tuesday", std::nullopt, "Invalid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 6/1/2025 lies 28 days before opening, hence -28, and 9/1/2025 lies 64 days after it.
        // Only the label tells that a day is out of camp.
        const TimeOffPlanStore::EntryDay day = TimeOffPlanStore::ReadEntryDate(QLatin1String(c.text), today);
        EXPECT_EQ(day.DayOfCamp, c.day);
        EXPECT_EQ(day.Label, QLatin1String(c.label));
    }
}

TEST_F(TimeOffPlanStoreTest, OnlyTimeOffActivitiesOfferTheirPlaces)
{
    // Made without Off, so its place Lake must be missing from the list below.
    const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Lake")}, {QStringLiteral("ActID"), Data::Id(swim)}});
    QList<Lists::ListRow> places;
    ASSERT_TRUE(TimeOffPlanStore::TimeOffPlaces(places));
    QStringList names;
    for (const Lists::ListRow& place : places) names << place.Text;
    // Sorted because this test checks which places are offered, not their order.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Day Off Cabin"), QStringLiteral("Day Off Town")}));
}

}  // namespace
