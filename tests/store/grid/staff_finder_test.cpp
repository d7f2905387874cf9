// The staff finder's list for an event under each filter state, and putting
// the chosen people on the event once each, in one transaction.

#include "model/tickets_fixture.h"

#include "data/ChangeFeed.h"
#include "grid/StaffFinder.h"
#include "support/BeforeStatement.h"

namespace {

using namespace TicketsFixture;

// A small staff for an Archery event on day 2, period 1 (department Sports):
//   Ann Lee   Sports, Archery 5/+, unit Blue, free
//   Bo Dee    Sports (second slot), Archery 4/0, works the Canoe event then
//   Cy Cole   Arts, Archery 5/+, free
//   Di Ng     Sports, Archery 2/-, free
//   Ed Ox     Sports, no skill, holds a ticket on a hidden event then (counts as free)
//   Fay Park  Sports, Archery 4/0 and 6/+ through the alternate activity Bow, free
//   Gus Quinn Sports, Archery 5/+, inactive, works the Canoe event then
class StaffFinderTest : public TicketTest {
protected:
    // Makes the people listed above with their skills and tickets. The Canoe event and the hidden
    // event are at the same time as event_, because a ticket makes a person busy only if the times
    // meet.
    void SetUp() override
    {
        TicketTest::SetUp();
        const qint64 arts = Dept(QStringLiteral("Arts"));
        bow_ = Act(QStringLiteral("Bow"), camp_.Dept);
        // With this link a skill in Bow counts for an Archery event too. Fay therefore gets a
        // second row, "6/+" with "Bow" as the alternate activity, beside her own "4/0".
        ASSERT_TRUE(TestDB::SetColumns(ItemType::Act, camp_.Act, {{QStringLiteral("AltSkillActID"), bow_}}));
        const qint64 lake = ActLoc(Act(QStringLiteral("Canoe"), arts), QStringLiteral("Lake"));
        event_ = EventOn(2, 1);
        canoe_ = Event(lake, camp_.EType, 2, camp_.Periods[0]);
        const qint64 hidden = Event(lake, camp_.EType, 2, camp_.Periods[0], {{QStringLiteral("HiddenEvent"), 1}});
        const qint64 blue = Make(ItemType::Unit, {{QStringLiteral("Name"), QStringLiteral("Blue")}});
        // The slot is a column name. Bo, Di and Ed have the department in different slots, so the
        // department filter has to look at all three.
        const auto sports = [&](const char* slot) { return Data::ColumnValues{{QLatin1String(slot), camp_.Dept}}; };

        ann_ = Staff(QStringLiteral("Ann"), QStringLiteral("Lee"),
                     {{QStringLiteral("Dept1ID"), camp_.Dept}, {QStringLiteral("UnitID"), blue}});
        bo_ = Staff(QStringLiteral("Bo"), QStringLiteral("Dee"), sports("Dept2ID"));
        cy_ = Staff(QStringLiteral("Cy"), QStringLiteral("Cole"), {{QStringLiteral("Dept1ID"), arts}});
        di_ = Staff(QStringLiteral("Di"), QStringLiteral("Ng"), sports("Dept1ID"));
        ed_ = Staff(QStringLiteral("Ed"), QStringLiteral("Ox"), sports("Dept3ID"));
        fay_ = Staff(QStringLiteral("Fay"), QStringLiteral("Park"), sports("Dept1ID"));
        // Active is 0, so Gus must stay out of the lists of available people and come in only when
        // Available is cleared.
        gus_ = Staff(QStringLiteral("Gus"), QStringLiteral("Quinn"),
                     {{QStringLiteral("Dept1ID"), camp_.Dept}, {QStringLiteral("Active"), 0}});
        Skill(ann_, camp_.Act, 5, 1);
        Skill(bo_, camp_.Act, 4, 0);
        Skill(cy_, camp_.Act, 5, 1);
        Skill(di_, camp_.Act, 2, -1);
        Skill(fay_, camp_.Act, 4, 0);
        Skill(fay_, bow_, 6, 1);
        Skill(gus_, camp_.Act, 5, 1);
        StaffTicket(canoe_, bo_);
        StaffTicket(canoe_, gus_);
        StaffTicket(hidden, ed_);
    }

    // Interest 1 shows as "+" and 0 as "0", so level 5 with interest 1 reads "5/+".
    static void Skill(qint64 staffId, qint64 actId, qint64 level, qint64 interest)
    {
        Make(ItemType::Skill, {{QStringLiteral("StaffID"), staffId},
                               {QStringLiteral("ActID"), actId},
                               {QStringLiteral("Level"), level},
                               {QStringLiteral("Interest"), interest}});
    }

    // "Name|EventID|Skill|Alt" for each row, in list order.
    QStringList List(const StaffFinder::Filters& filters)
    {
        const std::optional<StaffFinder::Target> target = StaffFinder::ReadTarget(event_);
        EXPECT_TRUE(target.has_value());
        // The expectation above does not stop the function, so it has to leave before the target
        // is used.
        if (!target) return {};
        const std::optional<std::vector<StaffFinder::Candidate>> rows = StaffFinder::Candidates(*target, filters);
        EXPECT_TRUE(rows.has_value());
        QStringList list;
        // value_or turns a failed read into an empty list, so the loop is skipped and the test
        // goes on, where value() would throw.
        for (const StaffFinder::Candidate& c : rows.value_or(std::vector<StaffFinder::Candidate>{}))
            list << c.NameText() + QLatin1Char('|') + (c.EventID == 0 ? QStringLiteral("free") : QStringLiteral("busy")) +
                        QLatin1Char('|') + c.SkillText() + QLatin1Char('|') + c.AltSkillActAbbrev;
        return list;
    }

    qint64 bow_ = 0, event_ = 0, canoe_ = 0;
    qint64 ann_ = 0, bo_ = 0, cy_ = 0, di_ = 0, ed_ = 0, fay_ = 0, gus_ = 0;
};

TEST_F(StaffFinderTest, CandidatesUnderEachFilterState)
{
    using F = StaffFinder::Filters;
    // The four values of a filter are the lowest level, Interest +, In Department and Available.
    // With the starting values Di's level 2 is too low, Ed has no skill, Cy is in Arts and Bo is
    // busy, which leaves Ann and Fay. Rows go from the highest level down and by last name within
    // a level: at 5, Cole comes before Lee. Level 0 without Interest + asks for no skill, so
    // everybody shows "0/0" and Fay has one row only.
    const struct {
        const char* What;
        F Filters;
        QStringList Expected;
    } cases[] = {
        {"starting values: skill 4 and up, free, in the activity's department",
         F{},
         {"Fay Park|free|6/+|Bow", "Ann Lee|free|5/+|", "Fay Park|free|4/0|"}},
        {"level 0: no skill asked, every free active staff member of the department (a hidden event frees Ed)",
         F{0, false, true, true},
         {"Ann Lee|free|0/0|", "Di Ng|free|0/0|", "Ed Ox|free|0/0|", "Fay Park|free|0/0|"}},
        {"Available cleared: the scheduled come in, inactive Gus too, sorted among the free",
         F{4, false, true, false},
         {"Fay Park|free|6/+|Bow", "Ann Lee|free|5/+|", "Gus Quinn|busy|5/+|", "Bo Dee|busy|4/0|",
          "Fay Park|free|4/0|"}},
        {"Interest +", F{4, true, true, true}, {"Fay Park|free|6/+|Bow", "Ann Lee|free|5/+|"}},
        {"Interest + at level 0 is still skill mode (department cleared)", F{0, true, false, true},
         {"Fay Park|free|6/+|Bow", "Cy Cole|free|5/+|", "Ann Lee|free|5/+|"} },
        {"In Department cleared: Arts' Cy comes in", F{4, false, false, true},
         {"Fay Park|free|6/+|Bow", "Cy Cole|free|5/+|", "Ann Lee|free|5/+|", "Fay Park|free|4/0|"}},
    };
    for (const auto& c : cases) EXPECT_EQ(List(c.Filters), c.Expected) << c.What;
}

TEST_F(StaffFinderTest, RowTextsAndTheEventOfAScheduledPerson)
{
    const std::optional<StaffFinder::Target> target = StaffFinder::ReadTarget(event_);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->DeptID, camp_.Dept);
    // Available is cleared, or Bo, who works the Canoe event, would not be in the list.
    const std::vector<StaffFinder::Candidate> rows = StaffFinder::Candidates(*target, {4, false, true, false}).value();
    // Looks the person up by ID, so this test does not depend on the order of the rows.
    const auto bo = std::find_if(rows.begin(), rows.end(), [&](const auto& c) { return c.StaffID == bo_; });
    ASSERT_NE(bo, rows.end());
    // A busy person's row carries the event they are on, not the one being staffed; for a free
    // person the ID is 0.
    EXPECT_EQ(bo->EventID, canoe_);
    EXPECT_EQ(bo->ScheduleText(), QStringLiteral("CanoeReg Lake"));
    const auto ann = std::find_if(rows.begin(), rows.end(), [&](const auto& c) { return c.StaffID == ann_; });
    ASSERT_NE(ann, rows.end());
    // The text of a free person is one space, not an empty string.
    EXPECT_EQ(ann->ScheduleText(), QStringLiteral(" "));
    // Ann is the one with a unit, and its name ends the text.
    EXPECT_TRUE(ann->TypeText().endsWith(QStringLiteral(" Blue"))) << ann->TypeText().toStdString();

    // An event gone meanwhile gives no target, so nobody can be put on it.
    EXPECT_FALSE(StaffFinder::ReadTarget(event_ + 1000));
}

TEST_F(StaffFinderTest, MinimumLevelTextAndMaximumLevel)
{
    EXPECT_EQ(StaffFinder::MinLevelOf(QStringLiteral("4")), 4);
    // The digits at the start count and the rest is dropped. Text without a number gives 0, the
    // level that asks for no skill.
    EXPECT_EQ(StaffFinder::MinLevelOf(QStringLiteral("3x")), 3);
    EXPECT_EQ(StaffFinder::MinLevelOf(QStringLiteral("")), 0);
    EXPECT_EQ(StaffFinder::MinLevelOf(QStringLiteral("abc")), 0);
    EXPECT_EQ(StaffFinder::MaxSkillLevel(), 99);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("UPDATE db SET ParamValue='7' WHERE ParamName='MaxSkillLevel'")));
    // The new value shows at once, so the parameter is not kept from the call before.
    EXPECT_EQ(StaffFinder::MaxSkillLevel(), 7);
    ASSERT_TRUE(Data::SQLExecute(QStringLiteral("DELETE FROM db WHERE ParamName='MaxSkillLevel'")));
    // Without the parameter's row the highest level is 99.
    EXPECT_EQ(StaffFinder::MaxSkillLevel(), 99);
}

TEST_F(StaffFinderTest, ScheduleAddsEachPersonOnceAndTellsTheEditorsAfterTheCommit)
{
    ScopedPrompter prompter;
    // Made before the subscription below, so that heard counts only what Schedule announces.
    StaffTicket(event_, di_);
    qint64 heard = 0;
    Data::ChangeSubscription feed([&](const Data::RecordChange& change) {
        // Counts only changes to the staff tickets of this event; anything else on the feed is
        // ignored.
        if (change.ItemType == ItemType::Event && change.Part == ItemType::Stkt && change.Contains(event_)) ++heard;
    });
    // Fay is listed twice; Di is on the event already.
    const StaffFinder::Scheduled done = StaffFinder::Schedule(event_, {fay_, ann_, fay_, di_}, 2);
    EXPECT_EQ(done.Result, Events::Outcome::Done);
    // Of the four entries, the first Fay and Ann are added. The second Fay and Di count as already
    // on, so 2 and 2.
    EXPECT_EQ(done.Added, 2);
    EXPECT_EQ(done.AlreadyOn, 2);
    // Two tickets were written but the editors are told once.
    EXPECT_EQ(heard, 1);
    // The level passed to Schedule goes into the two new tickets. The next count is 3 because Di's
    // ticket is still there, and it keeps its own level.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND Level=2"), {event_}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=?"), {event_}), 3);

    // A failure on the second ticket leaves the first unwritten too.
    const auto before = Snapshot();
    {
        // Refuses the write of Bo's ticket alone. Ed comes first in the list and passes, so there
        // is a ticket to take back when Bo's fails.
        ServerRefusal refusal(QStringLiteral("BEFORE UPDATE ON stkt"), QStringLiteral("NEW.StaffID=") + QString::number(bo_));
        prompter->Expect(QStringLiteral("Unable to save record"));
        EXPECT_EQ(StaffFinder::Schedule(event_, {ed_, bo_}, 1).Result, Events::Outcome::Failed);
    }
    // Equal only if Ed's ticket was rolled back together with Bo's.
    EXPECT_EQ(Snapshot(), before);

    LogIn(3, false);
    // Ed is free and the event exists, so it is the login that makes the difference.
    EXPECT_EQ(StaffFinder::Schedule(event_, {ed_}, 1).Result, Events::Outcome::Refused);
}

// Another user deletes one of the chosen people, or the event, between the
// questions and the write: a person gone is skipped and told and the others
// are added; with the event gone nobody is, told once.
TEST_F(StaffFinderTest, APersonOrTheEventDeletedMeanwhileIsSkippedAndTold)
{
    // The text of the statement that locks the event. Deleting just before it runs puts the
    // deletion after the questions and before the tickets are written.
    const QString lockEvent = QStringLiteral("SELECT EventID FROM event WHERE EventID IN");
    {
        // Lives in its own block, so that it is gone before the second one is set on the same
        // statement.
        BeforeStatement deleted(lockEvent, [&] {
            TestDB::AdminExecute(QStringLiteral("DELETE FROM staff WHERE StaffID=%1").arg(di_));
        });
        ScopedPrompter prompter;
        prompter->ExpectPrefix(QStringLiteral("The staff member was not added: another user has deleted this person"),
                               1, kIconStop);
        const StaffFinder::Scheduled result = StaffFinder::Schedule(event_, {ann_, di_, fay_}, 2);
        // Without this the test could not tell whether the deletion happened at the intended
        // moment, for example after the statement's text had changed.
        EXPECT_TRUE(deleted.Ran());
        EXPECT_EQ(result.Result, Events::Outcome::Done);
        // Ann and Fay are added around Di, who counts as gone and not as already on; one person
        // gone does not undo the others.
        EXPECT_EQ(result.Added, 2);
        EXPECT_EQ(result.Gone, 1);
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=?"), {Data::Id(event_)}), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE StaffID=?"), {Data::Id(di_)}), 0);

    BeforeStatement deleted(lockEvent, [&] {
        // This time the event itself goes, and both chosen people still exist.
        TestDB::AdminExecute(QStringLiteral("DELETE FROM event WHERE EventID=%1").arg(event_));
    });
    ScopedPrompter prompter;
    // One message for the event, not one for each of the two people.
    prompter->Expect(QStringLiteral("Nobody was added: another user has deleted the event meanwhile."), 1, kIconStop);
    const StaffFinder::Scheduled result = StaffFinder::Schedule(event_, {cy_, ed_}, 2);
    EXPECT_EQ(result.Result, Events::Outcome::Gone);
    EXPECT_EQ(result.Added, 0);
    // Asks for Cy and Ed by ID, because Ann and Fay were given tickets to this event in the first
    // half and must not affect the count.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM stkt WHERE EventID=? AND StaffID IN (?, ?)"),
                    {Data::Id(event_), Data::Id(cy_), Data::Id(ed_)}),
              0);
}

}  // namespace
