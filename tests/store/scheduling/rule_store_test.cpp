// The custom rules on the database: a new rule's values, the change texts of a
// save (the type by its menu caption, a stored type the menu has not kept,
// long statements cut), the Seq guard against another connection, values too
// long for their columns, the administrators' right on every write, deletion
// with its journal and undo, and a run handed to the report routine by name.

#include "recordeditor/record_fixture.h"

#include "data/Journal.h"
#include "orvo/Orvo.h"
#include "reports/analysis/RuleAccount.h"
#include "reports/launchers/Routines.h"
#include "scheduling/RuleStore.h"
#include "session/Undo.h"
#include "support/ScriptedOutput.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace RecordTest;
using RecordEditor::Outcome;

// Each test starts as an administrator with a fixed bunk word. The helpers insert a rule directly,
// read one back, and take a text picture of the tables for the tests that expect no write.
class RuleStoreTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Set after the base set-up and before any test body, because adding, saving and deleting
        // a rule are all refused without this right. The test of that refusal turns it off again
        // itself.
        Data::AdminPriv = true;
        // The caption of type 10005 follows this word, so both the menu test and the journal text
        // "Rule type: Cabin" depend on it.
        Data::BunkWord = QStringLiteral("Cabin");
    }
    void TearDown() override
    {
        // The run test registers a lambda that holds a reference to one of its local vectors.
        // Resetting here keeps that routine from being called after the vector is gone.
        Reports::ResetRoutines();
        EditorTest::TearDown();
    }

    // Inserts the row without going through the record editor and leaves no rule entry in the
    // journal: the deletion test makes two rules and then expects exactly one entry. The
    // description and statement here must match the "stored" texts of the save test, or its
    // unchanged cases would journal a difference.
    static qint64 MakeRule(const QString& name, qint64 recordType = 0)
    {
        return Make(ItemType::Rule, {{QStringLiteral("Name"), name},
                                     {QStringLiteral("Enabled"), Data::Id(0)},
                                     {QStringLiteral("RuleRecordType"), Data::Id(recordType)},
                                     {QStringLiteral("Description"), QStringLiteral("Campers with no lunch")},
                                     {QStringLiteral("SQL_Statement"), QStringLiteral("SELECT 1 AS ID, 'x' AS Info")}});
    }

    // Returns the whole row as it is in the database now, not as an editor state remembers it. For
    // a key that is gone the set is already after its last row, so check that before reading
    // columns if the rule may be missing.
    static Data::RowSet Rule(qint64 key)
    {
        return Select(QStringLiteral("SELECT * FROM rule WHERE RuleID=?"), {Data::Id(key)});
    }

    // Every rule and journal row, as text, to show that nothing was written.
    static QString Snapshot()
    {
        QString text;
        // Both queries sort by key, so two pictures of unchanged tables are equal as strings.
        // Selecting every rule column means that a changed Seq or UpdateBy also shows up, not just
        // a changed text.
        for (const QString& sql : {QStringLiteral("SELECT * FROM rule ORDER BY RuleID"),
                                   QStringLiteral("SELECT LogID, LogInfo FROM log ORDER BY LogID")}) {
            Data::RowSet rows = Select(sql);
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                // The bar after each value keeps neighbouring columns apart: "ab" and "c" give
                // "ab|c|", while "a" and "bc" give "a|bc|".
                for (int i = 0; i < int(rows.Columns().size()); ++i) text += rows.Column(i).StringValue() + u'|';
                text += u'\n';
            }
        }
        return text;
    }
};

TEST_F(RuleStoreTest, AddMakesANewDisabledRuleWithTheTablesDefaults)
{
    const qint64 key = RecordEditor::Add(RuleStore::Table());
    // Add returns 0 when it makes nothing, as the test without the right shows, so a positive key
    // is needed before the row can be read.
    ASSERT_GT(key, 0);
    Data::RowSet row = Rule(key);
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("[New]"));
    EXPECT_EQ(row.Column(QStringLiteral("Description")).StringValue(), QStringLiteral("[New Rule]"));
    EXPECT_EQ(row.Column(QStringLiteral("SQL_Statement")).StringValue(), QStringLiteral("SELECT ID, Info ..."));
    EXPECT_EQ(row.Column(QStringLiteral("Enabled")).IntegerValue(), 0);
    EXPECT_EQ(row.Column(QStringLiteral("RuleRecordType")).IntegerValue(), 0);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), userId_);

    std::vector<RecordEditor::ListRow> list;
    ASSERT_TRUE(RecordEditor::LoadList(RuleStore::Table(), list));
    // Exactly one row also shows that the test began with no rules of its own or of other tests.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().Key, key);
    EXPECT_EQ(list.front().Name, QStringLiteral("[New]"));
}

TEST_F(RuleStoreTest, TheRecordTypeMenuFollowsTheCampsBunkWord)
{
    std::vector<qint64> types;
    QStringList captions;
    for (const RuleStore::RecordType& type : RuleStore::RecordTypes()) {
        types.push_back(type.ItemType);
        captions << type.Caption;
    }
    // Vectors compare position by position, so this fixes the menu's order as well as its content.
    // Type 0 stands first and pairs with "(None)"; 10005 pairs with the bunk word.
    EXPECT_EQ(types, (std::vector<qint64>{0, 10005, 10002, 10013, 10003, 10011, 10006}));
    EXPECT_EQ(captions, (QStringList{"(None)", "Cabin", "Staff", "Camper", "Activity", "Activity/Location", "Event"}));
}

// Each save starts from the rule "Late" (disabled, no type) as stored.
TEST_F(RuleStoreTest, ASaveJournalsWhatChangedAndWritesTheForm)
{
    const QString fifty = QStringLiteral("SELECT ID, Info FROM camper WHERE 1=1 AND Info<>''");
    // The cut in the journal text falls after 50 characters, so the two statement cases mean
    // something only while this text is exactly that long. Editing it stops the test here.
    ASSERT_EQ(fifty.size(), 50);
    // One trailing space makes 51 characters. The journal then shows the first 50 and "...", while
    // the column must still hold all 51.
    const QString fiftyOne = fifty + QStringLiteral(" ");
    const QString stored = QStringLiteral("SELECT 1 AS ID, 'x' AS Info");
    const QString description = QStringLiteral("Campers with no lunch");
    // What labels the case in a failure, Text is the complete journal line, and Refill is the flag
    // expected in the save's result. Type is optional because FormValues also accepts no choice at
    // all.
    struct Case {
        const char* What;
        QString Name;
        bool Enabled;
        std::optional<qint64> Type;
        QString Description;
        QString Statement;
        QString Text;
        bool Refill;
    };
    // The journal line opens with the name as stored before the save, so a rename reads "Updated
    // Late; Name: Early". A change of letter case alone is not listed and asks for no refill, yet
    // the row must hold the new casing. Refill is expected just where the name really changes.
    const std::vector<Case> cases{
        {"nothing changed", "Late", false, 0, description, stored, "Updated Late", false},
        {"only the letter case", "LATE", false, 0, description.toUpper(), stored.toLower(), "Updated Late", false},
        {"renamed", "Early", false, 0, description, stored, "Updated Late; Name: Early", true},
        {"enabled", "Late", true, 0, description, stored, "Updated Late; Enabled: True", false},
        {"campers", "Late", false, 10013, description, stored, "Updated Late; Rule type: Camper", false},
        {"bunks", "Late", false, 10005, description, stored, "Updated Late; Rule type: Cabin", false},
        {"a statement of 50", "Late", false, 0, description, fifty, "Updated Late; SQL: " + fifty, false},
        {"a statement of 51", "Late", false, 0, description, fiftyOne, "Updated Late; SQL: " + fifty + "...", false},
        {"all of them", "Early", true, 10006, "Other", "SELECT 2", 
         "Updated Late; Name: Early; Enabled: True; Rule type: Event; Description: Other; SQL: SELECT 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // A fresh rule for each case keeps the cases independent. The earlier ones stay in the
        // table, so several rules may share a name and only the key tells them apart.
        const qint64 key = MakeRule(QStringLiteral("Late"));
        RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
        // Copied first because Save raises the Seq inside the state it is given; comparing with
        // state.Seq afterwards would compare the new value with itself.
        const qint64 seq = state.Seq;
        const RecordEditor::SaveResult saved = RecordEditor::Save(
            RuleStore::Table(), state, RuleStore::FormValues(c.Name, c.Enabled, c.Type, c.Description, c.Statement));
        EXPECT_EQ(saved.Result, Outcome::Done);
        EXPECT_EQ(saved.Refill, c.Refill);
        EXPECT_FALSE(state.Modified);
        // The state must move on together with the row, checked below, or the next save from the
        // same form would look like a conflict with another user.
        EXPECT_EQ(state.Seq, seq + 1);
        const std::vector<LogEntry> log = Journal(ItemType::Rule);
        ASSERT_FALSE(log.empty());
        // The journal grows with every case, so only its last entry belongs to this save, and the
        // record's key confirms that.
        EXPECT_EQ(log.back().RecordID, key);
        EXPECT_EQ(log.back().Info, c.Text);
        Data::RowSet row = Rule(key);
        EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), seq + 1);
        EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), c.Name);
        EXPECT_EQ(row.Column(QStringLiteral("Enabled")).IntegerValue(), c.Enabled ? 1 : 0);
        // Every case above sets a type, 0 included. A case added with an empty one must not reach
        // this dereference.
        EXPECT_EQ(row.Column(QStringLiteral("RuleRecordType")).IntegerValue(), *c.Type);
        EXPECT_EQ(row.Column(QStringLiteral("Description")).StringValue(), c.Description);
        EXPECT_EQ(row.Column(QStringLiteral("SQL_Statement")).StringValue(), c.Statement);
    }
}

// A rule written by a later version names a type the menu has not: the menu
// then shows none, and a save leaves the stored type as it is.
TEST_F(RuleStoreTest, AStoredTypeTheMenuHasNotIsKeptBySaves)
{
    const qint64 key = MakeRule(QStringLiteral("Future"), 10099);
    EXPECT_EQ(RuleStore::RecordTypeCaption(10099), QString());
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    // An empty type means that the menu shows no choice, which differs from 0, the "(None)" entry.
    // Passing 0 here would ask for the stored 10099 to be replaced.
    ASSERT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                 RuleStore::FormValues(QStringLiteral("Future"), true, std::nullopt,
                                                       QStringLiteral("Campers with no lunch"),
                                                       QStringLiteral("SELECT 1 AS ID, 'x' AS Info")))
                  .Result,
              Outcome::Done);
    EXPECT_EQ(Journal(ItemType::Rule).back().Info, QStringLiteral("Updated Future; Enabled: True"));
    EXPECT_EQ(Rule(key).Column(QStringLiteral("RuleRecordType")).IntegerValue(), 10099);
}

// The rules' server account was dropped (or never made): an administrator's
// save makes it again, with the password the database keeps.
TEST_F(RuleStoreTest, AnAdministratorsSaveMakesTheRulesAccountWhereItIsMissing)
{
    const QString account = Reports::RuleAccountName(TestDB::DatabaseName());
    // Asks the server's own user table over a newly opened connection at each call, so the count
    // does not depend on the session that does the save.
    const auto accounts = [&] {
        return TestDB::OpenSecondConnection()
            ->Select(QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User=?"), {account})
            .Column(0)
            .IntegerValue();
    };
    {
        auto admin = TestDB::OpenSecondConnection();
        Reports::DropRuleAccount(*admin, TestDB::DatabaseName());
        // The parameter row goes along with the account, so the save below finds neither of them.
        admin->Execute(QStringLiteral("DELETE FROM db WHERE ParamName=?"), {Reports::kRuleAccountGrantsParam});
    }
    // Without this check the final count of 1 could simply be the old account that was never
    // dropped.
    ASSERT_EQ(accounts(), 0);
    Data::AdminPriv = true;
    const qint64 key = MakeRule(QStringLiteral("Staff"), ItemType::Staff);
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    ASSERT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                 RuleStore::FormValues(QStringLiteral("Staff"), true, ItemType::Staff, QString(),
                                                       QStringLiteral("SELECT StaffID AS ID, Firstname AS Info FROM staff")))
                  .Result,
              Outcome::Done);
    EXPECT_EQ(accounts(), 1);
}

// Another user saved the rule since it was loaded: the save is refused with
// the rule's own message, nothing is written or journaled, and the form's
// edits stay unsaved (the typed statement is kept).
TEST_F(RuleStoreTest, ASaveAfterAnotherConnectionsSaveIsRefusedAndWritesNothing)
{
    // Bob needs a user record because the refusal names whoever UpdateBy points to.
    const qint64 bob = Make(ItemType::User, {{QStringLiteral("Fullname"), QStringLiteral("Bob Other")}});
    const qint64 key = MakeRule(QStringLiteral("Late"));
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    // Raising Seq is what makes the loaded state stale: the state still carries the old number,
    // the row now has one more, and the save must notice the difference.
    TestDB::OpenSecondConnection()->Execute(
        QStringLiteral("UPDATE rule SET SQL_Statement='SELECT 3', Seq=Seq+1, UpdateBy=? WHERE RuleID=?"),
        {Data::Id(bob), Data::Id(key)});
    // Taken after Bob's change, so the later comparison covers the refused save alone.
    const QString before = Snapshot();
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Bob Other"), 1,
                         kIconStop);
        EXPECT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                     RuleStore::FormValues(QStringLiteral("Late"), false, 0,
                                                           QStringLiteral("Campers with no lunch"),
                                                           QStringLiteral("SELECT 4 AS ID, 'typed' AS Info")))
                      .Result,
                  Outcome::Refused);
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(Rule(key).Column(QStringLiteral("SQL_Statement")).StringValue(), QStringLiteral("SELECT 3"));
}

// Values longer than their columns are refused before anything else, by the
// field's name, even when the rule was changed meanwhile.
TEST_F(RuleStoreTest, TextsTooLongForTheirColumnsAreRefusedByFieldFirst)
{
    const qint64 key = MakeRule(QStringLiteral("Late"));
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    // The state is now stale as well. If the Seq guard ran before the length check, the message
    // about another user's change would appear instead of the ones expected below.
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE rule SET Seq=Seq+1 WHERE RuleID=?"), {Data::Id(key)}));
    const QString before = Snapshot();
    struct Case {
        QString Name, Description, Statement, Message;
    };
    const QString fine = QStringLiteral("ok");
    // Each case is one character over a single limit (21 for 20, 101 for 100, 2049 for 2048) and
    // keeps the other fields short, so the message can only concern that field.
    const std::vector<Case> cases{
        {QString(21, u'n'), fine, fine, "The field Name holds at most 20 characters."},
        {fine, QString(101, u'd'), fine, "The field Description holds at most 100 characters."},
        {fine, fine, QString(2049, u's'), "The field SQL Statement holds at most 2048 characters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.toStdString());
        ScopedPrompter prompter;
        prompter->Expect(c.Message, 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                     RuleStore::FormValues(c.Name, true, 0, c.Description, c.Statement))
                      .Result,
                  Outcome::Refused);
        EXPECT_TRUE(state.Modified);
    }
    EXPECT_EQ(Snapshot(), before);

    // At the widths themselves the rule saves (here after a reload).
    state = Loaded(RuleStore::Table(), key);
    EXPECT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                 RuleStore::FormValues(QString(20, u'n'), true, 0, QString(100, u'd'),
                                                       QString(2048, u's')))
                  .Result,
              Outcome::Done);
    // Reading the length back shows that the column took the whole statement and did not cut it.
    EXPECT_EQ(Rule(key).Column(QStringLiteral("SQL_Statement")).StringValue().size(), 2048);
}

// Declining leaves the editor state loaded, so the same state serves for the second, confirmed
// deletion. The undo then works from the journal entry, after the row itself has gone.
TEST_F(RuleStoreTest, ADeletionIsJournaledAndItsUndoPutsTheRuleBack)
{
    // A type other than 0 lets the check after the undo tell a restored value from a column
    // default. The second rule shows that the deletion reaches no other row.
    const qint64 key = MakeRule(QStringLiteral("Late"), 10013);
    const qint64 other = MakeRule(QStringLiteral("Other"));
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    {
        ScopedPrompter prompter;
        // The number after the text is the scripted answer: 3 declines and the deletion reports
        // Nothing, while 1 confirms it.
        prompter->Expect(QStringLiteral("Really delete Custom Rule Late?"), 3);
        EXPECT_EQ(RecordEditor::Delete(RuleStore::Table(), state, QStringLiteral("Late")), Outcome::Nothing);
        prompter->Expect(QStringLiteral("Really delete Custom Rule Late?"), 1);
        EXPECT_EQ(RecordEditor::Delete(RuleStore::Table(), state, QStringLiteral("Late")), Outcome::Done);
    }
    EXPECT_FALSE(state.Loaded);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM rule WHERE RuleID=?"), {Data::Id(key)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM rule WHERE RuleID=?"), {Data::Id(other)}), 1);
    const std::vector<LogEntry> log = Journal(ItemType::Rule);
    // A single entry also proves that the declined attempt journaled nothing.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].RecordID, key);
    EXPECT_EQ(log[0].Info, QStringLiteral("Late Deleted"));

    // Count returns the first number of any query, here the LogID itself. This relies on the rule
    // having just one journal entry.
    const qint64 logId =
        Count(QStringLiteral("SELECT LogID FROM log WHERE ItemType=? AND RecordID=?"), {Data::Id(ItemType::Rule), Data::Id(key)});
    ASSERT_TRUE(UndoLogEntry(logId));
    Data::RowSet row = Rule(key);
    ASSERT_FALSE(row.AfterLastRow());
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Late"));
    EXPECT_EQ(row.Column(QStringLiteral("RuleRecordType")).IntegerValue(), 10013);
    EXPECT_EQ(row.Column(QStringLiteral("SQL_Statement")).StringValue(), QStringLiteral("SELECT 1 AS ID, 'x' AS Info"));
}

// The update right is not enough: rules are the administrators'.
TEST_F(RuleStoreTest, WithoutTheAdministratorsRightNothingIsWritten)
{
    const qint64 key = MakeRule(QStringLiteral("Late"));
    // Only the administrators' right is taken away; the update right is set on purpose, so a
    // refusal cannot be blamed on a lack of both.
    Data::AdminPriv = false;
    Data::UpdatePriv = true;
    EXPECT_FALSE(RecordEditor::MayChange(RuleStore::Table(), 0));
    const QString before = Snapshot();
    const QString refusal = QStringLiteral("You are not allowed to change this record.");
    ScopedPrompter prompter;
    prompter->Expect(refusal, 1, kIconStop);
    EXPECT_EQ(RecordEditor::Add(RuleStore::Table()), 0);
    // Loading needs no administrators' right, so the save and the deletion below are refused by
    // their own checks and not for want of a loaded record.
    RecordEditor::EditorState state = Loaded(RuleStore::Table(), key);
    prompter->Expect(refusal, 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(RuleStore::Table(), state,
                                 RuleStore::FormValues(QStringLiteral("Mine"), true, 0, QString(), QString()))
                  .Result,
              Outcome::Refused);
    prompter->Expect(refusal, 1, kIconStop);
    // The refusal comes in place of the "Really delete" question, which is not scripted here.
    EXPECT_EQ(RecordEditor::Delete(RuleStore::Table(), state, QStringLiteral("Late")), Outcome::Refused);
    EXPECT_EQ(Snapshot(), before);
}

// Run Rule hands the stored rule's key and the active day range to the
// routine registered under PrintCustomRules, into a new issue list that can
// run it again; without that routine the report is not available.
TEST_F(RuleStoreTest, ARunGoesToTheRoutineByNameIntoANewIssueList)
{
    const qint64 key = MakeRule(QStringLiteral("Late"));
    // Two different days, neither of them equal to the other, so that a swapped begin and end
    // would fail the comparison of the parameters.
    Data::DayBegin = 3;
    Data::DayEnd = 9;
    ScopedOutput output;
    ScopedPrompter prompter;

    // Registering null leaves the name without a routine, which is how the unavailable report is
    // brought about here.
    Reports::RegisterRoutine(RuleStore::kRoutineName, nullptr);
    prompter->Expect(QStringLiteral("This report is not available yet."), 1, kIconNote);
    EXPECT_FALSE(RuleStore::RunRule(key));
    EXPECT_TRUE(output->IssueLists.empty());
    // Key 0 means no rule is chosen: the run fails, and no message is scripted for it.
    EXPECT_FALSE(RuleStore::RunRule(0));

    std::vector<QVariantList> calls;
    Reports::RegisterRoutine(RuleStore::kRoutineName,
                             [&calls](orvo::Graphics&, orvo::ReportParams& params, orvo::IssueSink* issues) {
                                 // Records the parameters as the routine sees them, so the test
                                 // checks what was handed over and not what RunRule was given.
                                 calls.push_back({params.Value(orvo::kDayBeginKey), params.Value(orvo::kDayEndKey),
                                                  params.Value(RuleStore::kRuleIdKey)});
                                 // One recognisable issue, record 42, is enough to show that the
                                 // sink passed to the routine feeds the list opened for this run.
                                 orvo::AddIssue(issues, ItemType::Camper, 42, QStringLiteral("found"));
                                 return true;
                             });
    EXPECT_TRUE(RuleStore::RunRule(key));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (QVariantList{3, 9, key}));
    ASSERT_EQ(output->IssueLists.size(), 1u);
    const ScriptedOutput::Issues& list = *output->IssueLists.front();
    EXPECT_EQ(list.Title, QStringLiteral("Custom Rules"));
    EXPECT_TRUE(list.Rerunnable);
    EXPECT_TRUE(list.DayRange);
    ASSERT_EQ(list.Rows.size(), 1u);
    EXPECT_EQ(list.Rows[0].RecordID, 42);
    // The parameters kept with the list must still carry a callback after the run has ended.
    EXPECT_TRUE(list.Params.Callback());
}

}  // namespace
