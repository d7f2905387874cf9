// Saving a person: the change text over every field, the Seq-guarded save
// with its journal entries and skill rows in one transaction, refusals and
// failures that write nothing, and loading what was saved.

#include "people/person_fixture.h"

#include "data/DBParams.h"
#include "data/DateTexts.h"
#include "data/GuardedUpdate.h"
#include "model/people_fixture.h"
#include "people/PersonEditorSave.h"
#include "recordeditor/RecordEditor.h"
#include "support/ScriptedPrompter.h"
#include "supportdata/Bunks.h"

namespace {

using namespace PersonTest;
using People::PersonEditorModel;

// Each test starts with person_ already loaded into model_ by SetUp, with Seq 0 and nothing marked
// as edited. A test therefore changes model_.Fields, calls Edited() and then Save().
class PersonSaveTest : public PersonTestBase {
protected:
    void SetUp() override
    {
        // The base class goes first, because the load below needs the database rows behind
        // person_.
        PersonTestBase::SetUp();
        ScopedPrompter prompter;
        // Loading warns about an activity with two skill rows, so the message has to be expected
        // before Load() runs.
        prompter->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));
        model_.Open();
        model_.PID = person_;
        ASSERT_EQ(model_.Load(), PersonEditorModel::LoadResult::Loaded);
    }
    void TearDown() override
    {
        // The hook is global and one test installs a lambda that holds this fixture. Clearing it
        // here covers a test that stops early, so that no later guarded write calls into a
        // destroyed object.
        Data::SetBeforeGuardedWriteHook({});
        PersonTestBase::TearDown();
    }

    // The journal rows of every kind and the skill rows, to compare before and after.
    QString Snapshot() const
    {
        // Of staff, the text takes just Firstname, Seq and BunkID. A test about another column,
        // such as a date or a note, has to compare that column separately. Sorting by key keeps
        // two snapshots of the same data equal.
        QString text;
        Data::RowSet rows = Select(QStringLiteral("SELECT ItemType, LogInfo FROM log ORDER BY LogID"));
        for (; !rows.AfterLastRow(); rows.MoveNext()) text += rows.Column(1).StringValue() + QLatin1Char('\n');
        rows = Select(QStringLiteral("SELECT SkillID, ActID, Level, Interest, Permission FROM skill ORDER BY SkillID"));
        for (; !rows.AfterLastRow(); rows.MoveNext())
            for (int c = 0; c < 5; ++c) text += rows.Column(c).StringValue() + QLatin1Char(' ');
        rows = Select(QStringLiteral("SELECT Firstname, Seq, BunkID FROM staff ORDER BY StaffID"));
        for (; !rows.AfterLastRow(); rows.MoveNext())
            for (int c = 0; c < 3; ++c) text += rows.Column(c).StringValue() + QLatin1Char(' ');
        return text;
    }

    // Stands in for a save from another session: Seq goes up by one and UpdateBy changes, while
    // the person's visible fields stay as they were. A refusal after this call thus rests on Seq
    // and not on differing field values.
    void OtherUserSaves()
    {
        // The user is made at the first call and kept in other_. One test calls this twice, the
        // second time from inside a save, and must not add a second "olive".
        if (other_ == 0)
            other_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                                   {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
        // A second connection has its own transaction, so this update does not become part of the
        // save under test and is not undone with it.
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE staff SET Seq=Seq+1, UpdateBy=? WHERE StaffID=?"),
            {Data::Id(other_), Data::Id(person_)});
    }

    // A save reloads the skills, which warns of Swimming's two rows again.
    static void ExpectReload(ScopedPrompter& prompter)
    {
        prompter->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));
    }

    PersonEditorModel model_;
    // Stays 0 until a test needs a second user; OtherUserSaves() takes 0 as "not made yet".
    qint64 other_ = 0;
};

TEST_F(PersonSaveTest, LoadingShowsTheRowAndKeepsABunkTheListCannotShow)
{
    // No session covers the bunk, so the popup offers only "(None)".
    EXPECT_EQ(model_.Fields.Firstname, QStringLiteral("Anna"));
    EXPECT_EQ(model_.StaffType, 14);
    // Index -1 means that no row of the popup is chosen. It must not be read as "no bunk", since
    // the save further down would then clear BunkID.
    EXPECT_EQ(model_.Fields.Bunk.Index, -1);
    EXPECT_EQ(model_.Fields.BirthDate, QStringLiteral("5/3/2012"));
    EXPECT_EQ(model_.Title, QStringLiteral("Anna Smith (Maple)"));
    EXPECT_EQ(model_.IdText, QString::number(person_));
    EXPECT_TRUE(model_.FieldsEnabled);
    EXPECT_TRUE(model_.TimeOffButtonsEnabled);
    EXPECT_FALSE(model_.Modified);

    ScopedPrompter prompter;
    // Notes is the one field changed, so whatever else differs after the save was altered by the
    // save itself.
    model_.Fields.Notes = QStringLiteral("likes the lake");
    model_.Edited();
    ExpectReload(prompter);
    ASSERT_TRUE(model_.Save());
    // The bunk and its unit are still stored although the popup could not show them.
    EXPECT_EQ(Column(QStringLiteral("BunkID")), bunk_);
    EXPECT_EQ(Column(QStringLiteral("UnitID")), unit_);
    // The journal names Notes alone, so the bunk missing from the popup is not reported as a
    // change either.
    EXPECT_EQ(JournalTexts(ItemType::Staff).last(), QStringLiteral("Updated Anna Smith; Notes: likes the lake"));
}

TEST_F(PersonSaveTest, WhatIsSavedLoadsBackTheSame)
{
    ScopedPrompter prompter;
    People::PersonFields& f = model_.Fields;
    // The spaces around the name are deliberate data: they are expected back unchanged, so neither
    // saving nor loading may trim them.
    f.Firstname = QStringLiteral(" Hanna ");
    f.Nickname = QStringLiteral("Han");
    f.UseNickname = true;
    // This is 31 characters long. The load is expected to give back the first 20,
    // "H.Smithsonian-Worthi".
    f.PName = QStringLiteral("H.Smithsonian-Worthington-Jones");
    f.Gender = 2;
    f.EMail = QStringLiteral("h@example.org");
    f.Diet = QStringLiteral("no nuts");
    f.Active = true;
    f.StartDate = QStringLiteral("6/20/2026");
    f.EndDate = QStringLiteral("8/15/2026");
    f.ExternalID = QStringLiteral("123");
    f.Barcode = QStringLiteral("77");
    f.ContractIn = f.UpdateIn = f.SignupComplete = f.Veteran = f.XCIT = f.AllowHoles = f.SpecialOff = true;
    f.Notes = QStringLiteral("one; two");
    // A single target of 100 saves without a question. The test of refused values further down
    // enters 30 instead, because that would raise one.
    f.Dept1Target = QStringLiteral("100");
    f.DayOff.Index = 4;
    f.DayChoice = QStringLiteral("mornings");
    f.NitOff.Index = 7;
    f.NitChoice = QStringLiteral("late");
    f.YearsOfService = QStringLiteral("3");
    // The type is kept on the model itself and not among the Fields, so the copy taken below does
    // not contain it and it is checked by its number.
    model_.StaffType = 13;
    model_.Edited();
    // This must be a copy taken before Save(). f refers to the model's own fields, which the
    // reload after the save fills again, so comparing with f would compare loaded values with
    // loaded values.
    const People::PersonFields saved = f;
    ExpectReload(prompter);
    ASSERT_TRUE(model_.Save());

    // A fresh model holds nothing from the form above, so what it shows can come just from the
    // database.
    PersonEditorModel again;
    again.Open();
    again.PID = person_;
    ExpectReload(prompter);
    ASSERT_EQ(again.Load(), PersonEditorModel::LoadResult::Loaded);
    const People::PersonFields& g = again.Fields;
    EXPECT_EQ(g.Firstname, saved.Firstname);
    EXPECT_EQ(g.PName, saved.PName.left(20));
    EXPECT_EQ(g.Nickname, saved.Nickname);
    EXPECT_TRUE(g.UseNickname && g.Active && g.ContractIn && g.UpdateIn && g.SignupComplete && g.Veteran && g.XCIT &&
                g.AllowHoles && g.SpecialOff);
    EXPECT_EQ(g.Gender, 2);
    EXPECT_EQ(g.EMail, saved.EMail);
    EXPECT_EQ(g.Diet, saved.Diet);
    EXPECT_EQ(g.StartDate, saved.StartDate);
    EXPECT_EQ(g.EndDate, saved.EndDate);
    // The birth date was not touched above and has to survive a save that writes many other
    // fields.
    EXPECT_EQ(g.BirthDate, QStringLiteral("5/3/2012"));
    EXPECT_EQ(g.ExternalID, QStringLiteral("123"));
    EXPECT_EQ(g.Barcode, QStringLiteral("77"));
    EXPECT_EQ(g.Notes, saved.Notes);
    EXPECT_EQ(g.Dept1Target, QStringLiteral("100"));
    // Key() is compared here while Index was set above. For the day off, 4 stands for Wednesday,
    // as the change text test shows.
    EXPECT_EQ(g.DayOff.Key(), 4);
    EXPECT_EQ(g.NitOff.Key(), 7);
    EXPECT_EQ(g.DayChoice, saved.DayChoice);
    EXPECT_EQ(g.NitChoice, saved.NitChoice);
    EXPECT_EQ(g.YearsOfService, QStringLiteral("3"));
    EXPECT_EQ(again.StaffType, 13);
    // The person was loaded with Seq 0, and one save raises it by one however many fields changed.
    EXPECT_EQ(again.Seq, 1);
    EXPECT_EQ(Column(QStringLiteral("BunkID")), bunk_);
}

TEST_F(PersonSaveTest, TwoSavesRaiseSeqByTwoAndWriteSkillsWithTheirJournalInOneGo)
{
    ScopedPrompter prompter;
    model_.Fields.Nickname = QStringLiteral("Annie");
    model_.Fields.UseNickname = true;
    model_.Edited();
    // The entry is read as abbreviation, level and interest: "AC 2+" gives Arts & Crafts, level 2
    // and "+", as the journal text below confirms.
    ASSERT_TRUE(model_.QuickEntry(QStringLiteral("AC 2+")));
    model_.RemoveSkill(0);  // Archery
    ExpectReload(prompter);
    ASSERT_TRUE(model_.Save());
    // One new skill, one removed skill and two changed fields are a single save, so Seq rises from
    // 0 to 1 and not once per row.
    EXPECT_EQ(StoredSeq(), 1);
    // The model must take over the new Seq. With the old value its next save would look like one
    // made over another user's change.
    EXPECT_EQ(model_.Seq, 1);
    EXPECT_FALSE(model_.Modified);
    // With UseNickname set, the nickname leads and the full name follows in brackets, before the
    // bunk.
    EXPECT_EQ(model_.Title, QStringLiteral("Annie (Anna Smith) (Maple)"));
    EXPECT_TRUE(model_.UpdateInfo.startsWith(QStringLiteral("Ann Editor")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM skill WHERE ActID=?"), {Data::Id(archery_)}), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT Level FROM skill WHERE ActID=?"), {Data::Id(arts_)}), 2);
    // Reloaded: the new row has its key, the marks are gone.
    ASSERT_EQ(model_.LastSkill, 2);
    for (const People::SkillRecord& record : model_.Skills) EXPECT_FALSE(record.Changed);
    // The quick entry stood at the end of the list before the save. After the reload it comes
    // first, so an index held across a save may point to another skill.
    EXPECT_EQ(model_.Skills[0].GetAbbrev(), QStringLiteral("AC"));
    EXPECT_NE(model_.Skills[0].SkillID, 0);
    const QStringList skillLog = JournalTexts(ItemType::Skill);
    // One row is for the added skill and one for the removed one. The text is looked up with
    // contains(), so their order does not matter. It names the person with the nickname stored in
    // the same save.
    ASSERT_EQ(skillLog.size(), 2);
    EXPECT_TRUE(skillLog.contains(QStringLiteral("Updated Skill Arts & Crafts for Annie (Anna Smith) (Maple); "
                                                 "Activity: Arts & Crafts; Level: 2; Interest/Qualification: +; "
                                                 "Source: ")));

    model_.Fields.Notes = QStringLiteral("x");
    model_.Edited();
    ExpectReload(prompter);
    ASSERT_TRUE(model_.Save());
    EXPECT_EQ(StoredSeq(), 2);
    // Each of the two saves that wrote something left one staff row in the journal.
    EXPECT_EQ(JournalTexts(ItemType::Staff).size(), 2);
    // Nothing edited: nothing written.
    EXPECT_TRUE(model_.Save());
    // Save() returned true because there was nothing to do. Seq stays at 2, and no reload warning
    // is expected for that call.
    EXPECT_EQ(StoredSeq(), 2);
}

TEST_F(PersonSaveTest, ASaveAfterAnotherUsersNamesThatUserAndWritesNothing)
{
    ScopedPrompter prompter;
    model_.Fields.Firstname = QStringLiteral("Hanna");
    model_.Edited();
    ASSERT_TRUE(model_.QuickEntry(QStringLiteral("AC 2+")));
    // The other save comes after this model was loaded, so the model still has Seq 0 while the row
    // has 1.
    OtherUserSaves();
    // Taken after the other user's save, so that its raised Seq belongs to the expected state.
    const QString before = Snapshot();
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(model_.Modified);
    // Keeping the old Seq matters: had the refusal taken over the stored 1, a second click on save
    // would overwrite the other user's change.
    EXPECT_EQ(model_.Seq, 0);
    EXPECT_EQ(model_.Fields.Firstname, QStringLiteral("Hanna"));
    EXPECT_TRUE(model_.Skills[size_t(model_.LastSkill)].Changed);  // still in memory

    // Seen only by the guarded write itself: refused the same way.
    PersonEditorModel late;
    {
        // The inner prompter takes just the warning of this load, so the outer one is left with
        // the messages about saving.
        ScopedPrompter quiet;
        quiet->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));
        late.Open();
        late.PID = person_;
        ASSERT_EQ(late.Load(), PersonEditorModel::LoadResult::Loaded);
    }
    late.Fields.Notes = QStringLiteral("late");
    late.Edited();
    // The hook runs just before the guarded write. The other save thus raises Seq from 1 to 2 when
    // the late model has already begun its own save with Seq 1.
    Data::SetBeforeGuardedWriteHook([this](const QString&, qint64) { OtherUserSaves(); });
    const QStringList journal = JournalTexts(ItemType::Staff);
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"));
    EXPECT_FALSE(late.Save());
    Data::SetBeforeGuardedWriteHook({});
    // The refused write must take its journal entry with it, or the journal would report a change
    // that was not stored.
    EXPECT_EQ(JournalTexts(ItemType::Staff), journal);
    EXPECT_EQ(Select(QStringLiteral("SELECT Notes FROM staff WHERE StaffID=?"), {Data::Id(person_)}).Column(0).StringValue(),
              QString());
    EXPECT_EQ(late.Seq, 1);  // as it was loaded after the first other save
}

// Another user merges the person's bunk into another while the person is
// open here: the save from the form, which still shows the old bunk, is
// refused as a save over another user's change and writes nothing back.
TEST_F(PersonSaveTest, ASaveAfterAnotherUserMergedThePersonsBunkIsRefused)
{
    ScopedPrompter prompter;
    // Oak lies in a different unit, so the merge has to change both BunkID and UnitID of the
    // person, and both can be checked afterwards.
    const qint64 juniors = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Juniors")}});
    const qint64 oak = Make(ItemType::Bunk, {{QStringLiteral("Name"), QStringLiteral("Oak")},
                                             {QStringLiteral("UnitID"), Data::Id(juniors)}});
    other_ = Make(ItemType::User, {{QStringLiteral("Username"), QStringLiteral("olive")},
                                   {QStringLiteral("Fullname"), QStringLiteral("Olive Other")}});
    model_.Fields.Notes = QStringLiteral("typed before the merge");
    model_.Edited();

    const qint64 me = Data::CurrentUserID;
    // The merge runs as Olive so that the row carries her as the last user to change it; the
    // refusal below reads the name from there. The former user is put back before the form is
    // saved.
    Data::CurrentUserID = other_;
    ASSERT_EQ(Bunks::Merge(bunk_, QStringLiteral("Maple"), oak), RecordEditor::Outcome::Done);
    Data::CurrentUserID = me;
    // The merge raises Seq of the person it moves. Without that the save from the form would go
    // through and put the old bunk back.
    EXPECT_EQ(StoredSeq(), 1);

    const QString before = Snapshot();
    prompter->Expect(QStringLiteral("Cannot save this record because it has been changed by Olive Other"));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot(), before);
    // The row still has what the merge wrote, not the bunk the form was loaded with.
    EXPECT_EQ(Column(QStringLiteral("BunkID")), oak);
    EXPECT_EQ(Column(QStringLiteral("UnitID")), juniors);
    EXPECT_TRUE(model_.Modified);
}

TEST_F(PersonSaveTest, AFailingSkillWriteLeavesEverythingAsItWas)
{
    ScopedPrompter prompter;
    model_.Fields.Notes = QStringLiteral("changed");
    model_.Edited();
    // Row 0 gets a valid change through the pane, and UpdateSkill() carries the pane into the row.
    // The save thus has good work to undo when another row fails.
    model_.SelectSkill(0);
    model_.Pane.Level = QStringLiteral("3");
    model_.UpdateSkill();
    ASSERT_TRUE(model_.QuickEntry(QStringLiteral("AC 2+")));
    // A level the column cannot hold: the database refuses that row.
    model_.Skills[size_t(model_.LastSkill)].Level = qint64(1) << 40;
    const QString before = Snapshot();
    // Just the start is compared, since the rest of the message depends on the database.
    prompter->ExpectPrefix(QStringLiteral("Database error"));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(model_.Seq, 0);
    EXPECT_TRUE(model_.Modified);
    // The mark must outlive the failure. If it were cleared, a later save would pass over this row
    // although its change was not stored.
    EXPECT_TRUE(model_.Skills[0].Changed);
}

TEST_F(PersonSaveTest, APersonGoneMeanwhileIsSaidSoAndNoPersonIsShown)
{
    ScopedPrompter prompter;
    model_.Fields.Notes = QStringLiteral("changed");
    model_.Edited();
    TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=") + QString::number(person_));
    prompter->Expect(QStringLiteral("Cannot save this record because it no longer exists"));
    EXPECT_FALSE(model_.Save());
    // Once the person is gone the model lets go of the key and disables the fields, so the form
    // cannot go on editing a row that does not exist.
    EXPECT_EQ(model_.PID, 0);
    EXPECT_FALSE(model_.FieldsEnabled);
    EXPECT_TRUE(model_.Save());  // nothing behind the form any more

    // The key was cleared above, so it is set again by hand to see what Load() does with a person
    // that has been deleted.
    model_.PID = person_;
    prompter->Expect(QStringLiteral("This person no longer exists."));
    EXPECT_EQ(model_.Load(), PersonEditorModel::LoadResult::Gone);
    EXPECT_EQ(model_.PID, 0);
}

TEST_F(PersonSaveTest, RestoringASkillOfAPersonGoneMeanwhileSaysSoAndShowsNoPerson)
{
    ScopedPrompter prompter;
    TestDB::AdminExecute(QStringLiteral("DELETE FROM skill WHERE StaffID=") + QString::number(person_));
    TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=") + QString::number(person_));
    prompter->Expect(QStringLiteral("This person no longer exists."));
    // The model still lists the skill in memory, but the rows behind it are deleted. The missing
    // person has to be noticed during the restore and handled as in a load.
    model_.RestoreSkill(0);
    EXPECT_EQ(model_.PID, 0);
    EXPECT_FALSE(model_.FieldsEnabled);
}

TEST_F(PersonSaveTest, AConfidentialPersonIsNotLoadedWithoutTheStaffRight)
{
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("1")));
    // Both conditions are needed to close the editor: the parameter set to 1 and the right
    // missing.
    Data::StaffPriv = false;
    EXPECT_FALSE(People::MayOpenPersonEditor());
    // A new model is used because model_ already shows the person from SetUp.
    PersonEditorModel model;
    model.PID = person_;
    // Nothing is a different result from Gone: the person exists but may not be shown, and the key
    // is cleared just the same.
    EXPECT_EQ(model.Load(), PersonEditorModel::LoadResult::Nothing);
    EXPECT_EQ(model.PID, 0);
    EXPECT_TRUE(model.Fields.Firstname.isEmpty());
    ASSERT_TRUE(Data::SetDBParam(QStringLiteral("StaffConfidential"), QStringLiteral("0")));
    // StaffPriv is still false here, so with the parameter at 0 the right is not asked for.
    EXPECT_TRUE(People::MayOpenPersonEditor());
}

TEST_F(PersonSaveTest, WithoutTheUpdateRightNothingIsSavedAndTheTimeOffButtonsStayOff)
{
    // The right is taken away before the person is loaded again, because SetUp loaded with it and
    // left the time off buttons enabled.
    Data::UpdatePriv = false;
    ScopedPrompter prompter;
    prompter->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));
    model_.PID = person_;
    ASSERT_EQ(model_.Load(), PersonEditorModel::LoadResult::Loaded);
    EXPECT_FALSE(model_.TimeOffButtonsEnabled);
    // The call itself refuses as well, so the right does not depend on the buttons being disabled.
    EXPECT_FALSE(model_.UpdateTimeOff(0, 5));
    model_.Fields.Notes = QStringLiteral("changed");
    model_.Edited();
    const QString before = Snapshot();
    prompter->Expect(QStringLiteral("You are not allowed to change this record."));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(PersonSaveTest, AnEndDateBeforeTheStartDateIsRefusedAndNothingIsWritten)
{
    ScopedPrompter prompter;
    // Snapshot() leaves out the date columns, so they are read here and added to both sides of the
    // comparison.
    const auto dates = [this] {
        Data::RowSet rows =
            Select(QStringLiteral("SELECT StartDate, EndDate FROM staff WHERE StaffID=?"), {Data::Id(person_)});
        return rows.Column(0).StringValue() + QLatin1Char(' ') + rows.Column(1).StringValue();
    };
    const QString before = Snapshot() + dates();
    model_.Fields.StartDate = QStringLiteral("8/15/2026");
    model_.Fields.EndDate = QStringLiteral("6/20/2026");
    model_.Edited();
    prompter->Expect(QStringLiteral("Cannot save record: the End Date is before the Start Date."));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot() + dates(), before);
}

// A value its column cannot hold is refused before the checks ask anything,
// by the field's name as the form shows it (never the column's, nor the
// journal's LogInfo), and nothing is written.
TEST_F(PersonSaveTest, ValuesTheColumnsCannotHoldAreRefusedByTheFieldsName)
{
    // A pointer to member lets one loop put a value into a different field for each case. The
    // values lie just or far outside the limit, for example 51 characters where 50 fit.
    const struct {
        QString People::PersonFields::*field;
        QString value;
        const char* message;
    } cases[] = {
        {&People::PersonFields::Firstname, QString(300, QLatin1Char('x')), "The field First name holds at most 45 characters."},
        {&People::PersonFields::Lastname, QStringLiteral("\u0141ukasz \u017b\u00f3\u0142\u0107"),
         "The field Last name holds a character the database cannot store."},
        {&People::PersonFields::Notes, QStringLiteral("likes the lake \U0001F600"),
         "The field Notes holds a character the database cannot store."},
        {&People::PersonFields::DayChoice, QString(51, QLatin1Char('d')), "The field Day off note holds at most 50 characters."},
        {&People::PersonFields::Barcode, QStringLiteral("-7"), "The field Barcode holds whole numbers from 0 to 4294967295."},
    };
    // The whole table is compared besides the snapshot, which does not read columns such as Notes,
    // DayChoice or Barcode and would miss a value stored there.
    const QStringList people = PeopleFixture::TableImages(QStringLiteral("staff"), QStringLiteral("StaffID"));
    const QString before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The good fields are kept and put back at the end of the round. Otherwise the first bad
        // value would still be there and be refused again in place of the next one.
        const People::PersonFields kept = model_.Fields;
        model_.Fields.*c.field = c.value;
        // The percentages that would ask a question come after the refusal.
        model_.Fields.Dept1Target = QStringLiteral("30");
        model_.Edited();
        {
            // Each case has its own prompter that expects one message with the stop icon, so the
            // messages of one case cannot satisfy another.
            ScopedPrompter prompter;
            prompter->Expect(QString::fromUtf8(c.message), 1, kIconStop);
            EXPECT_FALSE(model_.Save());
        }
        EXPECT_TRUE(model_.Modified);
        EXPECT_EQ(PeopleFixture::TableImages(QStringLiteral("staff"), QStringLiteral("StaffID")), people);
        EXPECT_EQ(Snapshot(), before) << "no journal row, no skill row";
        model_.Fields = kept;
    }
}

TEST_F(PersonSaveTest, AnEmptyBirthDateIsStoredAsToday)
{
    ScopedPrompter prompter;
    model_.Fields.BirthDate.clear();
    model_.Edited();
    ExpectReload(prompter);
    ASSERT_TRUE(model_.Save());
    const QDateTime stored =
        Select(QStringLiteral("SELECT BirthDate FROM staff WHERE StaffID=?"), {Data::Id(person_)}).Column(0).DateTimeValue();
    // Clearing the field does not keep the old date of 5/3/2012 and does not store an empty one.
    EXPECT_EQ(stored.date(), QDate::currentDate());
    // The journal gives the date that was put in for the empty field, so text and row agree.
    EXPECT_EQ(JournalTexts(ItemType::Staff).last(),
              QStringLiteral("Updated Anna Smith; Birth Date: ") + DateText(QDateTime::currentDateTime()));
}

TEST_F(PersonSaveTest, AChangedBarcodeAnotherPersonHoldsIsRefused)
{
    // Bo holds barcode 42 before the form asks for it. Data::Id() serves here just to pass the
    // number as a value.
    Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Bo")},
                           {QStringLiteral("Lastname"), QStringLiteral("Berg")},
                           {QStringLiteral("Barcode"), Data::Id(42)}});
    ScopedPrompter prompter;
    model_.Fields.Barcode = QStringLiteral("42");
    model_.Edited();
    const QString before = Snapshot();
    prompter->Expect(QStringLiteral("Cannot save record: barcode 42 belongs to Bo Berg."));
    EXPECT_FALSE(model_.Save());
    EXPECT_EQ(Snapshot(), before);
    // Edited() is not called again: a refused save leaves the model marked as modified, so
    // changing the field is enough for the next Save() to write.
    model_.Fields.Barcode = QStringLiteral("43");
    ExpectReload(prompter);
    EXPECT_TRUE(model_.Save());
    EXPECT_EQ(Column(QStringLiteral("Barcode")), 43);
}

// Whether another session could take the barcode lock, asked on each
// message as it is shown.
class LockWatchingPrompter : public ScriptedPrompter {
public:
    int ShowMessage(const MessageRequest& request) override
    {
        // The lock is looked at before the message is passed on, at the moment a user would start
        // reading it. IS_FREE_LOCK does not take the lock. Named locks are shared by the whole
        // server, so the database name is part of the name.
        const Data::RowSet rows = TestDB::OpenSecondConnection()->Select(
            QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('brellwick-barcode-', DATABASE())) AS Free"), {});
        FreeAtMessage.push_back(rows.Column(QStringLiteral("Free")).IntegerValue() == 1);
        return ScriptedPrompter::ShowMessage(request);
    }
    // One entry per message, in the order shown.
    std::vector<bool> FreeAtMessage;
};

// The barcode lock is given back before the save's refusal is shown, and
// after a save that went through.
TEST_F(PersonSaveTest, TheBarcodeLockIsFreeWhileARefusalIsShownAndAfterTheSave)
{
    Make(ItemType::Staff, {{QStringLiteral("Firstname"), QStringLiteral("Bo")},
                           {QStringLiteral("Lastname"), QStringLiteral("Berg")},
                           {QStringLiteral("Barcode"), Data::Id(42)}});
    auto prompter = std::make_shared<LockWatchingPrompter>();
    // The watching prompter is installed by hand, so the previous one has to be kept and put back
    // at the end.
    const std::shared_ptr<Prompter> previous = InstallPrompter(prompter);
    model_.Fields.Barcode = QStringLiteral("42");
    model_.Edited();
    prompter->Expect(QStringLiteral("Cannot save record: barcode 42 belongs to Bo Berg."));
    EXPECT_FALSE(model_.Save());
    model_.Fields.Barcode = QStringLiteral("44");
    prompter->Expect(QStringLiteral("CAUTION! There are multiple records for the following skills:"));  // the reload
    EXPECT_TRUE(model_.Save());
    InstallPrompter(previous);

    // Checks that both expected messages were in fact shown.
    EXPECT_TRUE(prompter->Pending().empty());
    // The first entry belongs to the refusal and the second to the reload warning, so the lock is
    // already free when a successful save reloads the skills.
    EXPECT_EQ(prompter->FreeAtMessage, (std::vector<bool>{true, true}));
    // Asked once more after the save has returned, since the two entries above cover just the
    // moments when a message was up.
    const Data::RowSet rows = TestDB::OpenSecondConnection()->Select(
        QStringLiteral("SELECT IS_FREE_LOCK(CONCAT('brellwick-barcode-', DATABASE())) AS Free"), {});
    EXPECT_EQ(rows.Column(QStringLiteral("Free")).IntegerValue(), 1);
    EXPECT_EQ(Column(QStringLiteral("Barcode")), 44);
}

// Every field of the change text against one stored row.
TEST_F(PersonSaveTest, TheChangeTextNamesEachChangedFieldInItsOwnWay)
{
    // The row is read once and serves all cases. Nothing is saved in this test, so it stays valid
    // throughout.
    Data::RowSet stored = Select(QStringLiteral("SELECT * FROM staff WHERE StaffID=?"), {Data::Id(person_)});
    const RecordEditor::RecordTable& table = People::PersonTable();
    const QString head = QStringLiteral("Updated Anna Smith");
    const auto text = [&](const PersonEditorModel& model) {
        return RecordEditor::ChangeText(table, stored, People::PersonValues(model));
    };
    // An unchanged model gives the heading alone, which also shows that loaded values compare
    // equal to the stored ones.
    EXPECT_EQ(text(model_).Text, head);
    EXPECT_FALSE(text(model_).Refill);

    struct Case {
        const char* what;
        std::function<void(PersonEditorModel&)> change;
        QString fragment;
        // Tells whether the case must also set Refill; of the cases below, a changed first name
        // and a changed nickname tick do.
        bool nameChanged = false;
    };
    const QList<Lists::ListRow> depts = {{0, QStringLiteral("(None)")}, {7, QStringLiteral("Water & Sun")}};
    // An empty fragment means the edit does not count as a change. "ANNA" differs from "Anna" in
    // case alone, and "05/03/2012" is the same day as "5/3/2012". A leading space does count, and
    // "0077" is given as typed.
    const std::vector<Case> cases = {
        {"case only", [](PersonEditorModel& m) { m.Fields.Firstname = QStringLiteral("ANNA"); }, QString()},
        {"first name", [](PersonEditorModel& m) { m.Fields.Firstname = QStringLiteral(" Anna"); },
         QStringLiteral("First name:  Anna"), true},
        {"use nickname", [](PersonEditorModel& m) { m.Fields.UseNickname = true; },
         QStringLiteral("Use Nickname: True"), true},
        {"pname whole", [](PersonEditorModel& m) { m.Fields.PName = QStringLiteral("A.Smithsonian-Worthington"); },
         QStringLiteral("Abbreviated name: A.Smithsonian-Worthington")},
        {"gender", [](PersonEditorModel& m) { m.Fields.Gender = 2; }, QStringLiteral("Gender: Female")},
        {"birth date as typed elsewhere", [](PersonEditorModel& m) { m.Fields.BirthDate = QStringLiteral("05/03/2012"); },
         QString()},
        {"birth date", [](PersonEditorModel& m) { m.Fields.BirthDate = QStringLiteral("5/4/2012"); },
         QStringLiteral("Birth Date: 5/4/2012")},
        {"number with leading zeros", [](PersonEditorModel& m) { m.Fields.ExternalID = QStringLiteral("000"); },
         QString()},
        {"number", [](PersonEditorModel& m) { m.Fields.ExternalID = QStringLiteral("0077"); },
         QStringLiteral("ExternalID: 0077")},
        {"tick", [](PersonEditorModel& m) { m.Fields.SignupComplete = true; },
         QStringLiteral("Signups Complete: True")},
        {"choice with its row's text",
         [&](PersonEditorModel& m) {
             m.Fields.Dept1.Rows = depts;
             // Index 1 picks the row with key 7, and the text must show that row's wording, not
             // the key or the index.
             m.Fields.Dept1.Index = 1;
         },
         QStringLiteral("Department 1: Water & Sun")},
        {"target closes with %", [](PersonEditorModel& m) { m.Fields.Dept3Target = QStringLiteral("25"); },
         QStringLiteral("Department 3 Target: 25%")},
        {"type by its word", [](PersonEditorModel& m) { m.StaffType = 4; }, QStringLiteral("Type: Department Head")},
        {"fixed labels", [](PersonEditorModel& m) { m.Fields.XCIT = m.Fields.AllowHoles = true; },
         QStringLiteral("Former CIT: True; Allow unscheduled periods: True")},
        {"weekday", [](PersonEditorModel& m) { m.Fields.DayOff.Index = 4; }, QStringLiteral("Day off: Wednesday")},
        {"note with a separator", [](PersonEditorModel& m) { m.Fields.NitChoice = QStringLiteral("a; b"); },
         QStringLiteral("Night off note: a; b")},
        {"years", [](PersonEditorModel& m) { m.Fields.YearsOfService = QStringLiteral("3"); },
         QStringLiteral("Years of Service: 3")},
        {"barcode is not in the text", [](PersonEditorModel& m) { m.Fields.Barcode = QStringLiteral("9"); },
         QString()},
        {"diet", [](PersonEditorModel& m) { m.Fields.Diet = QStringLiteral("vegan"); }, QStringLiteral("Diet: vegan")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case works on its own copy, so changes do not add up from one case to the next.
        PersonEditorModel model = model_;
        c.change(model);
        const RecordEditor::ChangeTextResult result = text(model);
        // For the gender case this is "Updated Anna Smith; Gender: Female". The heading keeps the
        // stored name even when the first name is what changed.
        EXPECT_EQ(result.Text, c.fragment.isEmpty() ? head : head + QStringLiteral("; ") + c.fragment);
        EXPECT_EQ(result.Refill, c.nameChanged);
    }
    // Without the meal-planning right the diet is neither journalled nor written.
    Data::MealPrepPriv = false;
    PersonEditorModel model = model_;
    model.Fields.Diet = QStringLiteral("vegan");
    EXPECT_EQ(text(model).Text, head);
    // The journal text and the columns to write are worked out by separate calls, so the missing
    // right has to be checked in both.
    const Data::ColumnValues written = RecordEditor::ColumnsToWrite(table, People::PersonValues(model));
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](const auto& c) { return c.first == "Diet"; }));
    // The count shows that no other column drops out along with Diet. It has to be adjusted when
    // the set of written columns changes.
    EXPECT_EQ(written.size(), 36u);
}

}  // namespace
