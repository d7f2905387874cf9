// The person editor's rules on the form alone: the short name, the
// department split, the checks before a save in their order, the skill
// pane's check and commands, and quick entry.

#include "people/person_fixture.h"

#include "data/DateTexts.h"
#include "people/PersonEditorSave.h"
#include "support/ScriptedPrompter.h"

namespace {

using namespace PersonTest;
using People::PersonEditorModel;

// Loads a person as the editor does: Open comes first, then the id, then Load. Pass true for
// duplicates when the person has several records for one skill, since loading then shows a caution
// that must be expected. A failed ASSERT here leaves only this helper, and the calling test goes
// on.
void PersonTestBaseOpen(PersonEditorModel& model, qint64 person, bool duplicates)
{
    ScopedPrompter prompter;
    if (duplicates) prompter->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));
    model.Open();
    model.PID = person;
    ASSERT_EQ(model.Load(), PersonEditorModel::LoadResult::Loaded);
}

// Adds nothing to the base; it gives these tests their own suite name over the same records.
class PersonRulesTest : public PersonTestBase {};

TEST_F(PersonRulesTest, FLastBuildsTheShortNameWithTheBunkOnlyForCampers)
{
    PersonEditorModel model;
    // Index in a choice is the row's position, not its key: row 1 is Maple with key 5, and -1
    // means that no row is chosen.
    model.Fields.Bunk.Rows = {{0, QStringLiteral("(None)")}, {5, QStringLiteral("Maple")}, {6, QStringLiteral("Cedar")}};
    struct Case {
        const char* first;
        const char* last;
        qint64 type;
        int bunkRow;
        const char* expected;
    };
    // The short name holds at most 20 characters. Type 14 adds the bunk: "A.Smith (Maple)" fits as
    // it is, but with Cedar the long last name is cut to 11 characters, since 13 for "A.Van der
    // Ber" and 7 for "(Cedar)" make 20. Without a bunk, blanks go first, which is enough for
    // "M.delaCruz-Hernandez" at exactly 20; the alphabet name has none to drop and is cut after
    // the r.
    const Case cases[] = {
        {"Anna", "Smith", 4, 1, "A.Smith"},
        {"Anna", "Smith", 14, 1, "A.Smith (Maple)"},
        {"Anna", "Smith", 14, 0, "A.Smith"},
        {"Anna", "Smith", 14, -1, "A.Smith"},
        {"Alexandra", "Van der Berg-Smith", 14, 2, "A.Van der Ber(Cedar)"},
        {"Maria", "de la Cruz-Hernandez", 1, 0, "M.delaCruz-Hernandez"},
        {"Bob", "Abcdefghijklmnopqrstuvwxyz", 1, 0, "B.Abcdefghijklmnopqr"},
        {"", "Smith", 1, 0, ".Smith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Cleared for each case, so the check below shows that this very call marks the form as
        // changed.
        model.Modified = false;
        model.Fields.Firstname = QString::fromUtf8(c.first);
        model.Fields.Lastname = QString::fromUtf8(c.last);
        model.StaffType = c.type;
        model.Fields.Bunk.Index = c.bunkRow;
        if (c.bunkRow == 2) model.Fields.Bunk.Rows[2].Text = QStringLiteral("Cedar");
        model.FLast();
        EXPECT_EQ(model.Fields.PName, QString::fromUtf8(c.expected));
        EXPECT_TRUE(model.Modified);
    }
}

TEST_F(PersonRulesTest, DepartmentChoicesSplitTheTargetsExceptWhileLoadingOrOutOfOrder)
{
    PersonEditorModel model;
    const QList<Lists::ListRow> depts = {{0, QStringLiteral("(None)")}, {1, QStringLiteral("A")},
                                         {2, QStringLiteral("B")}, {3, QStringLiteral("C")}};
    model.Fields.Dept1.Rows = model.Fields.Dept2.Rows = model.Fields.Dept3.Rows = depts;
    // Joins the three targets into one text, so a step can be checked as a whole; three empty
    // targets read as "//".
    const auto targets = [&] {
        return model.Fields.Dept1Target + QLatin1Char('/') + model.Fields.Dept2Target + QLatin1Char('/') +
               model.Fields.Dept3Target;
    };
    // A member pointer names which of the three department choices the step sets, so one loop can
    // drive them all.
    struct Step {
        People::Choice People::PersonFields::*dept;
        int row;
        const char* expected;
    };
    // The steps build on each other, with one choice changed at a time. One department gets 100,
    // two get 50 each, three get 50, 25 and 25, and none gives zeros. Where a gap arises, such as
    // first and third without the second, the targets stay as the step before left them.
    const Step steps[] = {
        {&People::PersonFields::Dept2, 2, "//"},          // only the second: unchanged
        {&People::PersonFields::Dept2, 0, "0/0/0"},
        {&People::PersonFields::Dept1, 1, "100/0/0"},
        {&People::PersonFields::Dept2, 2, "50/50/0"},
        {&People::PersonFields::Dept3, 3, "50/25/25"},
        {&People::PersonFields::Dept2, 0, "50/25/25"},    // first and third: unchanged
        {&People::PersonFields::Dept1, 0, "50/25/25"},
        {&People::PersonFields::Dept3, 0, "0/0/0"},
    };
    for (const Step& step : steps) {
        (model.Fields.*step.dept).Index = step.row;
        model.DeptChanged();
        EXPECT_EQ(targets(), QString::fromLatin1(step.expected));
    }
    // Freeze stands for loading. Choosing the first department would otherwise give 100/0/0, so
    // the unchanged zeros show that the call did nothing.
    model.Freeze = true;
    model.Fields.Dept1.Index = 1;
    model.DeptChanged();
    EXPECT_EQ(targets(), QStringLiteral("0/0/0"));
}

TEST_F(PersonRulesTest, TheChecksBeforeASaveRefuseInTheirOrderAndThePercentQuestionComesLast)
{
    const QList<Lists::ListRow> depts = {{0, QStringLiteral("(None)")}, {1, QStringLiteral("A")},
                                         {2, QStringLiteral("B")}, {3, QStringLiteral("C")}};
    // Gives a form that passes each check: a staff type, and the first department at 100 percent.
    // Each case gets a fresh one and spoils it in its own way, so no case depends on another.
    const auto form = [&] {
        PersonEditorModel model;
        model.StaffType = 4;
        model.Fields.Dept1.Rows = model.Fields.Dept2.Rows = model.Fields.Dept3.Rows = depts;
        model.Fields.Dept1.Index = 1;
        model.Fields.Dept1Target = QStringLiteral("100");
        return model;
    };
    const QString order = QStringLiteral(
        "Cannot save record: Invalid Department selection, you must select Department 1 if you have 2, and 2 if you "
        "have 3.");
    // One change to the good form and the message it must bring. The answer is the number of the
    // button pressed; it decides the result only for the percent question, since the other
    // messages refuse in any case.
    struct Case {
        const char* what;
        std::function<void(PersonEditorModel&)> change;
        QString message;  // empty: passes
        int answer = 1;
    };
    // Where a case has two faults, the one message expected shows which check runs first: the type
    // before the dates, the End Date before the Birthdate. The limits are tried just past their
    // ends, with 101 and 1000000001. The second department's target is checked even though no
    // second department is chosen, and its range before the total: 100 + 101 would otherwise bring
    // up the percent question.
    const std::vector<Case> cases = {
        {"all well", [](PersonEditorModel&) {}, QString()},
        {"empty dates pass", [](PersonEditorModel& m) { m.Fields.StartDate.clear(); }, QString()},
        {"no type before a bad date",
         [](PersonEditorModel& m) {
             m.StaffType = 0;
             m.Fields.EndDate = QStringLiteral("soon");
         },
         QStringLiteral("Cannot save record: choose one of Counselor, Camper, etc.")},
        {"the first bad date",
         [](PersonEditorModel& m) {
             m.Fields.EndDate = QStringLiteral("soon");
             m.Fields.BirthDate = QStringLiteral("never");
         },
         QStringLiteral("Invalid date format for End Date")},
        {"birthdate", [](PersonEditorModel& m) { m.Fields.BirthDate = QStringLiteral("x"); },
         QStringLiteral("Invalid date format for Birthdate")},
        {"an end before the start",
         [](PersonEditorModel& m) {
             m.Fields.StartDate = QStringLiteral("7/10/2026");
             m.Fields.EndDate = QStringLiteral("7/9/2026");
         },
         QStringLiteral("Cannot save record: the End Date is before the Start Date.")},
        {"an end on the start day passes",
         [](PersonEditorModel& m) { m.Fields.StartDate = m.Fields.EndDate = QStringLiteral("7/10/2026"); }, QString()},
        {"second alone", [](PersonEditorModel& m) { m.Fields.Dept1.Index = 0; m.Fields.Dept2.Index = 2; }, order},
        {"first and third", [](PersonEditorModel& m) { m.Fields.Dept3.Index = 3; }, order},
        {"first two pass",
         [](PersonEditorModel& m) {
             m.Fields.Dept2.Index = 2;
             m.Fields.Dept1Target = QStringLiteral("50");
             m.Fields.Dept2Target = QStringLiteral("50");
         },
         QString()},
        {"a target is checked again", [](PersonEditorModel& m) { m.Fields.Dept2Target = QStringLiteral("101"); },
         QStringLiteral("Department % must be a whole number between 0 and 100")},
        {"years", [](PersonEditorModel& m) { m.Fields.YearsOfService = QStringLiteral("3.5"); },
         QStringLiteral("Years of Service must be a whole number between 0 and 100")},
        {"external id", [](PersonEditorModel& m) { m.Fields.ExternalID = QStringLiteral("1000000001"); },
         QStringLiteral("ExternalID must be a whole number between 0 and 1000000000")},
        {"80 percent, Save", [](PersonEditorModel& m) { m.Fields.Dept1Target = QStringLiteral("80"); },
         QStringLiteral("Department percents do not total 100%.  Save anyway?")},
        {"120 percent, Cancel", [](PersonEditorModel& m) { m.Fields.Dept2Target = QStringLiteral("20"); },
         QStringLiteral("Department percents do not total 100%.  Save anyway?"), 2},
        {"no percentages at all ask nothing", [](PersonEditorModel& m) { m.Fields.Dept1Target.clear(); }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PersonEditorModel model = form();
        c.change(model);
        ScopedPrompter prompter;
        if (!c.message.isEmpty()) prompter->Expect(c.message, c.answer);
        // The percent question is the one message after which the save may still go on, and then
        // only with answer 1. The refusals also carry answer 1 by default, so the answer alone
        // would not tell the two apart.
        const bool passes = c.message.isEmpty() || c.message.startsWith(QLatin1String("Department percents"));
        EXPECT_EQ(People::CheckPerson(model), passes && c.answer == 1);
    }
}

TEST_F(PersonRulesTest, ActivatingBeforeTheSeasonMovesBothDatesOnlyWhenTheStartLiesBeforeTheOpening)
{
    // An opening ten days ahead places today before the season whenever the test is run. The texts
    // compared below are made from these same two dates.
    Data::OpenDate = QDateTime::currentDateTime().addDays(10);
    Data::CloseDate = Data::OpenDate.addDays(50);
    const QString opening = DateText(Data::OpenDate), closing = DateText(Data::CloseDate);
    struct Case {
        QString start;
        bool freeze;
        bool adjusted;
    };
    // A start one day before the opening is moved, and an empty start counts as before it too. A
    // start one day after the opening stays, and so does an early one while Freeze is set.
    const Case cases[] = {
        {DateText(Data::OpenDate.addDays(-1)), false, true},
        {QString(), false, true},
        {DateText(Data::OpenDate.addDays(1)), false, false},
        {DateText(Data::OpenDate.addDays(-1)), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        PersonEditorModel model;
        model.Fields.Active = true;
        model.Fields.StartDate = c.start;
        model.Freeze = c.freeze;
        EXPECT_TRUE(model.ActiveChanged());
        // The form is marked as changed in all four cases, even under Freeze: that holds back the
        // moving of the dates, not the change of Active itself.
        EXPECT_TRUE(model.Modified);
        EXPECT_EQ(model.DatesAdjusted, c.adjusted);
        EXPECT_EQ(model.Fields.StartDate, c.adjusted ? opening : c.start);
        if (c.adjusted) { EXPECT_EQ(model.Fields.EndDate, closing); }
    }
    // A start date that cannot be read stops the change: the call returns false after its message,
    // and the form is not marked as changed.
    PersonEditorModel bad;
    bad.Fields.StartDate = QStringLiteral("someday");
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("Invalid date format for Start Date"));
    EXPECT_FALSE(bad.ActiveChanged());
    EXPECT_FALSE(bad.Modified);
}

TEST_F(PersonRulesTest, CheckSkillWantsAnActivityAndALevelOrAMark)
{
    PersonEditorModel model;
    // One activity is enough here: row 0 means it is chosen, row -1 that none is.
    model.Pane.Act.Rows = {{swim_, QStringLiteral("SW (Swimming)")}};
    const QString level0 =
        QStringLiteral("Level 0 is not valid unless Interest is + or -, or Qualification is checked.");
    struct Case {
        int act;
        const char* level;
        int member;
        bool permission;
        QString message;
    };
    // The activity is asked for first, even if level and mark are fine. Level texts are read
    // loosely: "0.5" and "3x" pass as above 0, and an empty text counts as 0. Level 0 then needs a
    // mark: member 9 is - and member 11 is +, while 10 and 0 are neither. The permission flag
    // alone is also enough.
    const Case cases[] = {
        {-1, "3", 11, false, QStringLiteral("Select an activity.")},
        {0, "0.5", 0, false, QString()},
        {0, "3x", 0, false, QString()},
        {0, "", 10, false, level0},
        {0, "", 0, false, level0},
        {0, "0", 11, false, QString()},
        {0, "0", 9, false, QString()},
        {0, "", 10, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        model.Pane.Act.Index = c.act;
        model.Pane.Level = QString::fromLatin1(c.level);
        model.Pane.InterestMember = c.member;
        model.Pane.Permission = c.permission;
        ScopedPrompter prompter;
        if (!c.message.isEmpty()) prompter->Expect(c.message);
        EXPECT_EQ(model.CheckSkill(), c.message.isEmpty());
    }
}

// Starts each test with the fixture's person loaded: three skill records in the model, none
// selected.
class SkillPaneTest : public PersonTestBase {
protected:
    void SetUp() override
    {
        PersonTestBase::SetUp();
        // The duplicates flag is true because the base has given this person two Swimming records,
        // so Load shows its caution.
        PersonTestBaseOpen(model_, person_, true);
    }
    const People::SkillRecord& Record(int i) const { return model_.Skills[size_t(i)]; }
    // Finds the row of an activity in the pane's list, as the pane's Index wants a position and
    // not an id. Gives -1 if the activity is not listed, which the pane takes as nothing chosen.
    int ActRow(qint64 act) const
    {
        for (int i = 0; i < model_.Pane.Act.Rows.size(); ++i)
            if (model_.Pane.Act.Rows.at(i).Key == act) return i;
        return -1;
    }
    PersonEditorModel model_;
};

TEST_F(SkillPaneTest, LoadingListsTheRecordsByNameWithSignedInterestsAndAnEmptyPane)
{
    // LastSkill is the index of the last record, not their number: three records give 2.
    EXPECT_EQ(model_.LastSkill, 2);
    const std::vector<QStringList> rows = model_.SkillRows();
    ASSERT_EQ(rows.size(), 3u);
    // Archery was stored last but comes first by name. The columns are short name, name, level,
    // interest and the delete mark; the stored interest of -5 shows as a plain -.
    EXPECT_EQ(rows[0], (QStringList{"AR", "Archery", "1", "-", QString()}));
    EXPECT_EQ(rows[1].mid(0, 4), (QStringList{"SW", "Swimming", "2", "0"}));
    EXPECT_EQ(rows[2].mid(0, 4), (QStringList{"SW", "Swimming", "3", "+"}));
    // Loading fills the list but selects nothing, and must not count as an edit, or closing an
    // untouched person would look like losing changes.
    EXPECT_EQ(model_.SkillIndex, -1);
    EXPECT_EQ(model_.Pane.Act.Index, -1);
    EXPECT_FALSE(model_.Modified);
}

TEST_F(SkillPaneTest, EachCommandSetsItsMarks)
{
    ScopedPrompter prompter;
    // Selecting shows the record; a level above 0 clears the qualification.
    model_.SelectSkill(0);
    EXPECT_EQ(model_.SkillID, archerySkill_);
    // The radio buttons for interest are numbered 9 to 11 from - to +, so the stored -5 appears as
    // 9.
    EXPECT_EQ(model_.Pane.InterestMember, 9);
    EXPECT_EQ(model_.Pane.Level, QStringLiteral("1"));
    EXPECT_FALSE(model_.Modified);

    // Update writes the pane into the selected record.
    model_.Pane.Level = QStringLiteral("4");
    model_.Pane.InterestMember = 11;
    model_.UpdateSkill();
    EXPECT_TRUE(Record(0).Changed);
    EXPECT_EQ(Record(0).Level, 4);
    EXPECT_EQ(Record(0).Interest, 1);
    EXPECT_TRUE(model_.Modified);

    // Remove marks it and clears the selection; Restore brings back the stored values.
    model_.RemoveSkill(0);
    // Removing only marks the record. It stays in its place in the list, so the indexes of the
    // others do not shift before the save.
    EXPECT_TRUE(Record(0).Deleted);
    EXPECT_EQ(model_.SkillRows()[0][4], QStringLiteral("(Delete)"));
    EXPECT_EQ(model_.SkillIndex, -1);
    // Cleared by hand, so the check after the restore shows that restoring a stored record does
    // not mark the form as changed again.
    model_.Modified = false;
    model_.RestoreSkill(0);
    EXPECT_FALSE(Record(0).Deleted);
    EXPECT_FALSE(Record(0).Changed);
    // Level and interest go back to what was loaded, 1 and -1, and not to the 4 and 1 that Update
    // had put there.
    EXPECT_EQ(Record(0).Level, 1);
    EXPECT_EQ(Record(0).Interest, -1);
    EXPECT_FALSE(model_.Modified);

    // Add finds the activity's record, or appends a new one.
    model_.Pane.Act.Index = ActRow(arts_);
    // Level 0 without an interest passes only because the permission flag is set, the last of the
    // ways CheckSkill allows.
    model_.Pane.Level = QStringLiteral("0");
    model_.Pane.InterestMember = 0;
    model_.Pane.Permission = true;
    model_.AddSkill();
    // The person has no record for this activity, so one is appended after index 2 and becomes the
    // selected one.
    ASSERT_EQ(model_.LastSkill, 3);
    EXPECT_EQ(model_.SkillIndex, 3);
    // An id of 0 marks a record that is not in the database yet. This is why restoring it further
    // down has nothing stored to go back to.
    EXPECT_EQ(Record(3).SkillID, 0);
    EXPECT_EQ(Record(3).Permission, 1);
    EXPECT_EQ(Record(3).Interest, 0);
    EXPECT_TRUE(Record(3).Changed);
    EXPECT_EQ(Record(3).GetActName(), model_.Pane.Act.Rows.at(ActRow(arts_)).Text);

    // Restoring a record never stored marks it for removal.
    model_.RestoreSkill(3);
    EXPECT_TRUE(Record(3).Deleted);
    EXPECT_TRUE(Record(3).Changed);

    // Without a selection: the messages, nothing changes.
    prompter->Expect(QStringLiteral("Select a Skill."));
    // The index -1 stands for no selection, as SkillIndex does after loading or removing.
    model_.RemoveSkill(-1);
    prompter->Expect(QStringLiteral("Select a skill"));
    model_.RestoreSkill(-1);
    // Activity and level are filled in with good values, so the message that follows must come
    // from the missing selection and not from the checks on the pane.
    model_.Pane.Act.Index = 0;
    model_.Pane.Level = QStringLiteral("2");
    prompter->Expect(QStringLiteral("Select a Skill."));
    model_.UpdateSkill();
    EXPECT_EQ(model_.LastSkill, 3);
}

TEST_F(SkillPaneTest, QuickEntryLinesFindTheActivityAndReadLevelAndMarks)
{
    // Raised so that levels of two digits are allowed, which the longer numbers in the table need.
    model_.MaxSkillLevel = 99;
    // A second activity beginning with "Art" beside Arts & Crafts, so that this beginning fits two
    // names and must be refused.
    Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("Arts Advanced")},
                         {QStringLiteral("Abbrev"), QStringLiteral("AA")}});
    // A name with a percent sign in it, which a LIKE search would take as a wildcard unless it is
    // escaped.
    Make(ItemType::Act, {{QStringLiteral("Name"), QStringLiteral("100% Fun")},
                         {QStringLiteral("Abbrev"), QStringLiteral("FUN")}});
    const QString invalidLevel = QStringLiteral("Invalid Skill Level (must be between 0 and 99)");
    struct Case {
        const char* line;
        QString message;
        qint64 level;        // of the Archery record afterwards (starts 1)
        qint64 interest;     // starts -1
        qint64 permission;   // starts 0
    };
    // All lines work on the same Archery record, so a row's values include what the earlier rows
    // left; the refused lines repeat 0, 0, 1. The last character of a longer number is taken as
    // the mark: "AR 10+" gives level 10, but "AR 10" gives 1 and "AR 100" gives 10. A second blank
    // after the name leaves the level empty, thus 0. "1__% 2" would find "100% Fun" if its signs
    // worked as wildcards.
    const Case cases[] = {
        {"AR 3+", {}, 3, 1, 0},
        {"Arch 5", {}, 5, 0, 0},
        {"AR 3 +", {}, 3, 1, 0},
        {"AR 4 x", {}, 4, 1, 0},
        {"AR 10", {}, 1, 0, 0},
        {"AR 10+", {}, 10, 1, 0},
        {"AR 100", {}, 10, 0, 0},
        {"AR 30 +", {}, 3, 0, 0},
        {"AR 2.9", {}, 2, 0, 0},
        {"AR 7Q", {}, 2, 0, 1},
        {"AR  3", {}, 0, 0, 1},
        {"AR -1", invalidLevel, 0, 0, 1},
        {"AR 100+", invalidLevel, 0, 0, 1},
        {"AR", QStringLiteral("Invalid format for Skills Quick Entry"), 0, 0, 1},
        {"", QStringLiteral("Invalid format for Skills Quick Entry"), 0, 0, 1},
        {"Art 2", QStringLiteral("Ambigous Skill/Activity name: Art"), 0, 0, 1},
        {"Zz 2", QStringLiteral("No such Skill/Activity: Zz"), 0, 0, 1},
        {"1__% 2", QStringLiteral("No such Skill/Activity: 1__%"), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared before each line, so Modified afterwards tells an accepted line from a refused
        // one.
        model_.Modified = false;
        ScopedPrompter prompter;
        if (!c.message.isEmpty()) prompter->Expect(c.message);
        EXPECT_EQ(model_.QuickEntry(QString::fromLatin1(c.line)), c.message.isEmpty());
        EXPECT_EQ(model_.Modified, c.message.isEmpty());
        // Lines for Archery change its existing record. Still 2 after each line, this shows that
        // none of them appended a second one, and that refused lines added nothing either.
        EXPECT_EQ(model_.LastSkill, 2);
        EXPECT_EQ(Record(0).Level, c.level);
        EXPECT_EQ(Record(0).Interest, c.interest);
        EXPECT_EQ(Record(0).Permission, c.permission);
    }
    // The name's beginning matches with its own "%": one activity.
    EXPECT_TRUE(model_.QuickEntry(QStringLiteral("100% 2+")));
    // The person has no record for this activity yet, so here quick entry appends one at index 3,
    // selects it and leaves its id at 0 until a save.
    EXPECT_EQ(model_.LastSkill, 3);
    EXPECT_EQ(Record(3).GetAbbrev(), QStringLiteral("FUN"));
    EXPECT_EQ(Record(3).SkillID, 0);
    EXPECT_EQ(model_.SkillIndex, 3);
}

}  // namespace

namespace {

using namespace PersonTest;
using People::PersonEditorModel;

// Delete tells a user without the update right why, and asks nothing first;
// with the right it asks, and Cancel changes nothing.
TEST_F(PersonRulesTest, DeleteChecksTheRightBeforeItAsks)
{
    PersonEditorModel model;
    PersonTestBaseOpen(model, person_, true);
    // Set before the refused Delete, to show below that the refusal leaves unsaved edits and the
    // enabled fields as they were.
    model.Modified = true;
    Data::UpdatePriv = false;
    // The administrator right is taken away too, so the refusal is seen for a user with neither of
    // the two.
    Data::AdminPriv = false;
    {
        ScopedPrompter prompter;
        // The refusal names the person with the bunk, while the question asked of a user with the
        // right has the name alone.
        prompter->Expect(QStringLiteral("You cannot delete Anna Smith (Maple) because you are not authorized to make changes."));
        EXPECT_FALSE(model.Delete());
    }
    EXPECT_TRUE(model.Modified);
    EXPECT_TRUE(model.FieldsEnabled);

    Data::UpdatePriv = true;
    {
        ScopedPrompter prompter;
        // Answer 3 is the Cancel button, so Delete returns false although the user has the right.
        prompter->Expect(QStringLiteral("Really delete Anna Smith?"), 3);
        EXPECT_FALSE(model.Delete());
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM staff WHERE StaffID=?"), {Data::Id(person_)}), 1);
    // The whole journal is empty, so neither attempt wrote an entry. This works because the
    // records made by the fixture write none themselves.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM log")), 0);
}

// The person editor's save, Add and Delete all check one rule, the update
// right, which the People window also enables its storing commands by: a
// user with any other rights is refused each, told, with nothing written and
// nothing asked.
TEST_F(PersonRulesTest, SaveAddAndDeleteFollowTheOneRuleTheWindowEnablesBy)
{
    // A person without skill records, so loading shows no caution and each message expected below
    // comes from the command under test.
    const qint64 ben = Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Ben")},
                                              {QStringLiteral("Lastname"), QStringLiteral("Brook")},
                                              {QStringLiteral("StaffType"), Data::Id(14)},
                                              {QStringLiteral("BunkID"), Data::Id(bunk_)},
                                              {QStringLiteral("UnitID"), Data::Id(unit_)}});
    const auto people = [] { return Count(QStringLiteral("SELECT COUNT(*) FROM staff")); };
    // Reads Ben's stored Seq. A save raises it by one, so it tells whether the save was really
    // written, whatever Save returned.
    const auto seq = [ben] { return Count(QStringLiteral("SELECT Seq FROM staff WHERE StaffID=?"), {Data::Id(ben)}); };
    const QString refused = QStringLiteral("You are not allowed to change this record.");
    // The rights each case gives: update and admin on their own, others for the six set in the
    // loop below, and may for the expected outcome. In each row may equals update, which is the
    // rule being tested.
    const struct {
        const char* name;
        bool update, admin, others, may;
    } cases[] = {
        {"no right", false, false, false, false},
        {"the update right", true, false, false, true},
        {"the administrator right alone", false, true, false, false},
        {"every right but the update right", false, true, true, false},
        {"the update and the administrator right", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Data::UpdatePriv = c.update;
        Data::AdminPriv = c.admin;
        // The rights are global and outlast a case, so every one of the six is set each time and
        // none is carried over from the case before.
        for (bool* right : {&Data::PrintPriv, &Data::ActivityPriv, &Data::PermissionPriv, &Data::BankerPriv,
                            &Data::MedicalPriv, &Data::SetWeeksPriv})
            *right = c.others;
        EXPECT_EQ(People::MayChangePeople(), c.may);

        PersonEditorModel model;
        PersonTestBaseOpen(model, ben, false);
        // Both counts are read anew for each case, since an allowed save in an earlier case has
        // already raised Seq.
        const qint64 seqBefore = seq(), peopleBefore = people();
        ScopedPrompter prompter;

        // The case's name serves as the note, so the text differs from the one stored by an
        // earlier case and there is a real change to save.
        model.Fields.Notes = QLatin1String(c.name);
        model.Edited();
        if (!c.may) prompter->Expect(refused, 1, kIconStop);
        EXPECT_EQ(model.Save(), c.may);
        EXPECT_EQ(seq(), seqBefore + (c.may ? 1 : 0));

        // Drops the edit that a refused Save has left behind, so Add starts from a form without
        // unsaved changes and brings up no further question.
        model.Modified = false;
        if (!c.may) prompter->Expect(refused, 1, kIconStop);
        // A successful Add returns the new person's id, which is above 0. The count then shows
        // that exactly one row was added, or none for a refused user.
        EXPECT_EQ(model.Add() > 0, c.may);
        EXPECT_EQ(people(), peopleBefore + (c.may ? 1 : 0));

        // Back on Ben (the blank person added is removed again); Delete asks
        // only a user who may delete.
        model.PID = ben;
        ASSERT_EQ(model.Load(), PersonEditorModel::LoadResult::Loaded);
        // Loading Ben has taken the untouched blank person away again, so the deletion below is
        // measured against the same number as at the start.
        EXPECT_EQ(people(), peopleBefore);
        if (c.may)
            prompter->Expect(QStringLiteral("Really delete Ben Brook?"), 3, kIconQuestion);
        else
            prompter->Expect(QStringLiteral("You cannot delete Ben Brook (Maple) because you are not authorized to "
                                            "make changes."),
                             1, kIconStop);
        // False in both branches, for different reasons: the permitted user cancels with answer 3,
        // the other is refused.
        EXPECT_FALSE(model.Delete());
        EXPECT_EQ(people(), peopleBefore);
        // Checks that all the expected messages have really come up. A command that refused
        // silently would otherwise pass on its return value alone.
        EXPECT_TRUE(prompter->Pending().empty());
    }
}

}  // namespace
