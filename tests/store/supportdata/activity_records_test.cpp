// The activity editor's store on the database: a save of every column with
// its journal row and the cache wipe, the change texts, the number readings,
// another user's save in between, a failing location-name write, the location
// names in memory and their save, the rights, and the deletion with its guard,
// skills and location names.

#include "recordeditor/record_fixture.h"

#include "data/GuardedUpdate.h"
#include "data/SaveRefusal.h"
#include "model/EventTexts.h"
#include "model/people_fixture.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/ActivityRecords.h"

#include <QDateTime>

namespace {

using namespace RecordTest;
using ActivityRecords::ActivityEditor;
using RecordEditor::FieldValue;
using RecordEditor::Outcome;
using RecordEditor::Values;

// Replaces the value of each entry whose name equals the column. A column that the form does not
// hold changes nothing and raises no failure, so a misspelt name simply leaves the stored value in
// place. Names are compared with their letter case.
void Set(Values& form, const QString& column, const FieldValue& value)
{
    for (auto& [name, held] : form)
        if (name == column) held = value;
}

// The form as the window reads it when nothing was edited: every field's
// stored value, shown as text.
Values FormOf(const ActivityEditor& editor, qint64 key)
{
    // The row is read again on each call, apart from any editor state, so the form shows what the
    // database holds at that moment. That is why tests that prepare a column do so before calling
    // this, and why a call after a save serves as the read-back.
    RecordEditor::LoadedRecord record;
    EXPECT_TRUE(RecordEditor::LoadRecord(editor.Table(), key, record));
    Values form;
    for (const RecordEditor::Field& field : editor.Table().Fields) {
        const QVariant stored = record.Column(field.Column);
        switch (field.Kind) {
        // A stored flag is a number, and anything but 0 becomes a ticked box.
        case RecordEditor::Compare::Boolean: form.emplace_back(field.Column, FieldValue::OfBoolean(stored.toLongLong() != 0)); break;
        // No name is looked up for a key: the shown text is just the number again. Tests that
        // change a key therefore pass their own shown text, and comparisons between two forms look
        // at the value and leave the shown text alone.
        case RecordEditor::Compare::Key:
            form.emplace_back(field.Column, FieldValue::OfKey(stored.toLongLong(), stored.toString()));
            break;
        case RecordEditor::Compare::Leading: form.emplace_back(field.Column, FieldValue::OfNumber(stored.toString())); break;
        default:
            // Cost falls into the default branch together with the text fields, so its column name
            // has to pick it out. It is read as a decimal to keep the part after the point, which
            // a number field cuts off: 12.75 stays 12.75, while 2.9 in a number field is stored as
            // 2.
            form.emplace_back(field.Column, field.Column == QStringLiteral("Cost") ? FieldValue::OfDecimal(stored.toString())
                                                                                   : FieldValue::OfText(stored.toString()));
        }
    }
    return form;
}

// Gives each test the same small camp: Swim with three location names and no event of its own,
// Canoe with one event, and Paint with three skills. Most tests edit Swim, and Canoe and Paint
// serve the deletion tests and the clashes of names and abbreviations. Keys are kept in members
// because the database hands them out.
class ActivityStore : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The rights and the two bunk words are values held outside the fixture, and some tests
        // change them. Setting them before each test gives it the same start. The words matter to
        // the change texts, where "Cabin" and "Cabins" appear inside field labels.
        Data::ActivityPriv = true;
        Data::MedicalPriv = Data::BankerPriv = true;
        Data::BunkWord = QStringLiteral("Cabin");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        waterfront_ = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Waterfront")},
                                            {QStringLiteral("Description"), QStringLiteral("Swimming")}});
        arts_ = Make(ItemType::Dept, {{QStringLiteral("Name"), QStringLiteral("Arts")},
                                      {QStringLiteral("Description"), QStringLiteral("Crafts")}});
        lake_ = Make(ItemType::Loc, {{QStringLiteral("Name"), QStringLiteral("Lake")}});
        swim_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")},
                                     {QStringLiteral("Abbrev"), QStringLiteral("SW")},
                                     {QStringLiteral("DeptID"), Data::Id(waterfront_)}});
        // The insert order differs from the order by name on purpose of the checks below: places_
        // holds Dock, Beach, Cove, whereas a loaded editor lists Beach at 0, Cove at 1 and Dock at
        // 2. An index into one must not be used for the other.
        for (const char* name : {"Dock", "Beach", "Cove"})
            places_.push_back(Make(ItemType::ActLoc, {{QStringLiteral("Name"), QLatin1String(name)},
                                                      {QStringLiteral("ActID"), Data::Id(swim_)},
                                                      {QStringLiteral("LocID"), Data::Id(lake_)}}));
        canoe_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Canoe")},
                                      {QStringLiteral("Abbrev"), QStringLiteral("CN")},
                                      {QStringLiteral("DeptID"), Data::Id(waterfront_)}});
        // The event belongs to Canoe but takes place at Dock, which is one of Swim's location
        // names. So Canoe cannot be deleted and Dock counts one event, while Swim itself has no
        // event and can still reach the question before a deletion.
        Make(ItemType::Event, {{QStringLiteral("ActID"), Data::Id(canoe_)}, {QStringLiteral("ActLocID"), Data::Id(places_[0])}});
        paint_ = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Paint")},
                                      {QStringLiteral("Abbrev"), QStringLiteral("PT")},
                                      {QStringLiteral("DeptID"), Data::Id(arts_)}});
        // Three skill rows for one staff member, all on Paint, so that deleting Paint has
        // dependants to ask about, remove and journal.
        const qint64 staff = Make(ItemType::Staff);
        for (int level = 1; level <= 3; ++level)
            Make(ItemType::Skill, {{QStringLiteral("StaffID"), Data::Id(staff)}, {QStringLiteral("ActID"), Data::Id(paint_)},
                                   {QStringLiteral("Level"), Data::Id(level)}});
        // One row in the evq cache acts as a marker. A save that goes through leaves the table
        // empty, and a refused or failed one leaves the count at 1, so the tests can tell the two
        // apart.
        EXPECT_TRUE(Data::SQLExecute(QStringLiteral("INSERT INTO evq (EventID, EvQuality, Info) VALUES (?, 1, 'kept')"),
                                     {Data::Id(1)}));
    }

    // Loads both halves of the editor for the same key: the location names held in memory and the
    // state of the record. Save takes its location names from the editor, so a test that loaded
    // only the record would not cover them.
    RecordEditor::EditorState LoadedWith(ActivityEditor& editor, qint64 key)
    {
        EXPECT_TRUE(editor.Names.Load(key));
        return Loaded(editor.Table(), key);
    }

    qint64 waterfront_ = 0, arts_ = 0, lake_ = 0, swim_ = 0, canoe_ = 0, paint_ = 0;
    std::vector<qint64> places_;
};

// Changes fields of each kind in one save, then checks the row, the state, the journal and the
// cache, and last compares the whole form with a fresh read.
TEST_F(ActivityStore, ASaveWritesEveryColumnRaisesSeqJournalsOnceAndEmptiesTheCache)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    Values form = FormOf(editor, swim_);
    // The spaces around the name are part of the check: they are stored as typed, and the journal
    // shows them too, which gives the double space after "Name:" further down.
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral(" Swim Lessons ")));
    Set(form, QStringLiteral("DeptID"), FieldValue::OfKey(arts_, QStringLiteral("Crafts")));
    Set(form, QStringLiteral("Off"), FieldValue::OfBoolean(true));
    Set(form, QStringLiteral("BunkNameOnBunkSched"), FieldValue::OfBoolean(false));
    // The key goes to the column and the shown text to the journal, which later reads "Alternate
    // Skills: PT (Paint)".
    Set(form, QStringLiteral("AltSkillActID"), FieldValue::OfKey(paint_, QStringLiteral("PT (Paint)")));
    // Number readings: the number the text begins with, cut to a whole number.
    Set(form, QStringLiteral("MaxPerDayBunk"), FieldValue::OfNumber(QStringLiteral("2.9")));
    // An empty number field is stored as 0, not as NULL and not as an error.
    Set(form, QStringLiteral("MaxBunks"), FieldValue::OfNumber(QString()));
    Set(form, QStringLiteral("Cost"), FieldValue::OfDecimal(QStringLiteral("12.75")));
    // These columns get a value that differs from what the new row held, so a column left out of
    // the write would show up in the read-back loop at the end.
    for (const char* column : {"SkillReq", "MaxPerDayStaff", "StaffRatio", "MinSkilledStaff", "MinAgeCamper",
                               "MaxPerDayCamper", "PrecedenceCampers", "MinCampers", "MaxCampers", "TargetCampers",
                               "MinGenderMixedCampers"})
        Set(form, QLatin1String(column), FieldValue::OfNumber(QStringLiteral("5")));
    for (const char* column : {"BunkNameOnStaffSched", "ShowRecurring", "StaffNameOnBunkSched", "ETypeNameOnBunkSched",
                               "StaffNameOnStaffSched", "SpecialTimeOff", "MasterCalendar", "MedsNeeded", "SpecialMeals",
                               "ConsecutiveBunk", "SameGenderStaff", "PermissionRequired", "MaxCampersHardLimit"})
        Set(form, QLatin1String(column), FieldValue::OfBoolean(true));
    Set(form, QStringLiteral("SignupDescription"), FieldValue::OfText(QStringLiteral("<b>Bring a towel</b>")));

    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Done);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM act WHERE ActID=?"), {Data::Id(swim_)});
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral(" Swim Lessons "));
    EXPECT_EQ(row.Column(QStringLiteral("DeptID")).IntegerValue(), arts_);
    EXPECT_EQ(row.Column(QStringLiteral("Off")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("BunkNameOnBunkSched")).IntegerValue(), 0);
    EXPECT_EQ(row.Column(QStringLiteral("AltSkillActID")).IntegerValue(), paint_);
    EXPECT_EQ(row.Column(QStringLiteral("MaxPerDayBunk")).IntegerValue(), 2);
    // The columns hold no negative number; the reading itself cuts toward zero.
    EXPECT_EQ(FieldValue::OfNumber(QStringLiteral("-1.5")).Value.toLongLong(), -1);
    EXPECT_EQ(row.Column(QStringLiteral("MaxBunks")).IntegerValue(), 0);
    EXPECT_DOUBLE_EQ(row.Column(QStringLiteral("Cost")).DoubleValue(), 12.75);
    EXPECT_EQ(row.Column(QStringLiteral("SignupDescription")).StringValue(), QStringLiteral("<b>Bring a towel</b>"));
    // A save raises Seq by one, here from 0 to 1, and the editor's state follows it. If the state
    // kept the 0, the next save from this editor would look as if another user had changed the row
    // in between.
    EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), 1);
    EXPECT_EQ(row.Column(QStringLiteral("UpdateBy")).IntegerValue(), userId_);
    EXPECT_EQ(state.Seq, 1);
    EXPECT_FALSE(state.Modified);
    const std::vector<LogEntry> journal = Journal(ItemType::Act);
    ASSERT_EQ(journal.size(), 1u);
    const QString& text = journal[0].Info;
    // The head names the activity by its stored name, Swim, and the new name appears only as a
    // changed field. The parts follow the order of the field table, not that of the edits above:
    // the description was set last but comes second.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Updated Activity Swim; Name:  Swim Lessons ; Signups Description: "
                                               "<b>Bring a towel</b>; Department: Crafts; "
                                               "Include Cabin names on Cabin schedules: False; Show Recurring: True; ")))
        << text.toStdString();
    // The journal shows a number as it was typed, 2.9, although the column now holds 2.
    for (const char* fragment : {"; Time Off: True; ", "; Alternate Skills: PT (Paint); ",
                                 "; Maximum per day (Cabin): 2.9; ", "; Cost: 12.75; "})
        EXPECT_TRUE(text.contains(QLatin1String(fragment))) << fragment;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 0);
    // Every one of the 41 columns reads back as the form wrote it.
    ASSERT_EQ(editor.Table().Fields.size(), 41u);
    const Values after = FormOf(editor, swim_);
    // Only the values are compared. The shown texts differ for keys, as the form says "Crafts" for
    // the department while the fresh read gives the number.
    for (const auto& [column, value] : form)
        EXPECT_EQ(RecordEditor::Find(after, column)->Value, value.Value) << column.toStdString();
}

struct ChangeCase {
    const char* name;
    const char* column;
    // A function, so the value is built when the case runs and not while the table below is being
    // initialised.
    std::function<FieldValue()> value;
    const char* text;   // the change text after the head
};

// GoogleTest finds this by the argument's type and prints the case name in its messages in place
// of the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ActivityChangeText : public ActivityStore, public ::testing::WithParamInterface<ChangeCase> {};

// Calls the text function directly on the stored row and a form with one edit. Nothing is saved,
// so no rights, guard or journal come into it.
TEST_P(ActivityChangeText, NamesOnlyWhatDiffersAsTheFormShowsIt)
{
    const ChangeCase& c = GetParam();
    // Swim needs one number that is not 0. With 3 stored, "3.0" must count as equal and "some",
    // which reads as 0, as a change. The write comes before FormOf so that the unedited form
    // already carries the 3.
    TestDB::SetColumns(ItemType::Act, swim_, {{QStringLiteral("MinStaff"), Data::Id(3)}});
    ActivityEditor editor;
    Values form = FormOf(editor, swim_);
    Set(form, QLatin1String(c.column), c.value());
    Data::RowSet stored = Select(QStringLiteral("SELECT * FROM act WHERE ActID=?"), {Data::Id(swim_)});
    EXPECT_EQ(RecordEditor::ChangeText(editor.Table(), stored, form).Text,
              QStringLiteral("Updated Activity Swim") + QString::fromUtf8(c.text));
}

// An empty text means that only the head is expected. Numbers are compared by their reading: "3.0"
// against a stored 3 and "many" against a stored 0 are no change, but "some" reads as 0 against 3
// and is told as typed. Texts are compared without letter case, so SWIM for Swim is no change, and
// an unset key equals a stored one that points nowhere.
const ChangeCase kChangeCases[] = {
    {"NothingChanged", "Name", [] { return FieldValue::OfText(QStringLiteral("Swim")); }, ""},
    {"CaseOnly", "Name", [] { return FieldValue::OfText(QStringLiteral("SWIM")); }, ""},
    {"Renamed", "Name", [] { return FieldValue::OfText(QStringLiteral("Swimming")); }, "; Name: Swimming"},
    {"TwoPointZeroAgainstTwo", "MinStaff", [] { return FieldValue::OfNumber(QStringLiteral("3.0")); }, ""},
    {"WordAgainstZero", "MaxCampers", [] { return FieldValue::OfNumber(QStringLiteral("many")); }, ""},
    {"WordAgainstThree", "MinStaff", [] { return FieldValue::OfNumber(QStringLiteral("some")); }, "; Minimum Staff: some"},
    {"CheckTicked", "SelectWithAll", [] { return FieldValue::OfBoolean(false); }, "; Select with 'All': False"},
    {"PopupShownText", "CategoryID", [] { return FieldValue::OfKey(7, QStringLiteral("Lakeside")); }, "; Category: Lakeside"},
    {"NoAltSkillChosen", "AltSkillActID", [] { return FieldValue::Unset(); }, ""},
    {"BunkWordInLabel", "ConsecutiveBunk", [] { return FieldValue::OfBoolean(true); },
     "; Allow consecutive periods (Cabin): True"},
    {"PluralBunkWord", "MaxBunks", [] { return FieldValue::OfNumber(QStringLiteral("4")); }, "; Maximum Cabins scheduled: 4"},
};

// The case name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, and each name may occur once in the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ActivityChangeText, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityStore, AnotherUsersSaveInBetweenWritesNothingAndKeepsTheEdits)
{
    // The refusal names the other user by full name, not by user name, so this user needs both.
    const qint64 olive = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // One added and one deleted location name are waiting when the save is refused. They show that
    // the refusal reaches the location names as well as the activity's own row.
    editor.Names.Add(QDateTime::currentDateTime());
    editor.Names.MarkDeleted(0);
    Values form = FormOf(editor, swim_);
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Swimming")));
    // The hook runs between the start of the save and its guarded write. Over a second connection
    // it raises Seq from 0 to 1, so the save, which still expects 0, finds no matching row.
    // Changing the row before calling Save would not test that gap.
    Data::SetBeforeGuardedWriteHook([&](const QString&, qint64) {
        TestDB::OpenSecondConnection()->Execute(QStringLiteral("UPDATE act SET Seq=Seq+1, UpdateBy=? WHERE ActID=?"),
                                                {Data::Id(olive), Data::Id(swim_)});
    });
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Refused);
    // The hook holds references to this test's locals, so it has to be removed before they go out
    // of scope. Left in place, it would also disturb the saves of later tests.
    Data::SetBeforeGuardedWriteHook({});
    EXPECT_TRUE(state.Modified);
    // Still three: the deletion was not carried out and the added row was not inserted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(swim_)}), 3);
    EXPECT_TRUE(Journal(ItemType::Act).empty());
    EXPECT_TRUE(Journal(ItemType::ActLoc).empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1);
    EXPECT_TRUE(editor.Names.Pending());   // the marks wait for the next save
}

TEST_F(ActivityStore, AFailingLocationNameWriteLeavesEveryTableAsItWas)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // Index 1 is Cove in the order by name. This change makes the save write to actloc, which is
    // where the trigger strikes.
    editor.Names.Update(1, QStringLiteral("North Dock"), lake_, 4, true, false, true, QDateTime::currentDateTime());
    Values form = FormOf(editor, swim_);
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Swimming")));
    // The trigger refuses updates of actloc alone, so the activity's own statement can succeed
    // before the save fails. The checks that follow then prove that both belong to one
    // transaction.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_actloc BEFORE UPDATE ON actloc FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Failed);
    }
    // Dropped before the checks, so that a failing check cannot leave the trigger behind for other
    // tests.
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_actloc"));
    EXPECT_EQ(Select(QStringLiteral("SELECT Name FROM act WHERE ActID=?"), {Data::Id(swim_)}).Column(0).StringValue(),
              QStringLiteral("Swim"));
    // Count serves here to read a single number: the stored Seq, which must still be 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT Seq FROM act WHERE ActID=?"), {Data::Id(swim_)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE Name='North Dock'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1);
    EXPECT_TRUE(state.Modified);
    // The state must not run ahead of the database. With Seq still 0 on both sides, the same
    // editor can save again once the cause is gone.
    EXPECT_EQ(state.Seq, 0);
}

TEST_F(ActivityStore, LocationNamesAreEditedInMemoryAndSavedOnceWithTheActivity)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    ActivityRecords::LocNames& names = editor.Names;
    // The index of the last row, not the number of rows: three names give 2, and an empty list
    // would lie below 0.
    ASSERT_EQ(names.LastActLoc(), 2);
    EXPECT_EQ(names.Rows[0].GetName(), QStringLiteral("Beach"));   // by name
    const QDateTime now = QDateTime::currentDateTime();
    // Room for 101 new rows after a load; the 102nd is refused.
    for (int i = 0; i < 101; ++i) ASSERT_GE(names.Add(now), 0) << i;
    EXPECT_EQ(names.Add(now), -1);
    // Three loaded rows take the indexes 0 to 2 and the 101 new ones 3 to 103. The refused call
    // added nothing.
    EXPECT_EQ(names.LastActLoc(), 103);
    // Keep two of the new rows: one updated, one as added; drop the others before any save.
    names.Update(3, QStringLiteral("  (blank) "), lake_, 11, true, true, false, now);
    // The shown placeholder for an empty name is read back as an empty name, with the spaces
    // around it ignored.
    EXPECT_TRUE(names.Rows[3].GetName().isEmpty());
    // Of the 101 new rows only those at index 3 and 4 stay, and these 99 are dropped. A row
    // without a stored version has nothing to go back to, so restoring it means removing it.
    for (qint64 i = 5; i <= 103; ++i) ASSERT_TRUE(names.Restore(i));   // never saved: marked for removal
    names.Update(1, QStringLiteral("North Cove Landing Pier"), lake_, 7, false, true, true, now);
    // The text typed has 23 characters and is cut to 20 in memory, before any save. The activity's
    // own name is treated differently: there the save refuses a text that is too long.
    EXPECT_EQ(names.Rows[1].GetName(), QStringLiteral("North Cove Landing P"));   // 20 characters
    names.Update(2, QStringLiteral("Dock 2"), lake_, 2, false, false, true, now);
    ASSERT_TRUE(names.Restore(2));   // a saved row comes back as stored
    EXPECT_EQ(names.Rows[2].GetName(), QStringLiteral("Dock"));
    EXPECT_FALSE(names.Rows[2].Changed);
    // Beach, at index 0. It has a stored row, so the save must delete and journal it.
    names.MarkDeleted(0);
    state.MarkModified();

    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Done);
    // Ordered by key, so the rows come in the order of their insertion: Dock, the former Cove,
    // then the two new ones. Each is put together below as name, quality and findable.
    Data::RowSet rows = Select(QStringLiteral("SELECT Name, LocationQuality, Findable FROM actloc WHERE ActID=? ORDER BY ActLocID"),
                               {Data::Id(swim_)});
    QStringList stored;
    for (; !rows.AfterLastRow(); rows.MoveNext())
        stored << rows.Column(0).StringValue() + QLatin1Char('/') + rows.Column(1).StringValue() + QLatin1Char('/') +
                      rows.Column(2).StringValue();
    // Dock is unchanged after its restore, the blank name is stored as an empty text with quality
    // 11, and the row that was added but never edited keeps "[New]" and the defaults. Four journal
    // rows follow from this: one deletion, one update and two inserts.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Dock/0/1"), QStringLiteral("North Cove Landing P/7/1"),
                                   QStringLiteral("/11/0"), QStringLiteral("[New]/0/1")}));
    // The deleted row and each written one journalled; the dropped new rows not at all.
    EXPECT_EQ(Journal(ItemType::ActLoc).size(), 4u);
    // Settled: new keys, no marks, the removed row gone, room counted anew.
    EXPECT_EQ(names.LastActLoc(), 3);
    EXPECT_FALSE(names.Pending());
    // A key of 0 marks a row that was never stored. Had the save left it at 0, the next save would
    // insert the same row again.
    for (const Lists::ActLocRecord& row : names.Rows) EXPECT_GT(row.ActLocID, 0);

    // A second save without a reload inserts nothing twice.
    state.MarkModified();
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(swim_)}), 4);
    EXPECT_EQ(Journal(ItemType::ActLoc).size(), 4u);
    // The allowance counts from the last save, not from the first load: another 101 rows fit on
    // top of the four that are now stored.
    for (int i = 0; i < 101; ++i) ASSERT_GE(names.Add(now), 0);
    EXPECT_EQ(names.Add(now), -1);
}

TEST_F(ActivityStore, ADeletedLocationNameThatAnEventGotMeanwhileRefusesTheSave)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // The key is taken before the row is marked, since the event made below has to point at this
    // very location name.
    const qint64 beach = editor.Names.Rows[0].ActLocID;
    editor.Names.MarkDeleted(0);
    state.MarkModified();
    // Dock has the one event from the setup. The count goes by the location name, so it does not
    // matter that the event belongs to Canoe.
    EXPECT_EQ(ActivityRecords::LocNames::EventsUsing(places_[0]), 1);
    // The event appears only after the row was marked for deletion. A check made at the time of
    // marking would miss it, so the save has to look again.
    Make(ItemType::Event, {{QStringLiteral("ActID"), Data::Id(swim_)}, {QStringLiteral("ActLocID"), Data::Id(beach)}});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("You cannot delete this Location Name because it is used in scheduled events."), 1,
                     kIconStop);
    EXPECT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Refused);
    // All three names are still there, and the empty journal below shows that the activity itself
    // was not written either.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(swim_)}), 3);
    EXPECT_TRUE(Journal(ItemType::Act).empty());
}

TEST_F(ActivityStore, NamesAndAbbreviationsInUseAreFoundWithoutLetterCaseAndRefuseTheSave)
{
    EXPECT_TRUE(ActivityRecords::NameInUse(QStringLiteral("canoe"), swim_));
    // A trailing space makes it a different name, although letter case does not.
    EXPECT_FALSE(ActivityRecords::NameInUse(QStringLiteral("canoe "), swim_));
    // The second argument is the activity being edited, and its own row is left out. Without that,
    // saving an activity under an unchanged name would be refused.
    EXPECT_FALSE(ActivityRecords::NameInUse(QStringLiteral("swim"), swim_));   // its own name
    EXPECT_TRUE(ActivityRecords::AbbrevInUse(QStringLiteral("pt"), swim_));
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    ScopedPrompter prompter;
    // Each case breaks one rule in an otherwise unedited form: "cn" clashes with Canoe's CN, the
    // department is missing, and the last abbreviation has 11 characters where 10 fit.
    const struct {
        const char* column;
        FieldValue value;
        const char* message;
    } cases[] = {
        {"Abbrev", FieldValue::OfText(QStringLiteral("cn")), "Activity Name and/or Abbreviation are already in use"},
        {"DeptID", FieldValue::Unset(), "You must select a Department"},
        {"Abbrev", FieldValue::OfText(QStringLiteral("ABCDEFGHIJK")), "The field Abbreviation holds at most 10 characters."},
    };
    for (const auto& c : cases) {
        // Built anew in each round, so the fault of one case does not carry over into the next and
        // change which message comes first.
        Values form = FormOf(editor, swim_);
        Set(form, QLatin1String(c.column), c.value);
        prompter->Expect(QString::fromUtf8(c.message), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Refused) << c.message;
        EXPECT_TRUE(state.Modified);
    }
    EXPECT_TRUE(Journal(ItemType::Act).empty());
}

// A value its column cannot hold is refused before anything is asked or
// written, by the field's name as the form shows it (never the column's, nor
// the journal's LogInfo, which the server would name first).
TEST_F(ActivityStore, ValuesTheColumnsCannotHoldAreRefusedByTheFieldsName)
{
    ActivityEditor editor;
    // One case for each kind of limit: a text of 300 characters for 20, letters and then an emoji
    // outside the column's character set, and a number below 0. The upper bound in the last
    // message, 4294967295, is the largest unsigned 32-bit number.
    const struct {
        const char* column;
        FieldValue value;
        const char* message;
    } cases[] = {
        {"Name", FieldValue::OfText(QString(300, QLatin1Char('n'))), "The field Name holds at most 20 characters."},
        {"SignupName", FieldValue::OfText(QStringLiteral("\u0141ukasz \u017b\u00f3\u0142\u0107")),
         "The field Signup Label holds a character the database cannot store."},
        {"NameOnSchedules", FieldValue::OfText(QStringLiteral("Swim \U0001F600")),
         "The field Name on Schedules holds a character the database cannot store."},
        {"MaxCampers", FieldValue::OfNumber(QStringLiteral("-5")),
         "The field Maximum Campers holds whole numbers from 0 to 4294967295."},
    };
    // A picture of the whole table, taken once. Comparing against it after each case also catches
    // a write to another activity or to a column nobody thought of.
    const QStringList before = PeopleFixture::TableImages(QStringLiteral("act"), QStringLiteral("ActID"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        RecordEditor::EditorState state = LoadedWith(editor, swim_);
        Values form = FormOf(editor, swim_);
        Set(form, QLatin1String(c.column), c.value);
        state.MarkModified();
        {
            ScopedPrompter prompter;
            prompter->Expect(QString::fromUtf8(c.message), 1, kIconStop);
            EXPECT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Refused);
        }
        EXPECT_TRUE(state.Modified);
        EXPECT_EQ(PeopleFixture::TableImages(QStringLiteral("act"), QStringLiteral("ActID")), before);
        EXPECT_TRUE(Journal(ItemType::Act).empty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM evq")), 1) << "the cache is kept";
    }
}

// The check compares in the column's own character set and collation: an
// accented name typed in another letter case is the same name. A text the
// column cannot hold is in no row, and asking for it reports nothing.
TEST_F(ActivityStore, AnAccentedNameOrAbbreviationInAnotherLetterCaseIsInUse)
{
    // Both the name and the abbreviation carry the accent, because each is checked on its own.
    const qint64 cafe = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Café")},
                                             {QStringLiteral("Abbrev"), QStringLiteral("Café")},
                                             {QStringLiteral("DeptID"), Data::Id(arts_)}});
    ScopedPrompter prompter;
    EXPECT_FALSE(ActivityRecords::NameInUse(QStringLiteral("CAFÉ"), cafe));   // its own name
    EXPECT_FALSE(ActivityRecords::NameInUse(QStringLiteral("Café "), swim_));
    EXPECT_FALSE(ActivityRecords::NameInUse(QStringLiteral("Łukasz Café"), swim_));
    EXPECT_TRUE(ActivityRecords::NameInUse(QStringLiteral("Café"), swim_));
    ActivityEditor editor;
    // A new activity plays the part of the one being edited, so Café is another activity's name
    // and not its own.
    const qint64 added = RecordEditor::Add(editor.Table());
    ASSERT_GT(added, 0);
    // Capitals and small letters are both tried, so the accented letter itself is compared in both
    // cases and not only the plain letters around it.
    const struct {
        const char* column;
        const char* typed;
    } cases[] = {{"Name", "CAFÉ"}, {"Name", "café"}, {"Abbrev", "CAFÉ"}, {"Abbrev", "café"}};
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const bool name = QLatin1String(c.column) == QLatin1String("Name");
        EXPECT_TRUE(name ? ActivityRecords::NameInUse(typed, added) : ActivityRecords::AbbrevInUse(typed, added))
            << c.column << " " << c.typed;
        RecordEditor::EditorState state = LoadedWith(editor, added);
        Values form = FormOf(editor, added);
        // A new activity may have no department, and a missing one also refuses the save. Setting
        // it leaves the name or abbreviation as the reason.
        Set(form, QStringLiteral("DeptID"), FieldValue::OfKey(arts_, QStringLiteral("Arts")));
        Set(form, QLatin1String(c.column), FieldValue::OfText(typed));
        state.MarkModified();
        prompter->Expect(QStringLiteral("Activity Name and/or Abbreviation are already in use"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Refused) << c.column << " " << c.typed;
        // Seq is still 0, so none of the refused saves has touched the new row.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM act WHERE ActID=? AND Seq=0"), {Data::Id(added)}), 1);
    }
    EXPECT_TRUE(prompter->Pending().empty());
    EXPECT_TRUE(Journal(ItemType::Act).empty());
}

struct RightsCase {
    const char* name;
    bool update, activity;
    int userDept;   // 0 none, 1 the activity's department, 2 another
    bool mayChange, mayAdd;
};

void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name; }

class ActivityRights : public ActivityStore, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(ActivityRights, TheStoreRefusesWhatTheRightsDoNotAllow)
{
    const RightsCase& c = GetParam();
    ActivityEditor editor;
    // Loaded while the setup's rights still hold. The rights are changed afterwards, so the
    // refusal must come from Save itself.
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    Data::UpdatePriv = c.update;
    Data::ActivityPriv = c.activity;
    // 0 leaves the user unrestricted. Any other key limits changes to activities of that
    // department, and Swim is in Waterfront.
    Data::UserDeptID = c.userDept == 0 ? 0 : c.userDept == 1 ? waterfront_ : arts_;
    EXPECT_EQ(ActivityRecords::MayChangeActivity(swim_), c.mayChange);
    ScopedPrompter prompter;
    if (!c.mayChange) prompter->Expect(QStringLiteral("You are not allowed to change this record."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result,
              c.mayChange ? Outcome::Done : Outcome::Refused);
    if (!c.mayAdd) prompter->Expect(QStringLiteral("You are not allowed to change this record."), 1, kIconStop);
    // The same editor now adds an activity, under the same rights. A refused Add returns 0, and
    // its message is the same as that of the refused save.
    const qint64 added = RecordEditor::Add(editor.Table());
    EXPECT_EQ(added > 0, c.mayAdd);
    // A restricted user's new activity is in the user's department, so it stays editable.
    if (added > 0) { EXPECT_TRUE(ActivityRecords::MayChangeActivity(added)); }
}

// In the last case the user belongs to Arts: Swim, in Waterfront, may not be changed, but a new
// activity may be added because it goes into Arts. The two cases without a right fail on both
// counts, whatever the department.
const RightsCase kRights[] = {
    {"AllRights", true, true, 0, true, true},
    {"NoUpdateRight", false, true, 0, false, false},
    {"NoActivityRight", true, false, 0, false, false},
    {"OwnDepartment", true, true, 1, true, true},
    {"OtherDepartment", true, true, 2, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ActivityRights, ::testing::ValuesIn(kRights),
                         [](const auto& info) { return std::string(info.param.name); });

// A restricted user's new activity gets the department in the Add's own
// transaction: when that write fails, no activity of no department is left.
TEST_F(ActivityStore, ANewActivityWhoseDepartmentFailsIsRolledBack)
{
    // Restricting the user to a department is what makes Add write a second time, to set that
    // department on the row just inserted.
    Data::UserDeptID = arts_;
    ActivityEditor editor;
    const qint64 before = Count(QStringLiteral("SELECT COUNT(*) FROM act"));
    // The trigger stops updates only. The insert goes through and the step after it fails, which
    // is the moment when an unfinished activity could remain.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_act BEFORE UPDATE ON act FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Add(editor.Table()), 0);
        EXPECT_TRUE(prompter->Pending().empty());
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_act"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM act")), before);

    ScopedPrompter prompter;
    const qint64 added = RecordEditor::Add(editor.Table());
    ASSERT_GT(added, 0);
    // With the trigger gone, the same Add succeeds and the row carries the user's department. This
    // also shows that the failure above came from the trigger alone.
    EXPECT_EQ(Count(QStringLiteral("SELECT DeptID FROM act WHERE ActID=?"), {Data::Id(added)}), arts_);
}

TEST_F(ActivityStore, AnActivityInEventsIsNotDeleted)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, canoe_);
    ScopedPrompter prompter;
    // Only the refusal is expected, with no question before it: the events are checked before the
    // user is asked to confirm.
    prompter->Expect(QStringLiteral("This Activity cannot be deleted because it is scheduled in events."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Canoe")), Outcome::Refused);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM act WHERE ActID=?"), {Data::Id(canoe_)}), 1);
}

TEST_F(ActivityStore, DeletingRemovesSkillsAndLocationNamesEachJournalledFirst)
{
    // Paint gets a location name here because the setup gives it none, and the deletion has to
    // remove both kinds of dependants.
    Make(ItemType::ActLoc, {{QStringLiteral("Name"), QStringLiteral("Studio")}, {QStringLiteral("ActID"), Data::Id(paint_)}});
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, paint_);
    ScopedPrompter prompter;
    // The number is the scripted answer. Here 2 declines, so the deletion ends with Nothing and
    // the three skills stay. The same question is answered with 1 below, and then the deletion
    // goes ahead.
    prompter->Expect(QStringLiteral("There are Skills for Paint. If you delete Paint, these skills will also be deleted."),
                     2, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Paint")), Outcome::Nothing);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill")), 3);
    prompter->Expect(QStringLiteral("There are Skills for Paint. If you delete Paint, these skills will also be deleted."),
                     1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(editor.Table(), state, QStringLiteral("Paint")), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(paint_)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM act WHERE ActID=?"), {Data::Id(paint_)}), 0);
    // One journal row for each skill, not one for all of them.
    EXPECT_EQ(Journal(ItemType::Skill).size(), 3u);
    const std::vector<LogEntry> places = Journal(ItemType::ActLoc);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].Info, QStringLiteral("Studio Deleted"));
    // The journal keeps an image of the removed row besides the short text, so the row's content
    // is still on record after the deletion.
    EXPECT_TRUE(places[0].Image.contains(QStringLiteral("Studio")));
    ASSERT_EQ(Journal(ItemType::Act).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Act)[0].Info, QStringLiteral("Paint Deleted"));

    // Without skills the plain question; a row another user removed ends cleanly.
    ActivityEditor other;
    RecordEditor::EditorState gone = LoadedWith(other, swim_);
    // The row vanishes after the editor has loaded it, so the user is still asked. Only the
    // deletion itself finds that nothing is left to delete.
    TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM act WHERE ActID=?"), {Data::Id(swim_)});
    prompter->Expect(QStringLiteral("Really delete Activity Swim ?"), 1, kIconQuestion);
    prompter->Expect(QStringLiteral("This record no longer exists."), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Delete(other.Table(), gone, QStringLiteral("Swim")), Outcome::Refused);
    // Swim's three location names are untouched: a deletion that ends in a refusal does not remove
    // the dependants.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(swim_)}), 3);
}


// ---------------------------------------------------------------- writing one location name

struct LocTextCase {
    const char* name;
    // The row as the database holds it. The edited row starts as a copy of it, so a case lists
    // only what it changes.
    ActivityRecords::StoredLocName stored;
    void (*edit)(Lists::ActLocRecord&);
    const char* text;
};

void PrintTo(const LocTextCase& c, std::ostream* os) { *os << c.name; }

// The common start of most cases: a name, a location and quality 3, with the two weather flags and
// Findable left at the struct's own defaults.
ActivityRecords::StoredLocName Lake3()
{
    ActivityRecords::StoredLocName stored;
    stored.Name = QStringLiteral("Lake");
    stored.LocID = 1;
    stored.LocationQuality = 3;
    return stored;
}

// A plain test without the store's fixture, as the text is worked out from its arguments alone.
class LocNameText : public ::testing::TestWithParam<LocTextCase> {};

TEST_P(LocNameText, NamesTheStoredNameAndWhatDiffers)
{
    const LocTextCase& c = GetParam();
    Lists::ActLocRecord row;
    row.SetName(c.stored.Name);
    row.LocID = c.stored.LocID;
    row.LocationQuality = c.stored.LocationQuality;
    row.RainyDay = c.stored.RainyDay;
    row.HotDay = c.stored.HotDay;
    row.Findable = c.stored.Findable;
    c.edit(row);
    // Stands in for the lookup of location names. Only key 2 has a name, so a "?" in a text would
    // show that the old location, 1, had been looked up instead of the new one.
    const auto locations = [](qint64 locId) { return locId == 2 ? QStringLiteral("Pond") : QStringLiteral("?"); };
    EXPECT_EQ(ActivityRecords::LocNameChangeText(c.stored, row, QStringLiteral("Canoeing"), locations),
              QLatin1String(c.text));
}

// A renamed row is told under its old name and the new one is not mentioned, so a rename alone
// gives just the head. An empty stored name is shown as "(Blank)". A new row is compared with the
// defaults: with location 2 and quality 5 it gives "[New]", then Pond and 5, and again no word of
// its new name.
const LocTextCase kLocTexts[] = {
    {"NothingChanged", Lake3(), [](Lists::ActLocRecord&) {}, "Updated Location Name Lake for Canoeing"},
    {"QualityAndRainyDay", Lake3(),
     [](Lists::ActLocRecord& r) {
         r.LocationQuality = 7;
         r.RainyDay = true;
     },
     "Updated Location Name Lake for Canoeing; Quality: 7; Activity runs on rainy day: True"},
    {"RenameTellsTheOldName", Lake3(), [](Lists::ActLocRecord& r) { r.SetName(QStringLiteral("Upper Lake")); },
     "Updated Location Name Lake for Canoeing"},
    {"LocationByName", Lake3(), [](Lists::ActLocRecord& r) { r.LocID = 2; },
     "Updated Location Name Lake for Canoeing; Location: Pond"},
    {"HotDayAndFindable", Lake3(),
     [](Lists::ActLocRecord& r) {
         r.HotDay = true;
         r.Findable = false;
     },
     "Updated Location Name Lake for Canoeing; Activity runs on hot day: True; Findable: False"},
    {"BlankStoredName", [] { auto s = Lake3(); s.Name.clear(); return s; }(), [](Lists::ActLocRecord&) {},
     "Updated Location Name (Blank) for Canoeing"},
    {"NewRowAgainstTheDefaults", ActivityRecords::StoredLocName{},
     [](Lists::ActLocRecord& r) {
         r.SetName(QStringLiteral("Lake"));
         r.LocID = 2;
         r.LocationQuality = 5;
     },
     "Updated Location Name [New] for Canoeing; Location: Pond; Quality: 5"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LocNameText, ::testing::ValuesIn(kLocTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityStore, WrittenLocationNamesAreJournalledWithTheStoredNameAndTheActivityAsSaved)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // Index 2 is Dock in the order by name.
    const qint64 dock = editor.Names.Rows[2].ActLocID;
    // Asking for the name puts it into the memo before the save. Without this call the last lookup
    // would read the database anyway and prove nothing about the memo.
    ASSERT_EQ(Events::GetActLocName(dock, false), QStringLiteral("Dock"));   // the name memo primed
    // A fixed time in whole seconds, so that the stored UpdateDate can be compared for equality.
    const QDateTime when(QDate(2026, 7, 1), QTime(9, 30));
    editor.Names.Update(2, QStringLiteral("Upper Dock"), lake_, 4, true, false, true, when);
    // Add returns the index of the new row, and the edit that follows uses it. The key stays 0
    // until the save.
    const qint64 added = editor.Names.Add(when);
    editor.Names.Update(added, QStringLiteral("Raft"), lake_, 5, false, false, true, when);
    Values form = FormOf(editor, swim_);
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Swimming")));
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Done);

    const std::vector<LogEntry> journal = Journal(ItemType::ActLoc);
    ASSERT_EQ(journal.size(), 2u);
    // The location name is the stored one, Dock, but the activity is called Swimming, the name
    // written by this same save. The location is not mentioned because Lake was kept.
    EXPECT_EQ(journal[0].Info, QStringLiteral("Updated Location Name Dock for Swimming; Quality: 4; "
                                              "Activity runs on rainy day: True"));
    // The quotes belong to the search: "Dock" in quotes does not match "Upper Dock", so the image
    // must be the row before the change.
    EXPECT_TRUE(journal[0].Image.contains(QStringLiteral("\"Dock\"")));   // the row as it was
    EXPECT_EQ(journal[1].Info, QStringLiteral("Updated Location Name [New] for Swimming; Location: Lake; Quality: 5"));
    // The new row inserted whole, with the editor's stamp; no row of defaults anywhere.
    Data::RowSet raft = Select(QStringLiteral("SELECT ActID, LocID, LocationQuality, Findable, UpdateDate FROM actloc "
                                              "WHERE Name='Raft'"));
    ASSERT_FALSE(raft.AfterLastRow());
    EXPECT_EQ(raft.Column(0).IntegerValue(), swim_);
    EXPECT_EQ(raft.Column(1).IntegerValue(), lake_);
    EXPECT_EQ(raft.Column(2).IntegerValue(), 5);
    EXPECT_EQ(raft.Column(3).IntegerValue(), 1);
    EXPECT_EQ(raft.Column(4).DateTimeValue(), when);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=0 OR Name='[New]'")), 0);
    // The memo follows the rename.
    EXPECT_EQ(Events::GetActLocName(dock, false), QStringLiteral("Upper Dock"));
    EXPECT_FALSE(state.Modified);
}

TEST_F(ActivityStore, AFailedInsertOfANewLocationNameWritesNothingAndKeepsTheEdits)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // A change to a stored row goes along with the new row. When the insert fails, this update
    // must not remain in the database either.
    editor.Names.Update(0, QStringLiteral("Sandy Beach"), lake_, 2, false, false, true, QDateTime::currentDateTime());
    editor.Names.Add(QDateTime::currentDateTime());
    // This trigger refuses inserts only, so updates of actloc still work and the failure is tied
    // to the new row.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER refuse_new_actloc BEFORE INSERT ON actloc FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by test'"));
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("Database error refused by test"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Failed);
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER refuse_new_actloc"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc")), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE Name='Sandy Beach'")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    EXPECT_TRUE(state.Modified);
    EXPECT_TRUE(editor.Names.Pending());
    // The new row still has key 0, so it counts as not yet stored and the next save can insert it.
    EXPECT_EQ(editor.Names.Rows[3].ActLocID, 0);
}

TEST_F(ActivityStore, ALocationNameGoneMeanwhileIsNotWrittenAgain)
{
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    // Both keys are noted first, since the rows are to be removed behind the editor's back: Beach
    // is edited and Cove is marked for deletion.
    const qint64 beach = editor.Names.Rows[0].ActLocID;
    const qint64 cove = editor.Names.Rows[1].ActLocID;
    editor.Names.Update(0, QStringLiteral("Beach 2"), lake_, 2, false, false, true, QDateTime::currentDateTime());
    editor.Names.MarkDeleted(1);
    for (qint64 key : {beach, cove})
        TestDB::OpenSecondConnection()->Execute(QStringLiteral("DELETE FROM actloc WHERE ActLocID=?"), {Data::Id(key)});
    {
        // An update of a vanished row refuses the save.
        ScopedPrompter prompter;
        // Only the edited row raises this message. That the row marked for deletion is gone as
        // well is no obstacle, as the second save shows.
        prompter->Expect(QStringLiteral("This Location Name no longer exists."), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Refused);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    // Of the three names only Dock is left, so the save has not inserted Beach again under its new
    // name.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM actloc WHERE ActID=?"), {Data::Id(swim_)}), 1);
    EXPECT_TRUE(state.Modified);
    // Restore marks it for removal; removing rows that are gone writes nothing.
    ASSERT_TRUE(editor.Names.Restore(0));
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, FormOf(editor, swim_)).Result, Outcome::Done);
    EXPECT_TRUE(Journal(ItemType::ActLoc).empty());
    // Index 0 is the last one: Dock alone remains in memory, as in the database.
    EXPECT_EQ(editor.Names.LastActLoc(), 0);
}

TEST_F(ActivityStore, SingleLocationNameWritesNeedTheRights)
{
    ActivityEditor editor;
    LoadedWith(editor, swim_);
    // A copy, so the calls below do not change the editor's own list.
    Lists::ActLocRecord row = editor.Names.Rows[0];
    Data::SaveRefusal refusal;
    Data::UpdatePriv = false;
    // A refused write returns 0 where a successful one returns the key, and it leaves no journal
    // row.
    EXPECT_EQ(ActivityRecords::SaveLocName(swim_, row, QDateTime::currentDateTime(), refusal), 0);
    EXPECT_FALSE(ActivityRecords::DeleteLocName(row));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    Data::UpdatePriv = true;
    // A row never stored is removed without a journal row.
    Lists::ActLocRecord added;
    EXPECT_TRUE(ActivityRecords::DeleteLocName(added));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
    // Writing a row that is already stored returns its own key. The row was not edited, yet the
    // call still adds one journal row.
    EXPECT_EQ(ActivityRecords::SaveLocName(swim_, row, QDateTime::currentDateTime(), refusal), row.ActLocID);
    EXPECT_EQ(Journal(ItemType::ActLoc).size(), 1u);
}

struct FieldRightCase {
    bool medical, banker;
};

class ActivityFieldRights : public ActivityStore, public ::testing::WithParamInterface<FieldRightCase> {};

// The medication box needs the medical right and the cost the banker right in
// the save itself: without it the stored value stays and the journal does not
// name it, while the rest of the form is saved.
TEST_P(ActivityFieldRights, MedicationAndCostAreWrittenOnlyWithTheirRight)
{
    const FieldRightCase& c = GetParam();
    // A stored cost of 4.5 makes the outcomes distinct: 12.75 when the edit is written, 4.5 when
    // it is held back, and neither could be mistaken for a cost reset to 0.
    TestDB::SetColumns(ItemType::Act, swim_, {{QStringLiteral("Cost"), 4.5}});
    ActivityEditor editor;
    RecordEditor::EditorState state = LoadedWith(editor, swim_);
    Values form = FormOf(editor, swim_);
    Set(form, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Swim Lessons")));
    Set(form, QStringLiteral("MedsNeeded"), FieldValue::OfBoolean(true));
    Set(form, QStringLiteral("Cost"), FieldValue::OfDecimal(QStringLiteral("12.75")));
    // The rights are taken away only after both edits are in the form. The window's greyed boxes
    // are thus out of play, and Save has to drop the values by itself.
    Data::MedicalPriv = c.medical;
    Data::BankerPriv = c.banker;

    // A missing right for one field does not refuse the save: the result is Done in all four
    // cases, and the name is written.
    ASSERT_EQ(RecordEditor::Save(editor.Table(), state, form).Result, Outcome::Done);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM act WHERE ActID=?"), {Data::Id(swim_)});
    EXPECT_EQ(row.Column(QStringLiteral("Name")).StringValue(), QStringLiteral("Swim Lessons"));
    EXPECT_EQ(row.Column(QStringLiteral("MedsNeeded")).BooleanValue(), c.medical);
    EXPECT_DOUBLE_EQ(row.Column(QStringLiteral("Cost")).DoubleValue(), c.banker ? 12.75 : 4.5);
    const std::vector<LogEntry> journal = Journal(ItemType::Act);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].Info.contains(QStringLiteral("; Medications Needed: True")), c.medical) << journal[0].Info.toStdString();
    EXPECT_EQ(journal[0].Info.contains(QStringLiteral("; Cost: 12.75")), c.banker) << journal[0].Info.toStdString();
    // Puts back the values that the setup gives, because they outlive this test.
    Data::MedicalPriv = Data::BankerPriv = true;
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivityFieldRights,
                         ::testing::Values(FieldRightCase{false, false}, FieldRightCase{true, false},
                                           FieldRightCase{false, true}, FieldRightCase{true, true}),
                         [](const auto& info) {
                             // The two halves give four different names, such as
                             // "MedicalNoBanker".
                             return std::string(info.param.medical ? "Medical" : "NoMedical") +
                                    (info.param.banker ? "Banker" : "NoBanker");
                         });

struct EnablingCase {
    bool mayEdit, update, medical, banker;
};

class ActivityEnabling : public ActivityStore, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(ActivityEnabling, TheArgumentAndThePrivilegesDecideEachGroup)
{
    const EnablingCase& c = GetParam();
    Data::UpdatePriv = c.update;
    Data::MedicalPriv = c.medical;
    Data::BankerPriv = c.banker;
    const ActivityRecords::Enabling e = ActivityRecords::EditorEnabling(c.mayEdit, true, waterfront_);
    // The fields follow the argument alone. Saving and the row commands also need the update
    // right, and the medication box and the cost each need their own right.
    EXPECT_EQ(e.Fields, c.mayEdit);
    EXPECT_EQ(e.RowCommands, c.mayEdit && c.update);
    EXPECT_EQ(e.MedsNeeded, c.mayEdit && c.medical);
    EXPECT_EQ(e.Cost, c.mayEdit && c.banker);
    EXPECT_EQ(e.Save, c.mayEdit && c.update);
    // Add does not depend on the argument: a user who may only look at this activity can still
    // start a new one.
    EXPECT_EQ(e.Add, c.update);   // a new activity: the rule for the user's own department
    // Nothing loaded: nothing to save or delete.
    EXPECT_FALSE(ActivityRecords::EditorEnabling(c.mayEdit, false, waterfront_).Save);
}

std::vector<EnablingCase> AllEnablingCases()
{
    std::vector<EnablingCase> cases;
    // Each bit of the counter is one flag, from the lowest up: may edit, update, medical, banker.
    // For example 5 is binary 0101, which sets may edit and medical and gives the case
    // "EditableMedical".
    for (int bits = 0; bits < 16; ++bits) cases.push_back({bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivityEnabling, ::testing::ValuesIn(AllEnablingCases()), [](const auto& info) {
    const EnablingCase& c = info.param;
    // The first part is present in each name, so the case with no flag set is called "ReadOnly"
    // and not an empty text, which GoogleTest would reject.
    return std::string(c.mayEdit ? "Editable" : "ReadOnly") + (c.update ? "Update" : "") + (c.medical ? "Medical" : "") +
           (c.banker ? "Banker" : "");
});

}  // namespace
