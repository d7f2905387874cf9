// Camper qualifications of one activity: the list (who is listed, how, in
// what order), the check of a camper to add, and the save of an edited list as
// one transaction: every row state, nothing to write, rights, and a failure
// part-way that leaves the tables as they were.

#include "data/Data.h"
#include "data/ItemTypes.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SQL.h"
#include "people/CamperQualifications.h"
#include "recordeditor/record_fixture.h"
#include "support/DatabaseFixture.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace {

using People::QualificationSave;
using People::QualifiedCamper;
using RecordTest::Count;
using RecordTest::Make;
using RecordTest::Select;

// Each test starts with two activities and one bunk. Person(), Skill() and Row() build the stored
// rows and the edited list that is handed to the save, while Tables() and SkillRows() read back
// what the save left behind.
class CamperQualifications : public RecordTest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Editing needs this right as well as the update right; the test of refusals switches them
        // off in turn.
        Data::PermissionPriv = true;
        act_ = Make(ItemType::Act, {{"Name", "Sailing"}, {"Abbrev", "SA"}, {"Description", "Sailing on the lake"}});
        otherAct_ = Make(ItemType::Act, {{"Name", "Archery"}, {"Abbrev", "AR"}});
        bunk_ = Make(ItemType::Bunk, {{"Name", "Maple"}});
    }

    // A negative bunk means the fixture's Maple, while 0 is stored as it is and stands for a
    // person without a bunk. The default type 11 is the lowest that the list shows.
    qint64 Person(const QString& last, const QString& first, qint64 type = 11, const QString& nick = {},
                  qint64 bunk = -1)
    {
        return Make(ItemType::Staff, {{"Lastname", last},
                                      {"Firstname", first},
                                      {"Nickname", nick},
                                      {"StaffType", Data::Id(type)},
                                      {"BunkID", Data::Id(bunk < 0 ? bunk_ : bunk)}});
    }
    // An act of 0 selects the fixture's Sailing. A Permission of 0 makes a row that carries only a
    // skill level and does not qualify the camper.
    qint64 Skill(qint64 staff, qint64 permission, qint64 act = 0, qint64 level = 0)
    {
        return Make(ItemType::Skill, {{"StaffID", Data::Id(staff)},
                                      {"ActID", Data::Id(act ? act : act_)},
                                      {"Permission", Data::Id(permission)},
                                      {"Level", Data::Id(level)}});
    }
    // Builds a list entry as the editor would hold it. A skill of 0 means the camper was added to
    // the list with no loaded row behind it; Name and Bunk are left at their defaults.
    static QualifiedCamper Row(qint64 staff, qint64 skill, bool marked = false)
    {
        QualifiedCamper row;
        row.StaffID = staff;
        row.SkillID = skill;
        row.Marked = marked;
        return row;
    }
    // Every skill and journal row as stored, to compare whole tables.
    static QStringList Tables()
    {
        // Whole rows are turned into text, so a change in one column, Seq included, shows up in
        // the comparison, as does an added or missing journal row.
        QStringList all;
        for (const char* sql : {"SELECT * FROM skill ORDER BY SkillID", "SELECT * FROM log ORDER BY LogID"}) {
            Data::RowSet rows = Select(QLatin1String(sql));
            for (; !rows.AfterLastRow(); rows.MoveNext()) all << JournalRecord(rows);
        }
        return all;
    }
    qint64 SkillRows(qint64 staff) const
    {
        return Count("SELECT COUNT(*) FROM skill WHERE StaffID=? AND ActID=?", {Data::Id(staff), Data::Id(act_)});
    }

    qint64 act_ = 0, otherAct_ = 0, bunk_ = 0;
};

TEST_F(CamperQualifications, ListsCampersAboveTypeTenByNameWithNicknameAndOptionalBunk)
{
    const qint64 zed = Person("Zed", "Amy");
    const qint64 bell = Person("Bell", "Robert", 12, "Bob", 0);
    // Type 10 is just below the limit, so this person stays off the list in spite of a qualifying
    // row.
    const qint64 staffer = Person("Adams", "Staffer", 10);
    const qint64 cole = Person("Cole", "Noperm", 13);
    const qint64 twice = Person("Moss", "Kim", 14);
    Skill(zed, 1);
    // A Permission other than 1 still qualifies, as long as it is not 0.
    Skill(bell, 5);
    Skill(staffer, 1);
    // For Sailing this camper has only Permission 0. The qualifying row belongs to the other
    // activity and must show up there alone.
    Skill(cole, 0);
    Skill(cole, 1, otherAct_);
    Skill(twice, 1);
    // A second row for the same camper and activity: the list has one entry per skill row, so Moss
    // appears twice.
    Skill(twice, 1);

    const auto listed = People::LoadQualifiedCampers(act_);
    ASSERT_TRUE(listed);
    QStringList texts;
    for (const QualifiedCamper& c : *listed) {
        texts << c.Name + QLatin1Char('|') + c.Bunk;
        EXPECT_NE(c.SkillID, 0);
        EXPECT_FALSE(c.Marked);
    }
    // The expected order is by name, although Zed was created first. Bell was stored with bunk 0,
    // so nothing follows the bar.
    EXPECT_EQ(texts, QStringList({"Bell, Robert(Bob)|", "Moss, Kim|Maple", "Moss, Kim|Maple", "Zed, Amy|Maple"}));
    EXPECT_EQ(listed->at(0).StaffID, bell);
    EXPECT_EQ(People::LoadQualifiedCampers(otherAct_)->size(), 1u);
}

TEST_F(CamperQualifications, CandidateIsAPersonNotYetQualified)
{
    const qint64 qualified = Person("Qual", "Ified");
    Skill(qualified, 1);
    const qint64 levelOnly = Person("Level", "Only", 11, "Lo");
    // Permission 0 with level 3: the camper has a row for the activity but is not qualified, and
    // so may still be added.
    Skill(levelOnly, 0, 0, 3);

    EXPECT_FALSE(People::QualificationCandidate(act_, qualified));
    // An id that belongs to no person yields no candidate.
    EXPECT_FALSE(People::QualificationCandidate(act_, levelOnly + 1000));
    const auto candidate = People::QualificationCandidate(act_, levelOnly);
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->StaffID, levelOnly);
    // The candidate carries 0 even though a level row is stored for this camper. The save has to
    // find that row itself, which the permission-0 case of the next test covers.
    EXPECT_EQ(candidate->SkillID, 0);
    EXPECT_EQ(candidate->Name, "Level, Only(Lo)");
    EXPECT_EQ(candidate->Bunk, "Maple");
}

TEST_F(CamperQualifications, SaveActsOnEachRowState)
{
    const qint64 loaded = Person("Loaded", "A"), marked = Person("Marked", "B"), added = Person("Added", "C"),
                 addedMarked = Person("AddedMarked", "D"), permZero = Person("PermZero", "E");
    const qint64 loadedSkill = Skill(loaded, 1);
    // Permission 7 and UpdateBy 0 differ from what the save writes. Had the row kept Permission 1,
    // a save that skipped it would be harder to tell from one that wrote it.
    TestDB::SetColumns(ItemType::Skill, loadedSkill, {{"Permission", Data::Id(7)}, {"UpdateBy", Data::Id(0)}});
    const qint64 markedSkill = Skill(marked, 1);
    // This row's id is deliberately not passed on: the list below names the camper with skill 0,
    // so the save must discover the row and reuse it.
    const qint64 zeroSkill = Skill(permZero, 0, 0, 3);
    // The same camper in the other activity, to show that the save stays within the activity it
    // was given.
    const qint64 untouched = Skill(loaded, 0, otherAct_, 2);
    const qint64 seqBefore = Count("SELECT Seq FROM skill WHERE SkillID=?", {Data::Id(loadedSkill)});

    ASSERT_EQ(People::SaveQualifiedCampers(act_, {Row(loaded, loadedSkill), Row(marked, markedSkill, true),
                                                  Row(added, 0), Row(addedMarked, 0, true), Row(permZero, 0)}),
              QualificationSave::Saved);

    // One line per row state, giving what must be in the skill table and the journal after a
    // single save of the five entries together.
    struct Expect {
        const char* State;
        qint64 Staff;
        qint64 Rows;           // skill rows of the camper for the activity
        qint64 Qualifying;     // of them with Permission 1
        QList<qint64> Journal; // FN of the journal rows about the camper's rows
    };
    // A new row is journalled as an update too. A camper both added and marked in the same edit
    // leaves no trace, since there was no row to delete.
    const Expect table[] = {
        {"loaded", loaded, 1, 1, {kLogUpdate}},
        {"marked", marked, 0, 0, {kLogDelete}},
        {"added", added, 1, 1, {kLogUpdate}},
        {"added and marked", addedMarked, 0, 0, {}},
        {"permission-0 row", permZero, 1, 1, {kLogUpdate}},
    };
    const QString actName = "Sailing";
    for (const Expect& e : table) {
        SCOPED_TRACE(e.State);
        EXPECT_EQ(SkillRows(e.Staff), e.Rows);
        // Counts only rows that hold Permission 1 and the current user's id. The loaded row began
        // with 7 and 0, so it passes only if the save rewrote both columns.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM skill WHERE StaffID=? AND ActID=? AND Permission=1 AND UpdateBy=?",
                        {Data::Id(e.Staff), Data::Id(act_), Data::Id(userId_)}),
                  e.Qualifying);
        QList<qint64> fns;
        // Entries are matched to a camper by the text of the stored image. The comma after the id
        // is needed: without it the search for camper 1 would also match camper 12.
        for (const RecordTest::LogEntry& entry : RecordTest::Journal(ItemType::Skill))
            if (entry.Image.contains(QStringLiteral("\"StaffID\":%1,").arg(e.Staff))) {
                fns << entry.FN;
                EXPECT_TRUE(entry.Info.contains(actName)) << entry.Info.toStdString();
                if (entry.FN == kLogUpdate) {
                    EXPECT_TRUE(entry.Info.endsWith("; Qualification: Q"));
                } else {
                    EXPECT_TRUE(entry.Info.contains(" Deleted Skill/Qualification Sailing"));
                }
            }
        EXPECT_EQ(fns, e.Journal);
    }
    // Written rows move Seq; the permission-0 row is the same row, its level kept.
    EXPECT_EQ(Count("SELECT Seq FROM skill WHERE SkillID=?", {Data::Id(loadedSkill)}), seqBefore + 1);
    // The row found at Permission 0 was raised to 1 in place, with level 3 intact, instead of a
    // second row being inserted.
    EXPECT_EQ(Count("SELECT Permission FROM skill WHERE SkillID=?", {Data::Id(zeroSkill)}), 1);
    EXPECT_EQ(Count("SELECT Level FROM skill WHERE SkillID=?", {Data::Id(zeroSkill)}), 3);
    EXPECT_EQ(Count("SELECT Permission FROM skill WHERE SkillID=?", {Data::Id(untouched)}), 0);
    // The journal keeps the rows as they were: the loaded row with its old permission.
    for (const RecordTest::LogEntry& entry : RecordTest::Journal(ItemType::Skill))
        if (entry.RecordID == loadedSkill) {
            // The image still shows 7 and not the 1 written by the save, so it was taken before
            // the update.
            EXPECT_TRUE(entry.Image.contains("\"Permission\":7")) << entry.Image.toStdString();
        }

    // Saved again: every unmarked camper keeps one qualifying row.
    const auto reloaded = People::LoadQualifiedCampers(act_);
    ASSERT_TRUE(reloaded);
    // The fresh list now carries skill ids for the campers added in the first save, and saving it
    // must not insert their rows again.
    EXPECT_EQ(People::SaveQualifiedCampers(act_, *reloaded), QualificationSave::Saved);
    for (qint64 staff : {loaded, added, permZero}) EXPECT_EQ(SkillRows(staff), 1);
}

TEST_F(CamperQualifications, NothingToWriteSucceedsAndWritesNothing)
{
    const qint64 gone = Person("Gone", "Row");
    const qint64 goneSkill = Skill(gone, 1);
    // Leaves goneSkill as an id with no row behind it, like a row another user deleted after the
    // list was read.
    TestDB::AdminExecute("DELETE FROM skill");
    const QStringList before = Tables();
    // Three ways to have no work: an empty list, marked entries that were never stored, and a
    // marked entry whose row has gone. Each must count as a success and leave even the journal
    // alone.
    const std::vector<std::vector<QualifiedCamper>> lists = {
        {},
        {Row(gone, 0, true), Row(gone + 1, 0, true)},
        {Row(gone, goneSkill, true)},  // deleted meanwhile: nothing left to delete
    };
    for (const auto& list : lists) {
        EXPECT_EQ(People::SaveQualifiedCampers(act_, list), QualificationSave::Saved);
        EXPECT_EQ(Tables(), before);
    }
}

TEST_F(CamperQualifications, RowsChangedMeanwhileAreResolvedInsideTheSave)
{
    // A listed row moved to another camper, and a camper qualified by another
    // user since it was added here: no row is doubled, none taken from its
    // owner, and the camper whose row moved is not qualified again.
    const qint64 ann = Person("Ann", "A"), ben = Person("Ben", "B"), cal = Person("Cal", "C");
    const qint64 annSkill = Skill(ann, 1);
    // The listed id still exists but now belongs to Ben. The save may not act on the id alone; it
    // has to notice that the row's owner no longer matches the entry.
    TestDB::SetColumns(ItemType::Skill, annSkill, {{"StaffID", Data::Id(ben)}});
    const qint64 calSkill = Skill(cal, 1);

    ASSERT_EQ(People::SaveQualifiedCampers(act_, {Row(ann, annSkill), Row(cal, 0)}), QualificationSave::Saved);
    EXPECT_EQ(SkillRows(ann), 0);
    EXPECT_EQ(Count("SELECT StaffID FROM skill WHERE SkillID=?", {Data::Id(annSkill)}), ben);
    EXPECT_EQ(SkillRows(cal), 1);
    // Cal already qualifies through this row, so it is left as it is; writing it again would have
    // moved Seq past 1.
    EXPECT_EQ(Count("SELECT Seq FROM skill WHERE SkillID=?", {Data::Id(calSkill)}), 1);
}

TEST_F(CamperQualifications, ARowAnotherUserRemovedMeanwhileStaysRemoved)
{
    const qint64 dee = Person("Dee", "D"), eli = Person("Eli", "E"), fay = Person("Fay", "F");
    Skill(dee, 1);
    Skill(eli, 1);
    const auto listed = People::LoadQualifiedCampers(act_);
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 2u);
    // B removes Eli's qualification; A adds Fay to the list and saves.
    TestDB::AdminExecute(QStringLiteral("DELETE FROM skill WHERE StaffID=%1").arg(eli));
    std::vector<QualifiedCamper> edited = *listed;
    // Fay's entry has skill 0 and so is inserted. Eli's has an id whose row is gone and is
    // skipped; that difference is what tells a new camper from a removed one.
    edited.push_back(Row(fay, 0));

    ASSERT_EQ(People::SaveQualifiedCampers(act_, edited), QualificationSave::Saved);
    EXPECT_EQ(SkillRows(eli), 0) << "the removed camper is not qualified again";
    EXPECT_EQ(SkillRows(dee), 1);
    EXPECT_EQ(SkillRows(fay), 1);
}

// Another user took a listed camper's qualification away by setting its
// Permission to 0 (the row stays for its skill level): the list, read before,
// neither qualifies the camper again nor deletes the row with that level.
TEST_F(CamperQualifications, ARowAnotherUserSetToNoPermissionMeanwhileStaysSo)
{
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "marked for deletion in the list" : "kept in the list");
        // Both tables are emptied for each pass, so the list again holds just two campers and
        // journal rows of the first pass cannot be counted in the second.
        TestDB::AdminExecute("DELETE FROM skill");
        TestDB::AdminExecute("DELETE FROM log");
        const qint64 dee = Person("Dee", "D"), eli = Person("Eli", "E");
        Skill(dee, 1);
        const qint64 eliSkill = Skill(eli, 1, 0, 2);
        auto listed = People::LoadQualifiedCampers(act_);
        ASSERT_TRUE(listed);
        ASSERT_EQ(listed->size(), 2u);
        // Only the second pass marks a row, and only Eli's, so Dee's entry is kept in both.
        for (QualifiedCamper& row : *listed) row.Marked = marked && row.StaffID == eli;
        // Written through another connection after the list was read, so the list still presents
        // the row as qualifying.
        TestDB::OpenSecondConnection()->Execute(
            QStringLiteral("UPDATE skill SET Permission=0, UpdateBy=43, Seq=Seq+1 WHERE SkillID=?"), {eliSkill});
        Data::RowSet before = Select("SELECT * FROM skill WHERE SkillID=?", {Data::Id(eliSkill)});
        // Taken after the other user's change and before the save, so the later comparison covers
        // every column, including Seq and UpdateBy.
        const QString image = JournalRecord(before);

        ASSERT_EQ(People::SaveQualifiedCampers(act_, *listed), QualificationSave::Saved);
        Data::RowSet after = Select("SELECT * FROM skill WHERE SkillID=?", {Data::Id(eliSkill)});
        // The row must still exist: in the marked pass this shows that the deletion was not
        // carried out and the level was not lost.
        ASSERT_FALSE(after.AfterLastRow());
        EXPECT_EQ(JournalRecord(after), image) << "the other user's Permission 0 and the level stay";
        EXPECT_EQ(Count("SELECT COUNT(*) FROM log WHERE RecordID=?", {Data::Id(eliSkill)}), 0);
        // The skipped row does not stop the rest of the save; Dee remains qualified.
        EXPECT_EQ(Count("SELECT Permission FROM skill WHERE StaffID=? AND ActID=?", {Data::Id(dee), Data::Id(act_)}), 1);
    }
}

TEST_F(CamperQualifications, RefusedWithoutEitherRightWritesNothing)
{
    const qint64 camper = Person("Refused", "R");
    const qint64 skill = Skill(camper, 1);
    const qint64 other = Person("Other", "O");
    const QStringList before = Tables();
    struct Rights {
        bool Permission, Update;
    };
    // These are the three combinations in which at least one right is missing. The list given to
    // the save holds a deletion and an addition, so without the refusal there would be something
    // to write.
    for (const Rights r : {Rights{false, true}, Rights{true, false}, Rights{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "permission " << r.Permission << " update " << r.Update);
        Data::PermissionPriv = r.Permission;
        Data::UpdatePriv = r.Update;
        EXPECT_FALSE(People::MayEditQualifications());
        EXPECT_EQ(People::SaveQualifiedCampers(act_, {Row(camper, skill, true), Row(other, 0)}),
                  QualificationSave::Refused);
        // The comparison includes the log, so a refusal may not leave a journal row either.
        EXPECT_EQ(Tables(), before);
    }
}

TEST_F(CamperQualifications, AFailureMidSaveChangesNothing)
{
    const qint64 kept = Person("Kept", "K"), dropped = Person("Dropped", "D"), fresh = Person("Fresh", "F");
    const qint64 keptSkill = Skill(kept, 1), droppedSkill = Skill(dropped, 1);
    const QStringList before = Tables();
    // The journal, the deletion and the update have run when the insert is refused.
    TestDB::AdminExecute("CREATE TRIGGER refuse_skill BEFORE INSERT ON skill FOR EACH ROW "
                         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='refused'");
    {
        ScopedPrompter prompter;
        prompter->ExpectPrefix("Database error");
        EXPECT_EQ(People::SaveQualifiedCampers(act_, {Row(kept, keptSkill), Row(dropped, droppedSkill, true),
                                                      Row(fresh, 0)}),
                  QualificationSave::Failed);
    }
    TestDB::AdminExecute("DROP TRIGGER refuse_skill");
    // Journal rows, the deletion and the update must all be undone with the failed insert. This
    // holds only if they share one transaction.
    EXPECT_EQ(Tables(), before);
}

}  // namespace
