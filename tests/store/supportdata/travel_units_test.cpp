// The travel-rule and unit editors on the database: the lists cleaned to
// their stored form, the rule's description, a saved rule read by the travel
// check, the unit's change texts, its Seq-guarded save, and its deletion with
// the guards, the sign-up units and the journal.

#include "recordeditor/record_fixture.h"

#include "data/DateTexts.h"
#include "data/Journal.h"
#include "model/EventTexts.h"
#include "model/Quality.h"
#include "support/ScriptedPrompter.h"

#include <tuple>
#include "supportdata/TravelRules.h"
#include "supportdata/Units.h"

namespace {

using namespace RecordTest;
using RecordEditor::Outcome;
using RecordEditor::Values;

// A record made and given a key of its own choosing.
qint64 MakeWithKey(qint64 itemType, const QString& table, const QString& key, qint64 id,
                   const Data::ColumnValues& values)
{
    // The row gets its key from Make and is then moved to the wanted one, which must still be free
    // in that table. Table and column names are put in as text because SQL parameters can stand
    // only for values; the two keys are bound.
    const qint64 made = Make(itemType, values);
    EXPECT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE %1 SET `%2`=?, Seq=Seq+1 WHERE `%2`=?").arg(table, key),
                                 {Data::Id(id), Data::Id(made)}));
    return id;
}

// The periods and areas get fixed keys so that the tests can write lists such as "3,5" as plain
// text and know which names they stand for.
class TravelRulesTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));  // a Sunday
        // Rest has the higher key, 5, but the lower display order, so it comes before Lunch in the
        // day. The travel check below relies on that order.
        for (const auto& [id, name, order] : {std::tuple{3, "Lunch", 3}, std::tuple{5, "Rest", 1}})
            MakeWithKey(ItemType::Period, QStringLiteral("period"), QStringLiteral("PeriodID"), id,
                        {{QStringLiteral("Name"), QString::fromLatin1(name)}, {QStringLiteral("DisplayOrder"), order}});
        // Areas 7 and 8, and periods 98 and 99, are left without rows; the description test uses
        // them as unknown keys.
        for (const auto& [id, name] : {std::pair{1, "Lake"}, std::pair{2, "Hill"}, std::pair{4, "Barn"}})
            MakeWithKey(ItemType::Area, QStringLiteral("area"), QStringLiteral("AreaID"), id,
                        {{QStringLiteral("Name"), QString::fromLatin1(name)}});
    }
};

TEST_F(TravelRulesTest, ListsAreCleanedToWholeNumbersAboveZeroInPlainDigits)
{
    // The same typed text goes through both cleaners, since they differ only in how they treat a
    // lone star.
    struct Case {
        const char* typed;
        const char* periods;
        const char* areas;
    };
    // Each piece between commas is kept or dropped whole: "0,3,x,5" gives "3,5", and "2.5" is
    // dropped, not cut to 2. A star counts only for periods and only as the entire text, so " *"
    // gives nothing and "*,3" gives "3". Duplicates stay, because periods and areas are matched by
    // position and dropping one would shift the rest.
    const Case cases[] = {
        {"3,,5,", "3,5", "3,5"},
        {"0,3,x,5", "3,5", "3,5"},
        {"*", "*", ""},
        {" *", "", ""},
        {"*,3", "3", "3"},
        {"3,3", "3,3", "3,3"},
        {"-2,4", "4", "4"},
        {"02, 3", "2,3", "2,3"},
        {" 2", "2", "2"},
        {"+2", "2", "2"},
        {"2.5", "", ""},
        {"1) OR (1=1", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TravelRules::CleanPeriodIDs(QString::fromLatin1(c.typed)), QString::fromLatin1(c.periods));
        EXPECT_EQ(TravelRules::CleanAreaIDs(QString::fromLatin1(c.typed)), QString::fromLatin1(c.areas));
    }
}

// The lists are described as given, in their own order and with repeats, not sorted by key or
// display order.
TEST_F(TravelRulesTest, TheDescriptionNamesThePeriodsAndAreasInListOrderOrSaysWhatIsWrong)
{
    struct Case {
        const char* periods;
        const char* areas;
        const char* description;
    };
    // A single area is too few, even with a star for the periods. Next the counts must match,
    // though a star goes with any longer list of areas. Unknown keys still count: "3,99" with
    // "1,2" passes and names Lunch alone. The invalid text appears only when no key in the list is
    // known.
    const Case cases[] = {
        {"3", "1", "Missing periods and/or areas"},
        {"*", "1", "Missing periods and/or areas"},
        {"", "", "Missing periods and/or areas"},
        {"3,5", "1,2,4", "Number of periods and areas don't match"},
        {"*", "1,2,4", "Any Periods\nAreas: Lake,Hill,Barn"},
        {"3,99", "1,2", "Periods: Lunch\nAreas: Lake,Hill"},
        {"98,99", "1,2", "(Invalid Periods)\nAreas: Lake,Hill"},
        {"5,3", "2,1", "Periods: Rest,Lunch\nAreas: Hill,Lake"},
        {"3,3", "1,1", "Periods: Lunch,Lunch\nAreas: Lake,Lake"},
        {"3,5", "7,8", "Periods: Lunch,Rest\n(Invalid Areas)"},
    };
    for (const Case& c : cases) {
        // The first part is made a std::string because two character pointers cannot be joined
        // with +.
        SCOPED_TRACE(std::string(c.periods) + " / " + c.areas);
        EXPECT_EQ(TravelRules::Describe(QString::fromLatin1(c.periods), QString::fromLatin1(c.areas)),
                  QString::fromLatin1(c.description));
    }
}

// A rule typed loosely is stored in digits, and the travel check reads it.
TEST_F(TravelRulesTest, ASavedRuleIsStoredCleanAndTheTravelCheckReportsTheDayThatBreaksIt)
{
    // Made without a name, which is why the journal text below begins with "Updated [New]".
    const qint64 rule = Make(ItemType::Travel);
    RecordEditor::EditorState state = Loaded(TravelRules::Table(), rule);
    ScopedPrompter prompter;
    // The periods "5, 03" must be stored as "5,3" and the areas "01,+2" as "1,2". The order is
    // kept, since it pairs period 5 with area 1 and period 3 with area 2.
    ASSERT_EQ(RecordEditor::Save(TravelRules::Table(), state,
                                 TravelRules::FormValues(QStringLiteral("Lake run"), QStringLiteral("5, 03"),
                                                         QStringLiteral("01,+2"), true))
                  .Result,
              Outcome::Done);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM travel WHERE TravelID=?"), {Data::Id(rule)});
    EXPECT_EQ(row.Column(QStringLiteral("PeriodIDs")).StringValue(), QStringLiteral("5,3"));
    EXPECT_EQ(row.Column(QStringLiteral("AreaIDs")).StringValue(), QStringLiteral("1,2"));
    // The journal holds the cleaned lists, the same text as the columns, not what was typed.
    EXPECT_EQ(Journal(ItemType::Travel).back().Info,
              QStringLiteral("Updated [New]; Name: Lake run; PeriodIDs: 5,3; AreaIDs: 1,2; Enabled: Yes"));

    // Rest (period 5) comes first in the day: at the lake, then at lunch on the hill.
    const qint64 bunk = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Pines")}});
    // An event points to an ActLoc, that to a Loc, and only the Loc holds the area. The chain is
    // built in full so that the check has a path from the event to its area.
    const auto place = [](qint64 area) {
        const qint64 loc = Make(ItemType::Loc, {{QStringLiteral("AreaID"), Data::Id(area)}});
        return Make(ItemType::ActLoc, {{QStringLiteral("LocID"), Data::Id(loc)}});
    };
    const qint64 lake = place(1), hill = place(2);
    // Puts the bunk at a place in one period of one day. The Btkt row ties the bunk to the event;
    // without it the event would not count for this bunk.
    const auto event = [&](qint64 day, qint64 period, qint64 actLoc) {
        const qint64 id = Make(ItemType::Event, {{QStringLiteral("DayOfCamp"), Data::Id(day)},
                                                 {QStringLiteral("PeriodID"), Data::Id(period)},
                                                 {QStringLiteral("ActLocID"), Data::Id(actLoc)}});
        Make(ItemType::Btkt, {{QStringLiteral("EventID"), Data::Id(id)}, {QStringLiteral("BunkID"), Data::Id(bunk)}});
    };
    // Day 3 matches the rule in both parts: period 5 in area 1 and period 3 in area 2. Day 4 has
    // the same two areas swapped and so breaks nothing.
    event(3, 5, lake);
    event(3, 3, hill);  // breaks the rule
    event(4, 5, hill);
    event(4, 3, lake);  // the other way round: allowed
    // Days 0 to 10 take in both days, yet the result is a single line, for day 3, with the rule's
    // name, the day's label and a line end.
    EXPECT_EQ(Events::CheckTravel(ItemType::Bunk, bunk, 0, 10),
              QStringLiteral("Travel rule violation: Lake run ") + Data::DayLabel(3) + Events::PlatformLineEnd());
    // Starting from day 4 leaves out the day that breaks the rule, so the result is empty.
    EXPECT_TRUE(Events::CheckTravel(ItemType::Bunk, bunk, 4, 10).isEmpty());
}

// Nothing refers to a rule: the question alone guards its deletion.
TEST_F(TravelRulesTest, ARuleIsDeletedAfterTheQuestionUnderTheNameTheFormShows)
{
    // Stored as "Lake run" while the form shows "Lake walk", so the question and the journal
    // reveal which of the two names is used.
    const qint64 rule = Make(ItemType::Travel, {{QStringLiteral("Name"), QStringLiteral("Lake run")}});
    RecordEditor::EditorState state = Loaded(TravelRules::Table(), rule);
    ScopedPrompter prompter;
    // Answer 3 declines and gives Outcome::Nothing; answer 1 below confirms. The state stays
    // usable after the first answer.
    prompter->Expect(QStringLiteral("Really delete Travel Rule Lake walk?"), 3, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(TravelRules::Table(), state, QStringLiteral("Lake walk")), Outcome::Nothing);
    prompter->Expect(QStringLiteral("Really delete Travel Rule Lake walk?"), 1, kIconQuestion);
    EXPECT_EQ(RecordEditor::Delete(TravelRules::Table(), state, QStringLiteral("Lake walk")), Outcome::Done);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM travel")), 0);
    // One row, not two: the declined attempt has journalled nothing.
    ASSERT_EQ(Journal(ItemType::Travel).size(), 1u);
    EXPECT_EQ(Journal(ItemType::Travel)[0].Info, QStringLiteral("Lake walk Deleted"));
    EXPECT_EQ(Journal(ItemType::Travel)[0].FN, kLogDelete);
}

// ---------------------------------------------------------------- units

class UnitsTest : public EditorTest {
protected:
    // Sets words other than "unit" and "bunk" so that the messages and change texts have to take
    // them from the settings. The stored unit has an assistant and an order but no leader, and
    // Form below must match it.
    void SetUp() override
    {
        EditorTest::SetUp();
        Data::UnitWord = QStringLiteral("Village");
        Data::UnitWordPlural = QStringLiteral("Villages");
        Data::BunkWordPlural = QStringLiteral("Cabins");
        ann_ = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Ann")},
                                      {QStringLiteral("Lastname"), QStringLiteral("Lee")}});
        bob_ = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Bob")},
                                      {QStringLiteral("Lastname"), QStringLiteral("Ray")}});
        unit_ = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("North")},
                                      {QStringLiteral("AsstLeaderStaffID"), Data::Id(bob_)},
                                      {QStringLiteral("DisplayOrder"), Data::Id(5)}});
    }

    // The unit as stored, with the changes given.
    Values Form(const std::function<void(Values&)>& edit = {}) const
    {
        // Each staff key goes with the name shown for it, as the change text prints the name and
        // not the key.
        Values form = Units::FormValues(QStringLiteral("North"), 0, QString(), bob_, QStringLiteral("Bob Ray"), 0,
                                        QString(), QStringLiteral("5"));
        // The default argument is an empty function, and calling one would throw.
        if (edit) edit(form);
        return form;
    }
    // Replaces a value the form already has. A column name that is not in the form changes
    // nothing, so it must be spelled exactly as FormValues gives it.
    static void Set(Values& form, const QString& column, const RecordEditor::FieldValue& value)
    {
        for (auto& [name, held] : form)
            if (name == column) held = value;
    }

    // Reads the journal anew on each call, so a test can use it after every step.
    const std::vector<LogEntry> UnitJournal() { return Journal(ItemType::Unit); }

    qint64 ann_ = 0;
    qint64 bob_ = 0;
    qint64 unit_ = 0;
};

// Checks the comparison alone, without saving, so that the journal text and the refill answer can
// be seen for one edit at a time.
TEST_F(UnitsTest, ChangeTextsNameEachChangedFieldInTheCampsWords)
{
    using RecordEditor::FieldValue;
    struct Case {
        const char* what;
        std::function<void(Values&)> edit;
        const char* text;
        // Whether ChangeText asks for a refill: expected for the edited order and for the rename,
        // not for a chosen leader, a cleared assistant or a change of case.
        bool refill;
    };
    // The order is compared as text, so "05" against a stored 5 is a change and is reported as
    // typed. A name that differs only in case is not a change. A cleared key leaves nothing after
    // the colon.
    const Case cases[] = {
        {"nothing", {}, "Updated North", false},
        {"leader chosen",
         [&](Values& f) { Set(f, QStringLiteral("LeaderStaffID"), FieldValue::OfKey(ann_, QStringLiteral("Ann Lee"))); },
         "Updated North; Village Leader: Ann Lee", false},
        {"assistant cleared", [](Values& f) { Set(f, QStringLiteral("AsstLeaderStaffID"), FieldValue::OfKey(0, {})); },
         "Updated North; Assistant Village Leader: ", false},
        {"05 against 5", [](Values& f) { Set(f, QStringLiteral("DisplayOrder"), FieldValue::OfNumber("05")); },
         "Updated North; Display Order: 05", true},
        {"case only", [](Values& f) { Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("NORTH"))); },
         "Updated North", false},
        {"rename and default",
         [&](Values& f) {
             Set(f, QStringLiteral("Name"), FieldValue::OfText(QStringLiteral("Upper")));
             Set(f, QStringLiteral("DefaultStaffID"), FieldValue::OfKey(ann_, QStringLiteral("Ann Lee")));
         },
         "Updated North; Name: Upper; Default Staff: Ann Lee", true},
    };
    // One read of the stored row serves all the cases, because no case writes to it.
    Data::RowSet stored = Select(QStringLiteral("SELECT * FROM unit WHERE UnitID=?"), {Data::Id(unit_)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordEditor::ChangeTextResult result = RecordEditor::ChangeText(Units::Table(), stored, Form(c.edit));
        EXPECT_EQ(result.Text, QString::fromLatin1(c.text));
        EXPECT_EQ(result.Refill, c.refill);
    }
}

TEST_F(UnitsTest, ASaveWritesTheFormAndChecksTheOrderAgain)
{
    ScopedPrompter prompter;
    RecordEditor::EditorState state = Loaded(Units::Table(), unit_);
    // One value above the range, one below it and one that is not whole; all three get the same
    // message.
    for (const char* order : {"100", "-1", "2.5"}) {
        SCOPED_TRACE(order);
        prompter->Expect(QStringLiteral("Village Display Order must be a whole number between 0 and 99"), 1, kIconStop);
        EXPECT_EQ(RecordEditor::Save(Units::Table(), state,
                                     Form([&](Values& f) {
                                         Set(f, QStringLiteral("DisplayOrder"),
                                             RecordEditor::FieldValue::OfNumber(QString::fromLatin1(order)));
                                     }))
                      .Result,
                  Outcome::Refused);
    }
    // Checked after the three refusals and before the good save, so that the single journal row
    // counted later can only come from that save.
    EXPECT_TRUE(UnitJournal().empty());

    // The state refused three times is used again here, so a refusal must leave it loaded and with
    // its Seq unchanged.
    const RecordEditor::SaveResult saved = RecordEditor::Save(Units::Table(), state, Form([&](Values& f) {
        Set(f, QStringLiteral("LeaderStaffID"), RecordEditor::FieldValue::OfKey(ann_, QStringLiteral("Ann Lee")));
        Set(f, QStringLiteral("DisplayOrder"), RecordEditor::FieldValue::OfNumber(QStringLiteral("05")));
    }));
    ASSERT_EQ(saved.Result, Outcome::Done);
    // Due to the order typed as "05", the same as in the change-text case above.
    EXPECT_TRUE(saved.Refill);
    Data::RowSet row = Select(QStringLiteral("SELECT * FROM unit WHERE UnitID=?"), {Data::Id(unit_)});
    EXPECT_EQ(row.Column(QStringLiteral("LeaderStaffID")).IntegerValue(), ann_);
    // The column holds the number 5, while the journal keeps the typed "05".
    EXPECT_EQ(row.Column(QStringLiteral("DisplayOrder")).IntegerValue(), 5);
    // The unit starts at Seq 0, so 1 shows that it was written once, by the accepted save alone.
    EXPECT_EQ(row.Column(QStringLiteral("Seq")).IntegerValue(), 1);
    ASSERT_EQ(UnitJournal().size(), 1u);
    EXPECT_EQ(UnitJournal()[0].Info, QStringLiteral("Updated North; Village Leader: Ann Lee; Display Order: 05"));
    EXPECT_EQ(UnitJournal()[0].FN, kLogUpdate);
}

// Here the other save is complete before this one starts, unlike a change that slips in during the
// save.
TEST_F(UnitsTest, ASaveOverAnotherConnectionsSaveIsRefusedAndWritesNothing)
{
    const qint64 other = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                               {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    // Must be loaded before the other connection writes: the state then holds Seq 0 while the row
    // has moved on to 1, which is what the guard notices.
    RecordEditor::EditorState state = Loaded(Units::Table(), unit_);
    // Sets UpdateBy as well, since the refusal finds the other user's name through it.
    TestDB::OpenSecondConnection()->Execute(
        QStringLiteral("UPDATE unit SET `Name`='South', Seq=Seq+1, UpdateBy=? WHERE UnitID=?"),
        {Data::Id(other), Data::Id(unit_)});
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"), 1, kIconStop);
    EXPECT_EQ(RecordEditor::Save(Units::Table(), state, Form([&](Values& f) {
                  Set(f, QStringLiteral("Name"), RecordEditor::FieldValue::OfText(QStringLiteral("West")));
              })).Result,
              Outcome::Refused);
    // The other user's name is still there and Seq has gone up only once, so "West" was not
    // written over it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM unit WHERE `Name`='South' AND Seq=1")), 1);
    EXPECT_TRUE(UnitJournal().empty());
}

TEST_F(UnitsTest, AUnitWithBunksOrPeopleIsNotDeleted)
{
    struct Case {
        qint64 itemType;
        const char* refusal;
    };
    // One case for each kind of row that holds a unit back. Each round makes its own unit, so that
    // the second refusal cannot come from the first round's bunk.
    for (const Case& c : {Case{ItemType::Bunk, "This Village cannot be deleted because there are Cabins in it."},
                          Case{ItemType::Staff, "This Village cannot be deleted because there are people in it."}}) {
        SCOPED_TRACE(c.refusal);
        const qint64 unit = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Full")}});
        // Bunks and staff both point to their unit through a UnitID column, so one call serves
        // both cases.
        Make(c.itemType, {{QStringLiteral("UnitID"), Data::Id(unit)}});
        RecordEditor::EditorState state = Loaded(Units::Table(), unit);
        ScopedPrompter prompter;
        prompter->Expect(QString::fromLatin1(c.refusal), 1, kIconStop);
        // Only the refusal is queued: the guard answers before the question whether to delete is
        // asked.
        EXPECT_EQ(RecordEditor::Delete(Units::Table(), state, QStringLiteral("Full")), Outcome::Refused);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM unit WHERE UnitID=?"), {Data::Id(unit)}), 1);
    }
    EXPECT_TRUE(UnitJournal().empty());
}

// Adds sign-ups to the unit from UnitsTest. They do not hold back the deletion as bunks and people
// do, but are removed along with the unit after a second question.
class UnitSignupsTest : public UnitsTest {
protected:
    void SetUp() override
    {
        // Has to come first, as the sign-ups below need the unit_ it makes.
        UnitsTest::SetUp();
        Data::OpenDate = QDateTime(QDate(2025, 6, 29), QTime(0, 0));
        const qint64 swim = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Swim")}});
        const qint64 hike = Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Hike")}});
        // Three separate events, two for Swim with Hike between them, so that the journal rows can
        // be told apart and their order checked.
        for (const qint64 act : {swim, hike, swim}) {
            const qint64 event = Make(ItemType::Event, {{QStringLiteral("ActID"), Data::Id(act)}});
            // signups_ and events_ are filled together: the sign-up at an index belongs to the
            // event at the same index.
            signups_ << Make(ItemType::SignupUnit,
                             {{QStringLiteral("EventID"), Data::Id(event)}, {QStringLiteral("UnitID"), Data::Id(unit_)}});
            events_ << event;
        }
        // Another unit's sign-up on the same event stays.
        const qint64 south = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("South")}});
        // Shares the first event with unit_, so a removal by event instead of by unit would take
        // this row too.
        Make(ItemType::SignupUnit, {{QStringLiteral("EventID"), Data::Id(events_[0])},
                                    {QStringLiteral("UnitID"), Data::Id(south)}});
    }

    // What the rows and the journal hold, for comparing before and after.
    QString Snapshot()
    {
        // The rows are ordered by key and the values and lines are separated, so equal text means
        // equal contents. Seq is included to show a unit that was written and put back, and the
        // log to show journal rows left behind.
        QString text;
        for (const char* sql : {"SELECT UnitID, `Name`, Seq FROM unit ORDER BY UnitID",
                                "SELECT SignupUnitID, EventID, UnitID FROM signupunit ORDER BY SignupUnitID",
                                "SELECT LogID FROM log ORDER BY LogID"}) {
            Data::RowSet rows = Select(QString::fromLatin1(sql));
            for (; !rows.AfterLastRow(); rows.MoveNext()) {
                for (int i = 0; i < int(rows.Columns().size()); ++i) text += rows.Column(i).StringValue() + QLatin1Char('|');
                text += QLatin1Char('\n');
            }
        }
        return text;
    }

    QList<qint64> signups_;
    QList<qint64> events_;
};

TEST_F(UnitSignupsTest, DeletingAUnitJournalsAndRemovesEachSignupUnitThenTheUnit)
{
    // What the one-at-a-time removal journals for each sign-up unit.
    std::vector<LogEntry> expected;
    // Built before the deletion, because the event's description and the image of the sign-up have
    // to be read while the rows still exist.
    for (qsizetype i = 0; i < signups_.size(); ++i)
        expected.push_back({kLogDelete, signups_[i],
                            QStringLiteral("Removed Signup Village North from Event ") +
                                Events::EventDescription(events_[i], 1, false, true),
                            JournalRecord(ItemType::SignupUnit, signups_[i])});
    // The unit is stored as "North" but deleted under "Up North". The sign-up rows must use the
    // stored name, the unit's own row the one from the form.
    RecordEditor::EditorState state = Loaded(Units::Table(), unit_);
    ScopedPrompter prompter;
    // The two questions are expected in this order, and both must be answered 1 for the deletion
    // to go on.
    prompter->Expect(QStringLiteral("Really delete Village Up North?"), 1, kIconQuestion)
        .Expect(QStringLiteral("This Village will be also be removed from event signups."), 1, kIconQuestion);
    ASSERT_EQ(RecordEditor::Delete(Units::Table(), state, QStringLiteral("Up North")), Outcome::Done);

    const std::vector<LogEntry> journal = Journal(ItemType::SignupUnit);
    // Stops the test when the counts differ, as the loop uses the same index for both lists.
    ASSERT_EQ(journal.size(), expected.size());
    for (size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].FN, expected[i].FN);
        EXPECT_EQ(journal[i].RecordID, expected[i].RecordID);
        EXPECT_EQ(journal[i].Info, expected[i].Info);
        EXPECT_EQ(journal[i].Image, expected[i].Image);
    }
    // The expected texts come from EventDescription itself, so comparing them cannot show a wrong
    // description. This checks one against plain words: the second event is the hike.
    EXPECT_TRUE(expected[1].Info.startsWith(QStringLiteral("Removed Signup Village North from Event Hike")));
    ASSERT_EQ(UnitJournal().size(), 1u);
    EXPECT_EQ(UnitJournal()[0].Info, QStringLiteral("Up North Deleted"));
    EXPECT_EQ(UnitJournal()[0].FN, kLogDelete);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM unit WHERE UnitID=?"), {Data::Id(unit_)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM signupunit")), 1);  // the other unit's
    // After the deletion the state no longer holds a record.
    EXPECT_FALSE(state.Loaded);
}

// Three ways to stop short, each compared with the same snapshot: no to the first question, no to
// the second, and an error in the database.
TEST_F(UnitSignupsTest, CancellingEitherQuestionOrAFailureHalfWayLeavesEveryRow)
{
    const QString before = Snapshot();
    RecordEditor::EditorState state = Loaded(Units::Table(), unit_);
    {
        ScopedPrompter prompter;
        // With answer 3 here the second question must not appear, and so it is not queued.
        prompter->Expect(QStringLiteral("Really delete Village North?"), 3);
        EXPECT_EQ(RecordEditor::Delete(Units::Table(), state, QStringLiteral("North")), Outcome::Nothing);
        // Yes to the deletion but no to the sign-ups stops everything, not just the removal of the
        // sign-ups.
        prompter->Expect(QStringLiteral("Really delete Village North?"), 1)
            .Expect(QStringLiteral("This Village will be also be removed from event signups."), 3);
        EXPECT_EQ(RecordEditor::Delete(Units::Table(), state, QStringLiteral("North")), Outcome::Nothing);
    }
    EXPECT_EQ(Snapshot(), before);

    // The sign-up units are journalled and removed, then the unit's removal fails.
    TestDB::AdminExecute(QStringLiteral("CREATE TRIGGER bw_injected_failure BEFORE DELETE ON `unit` FOR EACH ROW "
                                        "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='injected failure'"));
    {
        ScopedPrompter prompter;
        prompter->Expect(QStringLiteral("Really delete Village North?"), 1)
            .Expect(QStringLiteral("This Village will be also be removed from event signups."), 1)
            .ExpectPrefix(QStringLiteral("Database error"));
        // A database error gives Failed, as distinct from Nothing for a cancelled question and
        // Refused for a guard.
        EXPECT_EQ(RecordEditor::Delete(Units::Table(), state, QStringLiteral("North")), Outcome::Failed);
    }
    TestDB::AdminExecute(QStringLiteral("DROP TRIGGER IF EXISTS bw_injected_failure"));
    // The sign-ups and the log must match the snapshot too, which holds only if journal rows and
    // removals share one transaction with the unit's deletion.
    EXPECT_EQ(Snapshot(), before);
    // The failed deletion leaves the record loaded, whereas a completed one clears this flag.
    EXPECT_TRUE(state.Loaded);
}

}  // namespace
