// The area, category, department and location editors on the database: one
// suite run per editor (a save with its journal row, another user's save in
// between, a failed update, the delete guard, a deletion), then what each
// editor has of its own: the change texts, the department's guards in order
// with their cut lists, the category's activity right, the location's area
// and medications flag.

#include "recordeditor/record_fixture.h"

#include "data/GuardedUpdate.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/AreasCategories.h"
#include "supportdata/DeptRecords.h"
#include "supportdata/LocRecords.h"

#include <QStringList>

#include <functional>

namespace {

using namespace RecordTest;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::Values;

// Sets one value of a form.
void Set(Values& form, const QString& column, const FieldValue& value)
{
    // Compares names exactly and leaves the form as it was when no entry matches. A misspelled
    // column therefore raises no error; the test would simply run with the value it started with.
    for (auto& [name, held] : form)
        if (name == column) held = value;
}

// Builds a complete department form in which everything but the name and description is at rest:
// no head or assistant (key 0, empty text), spacing 0, both flags off. The suite's department is
// made with a name and description alone, so these values must count as unchanged against it;
// otherwise extra parts would appear in its change text.
Values DeptForm(const QString& name, const QString& description)
{
    return {{QStringLiteral("Name"), FieldValue::OfText(name)},
            {QStringLiteral("Description"), FieldValue::OfText(description)},
            {QStringLiteral("HeadStaffID"), FieldValue::OfKey(0, QString())},
            {QStringLiteral("AsstHeadStaffID"), FieldValue::OfKey(0, QString())},
            {QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QStringLiteral("0"))},
            {QStringLiteral("PrintDeptRosters"), FieldValue::OfBoolean(false)},
            {QStringLiteral("ShowRecurring"), FieldValue::OfBoolean(false)}};
}

// Builds a complete location form with its flags off. An area key of 0 or less becomes an unset
// value rather than key 0, which is the form that the save refuses with "You must select an Area".
Values LocForm(const QString& name, qint64 area, const QString& areaName)
{
    return {{QStringLiteral("Name"), FieldValue::OfText(name)},
            {QStringLiteral("AreaID"), area > 0 ? FieldValue::OfKey(area, areaName) : FieldValue::Unset()},
            {QStringLiteral("MultipleEvents"), FieldValue::OfBoolean(false)},
            {QStringLiteral("MedsNeeded"), FieldValue::OfBoolean(false)},
            {QStringLiteral("SpecialMeals"), FieldValue::OfBoolean(false)}};
}

// What the shared suite needs of one editor.
struct Editor {
    // Also becomes the last part of the generated test name, so it has to be unique in kEditors
    // and made of letters, digits or underscores.
    const char* name;
    // Held as a function and called inside the test bodies, so filling kEditors at program start
    // does not yet ask for a table.
    std::function<const RecordEditor::RecordTable&()> table;
    // Makes the record the suite works on and returns its key.
    std::function<qint64()> make;
    // A form that renames the record, and the change text it journals.
    std::function<Values()> renamed;
    // Has to agree with both make and renamed: the old name comes from the made row, the parts
    // after it from whatever the form changes.
    const char* changeText;
    // Makes a row that keeps the record from deletion, and the refusal.
    std::function<void(qint64 key)> use;
    // The whole message, including the names of the rows that use creates where the editor lists
    // them.
    const char* refusal;
    // The name the form shows, the delete question and the journal text.
    const char* shown;
    // Compared in full as well, so differences between editors count: the department's question
    // has a space before the question mark, the others do not.
    const char* question;
    const char* deleted;
};

// Google Test finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Editor& editor, std::ostream* os) { *os << editor.name; }

// Written by the location's make and read by its renamed, because renamed takes no arguments. A
// test must therefore call make first; a form built earlier would carry 0 or the area of a
// previous test.
qint64 gArea = 0;   // the area of the suite's location

// The lambdas run inside the test bodies, after SetUp, so nothing here touches the database while
// the array is built. The strings of an entry depend on the rows its own lambdas make: changing
// "Lake" in make means changing changeText, shown, question and deleted too.
const Editor kEditors[] = {
    {"area", AreasCategories::AreaTable,
     [] { return Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("Lake")}}); },
     [] { return Values{{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Lakefront"))}}; },
     "Updated Lake; Name: Lakefront",
     [](qint64 key) { Make(ItemType::Loc, {{QStringLiteral("AreaID"), Data::Id(key)}}); },
     "This Area cannot be deleted because there are locations in it.", "Lake", "Really delete Area Lake?",
     "Lake Deleted"},
    {"category", AreasCategories::CategoryTable,
     [] { return Make(ItemType::Category, {{QStringLiteral("Name"), QStringLiteral("Crafts")}}); },
     [] { return Values{{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Arts"))}}; },
     "Updated Crafts; Name: Arts",
     [](qint64 key) { Make(ItemType::Act, {{QStringLiteral("CategoryID"), Data::Id(key)}}); },
     "This Activity Category cannot be deleted because there are Activities in it.", "Crafts",
     "Really delete Activity Category Crafts?", "Crafts Deleted"},
    {"department", DeptRecords::Table,
     [] {
         // The description is given because a department is shown as its name with the description
         // in brackets, and that text returns in the change text, the question and the deletion's
         // journal entry.
         return Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Waterfront")},
                                      {QStringLiteral("Description"), QStringLiteral("Swimming and boating")}});
     },
     [] {
         // Repeats the stored description, so the name and the recurring flag are the two
         // differences and the change text has exactly two parts after the heading.
         Values form = DeptForm(QStringLiteral("Aquatics"), QStringLiteral("Swimming and boating"));
         Set(form, QStringLiteral("ShowRecurring"), FieldValue::OfBoolean(true));
         return form;
     },
     "Updated Waterfront (Swimming and boating); Name: Aquatics; Show Recurring: True",
     [](qint64 key) {
         // The activity gets a name because this refusal lists the activities, unlike those of the
         // area and the category, which name none.
         Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")}, {QStringLiteral("DeptID"), Data::Id(key)}});
     },
     "This Department cannot be deleted because there Activities are in it: Archery",
     "Waterfront (Swimming and boating)", "Really delete Waterfront (Swimming and boating) ?",
     "Waterfront (Swimming and boating) Deleted"},
    {"location", LocRecords::Table,
     [] {
         // The area has to exist before the location can refer to it. Each call makes a new area
         // and overwrites gArea, so the variable belongs to the location made last.
         gArea = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
         return Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}, {QStringLiteral("AreaID"), Data::Id(gArea)}});
     },
     [] {
         // Passes the area the location already has, so the expected text has no "Area" part. An
         // unset area would stop the save altogether.
         Values form = LocForm(QStringLiteral("Lakefront"), gArea, QStringLiteral("North"));
         Set(form, QStringLiteral("SpecialMeals"), FieldValue::OfBoolean(true));
         return form;
     },
     "Updated Lake; Name: Lakefront; Special Meals: Yes",
     [](qint64 key) {
         // The refusal puts the activity's name before the name of the linking row: "Swim" and
         // "Dock" give "Swim Dock". Both rows are needed for that text.
         const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
         Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(swim)},
                                 {QStringLiteral("LocID"), Data::Id(key)},
                                 {QStringLiteral("Name"), QStringLiteral("Dock")}});
     },
     "This Location cannot be deleted because these Activities are in it: Swim Dock", "Lake",
     "Really delete Location Lake?", "Lake Deleted"},
};

class LookupEditorsTest : public EditorTest {
protected:
    // Grants both rights before each test, after the base set-up. Tests about a right withdraw it
    // themselves, and the next test in this fixture starts with it granted again.
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::ActivityPriv = true;
        Data::MedicalPriv = true;
    }
    // The hook is global and its lambda captures locals of the test body by reference. It is
    // cleared here, even after a failed assertion, because a later guarded write would otherwise
    // call it with references to variables that no longer exist.
    void TearDown() override
    {
        Data::SetBeforeGuardedWriteHook({});
        EditorTest::TearDown();
    }

    // Table and column names cannot be bound as parameters in SQL, so they are joined into the
    // statement from the editor's table description; the key is bound.
    QString StoredName(const RecordEditor::RecordTable& table, qint64 key) const
    {
        return Select(QStringLiteral("SELECT Name FROM ") + table.Table + QStringLiteral(" WHERE ") + table.KeyColumn +
                          QStringLiteral("=?"),
                      {Data::Id(key)})
            .Column(0)
            .StringValue();
    }
    // Count returns the number that the query yields, here the value of Seq itself rather than a
    // number of rows.
    qint64 StoredSeq(const RecordEditor::RecordTable& table, qint64 key) const
    {
        return Count(QStringLiteral("SELECT Seq FROM ") + table.Table + QStringLiteral(" WHERE ") + table.KeyColumn +
                         QStringLiteral("=?"),
                     {Data::Id(key)});
    }
    bool Exists(const RecordEditor::RecordTable& table, qint64 key) const
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM ") + table.Table + QStringLiteral(" WHERE ") +
                         table.KeyColumn + QStringLiteral("=?"),
                     {Data::Id(key)}) == 1;
    }
    // Compares a form with the row as it stands now, without saving. That lets the cases of one
    // test run one after another against the same stored row.
    RecordEditor::ChangeTextResult Text(const RecordEditor::RecordTable& table, qint64 key, const Values& form)
    {
        Data::RowSet stored = Select(QStringLiteral("SELECT * FROM ") + table.Table + QStringLiteral(" WHERE ") +
                                         table.KeyColumn + QStringLiteral("=?"),
                                     {Data::Id(key)});
        return RecordEditor::ChangeText(table, stored, form);
    }
};

// Joins the fixture to the parameter, so each TEST_P below runs once for every entry of kEditors.
class EachLookupEditor : public LookupEditorsTest, public ::testing::WithParamInterface<Editor> {};

TEST_P(EachLookupEditor, ASaveWritesTheRowWithItsJournalEntryAndRaisesSeq)
{
    const Editor& e = GetParam();
    const RecordEditor::RecordTable& table = e.table();
    const qint64 key = e.make();
    // The state is loaded from a new row, whose Seq is 0. The save is checked against that number.
    RecordEditor::EditorState state = Loaded(table, key);
    ScopedPrompter prompter;
    const RecordEditor::SaveResult result = RecordEditor::Save(table, state, e.renamed());
    ASSERT_EQ(result.Result, Outcome::Done);
    // Each editor's renamed form changes the name, which the record list shows, so the list has to
    // be filled again.
    EXPECT_TRUE(result.Refill);
    EXPECT_FALSE(state.Modified);
    // The state moves to 1 together with the row. If it stayed at 0, the next save from the same
    // open editor would look like a conflict with the user's own earlier save.
    EXPECT_EQ(state.Seq, 1);
    EXPECT_EQ(StoredSeq(table, key), 1);
    EXPECT_EQ(StoredName(table, key), RecordEditor::Find(e.renamed(), QStringLiteral("Name"))->Text);
    const std::vector<LogEntry> journal = Journal(table.ItemType);
    ASSERT_EQ(journal.size(), 1u);
    // Tells the kinds of journal row apart: a save is expected to write 105, the deletion test
    // below expects 106.
    EXPECT_EQ(journal[0].FN, 105);
    EXPECT_EQ(journal[0].RecordID, key);
    EXPECT_EQ(journal[0].Info, QString::fromUtf8(e.changeText));
    // The journal keeps the row as it was before the save.
    EXPECT_TRUE(journal[0].Image.contains(QString::fromUtf8(e.shown).section(QLatin1Char(' '), 0, 0)));
}

TEST_P(EachLookupEditor, AnotherUsersSaveInBetweenIsRefusedAndNothingIsWritten)
{
    const Editor& e = GetParam();
    const RecordEditor::RecordTable& table = e.table();
    const qint64 key = e.make();
    const qint64 olive = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    // Read before the save attempt, so that the check at the end compares with the stored name
    // instead of a text repeated from kEditors.
    const QString before = StoredName(table, key);
    RecordEditor::EditorState state = Loaded(table, key);
    // Runs after the editor has loaded the record and just before its guarded write, the moment at
    // which a conflict has to be noticed. It raises Seq from 0 to 1 while the state still holds 0,
    // so the save no longer matches the row. The statement leaves the name alone, which keeps the
    // comparison with the earlier name meaningful.
    Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) {
        // A second connection plays the other user's session, separate from the one that is
        // saving.
        TestDB::OpenSecondConnection()->Execute(QStringLiteral("UPDATE ") + table.Table +
                                                    QStringLiteral(" SET Seq=Seq+1, UpdateBy=? WHERE ") +
                                                    table.KeyColumn + QStringLiteral("=?"),
                                                {Data::Id(olive), Data::Id(key)});
    });
    ScopedPrompter prompter;
    // The message names the user by Fullname, found through the UpdateBy that the hook wrote, and
    // not by the user name "olive".
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(table, state, e.renamed()).Result, Outcome::Refused);
    // The edits are still unsaved, and the state keeps the number it was loaded with instead of
    // taking over the other user's 1.
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(state.Seq, 0);
    EXPECT_EQ(StoredName(table, key), before);
    EXPECT_EQ(StoredSeq(table, key), 1);   // the other user's save only
    EXPECT_TRUE(Journal(table.ItemType).empty());
}

TEST_P(EachLookupEditor, AFailedUpdateLeavesNoJournalRowAndKeepsTheEdits)
{
    const Editor& e = GetParam();
    const RecordEditor::RecordTable& table = e.table();
    const qint64 key = e.make();
    RecordEditor::EditorState state = Loaded(table, key);
    const Values form = e.renamed();
    // The server refuses the row's update (a value too long for its column is
    // refused before the transaction instead).
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER fixture_refuse_update BEFORE UPDATE ON `%1` FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'")
                             .arg(table.Table));
    ScopedPrompter prompter;
    // Matched by its beginning alone, as the rest of the message may carry the server's own text.
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    // A database error gives Failed, whereas a conflict or a guard gives Refused; callers can tell
    // the two apart.
    EXPECT_EQ(RecordEditor::Save(table, state, form).Result, Outcome::Failed);
    // Dropped before anything else is checked, because the trigger would block updates of this
    // table in later tests. The checks between creating and dropping it are EXPECTs, which do not
    // leave the test early; an ASSERT there could skip this line.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS fixture_refuse_update"));
    EXPECT_TRUE(state.Modified);
    EXPECT_EQ(state.Seq, 0);
    // Neither half of the save may remain: the row still has Seq 0 and the journal is empty, so a
    // history entry cannot describe a change that did not happen.
    EXPECT_EQ(StoredSeq(table, key), 0);
    EXPECT_TRUE(Journal(table.ItemType).empty());
}

TEST_P(EachLookupEditor, ARecordInUseIsNotDeletedAndAFreeOneIsDeletedWithItsJournalEntry)
{
    const Editor& e = GetParam();
    const RecordEditor::RecordTable& table = e.table();
    const qint64 used = e.make();
    // Adds the row that refers to this record. The record made further down has no such row and is
    // free to go.
    e.use(used);
    RecordEditor::EditorState state = Loaded(table, used);
    ScopedPrompter prompter;
    // Only the refusal is scripted, not the question: the guard is expected to speak before the
    // user is asked to confirm.
    prompter->Expect(QString::fromUtf8(e.refusal), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(table, state, QString::fromUtf8(e.shown)), Outcome::Refused);
    // An unchanged Seq shows that the refused deletion left no trace on the row, which could
    // otherwise make another user's open editor report a conflict.
    EXPECT_EQ(StoredSeq(table, used), 0);
    EXPECT_TRUE(Exists(table, used));

    const qint64 free = e.make();
    state = Loaded(table, free);
    prompter->Expect(QString::fromUtf8(e.question), 2, kIconQuestion);   // "Cancel"
    // Cancelling gives Nothing, not Refused, and leaves the state usable: the next call deletes
    // with the same state and no new load.
    EXPECT_EQ(RecordEditor::Delete(table, state, QString::fromUtf8(e.shown)), Outcome::Nothing);
    prompter->Expect(QString::fromUtf8(e.question), 1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(table, state, QString::fromUtf8(e.shown)), Outcome::Done);
    EXPECT_FALSE(Exists(table, free));
    const std::vector<LogEntry> journal = Journal(table.ItemType);
    // Three deletions were tried and one succeeded. A single row shows that neither the refused
    // nor the cancelled one was journaled.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].FN, 106);
    EXPECT_EQ(journal[0].RecordID, free);
    EXPECT_EQ(journal[0].Info, QString::fromUtf8(e.deleted));
}

// Replaces the default numeric suffixes with the editor names, so a failing run shows which editor
// it concerns.
INSTANTIATE_TEST_SUITE_P(Editors, EachLookupEditor, ::testing::ValuesIn(kEditors),
                         [](const ::testing::TestParamInfo<Editor>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- change texts

struct TextCase {
    const char* what;
    // Receives a form equal to the stored row and changes just what the case is about.
    std::function<void(Values&)> edit;
    const char* text;
    // Whether the list must be filled again. It is expected when the edit alters what the list
    // shows: the name, or for a department the description as well.
    bool refill;
};

TEST_F(LookupEditorsTest, TheChangeTextsOfAreasAndCategories)
{
    // Both tables have a form with the name as its single value, so they share the same cases and
    // expected texts.
    for (const auto& table : {&AreasCategories::AreaTable(), &AreasCategories::CategoryTable()}) {
        const qint64 key = Make(table->ItemType, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        // A name that differs only in case counts as unchanged: "LAKE" against "Lake" adds no part
        // and asks for no refill. An emptied name is a change and leaves nothing after "Name: ".
        const TextCase cases[] = {
            {"unchanged", [](Values&) {}, "Updated Lake", false},
            {"renamed", [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Pond"))); },
             "Updated Lake; Name: Pond", true},
            {"case only", [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("LAKE"))); },
             "Updated Lake", false},
            {"emptied", [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QString())); },
             "Updated Lake; Name: ", true},
        };
        for (const TextCase& c : cases) {
            SCOPED_TRACE(table->Table.toStdString() + ": " + c.what);
            // Built anew for each case, so that one case's edit does not carry over into the next.
            Values form{{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Lake"))}};
            c.edit(form);
            const RecordEditor::ChangeTextResult result = Text(*table, key, form);
            EXPECT_EQ(result.Text, QString::fromUtf8(c.text));
            EXPECT_EQ(result.Refill, c.refill);
        }
    }
}

TEST_F(LookupEditorsTest, TheChangeTextOfADepartmentNamesEachChangedPartInOrder)
{
    const qint64 head = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Hal")},
                                               {QStringLiteral("Lastname"), QStringLiteral("Head")}});
    // The head, the spacing and the roster flag start with values of their own, so the cases can
    // also show a change back to nothing, to another number and to False.
    const qint64 key = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Waterfront")},
                                             {QStringLiteral("Description"), QString()},
                                             {QStringLiteral("HeadStaffID"), Data::Id(head)},
                                             {QStringLiteral("EventRosterSpacing"), Data::Id(2)},
                                             {QStringLiteral("PrintDeptRosters"), Data::Id(1)}});
    // Returns a form that matches the row above field by field, starting from the resting form. A
    // case without edits must then yield the bare heading.
    const auto stored = [head] {
        Values form = DeptForm(QStringLiteral("Waterfront"), QString());
        Set(form, QStringLiteral("HeadStaffID"), FieldValue::OfKey(head, QStringLiteral("Hal Head")));
        Set(form, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QStringLiteral("2")));
        Set(form, QStringLiteral("PrintDeptRosters"), FieldValue::OfBoolean(true));
        return form;
    };
    // The parts come in the order of the form, whatever was edited. The heading keeps the old name
    // and its brackets even when the description is empty, hence "Waterfront ()".
    const TextCase cases[] = {
        {"unchanged, an empty description", [](Values&) {}, "Updated Waterfront ()", false},
        {"every part",
         [](Values& f) {
             Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Aquatics")));
             Set(f, QStringLiteral("Description"), FieldValue::OfText(QStringLiteral("Swim")));
             Set(f, QStringLiteral("HeadStaffID"), FieldValue::OfKey(0, QString()));
             // No staff member named Ann Assistant is made in this test, so the name in the
             // expected text can come only from the form value and not from a lookup by key.
             Set(f, QStringLiteral("AsstHeadStaffID"), FieldValue::OfKey(7, QStringLiteral("Ann Assistant")));
             Set(f, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QStringLiteral("3")));
             Set(f, QStringLiteral("PrintDeptRosters"), FieldValue::OfBoolean(false));
             Set(f, QStringLiteral("ShowRecurring"), FieldValue::OfBoolean(true));
         },
         "Updated Waterfront (); Name: Aquatics; Description: Swim; Department Head: ; Assistant Department Head: "
         "Ann Assistant; Event Roster Spacing: 3; Print Department Rosters: False; Show Recurring: True",
         true},
        {"the description refills the list",
         [](Values& f) { Set(f, QStringLiteral("Description"), FieldValue::OfText(QStringLiteral("Swim"))); },
         "Updated Waterfront (); Description: Swim", true},
        {"case only",
         [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("WATERFRONT"))); },
         "Updated Waterfront ()", false},
        {"02 against 2",
         [](Values& f) { Set(f, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QStringLiteral("02"))); },
         "Updated Waterfront (); Event Roster Spacing: 02", false},
        {"a cleared head", [](Values& f) { Set(f, QStringLiteral("HeadStaffID"), FieldValue::OfKey(0, QString())); },
         "Updated Waterfront (); Department Head: ", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        Values form = stored();
        c.edit(form);
        const RecordEditor::ChangeTextResult result = Text(DeptRecords::Table(), key, form);
        EXPECT_EQ(result.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }

    // "02" is stored as 2.
    RecordEditor::EditorState state = Loaded(DeptRecords::Table(), key);
    Values form = stored();
    // The spacing is compared as typed, so "02" against 2 is named as a change in the text above,
    // while the column ends up with the plain number.
    Set(form, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QStringLiteral("02")));
    ScopedPrompter prompter;
    ASSERT_EQ(RecordEditor::Save(DeptRecords::Table(), state, form).Result, Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT EventRosterSpacing FROM dept WHERE DeptID=?"), {Data::Id(key)}), 2);
}

TEST_F(LookupEditorsTest, TheChangeTextOfALocationShowsTheAreaByNameAndTheFlagsAsYesOrNo)
{
    const qint64 north = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
    // The ampersand has to reach the change text as it is, neither doubled nor dropped.
    const qint64 south = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("S & W")}});
    const qint64 key = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                            {QStringLiteral("AreaID"), Data::Id(north)},
                                            {QStringLiteral("MultipleEvents"), Data::Id(1)}});
    // Like the department's version, gives a form equal to the stored row, here with the multiple
    // events flag on so that a case can switch it off.
    const auto stored = [north] {
        Values form = LocForm(QStringLiteral("Lake"), north, QStringLiteral("North"));
        Set(form, QStringLiteral("MultipleEvents"), FieldValue::OfBoolean(true));
        return form;
    };
    const TextCase cases[] = {
        {"unchanged", [](Values&) {}, "Updated Lake", false},
        {"the example",
         [](Values& f) {
             Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Lakefront")));
             Set(f, QStringLiteral("SpecialMeals"), FieldValue::OfBoolean(true));
         },
         "Updated Lake; Name: Lakefront; Special Meals: Yes", true},
        {"area and flags",
         [south](Values& f) {
             // The text shows the area's name from the form, not its key. Area and flags are not
             // part of the location's list entry, so this case expects no refill despite three
             // changes.
             Set(f, QStringLiteral("AreaID"), FieldValue::OfKey(south, QStringLiteral("S & W")));
             Set(f, QStringLiteral("MultipleEvents"), FieldValue::OfBoolean(false));
             Set(f, QStringLiteral("MedsNeeded"), FieldValue::OfBoolean(true));
         },
         "Updated Lake; Area: S & W; Multiple Events: No; Medications Needed: Yes", false},
        {"case only", [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("lake"))); },
         "Updated Lake", false},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        Values form = stored();
        c.edit(form);
        const RecordEditor::ChangeTextResult result = Text(LocRecords::Table(), key, form);
        EXPECT_EQ(result.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }
}

// ---------------------------------------------------------------- departments

TEST_F(LookupEditorsTest, ADepartmentIsListedByNameWithItsDescription)
{
    // Made in reverse alphabetical order, so the expected order below cannot come from the order
    // of creation.
    Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Waterfront")}, {QStringLiteral("Description"), QString()}});
    Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}, {QStringLiteral("Description"), QStringLiteral("Crafts")}});
    std::vector<RecordEditor::ListRow> rows;
    ASSERT_TRUE(RecordEditor::LoadList(DeptRecords::Table(), rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Arts - Crafts"));
    // The separator stays even when there is no description.
    EXPECT_EQ(rows[1].Name, QStringLiteral("Waterfront - "));
}

TEST_F(LookupEditorsTest, TheRosterSpacingIsCheckedAgainAtSave)
{
    const qint64 key = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}});
    RecordEditor::EditorState state = Loaded(DeptRecords::Table(), key);
    // One value above the range, one below it and one inside it that is not whole. A refused save
    // changes neither row nor state number, so one loaded state serves the whole loop.
    for (const char* refused : {"6", "-1", "2.5"}) {
        SCOPED_TRACE(refused);
        Values form = DeptForm(QStringLiteral("Arts"), QStringLiteral("[New]"));
        Set(form, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QString::fromLatin1(refused)));
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Event Roster Spacing must be a whole number between 0 and 5"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(DeptRecords::Table(), state, form).Result, Outcome::Refused);
        EXPECT_TRUE(state.Modified);
    }
    // Checked before the next loop, whose successful saves do write journal rows.
    EXPECT_TRUE(Journal(ItemType::Dept).empty());
    // The upper limit itself passes, and so do an empty text and one that is no number; the check
    // turns away numbers outside the rule, not input without a number.
    for (const char* passed : {"5", "", "abc"}) {
        SCOPED_TRACE(passed);
        Values form = DeptForm(QStringLiteral("Arts"), QStringLiteral("[New]"));
        Set(form, QStringLiteral("EventRosterSpacing"), FieldValue::OfNumber(QString::fromLatin1(passed)));
        // A successful save clears this flag, so each round sets it again, as an edit in the form
        // would.
        state.Modified = true;
        ScopedPrompter prompter;
        EXPECT_EQ(RecordEditor::Save(DeptRecords::Table(), state, form).Result, Outcome::Done);
    }
}

// The refusals name what holds the department, in the order activities,
// people, user accounts; each list is cut by characters, not bytes.
TEST_F(LookupEditorsTest, ADepartmentInUseIsRefusedByItsFirstGuardWithTheNamesCut)
{
    const qint64 dept = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")}});
    const QString activities = QStringLiteral("This Department cannot be deleted because there Activities are in it: ");
    const QString people = QStringLiteral("This Department cannot be deleted because these people are in it: ");
    const QString users = QStringLiteral("This Department cannot be deleted because these users are restricted to it: ");
    // Loads the department anew, scripts one message and tries to delete. Since a refused deletion
    // leaves the department in place, this can be repeated after each change of the rows that hold
    // it.
    const auto refusal = [&](const QString& expected) {
        RecordEditor::EditorState state = Loaded(DeptRecords::Table(), dept);
        ScopedPrompter prompter;
        prompter->Expect(expected, 1, kIconStop);
        EXPECT_EQ(RecordEditor::Delete(DeptRecords::Table(), state, QStringLiteral("Arts ()")), Outcome::Refused);
    };

    // The holders are added from the last guard to the first. Each new one takes over the message
    // although the earlier ones still exist, which proves the order: with user and person present
    // the people are named, and once an activity joins them, the activities are.
    const qint64 user = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("zoe")},
                                              {QStringLiteral("Fullname"), QStringLiteral("Zoë Zed")},
                                              {QStringLiteral("DeptID"), Data::Id(dept)}});
    refusal(users + QStringLiteral("Zoë Zed"));
    // Uses the third of the department columns; the persons added later use the first and second,
    // so a link through any of the three is covered.
    const qint64 person = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Åsa")},
                                                 {QStringLiteral("Lastname"), QStringLiteral("Berg")},
                                                 {QStringLiteral("Dept3ID"), Data::Id(dept)}});
    refusal(people + QStringLiteral("Åsa Berg"));
    const qint64 act = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Archery")},
                                            {QStringLiteral("DeptID"), Data::Id(dept)}});
    refusal(activities + QStringLiteral("Archery"));

    // Names that begin with "é" (two bytes, one character); three activities
    // (20 characters at most each), three people, two user accounts.
    const auto name = [](int length) { return QStringLiteral("é") + QString(length - 1, QLatin1Char('a')); };
    // The expected rule: a text at the limit stays whole, a longer one keeps its first characters
    // and gains three dots. With limit 50, a text of 50 is unchanged and one of 51 becomes 50
    // characters plus "...".
    const auto cut = [](const QString& joined, int limit) {
        return joined.size() > limit ? joined.left(limit) + QStringLiteral("...") : joined;
    };
    const qint64 acts[] = {act, Make(ItemType::Act, {{QStringLiteral("DeptID"), Data::Id(dept)}}),
                           Make(ItemType::Act, {{QStringLiteral("DeptID"), Data::Id(dept)}})};
    for (const int total : {49, 50, 51}) {
        SCOPED_TRACE(total);
        // Two names of 15 and two separators of 2 take 34 characters, so the last name gets 15, 16
        // or 17 and the joined text is just under, at and just over the limit.
        const QString names[] = {name(15), name(15), name(total - 34)};
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, acts[i], {{QStringLiteral("Name"), names[i]}}));
        const QString joined = names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(", ") + names[2];
        // Guards the arithmetic of the test itself; a wrong length would put the case on the other
        // side of the limit unnoticed.
        ASSERT_EQ(joined.size(), total);
        refusal(activities + cut(joined, 50));
    }
    // With the activities gone, the guard for people becomes the first to find something.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM act"));

    const qint64 persons[] = {person, Make(ItemType::Staff, {{QStringLiteral("Dept1ID"), Data::Id(dept)}}),
                              Make(ItemType::Staff, {{QStringLiteral("Dept2ID"), Data::Id(dept)}})};
    for (const int total : {74, 75, 76}) {
        SCOPED_TRACE(total);
        // Two entries of 23 and two separators make 50, leaving 24, 25 or 26 for the third. The
        // first name and the space take 2 of each entry, hence the subtraction when the last name
        // is built. People are cut at 75 characters, activities at 50.
        const int lengths[] = {23, 23, total - 50};   // each "Å " and a last name
        QStringList shown;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(TestDB::SetColumns(ItemType::Staff, persons[i],
                                           {{QStringLiteral("Firstname"), QStringLiteral("Å")},
                                            {QStringLiteral("Lastname"), name(lengths[i] - 2)}}));
            shown << QStringLiteral("Å ") + name(lengths[i] - 2);
        }
        const QString joined = shown.join(QStringLiteral(", "));
        ASSERT_EQ(joined.size(), total);
        refusal(people + cut(joined, 75));
    }
    // Clears the second guard as well, so the user accounts still tied to the department are
    // reported.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM staff"));

    Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("yan")},
                          {QStringLiteral("Fullname"), QStringLiteral("Yan Yorke-Young")},
                          {QStringLiteral("DeptID"), Data::Id(dept)}});
    for (const int total : {74, 75, 76}) {
        SCOPED_TRACE(total);
        // The separator and "Yan Yorke-Young" take 2 + 15 = 17 characters, so the first name is
        // 57, 58 or 59 long and the total lands on either side of 75.
        ASSERT_TRUE(TestDB::SetColumns(ItemType::User, user, {{QStringLiteral("Fullname"), name(total - 17)}}));
        const QString joined = name(total - 17) + QStringLiteral(", Yan Yorke-Young");
        ASSERT_EQ(joined.size(), total);
        refusal(users + cut(joined, 75));
    }
    // Unties the accounts instead of deleting them. That was the last hold on the department, so
    // the deletion below gets as far as the question and goes through.
    TestDB::AdminExecute(QStringLiteral("UPDATE user SET DeptID=0, Seq=Seq+1"));
    RecordEditor::EditorState state = Loaded(DeptRecords::Table(), dept);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Really delete Arts () ?"), 1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(DeptRecords::Table(), state, QStringLiteral("Arts ()")), Outcome::Done);
}

// ---------------------------------------------------------------- rights

TEST_F(LookupEditorsTest, CategoryWritesNeedTheActivityRight)
{
    const RecordEditor::RecordTable& table = AreasCategories::CategoryTable();
    const qint64 key = Make(ItemType::Category, {{QStringLiteral("Name"), QStringLiteral("Crafts")}});
    RecordEditor::EditorState state = Loaded(table, key);
    // Withdrawn after the record was loaded, so the right has to be checked at the moment of
    // writing and not just when the editor opens.
    Data::ActivityPriv = false;
    const QString refusal = QStringLiteral("You are not allowed to change this record.");
    ScopedPrompter prompter;
    // One refusal for each of the three calls that follow: save, add and delete.
    prompter->Expect(refusal).Expect(refusal).Expect(refusal);
    EXPECT_EQ(RecordEditor::Save(table, state, {{QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Arts"))}})
                  .Result,
              Outcome::Refused);
    // Add reports a refusal as key 0; the successful one at the end of this test returns a key
    // above 0.
    EXPECT_EQ(RecordEditor::Add(table), 0);
    EXPECT_EQ(RecordEditor::Delete(table, state, QStringLiteral("Crafts")), Outcome::Refused);
    // One count covers two calls: the refused add created no second category and the refused
    // deletion did not remove the first.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM category")), 1);
    EXPECT_EQ(StoredName(table, key), QStringLiteral("Crafts"));
    EXPECT_TRUE(Journal(ItemType::Category).empty());
    // The area editor needs only the update right.
    prompter->Reset();
    EXPECT_GT(RecordEditor::Add(AreasCategories::AreaTable()), 0);
}

// ---------------------------------------------------------------- locations

TEST_F(LookupEditorsTest, WithoutTheMedicalRightALocationSaveKeepsTheStoredMedicationsFlag)
{
    const qint64 north = Make(ItemType::Area, {{QStringLiteral("Name"), QStringLiteral("North")}});
    const qint64 key = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")},
                                            {QStringLiteral("AreaID"), Data::Id(north)},
                                            {QStringLiteral("MedsNeeded"), Data::Id(1)}});
    // Withdrawn before loading, so the editor is opened and saved by a user without the right
    // throughout.
    Data::MedicalPriv = false;
    RecordEditor::EditorState state = Loaded(LocRecords::Table(), key);
    // The form shows the box unticked: the flag is neither named nor written.
    Values form = LocForm(QStringLiteral("Lake"), north, QStringLiteral("North"));
    ScopedPrompter prompter;
    ASSERT_EQ(RecordEditor::Save(LocRecords::Table(), state, form).Result, Outcome::Done);
    // The stored 1 survives although the form says false. Otherwise any harmless edit by such a
    // user would silently switch the flag off.
    EXPECT_EQ(Count(QStringLiteral("SELECT MedsNeeded FROM loc WHERE LocID=?"), {Data::Id(key)}), 1);
    EXPECT_EQ(Journal(ItemType::Loc).back().Info, QStringLiteral("Updated Lake"));

    // The very same form is saved again with the right granted. Now its false counts against the
    // stored 1, so the flag is both written and journaled, which shows that the right alone made
    // the difference.
    Data::MedicalPriv = true;
    state.Modified = true;
    ASSERT_EQ(RecordEditor::Save(LocRecords::Table(), state, form).Result, Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT MedsNeeded FROM loc WHERE LocID=?"), {Data::Id(key)}), 0);
    EXPECT_EQ(Journal(ItemType::Loc).back().Info, QStringLiteral("Updated Lake; Medications Needed: No"));
}

TEST_F(LookupEditorsTest, ALocationIsNotSavedWithoutAnArea)
{
    // The row itself can exist without an area, so this rule belongs to the save and not to the
    // table.
    const qint64 key = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
    RecordEditor::EditorState state = Loaded(LocRecords::Table(), key);
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You must select an Area"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(LocRecords::Table(), state, LocForm(QStringLiteral("Lake"), 0, QString())).Result,
              Outcome::Refused);
    EXPECT_TRUE(state.Modified);
    EXPECT_TRUE(Journal(ItemType::Loc).empty());
}

TEST_F(LookupEditorsTest, TheActivityLocationsAtALocationAreListedAndHoldItEvenWithoutTheirActivity)
{
    const qint64 lake = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
    const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
    const qint64 canoe = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Canoe")}});
    // Ties an activity to the lake under a name of its own; one activity may have several such
    // rows, as Swim does below.
    const auto actloc = [lake](qint64 act, const char* name) {
        return Make(ItemType::ActLoc, {{QStringLiteral("ActID"), Data::Id(act)},
                                       {QStringLiteral("LocID"), Data::Id(lake)},
                                       {QStringLiteral("Name"), QString::fromLatin1(name)}});
    };
    actloc(swim, "Dock");
    actloc(swim, "Beach");
    actloc(canoe, "Shore");
    std::vector<LocRecords::UsedByRow> rows;
    ASSERT_TRUE(LocRecords::LoadUsedBy(lake, rows));
    ASSERT_EQ(rows.size(), 3u);
    // Sorted by the combined text of activity and row name, not by creation: "Dock" was made first
    // and comes last.
    EXPECT_EQ(rows[0].Text, QStringLiteral("Canoe Shore"));
    EXPECT_EQ(rows[1].Text, QStringLiteral("Swim Beach"));
    EXPECT_EQ(rows[2].Text, QStringLiteral("Swim Dock"));
    // The row also carries the key of its activity, so the entry can be traced back to it.
    EXPECT_EQ(rows[1].ActID, swim);

    // Without its activities the rows still keep the location.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM act"));
    // An empty list is still a successful load; a caller must not take it for a failure.
    ASSERT_TRUE(LocRecords::LoadUsedBy(lake, rows));
    EXPECT_TRUE(rows.empty());
    RecordEditor::EditorState state = Loaded(LocRecords::Table(), lake);
    ScopedPrompter prompter;
    // The guard counts the linking rows even when the list above shows none. With no activity name
    // in front, each entry starts with the space that would have followed it, which explains the
    // double spaces. The order here is that of creation, unlike the sorted list.
    prompter->Expect(QStringLiteral("This Location cannot be deleted because these Activities are in it:  Dock,  Beach,  "
                                    "Shore"),
                     1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(LocRecords::Table(), state, QStringLiteral("Lake")), Outcome::Refused);
}

}  // namespace
