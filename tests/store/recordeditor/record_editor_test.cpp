// The record-editor base on the database: a save is one transaction that
// either writes the row, its journal entry and its child rows together or
// nothing; refusals come after the transaction; deletions are guarded and
// journalled; every write checks the rights itself.

#include "recordeditor/record_fixture.h"

#include "data/ChangeFeed.h"
#include "data/GuardedUpdate.h"
#include "data/Journal.h"
#include "data/Session.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace RecordTest;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;

// A small editor over table session with bunksession rows as its children.
class RecordEditorTest : public EditorTest {
protected:
    // The base set-up runs first because it makes the user ann and grants the update right. The
    // hooks stored in table_ capture this and read the flags when called, so a test can switch
    // childChanged_ or childFails_ at any point after set-up.
    void SetUp() override
    {
        EditorTest::SetUp();
        table_.ItemType = ItemType::Session;
        table_.Table = QStringLiteral("session");
        table_.KeyColumn = QStringLiteral("SessionID");
        // The order matters to the list test: a new row with order 0 must come before Week A with
        // order 7.
        table_.ListSql = QStringLiteral("SELECT SessionID, Name FROM session ORDER BY DisplayOrder, Name");
        // Name is compared as text. DisplayOrder is compared by its digits as typed, so a form
        // holding "07" counts as a change from a stored 7.
        table_.Fields = {
            {QStringLiteral("Name"), RecordEditor::Label(QStringLiteral("Name: ")), RecordEditor::Compare::Text,
             RecordEditor::Write::Always, true},
            {QStringLiteral("DisplayOrder"), RecordEditor::Label(QStringLiteral("Order: ")),
             RecordEditor::Compare::Digits},
        };
        table_.RecordWord = QStringLiteral("Session");
        // The query takes the session's key and yields the names of the bunks using it, sorted so
        // that the message is predictable. The 9 cuts the joined names: "Cedar, Pine" becomes
        // "Cedar, Pi" after the "Used by: " prefix, which the cut does not count.
        table_.Guards = {{QStringLiteral("SELECT b.BSID, k.Name FROM bunksession b JOIN bunk k ON k.BunkID=b.BunkID "
                                         "WHERE b.SessionID=? ORDER BY k.Name"),
                          [] { return QStringLiteral("Used by: "); }, QStringLiteral("Name"), 9}};
        table_.ChildrenChanged = [this] { return childChanged_; };
        // Runs inside the save's transaction. Returning false abandons the whole save; the outcome
        // is a refusal with its own message when context.Refusal was set first.
        table_.WriteChildren = [this](RecordEditor::SaveContext& context) {
            // With no child edits the hook has to succeed without writing, otherwise a plain save
            // of the row would add a bunk or fail.
            if (!childChanged_) return true;
            if (!Data::SQLExecute(QStringLiteral("INSERT INTO bunksession (BunkID, SessionID, UpdateBy, UpdateDate, Seq) VALUES (?, ?, 0, NOW(), 0)"),
                                  {Data::Id(bunkId_), Data::Id(context.Key)}))
                return false;
            // The failure comes after the insert on purpose: there is then a child row to roll
            // back, and a count of 0 afterwards proves that it was.
            if (childFails_) {
                context.Refusal.Set(QStringLiteral("The bunks could not be saved"));
                return false;
            }
            return true;
        };
        sessionId_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")},
                                              {QStringLiteral("DisplayOrder"), Data::Id(7)}});
        bunkId_ = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Cedar")}});
    }

    void TearDown() override
    {
        // The hook set by a test refers to that test's local variables, so it must not outlive the
        // test.
        Data::SetBeforeGuardedWriteHook({});
        EditorTest::TearDown();
    }

    // The keys must match the column names in table_.Fields, since that is how a form value finds
    // its field.
    RecordEditor::Values Form(const QString& name, const QString& order) const
    {
        return {{QStringLiteral("Name"), FieldValue::OfText(name)},
                {QStringLiteral("DisplayOrder"), FieldValue::OfNumber(order)}};
    }

    // Reads the database and not the editor state, so a test can tell what was written from what
    // the form believes.
    QString StoredName() const
    {
        return Select(QStringLiteral("SELECT Name FROM session WHERE SessionID=?"), {Data::Id(sessionId_)})
            .Column(0)
            .StringValue();
    }
    // Count returns the first column of the first row as an integer, so here it fetches the Seq
    // value itself.
    qint64 StoredSeq() const
    {
        return Count(QStringLiteral("SELECT Seq FROM session WHERE SessionID=?"), {Data::Id(sessionId_)});
    }
    // Counts the whole table, not one session's rows, so a child left behind under any key shows
    // up.
    qint64 Children() const { return Count(QStringLiteral("SELECT COUNT(*) FROM bunksession")); }

    // A second user saves the session from another connection.
    void OtherUserSaves()
    {
        // The user is made once and reused. In the test that interferes from within a save, an
        // earlier case has already made it, so the hook runs nothing but the update below.
        if (other_ == 0)
            other_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                           {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
        // Raising Seq makes the form's copy out of date, and UpdateBy supplies the name in the
        // refusal. The session's name is left alone, so a save that slipped through would still
        // show as "Week B".
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE session SET Seq=Seq+1, UpdateBy=? WHERE SessionID=?"),
            {Data::Id(other_), Data::Id(sessionId_)});
    }

    // The test framework builds a new fixture object for each test, so a test may change guards,
    // hooks or flags here without affecting the next one.
    RecordEditor::RecordTable table_;
    // Some tests point this at a new row for each case; StoredName, StoredSeq and OtherUserSaves
    // then follow it.
    qint64 sessionId_ = 0;
    qint64 bunkId_ = 0;
    qint64 other_ = 0;
    // Read by both child hooks: it tells the save that there are child edits and makes
    // WriteChildren insert a row on every call.
    bool childChanged_ = false;
    bool childFails_ = false;
};

TEST_F(RecordEditorTest, ASaveJournalsTheRowAsItWasAndRaisesSeqAndASecondSaveFromTheSameFormPasses)
{
    ScopedPrompter prompter;
    // Loaded also marks the state as modified, without which the save would end as
    // Outcome::Nothing.
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    const RecordEditor::SaveResult first = RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7"));
    EXPECT_EQ(first.Result, Outcome::Done);
    // This save changes Name, whose field entry ends in true, and asks for the list to be
    // refilled. The second save changes only DisplayOrder and does not.
    EXPECT_TRUE(first.Refill);
    EXPECT_TRUE(first.UpdatedBy.startsWith(QStringLiteral("Ann Editor\n")));
    // Save moves the state's Seq along with the row's, from 0 to 1. That is what lets the same
    // form save again without being taken for an outdated one.
    EXPECT_EQ(state.Seq, 1);
    EXPECT_FALSE(state.Modified);
    EXPECT_EQ(StoredName(), QStringLiteral("Week B"));
    EXPECT_EQ(StoredSeq(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT UpdateBy FROM session WHERE SessionID=?"), {Data::Id(sessionId_)}),
              userId_);

    std::vector<LogEntry> journal = Journal(ItemType::Session);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].FN, kLogUpdate);
    EXPECT_EQ(journal[0].RecordID, sessionId_);
    // The text opens with the name as stored before the update, then gives the label and new value
    // of each changed field. Order is missing because "7" equals the stored 7.
    EXPECT_EQ(journal[0].Info, QStringLiteral("Updated Week A; Name: Week B"));
    // The image holds the old row, so it must be taken before the update runs.
    EXPECT_TRUE(journal[0].Image.contains(QStringLiteral("\"Name\":\"Week A\""))) << journal[0].Image.toStdString();

    // The first save cleared Modified, so a further edit has to be marked before the next save
    // does anything.
    state.MarkModified();
    const RecordEditor::SaveResult second = RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "07"));
    EXPECT_EQ(second.Result, Outcome::Done);
    EXPECT_FALSE(second.Refill);
    EXPECT_EQ(StoredSeq(), 2);
    journal = Journal(ItemType::Session);
    ASSERT_EQ(journal.size(), 2u);
    // The heading now says Week B, the name the first save stored, and Name itself is not listed
    // because it did not change again.
    EXPECT_EQ(journal[1].Info, QStringLiteral("Updated Week B; Order: 07"));
}

// The kinds of comparison a field can have, on one stored row (Name "Week A",
// DisplayOrder 7, WeekBegin 1, DayEnd -1).
TEST_F(RecordEditorTest, EachKindOfFieldComparesAndWritesItsOwnWay)
{
    ASSERT_TRUE(TestDB::SetColumns(ItemType::Session, sessionId_, {{QStringLiteral("WeekBegin"), Data::Id(1)}}));
    // The right on the Name field captures this by reference and is asked at each call, so
    // changing it below takes effect without rebuilding the table.
    bool medical = false;
    // Works on a copy, so the fixture's table keeps its own two fields.
    RecordEditor::RecordTable table = table_;
    table.Fields = {
        {QStringLiteral("Name"), RecordEditor::Label(QStringLiteral("Name: ")), RecordEditor::Compare::Text,
         RecordEditor::Write::Always, false, {}, QStringLiteral("Yes"), QStringLiteral("No"), [&] { return medical; }},
        {QStringLiteral("DisplayOrder"), RecordEditor::Label(QStringLiteral("Order: ")),
         RecordEditor::Compare::Leading},
        {QStringLiteral("WeekBegin"), RecordEditor::Label(QStringLiteral("Open: ")), RecordEditor::Compare::Boolean},
        {QStringLiteral("DayEnd"), RecordEditor::Label(QStringLiteral("Last: ")), RecordEditor::Compare::Key,
         RecordEditor::Write::WhenSet},
        {QStringLiteral("WeekEnd"), RecordEditor::Label(QStringLiteral("Never: ")), RecordEditor::Compare::Never},
    };
    struct Case {
        const char* what;
        RecordEditor::Values form;
        const char* text;
        // How many columns go into the update, which differs from how many changed. In the first
        // case Name lacks its right and DayEnd is unset with Write::WhenSet, which leaves
        // DisplayOrder, WeekBegin and WeekEnd: 3. In the second DayEnd has a value, so 4.
        size_t written;
    };
    // The forms show what equal means for each kind: 7.0 matches a stored 7 but 7.5 does not, an
    // unset key matches -1, and a changed key is described by its text and not its number. WeekEnd
    // is written in both cases yet stays out of the text, as Compare::Never asks.
    const Case cases[] = {
        {"the same in each kind's own way",
         {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Hidden"))},
          {QStringLiteral("DisplayOrder"), FieldValue::OfDecimal(QStringLiteral("7.0"))},
          {QStringLiteral("WeekBegin"), FieldValue::OfBoolean(true)},
          {QStringLiteral("DayEnd"), FieldValue::Unset()},
          {QStringLiteral("WeekEnd"), FieldValue::OfNumber(QStringLiteral("5"))}},
         "Updated Week A", 3},
        {"each one changed",
         {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Hidden"))},
          {QStringLiteral("DisplayOrder"), FieldValue::OfDecimal(QStringLiteral("7.5"))},
          {QStringLiteral("WeekBegin"), FieldValue::OfBoolean(false)},
          {QStringLiteral("DayEnd"), FieldValue::OfKey(9, QStringLiteral("7/7/2025"))},
          {QStringLiteral("WeekEnd"), FieldValue::OfNumber(QStringLiteral("5"))}},
         "Updated Week A; Order: 7.5; Open: No; Last: 7/7/2025", 4},
    };
    // One read serves all the cases, because nothing below saves the row.
    Data::RowSet stored =
        Select(QStringLiteral("SELECT * FROM session WHERE SessionID=?"), {Data::Id(sessionId_)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RecordEditor::ChangeText(table, stored, c.form).Text, QString::fromLatin1(c.text));
        // The name without its right is neither compared nor written.
        EXPECT_EQ(RecordEditor::ColumnsToWrite(table, c.form).size(), c.written);
    }
    // With the right granted, the first form's "Hidden" is compared at last and is the one
    // difference found.
    medical = true;
    EXPECT_EQ(RecordEditor::ChangeText(table, stored, cases[0].form).Text,
              QStringLiteral("Updated Week A; Name: Hidden"));
}

TEST_F(RecordEditorTest, WithoutEditsOrWithoutALoadedRecordNothingIsSavedOrJournalled)
{
    ScopedPrompter prompter;
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    // Loaded marks the state as modified, so this has to be undone to get a loaded record without
    // edits.
    state.Modified = false;
    EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("X"), "1")).Result, Outcome::Nothing);

    // A default state has no record, so this reaches Outcome::Nothing by the other route.
    RecordEditor::EditorState none;
    none.MarkModified();  // an edit with nothing loaded does not count
    EXPECT_FALSE(none.Modified);
    EXPECT_EQ(RecordEditor::Save(table_, none, Form(QStringLiteral("X"), "1")).Result, Outcome::Nothing);
    EXPECT_EQ(StoredSeq(), 0);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
}

// Another user's save, seen at the re-read or only by the guarded write
// itself, and a row removed meanwhile: refused after the transaction, nothing
// written, the form keeps its edits and its Seq.
TEST_F(RecordEditorTest, AChangeByAnotherConnectionIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        bool beforeRead;   // else between the re-read and the write
        bool removed;
        const char* message;
    };
    const Case cases[] = {
        {"saved before", true, false, "Cannot save this record because it has been changed by Olive Other"},
        {"saved between", false, false, "Cannot save this record because it has been changed by Olive Other"},
        {"removed before", true, true, "Cannot save this record because it no longer exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the log so that the check for no journal entry concerns this case alone.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM log"));
        // A fresh row for each case starts again at Seq 0, whatever the previous case did to its
        // own row.
        sessionId_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week A")}});
        // Gives the save a child row to write as well, so the count of 0 below shows that the
        // refusal covers the children too.
        childChanged_ = true;
        RecordEditor::EditorState state = Loaded(table_, sessionId_);
        // Captures the loop's variables by reference, so it may run only within this pass.
        const auto interfere = [&] {
            if (c.removed)
                TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM session WHERE SessionID=?"),
                                                        {Data::Id(sessionId_)});
            else
                OtherUserSaves();
        };
        if (c.beforeRead)
            interfere();
        else
            Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) { interfere(); });
        // Read after an early interference but before one made by the hook. Saved before: Seq is
        // already 1 and must stay 1. Saved between: it is 0 here and the hook raises it, so 0 + 1
        // is expected. In both cases the other user's step is the only one.
        const qint64 seqBefore = c.removed ? 0 : Count(QStringLiteral("SELECT Seq FROM session WHERE SessionID=?"),
                                                       {Data::Id(sessionId_)});
        ScopedPrompter prompter;
        prompter->Expect(QString::fromLatin1(c.message), 1, kIconStop);
        const RecordEditor::SaveResult result =
            RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "3"));
        // Cleared before the pass ends, since the lambda it holds refers to interfere and c.
        Data::SetBeforeGuardedWriteHook({});
        EXPECT_EQ(result.Result, Outcome::Refused);
        EXPECT_TRUE(state.Modified);
        EXPECT_EQ(state.Seq, 0);
        EXPECT_TRUE(Journal(ItemType::Session).empty());
        EXPECT_EQ(Children(), 0);
        // A removed row has no name or Seq left to read.
        if (!c.removed) {
            EXPECT_EQ(StoredName(), QStringLiteral("Week A"));
            EXPECT_EQ(StoredSeq(), c.beforeRead ? seqBefore : seqBefore + 1);
        }
    }
}

TEST_F(RecordEditorTest, AFailureAtTheUpdateLeavesNoJournalRowAndKeepsTheForm)
{
    childChanged_ = true;
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    ScopedPrompter prompter;
    // Only the start of the message is fixed; the rest may carry the server's own text.
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    // The server refuses the update itself (a value too long for its column
    // is refused before the transaction, see CheckFits).
    struct RefusedUpdate {
        // The trigger lives in an object so that it is dropped however the test ends. Left in
        // place it would make every later update of session fail. It acts on updates alone, so
        // inserting and loading rows still work.
        RefusedUpdate()
        {
            TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER fixture_refuse_session BEFORE UPDATE ON session FOR EACH "
                                                "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
        }
        ~RefusedUpdate() { TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS fixture_refuse_session")); }
    } refused;
    const RecordEditor::SaveResult result = RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7"));
    // A database error gives Failed, whereas a rule or a conflict gives Refused. In both cases the
    // state keeps its edits and its Seq, so the user can try again.
    EXPECT_EQ(result.Result, Outcome::Failed);
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(state.Seq, 0);
    EXPECT_EQ(StoredName(), QStringLiteral("Week A"));
    EXPECT_EQ(StoredSeq(), 0);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
    EXPECT_EQ(Children(), 0);
}

TEST_F(RecordEditorTest, AFailingChildHookLeavesRecordChildrenAndJournalUnchanged)
{
    childChanged_ = true;
    childFails_ = true;
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    ScopedPrompter prompter;
    // The text the child hook put into context.Refusal is what the user sees.
    prompter->Expect(QStringLiteral("The bunks could not be saved"));
    EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7")).Result, Outcome::Refused);
    EXPECT_EQ(StoredName(), QStringLiteral("Week A"));
    EXPECT_EQ(StoredSeq(), 0);
    EXPECT_EQ(Children(), 0);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
    EXPECT_TRUE(state.Modified);
}

TEST_F(RecordEditorTest, AChildOnlyChangeWritesTheRecordRowOnlyWhenTheEditorSaysSo)
{
    ScopedPrompter prompter;
    childChanged_ = true;
    // The form below repeats the stored values, so the bunks are the only change. With this off
    // the child row is saved but Seq stays 0 and nothing is journalled.
    table_.ChildOnlyWritesRow = false;
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week A"), "7")).Result, Outcome::Done);
    EXPECT_EQ(Children(), 1);
    EXPECT_EQ(StoredSeq(), 0);
    EXPECT_EQ(state.Seq, 0);
    EXPECT_TRUE(Journal(ItemType::Session).empty());

    table_.ChildOnlyWritesRow = true;
    state.MarkModified();
    EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week A"), "7")).Result, Outcome::Done);
    // The hook inserts another row on each save, hence 2. The row's Seq rises this time because
    // the editor asked for the row to be written.
    EXPECT_EQ(Children(), 2);
    EXPECT_EQ(StoredSeq(), 1);
    ASSERT_EQ(Journal(ItemType::Session).size(), 1u);
    // No field differs, so the text is the heading alone.
    EXPECT_EQ(Journal(ItemType::Session)[0].Info, QStringLiteral("Updated Week A"));
}

TEST_F(RecordEditorTest, EveryWriteChecksTheRightsItself)
{
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    const qint64 sessions = Count(QStringLiteral("SELECT COUNT(*) FROM session"));
    {
        // This is a global, not part of the state: the form was loaded while the right was held,
        // and the writes must still notice that it is gone.
        Data::UpdatePriv = false;
        ScopedPrompter prompter;
        // One message for each of the three calls below.
        prompter->Expect(table_.RightRefusal).Expect(table_.RightRefusal).Expect(table_.RightRefusal);
        EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7")).Result, Outcome::Refused);
        // Add reports a refusal as key 0, which no inserted row has.
        EXPECT_EQ(RecordEditor::Add(table_), 0);
        EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week A")), Outcome::Refused);
    }
    {
        // A rule per record (an activity's department): Add has no record to ask about.
        Data::UpdatePriv = true;
        // Refuses this one session while the general right is back, so Save and Delete are refused
        // and Add succeeds.
        table_.RecordRight = [this](qint64 key) { return key != sessionId_; };
        ScopedPrompter prompter;
        prompter->Expect(table_.RightRefusal).Expect(table_.RightRefusal);
        EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7")).Result, Outcome::Refused);
        EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week A")), Outcome::Refused);
        EXPECT_GT(RecordEditor::Add(table_), 0);
    }
    EXPECT_EQ(StoredName(), QStringLiteral("Week A"));
    // Exactly one more than before: the refused Add inserted nothing, the permitted one a single
    // row, and neither Delete removed any.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session")), sessions + 1);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
}

// A form loaded in a session that has ended saves and deletes nothing, even
// when the same user has logged in again with the same rights: what it holds
// may belong to another camp or another user. Told once for each press.
TEST_F(RecordEditorTest, AFormOfAnEndedSessionSavesAndDeletesNothing)
{
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    // Loaded does not record the session, so the test ties the form to the current one here.
    state.Session = Data::SessionSerial();
    table_.Guards.clear();  // nothing else stands in a deletion's way
    // Logs the same session in again: user and rights stay as they were, but the serial recorded
    // above no longer counts as lasting. The two assertions below make sure of both, so that a
    // refusal cannot come from a missing right.
    Data::ReplaceSession(Data::CurrentSession());
    ASSERT_FALSE(Data::SessionLasts(state.Session));
    ASSERT_TRUE(Data::UpdatePriv);

    const QString ended = QStringLiteral("This window belongs to a session that has ended; nothing was saved.");
    ScopedPrompter prompter;
    prompter->Expect(ended, 1, kIconStop).Expect(ended, 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(table_, state, Form(QStringLiteral("Week B"), "7")).Result, Outcome::Refused);
    EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week A")), Outcome::Refused);
    EXPECT_EQ(StoredName(), QStringLiteral("Week A"));
    EXPECT_EQ(StoredSeq(), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session WHERE SessionID=?"), {Data::Id(sessionId_)}), 1);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
}

TEST_F(RecordEditorTest, AddInsertsTheDefaultsWithoutAJournalEntryAndTellsTheChangeFeed)
{
    ScopedPrompter prompter;
    // Declared before the subscription, whose callback writes to it, so it is destroyed after the
    // subscription.
    QList<qint64> heard;
    Data::ChangeSubscription subscription([&](const Data::RecordChange& change) {
        if (change.ItemType == ItemType::Session) heard << change.IDs;
    });
    const qint64 key = RecordEditor::Add(table_);
    ASSERT_GT(key, 0);
    // Comparing the whole list also proves that the key was announced once and no other with it.
    EXPECT_EQ(heard, QList<qint64>{key});
    RecordEditor::LoadedRecord record;
    ASSERT_TRUE(RecordEditor::LoadRecord(table_, key, record));
    EXPECT_EQ(record.Column(QStringLiteral("Name")).toString(), QStringLiteral("[New]"));
    EXPECT_EQ(record.Seq, 0);
    EXPECT_TRUE(Journal(ItemType::Session).empty());

    std::vector<RecordEditor::ListRow> list;
    ASSERT_TRUE(RecordEditor::LoadList(table_, list));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Key, key);  // order 0 before 7
    EXPECT_EQ(list[1].Name, QStringLiteral("Week A"));

    // A missing key is not a failed load: the call returns true and Key is 0, even though record
    // still held the row loaded above. Callers must therefore test Key as well as the result.
    ASSERT_TRUE(RecordEditor::LoadRecord(table_, 999999, record));
    EXPECT_EQ(record.Key, 0);
}

TEST_F(RecordEditorTest, DeleteNeedsALoadedRecordAndRefusesWhatIsInUseNamingItCut)
{
    RecordEditor::EditorState none;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Select a record to delete first."));
    EXPECT_EQ(RecordEditor::Delete(table_, none, QString()), Outcome::Refused);

    const qint64 pine = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Pine")}});
    for (const qint64 bunk : {bunkId_, pine})
        ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO bunksession (BunkID, SessionID, UpdateBy, UpdateDate, Seq) VALUES (?, ?, 0, NOW(), 0)"),
                                     {Data::Id(bunk), Data::Id(sessionId_)}));
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    // The refusal comes before any question is asked. The names "Cedar, Pine" have 11 characters
    // and the guard keeps 9.
    prompter->Expect(QStringLiteral("Used by: Cedar, Pi"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week A")), Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session WHERE SessionID=?"), {Data::Id(sessionId_)}), 1);
    EXPECT_TRUE(Journal(ItemType::Session).empty());
    // After a refusal the form still holds its record, so the user can free the session and try
    // again.
    EXPECT_TRUE(state.Loaded);
}

TEST_F(RecordEditorTest, DeleteAsksThenJournalsAndRemovesTheRowInOneTransaction)
{
    RecordEditor::EditorState state = Loaded(table_, sessionId_);
    ScopedPrompter prompter;
    // The name passed in differs from the stored "Week A" on purpose. It shows that the question
    // and the journal text use the caller's name, while the journal's image holds the stored row.
    prompter->Expect(QStringLiteral("Really delete Session Week Z?"), 3, kIconQuestion);
    // Declining is Nothing and not Refused, and the state stays loaded, so the same state is used
    // for the second attempt.
    EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week Z")), Outcome::Nothing);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session")), 1);

    bool removed = false;
    table_.AfterDelete = [&](qint64 key) { removed = key == sessionId_; };
    // The children go in the same transaction (the guard looks for them first).
    table_.Guards.clear();
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO bunksession (BunkID, SessionID, UpdateBy, UpdateDate, Seq) "
                                                "VALUES (?, ?, 0, NOW(), 0)"),
                                 {Data::Id(bunkId_), Data::Id(sessionId_)}));
    // Must report whether it succeeded, as its part in the deletion is done in the same
    // transaction as the row's.
    table_.RemoveChildren = [](qint64 key) {
        return Data::SQLExecute(QStringLiteral("DELETE FROM bunksession WHERE SessionID=?"), {Data::Id(key)});
    };
    prompter->Expect(QStringLiteral("Really delete Session Week Z?"), 1);
    EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week Z")), Outcome::Done);
    EXPECT_TRUE(removed);
    // A completed deletion unloads the state, so a further save or delete from this form finds no
    // record.
    EXPECT_FALSE(state.Loaded);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM session")), 0);
    EXPECT_EQ(Children(), 0);
    const std::vector<LogEntry> journal = Journal(ItemType::Session);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].FN, kLogDelete);
    EXPECT_EQ(journal[0].Info, QStringLiteral("Week Z Deleted"));
    EXPECT_TRUE(journal[0].Image.contains(QStringLiteral("Week A")));
}

// What changes while the question waits is seen again in the transaction.
TEST_F(RecordEditorTest, DeleteChecksAgainAfterTheQuestion)
{
    struct Case {
        const char* what;
        bool removed;  // else a bunk joins the session
        const char* message;
    };
    for (const Case& c : {Case{"removed", true, "This record no longer exists."},
                          Case{"used", false, "Used by: Cedar"}}) {
        SCOPED_TRACE(c.what);
        // A new session for each case, because the first one loses its row.
        sessionId_ = Make(ItemType::Session, {{QStringLiteral("Name"), QStringLiteral("Week C")}});
        RecordEditor::EditorState state = Loaded(table_, sessionId_);
        // Takes the place of the built-in question, so no "Really delete" prompt is expected. It
        // runs after the first guard check has passed and changes the data from a second
        // connection before answering yes, which leaves the check inside the transaction to catch
        // it.
        table_.Confirm = [&](qint64 key, const QString&) {
            if (c.removed)
                TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM session WHERE SessionID=?"),
                                                        {Data::Id(key)});
            else
                TestDB::OpenSecondConnection()->Execute(
                    QStringLiteral("INSERT INTO bunksession (BunkID, SessionID, UpdateBy, UpdateDate, Seq) VALUES (?, ?, 0, NOW(), 0)"),
                    {Data::Id(bunkId_), Data::Id(key)});
            return true;
        };
        ScopedPrompter prompter;
        // "Cedar" has 5 characters, under the guard's limit of 9, so here the name appears whole.
        prompter->Expect(QString::fromLatin1(c.message));
        EXPECT_EQ(RecordEditor::Delete(table_, state, QStringLiteral("Week C")), Outcome::Refused);
        EXPECT_TRUE(Journal(ItemType::Session).empty());
        // The form stays loaded even when its row is gone; only a deletion that succeeds unloads
        // it.
        EXPECT_TRUE(state.Loaded);
    }
}

}  // namespace
